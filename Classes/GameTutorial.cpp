// The guided first start: one step of a linear state machine per frame. A state with work
// (Game::tutorialSteps) does it once and moves on to a waiting state, which a window, a scenario, a
// delay, a coin checkpoint or a step in the drawer or the footer moves on again.
#include <variant>

#include "Area.h"
#include "AudioManager.h"
#include "Claim.h"
#include "DataManager.h"
#include "Game.h"
#include "Modal.h"
#include "Texts.h"
#include "TutorialStep.h"
#include "UI.h"
#include "engine/Action.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/ScrollView.h"
#include "engine/Sprite.h"

namespace {

constexpr const char* kButtonSound = "bgm_se/btn.mp3";
constexpr const char* kPointer = "tutorial/tutorial_y_00.png";
// The z order of a piece raised by Lift. Lowering sets it back to the node's tag, which serves as
// its resting z order.
constexpr int kLiftedZ = 254;

// A pointer picture that blinks until it is removed, or null when the picture cannot be loaded.
engine::RefPtr<engine::Sprite> makePointer(engine::Vec2 at, float rotation) {
    auto pointer = engine::Sprite::create(kPointer);
    if (!pointer) return nullptr;
    pointer->setPosition(at);
    pointer->setRotation(rotation);
    // The wait comes before Hide and the round ends with Show, so the pointer is seen at once and
    // each one-second round begins with it visible.
    auto blink = engine::Sequence::create(engine::DelayTime::create(0.5f), engine::Hide::create(),
                                          engine::DelayTime::create(0.5f), engine::Show::create());
    pointer->runAction(engine::RepeatForever::create(blink.get()).get());
    return pointer;
}

// The closing of every tutorial window: squash, shrink, advance the tutorial, go.
engine::RefPtr<engine::FiniteTimeAction> closeAndAdvance() {
    // The removal comes last because the sequence runs on the very node it removes. The closure
    // captures nothing, so advancing does not depend on the window or the screen.
    return engine::Sequence::create(engine::ScaleTo::create(0.1f, 1, 0.1f), engine::ScaleTo::create(0.1f, 0.1f, 0.1f),
                                    engine::CallFunc::create([] { DataManager::getInstance()->incTutorialState(); }),
                                    engine::RemoveSelf::create());
}

// One tap closes a window: a second tap while it shrinks must not advance the tutorial twice.
void closeOnce(engine::Node* window) {
    // Only menus that are direct children are switched off, so a window closed this way must hold
    // its menu directly, as both kinds below do.
    for (const auto& child : window->getChildren())
        if (auto* menu = dynamic_cast<engine::Menu*>(child.get())) menu->setEnabled(false);
    AudioManager::getInstance()->playSE(kButtonSound);
    window->runAction(closeAndAdvance().get());
}

// Greys a footer button and stops its taps, or undoes both. A missing footer or tag is passed
// over, and a node that is not a menu only changes colour.
void setButtonEnabled(engine::Node* footer, int tag, bool enabled) {
    auto* node = footer ? footer->getChildByTag(tag) : nullptr;
    if (!node) return;
    node->setColor(enabled ? engine::Color3B::white() : engine::Color3B::gray());
    if (auto* menu = dynamic_cast<engine::Menu*>(node)) menu->setEnabled(enabled);
}

void setZ(engine::Node* layer, int tag, int z) {
    if (auto* node = layer->getChildByTag(tag)) node->setLocalZOrder(z);
}

// The list inside the menu-development panel, where the panel's own pointer goes. A scroll
// view keeps its children in its container: reach them through the ScrollView type.
engine::ScrollView* panelList(engine::Node* layer) {
    // Null when no panel is on stage; the pointer actions then do nothing.
    auto* area = layer->getChildByTag<Area>(Game::kTagAreaPanel);
    return area ? area->getScrollView() : nullptr;
}

}  // namespace

