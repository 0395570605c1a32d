/*
 * Builds a scrollable grid of girls with a progress count, and lays a detail window over it when
 * an opened girl's icon is tapped. init() assembles the screen in one pass: backdrop, a list layer
 * wrapped in a scroll view, the icons inside that list, then the title. Icons, count and window
 * texts are read through the shared DataManager, so data_ has to be set before showIcon() and
 * showTitle() run. The children added to the screen here use one Tag value as both z-order and
 * tag, so changing a tag also changes what is drawn on top.
 */
#include "GirlBook.h"
#include "Texts.h"
#include "Utils.h"

#include <cstdio>
#include <string>

#include "AudioManager.h"
#include "ScrollTap.h"
#include "DataManager.h"
#include "ScreenRouter.h"
#include "Modal.h"
#include "UI.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Button.h"
#include "engine/Director.h"
#include "engine/EventListener.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/ScrollView.h"
#include "engine/Sprite.h"

namespace {

constexpr const char* kButtonSound = "bgm_se/btn.mp3";

// With no lineWidth the text stays unwrapped, as for the title, count and name; only the long book
// text passes a width to break its lines at.
engine::RefPtr<engine::Label> outlinedLabel(const std::string& text, float size, float lineWidth = 0) {
    auto label = engine::Label::createWithTTF(text, GirlBook::kFont, size, lineWidth);
    label->enableOutline(engine::Color4B(engine::Color3B::gray()), 1);
    return label;
}

// The returned pointer is borrowed: the parent keeps the picture alive once it is added. Null
// means the image could not be created and nothing was added, so a caller that uses the result
// must test it.
engine::Sprite* addPicture(engine::Node* parent, const std::string& file, engine::Vec2 at) {
    auto picture = engine::Sprite::create(file);
    if (!picture) return nullptr;
    picture->setPosition(at);
    parent->addChild(picture.get());
    return picture.get();
}

}  // namespace

bool GirlBook::init() {
    if (!GameScreen::init()) return false;

    engine::log("Girlbook");
    data_ = DataManager::getInstance();
    engine::log("visible %.0f x %.0f, window %.0f x %.0f, origin %.0f, %.0f", visibleSize_.width, visibleSize_.height,
                winSize_.width, winSize_.height, visibleOrigin_.x, visibleOrigin_.y);

    listenForKeys();

    addFooter(UI::kSceneGirl);

    showBg();

    auto list = engine::LayerColor::create(engine::Color4B(206, 170, 170, 255), kListWidth, kListHeight);
    showScrollView(list.get());
    showIcon(list.get());

    showTitle();
    data_->loadGirlConfig();

    // Same size, place and colour as the list's viewport, so the colour carries on behind the list
    // when it bounces past its end. Its z-order of 2 keeps it under the scroll view (72) although
    // it is added later.
    auto listBg = engine::Sprite::createRect({kListWidth, visibleSize_.height - 400}, engine::Color3B{206, 170, 170});
    listBg->setAnchorPoint({0.5f, 0});
    listBg->setPosition(visibleSize_.width / 2, visibleOrigin_.y + 193);
    addChild(listBg.get(), kTagListBg, kTagListBg);
    return true;
}

void GirlBook::backToGirl() const {
    go(ScreenName::Girl);
}

void GirlBook::onBackKey() { backToGirl(); }

void GirlBook::showBg() {
    if (auto heart = engine::Sprite::create("girlbook/sp_girl_heartbg.png")) {
        heart->setAnchorPoint({0.5f, 1});
        heart->setPosition(centreX(), top());
        addChild(heart.get(), kTagHeartBg, kTagHeartBg);
    }
    if (auto frame = engine::Sprite::create("girlbook/sp_girl_list_icon_bg.png")) {
        frame->setAnchorPoint({0.5f, 1});
        frame->setPosition(centreX(), top() - 70);
        addChild(frame.get(), kTagListFrame, kTagListFrame);
    }
    auto close = engine::MenuItemImage::create("common/window_x.png", "common/window_x.png", [this](engine::Ref*) {
        AudioManager::getInstance()->playSE(kButtonSound);
        backToGirl();
    });
    // Without the image there is simply no close button; the back key still leaves through
    // backToGirl().
    if (!close) return;
    close->setAnchorPoint({1, 1});
    close->setPosition(centreX() + 260, top() - 70);
    auto menu = engine::Menu::create(close.get());
    // The menu sits at the origin so that the item's position can be given in screen coordinates.
    menu->setPosition(0, 0);
    addChild(menu.get(), kTagCloseButton, kTagCloseButton);
}

engine::ScrollView* GirlBook::getScrollView() const { return getChildByTag<engine::ScrollView>(kTagScrollView); }

// Null until showScrollView() has run, because the list is a child of the scroll view and not of
// the screen.
engine::Node* GirlBook::getList() const {
    auto* view = getScrollView();
    return view ? view->getChildByTag(kTagList) : nullptr;
}

