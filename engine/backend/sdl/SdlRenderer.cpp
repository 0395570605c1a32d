/*
 * Draws rectangles, textured quads and triangles through SDL, in a window or an offscreen surface,
 * and reads the result back as a surface or a PNG. A frame starts at beginFrame, which takes its
 * outermost clip from the viewport, so setViewport comes first. Each draw call is then held while
 * defers() is true or drawn at once by its "Now" counterpart. endFrame draws what is held, or
 * drops it when the window already shows the same frame; readDesignArea and savePng finish the
 * held draws themselves. Uploaded pictures live in the textures' handles, tied to their renderer
 * by alive_, while held_ tracks whose pixels can be let go.
 */
#include "sdl/SdlRenderer.h"

#include <SDL.h>
#include <png.h>

#include <cerrno>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <csetjmp>
#include <cstdio>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include "ScaledCopies.h"
#include "SdlBlend.h"
#include "engine/Texture.h"

namespace engine {

namespace {
// SDL's blitters are fastest between surfaces of this layout.
constexpr Uint32 kPixelFormat = SDL_PIXELFORMAT_ARGB8888;

// Room for the pictures kept scaled: the full shop's customers and counter need about 5 MiB.
constexpr size_t kScaledCopyBudget = 16u << 20;

// Pixels of an uploaded picture not read for this many frames are let go of (when they can be
// loaded again): by then the fast paths have worked out what they need of it.
constexpr uint64_t kIdlePixelFrames = 60;

SDL_Color sdlColor(const Color4B& c) { return SDL_Color{c.r, c.g, c.b, c.a}; }

// The uploaded copy of a texture in one SDL renderer.
struct SdlTextureHandle : Texture::Handle {
    SDL_Texture* texture = nullptr;
    // Expires when the renderer resets alive_, so a handle that outlives its renderer does not
    // destroy a texture already gone with it.
    std::weak_ptr<char> owner;
    // The texture's version at the time of the upload; a different one now means the copy is out
    // of date.
    uint64_t version = 0;
    int width = 0, height = 0;
    ~SdlTextureHandle() override {
        // A destroyed renderer took its textures with it.
        if (!owner.expired() && texture) SDL_DestroyTexture(texture);
    }
};

// Rows of a shot read and written this many at a time.
constexpr int kPngBandRows = 64;

// `readRows(y, n)` gives rows y to y + n - 1 as packed RGB, null when it cannot.
template <class ReadRows>
bool writeFastPng(FILE* out, png_uint_32 width, png_uint_32 height, ReadRows& readRows) {
    // Writes an 8-bit RGB file band by band and leaves closing `out` to the caller. The info
    // struct is only made when the write struct was, so the one check on `info` covers both
    // failures.
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // libpng reports an error by jumping back here, so both structs are released at this one
    // place. Neither pointer changes after this point, which keeps their values good after the
    // jump.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, out);
    png_set_compression_level(png, 1);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (png_uint_32 y = 0; y < height; y += kPngBandRows) {
        // The last band holds what is left: 150 rows go as 64, 64 and 22.
        const png_uint_32 rows = std::min<png_uint_32>(kPngBandRows, height - y);
        const uint8_t* rgb = readRows(int(y), int(rows));
        if (!rgb) {
            png_destroy_write_struct(&png, &info);
            return false;
        }
        for (png_uint_32 i = 0; i < rows; ++i) png_write_row(png, rgb + size_t(i) * width * 3);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

// Pictures are converted and uploaded this many bytes at a time, so that a large sheet is not
// held a third time while it goes up.
constexpr size_t kUploadBandBytes = 256u << 10;

// Fails at the first band that cannot be converted or uploaded, which may leave the target partly
// written. The image must not be empty, as its width divides the band size.
bool upload(SDL_Texture* target, const Image& image) {
    const int pitch = image.width * 4;
    // A picture 1024 pixels wide has 4096 bytes a row, so 64 rows go at a time. A row longer than
    // a whole band would give 0 and the loop would never advance, hence at least 1.
    const int bandRows = std::max(1, int(kUploadBandBytes / size_t(pitch)));
    std::vector<uint8_t> converted(size_t(pitch) * size_t(std::min(bandRows, image.height)));
    for (int y = 0; y < image.height; y += bandRows) {
        const SDL_Rect band{0, y, image.width, std::min(bandRows, image.height - y)};
        if (SDL_ConvertPixels(band.w, band.h, SDL_PIXELFORMAT_RGBA32, image.row(y), image.pitch(), kPixelFormat,
                              converted.data(), pitch) != 0 ||
            SDL_UpdateTexture(target, &band, converted.data(), pitch) != 0)
            return false;
    }
    return true;
}
}  // namespace

SdlRenderer::SdlRenderer() : scaled_(std::make_unique<ScaledCopies>(kScaledCopyBudget)) {
    // Unset, or any value but 0 and 1, leaves both on. With 0 the vector flag stays true but has
    // no effect, since vectorsDraw() also asks for the fast paths.
    const char* env = std::getenv("BEEFBOWL_RENDER_FAST_PATHS");
    fastPaths_ = !(env && std::strcmp(env, "0") == 0);
    vectorBlending_ = !(env && std::strcmp(env, "1") == 0);
}

std::unique_ptr<SdlRenderer> SdlRenderer::createOffscreen(int width, int height, std::string& error) {
    if (width <= 0 || height <= 0) {
        error = "offscreen target needs a size";
        return nullptr;
    }
    // The constructor is private, out of make_unique's reach. On the early returns below, the
    // destructor frees whatever was made so far.
    std::unique_ptr<SdlRenderer> r(new SdlRenderer());
    r->target_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, kPixelFormat);
    if (!r->target_) {
        error = std::string("cannot make the offscreen surface: ") + SDL_GetError();
        return nullptr;
    }
    r->renderer_ = SDL_CreateSoftwareRenderer(r->target_);
    if (!r->renderer_) {
        error = std::string("cannot make the software renderer: ") + SDL_GetError();
        return nullptr;
    }
    r->software_ = true;
    r->setViewport(Size(float(width), float(height)), 1, Vec2());
    return r;
}

std::unique_ptr<SdlRenderer> SdlRenderer::createForWindow(SDL_Window* window, WindowDrawing drawing,
                                                        std::string& error) {
    std::unique_ptr<SdlRenderer> r(new SdlRenderer());
    r->window_ = window;
    if (drawing == WindowDrawing::Software) {
        // Otherwise SDL would show the software renderer's frames through an OpenGL texture.
        SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
        r->renderer_ = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    // Reached when software drawing was not asked for or could not be had; SDL's software renderer
    // is the last resort if the accelerated one fails too.
    if (!r->renderer_) r->renderer_ = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!r->renderer_) r->renderer_ = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!r->renderer_) {
        error = std::string("cannot make a renderer for the window: ") + SDL_GetError();
        return nullptr;
    }
    // What SDL really gave decides software_, not what was asked for, as the attempts above can
    // end in either kind.
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(r->renderer_, &info) == 0) r->software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    return r;
}

