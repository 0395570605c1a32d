#pragma once
// The renderer on SDL2: SDL_RenderGeometry into a window (hardware where available) or
// into an offscreen surface through the software renderer, which needs no display.
// Axis-aligned quads stay axis-aligned so the software renderer can blit them.
#include <memory>
#include <string>
#include <vector>
#include "engine/Renderer.h"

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
    static std::unique_ptr<SdlRenderer> createForWindow(SDL_Window* window, std::string& error);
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
    SDL_Surface* readDesignArea(std::string& error) const;
    bool savePng(const std::string& path, std::string& error) const;

    SDL_Renderer* getSdlRenderer() const { return renderer_; }
    bool isSoftware() const { return software_; }
    // Draw calls since beginFrame.
    size_t getDrawCount() const { return drawCount_; }

    // Fast paths that draw the same pixels for less: fully transparent pictures skipped,
    // fully opaque ones copied without blending, and in the software renderer transparent
    // margins left out of 1:1 blits and pictures drawn at a steady scale blitted from a copy
    // made at that size. On unless BEEFBOWL_RENDER_FAST_PATHS=0 is in the environment.
    void setFastPaths(bool on);
    bool getFastPaths() const { return fastPaths_; }
    // Bytes of the scaled copies held now.
    size_t getScaledCopyBytes() const;

    void drawSolidRect(const AffineTransform& nodeToWorld, const Size& size, const Color4B& color) override;
    void drawQuad(const AffineTransform& nodeToWorld, const TexturedQuad& quad) override;
    void drawTriangles(const Texture* texture, const Vertex* vertices, size_t count, BlendMode blend) override;
    void pushClip(const Rect& worldRect) override;
    void popClip() override;

private:
    SdlRenderer();
    struct PixelRect {
        int x, y, w, h;
    };
    void applyClip();
    void* textureFor(const Texture* texture);
    void drawTurnedFrame(void* texture, const AffineTransform& nodeToWorld, const TexturedQuad& quad);
    bool drawQuadFast(SDL_Texture* texture, const TexturedQuad& quad, const SDL_Vertex* corners, BlendMode& blend);
    void copy(SDL_Texture* texture, const void* source, const void* destination, const Color4B& color, BlendMode blend);
    Vec2 toPixels(Vec2 world) const {
        return {origin_.x + world.x * scale_, origin_.y + (design_.height - world.y) * scale_};
    }

    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* target_ = nullptr;  // offscreen only
    bool software_ = false;
    Size design_{640, 1136};
    float scale_ = 1;
    Vec2 origin_;
    std::vector<PixelRect> clips_;
    bool clippedAway_ = false;
    size_t drawCount_ = 0;
    std::vector<SDL_Vertex> scratch_;
    bool fastPaths_ = true;
    std::unique_ptr<ScaledCopies> scaled_;
    // Lives as long as the SDL renderer; textures' uploaded copies check it.
    std::shared_ptr<char> alive_ = std::make_shared<char>();
};

}  // namespace engine
