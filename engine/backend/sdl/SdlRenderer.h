#pragma once
// The renderer on SDL2: SDL_RenderGeometry into a window (hardware where available) or
// into an offscreen surface through the software renderer, which needs no display.
// Axis-aligned quads stay axis-aligned so the software renderer can blit them.
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>
#include "engine/Renderer.h"
#include "engine/Texture.h"

struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;
struct SDL_Vertex;

namespace engine {

class ScaledCopies;

class SdlRenderer : public Renderer {
public:
    // A software renderer drawing into a surface of width x height pixels, one pixel a
    // design point.
    static std::unique_ptr<SdlRenderer> createOffscreen(int width, int height, std::string& error);
    // A window's renderer: SDL's choice (the graphics card where there is one), or its software
    // renderer drawing straight into the window's shared memory, which needs no OpenGL at all.
    enum class WindowDrawing { Default, Software };
    static std::unique_ptr<SdlRenderer> createForWindow(SDL_Window* window, WindowDrawing drawing, std::string& error);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // The design area (in points) shown at `scale` pixels a point, its top-left corner at
    // `origin` in output pixels; outside it nothing is drawn.
    void setViewport(const Size& design, float scale, const Vec2& origin);
    // Clears the whole output (the bars of a letterboxed window included).
    void beginFrame(const Color4B& clear = {0, 0, 0, 255});
    // Shows the frame in the window; nothing for the offscreen target.
    void endFrame();

    // The design area as drawn so far, RGBA; null on failure.
    SDL_Surface* readDesignArea(std::string& error);
    bool savePng(const std::string& path, std::string& error);

    SDL_Renderer* getSdlRenderer() const { return renderer_; }
    bool isSoftware() const { return software_; }
    // Draw calls since beginFrame.
    size_t getDrawCount() const { return drawCount_; }

    // Fast paths that draw the same pixels for less: fully transparent pictures skipped,
    // fully opaque ones copied without blending, and in the software renderer 1:1 blits
    // drawn tile by tile (transparent tiles left out, opaque ones copied), pictures drawn at
    // a steady scale blitted from a copy made at that size, and the frame held until its end
    // so that whatever an opaque picture or rectangle drawn later covers is not drawn (a
    // rectangle only partly covered loses the covered bands). On unless
    // BEEFBOWL_RENDER_FAST_PATHS=0 is in the environment.
    void setFastPaths(bool on);
    bool getFastPaths() const { return fastPaths_; }
    // With the fast paths in the software renderer, pictures blitted 1:1 and translucent
    // rectangles blended by our own vector code (PixelBlend.h) instead of SDL's blitters, to the
    // same pixels. On unless BEEFBOWL_RENDER_FAST_PATHS is 0 (no fast paths) or 1 (SDL's
    // blitters only).
    void setVectorBlending(bool on);
    bool getVectorBlending() const { return vectorBlending_; }
    // Draws of the last frame left out because later ones painted over them.
    size_t getHiddenCount() const { return hiddenCount_; }
    // Pixels of the last frame's draws left out because later opaque ones paint them (of a
    // draw left out whole, every pixel it reaches).
    size_t getCoveredPixels() const { return coveredPixels_; }
    // A window's: with the frame held (software, fast paths), a frame that asks for just what the
    // one shown last asked for is neither drawn nor shown again, and one that differs from it only
    // in some draws is drawn and shown only where those reach, before and now. `redraw` after
    // whatever spoils what the window shows (exposed, resized).
    void setSkipsUnchangedFrames(bool on) { skipUnchanged_ = on; }
    void redraw();
    // Frames not drawn since the renderer was made, for being the same as the one shown.
    uint64_t getUnchangedFrames() const { return unchangedFrames_; }
    // Pixels drawn in the last frame drawn: the whole output, or the parts that changed.
    size_t getRedrawnPixels() const { return redrawnPixels_; }
    // Bytes of the scaled copies held now.
    size_t getScaledCopyBytes() const;
    // With the vector blending: the output as the frame's first draws leave it is kept while the
    // frames after it start with the same draws (the shop's backdrop layers), and those frames
    // start from it instead of drawing them again. On by default.
    void setKeepsBackdrop(bool on);
    // Draws of the last frame drawn that came from the kept backdrop.
    size_t getBackdropDraws() const { return backdropDraws_; }