// The order matters. alive_ goes before the SDL renderer, so that handles destroyed later, those
// of the textures in held_ among them, find their owner expired. The target surface goes last
// because the renderer draws into it.
SdlRenderer::~SdlRenderer() {
    scaled_.reset();
    alive_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (target_) SDL_FreeSurface(target_);
}

// World y runs up and pixel y down. With a design height of 1136, scale 0.5 and origin (10, 0),
// toPixels puts world (100, 136) at x = 10 + 50 = 60 and y = (1136 - 136) * 0.5 = 500. A scale of
// 0 or less becomes 1.
void SdlRenderer::setViewport(const Size& design, float scale, const Vec2& origin) {
    design_ = design;
    scale_ = scale > 0 ? scale : 1;
    origin_ = origin;
}

void SdlRenderer::beginFrame(const Color4B& clear) {
    ++frame_;
    pending_.clear();
    signatures_.clear();
    pendingVertices_.clear();
    drawCount_ = 0;
    scaled_->beginFrame();
    SDL_RenderSetClipRect(renderer_, nullptr);
    clearPending_ = clear;
    // A held frame leaves its clear pending, to be done or dropped once its draws are known.
    if (!defers()) clearNow();
    clips_.clear();
    // The design area is the outermost clip: the bars stay clear.
    clips_.push_back({int(std::lround(origin_.x)), int(std::lround(origin_.y)),
                      int(std::lround(design_.width * scale_)), int(std::lround(design_.height * scale_))});
    applyClip();
}