void GirlBook::showScrollView(engine::Node* list) {
    // The 400 is the 193 kept free below plus 207 above. A visible height of 1136 gives a viewport
    // of 736, so the 800 high list scrolls.
    auto view = engine::ScrollView::create({kListWidth, visibleSize_.height - 400});
    view->setInnerContainerSize(list->getContentSize());
    view->addChild(list, kTagList, kTagList);
    view->setBounceable(true);
    view->setDirection(engine::ScrollView::Direction::Vertical);
    view->setAnchorPoint({0.5f, 0});
    view->setPosition(visibleSize_.width / 2, visibleOrigin_.y + 193);
    addChild(view.get(), kTagScrollView, kTagScrollView);
}

// Lays the girls out three to a row from the top down. y starts one row step too high because the
// first pass already subtracts 150: row 0 is at 720 and row 4 at 120. Girl 4 lands in row 1 at x
// 270, y 570.
void GirlBook::showIcon(engine::Node* list) {
    float y = kListHeight + 70;
    float x = 120;
    for (int i = 0; i < kGirlCount; ++i) {
        if (i % 3 == 0) {
            x = 120;
            y -= 150;
        }
        const int tag = kTagIcon + i;
        if (!data_->isOpenedGirl(i)) {
            if (auto shaded = engine::Sprite::create(Utils::withNumber("girlbook/sp_girl_list_icon_%02d_s.png", i))) {
                shaded->setPosition(x, y);
                list->addChild(shaded.get(), tag, tag);
            }
        } else if (auto icon = engine::Button::create(Utils::withNumber("girlbook/sp_girl_list_icon_%02d.png", i))) {
            icon->setPosition({x, y});
            ScrollTap::attach(icon.get(), [this, i] { onIconTapped(i); });
            list->addChild(icon.get(), tag, tag);
        }
        // Advances even when an image is missing, so the girls after it keep their places.
        x += 150;
    }
}

void GirlBook::onIconTapped(int index) {
    AudioManager::getInstance()->playSE(kButtonSound);
    showWindow(index);
}

void GirlBook::showTitle() {
    auto title = outlinedLabel(tr(texts::kGirlBook), 30);
    title->setPosition(centreX(), top() - 120);
    addChild(title.get(), kTagTitle, kTagTitle);

    const int met = data_->getOpenedGirlNum();
    // The cast drops the fraction: 7 of 15 is 46.67 and shows as 46%, and 100% appears only when
    // all are met.
    const int percent = static_cast<int>(static_cast<double>(met) / kGirlCount * 100);
    char text[32];
    // The 15 is written into the format, so it must be changed together with kGirlCount.
    std::snprintf(text, sizeof text, "%d/15(%d%%)", met, percent);
    auto count = outlinedLabel(text, 20);
    count->setPosition(centreX(), top() - 150);
    addChild(count.get(), kTagCount, kTagCount);
}

// Places everything around the screen's centre inside one modal node, so removing that node takes
// the whole window away. Pictures that fail to load are left out and the rest still appears.
void GirlBook::showWindow(int index) {
    auto modal = Modal::create();
    if (!modal) return;
    engine::Node* window = modal.get();
    addChild(window, kTagWindow, kTagWindow);

    const float cx = centreX();
    const float cy = centreY();
    auto* frame = addPicture(window, "girlbook/sp_girl_list_bg.png", {cx, cy});
    const engine::Size frameSize = frame ? frame->getContentSize() : engine::Size();

    if (auto close = engine::MenuItemImage::create("common/window_x.png", "common/window_x.png", [window](engine::Ref*) {
            AudioManager::getInstance()->playSE(kButtonSound);
            // Squashes the window flat, then shrinks its width, 0.1 s each. RemoveSelf has to stay
            // last, since it takes the window out of the screen.
            window->runAction(engine::Sequence::create(engine::ScaleTo::create(0.1f, 1, 0.1f),
                                                       engine::ScaleTo::create(0.1f, 0.1f, 0.1f),
                                                       engine::RemoveSelf::create())
                                  .get());
        })) {
        close->setAnchorPoint({1, 1});
        close->setPosition(cx + frameSize.width / 2 + 10, cy + frameSize.height / 2 + 10);
        auto menu = engine::Menu::create(close.get());
        menu->setPosition(0, 0);
        window->addChild(menu.get());
    }

    addPicture(window, Utils::withNumber("girlbook/sp_girl_list_%02d.png", index), {cx + 150, cy});
    addPicture(window, Utils::withNumber("girlbook/sp_girl_list_%02d_0.png", index), {cx - 220, cy - 40});
    addPicture(window, Utils::withNumber("girlbook/sp_girl_list_%02d_1.png", index), {cx - 50, cy - 40});
    // Anchored by its bottom edge, 10 above the frame's lower edge, so a taller balloon grows
    // upwards.
    if (auto* balloon = addPicture(window, "girlbook/sp_girl_list_balloon.png", {cx, cy - frameSize.height / 2 + 10}))
        balloon->setAnchorPoint({0.5f, 0});

    auto name = outlinedLabel(data_->getGirlName(index), 24);
    name->setAnchorPoint({1, 1});
    name->setPosition(cx + 40, cy + 250);
    window->addChild(name.get());

    // Wrapping at the visible width less 80, with the left edge at 40, leaves a margin of 40 on
    // both sides.
    auto text = outlinedLabel(data_->getGirlBookText(index), 24, visibleSize_.width - 80);
    text->setAnchorPoint({0, 0.5f});
    text->setPosition(40, cy - 200);
    window->addChild(text.get());
}
