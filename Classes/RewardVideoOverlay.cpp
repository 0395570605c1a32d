#include "RewardVideoOverlay.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "GameFont.h"
#include "Texts.h"
#include "engine/Director.h"

using engine::Color4B;
using engine::LayerColor;

namespace {
constexpr float kPictureWidth = 560, kPictureHeight = 315;
constexpr float kBarHeight = 12, kBarGap = 24;
constexpr float kCloseSize = 72, kCloseMargin = 16;
constexpr const char* kFont = kGameFont;
}  // namespace

engine::RefPtr<RewardVideoOverlay> RewardVideoOverlay::create(float seconds, std::function<void()> onWatched) {
    return engine::makeRef<RewardVideoOverlay>(seconds, std::move(onWatched));
}

bool RewardVideoOverlay::init(float seconds, std::function<void()> onWatched) {
    if (!Layer::init()) return false;
    length_ = seconds;
    onWatched_ = std::move(onWatched);

    auto* director = engine::Director::getInstance();
    engine::Size visible = director->getVisibleSize();
    engine::Vec2 origin = director->getVisibleOrigin();
    const float cx = origin.x + visible.width / 2, cy = origin.y + visible.height / 2;

    auto dim = LayerColor::create(Color4B(0, 0, 0, 220), visible.width, visible.height);
    dim->setPosition(origin);
    addChild(dim, 0);

    auto picture = LayerColor::create(Color4B(40, 90, 160, 255), kPictureWidth, kPictureHeight);
    picture->setPosition(cx - kPictureWidth / 2, cy - kPictureHeight / 2);
    addChild(picture, 1);
    // Kept as a plain pointer, like the other node members: the node lives on as a child, and
    // showProgress changes it each frame.
    picture_ = picture.get();
    // Without the font the stand-in still plays, only silently captioned.
    if (auto caption = engine::Label::createWithTTF(tr(texts::kRewardVideo), kFont, 30)) {
        caption->setPosition(kPictureWidth / 2, kPictureHeight - 36);
        picture->addChild(caption, 1);
    }
    if (auto countdown = engine::Label::createWithTTF(std::to_string(getSecondsLeft()), kFont, 96)) {
        countdown->setPosition(kPictureWidth / 2, kPictureHeight / 2 - 16);
        picture->addChild(countdown, 1);
        countdown_ = countdown.get();
    }

    const float barY = cy - kPictureHeight / 2 - kBarGap - kBarHeight;
    auto track = LayerColor::create(Color4B(70, 70, 70, 255), kPictureWidth, kBarHeight);
    track->setPosition(cx - kPictureWidth / 2, barY);
    addChild(track, 1);
    // Starts with no width; showProgress widens it over the track up to progressWidth_, the left
    // edge staying put.
    auto progress = LayerColor::create(Color4B(255, 200, 40, 255), 0, kBarHeight);
    progress->setPosition(cx - kPictureWidth / 2, barY);
    addChild(progress, 2);
    progress_ = progress.get();
    progressWidth_ = kPictureWidth;

    auto closeBox = LayerColor::create(Color4B(200, 50, 50, 255), kCloseSize, kCloseSize);
    closeBox->setPosition(origin.x + visible.width - kCloseMargin - kCloseSize,
                          origin.y + visible.height - kCloseMargin - kCloseSize);
    addChild(closeBox, 3);
    closeBox_ = closeBox.get();
    if (auto cross = engine::Label::createWithTTF("X", kFont, 44)) {
        cross->setPosition(kCloseSize / 2, kCloseSize / 2);
        closeBox->addChild(cross, 1);
    }

    // Nothing beneath the video may be touched while it plays.
    auto touch = engine::EventListenerTouchOneByOne::create();
    touch->setSwallowTouches(true);
    touch->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    // The touch must both begin and end in the close box, so a finger that slides onto it or off
    // it does not cancel the video.
    touch->onTouchEnded = [this](engine::Touch* t, engine::Event*) {
        if (getCloseBox().containsPoint(t->getLocation()) && getCloseBox().containsPoint(t->getStartLocation()))
            close();
    };
    director->getEventDispatcher().addEventListenerWithSceneGraphPriority(touch.get(), this);
    return true;
}

void RewardVideoOverlay::onEnter() {
    Layer::onEnter();
    // Time runs from entering the scene, not from creation.
    scheduleUpdate();
}

int RewardVideoOverlay::getSecondsLeft() const {
    // Rounded up, so a 30-second video starts at 30 and shows 1 until its end. The small tolerance
    // keeps float drift from adding a second: with 3.00001 seconds left it shows 3, not 4. The
    // lower bound covers a last frame that overshoots the length.
    return std::max(0, static_cast<int>(std::ceil(length_ - elapsed_ - 1e-4f)));
}

engine::Rect RewardVideoOverlay::getCloseBox() const { return closeBox_->getBoundingBox(); }

void RewardVideoOverlay::update(float dt) {
    if (finished_) return;
    elapsed_ += dt;
    // Drawn before the end is tested, so the last frame shows a full bar and zero seconds.
    showProgress();
    if (elapsed_ < length_) return;
    // Set before the removal and the callback, so that neither a further update nor a close can
    // end the overlay a second time.
    finished_ = true;
    // Keep ourselves alive past removal: the callback is a member.
    engine::RefPtr<RewardVideoOverlay> self(this);
    // Moved into a local, so the call no longer depends on the member; it runs after the removal,
    // when the overlay has already left its parent.
    auto onWatched = std::move(onWatched_);
    removeFromParent();
    if (onWatched) onWatched();
}

void RewardVideoOverlay::showProgress() {
    // A length of zero counts as complete, which avoids dividing by it. At 15 of 60 seconds the
    // fraction is 0.25 and the bar 140 of 560 wide.
    float fraction = length_ > 0 ? std::fmin(elapsed_ / length_, 1.0f) : 1.0f;
    progress_->setContentSize({progressWidth_ * fraction, kBarHeight});
    std::string left = std::to_string(getSecondsLeft());
    // The text is replaced only when the number changes, about once a second rather than each
    // frame; without a font there is no label to set.
    if (countdown_ && countdown_->getString() != left) countdown_->setString(left);
    // A slowly shifting picture, so the stand-in reads as moving.
    float phase = elapsed_ * 1.7f;
    // Dark at every phase, so the white caption and seconds read on it throughout.
    picture_->setColor({static_cast<uint8_t>(50 + 40 * std::sin(phase)), static_cast<uint8_t>(60 + 30 * std::sin(phase * 0.7f + 2)),
                        static_cast<uint8_t>(110 + 40 * std::sin(phase * 0.5f + 4))});
}

void RewardVideoOverlay::close() {
    if (finished_) return;
    finished_ = true;
    engine::log("reward video closed before its end");
    engine::RefPtr<RewardVideoOverlay> self(this);
    // Dropped without being called: a video closed early earns nothing.
    onWatched_ = nullptr;
    removeFromParent();
}
