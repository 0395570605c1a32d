#include "sdl/OffscreenShot.h"

#include <memory>
#include "engine/Director.h"
#include "sdl/SdlRenderer.h"

namespace {
struct OffscreenTarget {
    std::unique_ptr<engine::SdlRenderer> renderer;
    int width = 0, height = 0;
};
}  // namespace

namespace engine {

ShotHandler makeOffscreenShotHandler() {
    auto target = std::make_shared<OffscreenTarget>();
    return [target](const std::string& path, std::string& error) {
        auto* director = engine::Director::getInstance();
        engine::Size design = director->getWinSize();
        int w = int(design.width), h = int(design.height);
        // The game sets its design size at launch: keep the target matching it.
        if (!target->renderer || target->width != w || target->height != h) {
            target->renderer = engine::SdlRenderer::createOffscreen(w, h, error);
            // A frame every shot: pictures keep only the renderer's copy between them.
            if (target->renderer) target->renderer->setPixelRelease(SdlRenderer::PixelRelease::AfterLastUse);
            target->width = w;
            target->height = h;
        }
        if (!target->renderer) return false;
        target->renderer->beginFrame();
        director->drawScene(*target->renderer);
        return target->renderer->savePng(path, error);
    };
}

}  // namespace engine
