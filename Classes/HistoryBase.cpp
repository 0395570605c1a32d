/*
 * Supplies the parts from which a history page is put together: a list layer, a panel, a scroll
 * view and outlined texts. A page takes a layer from makeList, fills it through the static helpers
 * and passes it to showScrollView, which sizes its inner container from that layer. The panel and
 * the scroll view hang from the same line, kHeaderHeight below the top, and have to keep doing so
 * to stay aligned.
 */
#include "HistoryBase.h"

#include <algorithm>
#include <string>

#include "DataManager.h"
#include "engine/Director.h"
#include "engine/ScrollView.h"
#include "engine/Sprite.h"

void HistoryBase::fillBaseFields() {
    data_ = DataManager::getInstance();
}

engine::RefPtr<engine::Layer> HistoryBase::makeList(float height) const {
    auto list = engine::Layer::create();
    list->setContentSize({kListWidth, height});
    return list;
}

void HistoryBase::showPanel(float height) {
    auto panel = engine::Sprite::createRect({kListWidth, height}, engine::Color3B::black(), 150);
    panel->setAnchorPoint({0.5f, 1});
    panel->setPosition(centreX(), top() - kHeaderHeight);
    addChild(panel.get(), kTagPanel, kTagPanel);
}

void HistoryBase::showScrollView(engine::Node* list) {
    const float height = viewHeight();
    auto scroll = engine::ScrollView::create({kListWidth, height});
    scroll->setAnchorPoint({0.5f, 1});
    scroll->setInnerContainerSize(list->getContentSize());
    scroll->addChild(list, kTagList, kTagList);
    scroll->setBounceEnabled(true);
    scroll->setDirection(engine::ScrollView::Direction::Vertical);
    // Comes after the inner size and the list are set, since the top position depends on them.
    scroll->jumpToTop();
    // A short list sits at the bottom of the view: raise the view so the list's top meets
    // the panel's.
    const float gap = std::max(0.0f, height - list->getContentSize().height);
    // With a view 600 high and a list of 400 the gap is 200, so the view moves up by 200 and the
    // list's top lands on the header line. A list of 600 or more gives a gap of 0.
    scroll->setPosition(visibleSize_.width / 2, top() - kHeaderHeight + gap);
    addChild(scroll.get(), kTagScrollView, kTagScrollView);
}

engine::ScrollView* HistoryBase::scrollView() const { return getChildByTag<engine::ScrollView>(kTagScrollView); }

engine::RefPtr<engine::Label> HistoryBase::outlinedLabel(const std::string& text, float size) {
    auto label = engine::Label::createWithTTF(text, kFont, size);
    label->enableOutline(engine::Color4B(engine::Color3B::gray()), 1);
    return label;
}

// The bar goes in before the caption so that the text is drawn over it; without the bar's picture
// the caption still appears.
void HistoryBase::addSectionTitle(engine::Node* list, const std::string& caption, float captionY) {
    if (auto bar = engine::Sprite::create("history/collection_titlebar.png")) {
        bar->setAnchorPoint({0, 0});
        bar->setPosition(25, captionY + 15);
        list->addChild(bar.get());
    }
    auto label = outlinedLabel(caption, 30);
    label->setAnchorPoint({0, 0});
    label->setPosition(40, captionY);
    list->addChild(label.get());
}

void HistoryBase::addAchievement(engine::Node* list, int reached, int total, float y) {
    // The cast to double comes before the division, as whole numbers would give 0 for every
    // unfinished count: 2 of 3 becomes 66. A total of 0 shows 0% and avoids dividing by zero.
    const int percent = total > 0 ? static_cast<int>(static_cast<double>(reached) / total * 100) : 0;
    const std::string text =
        std::to_string(reached) + "/" + std::to_string(total) + "(" + std::to_string(percent) + "%)";
    auto label = outlinedLabel(text, 20);
    label->setAnchorPoint({1, 0});
    label->setPosition(400, y);
    list->addChild(label.get());
}
