/*
 * Implements the engine's picture decoding and font interfaces with SDL_image and SDL_ttf. Both
 * routes end in toImage, which turns an SDL surface into the engine's RGBA Image: the decoder
 * gives it loaded pictures, SdlFont rendered lines of text. A font loader has to exist before a
 * font is opened and must stay until that font is closed. installSdlBackend puts one decoder and
 * one loader on a director.
 */
#include "sdl/SdlBackend.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cstring>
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

// TTF_Init and TTF_Quit count: each loader holds SDL_ttf up while it lives. The font cache
// keeps its loader longer than the fonts it opened.
class SdlFontLoader : public FontLoader {
public:
    SdlFontLoader() : ready_(TTF_Init() == 0) {
        if (!ready_) why_ = TTF_GetError();
    }
    ~SdlFontLoader() override {
        if (ready_) TTF_Quit();
    }
    std::string unavailable() const override { return why_; }
    std::unique_ptr<Font> open(const std::string& path, int size, int outline) const override;

private:
    bool ready_;
    // Stays empty when SDL_ttf started, which is how unavailable() reports success.
    std::string why_;
};

class SdlFont : public Font {
public:
    // Takes ownership of the font and closes it on destruction; copying is deleted because two
    // owners would close it twice.
    explicit SdlFont(TTF_Font* font) : font_(font) {}
    ~SdlFont() override { TTF_CloseFont(font_); }
    SdlFont(const SdlFont&) = delete;
    SdlFont& operator=(const SdlFont&) = delete;

    int lineSkip() const override { return TTF_FontLineSkip(font_); }
    int textWidth(const std::string& text) const override {
        int w = 0, h = 0;
        if (text.empty() || TTF_SizeUTF8(font_, text.c_str(), &w, &h) != 0) return 0;
        return w;
    }
    // Gives how many leading characters fit in `room` pixels, or nothing when SDL_ttf fails, which
    // differs from a count of 0.
    std::optional<int> fittingCharacters(const std::string& text, int room) const override {
        int extent = 0, count = 0;
        if (TTF_MeasureUTF8(font_, text.c_str(), room, &extent, &count) != 0) return std::nullopt;
        return count;
    }
    std::optional<Image> renderLine(const std::string& text, const Color4B& color) const override {
        if (text.empty()) return std::nullopt;
        return toImage(TTF_RenderUTF8_Blended(font_, text.c_str(), SDL_Color{color.r, color.g, color.b, color.a}));
    }

private:
    TTF_Font* font_;
};

std::unique_ptr<Font> SdlFontLoader::open(const std::string& path, int size, int outline) const {
    // Without a successful TTF_Init no font can be opened, and the reason is in unavailable().
    if (!ready_) return nullptr;
    TTF_Font* font = TTF_OpenFont(path.c_str(), size);
    if (!font) return nullptr;
    if (outline > 0) TTF_SetFontOutline(font, outline);
    return std::make_unique<SdlFont>(font);
}

}  // namespace

std::shared_ptr<const PictureDecoder> makeSdlPictureDecoder() { return std::make_shared<SdlPictureDecoder>(); }

std::shared_ptr<const FontLoader> makeSdlFontLoader() { return std::make_shared<SdlFontLoader>(); }

void installSdlBackend(Director& director) {
    director.setPictureDecoder(makeSdlPictureDecoder());
    director.setFontLoader(makeSdlFontLoader());
}

}  // namespace engine
