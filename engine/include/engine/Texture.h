#pragma once
// A picture in memory: straight (not premultiplied) RGBA, rows from the top. Renderers
// upload it on first use and again whenever its pixels change. A picture that knows how to
// load itself again may let go of its pixels once a renderer holds its copy; whoever asks
// for them afterwards gets them loaded again, the same pixels. A picture read from a file
// starts with its size only and loads its pixels when they are first asked for. When that
// load fails (a file whose body is damaged behind a sound header, or gone since), one
// warning names the picture and it holds no pixels from then on: it draws as nothing.
#include <cstdint>
#include <functional>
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
    // How to load the pixels (again): a picture read from a file. Empty with the reason in
    // `error` when they cannot be.
    using Reload = std::function<std::optional<Image>(std::string& error)>;
    // A picture of this size whose pixels are loaded on the first getImage(). Null when the
    // size is empty or there is no way to load.
    static RefPtr<Texture> createToLoad(int width, int height, Reload load);
    ~Texture() override;

    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    Size getContentSize() const { return {float(width_), float(height_)}; }
    // The pixels, loaded again if they were let go of; empty when that fails.
    const Image& getImage() const;
    // New pixels (a label's new text); renderers upload them again. Such pixels are kept.
    bool replaceImage(Image image);
    uint64_t getVersion() const { return version_; }

    // How to load the same pixels again (a picture read from a file).
    void setReload(Reload reload) { reload_ = std::move(reload); }
    bool canReleasePixels() const { return bool(reload_); }
    bool holdsPixels() const { return !image_.empty(); }
    // Whether the pixels are in memory, here or as a renderer's copy: not so for a picture
    // never asked for its pixels, or one that could not load them.
    bool isLoaded() const { return holdsPixels() || handle_; }
    // Lets go of the pixels when they can be loaded again; size, version and the coverage
    // already worked out stay.
    void releasePixels() const;
    // Times the pixels were asked for, so a renderer can tell pictures still read from idle ones.
    uint64_t getPixelReads() const { return pixelReads_; }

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

    mutable Image image_;
    mutable uint64_t pixelReads_ = 0;
    // Set when loading failed once: it is not tried again, nor warned about again.
    mutable bool unloadable_ = false;
    // Whether it ever held pixels, for the warning: a first load or a load again.
    mutable bool everLoaded_ = false;
    Reload reload_;
    int width_ = 0, height_ = 0;
    uint64_t version_ = 0;
    std::string path_;
    mutable std::unique_ptr<Handle> handle_;
    // Regions asked for since the pixels last changed; few per picture (its sheet frames).
    mutable std::vector<std::pair<PixelBox, Coverage>> coverage_;
};

}  // namespace engine
