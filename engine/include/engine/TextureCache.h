#pragma once
// Pictures by name, loaded once: PNG (and the other formats SDL_image reads) and the
// sheet container ".pvr.ccz". Names go through the file search paths.
#include <cstddef>
#include <string>
#include <unordered_map>
#include "engine/Texture.h"

namespace engine {

// Pictures from outside the game (house ads) are held to these.
constexpr int kMaxOutsidePictureSide = 4096;
constexpr std::size_t kMaxOutsidePictureBytes = 16 * 1024 * 1024;

struct PictureInfo {
    bool ok = false;
    int width = 0, height = 0;
    // Why the bytes were refused.
    std::string error;
};

class TextureCache {
public:
    // Whether bytes from outside are a PNG picture that can be shown, and its size. The
    // size comes from the header first, so a picture declaring a huge size is refused
    // without decoding it; a picture within the limits is then decoded whole to make sure
    // it is sound. Takes a while for big pictures and is safe on any thread: call it off
    // the main thread.
    static PictureInfo probePicture(const std::string& bytes);

    // The texture of a picture; null (and one log line naming it) when it is missing or
    // cannot be read.
    RefPtr<Texture> addImage(const std::string& name);
    // Registers a texture made in memory under a name.
    void addTexture(const std::string& name, Texture* texture);
    Texture* getTextureForKey(const std::string& name) const;
    void removeTextureForKey(const std::string& name);
    // Drops textures nothing else holds.
    void removeUnusedTextures();
    void removeAllTextures() { textures_.clear(); }
    size_t size() const { return textures_.size(); }

private:
    std::unordered_map<std::string, RefPtr<Texture>> textures_;
};

}  // namespace engine
