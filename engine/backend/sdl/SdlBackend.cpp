#include "sdl/SdlBackend.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <climits>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <tuple>
#include <unordered_map>
#include "engine/Director.h"

namespace engine {

namespace {

// Frees the surface it is given either way.
std::optional<Image> toImage(SDL_Surface* surface) {
    // Null passes straight through, so callers can hand over the result of an SDL call unchecked.
    if (!surface) return std::nullopt;
    SDL_Surface* rgba = surface;
    if (surface->format->format != SDL_PIXELFORMAT_RGBA32) {
        rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(surface);
        if (!rgba) return std::nullopt;
    }
    Image image = Image::blank(rgba->w, rgba->h);
    // Copied row by row because SDL may pad its rows, making its pitch larger than the image's.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(image.row(y), static_cast<const uint8_t*>(rgba->pixels) + size_t(y) * rgba->pitch,
                    size_t(image.pitch()));
    SDL_FreeSurface(rgba);
    return image;
}

class SdlPictureDecoder : public PictureDecoder {
public:
    std::optional<Image> decode(const std::string& bytes, std::string& error) const override {
        // SDL reads the caller's bytes in place without copying them; that holds because the
        // stream is closed by IMG_Load_RW within this call.
        SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
        SDL_Surface* surface = rw ? IMG_Load_RW(rw, 1) : nullptr;
        if (!surface) {
            error = IMG_GetError();
            return std::nullopt;
        }
        auto image = toImage(surface);
        if (!image) error = SDL_GetError();
        return image;
    }
};

// One font file at one size and outline, opened once for the loader's whole life (a game
// that starts again, as the soak bot's does, finds its fonts open), with the widths of the texts
// it has measured: laying a label out again measures only what changed.
class SdlFontFace {
public:
    SdlFontFace(TTF_Font* font, std::shared_ptr<const std::string> bytes) : font_(font), bytes_(std::move(bytes)) {}
    ~SdlFontFace() { TTF_CloseFont(font_); }
    SdlFontFace(const SdlFontFace&) = delete;
    SdlFontFace& operator=(const SdlFontFace&) = delete;

    TTF_Font* font() const { return font_; }
    int textWidth(const std::string& text) {
        if (text.empty()) return 0;
        if (auto it = widths_.find(text); it != widths_.end()) return it->second;
        int w = 0, h = 0;
        if (TTF_SizeUTF8(font_, text.c_str(), &w, &h) != 0) w = 0;
        // Line breaking measures every prefix of a paragraph: the kept widths stay bounded.
        if (widths_.size() >= kKeptWidths) widths_.clear();
        widths_.emplace(text, w);
        return w;
    }

private:
    static constexpr size_t kKeptWidths = 16384;
    TTF_Font* font_;
    std::shared_ptr<const std::string> bytes_;  // what the font reads its glyphs from
    std::unordered_map<std::string, int> widths_;
};

class SdlFont : public Font {
public:
    explicit SdlFont(std::shared_ptr<SdlFontFace> face) : face_(std::move(face)) {}

    int lineSkip() const override { return TTF_FontLineSkip(face_->font()); }
    int textWidth(const std::string& text) const override { return face_->textWidth(text); }
    std::optional<int> fittingCharacters(const std::string& text, int room) const override {
        int extent = 0, count = 0;
        if (TTF_MeasureUTF8(face_->font(), text.c_str(), room, &extent, &count) != 0) return std::nullopt;
        return count;
    }
    std::optional<Image> renderLine(const std::string& text, const Color4B& color) const override {
        if (text.empty()) return std::nullopt;
        return toImage(TTF_RenderUTF8_Blended(face_->font(), text.c_str(), SDL_Color{color.r, color.g, color.b, color.a}));
    }

private:
    std::shared_ptr<SdlFontFace> face_;
};

// TTF_Init and TTF_Quit count: each loader holds SDL_ttf up while it lives. The font cache
// keeps its loader longer than the fonts it opened. A font file is read into memory once and
// every size is opened from there: FreeType reading glyphs from the file seeks and reads for
// each one it has not met.
class SdlFontLoader : public FontLoader {
public:
    SdlFontLoader() : ready_(TTF_Init() == 0) {
        if (!ready_) why_ = TTF_GetError();
    }
    ~SdlFontLoader() override {
        faces_.clear();
        if (ready_) TTF_Quit();
    }
    std::string unavailable() const override { return why_; }
    std::unique_ptr<Font> open(const std::string& path, int size, int outline) const override;

private:
    std::shared_ptr<const std::string> bytesOf(const std::string& path) const;

    bool ready_;
    std::string why_;
    mutable std::mutex mutex_;
    mutable std::map<std::string, std::shared_ptr<const std::string>> files_;
    mutable std::map<std::tuple<std::string, int, int>, std::shared_ptr<SdlFontFace>> faces_;
};

std::shared_ptr<const std::string> SdlFontLoader::bytesOf(const std::string& path) const {
    if (auto it = files_.find(path); it != files_.end()) return it->second;
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    if (!(in && bytes << in.rdbuf())) return nullptr;
    auto kept = std::make_shared<const std::string>(std::move(bytes).str());
    if (kept->empty() || kept->size() > size_t(INT_MAX)) return nullptr;
    return files_[path] = kept;
}

std::unique_ptr<Font> SdlFontLoader::open(const std::string& path, int size, int outline) const {
    if (!ready_) return nullptr;
    std::lock_guard<std::mutex> lock(mutex_);
    auto key = std::make_tuple(path, size, outline);
    if (auto it = faces_.find(key); it != faces_.end()) return std::make_unique<SdlFont>(it->second);
    auto bytes = bytesOf(path);
    SDL_RWops* rw = bytes ? SDL_RWFromConstMem(bytes->data(), int(bytes->size())) : nullptr;
    TTF_Font* font = rw ? TTF_OpenFontRW(rw, 1, size) : nullptr;
    if (!font) return nullptr;
    if (outline > 0) TTF_SetFontOutline(font, outline);
    auto face = std::make_shared<SdlFontFace>(font, std::move(bytes));
    faces_.emplace(std::move(key), face);
    return std::make_unique<SdlFont>(std::move(face));
}

}  // namespace

std::shared_ptr<const PictureDecoder> makeSdlPictureDecoder() { return std::make_shared<SdlPictureDecoder>(); }

std::shared_ptr<const FontLoader> makeSdlFontLoader() { return std::make_shared<SdlFontLoader>(); }

void installSdlBackend(Director& director) {
    director.setPictureDecoder(makeSdlPictureDecoder());
    director.setFontLoader(makeSdlFontLoader());
}

}  // namespace engine
