/*
 * Covers the visible area with black at the given opacity and claims each touch offered to its
 * listener.
 */
#include "Modal.h"

#include "engine/Director.h"
#include "engine/EventListener.h"

bool Modal::initWithAlpha(uint8_t alpha) {
    auto* director = engine::Director::getInstance();
    engine::Size visible = director->getVisibleSize();
    if (!engine::LayerColor::init(engine::Color4B(0, 0, 0, alpha), visible.width, visible.height)) return false;

    auto listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // Returning true claims the touch; swallowing works only on claimed touches, so false would
    // let it through to the layers beneath.
    listener->onTouchBegan = [](engine::Touch*, engine::Event*) {
        engine::log("modal ontouchbegan");
        return true;
    };
    auto& events = director->getEventDispatcher();
    events.addEventListenerWithSceneGraphPriority(listener.get(), this);
    events.setPriority(listener.get(), -1);
    return true;
}
