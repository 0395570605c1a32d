/*
 * Answers the shop floor's back key with a yes/no question drawn over a dimmed screen. The child
 * at kTag on the shop floor is the sole record that the question is open: without it onBackKey
 * builds a Modal with the dialog inside, with it the same key ends the app. init draws the panel,
 * buttons and captions. The no button climbs from the dialog through the Modal to the shop floor
 * and removes that same tagged child, so this nesting must stay as onBackKey builds it.
 */
#include "AndroidEnd.h"

#include "GameFont.h"
#include "Modal.h"
#include "Texts.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/Sprite.h"

namespace {
constexpr const char* kFont = kGameFont;
constexpr const char* kButton = "common/main_button_0.png";
constexpr float kPressedScale = 0.95f;
// Tinting multiplies each colour channel, so 166 of 255 leaves about 65 percent of the picture's
// brightness.
const engine::Color3B kPressedTint{166, 166, 166};

// The button picture, and the same picture greyed and drawn a little smaller while pressed.
engine::RefPtr<engine::MenuItemSprite> makeButton(std::function<void(engine::Ref*)> action) {
    auto normal = engine::Sprite::create(kButton);
    auto pressed = engine::Sprite::create(kButton);
    if (!normal || !pressed) return nullptr;
    pressed->setColor(kPressedTint);
    pressed->setScale(kPressedScale);
    return engine::MenuItemSprite::create(normal.get(), pressed.get(), std::move(action));
}
}  // namespace

void AndroidEnd::onBackKey(engine::Node* shopFloor) {
    if (!shopFloor) return;
    if (shopFloor->getChildByTag(kTag)) {
        engine::Director::getInstance()->end();
        return;
    }
    auto modal = Modal::create();
    auto dialog = create();
    // Both objects must exist before the shop floor is touched, so a failed creation leaves no
    // empty Modal behind at the tag.
    if (!modal || !dialog) return;
    modal->addChild(dialog.get());
    shopFloor->addChild(modal.get(), kTag, kTag);
}

bool AndroidEnd::init() {
    if (!engine::LayerColor::init(engine::Color4B(0, 0, 0, kAlpha))) return false;

    const float cx = centreX();
    const float cy = centreY();

    auto panel = engine::Sprite::createRect({600, 700}, engine::Color3B::black(), 200);
    panel->setPosition(cx, cy);
    addChild(panel.get());

    if (auto question = engine::Label::createWithTTF(tr(texts::kQuitQuestion), kFont, 32)) {
        question->setTextColor(engine::Color4B(255, 255, 255, 255));
        question->setPosition(cx, cy + 265);
        addChild(question.get());
    }

    // Buttons and captions share these two points, which keeps each text on its own button.
    const engine::Vec2 yesAt{cx - 110, cy - 300};
    const engine::Vec2 noAt{cx + 110, cy - 300};
    auto addButton = [this](engine::Vec2 at, std::function<void(engine::Ref*)> action) {
        auto item = makeButton(std::move(action));
        if (!item) return;
        item->setPosition(at);
        auto menu = engine::Menu::create(item.get());
        // With the menu at the origin, the item's position reads directly in the dialog's
        // coordinates.
        menu->setPosition(0, 0);
        addChild(menu.get());
    };
    addButton(yesAt, [this](engine::Ref*) { onYes(); });
    addButton(noAt, [this](engine::Ref*) { onNo(); });

    // Captions after the buttons so they lie on top.
    auto addCaption = [this](const std::string& text, engine::Vec2 at) {
        if (auto caption = engine::Label::createWithTTF(text, kFont, 30)) {
            caption->setPosition(at);
            addChild(caption.get());
        }
    };
    addCaption(tr(texts::kYes), yesAt);
    addCaption(tr(texts::kNo), noAt);
    return true;
}

void AndroidEnd::onYes() { engine::Director::getInstance()->end(); }

void AndroidEnd::onNo() {
    // The dialog sits in the Modal that the shop floor holds at tag 253.
    auto* modal = getParent();
    auto* shopFloor = modal ? modal->getParent() : nullptr;
    auto* holder = shopFloor ? shopFloor->getChildByTag(kTag) : nullptr;
    if (!holder) return;
    // The action runs on the Modal, not on the dialog, so both go together and the tag becomes
    // free for the next back key. It flattens to a line in 0.1 s, then narrows to a point in
    // another 0.1 s.
    holder->runAction(engine::Sequence::create(engine::ScaleTo::create(0.1f, 1.0f, 0.1f),
                                               engine::ScaleTo::create(0.1f, 0.1f, 0.1f), engine::RemoveSelf::create())
                          .get());
}