// Opens a picture with an OK button beneath it. The tutorial stays in its waiting state until the
// tap, when closeOnce plays the closing that advances it.
void Game::showTutorialWindow(const std::string& image) {
    auto window = Modal::create();
    if (!window) return;
    const float cx = centreX();
    const float cy = centreY();
    if (auto picture = engine::Sprite::create(image)) {
        picture->setPosition(cx, cy + 100);
        window->addChild(picture.get());
    }
    engine::Node* windowNode = window.get();
    if (auto ok = engine::Sprite::create("common/main_button_0.png")) {
        auto item = engine::MenuItemSprite::create(ok.get(), nullptr, [windowNode](engine::Ref*) { closeOnce(windowNode); });
        item->setPosition(cx - 110, cy - 120);
        auto menu = engine::Menu::create(item.get());
        menu->setPosition(0, 0);
        window->addChild(menu.get());
    }
    // The caption is a separate label on the button's centre, added after the menu so that it is
    // drawn on top.
    auto caption = makeLabel("OK", 26);
    caption->setPosition(cx - 110, cy - 120);
    window->addChild(caption.get());
    addChild(window.get(), kTagWindow, kTagWindow);
}

namespace {

// The text counterpart of showTutorialWindow, closed by a cross in place of OK. It has no screen
// geometry of its own, so the caller passes the centre.
void showMessageWindow(engine::Node* layer, engine::Vec2 centre, const std::string& text, float size) {
    auto window = Modal::create();
    if (!window) return;
    auto square = engine::Sprite::createRect({450, 350}, engine::Color3B::black(), 200);
    square->setPosition(centre);
    window->addChild(square.get());
    engine::Node* windowNode = window.get();
    if (auto cross = engine::Sprite::create("common/window_x.png")) {
        auto item = engine::MenuItemSprite::create(cross.get(), nullptr, [windowNode](engine::Ref*) { closeOnce(windowNode); });
        item->setAnchorPoint({1, 1});
        // The square reaches 225 sideways and 175 up from its centre; the cross's top right corner
        // stands 20 beyond it both ways.
        item->setPosition(centre.x + 225 + 20, centre.y + 175 + 20);
        auto menu = engine::Menu::create(item.get());
        menu->setPosition(0, 0);
        window->addChild(menu.get());
    }
    auto label = engine::Label::createWithTTF(text, Game::kFont, size);
    label->setPosition(centre);
    window->addChild(label.get());
    layer->addChild(window.get(), Game::kTagWindow, Game::kTagWindow);
}

}  // namespace

// --- the steps' actions, in the order the table lists them ---

using namespace tutorial_steps;

// Each specialization below does the work of one action type in the table; tutorial() picks it
// through std::visit.
template <>
void Game::runTutorialAction(const SetFooter& a) {
    auto* footer = getChildByTag(kTagFooter);
    for (int tag : a.tags) setButtonEnabled(footer, tag, a.enabled);
}

// Plays a scenario on top of the game. Its end advances the tutorial through the DataManager
// singleton, so the callback holds no pointer to this screen.
template <>
void Game::runTutorialAction(const PlayScenario& a) {
    auto player = Claim::create();
    if (!player) return;
    data_->setShowStoryDate(data_->getStoryKey(a.file));
    player->loadFile(a.file);
    addChild(player.get(), kTagWindow, kTagWindow);
    player->start();
    player->setCallBack([] { DataManager::getInstance()->incTutorialState(); });
}

// The table keeps only a pointer to the text, which must not be null; it is translated here, when
// the window opens.
template <>
void Game::runTutorialAction(const ShowMessage& a) {
    showMessageWindow(this, {centreX(), centreY()}, tr(*a.text), a.size);
}

template <>
void Game::runTutorialAction(const ShowWindow& a) {
    showTutorialWindow(a.image);
}

// The wait runs as an action of the game layer itself, so it is tied to that layer rather than to
// a window.
template <>
void Game::runTutorialAction(const Delay& a) {
    runAction(engine::Sequence::create(engine::DelayTime::create(a.seconds),
                                       engine::CallFunc::create([] { DataManager::getInstance()->incTutorialState(); }))
                  .get());
}

