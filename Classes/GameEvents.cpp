// Scenario events of the shop floor, the motivation mini-game that follows them, and the fever.
#include <cstdio>

#include "AudioManager.h"
#include "Claim.h"
#include "Common.h"
#include "DataManager.h"
#include "Game.h"
#include "GameFont.h"
#include "Modal.h"
#include "Texts.h"
#include "Utils.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Animation.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/ParticleSystem.h"
#include "engine/ProgressTimer.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"

using namespace engine;

namespace {

constexpr const char* kFont = kGameFont;
// Copied into timeLeft_ when the mini-game opens, and also the first number its counter shows.
constexpr float kYarukiSeconds = 15;
// Taps that fill the bar: one tap adds 2.5 percent, so the 40th reaches 100 and wins.
constexpr int kYarukiTaps = 40;
constexpr const char* kButtonName = "yarukiButton";

// Tags inside the mini-game's window, not on the shop floor. The thought, banner and strip use
// theirs as z-order too, which puts them above the bar and worker, both added at z-order 0.
enum YarukiTag { kTagBar = 236, kTagWorker = 237, kTagThought = 238, kTagBanner = 239, kTagStrip = 240 };


const Color4B kOutlineGrey(Color3B::gray());

// The mini-game's window. A closing scenario player may still sit at the same tag for a
// moment, so the window is the one holding the progress bar.
Node* yarukiWindow(const Game* game) {
    for (const auto& child : game->getChildren())
        if (child->getTag() == Game::kTagWindow && child->getChildByTag(kTagBar)) return child.get();
    return nullptr;
}

// Looks for the picture among the loaded sprite sheets first and falls back to a file of the same
// name.
RefPtr<Sprite> sheetSprite(const std::string& frame) {
    if (Director::getInstance()->getSpriteFrameCache().getSpriteFrameByName(frame))
        return Sprite::createWithSpriteFrameName(frame);
    return Sprite::create(frame);
}

RefPtr<Label> outlinedLabel(const std::string& text, float size) {
    auto label = Label::createWithTTF(text, kFont, size);
    if (label) label->enableOutline(kOutlineGrey, 1);
    return label;
}

// A banner in the middle and a strip running across, the end of a game either way.
void showEndBanners(Node* window, const std::string& banner, const std::string& strip, float cx, float cy,
                    float right) {
    if (auto b = Sprite::create(banner)) {
        b->setPosition(cx, cy + 210);
        window->addChild(b.get(), kTagBanner, kTagBanner);
    }
    if (auto s = Sprite::create(strip)) {
        s->setAnchorPoint(Vec2(0, 0));
        s->setPosition(right, cy + 130);
        // The strip starts just beyond the right edge and travels that distance plus its own
        // width, so it leaves the screen completely. With the edge at 640 and a strip 200 wide, it
        // moves 840, from 640 to -200.
        s->runAction(MoveBy::create(2, Vec2(-(right + s->getContentSize().width), 0)).get());
        window->addChild(s.get(), kTagStrip, kTagStrip);
    }
}

// Waits two seconds, as long as the strip needs to cross, then slides the window down and removes
// it. Until then yarukiWindow() still finds it, so taps can still arrive.
void closeWindowLater(Node* window, float height) {
    window->runAction(
        Sequence::create(DelayTime::create(2), MoveBy::create(0.5f, Vec2(0, -height)), RemoveSelf::create()).get());
}

}  // namespace

void Game::claim(int id) {
    // A complaint that falls due during the goal cut-in is dropped, not postponed.
    if (getChildByTag(kTagCutInBg)) return;
    // Counted before the player is created, so the total rises even if creation fails.
    data_->incTotalClaimNum();
    auto player = Claim::create();
    if (!player) return;
    char file[64];
    // The id is padded to two digits: 3 gives "_event_03.plist".
    std::snprintf(file, sizeof file, "claimplist/_event_%02d.plist", id);
    std::string path = file;
    // About one time in ten the requested event gives way to the robber or the strike, with equal
    // chances.
    if (randomInt() % 10 == 0) path = randomInt() % 2 == 0 ? "claimplist/_robber.plist" : "claimplist/_strike.plist";
    // Must follow the random replacement, so that the key belongs to the scenario that is really
    // played.
    data_->setShowStoryDate(data_->getStoryKey(path));
    player->loadFile(path);
    addChild(player.get(), kTagWindow, kTagWindow);
    player->start();
    player->setCallBack([this] { showYaruki(); });
}

