#pragma once
// The SDL backend's services the engine core reaches through its own interfaces: pictures
// decoded by SDL_image and fonts by SDL_ttf. Every program that sets up an engine installs
// them once; they stay through Director::resetInstance.
#include <memory>
#include "engine/FontLoader.h"
#include "engine/PictureDecoder.h"

namespace engine {

class Director;

// PNG and the other formats SDL_image reads.
std::shared_ptr<const PictureDecoder> makeSdlPictureDecoder();
// TrueType fonts; SDL_ttf stays initialised while the loader lives.
std::shared_ptr<const FontLoader> makeSdlFontLoader();
// Both, on the director.
void installSdlBackend(Director& director);

}  // namespace engine
