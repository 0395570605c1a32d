#pragma once
// Pictures by name, loaded once: PNG (and the other formats the installed decoder reads) and the
// sheet container ".pvr.ccz". Names go through the file search paths.
#include <cstddef>
#include <string>
#include <unordered_map>
#include "engine/Texture.h"

namespace engine {

// Pictures from outside the game (house ads) are held to these.
constexpr int kMaxOutsidePictureSide = 4096;
constexpr std::size_t kMaxOutsidePictureBytes = 16 * 1024 * 1024;
// What the cache holds before it lets go of pictures no scene uses.
constexpr std::size_t kDefaultTextureBudget = 48 * 1024 * 1024;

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

    // The texture of a picture; null (and one log line naming it) when it is missing or its
    // header cannot be read or declares more than kMaxTextureSide a side. A PNG or sheet is
    // read only up to its size here: the pixels are decoded when first asked for. A file
    // whose body then fails to decode logs one line naming it and draws as nothing.
    RefPtr<Texture> addImage(const std::string& name);
    // Registers a texture made in memory under a name. It stays until removed by name or by
    // removeUnusedTextures: nothing could load it again.
    void addTexture(const std::string& name, Texture* texture);
    Texture* getTextureForKey(const std::string& name) const;
    void removeTextureForKey(const std::string& name);
    // Drops textures nothing else holds.
    void removeUnusedTextures();
    // Drops pictures loaded from a file that nothing else holds (they load again on the next
    // addImage); the director calls it when a scene has left.
    void releaseUnused();
    void removeAllTextures() { textures_.clear(); }
    size_t size() const { return textures_.size(); }
    // Pixel bytes of the pictures whose pixels are in memory, their own or a renderer's
    // copy; a picture not decoded yet counts nothing.
    size_t bytes() const;
    // Past this, loading a picture first lets go of the unused ones.
    void setByteBudget(size_t bytes) { budget_ = bytes; }
    size_t byteBudget() const { return budget_; }

private:
    struct Entry {
        RefPtr<Texture> texture;
        bool pinned = false;
    };
    std::unordered_map<std::string, Entry> textures_;
    size_t budget_ = kDefaultTextureBudget;
};

}  // namespace engine
