#pragma once
// A picture in memory: straight (not premultiplied) RGBA, rows from the top. Renderers
// upload it on first use and again whenever its pixels change.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include "engine/Image.h"
#include "engine/Math.h"
#include "engine/Ref.h"

namespace engine {

class Texture : public Ref {
public:
    // Takes the pixels over. Null when there are none.
    static RefPtr<Texture> createWithImage(Image image);
    static RefPtr<Texture> createWithRgba(int width, int height, const uint8_t* pixels);
    ~Texture() override;

    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    Size getContentSize() const { return {float(width_), float(height_)}; }
    // Empty once the pixels are gone.
    const Image& getImage() const { return image_; }
    // New pixels (a label's new text); renderers upload them again.
    bool replaceImage(Image image);
    uint64_t getVersion() const { return version_; }

    // What a region of the pixels holds, for the renderer's fast paths: whether every pixel
    // is fully opaque, and the box of the pixels that are not fully transparent (empty when
    // none is). Worked out once per region while the pixels stay the same.
    struct PixelBox {
        int x = 0, y = 0, w = 0, h = 0;
        bool empty() const { return w <= 0 || h <= 0; }
        bool operator==(const PixelBox&) const = default;
    };
    // A part of the region: fully opaque, or holding some translucent pixels.
    struct Span {
        PixelBox box;
        bool opaque = false;
    };
    struct Coverage {
        bool opaque = false;
        PixelBox content;
        // The region in tiles with the fully transparent ones left out, neighbours of the same
        // kind joined: what needs drawing, and what can be copied rather than blended.
        std::vector<Span> spans;
    };
    // None when the region is not inside the picture or the pixels are gone.
    std::optional<Coverage> coverageOf(const PixelBox& region) const;

    // The name it was loaded from, for tree dumps and logs.
    const std::string& getPath() const { return path_; }
    void setPath(const std::string& p) { path_ = p; }

    // The renderer's uploaded copy; the renderer decides whether it is still its own.
    struct Handle {
        virtual ~Handle() = default;
    };
    Handle* getHandle() const { return handle_.get(); }
    void setHandle(std::unique_ptr<Handle> h) const { handle_ = std::move(h); }

private:
    Texture() = default;
    bool adopt(Image image);

    Image image_;
    int width_ = 0, height_ = 0;
    uint64_t version_ = 0;
    std::string path_;
    mutable std::unique_ptr<Handle> handle_;
    // Regions asked for since the pixels last changed; few per picture (its sheet frames).
    mutable std::vector<std::pair<PixelBox, Coverage>> coverage_;
};

}  // namespace engine