void SdlRenderer::clearNow() {
    if (!clearPending_) return;
    const Color4B c = *clearPending_;
    // Reset before clearing, so that a second call in the same frame does nothing.
    clearPending_.reset();
    if (vectorsDraw() && clearWithVectors(c)) return;
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderClear(renderer_);
}

void SdlRenderer::endFrame() {
    // The same frame is already in the window: everything held is dropped, the clear included, so
    // that nothing of it is left to be drawn later.
    if (showsThisFrameAlready()) {
        pending_.clear();
        signatures_.clear();
        pendingVertices_.clear();
        clearPending_.reset();
        ++unchangedFrames_;
    } else {
        finishFrame();
        if (!target_) present();
    }
    // Runs for skipped frames too, so idle pictures keep ageing while the window shows a still
    // picture.
    releaseIdlePixels(kIdlePixelFrames);
}

void SdlRenderer::finishFrame() {
    // The held draws go first, since they may still need the pixels that are let go of next.
    flush();
    if (pixelRelease_ == PixelRelease::AfterLastUse) releaseIdlePixels(0);
}

void SdlRenderer::applyClip() {
    // With more pops than pushes even the design area is gone from the stack, and the whole output
    // becomes the clip.
    if (clips_.empty()) {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer_, &w, &h);
        setClip({0, 0, w, h});
        return;
    }
    setClip(clips_.back());
}

void SdlRenderer::setClip(const PixelRect& c) {
    clip_ = c;
    // Clips that do not meet have a negative size. The draw calls test this flag and return before
    // counting or holding anything; SDL is given 0 instead of the negative size.
    clippedAway_ = c.w <= 0 || c.h <= 0;
    SDL_Rect r{c.x, c.y, std::max(0, c.w), std::max(0, c.h)};
    SDL_RenderSetClipRect(renderer_, &r);
}

void SdlRenderer::pushClip(const Rect& worldRect) {
    // The world's top edge is its largest y, so the top-left pixel corner comes from the smallest
    // x and the largest y.
    Vec2 a = toPixels({worldRect.getMinX(), worldRect.getMaxY()});
    Vec2 b = toPixels({worldRect.getMaxX(), worldRect.getMinY()});
    int x0 = int(std::lround(a.x)), y0 = int(std::lround(a.y)), x1 = int(std::lround(b.x)), y1 = int(std::lround(b.y));
    // Cut to the clip below, so a nested clip never reaches outside its parent. Pushing x from 80
    // to 150 inside a parent from 0 to 100 leaves 80 to 100, 20 wide; pushing 120 to 150 leaves
    // 120 to 100, a width of -20 that draws nothing.
    if (!clips_.empty()) {
        const PixelRect& p = clips_.back();
        x0 = std::max(x0, p.x);
        y0 = std::max(y0, p.y);
        x1 = std::min(x1, p.x + p.w);
        y1 = std::min(y1, p.y + p.h);
    }
    clips_.push_back({x0, y0, x1 - x0, y1 - y0});
    applyClip();
}

void SdlRenderer::popClip() {
    if (!clips_.empty()) clips_.pop_back();
    applyClip();
}

