/*
 * Plays a scripted conversation from a scenario file as a small state machine driven by touches.
 * loadFile settles the data, start either runs the cut-in or goes straight to story, and each
 * story call moves step_ on by one until the steps run out. Pictures and texts live on talkLayer_,
 * which waits above the screen until the first story call slides it in. The ending and the skip
 * button both go through finish, which guards the callback with ended_ and callbackRan_. Call
 * loadFile before start, since without a scenario the player ends at once.
 */
#include "Claim.h"

#include "AudioManager.h"
#include "Utils.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/EventListener.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"

using namespace engine;

namespace {

constexpr const char* kFolder = "claim/";

// Pictures named without a folder come from the shared sheet when it holds them.
RefPtr<Sprite> sheetOrFile(const std::string& name) {
    auto* frames = &Director::getInstance()->getSpriteFrameCache();
    if (frames->getSpriteFrameByName(name)) return Sprite::createWithSpriteFrameName(name);
    return Sprite::create(name);
}

// A balloon holds a few lines; longer texts come only from a broken or hostile file.
constexpr size_t kMaxBalloonText = 2000;

// Cuts over-long balloon texts at a character boundary; true when one was cut.
bool capBalloonTexts(ValueVector& steps) {
    bool cut = false;
    for (Value& step : steps) {
        if (step.getType() != Value::Type::Map) continue;
        for (const char* key : {"r_text", "l_text"}) {
            auto it = step.asValueMap().find(key);
            if (it == step.asValueMap().end() || it->second.getType() != Value::Type::String) continue;
            std::string text = it->second.asString();
            if (text.size() <= kMaxBalloonText) continue;
            // text[end] is the first byte to go. UTF-8 continuation bytes look like 10xxxxxx, so
            // the loop steps back to the byte that begins a character. If a three-byte character
            // fills bytes 1999 to 2001, end goes from 2000 to 1999 and the whole character is
            // dropped.
            size_t end = kMaxBalloonText;
            while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xc0) == 0x80) --end;
            text.resize(end);
            it->second = std::move(text);
            cut = true;
        }
    }
    return cut;
}

}  // namespace

bool Claim::init() {
    if (!LayerColor::init(Color4B(0, 0, 0, 200))) return false;

    auto listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](Touch*, Event*) {
        log("modal ontouchbegan");
        story();
        // Returning true claims the touch; together with swallowing this keeps it from what lies
        // below the player.
        return true;
    };
    auto& events = Director::getInstance()->getEventDispatcher();
    events.addEventListenerWithSceneGraphPriority(listener.get(), this);
    events.setPriority(listener.get(), -1);

    talkLayer_ = Layer::create();
    // Parked one screen height up, out of sight, until the first story() call slides it to (0, 0).
    talkLayer_->setPosition(0, visibleSize_.height);
    addChild(talkLayer_.get());
    return true;
}

void Claim::loadFile(const std::string& path) {
    auto root = Director::getInstance()->getFileUtils().getValueFromFile(path);
    if (!root || root->getType() != Value::Type::Map) {
        logWarning("claim: %s cannot be read as a scenario; it ends at once", path.c_str());
        // Clearing also drops a scenario read by an earlier call, so a failed load cannot replay
        // the old one.
        scenario_.clear();
    } else {
        scenario_ = root->asValueMap();
    }
    // The player reads these three keys without asking again, so settle them here.
    for (const char* key : {"cutin", "shutter"}) {
        auto it = scenario_.find(key);
        // A value of another type is replaced too, so a number written as text counts as -1.
        if (it == scenario_.end() || it->second.getType() != Value::Type::Integer) {
            log("claim: %s has no integer \"%s\"; taken as -1", path.c_str(), key);
            scenario_[key] = -1;
        }
    }
    auto steps = scenario_.find("scenario");
    if (steps == scenario_.end() || steps->second.getType() != Value::Type::Vector) {
        log("claim: %s has no array \"scenario\"; taken as empty", path.c_str());
        scenario_["scenario"] = ValueVector();
    }
    // This must follow the check above, which makes sure that "scenario" holds an array.
    if (capBalloonTexts(scenario_["scenario"].asValueVector()))
        log("claim: %s has balloon texts longer than %zu bytes; cut", path.c_str(), kMaxBalloonText);
}

