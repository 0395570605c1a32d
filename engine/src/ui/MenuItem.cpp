/*
 * Implements the items a menu can activate: a base item with a callback, and kinds that show a
 * picture per state, wrap a label or cycle through other items. Touch handling drives them through
 * selected, unselected and activate. The overrides adjust the look and pass the call to the base
 * class, which runs the callback. The look depends on the enabled and selected state, so it has to
 * be refreshed whenever either changes.
 */
#include "engine/MenuItem.h"

#include "engine/Label.h"
#include "engine/Sprite.h"

namespace engine {

// --- MenuItem ----------------------------------------------------------------------------
bool MenuItem::init() { return init(nullptr); }

bool MenuItem::init(Callback callback) {
    setAnchorPoint({0.5f, 0.5f});
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    callback_ = std::move(callback);
    return true;
}

void MenuItem::activate() {
    if (!enabled_ || !callback_) return;
    // The callback may remove this item: keep it (and the callback) alive meanwhile.
    RefPtr<Node> keep(this);
    auto cb = callback_;
    cb(this);
}

// --- MenuItemSprite ----------------------------------------------------------------------
RefPtr<MenuItemSprite> MenuItemSprite::create(Node* normal, Node* selected, Node* disabled, Callback callback) {
    return makeRef<MenuItemSprite>(normal, selected, disabled, std::move(callback));
}

bool MenuItemSprite::init(Node* normal, Node* selected, Node* disabled, Callback callback) {
    // Only the normal picture is required; null for the other two means the normal one is shown in
    // their states.
    if (!normal || !MenuItem::init(std::move(callback))) return false;
    // Goes first, because its size becomes the item's size and place centres the other pictures by
    // that size.
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    return true;
}

void MenuItemSprite::place(Node* image) {
    const Size& s = getContentSize();
    image->setAnchorPoint({0.5f, 0.5f});
    image->setPosition(s.width / 2, s.height / 2);
}

// A null image leaves the item at its previous size, and the remaining pictures stay centred on
// that.
void MenuItemSprite::setNormalImage(Node* image) {
    if (image == normal_.get()) return;
    if (normal_) removeChild(normal_.get());
    normal_ = image;
    if (image) {
        // Must come before place, which reads the item's size.
        setContentSize(image->getContentSize());
        addChild(image);
        place(image);
    }
    // The other pictures are centred on the normal one.
    if (selectedImage_) place(selectedImage_.get());
    if (disabled_) place(disabled_.get());
    updateLook();
}

void MenuItemSprite::setSelectedImage(Node* image) {
    if (image == selectedImage_.get()) return;
    if (selectedImage_) removeChild(selectedImage_.get());
    selectedImage_ = image;
    if (image) {
        addChild(image);
        place(image);
    }
    updateLook();
}

void MenuItemSprite::setDisabledImage(Node* image) {
    if (image == disabled_.get()) return;
    if (disabled_) removeChild(disabled_.get());
    disabled_ = image;
    if (image) {
        addChild(image);
        place(image);
    }
    updateLook();
}

void MenuItemSprite::updateLook() {
    // The normal picture stands in for a state without its own. The selected picture needs
    // enabled_ too, so an item disabled while pressed stops showing it.
    Node* shown = normal_.get();
    if (!enabled_ && disabled_) shown = disabled_.get();
    else if (enabled_ && selected_ && selectedImage_) shown = selectedImage_.get();
    for (Node* n : {normal_.get(), selectedImage_.get(), disabled_.get()})
        if (n) n->setVisible(n == shown);
}

void MenuItemSprite::selected() {
    MenuItem::selected();
    updateLook();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateLook();
}

void MenuItemSprite::setEnabled(bool e) {
    MenuItem::setEnabled(e);
    updateLook();
}

// Asks the picture that updateLook left visible, so the name follows the item's state. It is empty
// when no picture is visible.
std::string MenuItemSprite::getPictureName() const {
    for (Node* n : {normal_.get(), selectedImage_.get(), disabled_.get()})
        if (n && n->isVisible()) return n->getPictureName();
    return {};
}

// --- MenuItemImage -----------------------------------------------------------------------
RefPtr<MenuItemImage> MenuItemImage::create(const std::string& normal, const std::string& selected,
                                            const std::string& disabled, Callback callback) {
    return makeRef<MenuItemImage>(normal, selected, disabled, std::move(callback));
}

bool MenuItemImage::init(const std::string& normal, const std::string& selected, const std::string& disabled,
                         Callback callback) {
    auto n = Sprite::create(normal);
    // A missing normal picture fails the whole item, while a missing selected or disabled one is
    // passed on as null.
    if (!n) return false;
    RefPtr<Sprite> s = selected.empty() ? nullptr : Sprite::create(selected);
    RefPtr<Sprite> d = disabled.empty() ? nullptr : Sprite::create(disabled);
    // The local references keep the sprites alive until the base class has stored them.
    return MenuItemSprite::init(n.get(), s.get(), d.get(), std::move(callback));
}

// --- MenuItemLabel -----------------------------------------------------------------------
RefPtr<MenuItemLabel> MenuItemLabel::create(Node* label, Callback callback) {
    return makeRef<MenuItemLabel>(label, std::move(callback));
}

bool MenuItemLabel::init(Node* label, Callback callback) {
    if (!label || !MenuItem::init(std::move(callback))) return false;
    setLabel(label);
    return true;
}

void MenuItemLabel::setLabel(Node* label) {
    if (label_) removeChild(label_.get());
    label_ = label;
    if (!label) return;
    // The item takes over the label's anchor point, so this has to be read before the label is
    // re-anchored below. The label is then centred in the item and grows evenly around its middle
    // when selected.
    setAnchorPoint(label->getAnchorPoint());
    setContentSize(label->getContentSize());
    addChild(label);
    label->setAnchorPoint({0.5f, 0.5f});
    label->setPosition(getContentSize().width / 2, getContentSize().height / 2);
}

void MenuItemLabel::selected() {
    // unselected has no such test, so an item disabled while pressed still returns to its normal
    // scale.
    if (!enabled_) return;
    MenuItem::selected();
    if (label_) label_->setScale(1.2f);
}

void MenuItemLabel::unselected() {
    MenuItem::unselected();
    if (label_) label_->setScale(1);
}

void MenuItemLabel::setEnabled(bool e) {
    // Without this test a second disabling would save gray as the colour to restore.
    if (e == enabled_) return;
    if (label_) {
        if (!e) {
            colorBeforeDisabled_ = label_->getColor();
            label_->setColor(Color3B::gray());
        } else {
            label_->setColor(colorBeforeDisabled_);
        }
    }
    MenuItem::setEnabled(e);
}

// --- MenuItemToggle ----------------------------------------------------------------------
RefPtr<MenuItemToggle> MenuItemToggle::createWithCallback(Callback callback, std::vector<RefPtr<MenuItem>> items) {
    return makeRef<MenuItemToggle>(std::move(callback), std::move(items));
}

bool MenuItemToggle::init(Callback callback, std::vector<RefPtr<MenuItem>> items) {
    if (!MenuItem::init(std::move(callback))) return false;
    // addSubItem skips null entries, so the list may end up shorter than the one given.
    for (auto& i : items) addSubItem(i.get());
    setSelectedIndex(0);
    return true;
}

void MenuItemToggle::addSubItem(MenuItem* item) {
    if (!item) return;
    items_.emplace_back(item);
    if (items_.size() == 1) setSelectedIndex(0);
}

// Only the chosen sub-item is a child of the toggle; items_ keeps the others alive. An index past
// the end picks the last item, and an empty list changes nothing.
void MenuItemToggle::setSelectedIndex(unsigned index) {
    if (items_.empty()) return;
    if (index >= items_.size()) index = unsigned(items_.size() - 1);
    // The parent test covers a sub-item that is in the list but has not been added as a child yet.
    if (MenuItem* old = getSelectedItem(); old && old->getParent() == this) removeChild(old, false);
    index_ = index;
    MenuItem* item = items_[index_].get();
    setContentSize(item->getContentSize());
    addChild(item);
    item->setAnchorPoint({0.5f, 0.5f});
    item->setPosition(getContentSize().width / 2, getContentSize().height / 2);
    // addSubItem does not pass on the enabled state, so a newly added item receives it when it is
    // chosen.
    item->setEnabled(enabled_);
}

void MenuItemToggle::activate() {
    // The base class tests this too, but a disabled toggle must not step to its next item either.
    if (!enabled_) return;
    if (items_.empty()) return;
    // Steps before the callback runs, so the callback sees the new choice. With three items, index
    // 2 wraps to (2 + 1) % 3 = 0.
    setSelectedIndex(unsigned((index_ + 1) % items_.size()));
    MenuItem::activate();
}

void MenuItemToggle::selected() {
    MenuItem::selected();
    if (MenuItem* i = getSelectedItem()) i->selected();
}

void MenuItemToggle::unselected() {
    MenuItem::unselected();
    // Menu calls this before activate, so it reaches the sub-item that was selected and not the
    // one shown next.
    if (MenuItem* i = getSelectedItem()) i->unselected();
}

void MenuItemToggle::setEnabled(bool e) {
    MenuItem::setEnabled(e);
    // Hidden sub-items are updated as well as the shown one.
    for (auto& i : items_) i->setEnabled(e);
}

std::string MenuItemToggle::getPictureName() const {
    MenuItem* i = getSelectedItem();
    return i ? i->getPictureName() : std::string();
}

}  // namespace engine