// Gives the SDL texture for a picture, null when there are no pixels to upload or SDL fails. A
// current copy is returned as it is, an outdated one of the same size is refilled, and otherwise a
// new one is made and handed to the texture's handle.
void* SdlRenderer::textureFor(const Texture* texture) {
    auto* h = dynamic_cast<SdlTextureHandle*>(texture->getHandle());
    // An SDL texture works only with the renderer that made it, so a handle left by another
    // renderer does not count. An expired owner locks to null, which never equals alive_.
    const bool mine = h && h->owner.lock() == alive_;
    // Checked before getImage is called, so a picture whose pixels were let go of is drawn from
    // its copy without needing them.
    if (mine && h->version == texture->getVersion()) {
        hold(texture);
        return h->texture;
    }
    const Image& image = texture->getImage();
    if (image.empty()) return nullptr;
    // If refilling fails, a fresh texture is tried below rather than giving up.
    if (mine && h->width == image.width && h->height == image.height && upload(h->texture, image)) {
        h->version = texture->getVersion();
        hold(texture);
        return h->texture;
    }
    // The software renderer's streaming textures lend our blending their pixels.
    SDL_Texture* t = SDL_CreateTexture(renderer_, kPixelFormat,
                                       software_ ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC,
                                       image.width, image.height);
    if (!t) return nullptr;
    if (!upload(t, image)) {
        SDL_DestroyTexture(t);
        return nullptr;
    }
    auto handle = std::make_unique<SdlTextureHandle>();
    handle->texture = t;
    handle->owner = alive_;
    handle->version = texture->getVersion();
    handle->width = image.width;
    handle->height = image.height;
    texture->setHandle(std::move(handle));
    hold(texture);
    return t;
}

bool SdlRenderer::holdsCopyOf(const Texture* texture) const {
    auto* h = dynamic_cast<SdlTextureHandle*>(texture->getHandle());
    return h && h->owner.lock() == alive_ && h->version == texture->getVersion();
}

void SdlRenderer::hold(const Texture* texture) {
    // try_emplace leaves an entry already there untouched, so drawing a picture again does not
    // restart its idle count; only new pixel reads do that.
    if (texture->canReleasePixels() && texture->holdsPixels())
        held_.try_emplace(texture, Held{RefPtr<Texture>(const_cast<Texture*>(texture)), texture->getPixelReads(), frame_});
}

void SdlRenderer::releaseIdlePixels(uint64_t idleFrames) {
    for (auto it = held_.begin(); it != held_.end();) {
        Held& held = it->second;
        const Texture* t = held.texture.get();
        // A picture read since the last look starts its count again. Read last at frame 100 with
        // 60 idle frames allowed, it is let go of at frame 160. With idleFrames 0 this branch is
        // skipped and the next one takes every entry.
        if (idleFrames && t->getPixelReads() != held.reads) {
            held.reads = t->getPixelReads();
            held.frame = frame_;
        } else if (frame_ - held.frame >= idleFrames || t->getReferenceCount() == 1) {
            // Without a current uploaded copy the pixels are still needed for the next upload, so
            // they stay. The entry goes either way, and textureFor adds it again at the next draw.
            // A reference count of 1 means held_ alone kept the texture, and erasing it frees it.
            if (holdsCopyOf(t)) letGo(t);
            it = held_.erase(it);
            continue;
        }
        ++it;
    }
#ifdef __GLIBC__
    // Pictures are large blocks the allocator keeps for reuse; hand them back to the system.
    if (letGoSinceTrim_) malloc_trim(0);
#endif
    letGoSinceTrim_ = false;
}

void SdlRenderer::letGo(const Texture* texture) {
    if (!texture->canReleasePixels() || !texture->holdsPixels()) return;
    texture->releasePixels();
    // Remembered so that the heap is trimmed once after a round of releases, not for each picture.
    letGoSinceTrim_ = true;
}

void SdlRenderer::releasePixels() {
    // Held draws may still have to read the pixels, so they are drawn before any are let go of.
    flush();
    releaseIdlePixels(0);
}

void SdlRenderer::drawSolidRect(const AffineTransform& m, const Size& size, const Color4B& color) {
    if (clippedAway_ || color.a == 0 || size.width <= 0 || size.height <= 0) return;
    ++drawCount_;
    if (defers()) {
        defer(Pending::Kind::Rect, m, TexturedQuad{nullptr, Rect(Vec2(), size), {}, false, false, false, color});
        return;
    }
    drawSolidRectNow(m, size, color, nullptr);
}

