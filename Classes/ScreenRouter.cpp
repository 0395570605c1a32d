/*
 * Keeps one factory for each screen name and builds a fresh scene on request. The static overloads
 * check the router pointer, then hand over to the member functions, so a missing router or an
 * unwired name ends in a log line.
 */
#include "ScreenRouter.h"

#include "engine/Director.h"
#include "engine/Log.h"

void ScreenRouter::add(ScreenName name, Factory factory) { factories_[name] = std::move(factory); }

engine::RefPtr<engine::Scene> ScreenRouter::make(ScreenName name) const {
    const auto found = factories_.find(name);
    // An empty std::function counts as unwired, since calling one would throw.
    if (found == factories_.end() || !found->second) {
        engine::log("no screen wired for %d", static_cast<int>(name));
        return nullptr;
    }
    return found->second(*this);
}

void ScreenRouter::go(ScreenName name) const {
    if (auto next = make(name)) engine::Director::getInstance()->replaceScene(next.get());
}

engine::RefPtr<engine::Scene> ScreenRouter::make(const ScreenRouter* router, ScreenName name) {
    if (!router) {
        engine::log("no router is wired; screen %d not made", static_cast<int>(name));
        return nullptr;
    }
    return router->make(name);
}

void ScreenRouter::go(const ScreenRouter* router, ScreenName name) {
    if (!router) {
        engine::log("no router is wired; staying on this screen instead of %d", static_cast<int>(name));
        return;
    }
    router->go(name);
}
