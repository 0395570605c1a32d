/*
 * Turns touches on a node into button events and shows the picture that fits the current state.
 * The shared touch listener feeds began, moved, ended and cancelled, which update the tracking and
 * highlight flags, refresh the look and then call the handler. A touch counts from an accepted
 * press until it ends or is cancelled, the button is disabled, or onExit runs; phases outside that
 * span are ignored.
 */
#include "engine/Button.h"

#include "TouchClaim.h"
#include "engine/Director.h"
#include "engine/ScrollView.h"

namespace engine {

RefPtr<Button> Button::create(const std::string& normal, const std::string& pressed, const std::string& disabled) {
    return makeRef<Button>(normal, pressed, disabled);
}

RefPtr<Button> Button::create() { return makeRef<Button>(); }

RefPtr<Button> Button::createWithTitle(const std::string& title, const std::string& fontFile, float fontSize) {
    auto b = create();
    // Font and size go in first, because setTitleText creates the label from them.
    b->titleFont_ = fontFile;
    b->titleSize_ = fontSize;
    b->setTitleText(title);
    return b;
}

bool Button::init() {
    setAnchorPoint({0.5f, 0.5f});
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    listener_ = listenForTouches(this, {[this](Touch* t) { return began(t); }, [this](Touch* t) { moved(t); },
                                        [this](Touch* t) { ended(t); }, [this](Touch*) { cancelled(); }});
    return true;
}

bool Button::init(const std::string& normal, const std::string& pressed, const std::string& disabled) {
    normal_ = Sprite::create(normal);
    // Only the normal picture is required. The others may stay null, and getShownPicture then
    // falls back to the normal one.
    if (!normal_ || !init()) return false;
    if (!pressed.empty()) pressed_ = Sprite::create(pressed);
    if (!disabled.empty()) disabled_ = Sprite::create(disabled);
    for (Sprite* s : {normal_.get(), pressed_.get(), disabled_.get()})
        if (s) addChild(s, -1);
    layout();
    return true;
}

// The normal picture sets the button's size, and the title does so only when there is no picture.
// Run this again after any change to the title's size, or the title sits off centre.
void Button::layout() {
    Size size;
    if (normal_) size = normal_->getContentSize();
    else if (title_) size = title_->getContentSize();
    setContentSize(size);
    for (Node* n : {static_cast<Node*>(normal_.get()), static_cast<Node*>(pressed_.get()),
                    static_cast<Node*>(disabled_.get()), static_cast<Node*>(title_.get())}) {
        if (!n) continue;
        n->setAnchorPoint({0.5f, 0.5f});
        n->setPosition(size.width / 2, size.height / 2);
    }
    updateLook();
}

void Button::updateLook() {
    Sprite* shown = getShownPicture();
    for (Sprite* s : {normal_.get(), pressed_.get(), disabled_.get()})
        if (s) s->setVisible(s == shown);
}

// A disabled button never shows the pressed picture; without a disabled one it shows the normal
// one. The result is null for a button that has only a title.
Sprite* Button::getShownPicture() const {
    if (!enabled_ && disabled_) return disabled_.get();
    if (enabled_ && highlighted_ && pressed_) return pressed_.get();
    return normal_.get();
}

std::string Button::getPictureName() const {
    Sprite* s = getShownPicture();
    return s ? s->getPictureName() : std::string();
}

void Button::setSwallowTouches(bool s) { listener_->setSwallowTouches(s); }
bool Button::isSwallowTouches() const { return listener_->isSwallowTouches(); }

void Button::setEnabled(bool e) {
    if (e == enabled_) return;
    enabled_ = e;
    // With tracking dropped, the rest of a touch in progress is ignored, so the handler gets
    // neither Ended nor Cancelled for it.
    if (!e) {
        tracking_ = false;
        highlighted_ = false;
    }
    updateLook();
}

// Makes the label on first need from the stored font and size. Returns null when the label can't
// be created, and the callers then leave the button as it is.
Label* Button::ensureTitle() {
    if (!title_) {
        title_ = Label::createWithTTF("", titleFont_, titleSize_);
        if (!title_) return nullptr;
        addChild(title_.get(), 1);
    }
    return title_.get();
}

void Button::setTitleText(const std::string& text) {
    if (Label* l = ensureTitle()) {
        l->setString(text);
        layout();
    }
}

std::string Button::getTitleText() const { return title_ ? title_->getString() : std::string(); }

void Button::setTitleFontName(const std::string& fontFile) {
    titleFont_ = fontFile;
    if (!title_) return;
    // A label keeps its font for life: make the title again in the new one.
    std::string text = title_->getString();
    removeChild(title_.get());
    // ensureTitle builds a new label only while title_ is null.
    title_ = nullptr;
    setTitleText(text);
}

void Button::setTitleFontSize(float size) {
    titleSize_ = size;
    if (title_) {
        title_->setFontSize(size);
        layout();
    }
}

void Button::setTitleColor(const Color3B& color) {
    if (Label* l = ensureTitle()) l->setColor(color);
}

// A button scrolled partly out of a scroll view can be hit only on the part inside that view.
bool Button::hit(Vec2 world) const {
    return isOnContent(*this, world) && isInsideClippingAncestors(this, world);
}

void Button::fire(TouchEventType type) {
    if (!handler_) return;
    // The handler may remove the button: keep it and the handler alive.
    RefPtr<Node> keep(this);
    auto h = handler_;
    h(this, type);
}

// Refusing while tracking_ is set keeps a second finger from taking over a held button. The flags
// and the look change before fire, so the handler already sees the pressed state.
bool Button::began(Touch* touch) {
    if (!enabled_ || !touchEnabled_ || tracking_ || !isVisibleOnStage() || !hit(touch->getLocation())) return false;
    tracking_ = true;
    highlighted_ = true;
    updateLook();
    fire(TouchEventType::Began);
    return true;
}

void Button::moved(Touch* touch) {
    if (!tracking_) return;
    // Sliding off drops the highlight but not the touch, so sliding back on lights the button up
    // again.
    highlighted_ = hit(touch->getLocation());
    updateLook();
    fire(TouchEventType::Moved);
}

void Button::ended(Touch* touch) {
    if (!tracking_) return;
    // The state is reset before the handler runs, so a handler that disables or removes the button
    // finds no touch in progress. The place of release picks the event: Ended on the button,
    // Cancelled off it.
    tracking_ = false;
    bool inside = hit(touch->getLocation());
    highlighted_ = false;
    updateLook();
    if (enabled_) fire(inside ? TouchEventType::Ended : TouchEventType::Cancelled);
}

void Button::cancelled() {
    if (!tracking_) return;
    tracking_ = false;
    highlighted_ = false;
    updateLook();
    if (enabled_) fire(TouchEventType::Cancelled);
}

// Drops a held touch without telling the handler.
void Button::onExit() {
    tracking_ = false;
    highlighted_ = false;
    Node::onExit();
}

}  // namespace engine