// -1 means no cut-in, whether it was stored, settled by loadFile or nothing has been loaded yet.
int Claim::cutInNumber() const {
    auto it = scenario_.find("cutin");
    return it == scenario_.end() ? -1 : it->second.asInt();
}

bool Claim::hasShutter() const {
    auto it = scenario_.find("shutter");
    return it != scenario_.end() && it->second.asInt() != -1;
}

int Claim::getStepCount() const {
    auto it = scenario_.find("scenario");
    return it == scenario_.end() ? 0 : static_cast<int>(it->second.asValueVector().size());
}

void Claim::start() {
    // With a cut-in the first step waits until the picture has left again or the player touches
    // the screen, whichever comes first.
    if (cutInNumber() == -1)
        story();
    else
        cutIn();
}

void Claim::setCallBack(std::function<void()> callback) {
    // After a callback has run once, a later one is stored but not called.
    callback_ = std::move(callback);
    // An empty scenario ends inside start(); a callback given after that still runs.
    if (ended_ && !callbackRan_) finish();
}

void Claim::cutIn() {
    AudioManager::getInstance()->playSE("bgm_se/gun2.mp3");
    const int n = cutInNumber();
    const float cy = centreY();
    const float halfW = visibleSize_.width / 2;

    if (auto bg = Sprite::create(std::string(kFolder) + "main_cutin_bg_" + std::to_string(n) + ".png")) {
        float w = bg->getContentSize().width;
        bg->setPosition(-w, cy);
        // From -w the move ends at -w + halfW + w = halfW, the middle. With a width of 640 and a
        // picture 400 wide, that is from -400 by 720 to 320. It rests there for a second and goes
        // back the same way.
        auto in = MoveBy::create(0.5f, Vec2(halfW + w, 0));
        bg->runAction(Sequence::create(in, DelayTime::create(1), in->reverse(), RemoveSelf::create()).get());
        addChild(bg.get(), kTagCutInBg, kTagCutInBg);
    }
    auto picture = Sprite::create(std::string(kFolder) + "main_cutin_" + std::to_string(n) + ".png");
    if (!picture) {
        // Without the picture nothing would bring the first step on; show it now.
        story();
        return;
    }
    float w = picture->getContentSize().width;
    // The picture mirrors the background: it enters from the right while the background enters
    // from the left.
    picture->setPosition(right() + w, cy);
    auto in = MoveBy::create(0.5f, Vec2(-halfW - w, 0));
    // The picture is the player's child, so its pending call cannot outlive the player.
    picture->runAction(Sequence::create(in, DelayTime::create(1), in->reverse(),
                                        CallFunc::create([this] { story(); }), RemoveSelf::create())
                           .get());
    // The tag lets cutCutInShort() find the picture when a touch comes before the animation is
    // over.
    addChild(picture.get(), kTagCutIn, kTagCutIn);
}

void Claim::cutCutInShort() {
    const float cy = centreY();
    if (auto* bg = getChildByTag(kTagCutInBg)) {
        bg->stopAllActions();
        float w = bg->getContentSize().width;
        bg->runAction(Sequence::create(MoveTo::create(0.1f, Vec2(-w, cy)), RemoveSelf::create()).get());
    }
    if (auto* picture = getChildByTag(kTagCutIn)) {
        // Stopping the old sequence also cancels its pending story() call. Otherwise a touch
        // during the cut-in would show the first step and the sequence would then bring on the
        // second one unasked.
        picture->stopAllActions();
        float w = picture->getContentSize().width;
        picture->runAction(
            Sequence::create(MoveTo::create(0.1f, Vec2(visibleSize_.width + w, cy)), RemoveSelf::create()).get());
    }
}

