/*
 * Declares a screen that is assembled once in init() and then driven by update(), which starts the
 * level-up, the idle talk and the reward countdown from timers kept in the object. Its parts are
 * children of the screen and are found again by their Tag, so the show methods for deposit, name
 * and intimacy can refresh a label already there. Values come from the shared DataManager, which
 * must be set before any of these run. The reward corner keeps direct pointers instead, as it is
 * updated almost every frame.
 */
#pragma once
// The phone wife: her picture and lines, the presents bought with the deposit, the
// intimacy bar and its level-up, the reward-video corner and the way to the girl book.
#include <string>

#include "Talk.h"
#include "engine/Event.h"
#include "engine/EventListener.h"
#include "GameScreen.h"
#include "engine/Layer.h"
#include "engine/Math.h"
#include "engine/Scene.h"

namespace engine {
class Button;
class Label;
class ScrollView;
class Sprite;
}  // namespace engine

class DataManager;

class Girl : public GameScreen {
public:
    // Used both to find children and as their z-order, so the order of the numbers is the drawing
    // order. The presents take 44 to 55 for indexes 0 to 11, which leaves the balloon's 60 free.
    enum Tag {
        kTagStripe = 0,
        kTagMoneyPanel = 1,
        kTagGirlBg = 2,
        kTagListArea = 3,
        kTagListBg = 4,
        kTagBookButton = 5,
        kTagGirlBase = 6,
        kTagGirlFace = 7,
        kTagHeader = 8,
        kTagDeposit = 9,
        kTagBarFrame = 10,
        kTagBar = 11,
        kTagName = 12,
        kTagIntimacyCaption = 13,
        kTagIntimacy = 14,
        kTagRewardButton = 16,
        kTagWaitingImage = 17,
        kTagCountdown = 18,
        kTagBalloon = 60,
        kTagScrollView = 72,
        kTagList = 86,
        kTagPresent = 44,  // + index, inside the list
        kTagPriceLabel = 242,  // inside the present window
        kTagFooter = GameScreen::kTagFooter,
        kTagWindow = 252,
        kTagOverlay = 256,
    };
    static constexpr int kPresentCount = 12;
    static constexpr float kListHeight = 800;
    static constexpr float kTalkInterval = 10;
    static constexpr float kBalloonSeconds = 8;
    // In seconds, compared with the sum of the frame times in countdownElapsed_.
    static constexpr float kRewardCooldown = 180;
    static constexpr int kFullIntimacy = 100;
    static constexpr const char* kRewardEvent = "BDOK";

    static engine::RefPtr<Girl> create() { return engine::makeRef<Girl>(); }
    bool init() override;
    const char* typeName() const override { return "Girl"; }
    void update(float dt) override;
    void onExit() override;

    void showBg();
    void showScrollView(engine::Node* list);
    void showItem(engine::Node* list);
    void showDeposit();
    void showGirlBookBtn();
    void showGirl(int face, bool animated);
    void showName();
    void showIntimacy();
    void RewardButton();
    void showHelp();
    void showTalk(const Talk& talk);
    void showItemWindow(int index);
    void showGiveBtn(engine::Node* window, int index);
    void showLvUpEffect();
    void showParticle();
    void KivADOK(engine::EventCustom* event);

    engine::ScrollView* getScrollView() const;
    engine::Node* getList() const;
    bool isLvUpRunning() const { return lvUpFlg_; }
    float getCountdownElapsed() const { return countdownElapsed_; }

private:

    void onBackKey() override;
    void onPresentTapped(int index);
    bool presentShows(const engine::Node* button) const;
    void give(engine::Node* window, int index);
    void refuse(engine::Node* window);
    // Takes the event type as an int because Button is only declared ahead in this header, so its
    // nested enum cannot be named here.
    void onRewardTouch(int type);
    void applyCountdownRule();
    void levelStep();
    static void closeWindow(engine::Node* window);

    // Set by update() when the intimacy reaches kFullIntimacy, and keeps the effect from being
    // started twice.
    bool lvUpFlg_ = false;
    DataManager* data_ = nullptr;
    float talkTimer_ = 0;
    bool interstitialShown_ = false;
    float countdownElapsed_ = 0;
    // These three are not owned: the screen holds the nodes as children. They are null until
    // RewardButton() has run, and stay null for a picture that did not load.
    engine::Button* rewardButton_ = nullptr;
    engine::Label* countdownLabel_ = nullptr;
    engine::Sprite* waitingImage_ = nullptr;
    // Held so that onExit() can remove exactly this listener from the dispatcher.
    engine::RefPtr<engine::EventListenerCustom> rewardListener_;
};
