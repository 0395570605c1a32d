#pragma once
// The headless runner's `shot FILE`: the running scene drawn by the software renderer
// into a PNG of the design area. No display is needed.
#include "engine/Host.h"

namespace engine {

// The renderer is made on the first shot and again when the design size changes.
ShotHandler makeOffscreenShotHandler();

}  // namespace engine
