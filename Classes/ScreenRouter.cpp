#include "ScreenRouter.h"

#include <memory>

#include "engine/Director.h"
#include "engine/Log.h"

namespace {
std::unique_ptr<ScreenRouter>& instance() {
    static std::unique_ptr<ScreenRouter> router;
    return router;
}
}  // namespace

ScreenRouter* ScreenRouter::getInstance() {
    if (!instance()) instance() = std::make_unique<ScreenRouter>();
    return instance().get();
}

void ScreenRouter::destroyInstance() { instance().reset(); }

void ScreenRouter::add(ScreenName name, Factory factory) { factories_[name] = std::move(factory); }

engine::RefPtr<engine::Scene> ScreenRouter::make(ScreenName name) const {
    const auto found = factories_.find(name);
    if (found == factories_.end() || !found->second) {
        engine::log("no screen wired for %d", static_cast<int>(name));
        return nullptr;
    }
    return found->second();
}

void ScreenRouter::go(ScreenName name) const {
    if (auto next = make(name)) engine::Director::getInstance()->replaceScene(next.get());
}
