// The engine's frame step: 1,000 nodes each running a repeat-forever sequence.
#include <benchmark/benchmark.h>
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/Scene.h"

using namespace engine;

static void BM_StepThousandSwayingNodes(benchmark::State& state) {
    Director::resetInstance();
    auto* d = Director::getInstance();
    d->setDisplayView(new View(Size(640, 1136)));
    auto scene = Scene::create();
    d->runWithScene(scene.get());
    const int n = static_cast<int>(state.range(0));
    // One shared curve serves all the nodes; it is relative to a node's position, so it needs no
    // start point of its own.
    BezierConfig sway{{0, 0}, {5, -10}, {10, 0}};
    for (int i = 0; i < n; ++i) {
        auto node = Node::create();
        node->setPosition(float(i % 640), float(i % 1136));
        scene->addChild(node.get(), i % 20 + 24);
        auto there = BezierBy::create(1, sway);
        // Playing the curve and then its reverse brings a node back to where it started, so
        // endless repeats do not let it drift.
        node->runAction(RepeatForever::create(Sequence::create(there, there->reverse()).get()).get());
    }
    for (auto _ : state) d->mainLoop(1.0f / 60);
    // The inverted rate is elapsed time divided by steps times nodes, in seconds: a 50 us step
    // over 1,000 nodes gives 5e-8, printed as 50n.
    state.counters["ns_per_node"] =
        benchmark::Counter(double(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    Director::resetInstance();
}
BENCHMARK(BM_StepThousandSwayingNodes)->Arg(1000)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