// Builds the window above the screen, slides it in and resets the state that yarukiTap() works on.
// A picture that cannot be loaded is skipped and the rest is still built.
void Game::showYaruki() {
    AudioManager::getInstance()->playSE("bgm_se/shock3.mp3");
    const float h = visibleSize_.height;
    const float cx = centreX(), cy = centreY();
    auto window = Modal::create();
    if (!window) return;

    if (auto frame = Sprite::create("yaruki/main_yaruki_bar_0.png")) {
        frame->setPosition(cx, cy + 30);
        window->addChild(frame.get());
    }
    // Besides showing progress, this bar is what yarukiWindow() recognises the window by. Without
    // it taps would find no window and could not win.
    if (auto fill = Sprite::create("yaruki/main_yaruki_bar_1.png")) {
        auto bar = ProgressTimer::create(fill.get());
        bar->setType(ProgressTimer::Type::Bar);
        // A midpoint at the left and a change rate in x alone make the bar grow from left to right
        // at full height.
        bar->setMidpoint(Vec2(0, 0));
        bar->setBarChangeRate(Vec2(1, 0));
        bar->setPercentage(0);
        bar->setPosition(cx, cy + 30);
        // Tagged, drawn in the order added: the start banner lies over the bar, not under it.
        window->addChild(bar.get(), 0, kTagBar);
    }
    if (auto worker = Sprite::create("yaruki/main_yaruki_img_0.png")) {
        worker->setAnchorPoint(Vec2(0.5f, 0));
        worker->setPosition(cx, cy + 60);
        window->addChild(worker.get(), 0, kTagWorker);
    }
    if (auto counter = Label::createWithCharMap("yaruki/main_yaruki_number.png", 63, 64, '0')) {
        // Whole seconds left from the first frame on, refreshed once a second.
        counter->setString(Utils::formatNumber(static_cast<int>(kYarukiSeconds)));
        counter->setAnchorPoint(Vec2(1, 1));
        counter->setPosition(cx - 150, cy - 100);
        // The plain pointer is good for as long as it is used, because the action that captures it
        // runs on this same label.
        Label* shown = counter.get();
        auto refresh = CallFunc::create([this, shown] { shown->setString(Utils::formatNumber(static_cast<int>(timeLeft_))); });
        // Thirty refreshes outlast the 15 seconds of play. The cast drops the fraction, so 14.9
        // seconds left shows as 14.
        counter->runAction(Repeat::create(Sequence::create(DelayTime::create(1), refresh).get(), 30).get());
        window->addChild(counter.get());
    }
    if (auto left = outlinedLabel(tr(texts::kTimeLeft), 26)) {
        left->setPosition(cx - 210, cy - 70);
        window->addChild(left.get());
    }
    if (auto seconds = outlinedLabel(tr(texts::kSeconds), 26)) {
        seconds->setPosition(cx - 125, cy - 140);
        window->addChild(seconds.get());
    }
    if (auto button = sheetSprite("main_yaruki_button_off.png")) {
        button->setAnchorPoint(Vec2(0.5f, 1));
        button->setPosition(cx, cy);
        button->setName(kButtonName);
        window->addChild(button.get());
    }
    if (auto banner = sheetSprite("main_yaruki_start.png")) {
        banner->setAnchorPoint(Vec2(0.5f, 1));
        banner->setPosition(cx - 50, cy + 50);
        banner->runAction(Sequence::create(DelayTime::create(2), RemoveSelf::create()).get());
        window->addChild(banner.get());
    }
    // The button picture takes no touches itself; this separate area does. Anchored at its top
    // centre, it reaches 100 to either side of the middle and from 50 down to 300 below it.
    auto area = Sprite::createRect(Size(200, 250), Color3B::white(), 0);
    auto item = MenuItemSprite::create(area.get(), nullptr, [this](Ref*) { yarukiAreaTapped(); });
    item->setAnchorPoint(Vec2(0.5f, 1));
    item->setPosition(cx, cy - 50);
    auto menu = Menu::create();
    menu->addChild(item.get());
    menu->setPosition(0, 0);
    window->addChild(menu.get());

    // Starts one screen height up and moves down by the same amount, ending at 0.
    window->setPosition(0, h);
    window->runAction(MoveBy::create(0.5f, Vec2(0, -h)).get());
    addChild(window.get(), kTagWindow, kTagWindow);

    // Set at once, not after the slide, so taps already count while the window is coming in and
    // the start banner is showing.
    tapCount_ = 0;
    yarukiActive_ = true;
    timeLeft_ = kYarukiSeconds;
}

