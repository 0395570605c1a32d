#pragma once
// Pictures by name, loaded once: PNG (and the other formats SDL_image reads) and the
// sheet container ".pvr.ccz". Names go through the file search paths.
#include <string>
#include <unordered_map>
#include "engine/Texture.h"

namespace engine {

class TextureCache {
public:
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