    // When a picture that can load its pixels again lets go of them: once this renderer holds
    // its copy and has not read them for a second of frames (a window), or as soon as the
    // frame being drawn no longer needs them (a renderer drawing a frame only now and then,
    // such as the headless shot's: its copies and the pixels would otherwise pile up).
    enum class PixelRelease { WhenIdle, AfterLastUse };
    void setPixelRelease(PixelRelease when) { pixelRelease_ = when; }
    // Lets go now of the pixels of every such picture drawn.
    void releasePixels();

    void drawSolidRect(const AffineTransform& nodeToWorld, const Size& size, const Color4B& color) override;
    void drawQuad(const AffineTransform& nodeToWorld, const TexturedQuad& quad) override;
    void drawTriangles(const Texture* texture, const Vertex* vertices, size_t count, BlendMode blend) override;
    void pushClip(const Rect& worldRect) override;
    void popClip() override;

private:
    SdlRenderer();
    struct PixelRect {
        int x = 0, y = 0, w = 0, h = 0;
        bool empty() const { return w <= 0 || h <= 0; }
        bool contains(const PixelRect& r) const {
            return r.x >= x && r.y >= y && r.x + r.w <= x + w && r.y + r.h <= y + h;
        }
        PixelRect intersection(const PixelRect& r) const;
    };
    // A draw held until the end of the frame.
    struct Pending {
        enum class Kind { Quad, Rect, Triangles } kind = Kind::Quad;
        AffineTransform transform;
        TexturedQuad quad;  // a rectangle's size and colour too
        RefPtr<Texture> keep;
        size_t first = 0, count = 0;  // triangles, in pendingVertices_
        PixelRect clip;
        PixelRect reach;  // every pixel it may touch
        // The covers of the draws after it that count for it: covers_[coversFrom, coversAfter).
        size_t coversFrom = 0, coversAfter = 0;
        bool hidden = false;
        std::vector<PixelRect> bands;  // a rectangle partly covered: what is left of it
    };
    // What SDL's software renderer blits for an upright, unmirrored quad: the source pixels and
    // where they land (its corners truncated). Empty for any other quad.
    struct Blit {
        PixelRect source, to;
    };
    static Blit blitOf(const Texture* texture, const SDL_Vertex* corners);
    bool defers() const { return fastPaths_ && software_; }
    void defer(Pending::Kind kind, const AffineTransform& nodeToWorld, const TexturedQuad& quad);
    void deferTriangles(const Texture* texture, const Vertex* vertices, size_t count, BlendMode blend);
    PixelRect pixelBounds(const AffineTransform& nodeToWorld, const Rect& rect) const;
    // Adds to `covers` the rectangles the draw paints fully opaque: none when it leaves anything
    // below showing through, the opaque tiles of a picture blitted 1:1.
    void addOpaqueCovers(const Pending& p, std::vector<PixelRect>& covers) const;
    // The parts of `area` that no cover in force paints over later.
    void uncoveredParts(const PixelRect& area, std::vector<PixelRect>& parts);
    // `source` of `texture` blitted 1:1 with its top-left at `to`, but for the parts painted
    // over later.
    void copyUncovered(SDL_Texture* texture, const PixelRect& source, int toX, int toY, const Color4B& color,
                       BlendMode blend);
    void flush();
    // Reads now what drawing `p` will need of its picture's pixels: its uploaded copy, its coverage.
    void readAhead(const Pending& p);
    // The frame's draws done, and with AfterLastUse the pixels of the pictures drawn let go of.
    void finishFrame();
    SDL_Rect designArea() const;
    void drawSolidRectNow(const AffineTransform& nodeToWorld, const Size& size, const Color4B& color,
                          const std::vector<PixelRect>* bands);
    void drawQuadNow(const AffineTransform& nodeToWorld, const TexturedQuad& quad);
    // A frame stored turned in its sheet, drawn upright: copied turned back.
    static bool turnedBack(const AffineTransform& nodeToWorld, const TexturedQuad& quad);
    // The four vertices SDL is sent: top-left, top-right, bottom-right, bottom-left on screen.
    void quadCorners(const AffineTransform& nodeToWorld, const TexturedQuad& quad, SDL_Vertex* out) const;
    void drawTrianglesNow(const Texture* texture, const Vertex* vertices, size_t count, BlendMode blend);
    void applyClip();
    void setClip(const PixelRect& clip);
    void* textureFor(const Texture* texture);
    bool holdsCopyOf(const Texture* texture) const;
    // Pictures drawn whose pixels are in memory beside the uploaded copy: their pixel reads and
    // the frame those last changed.
    struct Held {
        RefPtr<Texture> texture;
        uint64_t reads = 0, frame = 0;
    };
    void hold(const Texture* texture);
    // Idle for `idleFrames` frames; 0: every picture held, read lately or not.
    void releaseIdlePixels(uint64_t idleFrames);
    void letGo(const Texture* texture);
    void drawTurnedFrame(void* texture, const AffineTransform& nodeToWorld, const TexturedQuad& quad);
    bool drawQuadFast(SDL_Texture* texture, const TexturedQuad& quad, const SDL_Vertex* corners, BlendMode& blend);
    void copy(SDL_Texture* texture, const void* source, const void* destination, const Color4B& color, BlendMode blend);
    bool vectorsDraw() const { return fastPaths_ && vectorBlending_ && software_; }
    // The pixels SDL's software renderer draws into; null when our blending cannot reach them.
    SDL_Surface* drawnSurface() const;
    // The picture blitted 1:1 (blended, or copied untinted) as SDL would blit it; false leaves it
    // to SDL.
    bool blendWithVectors(SDL_Texture* texture, const SDL_Rect* source, const void* destination, const Color4B& color,
                          BlendMode blend);
    // Triangles of a picture blended, each of one colour, as SDL draws them; false leaves them all
    // to SDL. `indices` (three a triangle) or none: the vertices in threes.
    bool trianglesWithVectors(SDL_Texture* texture, const SDL_Vertex* vertices, size_t count, const int* indices);
    bool fillWithVectors(const SDL_Rect& rect, const Color4B& color);
    bool clearWithVectors(const Color4B& color);
    // The clear asked for by beginFrame, done now unless it is still to come.
    void clearNow();
    // What a held draw asks for, and what the frame as a whole does (output, viewport, clear).
    uint64_t drawSignature(const Pending& p) const;
    // The held draws' signatures, each worked out once.
    const std::vector<uint64_t>& signatures();
    // What the output, the viewport and the clear are; the frame's settings add its draw count.
    uint64_t outputSettings() const;
    uint64_t frameSettings() const;
    // The frame starts from the backdrop of its first `from` draws (none: 0), once the parts in
    // `mend` are drawn again from them, and the output after its first `to` draws is kept as the
    // new one (none: to == from).
    struct BackdropPlan {
        size_t from = 0, to = 0;
        std::vector<PixelRect> mend;
    };
    BackdropPlan planBackdrop();
    // How many of the frame's first draws the backdrop stands for: all of its own draws but a
    // few that changed, came or went, whose reach, before and now, goes into `mend`; 0 for none.
    size_t findBackdrop(const std::vector<uint64_t>& now, std::vector<PixelRect>& mend);
    // The surface as it is now kept as the backdrop of the first `draws` held draws.
    void keepBackdrop(size_t draws);
    // The backdrop drawn again in the plan's parts from the frame's draws it now stands for.
    void mendBackdrop(const BackdropPlan& plan);
    // The backdrop known as the one of the first `draws` held draws.
    void standFor(size_t draws);
    // Whether the draw is a picture stretched by SDL now and blitted from its scaled copy later.
    bool awaitsScaledCopy(const Pending& p) const;
    void restoreBackdrop(const PixelRect& area);
    void dropBackdrop();
    // Whether the held frame is the one shown last (remembered as shown otherwise); if it differs
    // from it only in some draws, `changed_` tells where.
    bool showsThisFrameAlready();
    // The area filled as the frame's clear fills it, if the frame is cleared.
    void clearWithin(const PixelRect& area);
    // Rectangles that overlap or touch joined into one, until none do; too many become one.
    static void joinTouching(std::vector<PixelRect>& rects);
    // The held draws from `first` on drawn within `area` only, over the backdrop when `first`
    // is past 0, over the clear otherwise.
    void drawWithin(const PixelRect& area, size_t first);
    void drawPending(const Pending& p, const PixelRect& clip);
    // Whether the draw, clipped further, puts down the same pixels where it still draws.
    bool drawsTheSameClipped(const Pending& p);
    void present();
    Vec2 toPixels(Vec2 world) const {
        return {origin_.x + world.x * scale_, origin_.y + (design_.height - world.y) * scale_};
    }

    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* target_ = nullptr;  // offscreen only
    SDL_Window* window_ = nullptr;   // a window's renderer only
    bool software_ = false;
    Size design_{640, 1136};
    float scale_ = 1;
    Vec2 origin_;
    std::vector<PixelRect> clips_;
    PixelRect clip_;  // the one in force
    bool clippedAway_ = false;
    // A held frame is cleared when it is drawn, and not at all when an opaque draw covers it.
    std::optional<Color4B> clearPending_;
    bool skipUnchanged_ = false;
    // The frame the window shows: its settings, each draw's signature and reach, its surface.
    std::optional<uint64_t> shown_;
    struct ShownDraw {
        uint64_t signature = 0;
        PixelRect reach;
    };
    std::vector<ShownDraw> shownDraws_;
    const void* shownSurface_ = nullptr;
    std::vector<RefPtr<Texture>> shownPictures_;
    // Where the frame being drawn differs from the one shown, in rectangles apart (empty: all),
    // and where the last frame was drawn so (empty: whole).
    std::vector<PixelRect> changed_, redrawn_;
    size_t redrawnPixels_ = 0;
    uint64_t unchangedFrames_ = 0;
    std::vector<Pending> pending_;
    std::vector<uint64_t> signatures_;
    // The kept backdrop: what it was drawn from and its pixels (a copy of the whole surface).
    struct Backdrop {
        uint64_t settings = 0;
        const void* surface = nullptr;
        int width = 0, height = 0;
        std::vector<uint64_t> signatures;  // of its draws; empty: none kept
        std::vector<PixelRect> reaches;
        // Held, so that no other picture can take one's address and pass for it.
        std::vector<RefPtr<Texture>> pictures;
        std::vector<uint8_t> pixels;
        uint64_t lastUsed = 0;  // the frame
    };
    Backdrop backdrop_;
    bool keepsBackdrop_ = true;
    size_t backdropDraws_ = 0;
    // The last frame drawn with the vector blending: its settings and draws.
    uint64_t lastSettings_ = 0;
    std::vector<uint64_t> lastSignatures_;
    // What the held frame's draws paint opaque, the last draw's first; while a draw is drawn, the
    // covers of the draws after it that reach it.
    std::vector<PixelRect> covers_, coversInForce_;
    std::vector<PixelRect> parts_;
    std::vector<Vertex> pendingVertices_;
    size_t drawCount_ = 0;
    size_t hiddenCount_ = 0;
    size_t coveredPixels_ = 0;
    std::vector<SDL_Vertex> scratch_;
    bool fastPaths_ = true;
    bool vectorBlending_ = true;
    std::unique_ptr<ScaledCopies> scaled_;
    std::unordered_map<const Texture*, Held> held_;
    PixelRelease pixelRelease_ = PixelRelease::WhenIdle;
    bool letGoSinceTrim_ = false;
    uint64_t frame_ = 0;
    // Lives as long as the SDL renderer; textures' uploaded copies check it.
    std::shared_ptr<char> alive_ = std::make_shared<char>();
};

}  // namespace engine
