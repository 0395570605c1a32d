/*
 * Maps the engine's blend modes to SDL's; Alpha and unlisted values get SDL's ordinary alpha
 * blending.
 */
#pragma once
#include <SDL.h>

#include "engine/Renderer.h"

namespace engine {

inline SDL_BlendMode sdlBlend(BlendMode b) {
    switch (b) {
        case BlendMode::Additive: return SDL_BLENDMODE_ADD;
        case BlendMode::None: return SDL_BLENDMODE_NONE;
        case BlendMode::Alpha: break;
    }
    return SDL_BLENDMODE_BLEND;
}

}  // namespace engine
