#pragma once
// Draws the running scene offscreen twice, with the renderer's fast paths and without, and
// tells how far apart the two pictures are. The fast renderer draws a few frames first, so
// that pictures at a steady scale are drawn from their scaled copies.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/Director.h"
#include "sdl/SdlRenderer.h"

struct PictureDifference {
    int pixels = 0;      // pixels whose colour differs at all
    int maxChannel = 0;  // the largest difference of one colour channel
    double meanChannel = 0;  // over every channel of every pixel
};

class FastPathCheck {
public:
    // The fast renderer blends with our own vector code, or with SDL's blitters only; it is
    // compared with the renderer without fast paths, or with the fast paths on SDL's blitters.
    enum class Blending { Vectors, Sdl };
    enum class Against { Plain, SdlFastPaths };
    explicit FastPathCheck(Blending blending = Blending::Vectors, Against against = Against::Plain) {
        engine::Size s = engine::Director::getInstance()->getWinSize();
        std::string error;
        fast_ = engine::SdlRenderer::createOffscreen(int(s.width), int(s.height), error);
        plain_ = engine::SdlRenderer::createOffscreen(int(s.width), int(s.height), error);
        if (fast_) {
            fast_->setFastPaths(true);
            fast_->setVectorBlending(blending == Blending::Vectors);
            // Each frame drawn whole, so that what is compared (and counted) is the fast paths' own.
            fast_->setKeepsBackdrop(false);
        }
        if (plain_) {
            plain_->setFastPaths(against == Against::SdlFastPaths);
            plain_->setVectorBlending(false);
            reference_ = against;
        }
    }
    bool ready() const { return fast_ && plain_; }
    engine::SdlRenderer& fast() { return *fast_; }

    // With `keepAs`, a difference leaves both pictures as keepAs-fast.png and keepAs-plain.png
    // (a bare name: in the test output folder).
    PictureDifference compare(const std::string& keepAs = {}) {
        for (int i = 0; i < 3; ++i) draw(*fast_);
        // Fast paths on both sides make the same scaled copies.
        for (int i = reference_ == Against::SdlFastPaths ? 0 : 2; i < 3; ++i) draw(*plain_);
        std::string error;
        SDL_Surface* a = fast_->readDesignArea(error);
        SDL_Surface* b = plain_->readDesignArea(error);
        PictureDifference d;
        double sum = 0;
        if (!a || !b || a->w != b->w || a->h != b->h) {
            d.pixels = -1;
        } else {
            for (int y = 0; y < a->h; ++y) {
                const auto* ra = static_cast<const uint8_t*>(a->pixels) + size_t(y) * a->pitch;
                const auto* rb = static_cast<const uint8_t*>(b->pixels) + size_t(y) * b->pitch;
                for (int x = 0; x < a->w * 4; x += 4) {
                    int m = 0;
                    for (int c = 0; c < 3; ++c) {
                        const int e = std::abs(ra[x + c] - rb[x + c]);
                        m = std::max(m, e);
                        sum += e;
                    }
                    d.pixels += m > 0;
                    d.maxChannel = std::max(d.maxChannel, m);
                }
            }
            d.meanChannel = sum / (double(a->w) * a->h * 3);
            if (d.pixels && !keepAs.empty()) {
                // A bare name goes with the rest of what failing tests leave.
                std::string keep = keepAs.front() == '/' ? keepAs : std::string(BEEFBOWL_TEST_OUTPUT) + "/" + keepAs;
                std::filesystem::create_directories(std::filesystem::path(keep).parent_path());
                IMG_SavePNG(a, (keep + "-fast.png").c_str());
                IMG_SavePNG(b, (keep + "-plain.png").c_str());
            }
        }
        if (a) SDL_FreeSurface(a);
        if (b) SDL_FreeSurface(b);
        return d;
    }

    // How far what `other` holds now is from this check's plain renderer drawing the scene: the
    // largest channel difference, -1 when the pictures cannot be read.
    int compareWith(engine::SdlRenderer& other) {
        draw(*plain_);
        std::string error;
        SDL_Surface* a = other.readDesignArea(error);
        SDL_Surface* b = plain_->readDesignArea(error);
        int most = a && b && a->w == b->w && a->h == b->h ? 0 : -1;
        for (int y = 0; most >= 0 && y < a->h; ++y)
            for (int x = 0; x < a->w * 4; ++x)
                most = std::max(most, std::abs(static_cast<const uint8_t*>(a->pixels)[size_t(y) * a->pitch + x] -
                                               static_cast<const uint8_t*>(b->pixels)[size_t(y) * b->pitch + x]));
        if (a) SDL_FreeSurface(a);
        if (b) SDL_FreeSurface(b);
        return most;
    }

private:
    static void draw(engine::SdlRenderer& r) {
        r.beginFrame();
        engine::Director::getInstance()->drawScene(r);
        r.endFrame();
    }
    std::unique_ptr<engine::SdlRenderer> fast_, plain_;
    Against reference_ = Against::Plain;
};