// Draws the whole rectangle when `bands` is null, otherwise just the given pixel rectangles, which
// are used as they are without the transform.
void SdlRenderer::drawSolidRectNow(const AffineTransform& m, const Size& size, const Color4B& color,
                                   const std::vector<PixelRect>* bands) {
    SDL_Color c = sdlColor(color);
    Vec2 corners[4] = {m.apply({0, size.height}), m.apply({size.width, size.height}), m.apply({size.width, 0}),
                       m.apply({0, 0})};
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        Vec2 p = toPixels(corners[i]);
        v[i] = SDL_Vertex{SDL_FPoint{p.x, p.y}, c, SDL_FPoint{0, 0}};
    }
    static const int indices[6] = {0, 1, 2, 0, 2, 3};
    const bool vectors = vectorsDraw();
    // Only for an unturned, unmirrored rectangle, where v[0] is its top-left corner and v[2] its
    // bottom-right. From x 10.6 to 20.9 it starts at 10 and is 10 wide; from 10.6 to 11.2 the
    // width truncates to 0 and is raised to 1.
    if (!bands && vectors && m.b == 0 && m.c == 0 && m.a > 0 && m.d > 0) {
        // SDL fills an upright rectangle from its first corner, its size truncated.
        const SDL_FPoint a = v[0].position, b = v[2].position;
        if (fillWithVectors({int(a.x), int(a.y), std::max(int(b.x - a.x), 1), std::max(int(b.y - a.y), 1)}, color)) return;
    }
    SDL_SetRenderDrawBlendMode(renderer_, color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    if (!bands) {
        SDL_RenderGeometry(renderer_, nullptr, v, 4, indices, 6);
        return;
    }
    // The parts of the rectangle left uncovered, filled as SDL fills the whole one.
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    for (const PixelRect& b : *bands) {
        SDL_Rect r{b.x, b.y, b.w, b.h};
        if (!vectors || !fillWithVectors(r, color)) SDL_RenderFillRect(renderer_, &r);
    }
}

void SdlRenderer::drawQuad(const AffineTransform& m, const TexturedQuad& q) {
    if (clippedAway_ || q.color.a == 0 || q.rect.size.width <= 0 || q.rect.size.height <= 0) return;
    if (!q.texture) {
        // Without a texture the quad is a plain rectangle. The solid draw starts at the local
        // origin, so the quad's own origin goes into the transform.
        drawSolidRect(m * AffineTransform::translation(q.rect.origin.x, q.rect.origin.y), q.rect.size, q.color);
        return;
    }
    ++drawCount_;
    if (defers()) {
        defer(Pending::Kind::Quad, m, q);
        return;
    }
    drawQuadNow(m, q);
}

// Tries the special ways first: a turned frame copied upright, then the fast paths, then the
// vector blending for alpha blends, and SDL's geometry for whatever they leave.
void SdlRenderer::drawQuadNow(const AffineTransform& m, const TexturedQuad& q) {
    auto* t = static_cast<SDL_Texture*>(textureFor(q.texture));
    if (!t) return;
    if (turnedBack(m, q)) {
        drawTurnedFrame(t, m, q);
        return;
    }
    SDL_Vertex v[4];
    quadCorners(m, q, v);
    BlendMode blend = q.blend;
    // `blend` is passed by reference, so even when this returns false the steps below use the mode
    // it leaves behind.
    if (fastPaths_ && drawQuadFast(t, q, v, blend)) return;
    static const int indices[6] = {0, 1, 2, 0, 2, 3};
    if (blend == BlendMode::Alpha && vectorsDraw() && trianglesWithVectors(t, v, 6, indices)) return;
    SDL_SetTextureBlendMode(t, sdlBlend(blend));
    SDL_RenderGeometry(renderer_, t, v, 4, indices, 6);
}

bool SdlRenderer::turnedBack(const AffineTransform& m, const TexturedQuad& q) { return q.rotated && m.isAxisAligned(); }

