// The guided first start: one step of a linear state machine per frame. A state with work does
// it once and moves on to a waiting state, which a window, a scenario, a delay, a coin
// checkpoint or a step in the drawer or the footer moves on again.
#include <initializer_list>

#include "Area.h"
#include "AudioManager.h"
#include "Claim.h"
#include "DataManager.h"
#include "Game.h"
#include "Modal.h"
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
// The panel's list keeps its own pointer.
constexpr int kTagListPointer = Area::kTagTutorialPointer;
constexpr int kLiftedZ = 254;
constexpr int kFooterButtons[] = {UI::kTagDish, UI::kTagHistory, UI::kTagSetting, UI::kTagItem, UI::kTagDetail};

engine::RefPtr<engine::Sprite> makePointer(engine::Vec2 at, float rotation) {
    auto pointer = engine::Sprite::create(kPointer);
    if (!pointer) return nullptr;
    pointer->setPosition(at);
    pointer->setRotation(rotation);
    auto blink = engine::Sequence::create(engine::DelayTime::create(0.5f), engine::Hide::create(),
                                          engine::DelayTime::create(0.5f), engine::Show::create());
    pointer->runAction(engine::RepeatForever::create(blink.get()).get());
    return pointer;
}

// The closing of every tutorial window: squash, shrink, advance the tutorial, go.
engine::RefPtr<engine::FiniteTimeAction> closeAndAdvance() {
    return engine::Sequence::create(engine::ScaleTo::create(0.1f, 1, 0.1f), engine::ScaleTo::create(0.1f, 0.1f, 0.1f),
                                    engine::CallFunc::create([] { DataManager::getInstance()->incTutorialState(); }),
                                    engine::RemoveSelf::create());
}

// One tap closes a window: a second tap while it shrinks must not advance the tutorial twice.
void closeOnce(engine::Node* window) {
    for (const auto& child : window->getChildren())
        if (auto* menu = dynamic_cast<engine::Menu*>(child.get())) menu->setEnabled(false);
    AudioManager::getInstance()->playSE(kButtonSound);
    window->runAction(closeAndAdvance().get());
}

void setButtonEnabled(engine::Node* footer, int tag, bool enabled) {
    auto* node = footer ? footer->getChildByTag(tag) : nullptr;
    if (!node) return;
    node->setColor(enabled ? engine::Color3B::white() : engine::Color3B::gray());
    if (auto* menu = dynamic_cast<engine::Menu*>(node)) menu->setEnabled(enabled);
}

void setZ(engine::Node* layer, int tag, int z) {
    if (auto* node = layer->getChildByTag(tag)) node->setLocalZOrder(z);
}

}  // namespace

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
    auto caption = makeLabel("OK", 26);
    caption->setPosition(cx - 110, cy - 120);
    window->addChild(caption.get());
    addChild(window.get(), kTagWindow, kTagWindow);
}

