#pragma once
// Screen changes by name. The screens and the footer ask for the next screen here and never
// include one another; the application object owns the router and wires every name to the
// screen it makes. Each screen learns the router that made it.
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
    // Makes the named screen; the router passes itself so the screen can change screens too.
    using Factory = std::function<engine::RefPtr<engine::Scene>(const ScreenRouter&)>;

    void add(ScreenName name, Factory factory);
    // The named screen, newly made; null when the name is not wired or the screen failed.
    engine::RefPtr<engine::Scene> make(ScreenName name) const;
    // Replaces the running scene with the named screen; does nothing when it cannot be made.
    void go(ScreenName name) const;

    // For a screen that may have been made without a router (a test or tool building one
    // screen alone): without one, nothing is made and one line says so.
    static engine::RefPtr<engine::Scene> make(const ScreenRouter* router, ScreenName name);
    static void go(const ScreenRouter* router, ScreenName name);

private:
    std::map<ScreenName, Factory> factories_;
};
