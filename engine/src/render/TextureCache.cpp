/*
 * Shares one texture per picture name and limits the memory spent on them. addImage reads the
 * file, takes the size from its header where it can and leaves decoding to the texture's reload
 * function; other formats are decoded at once. Before a new entry would exceed the budget,
 * unpinned textures held by nobody else are dropped. Textures handed in through addTexture are
 * pinned against that. probePicture stands apart: it tests the bytes of a PNG and stores nothing.
 */
#include "engine/TextureCache.h"

#include <png.h>

#include <algorithm>
#include <cstdint>
#include <vector>
#include "engine/Director.h"
#include "engine/PictureDecoder.h"
#include "engine/PvrCcz.h"

namespace engine {

namespace {
// Four bytes per pixel, widened to size_t before multiplying so that large sides do not overflow
// int: 1024 x 1024 gives 4194304.
size_t pixelBytes(const Texture& t) { return size_t(t.getPixelsWide()) * size_t(t.getPixelsHigh()) * 4; }

bool endsWith(const std::string& s, const std::string& tail) {
    // The length test must come first, as the unsigned subtraction would wrap for a string shorter
    // than the tail.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

bool isSheet(const std::string& name) { return endsWith(name, ".pvr.ccz"); }

// The name alone selects the decoder, so a sheet works without a picture decoder installed. The
// side limit is applied to the result of both kinds.
std::optional<Image> decode(const std::string& name, const std::string& bytes, std::string& error) {
    std::optional<Image> image;
    if (isSheet(name)) {
        image = decodePvrCcz(bytes, error);
    } else if (const PictureDecoder* decoder = Director::getInstance()->getPictureDecoder()) {
        image = decoder->decode(bytes, error);
    } else {
        error = "no picture decoder installed";
        return std::nullopt;
    }
    if (!image) return std::nullopt;
    if (image->width > kMaxTextureSide || image->height > kMaxTextureSide) {
        error = "picture too large";
        return std::nullopt;
    }
    if (image->empty()) {
        error = "picture holds no pixels";
        return std::nullopt;
    }
    return image;
}

// The pixels of a picture file, read afresh.
std::optional<Image> load(const std::string& name, std::string& error) {
    // Runs each time a texture asks for its pixels, so the file must still be readable under the
    // same name then.
    auto bytes = Director::getInstance()->getFileUtils().getDataFromFile(name);
    if (!bytes) return error = "file not found", std::nullopt;
    return decode(name, *bytes, error);
}

// The size a PNG declares, from the chunks before its pixels.
std::optional<PictureSize> readPngSize(const std::string& bytes) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    // libpng frees the image itself when this fails.
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return std::nullopt;
    // PNG sizes are unsigned 32-bit; clamping keeps the conversion to int from turning a huge side
    // negative.
    PictureSize size{int(std::min<png_uint_32>(image.width, INT32_MAX)),
                     int(std::min<png_uint_32>(image.height, INT32_MAX))};
    // The read was begun but is not finished here, so what libpng allocated for it has to be freed
    // by hand.
    png_image_free(&image);
    return size;
}

// What a picture file's header says: the size, or why the file is refused. Neither for a file
// whose header is not read here (another format, or a PNG libpng refuses): the decoder reads
// it whole.
struct Header {
    std::optional<PictureSize> size;
    std::string error;
};
Header readHeader(const std::string& name, const std::string& bytes) {
    Header h;
    if (isSheet(name)) {
        h.size = readPvrCczSize(bytes, h.error);
    } else if (!Director::getInstance()->getPictureDecoder()) {
        h.error = "no picture decoder installed";
    } else {
        h.size = readPngSize(bytes);
        // Refusing here makes addImage fail at once. Otherwise the same limit in decode would be
        // met when the pixels are first wanted, after the texture had been handed out.
        if (h.size && (h.size->width > kMaxTextureSide || h.size->height > kMaxTextureSide)) {
            h.size.reset();
            h.error = "picture too large";
        }
    }
    return h;
}
}  // namespace

// Checks go from cheap to costly: byte count, then declared size, then a full decode. The width
// and height are filled in once the header is read, even if the picture is then refused.
PictureInfo TextureCache::probePicture(const std::string& bytes) {
    PictureInfo info;
    if (bytes.size() > kMaxOutsidePictureBytes) {
        info.error = "picture file larger than " + std::to_string(kMaxOutsidePictureBytes) + " bytes";
        return info;
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    // libpng frees the image itself whenever one of these calls fails.
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        info.error = std::string("not a PNG picture: ") + image.message;
        return info;
    }
    info.width = int(std::min<png_uint_32>(image.width, INT32_MAX));
    info.height = int(std::min<png_uint_32>(image.height, INT32_MAX));
    // Compares the unclamped header values, and does so before the pixel buffer is allocated, so a
    // small file declaring enormous sides cannot demand that memory.
    if (image.width > png_uint_32(kMaxOutsidePictureSide) || image.height > png_uint_32(kMaxOutsidePictureSide)) {
        png_image_free(&image);
        info.error = "picture of " + std::to_string(image.width) + " x " + std::to_string(image.height) +
                     " pixels is beyond " + std::to_string(kMaxOutsidePictureSide);
        return info;
    }
    // The format must be set before PNG_IMAGE_SIZE is used, since the buffer size depends on the
    // channels per pixel.
    image.format = PNG_FORMAT_RGBA;
    std::vector<png_byte> pixels(PNG_IMAGE_SIZE(image));
    // Decoding everything is the test for damaged pixel data; the pixels themselves are thrown
    // away.
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        info.error = std::string("broken PNG picture: ") + image.message;
        return info;
    }
    png_image_free(&image);
    info.ok = true;
    return info;
}

