/*
 * Builds a window of on/off switches and writes each change straight to the stored settings.
 * init() sets up the dimmed modal layer, then showWindow() places the panel, the close button and
 * one switch for each entry of ROWS. A tap on a switch reaches onToggle(), which flips the stored
 * value and, for the music row, stops or restarts the music. Nothing waits for the window to
 * close, so close() only plays a sound and removes the layer.
 */
#include "Setting.h"

#include <string>
#include "AudioManager.h"
#include "GameFont.h"
#include "Texts.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/EventListener.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/Sprite.h"
#include "engine/UserDefault.h"

namespace {
constexpr const char* kFont = kGameFont;
constexpr float kRowOffset = 25;

engine::UserDefault& settings() { return engine::Director::getInstance()->getUserDefault(); }
}  // namespace

const std::array<Setting::Row, 4> Setting::ROWS{{
    {"push", kKeyPush, 110},
    {"bgm", AudioManager::kKeySound, 40},
    {"se", AudioManager::kKeySE, -30},
    {"voice", AudioManager::kKeyVoice, -100},
}};

bool Setting::init() {
    if (!initWithAlpha(kAlpha)) return false;
    showWindow();
    return true;
}

void Setting::showWindow() {
    const float cx = centreX();
    const float cy = centreY();

    auto panel = engine::Sprite::createRect({450, 450}, engine::Color3B::black(), 200);
    panel->setPosition(cx, cy);
    addChild(panel.get());

    auto closeItem = engine::MenuItemImage::create("common/window_x.png", "common/window_x.png",
                                                   [this](engine::Ref*) { close(); });
    if (closeItem) {
        closeItem->setAnchorPoint({1, 1});
        // The panel is 450 wide and high, so 225 reaches its corner. With the anchor at its own
        // top right, the button sticks out 20 points beyond the panel both ways.
        closeItem->setPosition(cx + 225 + 20, cy + 225 + 20);
        auto menu = engine::Menu::create(closeItem.get());
        menu->setPosition(0, 0);
        addChild(menu.get());
    }

    if (auto title = engine::Label::createWithTTF(tr(texts::kSettings), kFont, 40)) {
        title->setPosition(cx, cy + 170);
        addChild(title.get());
    }
    if (auto bar = engine::Sprite::create("common/window_bar.png")) {
        bar->setPosition(cx, cy + 135);
        addChild(bar.get());
    }

    for (const Row& row : ROWS) {
        // The "push" row, at height 110, lands 85 above the centre; the rows follow 70 points
        // apart.
        const engine::Vec2 at{cx, cy + row.height - kRowOffset};
        for (const std::string& name : {std::string("setting/setting_bar_bg.png"),
                                        "setting/setting_bar_" + std::string(row.labelName) + ".png"}) {
            if (auto picture = engine::Sprite::create(name)) {
                picture->setPosition(at);
                addChild(picture.get());
            }
        }
        auto off = engine::MenuItemImage::create("setting/setting_bar_off.png", "setting/setting_bar_off.png");
        auto on = engine::MenuItemImage::create("setting/setting_bar_on.png", "setting/setting_bar_on.png");
        // Without both pictures the row keeps its background and label but gets no switch.
        if (!off || !on) continue;
        // Points into the static ROWS array, so the callback's pointer stays valid as long as the
        // window can be tapped.
        const Row* bound = &row;
        // The order off, on makes index 0 off and 1 on, matching the stored numbers.
        auto toggle = engine::MenuItemToggle::createWithCallback([this, bound](engine::Ref*) { onToggle(*bound); },
                                                                 off, on);
        // Only a stored 1 is on; anything else shows (and counts as) off.
        toggle->setSelectedIndex(AudioManager::isOn(row.key) ? 1 : 0);
        auto menu = engine::Menu::create(toggle.get());
        menu->setPosition(0, 0);
        toggle->setPosition(at);
        addChild(menu.get());
    }
}

void Setting::onToggle(const Row& row) {
    // The new state comes from the store, not from the switch's own index. Any stored value that
    // counts as off therefore turns into 1, and an on turns into 0.
    const bool wasOn = AudioManager::isOn(row.key);
    auto& store = settings();
    const bool isMusic = std::string(row.key) == AudioManager::kKeySound;
    if (isMusic && wasOn) AudioManager::getInstance()->stopBGM();
    store.setIntegerForKey(row.key, wasOn ? 0 : 1);
    store.flush();
    // Music restarts only after the 1 has been stored and flushed, whereas stopping it happens
    // before the 0 is written.
    if (isMusic && !wasOn) AudioManager::getInstance()->restartBGM();
}

void Setting::close() {
    AudioManager::getInstance()->playSE("bgm_se/btn.mp3");
    // Flattens the window to a tenth of its height, then narrows it to a tenth of its width, 0.2
    // seconds in all, before the layer removes itself.
    runAction(engine::Sequence::create(engine::ScaleTo::create(0.1f, 1.0f, 0.1f),
                                       engine::ScaleTo::create(0.1f, 0.1f, 0.1f), engine::RemoveSelf::create())
                  .get());
}
