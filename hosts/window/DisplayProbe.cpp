#include "DisplayProbe.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <initializer_list>

bool displayHasGraphicsCard(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info)) return true;
#if defined(SDL_VIDEO_DRIVER_X11)
    if (info.subsystem != SDL_SYSWM_X11) return true;
    // Mesa's drivers reach the card through DRI3 or DRI2; NVIDIA's through its own extension.
    int opcode = 0, event = 0, error = 0;
    for (const char* extension : {"DRI3", "DRI2", "NV-GLX"})
        if (XQueryExtension(info.info.x11.display, extension, &opcode, &event, &error)) return true;
    return false;
#else
    return true;
#endif
}
