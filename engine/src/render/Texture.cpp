/*
 * Holds a picture's size and pixels, where the pixels may be absent and fetched through a reload
 * function when first needed. New pixels enter through adopt, which also invalidates whatever was
 * derived from the old ones; getImage brings back released pixels without changing the version. On
 * top of that, coverageOf summarises which parts of a region are transparent, opaque or mixed, and
 * remembers the answer until the picture changes.
 */
#include "engine/Texture.h"

#include <algorithm>
#include <cstring>
#include "engine/Log.h"

namespace engine {

Texture::~Texture() { handle_.reset(); }

bool Texture::adopt(Image image) {
    // An empty image is refused before anything is touched, so the texture keeps its present
    // picture.
    if (image.empty()) return false;
    image_ = std::move(image);
    everLoaded_ = true;
    unloadable_ = false;
    width_ = image_.width;
    height_ = image_.height;
    ++version_;
    coverage_.clear();
    return true;
}

// Loads on demand although const. One failure sets unloadable_, so a bad file is not read again on
// each call; adopt clears it. The reference is to the member itself, so its contents change when
// pixels are released or replaced.
const Image& Texture::getImage() const {
    ++pixelReads_;
    if (image_.empty() && reload_ && !unloadable_ && width_ > 0) {
        std::string error;
        auto loaded = reload_(error);
        // The size has already been given out, and regions are checked against it, so a file that
        // now has other dimensions counts as a failed load.
        if (loaded && (loaded->width != width_ || loaded->height != height_))
            loaded.reset(), error = "its size changed";
        if (loaded && !loaded->empty()) {
            image_ = std::move(*loaded);
            everLoaded_ = true;
        } else {
            unloadable_ = true;
            logWarning(everLoaded_ ? "picture cannot be loaded again: %s (%s)" : "picture cannot be loaded: %s (%s)",
                       path_.c_str(), error.empty() ? "no pixels" : error.c_str());
        }
    }
    return image_;
}

void Texture::releasePixels() const {
    // Without a reload function the pixels could not be recovered, so they are kept.
    if (reload_) image_ = Image{};
}

namespace {
constexpr int kTile = 32;
enum class TileKind { Empty, Opaque, Mixed };
}  // namespace

// Scans the region in tiles of kTile pixels and joins like tiles into spans, leaving fully
// transparent ones out. Regions that are empty or reach outside the picture give no result.
std::optional<Texture::Coverage> Texture::coverageOf(const PixelBox& r) const {
    for (const auto& [region, coverage] : coverage_)
        if (region == r) return coverage;
    if (r.empty() || r.x < 0 || r.y < 0 || r.x + r.w > width_ || r.y + r.h > height_) return std::nullopt;
    const Image& image = getImage();
    if (image.empty()) return std::nullopt;
    Coverage c;
    c.opaque = true;
    // The bounds start inside out, so the first visible pixel sets all four. For x = 10 and w = 4
    // they start at 14 and 9; if nothing is visible x1 stays below x0 and content is left unset.
    int x0 = r.x + r.w, y0 = r.y + r.h, x1 = r.x - 1, y1 = r.y - 1;
    std::vector<Span> previousRow;
    for (int ty = r.y; ty < r.y + r.h; ty += kTile) {
        const int th = std::min(kTile, r.y + r.h - ty);
        std::vector<Span> row;
        for (int tx = r.x; tx < r.x + r.w; tx += kTile) {
            const int tw = std::min(kTile, r.x + r.w - tx);
            bool any = false, all = true;
            for (int y = ty; y < ty + th; ++y) {
                const uint8_t* line = image.row(y);
                for (int x = tx; x < tx + tw; ++x) {
                    const uint8_t a = line[x * 4 + 3];
                    if (a != 255) all = false;
                    if (a == 0) continue;
                    any = true;
                    x0 = std::min(x0, x), x1 = std::max(x1, x);
                    y0 = std::min(y0, y), y1 = std::max(y1, y);
                }
            }
            c.opaque = c.opaque && all;
            if (!any) continue;
            // Neighbouring tiles of one kind grow into a single span: an opaque region 80 wide has
            // tiles of 32, 32 and 16 and ends as one span of 80.
            if (!row.empty() && row.back().opaque == all && row.back().box.x + row.back().box.w == tx)
                row.back().box.w += tw;
            else
                row.push_back({{tx, ty, tw, th}, all});
        }
        // A row of tiles laid out like the one above makes that one taller.
        bool same = row.size() == previousRow.size();
        for (size_t i = 0; same && i < row.size(); ++i)
            same = row[i].opaque == previousRow[i].opaque && row[i].box.x == previousRow[i].box.x &&
                   row[i].box.w == previousRow[i].box.w;
        if (same && !row.empty()) {
            // The spans of the row above are the last ones in the list: with 5 spans and a row of
            // 2, those at 3 and 4 grow. An empty row takes the other branch and resets
            // previousRow, so spans never join across a transparent gap.
            for (size_t i = 0; i < row.size(); ++i) c.spans[c.spans.size() - row.size() + i].box.h += th;
        } else {
            c.spans.insert(c.spans.end(), row.begin(), row.end());
            previousRow = row;
        }
    }
    if (x1 >= x0) c.content = {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
    coverage_.emplace_back(r, c);
    return c;
}

RefPtr<Texture> Texture::createWithImage(Image image) {
    RefPtr<Texture> t(new Texture());
    if (!t->adopt(std::move(image))) return nullptr;
    return t;
}

RefPtr<Texture> Texture::createToLoad(int width, int height, Reload load) {
    if (width <= 0 || height <= 0 || !load) return nullptr;
    RefPtr<Texture> t(new Texture());
    t->width_ = width;
    t->height_ = height;
    // The pixels when they come are this version's: nothing to upload again.
    t->version_ = 1;
    t->reload_ = std::move(load);
    return t;
}

RefPtr<Texture> Texture::createWithRgba(int width, int height, const uint8_t* pixels) {
    if (width <= 0 || height <= 0 || !pixels) return nullptr;
    Image image = Image::blank(width, height);
    std::memcpy(image.pixels.data(), pixels, image.pixels.size());
    return createWithImage(std::move(image));
}

bool Texture::replaceImage(Image image) {
    if (!adopt(std::move(image))) return false;
    // The old source would bring back the replaced picture. Dropping it also makes releasePixels
    // keep the new pixels. A refused image leaves the source in place.
    reload_ = nullptr;
    return true;
}

}  // namespace engine
