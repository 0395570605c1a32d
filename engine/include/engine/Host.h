#pragma once
// A platform the game runs on: the headless host, the window host, the phone. A host makes
// its files, clock and display view ready, hands the application object the launch, sends it
// to the background and back, steps the engine's frames and delivers the player's input:
// one finger in design points (y up) and the back key.
#include <functional>
#include <string>
#include <vector>
#include "engine/Application.h"
#include "engine/Math.h"

namespace engine {

class View;

// Draws the running scene into a PNG of the design area; false with a reason when it cannot.
// Rendering backends make these for hosts without a screen of their own.
using ShotHandler = std::function<bool(const std::string& path, std::string& error)>;

class Host {
public:
    explicit Host(Application& app) : app_(app) {}
    virtual ~Host() = default;
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    // Makes the platform ready and runs the application's launch step; false when either fails.
    virtual bool launch() = 0;

    // Leaving the app and coming back; a second call in a row does nothing.
    virtual void background();
    virtual void foreground();
    bool inBackground() const { return background_; }

    // The finger. A touch down answers whether a listener took it.
    bool touchDown(Vec2 p);
    void touchMove(Vec2 p);
    void touchUp(Vec2 p);
    // The back key's press and release.
    void keyBack(bool pressed);

    // The engine's display view; null before launch.
    View* view() const;

protected:
    // The writable directory and the resource lookup order.
    static void useFiles(const std::string& dataDir, const std::vector<std::string>& searchPaths);
    // A display view of `frame` pixels, unless one is installed already.
    static void useView(Size frame);
    // The application's launch step: context attributes, then launching.
    bool launchApplication();
    // One frame of `dt` seconds of the engine's loop; none while in the background or after the end.
    void stepFrame(float dt);

private:
    Application& app_;
    bool background_ = false;
};

}  // namespace engine
