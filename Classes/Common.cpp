/*
 * Draws the shop's backdrop from images chosen by the current scenery, interior and sky. Each
 * piece has a fixed tag that serves both to find and replace the old sprite and as its z-order, so
 * a layer passed in must not use these tags for other children. Positions are measured from the
 * visible area's top and right edges.
 */
#include "Common.h"
#include "Utils.h"

#include <cstdio>
#include <string>

#include "DataManager.h"
#include "engine/Director.h"
#include "engine/Sprite.h"

namespace {

struct Backdrop {
    float top;
    float right;
};

Backdrop visibleEdges() {
    auto* director = engine::Director::getInstance();
    engine::Size size = director->getVisibleSize();
    engine::Vec2 origin = director->getVisibleOrigin();
    return {size.height + origin.y, size.width + origin.x};
}

void replaceSprite(engine::Node* layer, int tag, const std::string& image, engine::Vec2 anchor, engine::Vec2 position,
                   float scaleX = 1, float scaleY = 1) {
    // Removed before loading, so an image that cannot be loaded leaves its place empty instead of
    // showing the old look.
    layer->removeChildByTag(tag);
    auto sprite = engine::Sprite::create(image);
    if (!sprite) return;
    sprite->setAnchorPoint(anchor);
    sprite->setPosition(position);
    sprite->setScale(scaleX, scaleY);
    layer->addChild(sprite.get(), tag, tag);
}

}  // namespace

void Common::showBg(engine::Node* layer) {
    if (!layer) return;
    auto* data = DataManager::getInstance();
    const Backdrop edge = visibleEdges();
    const engine::Vec2 topLeft(0, 1);

    replaceSprite(layer, 16, Utils::withNumber("main_bg/main_bg_%d.png", data->getSceneryId()), topLeft, {0, edge.top});
    replaceSprite(layer, 20, "main_bg/main_interior_0_l.png", topLeft, {0, edge.top});
    replaceSprite(layer, 21, "main_bg/main_interior_0_r.png", topLeft, {0, edge.top});
    replaceSprite(layer, 22, Utils::withNumber("main_bg/main_interior_%d.png", data->getInteriorId()), topLeft, {0, edge.top});
    replaceSprite(layer, 56, Utils::withNumber("main_bg/main_counter_%d.png", data->getInteriorId()), topLeft,
                  {0, edge.top - 525}, 1, 0.7f);
    // Hung by its top right corner, so it keeps its distance from the right edge on wider screens.
    replaceSprite(layer, 57, Utils::withNumber("main_bg/main_counter_%d_m.png", data->getInteriorId()), {1, 1},
                  {edge.right - 32, edge.top - 415}, 1, 0.9f);
}

void Common::showSky(engine::Node* layer) {
    if (!layer) return;
    // Tag 15 is below the backdrop's lowest, 16, so the sky stays behind whichever is drawn last.
    replaceSprite(layer, 15, DataManager::getInstance()->getSkyName(), {0, 1}, {0, visibleEdges().top});
}
