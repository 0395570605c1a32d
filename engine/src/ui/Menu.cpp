/*
 * Serves a whole group of items with one touch listener: the menu claims the touch, finds the item
 * under the finger and moves the selection as the finger slides. selected_ and keepSelected_
 * change together, the second holding a reference so the item outlives its removal from the menu.
 * Activation happens on release, after the menu has cleared its own touch state.
 */
#include "engine/Menu.h"

#include "TouchClaim.h"
#include "engine/Director.h"
#include "engine/ScrollView.h"

namespace engine {

RefPtr<Menu> Menu::createWithArray(std::vector<RefPtr<MenuItem>> items) { return makeRef<Menu>(std::move(items)); }

bool Menu::init() { return init(std::vector<RefPtr<MenuItem>>{}); }

bool Menu::init(std::vector<RefPtr<MenuItem>> items) {
    if (!Layer::init()) return false;
    setPosition(0, 0);
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    int z = 0;
    for (auto& item : items)
        if (item) addChild(item.get(), z++);
    listener_ = listenForTouches(this, {[this](Touch* t) { return began(t); }, [this](Touch* t) { moved(t); },
                                        [this](Touch* t) { ended(t); }, [this](Touch*) { cancelled(); }});
    return true;
}

void Menu::setEnabled(bool e) {
    enabled_ = e;
    // Disabling the menu during a touch unselects the held item and makes the menu ignore the rest
    // of that touch.
    if (!e) cancelled();
}

// Searches from the last child back, so the later of two overlapping items wins. Hidden or
// disabled items are passed over, which lets an item beneath them take the point.
MenuItem* Menu::itemAt(Vec2 world) const {
    const auto& children = getChildren();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(it->get());
        if (!item || !item->isVisible() || !item->isEnabled()) continue;
        if (isOnContent(*item, world)) return item;
    }
    return nullptr;
}

bool Menu::began(Touch* touch) {
    if (tracking_ || !enabled_ || !isVisibleOnStage()) return false;
    if (!isInsideClippingAncestors(this, touch->getLocation())) return false;
    MenuItem* item = itemAt(touch->getLocation());
    // Between the items the touch stays unclaimed.
    if (!item) return false;
    tracking_ = true;
    selected_ = item;
    keepSelected_ = item;
    item->selected();
    return true;
}

void Menu::moved(Touch* touch) {
    if (!tracking_) return;
    // Off every item the selection becomes null while tracking goes on, so the finger can still
    // slide onto another item.
    MenuItem* item = enabled_ ? itemAt(touch->getLocation()) : nullptr;
    if (item == selected_) return;
    if (selected_) selected_->unselected();
    selected_ = item;
    keepSelected_ = item;
    if (item) item->selected();
}

void Menu::ended(Touch* touch) {
    if (!tracking_) return;
    tracking_ = false;
    // The callback may remove the menu or the item, so both are held by reference and the touch
    // state is cleared before activate.
    RefPtr<Menu> keep(this);
    RefPtr<MenuItem> item = keepSelected_;
    selected_ = nullptr;
    keepSelected_ = nullptr;
    if (!item) return;
    item->unselected();
    // Fires only when the finger is still on the item and it still belongs here.
    if (enabled_ && item->getParent() == this && itemAt(touch->getLocation()) == item.get()) item->activate();
}

void Menu::cancelled() {
    tracking_ = false;
    if (keepSelected_) keepSelected_->unselected();
    selected_ = nullptr;
    keepSelected_ = nullptr;
}

void Menu::onExit() {
    cancelled();
    Layer::onExit();
}

// Centres the column on the menu's origin, for children anchored at their middle. Starting from
// -padding cancels the padding added after the last child: heights 40 and 60 with padding 10 total
// 110, so y starts at 55 and the centres land at 35 and -25.
void Menu::alignItemsVertically(float padding) {
    float height = -padding;
    for (auto& c : getChildren()) height += c->getContentSize().height * c->getScaleY() + padding;
    float y = height / 2;
    for (auto& c : getChildren()) {
        float h = c->getContentSize().height * c->getScaleY();
        c->setPosition(0, y - h / 2);
        y -= h + padding;
    }
}

// The same scheme from left to right: widths 40 and 60 with padding 10 start at -55 and centre at
// -35 and 25.
void Menu::alignItemsHorizontally(float padding) {
    float width = -padding;
    for (auto& c : getChildren()) width += c->getContentSize().width * c->getScaleX() + padding;
    float x = -width / 2;
    for (auto& c : getChildren()) {
        float w = c->getContentSize().width * c->getScaleX();
        c->setPosition(x + w / 2, 0);
        x += w + padding;
    }
}

}  // namespace engine