// Returns the stored texture if the name is known, without looking at the file again. Failures are
// not remembered, so a missing picture is looked for and logged on each call.
RefPtr<Texture> TextureCache::addImage(const std::string& name) {
    if (auto it = textures_.find(name); it != textures_.end()) return it->second.texture;
    auto& files = Director::getInstance()->getFileUtils();
    auto bytes = name.empty() ? std::nullopt : files.getDataFromFile(name);
    if (!bytes) {
        logWarning("picture not found: %s", name.c_str());
        return nullptr;
    }
    // Pixels are decoded when first asked for; a file whose header tells the size need not be
    // decoded now. The same file read the same way gives the same pixels.
    Texture::Reload reload = [name](std::string& error) { return load(name, error); };
    // Three outcomes: a size defers decoding, an error refuses the file, and neither means the
    // bytes already read are decoded now.
    Header header = readHeader(name, *bytes);
    RefPtr<Texture> texture;
    if (header.size) {
        texture = Texture::createToLoad(header.size->width, header.size->height, std::move(reload));
    } else if (header.error.empty()) {
        auto image = decode(name, *bytes, header.error);
        if (image) {
            texture = Texture::createWithImage(std::move(*image));
            texture->setReload(std::move(reload));
        }
    }
    if (!texture) {
        logWarning("picture cannot be loaded: %s (%s)", name.c_str(),
                   header.error.empty() ? "picture holds no pixels" : header.error.c_str());
        return nullptr;
    }
    texture->setPath(name);
    // The new texture counts at full size even while its pixels are not loaded. Exceeding the
    // budget never refuses a picture; it only triggers the release. The "this->" is needed because
    // the local variable bytes hides the method.
    if (this->bytes() + pixelBytes(*texture) > budget_) releaseUnused();
    textures_[name] = {texture, false};
    return texture;
}

void TextureCache::addTexture(const std::string& name, Texture* texture) {
    if (!texture) return;
    texture->setPath(name);
    // Replaces an entry of the same name. Later addImage calls with this name get this texture
    // rather than a file.
    textures_[name] = {texture, true};
}

Texture* TextureCache::getTextureForKey(const std::string& name) const {
    auto it = textures_.find(name);
    return it == textures_.end() ? nullptr : it->second.texture.get();
}

void TextureCache::removeTextureForKey(const std::string& name) { textures_.erase(name); }

void TextureCache::removeUnusedTextures() {
    // A count of 1 means the cache holds the last reference. Unlike releaseUnused, this drops
    // pinned textures too.
    std::erase_if(textures_, [](const auto& e) { return e.second.texture->getReferenceCount() == 1; });
}

void TextureCache::releaseUnused() {
    std::erase_if(textures_, [](const auto& e) {
        return !e.second.pinned && e.second.texture->getReferenceCount() == 1;
    });
}

size_t TextureCache::bytes() const {
    size_t total = 0;
    // Textures not reporting themselves loaded cost nothing here, so the total can grow later
    // without a new entry.
    for (const auto& [name, e] : textures_)
        if (e.texture->isLoaded()) total += pixelBytes(*e.texture);
    return total;
}

}  // namespace engine
