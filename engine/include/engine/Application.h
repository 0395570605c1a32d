#pragma once
// The game's application object; the host calls it at launch and on background/foreground.
namespace engine {

class Application {
public:
    virtual ~Application() = default;
    virtual void initGLContextAttrs() {}
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
    // The platform could not keep what was written to the data folder (a browser's store
    // full or refused): the files read back this session, but may be gone next time.
    virtual void applicationCouldNotKeepFiles() {}
};

}  // namespace engine