void Game::yarukiAreaTapped() {
    log("yaruki");
    if (Node* window = yarukiWindow(this)) {
        if (auto* button = dynamic_cast<Sprite*>(window->getChildByName(kButtonName))) {
            auto animation = Animation::createWithSpriteFrameNames(
                {"main_yaruki_button_on.png", "main_yaruki_button_off.png"}, 0.1f);
            if (animation) button->runAction(Animate::create(animation.get()).get());
        }
    }
    // Raised before yarukiTap(), which works out the bar from this count. Taps after the game has
    // ended are counted too but change nothing there.
    ++tapCount_;
    yarukiTap();
    AudioManager::getInstance()->playSE("bgm_se/switch1.mp3");
}

// Turns the tap count into progress, sends a thought across the screen and, once the bar is full,
// ends the game and starts the fever.
void Game::yarukiTap() {
    if (!yarukiActive_) return;
    Node* window = yarukiWindow(this);
    if (!window) return;
    const float cx = centreX(), cy = centreY();
    // The cast comes first because whole-number division would give 0 for every count below 40.
    // Ten taps give 25, 39 give 97.5.
    const float percent = static_cast<float>(tapCount_) / kYarukiTaps * 100;
    if (auto* bar = dynamic_cast<ProgressTimer*>(window->getChildByTag(kTagBar))) bar->setPercentage(percent);

    if (auto thought = Label::createWithTTF(tr(texts::kThoughts[randomInt() % 7]), kFont, 30)) {
        thought->enableOutline(kOutlineGrey, 1);
        thought->setAnchorPoint(Vec2(0, 0));
        // A random height from 50 to 349 above the middle spreads out the thoughts of quick taps.
        thought->setPosition(right(), cy + 50 + static_cast<float>(randomInt() % 300));
        float distance = right() + thought->getContentSize().width;
        thought->runAction(Sequence::create(MoveBy::create(2.5f, Vec2(-distance, 0)), RemoveSelf::create()).get());
        window->addChild(thought.get(), kTagThought, kTagThought);
    }
    if (percent < 100) return;

    AudioManager::getInstance()->playSE("bgm_se/trumpet1.mp3");
    // Cleared before the closing scene: the window stays for another two and a half seconds, and a
    // further tap in that time must not start the fever again.
    yarukiActive_ = false;
    window->removeChildByTag(kTagWorker);
    // Added before the cheering picture at the same z-order, so the sun turns behind it.
    if (auto sun = Sprite::create("yaruki/main_yaruki_img_2.png")) {
        sun->setPosition(cx, cy + 260);
        sun->runAction(RotateBy::create(5, 360).get());
        window->addChild(sun.get());
    }
    if (auto cheer = Sprite::create("yaruki/main_yaruki_img_1.png")) {
        cheer->setAnchorPoint(Vec2(0.5f, 0));
        cheer->setPosition(cx, cy + 60);
        window->addChild(cheer.get());
    }
    showEndBanners(window, "yaruki/main_yaruki_end_bg_1.png", "yaruki/main_yaruki_end_bg_3.png", cx, cy, right());
    closeWindowLater(window, visibleSize_.height);
    startFever();
}

// Shows the losing end only; the tap count and the active flag stay as they are. The gong sounds
// even when no window is found.
void Game::yarukiFailed() {
    AudioManager::getInstance()->playSE("bgm_se/gong-played2.mp3");
    Node* window = yarukiWindow(this);
    if (!window) return;
    showEndBanners(window, "yaruki/main_yaruki_end_bg_0.png", "yaruki/main_yaruki_end_bg_2.png", centreX(),
                   centreY(), right());
    closeWindowLater(window, visibleSize_.height);
}

// Begins while the winning window is still closing. openDoor(true) cancels the pending door closes
// of earlier arrivals, and spawn() leaves the doors alone during the fever, so they stay open
// until feverEnded().
void Game::startFever() {
    AudioManager::getInstance()->playBGM("bgm_se/fever.mp3");
    showItemNum();
    data_->startFeverTime([this] { feverEnded(); });
    Common::showSky(this);
    showParticle();
    openDoor(true);
    tapCount_ = 0;
}

void Game::showParticle() {
    auto particles = ParticleSystem::create("particle_texture.plist");
    if (!particles) return;
    // Removes particles left from an earlier call, so that a single emitter holds the tag
    // feverEnded() removes.
    removeChildByTag(kTagParticle);
    particles->resetSystem();
    particles->setAutoRemoveOnFinish(true);
    particles->setPosition(winSize_.width / 2, winSize_.height / 2 + 400);
    addChild(particles.get(), kTagParticle, kTagParticle);
}

// Undoes what startFever() set up: music, particles and open doors. The sky is drawn anew here as
// it was at the start.
void Game::feverEnded() {
    AudioManager::getInstance()->playBGM("bgm_se/main.mp3");
    Common::showSky(this);
    removeChildByTag(kTagParticle);
    closeDoor();
}
