/*
 * Shows six statistics in a panel laid over the shop's sky and background, and returns to the shop
 * on the back key. init builds everything once: showBg draws and darkens the backdrop, then the
 * panel is created and handed to showTitle and showLabel, which hang their labels on it. The
 * values come from DataManager as finished text through rowValues, whose order has to match
 * texts::kStatCaptions. Nothing here refreshes them afterwards, so the figures are those of the
 * moment the screen was made.
 */
#include "Detail.h"

#include "AudioManager.h"
#include "Common.h"
#include "DataManager.h"
#include "LabelFit.h"
#include "ScreenRouter.h"
#include "Texts.h"
#include "UI.h"
#include "engine/Director.h"
#include "engine/EventListener.h"
#include "engine/Label.h"
#include "engine/Sprite.h"

// Separate from what the screen draws: showLabel takes its captions from texts::kStatCaptions
// through tr, so a change here alone does not alter the panel.
const std::array<const char*, Detail::kRows> Detail::CAPTIONS{
    texts::kStatCaptions[0].zh, texts::kStatCaptions[1].zh, texts::kStatCaptions[2].zh,
    texts::kStatCaptions[3].zh, texts::kStatCaptions[4].zh, texts::kStatCaptions[5].zh,
};

namespace {

// The values end this far inside the panel's right edge, and keep this far from their caption.
constexpr float kValueMargin = 20, kValueGap = 12;

engine::RefPtr<engine::Label> outlinedLabel(const std::string& text, float size) {
    auto label = engine::Label::createWithTTF(text, Detail::kFont, size);
    label->enableOutline(engine::Color4B(engine::Color3B::gray()), 1);
    return label;
}

}  // namespace

bool Detail::init() {
    if (!GameScreen::init()) return false;
    AudioManager::getInstance()->playBGM("bgm_se/main.mp3");

    listenForKeys();

    showBg();

    addFooter(UI::kSceneDetail);

    auto panel = engine::LayerColor::create(engine::Color4B(0, 0, 0, 150), kPanelWidth, kPanelHeight);
    panel->setPosition((visibleSize_.width - kPanelWidth) / 2,
                       (visibleSize_.height - kPanelHeight) / 2 + visibleOrigin_.y + 100);
    addChild(panel.get(), kTagPanel, kTagPanel);

    showTitle(panel.get());
    showLabel(panel.get());
    return true;
}

void Detail::showBg() {
    Common::showSky(this);
    Common::showBg(this);
    const float cx = centreX();
    const float cy = centreY();
    if (auto stripe = engine::Sprite::create("stripe.png")) {
        stripe->setAnchorPoint({0.5f, 1});
        stripe->setPosition(cx, top());
        addChild(stripe.get(), kTagStripe, kTagStripe);
    }
    auto veil = engine::Sprite::createRect(visibleSize_, engine::Color3B::black(), 200);
    veil->setPosition(cx, cy);
    // Added after the stripe yet drawn beneath it: the tags double as z-orders, and kTagVeil is 70
    // against 71 for kTagStripe.
    addChild(veil.get(), kTagVeil, kTagVeil);
}

void Detail::showTitle(engine::Node* panel) {
    if (auto bar = engine::Sprite::create("history/collection_titlebar.png")) {
        bar->setAnchorPoint({0, 0});
        bar->setPosition(25, kPanelHeight - 65);
        panel->addChild(bar.get());
    }
    auto caption = outlinedLabel(tr(texts::kStatus), 30);
    caption->setAnchorPoint({0, 0});
    caption->setPosition(40, kPanelHeight - 80);
    panel->addChild(caption.get());
}

std::array<std::string, Detail::kRows> Detail::rowValues() {
    auto* data = DataManager::getInstance();
    return {
        tr(texts::kPeople, {data->getFormatTotalCustomerNum()}),
        tr(texts::kTimes, {data->getFormatTotalClaimNum()}),
        tr(texts::kYen, {data->getFormatMaxCoinNum()}),
        tr(texts::kYen, {data->getFormatTotalCoinNum()}),
        tr(texts::kYen, {data->getFormatTotalSalary()}),
        data->getStartDate(),
    };
}

void Detail::showLabel(engine::Node* panel) {
    const auto values = rowValues();
    for (int k = 0; k < kRows; ++k) {
        // Measured up from the panel's lower edge: y is 340 for the first row and 165 for the
        // sixth.
        const float y = kPanelHeight - 110 - 35 * static_cast<float>(k);
        auto caption = outlinedLabel(tr(texts::kStatCaptions[k]), 24);
        caption->setAnchorPoint({0, 0});
        caption->setPosition(50, y);
        panel->addChild(caption.get());

        // Totals of 30 digits need the panel's width: the values end near its edge, and shrink
        // between their caption and that edge when they are longer still.
        const float valueRight = kPanelWidth - kValueMargin;
        auto value = outlinedLabel(values[static_cast<size_t>(k)], 24);
        value->setAnchorPoint({1, 0});
        value->setPosition(valueRight, y);
        // The caption has to be made and placed first, as it is measured here: one at 50 that is
        // 120 wide leaves 530 - (50 + 120 + 12) = 348 for the value.
        fitLabelWidth(*value, valueRight - (caption->getPositionX() + caption->getContentSize().width + kValueGap));
        panel->addChild(value.get());
    }
}

void Detail::onBackKey() { go(ScreenName::Game); }
