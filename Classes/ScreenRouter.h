#pragma once
// Screen changes by name. The screens and the footer ask for the next screen here and never
// include one another; the application object wires every name to the screen it makes.
#include <functional>
#include <map>

#include "engine/Ref.h"
#include "engine/Scene.h"

enum class ScreenName {
    Loading,
    Opening,
    Game,
    Girl,
    GirlBook,
    History,
    Detail,
};

class ScreenRouter {
public:
    using Factory = std::function<engine::RefPtr<engine::Scene>()>;

    static ScreenRouter* getInstance();
    static void destroyInstance();

    void add(ScreenName name, Factory factory);
    // The named screen, newly made; null when the name is not wired or the screen failed.
    engine::RefPtr<engine::Scene> make(ScreenName name) const;
    // Replaces the running scene with the named screen; does nothing when it cannot be made.
    void go(ScreenName name) const;

private:
    std::map<ScreenName, Factory> factories_;
};