void Claim::story() {
    // The callback may take the player off the screen; keep it alive until this returns.
    RefPtr<Claim> self(this);
    if (ended_) {
        log("bbbb");
        return;
    }
    // Runs on the first call only, even for an empty scenario. Without a cut-in, cutCutInShort()
    // finds no tagged children and does nothing.
    if (step_ == 0) {
        showBg();
        showSkip();
        talkLayer_->runAction(MoveTo::create(0.5f, Vec2(0, 0)).get());
        cutCutInShort();
    }
    log("story");
    const int count = getStepCount();
    if (step_ > count) {
        log("bbbb");
        return;
    }
    // With two steps, the first two calls show indexes 0 and 1, and the third finds step_ equal to
    // count and ends the scenario. With no steps the very first call ends it.
    if (step_ == count) {
        step_ = count + 1;
        log("nashi");
        // The callback runs here, before the closing animation, so the player is normally still on
        // the screen while it runs.
        finish();
        talkLayer_->runAction(
            Sequence::create(MoveBy::create(0.5f, Vec2(0, -visibleSize_.height)), ScaleTo::create(0.1f, 1, 0.1f))
                .get());
        if (!hasShutter()) {
            log("shutter fase");
            // 0.6 seconds cover the talk layer's slide of 0.5 and its squash of 0.1, so the player
            // goes when both are done.
            runAction(Sequence::create(DelayTime::create(0.6f), RemoveSelf::create()).get());
        } else {
            log("shutter true");
            showShutter();
        }
        return;
    }
    // step_ is below count here, so the index is within the array.
    const auto& step = scenario_["scenario"].asValueVector()[step_];
    showStep(step.asValueMap());
    ++step_;
}

Node* Claim::applySlot(const ValueMap& step, const std::string& key, int tag, Vec2 position) {
    auto it = step.find(key);
    if (it == step.end()) return nullptr;
    // The old picture goes before the new one is loaded, so a name that cannot be loaded leaves
    // the slot empty.
    talkLayer_->removeChildByTag(tag);
    const std::string name = it->second.asString();
    if (name.empty()) return nullptr;
    auto picture = Sprite::create(kFolder + name);
    if (!picture) return nullptr;
    picture->setPosition(position);
    talkLayer_->addChild(picture.get(), tag, tag);
    // The talk layer owns the picture; the plain pointer is for use within the current step. Null
    // means that no new picture was placed.
    return picture.get();
}

void Claim::addBalloonText(Node* balloon, const ValueMap& step, const std::string& key, float size,
                           const Color3B& colour, float lineWidth) {
    auto it = step.find(key);
    // The text hangs on a newly placed balloon. A step with a text but no balloon picture
    // therefore shows no new text, and replacing a balloon removes its old text with it.
    if (!balloon || it == step.end()) return;
    std::string text = it->second.asString();
    // Turns a backslash followed by the letter n, as typed in the file, into a real line break.
    Utils::strReplace(text, "\\n", "\n");
    // Centred lines sit in the middle of the balloon, whatever their length.
    auto label = Label::createWithTTF(text, kFont, size, lineWidth, TextHAlignment::Center);
    if (!label) return;
    label->setTextColor(Color4B(colour.r, colour.g, colour.b, 255));
    // Anchored at its top edge, the text grows downwards from 40 below the balloon's top: in a
    // balloon 300 high it starts at 260.
    label->setAnchorPoint(Vec2(0.5f, 1));
    const Size& b = balloon->getContentSize();
    label->setPosition(b.width / 2, b.height - 40);
    balloon->addChild(label.get());
}

// Stacking follows the tags and not the order of these calls. "look" shares its position with
// "chara" and lies over it, since its tag is 5 against 1.
void Claim::showStep(const ValueMap& step) {
    const float cx = centreX();
    const float cy = centreY();
    Node* upper = applySlot(step, "r_balloon", kTagUpperBalloon, Vec2(cx, cy + 250));
    addBalloonText(upper, step, "r_text", 36, Color3B::white(), 450);
    Node* lower = applySlot(step, "l_balloon", kTagLowerBalloon, Vec2(cx - 150, cy - 60));
    addBalloonText(lower, step, "l_text", 32, Color3B::black(), 240);
    applySlot(step, "chara", kTagChara, Vec2(cx + 103, cy + 42));
    applySlot(step, "look", kTagLook, Vec2(cx + 103, cy + 42));
    applySlot(step, "emotion", kTagEmotion, Vec2(cx - 100, cy + 60));
}

