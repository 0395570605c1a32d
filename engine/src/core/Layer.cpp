/*
 * Sets up layers the size of the window, plus a coloured kind whose shorter init overloads supply
 * transparent black and the window size and leave the work to the longest one.
 */
#include "engine/Layer.h"

#include "engine/Director.h"
#include "engine/Renderer.h"

namespace engine {

bool Layer::init() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

bool LayerColor::init() { return init(Color4B(0, 0, 0, 0)); }

bool LayerColor::init(const Color4B& color) {
    Size win = Director::getInstance()->getWinSize();
    return init(color, win.width, win.height);
}

bool LayerColor::init(const Color4B& color, float width, float height) {
    if (!Layer::init()) return false;
    setColor({color.r, color.g, color.b});
    setOpacity(color.a);
    // Has to follow Layer::init(), which has just set the size to the whole window.
    setContentSize({width, height});
    return true;
}

void LayerColor::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    const Color3B& c = getDisplayedColor();
    renderer.drawSolidRect(nodeToWorld, getContentSize(), Color4B(c, getDisplayedOpacity()));
}

}  // namespace engine
