#pragma once
// The scenario player: a dimmed layer catching every touch, an optional two-picture cut-in,
// a talk window whose pictures change step by step with each touch, an ending with or
// without the roller shutter, and a skip button.
#include <functional>
#include <string>

#include "GameFont.h"
#include "ScreenGeometry.h"
#include "engine/Layer.h"
#include "engine/Value.h"

class Claim : public engine::LayerColor, protected ScreenGeometry {
public:
    static constexpr int kTag = 252;  // where callers add the player
    static constexpr int kTagCutInBg = 10;
    static constexpr int kTagCutIn = 11;
    // Slots of the talk layer (z-order equal to the tag).
    enum TalkTag {
        kTagTalkBg = 0,
        kTagChara = 1,
        kTagUpperBalloon = 2,
        kTagLowerBalloon = 3,
        kTagEmotion = 4,
        kTagLook = 5,
        kTagSkipBg = 6,
        kTagSkipMenu = 7,
        kTagTapHint = 8,
        kTagTapHintBlink = 9,
    };
    static constexpr int kShutterZ = 259;
    static constexpr const char* kFont = kGameFont;

    static engine::RefPtr<Claim> create() { return engine::makeRef<Claim>(); }
    bool init() override;
    const char* typeName() const override { return "Claim"; }

    // Reads the scenario; a file that cannot be read, or lacks a key, plays as an empty
    // scenario without cut-in or shutter (logged), so the end callback still runs.
    void loadFile(const std::string& path);
    void start();
    void setCallBack(std::function<void()> callback);
    // Shows the next step or ends the scenario; every touch on the player calls it.
    void story();

    void cutIn();
    void showBg();
    void showSkip();
    void showShutter();

    int getStep() const { return step_; }
    int getStepCount() const;
    engine::Node* getTalkLayer() const { return talkLayer_.get(); }
    engine::Node* getShutterLayer() const { return shutterLayer_.get(); }
    // True once the scenario has ended or been skipped.
    bool hasEnded() const { return ended_; }

private:
    int cutInNumber() const;
    bool hasShutter() const;
    void showStep(const engine::ValueMap& step);
    // The slot rule: a present key clears its slot, a non-empty one puts a new picture there.
    engine::Node* applySlot(const engine::ValueMap& step, const std::string& key, int tag, engine::Vec2 position);
    void addBalloonText(engine::Node* balloon, const engine::ValueMap& step, const std::string& key, float size,
                        const engine::Color3B& colour, float lineWidth);
    void cutCutInShort();
    void skip();
    // Marks the scenario ended and calls the end callback, at most once in the player's life.
    void finish();

    std::function<void()> callback_;
    engine::ValueMap scenario_;
    int step_ = 0;
    engine::RefPtr<engine::Node> talkLayer_;
    engine::RefPtr<engine::Node> shutterLayer_;
    bool ended_ = false;
    bool callbackRan_ = false;
};
