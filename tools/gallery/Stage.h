#pragma once
// One launch of the game for one gallery state: a fresh engine and data manager, a temporary
// writable directory holding the state's save, and the headless host on the virtual clock
// (60 frames a second, fixed seed, local time UTC+9). The destructor ends it all.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Language.h"
#include "engine/Application.h"
#include "HeadlessHost.h"
#include "engine/Scene.h"
#include "engine/Value.h"

class Game;

class Stage {
public:
    using SceneFactory = std::function<engine::RefPtr<engine::Scene>()>;
    // 2026-01-05 10:00 local time (UTC+9): a Monday morning, day sky.
    static constexpr int64_t kMorning = 1767574800;

    explicit Stage(std::vector<std::string> searchPaths, Language language = Language::Chinese);
    ~Stage();
    // The writable directory of the current launch.
    const std::string& dataDir() const { return dataDir_; }
    Stage(const Stage&) = delete;
    Stage& operator=(const Stage&) = delete;

    // Each launch ends the one before. The whole game from its splash; no save means a first start.
    bool launchGame(const std::optional<engine::ValueMap>& save);
    // The game launched as usual, then straight to one screen (the `--scene` way).
    bool launchScene(const engine::ValueMap& save, SceneFactory factory);

    void wait(double seconds) { host_->wait(seconds); }
    void frames(int n) { host_->frames(n); }
    void tap(engine::Vec2 p) { host_->tap(p); }
    void tap(const engine::Node* node);
    void keyBack() { host_->keyBack(); }
    engine::HeadlessHost& host() { return *host_; }

    // The screen's layer: the running scene's first child.
    engine::Node* layer() const;
    template <class T>
    T* layerAs() const { return dynamic_cast<T*>(layer()); }
    Game* game() const;
    // Follows tags from the screen's layer; null when a step is missing.
    engine::Node* find(std::initializer_list<int> tags) const;

    // A finished tutorial, money enough for anything, no customer due.
    static engine::ValueMap shopSave();

private:
    void end();
    bool start(std::unique_ptr<engine::Application> app, const std::optional<engine::ValueMap>& save);

    std::vector<std::string> searchPaths_;
    Language language_;
    std::string dataDir_;
    std::unique_ptr<engine::Application> app_;
    std::unique_ptr<engine::HeadlessHost> host_;
};