template <>
void Game::runTutorialAction(const AddPointer& a) {
    engine::Vec2 at;
    // Top and Bottom follow the visible area, while Fixed takes dy as it stands, which suits the
    // list's own coordinates. For example, {Top, -238, -500} is 238 left of the centre and 500
    // below the top; only GoalFrame does not start from centreX().
    switch (a.at.from) {
    case Spot::From::Top: at = {centreX() + a.at.dx, top() + a.at.dy}; break;
    case Spot::From::Bottom: at = {centreX() + a.at.dx, visibleOrigin_.y + a.at.dy}; break;
    case Spot::From::Fixed: at = {centreX() + a.at.dx, a.at.dy}; break;
    case Spot::From::GoalFrame: at = goalFramePosition() + engine::Vec2(a.at.dx, a.at.dy); break;
    }
    engine::ScrollView* list = a.on == On::PanelList ? panelList(this) : nullptr;
    // Without the panel the pointer is dropped rather than put on the floor, where its list
    // coordinates would mean nothing.
    if (a.on == On::PanelList && !list) return;
    auto pointer = makePointer(at, a.rotation);
    if (!pointer) return;
    if (list) {
        list->addChild(pointer.get(), a.tag, a.tag);
    } else {
        addChild(pointer.get(), a.tag, a.tag);
    }
}

// Undoes an AddPointer with the same place and tag. A panel or pointer that is already gone is no
// error.
template <>
void Game::runTutorialAction(const RemovePointer& a) {
    if (a.on == On::Floor) {
        removeChildByTag(a.tag);
    } else if (auto* list = panelList(this)) {
        if (auto* pointer = list->getChildByTag(a.tag)) list->removeChild(pointer);
    }
}

// Raises the listed nodes, or puts each back at the z order equal to its tag. Tags not on stage
// are skipped.
template <>
void Game::runTutorialAction(const Lift& a) {
    for (int tag : a.tags) setZ(this, tag, a.up ? kLiftedZ : tag);
}

template <>
void Game::runTutorialAction(const ClosePanel&) {
    if (auto* area = getChildByTag<Area>(kTagAreaPanel)) area->close();
}

// The shutter leaves in 1.5 seconds and the veil fades in 1. Only the veil advances the tutorial,
// so the next step can begin while the shutter is still moving.
template <>
void Game::runTutorialAction(const RaiseShutter&) {
    if (auto* shutter = getChildByTag(kTagShutter))
        shutter->runAction(
            engine::Sequence::create(engine::MoveBy::create(1.5f, {0, visibleSize_.height}), engine::RemoveSelf::create())
                .get());
    if (auto* veil = getChildByTag(kTagVeil))
        veil->runAction(engine::Sequence::create(engine::FadeOut::create(1),
                                                 engine::CallFunc::create([] { DataManager::getInstance()->incTutorialState(); }),
                                                 engine::RemoveSelf::create())
                            .get());
}

// The mark from which tutorial() counts earnings for a later step with a collectedAbove limit.
template <>
void Game::runTutorialAction(const TakeCoinBaseline&) {
    tutorialCoinBaseline_ = data_->getCoinNum();
}

template <>
void Game::runTutorialAction(const FillShop&) {
    initMob();
}

template <>
void Game::runTutorialAction(const SpawnCustomer&) {
    spawn();
}

// Nothing is saved here; the save in tutorial() at the last step comes after this gift.
template <>
void Game::runTutorialAction(const AddCoins& a) {
    data_->addCoinNum(a.amount);
}

// Meant to run every frame. Only states in the table have work; in the others stepAt gives null
// and nothing happens. State 2, for example, opens its window and becomes 3, which has no step,
// until closing the window makes it 4.
void Game::tutorial() {
    const tutorial_steps::Step* step = tutorial_steps::stepAt(data_->getTutorialState());
    if (!step) return;
    // The earnings must exceed the limit, not just reach it: with a baseline of 1000 and a limit
    // of 500, 1500 coins still wait and 1501 go on.
    if (step->collectedAbove && data_->getCoinNum() - tutorialCoinBaseline_ <= *step->collectedAbove) return;
    for (const auto& action : step->work) std::visit([this](const auto& a) { runTutorialAction(a); }, action);
    // Leaves the working state in the same frame, so its actions are not repeated in the next one.
    data_->incTutorialState();
    // The state has already been raised past the last step, so the save records a finished
    // tutorial.
    if (step->then == tutorial_steps::Wait::TutorialEnded) {
        data_->save();  // the first save that writes the file
        showGirl();
    }
}
