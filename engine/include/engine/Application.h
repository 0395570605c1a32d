#pragma once
// The game's application object; the host calls it at launch and on background/foreground.
namespace engine {

// Bits of the drawing context: colour, depth and stencil.
struct ContextAttributes {
    int redBits = 8, greenBits = 8, blueBits = 8, alphaBits = 8, depthBits = 0, stencilBits = 0;
    bool operator==(const ContextAttributes&) const = default;
};

class Application {
public:
    virtual ~Application() = default;
    // Asked before the launch; the host keeps the answer (Director::getContextAttributes).
    virtual ContextAttributes initGLContextAttrs() { return {}; }
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
    // The platform could not keep what was written to the data folder (a browser's store
    // full or refused): the files read back this session, but may be gone next time.
    virtual void applicationCouldNotKeepFiles() {}
};

}  // namespace engine