void SdlRenderer::quadCorners(const AffineTransform& m, const TexturedQuad& q, SDL_Vertex* out) const {
    const float tw = float(q.texture->getPixelsWide()), th = float(q.texture->getPixelsHigh());
    const Rect& s = q.source;
    // Texture point of a corner given as fractions of the picture (u right, v up).
    auto texAt = [&](float u, float v) {
        if (q.flipX) u = 1 - u;
        if (q.flipY) v = 1 - v;
        float px = u * s.size.width, py = (1 - v) * s.size.height;
        // source.size is the upright size, also for a frame stored turned. For a source at (10,
        // 20) of 30 by 40, the top-left corner reads (10, 20) and the bottom-right (40, 60).
        // Stored turned, the region is 40 wide and 30 high, and the same corners read (50, 20) and
        // (10, 50).
        Vec2 p = q.rotated ? Vec2(s.origin.x + s.size.height - py, s.origin.y + px) : Vec2(s.origin.x + px, s.origin.y + py);
        return SDL_FPoint{p.x / tw, p.y / th};
    };
    const Rect& r = q.rect;
    // Top-left, top-right, bottom-right, bottom-left on screen.
    const Vec2 corners[4] = {{r.getMinX(), r.getMaxY()}, {r.getMaxX(), r.getMaxY()}, {r.getMaxX(), r.getMinY()},
                             {r.getMinX(), r.getMinY()}};
    const float us[4] = {0, 1, 1, 0}, vs[4] = {1, 1, 0, 0};
    SDL_Color c = sdlColor(q.color);
    for (int i = 0; i < 4; ++i) {
        Vec2 p = toPixels(m.apply(corners[i]));
        out[i] = SDL_Vertex{SDL_FPoint{p.x, p.y}, c, texAt(us[i], vs[i])};
    }
}

// The software renderer blits an axis-aligned quad by the bounds of its texture
// coordinates, which loses a frame stored turned in its sheet: copy it turned back.
void SdlRenderer::drawTurnedFrame(void* texture, const AffineTransform& m, const TexturedQuad& q) {
    auto* t = static_cast<SDL_Texture*>(texture);
    const Rect& r = q.rect;
    Vec2 a = toPixels(m.apply({r.getMinX(), r.getMinY()})), b = toPixels(m.apply({r.getMaxX(), r.getMaxY()}));
    // Sorted because the y flip and any mirroring in the transform can swap the two corners.
    float x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x), y0 = std::min(a.y, b.y), y1 = std::max(a.y, b.y);
    float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2, w = x1 - x0, h = y1 - y0;
    // A mirror on screen is a flip of the picture; the picture's x runs down the stored
    // region and its y across it.
    bool flipX = q.flipX != (m.a < 0), flipY = q.flipY != (m.d < 0);
    int flip = (flipX ? SDL_FLIP_VERTICAL : 0) | (flipY ? SDL_FLIP_HORIZONTAL : 0);
    SDL_Rect src{int(q.source.origin.x), int(q.source.origin.y), int(q.source.size.height), int(q.source.size.width)};
    // SDL turns the copy about the centre of dst, so dst has the stored shape, h wide and w high,
    // around the quad's centre. A 30 by 40 quad centred at (100, 100) gives {80, 85, 40, 30},
    // which after the quarter turn covers x 85 to 115 and y 80 to 120.
    SDL_FRect dst{cx - h / 2, cy - w / 2, h, w};
    SDL_SetTextureColorMod(t, q.color.r, q.color.g, q.color.b);
    SDL_SetTextureAlphaMod(t, q.color.a);
    SDL_SetTextureBlendMode(t, sdlBlend(q.blend));
    SDL_RenderCopyExF(renderer_, t, &src, &dst, -90, nullptr, SDL_RendererFlip(flip));
    // The tint belongs to the SDL texture, which later draws share, so it is set back to neutral.
    SDL_SetTextureColorMod(t, 255, 255, 255);
    SDL_SetTextureAlphaMod(t, 255);
}

void SdlRenderer::drawTriangles(const Texture* texture, const Vertex* vertices, size_t count, BlendMode blend) {
    if (clippedAway_ || count < 3) return;
    // Vertices that do not complete a triangle are dropped: 8 become 6.
    count -= count % 3;
    ++drawCount_;
    if (defers()) {
        deferTriangles(texture, vertices, count, blend);
        return;
    }
    drawTrianglesNow(texture, vertices, count, blend);
}

