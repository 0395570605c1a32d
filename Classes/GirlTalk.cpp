// The girl screen's lines and pictures, the first-visit help and the level-up.
#include <cstdio>

#include "AudioManager.h"
#include "DataManager.h"
#include "Girl.h"
#include "NativeCodeLauncher.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/ParticleSystem.h"
#include "engine/Sprite.h"

namespace {

// Pads the girl to two digits but not the face: girl 3 with face 1 gives "girl/sp_girl_03_1.png".
// The buffer has room for any two int values.
std::string girlPicture(int girl, int face) {
    char name[48];
    std::snprintf(name, sizeof name, "girl/sp_girl_%02d_%d.png", girl, face);
    return name;
}

}  // namespace

// Puts one balloon in place of the last, so lines never pile up, and switches the face and plays
// the voice with it. Setting talkTimer_ to zero restarts the count with every line. The face and
// voice follow even when the balloon's picture can't be loaded.
void Girl::showTalk(const Talk& talk) {
    talkTimer_ = 0;
    if (auto* old = getChildByTag(kTagBalloon)) {
        old->stopAllActions();
        removeChild(old);
    }

    if (auto balloon = engine::Sprite::create("girl/sp_girl_talk.png")) {
        balloon->setPosition(centreX(), top() - 330);
        addChild(balloon.get(), kTagBalloon, kTagBalloon);
        // Each balloon carries its own timer, so a line shown shortly after another still gets its
        // full kBalloonSeconds.
        balloon->runAction(
            engine::Sequence::create(engine::DelayTime::create(kBalloonSeconds), engine::RemoveSelf::create()).get());

        auto text = makeLabel(talk.text, 22, visibleSize_.width - 80);
        text->setAnchorPoint({0, 0.5f});
        text->enableOutline(engine::Color4B(engine::Color3B::gray()), 1);
        text->setPosition(40, 65);
        balloon->addChild(text.get());
    }

    // Swapped without a fade, so the face changes together with the text.
    showGirl(talk.face, false);
    AudioManager::getInstance()->playVOICE("voice/" + talk.voice);
}

// Builds the girl from two pictures at the same point: face 0 as the base and the wanted face on
// top. When animated, the old pair fades out over the same second in which the new pair fades in;
// otherwise the old pair is removed at once.
void Girl::showGirl(int face, bool animated) {
    if (getChildByTag(kTagGirlBase)) {
        for (int tag : {kTagGirlBase, kTagGirlFace}) {
            engine::Node* old = getChildByTag(tag);
            if (!old) continue;
            if (animated) {
                // Untagged while it fades, so 6 and 7 always name the pictures shown now.
                old->setTag(engine::Node::kInvalidTag);
                old->runAction(engine::Sequence::create(engine::FadeOut::create(1), engine::RemoveSelf::create()).get());
            } else {
                removeChild(old);
            }
        }
    }

    const int girl = data_->getCurrentGirlId();
    const engine::Vec2 at(centreX(), top() - 210);
    const int tags[] = {kTagGirlBase, kTagGirlFace};
    const int faces[] = {0, face};
    for (int k = 0; k < 2; ++k) {
        auto picture = engine::Sprite::create(girlPicture(girl, faces[k]));
        if (!picture) continue;
        picture->setPosition(at);
        if (animated) {
            // Must start transparent, or the new picture would show at full strength before the
            // fade begins.
            picture->setOpacity(0);
            picture->runAction(engine::FadeIn::create(1).get());
        }
        addChild(picture.get(), tags[k], tags[k]);
    }
}

// Shows the help as one large button. A tap removes it and only then brings the girl's default
// line, so the line isn't spoken while the help is up.
void Girl::showHelp() {
    NativeCodeLauncher::sendView("girllv_0");
    auto item = engine::MenuItemImage::create("girl/sp_first_w.png", "girl/sp_first_w.png", [this](engine::Ref*) {
        removeChildByTag(kTagOverlay, true);
        showTalk(data_->getGirlDefaultTalk());
    });
    if (!item) return;
    item->setAnchorPoint({0.5f, 1});
    item->setPosition(centreX(), top());
    auto menu = engine::Menu::create(item.get());
    menu->setPosition(0, 0);
    addChild(menu.get(), kTagOverlay, kTagOverlay);
}

// Runs the level-up as one timed sequence on the banner: particles at 5 seconds, the banner fully
// visible at 6, the new level at 8, and lvUpFlg_ cleared at 9 when the banner has faded.
void Girl::showLvUpEffect() {
    showTalk(data_->getGirlEndTalk());

    auto banner = engine::Sprite::create("girl/sp_girl_complete.png");
    if (!banner) return;
    banner->setAnchorPoint({0.5f, 1});
    banner->setPosition(centreX(), top());
    banner->setOpacity(0);
    // Stays (transparent) after the sequence: its tag keeps the idle talk away.
    addChild(banner.get(), kTagOverlay, kTagOverlay);
    banner->runAction(engine::Sequence::create(engine::DelayTime::create(5),
                                               engine::CallFunc::create([this] { showParticle(); }),
                                               engine::FadeIn::create(1), engine::DelayTime::create(2),
                                               engine::CallFunc::create([this] { levelStep(); }),
                                               engine::FadeOut::create(1),
                                               engine::CallFunc::create([this] { lvUpFlg_ = false; }))
                          .get());
}

// Raises the level in the data first, because showGirl reads the current girl from there. The new
// girl fades in with face 1 while the banner fades out.
void Girl::levelStep() {
    data_->girlLvup();
    showGirl(1, true);
    showName();
    showIntimacy();
}

void Girl::showParticle() {
    AudioManager::getInstance()->playSE("bgm_se/decision21.mp3");
    auto particle = engine::ParticleSystem::create("particle_texture_girl.plist");
    if (!particle) return;
    particle->resetSystem();
    particle->setAutoRemoveOnFinish(true);
    particle->setPosition(winSize_.width / 2, winSize_.height / 2 + 400);
    // Shares kTagOverlay with the banner, so a lookup by that tag may return either while both
    // exist.
    addChild(particle.get(), kTagOverlay, kTagOverlay);
    // Takes the particles away after 4 seconds at the latest; the auto-remove setting does it
    // sooner if the effect finishes first.
    particle->runAction(engine::Sequence::create(engine::DelayTime::create(3), engine::FadeOut::create(1),
                                                 engine::RemoveSelf::create())
                            .get());
}