void Claim::showBg() {
    const float cx = centreX();
    const float cy = centreY();
    auto put = [&](const char* file, Vec2 position, int tag) -> Node* {
        auto picture = Sprite::create(file);
        // A missing file leaves out just that piece; the rest of the window still appears.
        if (!picture) return nullptr;
        picture->setAnchorPoint(Vec2(0.5f, 0));
        picture->setPosition(position);
        talkLayer_->addChild(picture.get(), tag, tag);
        return picture.get();
    };
    put("claim/main_talk_bg.png", Vec2(cx, cy - 200), kTagTalkBg);
    put("claim/main_talk_skip_bg.png", Vec2(cx, cy - 200), kTagSkipBg);
    put("claim/main_talk_tap_0.png", Vec2(cx + 200, cy - 195), kTagTapHint);
    if (auto* blink = put("claim/main_talk_tap_1.png", Vec2(cx + 150, cy - 195), kTagTapHintBlink))
        blink->runAction(RepeatForever::create(Blink::create(1, 1).get()).get());
}

void Claim::showSkip() {
    const float cx = centreX();
    const float cy = centreY();
    auto normal = Sprite::create("common/main_talk_skip.png");
    if (!normal) return;
    auto item = MenuItemSprite::create(normal.get(), nullptr, [this](Ref*) { skip(); });
    item->setPosition(cx - 180, cy + 100);
    auto menu = Menu::create();
    menu->addChild(item.get());
    // With the menu at the origin, the item's position counts from the talk layer's corner.
    menu->setPosition(0, 0);
    talkLayer_->addChild(menu.get(), kTagSkipMenu, kTagSkipMenu);
}

void Claim::skip() {
    // finish() may run a callback that removes the player, and the code after it still uses this
    // object.
    RefPtr<Claim> self(this);
    if (ended_) return;
    finish();
    // Unlike the ending in story(), skipping never shows the shutter: the whole player is squashed
    // flat, then narrowed, then removed.
    runAction(Sequence::create(ScaleTo::create(0.1f, 1, 0.1f), ScaleTo::create(0.1f, 0.1f, 0.1f), RemoveSelf::create())
                  .get());
}

void Claim::showShutter() {
    shutterLayer_ = Layer::create();
    addChild(shutterLayer_.get());
    auto shutter = sheetOrFile("main_shutter_0.png");
    if (shutter) {
        shutter->setAnchorPoint(Vec2(0.5f, 0));
        // The bottom edge rests on the top edge of the screen, so the shutter is out of sight
        // until the player moves down.
        shutter->setPosition(visibleSize_.width / 2, top());
        if (auto slats = sheetOrFile("main_shutter_1.png")) {
            const Size& s = shutter->getContentSize();
            slats->setPosition(s.width / 2, s.height / 2);
            shutter->addChild(slats.get());
        }
        shutterLayer_->addChild(shutter.get(), kShutterZ);
    }
    // The player itself moves, carrying the shutter down over the screen and the talk layer away
    // below. It stays for a second, rises again and is removed after two seconds in all.
    runAction(Sequence::create(MoveBy::create(0.5f, Vec2(0, -visibleSize_.height)), DelayTime::create(1),
                               MoveBy::create(0.5f, Vec2(0, visibleSize_.height)), RemoveSelf::create())
                  .get());
}

void Claim::finish() {
    // Set even without a callback, so that setCallBack() can tell that a late one is due.
    ended_ = true;
    if (!callback_ || callbackRan_) return;
    // Set before the call, so a callback that itself calls story(), skip() or setCallBack() cannot
    // cause a second run.
    callbackRan_ = true;
    // The callback may replace itself through setCallBack; run a copy.
    auto callback = callback_;
    callback();
}