void SdlRenderer::drawTrianglesNow(const Texture* texture, const Vertex* vertices, size_t count, BlendMode blend) {
    SDL_Texture* t = texture ? static_cast<SDL_Texture*>(textureFor(texture)) : nullptr;
    // A picture that cannot be had is left out, not drawn as plain coloured triangles.
    if (texture && !t) return;
    // Vertex texture coordinates are in pixels and SDL wants fractions of the picture; without a
    // texture they are divided by 1.
    const float tw = texture ? float(texture->getPixelsWide()) : 1, th = texture ? float(texture->getPixelsHigh()) : 1;
    scratch_.resize(count);
    for (size_t i = 0; i < count; ++i) {
        Vec2 p = toPixels(vertices[i].position);
        scratch_[i] = SDL_Vertex{SDL_FPoint{p.x, p.y}, sdlColor(vertices[i].color),
                                 SDL_FPoint{vertices[i].texCoord.x / tw, vertices[i].texCoord.y / th}};
    }
    if (t && blend == BlendMode::Alpha && vectorsDraw() && trianglesWithVectors(t, scratch_.data(), count, nullptr)) return;
    if (t) SDL_SetTextureBlendMode(t, sdlBlend(blend));
    else SDL_SetRenderDrawBlendMode(renderer_, sdlBlend(blend));
    SDL_RenderGeometry(renderer_, t, scratch_.data(), int(count), nullptr, 0);
}

// Must round just as beginFrame does for the outermost clip, or a shot would lose a row of the
// design area or take in one of the bars.
SDL_Rect SdlRenderer::designArea() const {
    return SDL_Rect{int(std::lround(origin_.x)), int(std::lround(origin_.y)), int(std::lround(design_.width * scale_)),
                    int(std::lround(design_.height * scale_))};
}

// The caller owns the returned surface and frees it.
SDL_Surface* SdlRenderer::readDesignArea(std::string& error) {
    finishFrame();
    const SDL_Rect area = designArea();
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, area.w, area.h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!out) {
        error = SDL_GetError();
        return nullptr;
    }
    SDL_RenderFlush(renderer_);
    if (SDL_RenderReadPixels(renderer_, &area, SDL_PIXELFORMAT_RGBA32, out->pixels, out->pitch) != 0) {
        error = std::string("cannot read the frame: ") + SDL_GetError();
        SDL_FreeSurface(out);
        return nullptr;
    }
    // The picture is opaque whatever alpha the target kept.
    for (int y = 0; y < out->h; ++y) {
        // Rows are stepped by the surface's pitch, which may exceed its width in bytes. RGBA32
        // names the byte order in memory, so alpha is the fourth byte on any machine.
        auto* row = static_cast<uint8_t*>(out->pixels) + size_t(y) * out->pitch;
        for (int x = 0; x < out->w; ++x) row[x * 4 + 3] = 255;
    }
    return out;
}

// libpng at its fastest compression: a shot is looked at, not shipped. The frame is read a
// band of rows at a time, straight into the PNG's RGB, rather than copied whole twice.
bool SdlRenderer::savePng(const std::string& path, std::string& error) {
    finishFrame();
    // SDL queues its drawing commands; they have to be carried out before pixels are read.
    SDL_RenderFlush(renderer_);
    const SDL_Rect area = designArea();
    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    // One buffer serves every band: 640 pixels wide, it takes 640 * 3 * 64 = 122880 bytes. The
    // pointer readRows returns holds good only until its next call, and writeFastPng writes all
    // the rows of a band before asking for another.
    std::vector<uint8_t> band(size_t(area.w) * 3 * kPngBandRows);
    std::string readError;
    auto readRows = [&](int y, int rows) -> const uint8_t* {
        const SDL_Rect r{area.x, area.y + y, area.w, rows};
        if (SDL_RenderReadPixels(renderer_, &r, SDL_PIXELFORMAT_RGB24, band.data(), area.w * 3) == 0) return band.data();
        readError = std::string("cannot read the frame: ") + SDL_GetError();
        return nullptr;
    };
    bool ok = writeFastPng(out, png_uint_32(area.w), png_uint_32(area.h), readRows);
    // fclose stands first so that the file is closed even when writing failed. It also counts as a
    // failure itself, since buffered data may reach the disk only then.
    ok = std::fclose(out) == 0 && ok;
    // A failed read of the frame is reported as such; anything else is put down to writing the
    // file. A failed shot can leave an incomplete file at `path`.
    if (!ok) error = readError.empty() ? "cannot write " + path : readError;
    return ok;
}

}  // namespace engine
