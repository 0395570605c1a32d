/*
 * Copies the director's visible size, window size and visible origin once, at construction.
 */
#include "ScreenGeometry.h"

#include "engine/Director.h"

ScreenGeometry::ScreenGeometry() {
    auto* director = engine::Director::getInstance();
    visibleSize_ = director->getVisibleSize();
    winSize_ = director->getWinSize();
    visibleOrigin_ = director->getVisibleOrigin();
}