namespace {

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

void Game::tutorial() {
    const int state = data_->getTutorialState();
    auto* footer = getChildByTag(kTagFooter);
    auto* area = getChildByTag<Area>(kTagAreaPanel);
    auto* list = area ? area->getScrollView() : nullptr;
    const float cx = centreX();
    const float cy = centreY();

    auto advance = [this] { data_->incTutorialState(); };
    auto delay = [this](float seconds) {
        runAction(engine::Sequence::create(engine::DelayTime::create(seconds),
                                           engine::CallFunc::create([] { DataManager::getInstance()->incTutorialState(); }))
                      .get());
    };
    auto scenario = [this](const std::string& file) {
        auto player = Claim::create();
        if (!player) return;
        data_->setShowStoryDate(data_->getStoryKey(file));
        player->loadFile(file);
        addChild(player.get(), kTagWindow, kTagWindow);
        player->start();
        player->setCallBack([] { DataManager::getInstance()->incTutorialState(); });
    };
    auto pointerOnFloor = [this](engine::Vec2 at, float rotation, int tag) {
        if (auto pointer = makePointer(at, rotation)) addChild(pointer.get(), tag, tag);
    };
    auto pointerInList = [list](engine::Vec2 at) {
        if (!list) return;
        if (auto pointer = makePointer(at, -90)) list->addChild(pointer.get(), kTagListPointer, kTagListPointer);
    };
    auto removeListPointer = [list] {
        if (!list) return;
        if (auto* pointer = list->getChildByTag(kTagListPointer)) list->removeChild(pointer);
    };
    auto enableFooter = [footer](std::initializer_list<int> tags, bool enabled) {
        for (int tag : tags) setButtonEnabled(footer, tag, enabled);
    };

    switch (state) {
    case 0:
        for (int tag : kFooterButtons) setButtonEnabled(footer, tag, false);
        scenario("claimplist/_menu_tutorial00.plist");
        advance();
        break;
    case 2:
        showMessageWindow(this, {cx, cy}, "得到了\n「50,000日元」\n经营资金。", 36);
        advance();
        break;
    case 4:
        delay(0.5f);
        advance();
        break;
    case 6:
        showTutorialWindow("tutorial/tutorial_w_00.png");
        advance();
        break;
    case 8:
        pointerOnFloor({cx - 238, top() - 500}, 0, kTagPointer);
        pointerInList({cx - 170, 1375});
        advance();
        break;
    case 10:
        removeChildByTag(kTagPointer);
        removeListPointer();
        advance();
        break;
    case 11:
        delay(2);
        advance();
        break;
    case 13:
        showTutorialWindow("tutorial/tutorial_w_01.png");
        advance();
        break;
    case 15:
        if (area) area->close();
        if (auto* shutter = getChildByTag(kTagShutter))
            shutter->runAction(engine::Sequence::create(engine::MoveBy::create(1.5f, {0, visibleSize_.height}),
                                                        engine::RemoveSelf::create())
                                   .get());
        if (auto* veil = getChildByTag(kTagVeil))
            veil->runAction(engine::Sequence::create(engine::FadeOut::create(1),
                                                     engine::CallFunc::create([] { DataManager::getInstance()->incTutorialState(); }),
                                                     engine::RemoveSelf::create())
                                .get());
        advance();
        break;
    case 17:
        showTutorialWindow("tutorial/tutorial_w_02.png");
        tutorialCoinBaseline_ = data_->getCoinNum();
        initMob();
        advance();
        break;
    case 19:
        if (data_->getCoinNum() - tutorialCoinBaseline_ > 500) {
            showTutorialWindow("tutorial/tutorial_w_03.png");
            pointerOnFloor({cx + 238, top() - 110}, 180, kTagPointerTop);
            setZ(this, kTagMoney, kLiftedZ);
            advance();
        }
        break;
    case 21:
        setZ(this, kTagMoney, kTagMoney);
        removeChildByTag(kTagPointerTop);
        pointerOnFloor({cx + 238, top() - 150}, 180, kTagPointerTop);
        showTutorialWindow("tutorial/tutorial_w_04.png");
        setZ(this, kTagCustomerCount, kLiftedZ);
        advance();
        break;
    case 23:
        setZ(this, kTagCustomerCount, kTagCustomerCount);
        removeChildByTag(kTagPointerTop);
        delay(0.5f);
        advance();
        break;
    case 25:
        showTutorialWindow("tutorial/tutorial_w_05.png");
        advance();
        break;
    case 27:
        pointerOnFloor({cx, visibleOrigin_.y + 270}, 0, kTagPointerTop);
        enableFooter({UI::kTagDish}, true);
        advance();
        break;
    case 29:
        delay(1);
        advance();
        break;
    case 31:
        enableFooter({UI::kTagDish}, false);
        removeChildByTag(kTagPointerTop);
        showTutorialWindow("tutorial/tutorial_w_06.png");
        pointerOnFloor({cx - 238, top() - 500}, 0, kTagPointer);
        pointerInList({cx + 170, 1400});
        advance();
        break;
    case 34:
        removeChildByTag(kTagPointer);
        if (area) area->close();
        removeListPointer();
        advance();
        break;
    case 35:
        delay(1);
        advance();
        break;
    case 37:
        showTutorialWindow("tutorial/tutorial_w_07.png");
        tutorialCoinBaseline_ = data_->getCoinNum();
        spawn();
        advance();
        break;
    case 39:
        if (data_->getCoinNum() - tutorialCoinBaseline_ > 100) {
            pointerOnFloor({cx - 128, top() - 70}, -90, kTagPointerTop);
            setZ(this, kTagUnitPrice, kLiftedZ);
            showTutorialWindow("tutorial/tutorial_w_08.png");
            advance();
        }
        break;
    case 41:
        setZ(this, kTagUnitPrice, kTagUnitPrice);
        for (int tag : {kTagCounterRight, kTagGoalFrame, kTagGoalProgress, kTagGoalTitle, kTagGoalLabel})
            setZ(this, tag, kLiftedZ);
        removeChildByTag(kTagPointerTop);
        // Above the goal board, pointing down at it.
        pointerOnFloor(goalFramePosition() + engine::Vec2(78, 55), 0, kTagPointerTop);
        showTutorialWindow("tutorial/tutorial_w_09.png");
        advance();
        break;
    case 43:
        for (int tag : {kTagCounterRight, kTagGoalFrame, kTagGoalProgress, kTagGoalTitle, kTagGoalLabel}) setZ(this, tag, tag);
        removeChildByTag(kTagPointerTop);
        scenario("claimplist/_menu_tutorial01.plist");
        advance();
        break;
    case 45:
        showMessageWindow(this, {cx, cy}, "完成了教程，\n得到50,000日元经营资金\n以及500日元自己的钱！\n\n自己的钱可以用在手机老婆上！", 28);
        data_->addCoinNum(50000);
        advance();
        break;
    case 47:
        for (int tag : kFooterButtons) setButtonEnabled(footer, tag, true);
        advance();
        data_->save();
        showGirl();
        break;
    default:
        break;
    }
}
