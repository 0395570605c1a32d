// Reaches the engine and the game the allowed way: must build.
#include "ZorbAdManager.h"
#include "engine/TextureCache.h"

int sdlProbeClean() { return engine::kMaxOutsidePictureSide; }
