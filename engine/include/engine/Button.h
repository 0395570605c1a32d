#pragma once
// A push button: normal, pressed and disabled pictures (an empty or missing pressed or
// disabled picture keeps the normal one), an optional title, and a touch handler that
// hears began, moved, ended (released on the button) and cancelled (released off it, or
// the touch was taken away). A disabled button claims and fires nothing. A button that
// does not swallow lets the touch reach what lies beneath, such as its scroll view.
#include <functional>
#include <string>
#include "engine/EventListener.h"
#include "engine/Label.h"
#include "engine/Sprite.h"

namespace engine {

class Button : public Node {
public:
    enum class TouchEventType { Began, Moved, Ended, Cancelled };
    using TouchHandler = std::function<void(Button* sender, TouchEventType type)>;

    // Null (logged) when the normal picture is missing.
    static RefPtr<Button> create(const std::string& normal, const std::string& pressed = "",
                                 const std::string& disabled = "");
    // No pictures: as large as its title.
    static RefPtr<Button> create();
    static RefPtr<Button> createWithTitle(const std::string& title, const std::string& fontFile, float fontSize);

    bool init() override;
    bool init(const std::string& normal, const std::string& pressed, const std::string& disabled);
    const char* typeName() const override { return "Button"; }

    void addTouchEventListener(TouchHandler handler) { handler_ = std::move(handler); }
    void setSwallowTouches(bool s);
    bool isSwallowTouches() const;
    void setEnabled(bool e);
    bool isEnabled() const { return enabled_; }
    void setTouchEnabled(bool e) { touchEnabled_ = e; }
    bool isTouchEnabled() const { return touchEnabled_; }
    bool isHighlighted() const { return highlighted_; }

    // The title label, made on first use, centred on the button.
    void setTitleText(const std::string& text);
    std::string getTitleText() const;
    void setTitleFontName(const std::string& fontFile);
    void setTitleFontSize(float size);
    void setTitleColor(const Color3B& color);
    Label* getTitleLabel() const { return title_.get(); }

    // Which picture shows now, for dumps and tests.
    Sprite* getShownPicture() const;
    std::string getPictureName() const override;
    std::string getDescriptionText() const override { return getTitleText(); }
    void onExit() override;

private:
    bool began(Touch* touch);
    void moved(Touch* touch);
    void ended(Touch* touch);
    void cancelled();
    bool hit(Vec2 world) const;
    void fire(TouchEventType type);
    void updateLook();
    void layout();
    Label* ensureTitle();

    RefPtr<Sprite> normal_, pressed_, disabled_;
    RefPtr<Label> title_;
    std::string titleFont_ = "fonts/font_1_kokugl_1.15_rls.ttf";
    float titleSize_ = 14;
    RefPtr<EventListenerTouchOneByOne> listener_;
    TouchHandler handler_;
    bool enabled_ = true, touchEnabled_ = true, highlighted_ = false, tracking_ = false;
};

}  // namespace engine
