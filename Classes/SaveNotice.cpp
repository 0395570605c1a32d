/*
 * Shows a timed message about a failed save on whatever scene is running. showOnRunningScene()
 * looks for a notice by its tag and adds a new one only if there is none; init() builds the band
 * and texts and starts the action sequence that ends by removing the node.
 */
#include "SaveNotice.h"

#include "GameFont.h"
#include "Texts.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"

namespace {
constexpr const char* kFont = kGameFont;
constexpr float kWidth = 560, kHeight = 130;
constexpr float kFadeSeconds = 0.3f;
}  // namespace

engine::RefPtr<SaveNotice> SaveNotice::create() { return engine::makeRef<SaveNotice>(); }

bool SaveNotice::showOnRunningScene() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene) return false;
    // A notice still on screen counts as success and its time is not started again, so repeated
    // failures do not stack bands.
    if (scene->getChildByTag(kTag)) return true;
    auto notice = create();
    if (!notice) return false;
    scene->addChild(notice.get(), kZOrder, kTag);
    return true;
}

bool SaveNotice::init() {
    if (!engine::Node::init()) return false;
    auto* director = engine::Director::getInstance();
    const engine::Size visible = director->getVisibleSize();
    const engine::Vec2 origin = director->getVisibleOrigin();
    // In the upper half, clear of the header and of the windows' title rows.
    setPosition(visible.width / 2 + origin.x, visible.height * 0.68f + origin.y);
    // Lets the fades below, which run on this node alone, reach the band and both labels.
    setCascadeOpacityEnabled(true);

    auto band = engine::Sprite::createRect({kWidth, kHeight}, engine::Color3B::black(), 200);
    addChild(band.get());
    if (auto title = engine::Label::createWithTTF(tr(texts::kSaveFailedTitle), kFont, 34)) {
        title->setPosition(0, 24);
        addChild(title.get());
    }
    if (auto hint = engine::Label::createWithTTF(tr(texts::kSaveFailedHint), kFont, 24)) {
        hint->setPosition(0, -28);
        hint->setTextColor(engine::Color4B(255, 220, 120, 255));
        addChild(hint.get());
    }

    setOpacity(0);
    // On screen for 0.3 + 4 + 0.3 = 4.6 seconds in all; the removal at the end lets the next
    // failure show a new notice.
    runAction(engine::Sequence::create(engine::FadeIn::create(kFadeSeconds), engine::DelayTime::create(kShownSeconds),
                                       engine::FadeOut::create(kFadeSeconds), engine::RemoveSelf::create())
                  .get());
    return true;
}
