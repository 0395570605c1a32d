#pragma once
// The footer of every main screen: dish button (washing on the shop floor, back to it
// elsewhere), history, statistics, settings and the coupon item; plus the item window.
#include <functional>

#include "ScreenGeometry.h"
#include "ScreenRouter.h"
#include "engine/Layer.h"

class UI : public engine::LayerColor, protected ScreenGeometry {
public:
    enum CurrentScene {
        kSceneGame = 0,
        kSceneHistory = 1,
        kSceneDetail = 2,
        kSceneGirl = 3,
    };
    enum Tag {
        kTagUiBg = 229,
        kTagDishBg = 230,
        kTagDish = 231,
        kTagHistory = 232,
        kTagDetail = 233,
        kTagSetting = 234,
        kTagItem = 235,
        kTagGaugeFrame = 241,
        kTagItemCount = 242,
        kTagGauge = 243,
        kTagBubble = 244,
        kTagWindow = 252,
    };
    static constexpr float kHeight = 163;
    static constexpr int kTagFooter = 247;  // on the screen that carries it

    static engine::RefPtr<UI> create() { return engine::makeRef<UI>(); }
    // Asks the screen carrying the footer to change to the named screen.
    using GoTo = std::function<void(ScreenName)>;
    // Adds a footer of the given kind to a screen at kTagFooter. Its buttons change screens
    // through goTo; a used coupon calls onCouponUsed (the shop floor starts its fever there).
    static UI* addTo(engine::Node* screen, CurrentScene kind, GoTo goTo, std::function<void()> onCouponUsed = {});
    bool init() override;
    const char* typeName() const override { return "UI"; }

    void showBtn(CurrentScene scene);

    void showBubble();
    void showItemWindow();
    void showUseBtn(engine::Node* window);

private:
    void addDishButton(CurrentScene scene);
    void onWash();
    void onUseItem(engine::Node* window);

    // Without a screen to ask, a button that changes screens stays put and says so.
    GoTo goTo_ = [](ScreenName name) { ScreenRouter::go(nullptr, name); };
    std::function<void()> onCouponUsed_;
};
