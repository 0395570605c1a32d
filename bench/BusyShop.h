#pragma once
// The play of the shop-frame benchmarks, frame by frame: a full shop served as customers
// come, a fever half way. The native benchmarks (shop_frames_bench.cpp) and the web version's
// bench page (web/BenchPage.cpp) time the same frames.
#include <algorithm>
#include <chrono>
#include <vector>

#include "Mob.h"
#include "ShopFloorBench.h"

namespace busy_shop {

constexpr int kFrames = 6000;             // a hundred seconds of play
// One customer served as often as one arrives, so the seats stay taken; during a fever the
// player serves as fast as they come.
constexpr int kServeEvery = 600;
constexpr int kFeverServeEvery = 10;
constexpr int kFeverAt = 3000;

using Clock = std::chrono::steady_clock;

inline double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const auto k = static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
    return v[std::min(k, v.size() - 1)];
}

// Every dish at level 5, customers served as they come.
class BusyShop : public ShopFloorBench {
public:
    BusyShop() : ShopFloorBench(5) {}

    static Game* game() {
        auto* scene = engine::Director::getInstance()->getRunningScene();
        return scene && scene->getChildrenCount() ? dynamic_cast<Game*>(scene->getChildren().front().get()) : nullptr;
    }
    // The finger over one seated customer's head, as the shop floor passes it on.
    void serveOne() {
        auto* game = BusyShop::game();
        if (!game) return;
        for (const auto& child : game->getChildren()) {
            auto* mob = dynamic_cast<Mob*>(child.get());
            if (!mob || !mob->isPickable()) continue;
            const engine::Rect band = mob->getBoundingBox();
            engine::Vec2 at = game->convertToWorldSpace({band.getMidX(), band.getMidY()});
            engine::Director::getInstance()->getEventDispatcher().dispatchCustomEvent("removeMob", &at);
            return;
        }
    }
    void fever() {
        if (auto* g = game()) g->startFever();
    }
};

inline double microseconds(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

// The play itself, frame by frame: serving, a fever half way.
template <class Draw>
void play(BusyShop& shop, std::vector<double>& updates, Draw&& draw) {
    for (int f = 0; f < kFrames; ++f) {
        const bool fever = DataManager::getInstance()->getFeverFlg();
        if (f % (fever ? kFeverServeEvery : kServeEvery) == 0) shop.serveOne();
        if (f == kFeverAt) shop.fever();
        const auto t0 = Clock::now();
        shop.update();
        updates.push_back(microseconds(Clock::now() - t0));
        draw(f);
    }
}

// Every frame of the play drawn three ways, each draw timed (microseconds): the fast paths
// blending with our own vector code, the fast paths on SDL's blitters, and neither. One
// renderer switched to and fro, so every draw finds the pictures already uploaded.
struct EveryWay {
    std::vector<double> updates, vectors, fast, plain;
};
inline EveryWay playEveryWay(BusyShop& shop) {
    EveryWay frames;
    std::vector<double>* into[] = {&frames.vectors, &frames.fast, &frames.plain};
    for (auto* times : into) times->reserve(kFrames);
    auto timed = [&](int way) {
        shop.renderer->setFastPaths(way != 2);
        shop.renderer->setVectorBlending(way == 0);
        const auto t0 = Clock::now();
        shop.draw();
        into[way]->push_back(microseconds(Clock::now() - t0));
    };
    play(shop, frames.updates, [&](int f) {
        // Taking turns at going first, so none draws into a warmer cache.
        for (int i = 0; i < 3; ++i) timed((f + i) % 3);
    });
    shop.renderer->setFastPaths(true);
    shop.renderer->setVectorBlending(true);
    return frames;
}

}  // namespace busy_shop
