/*
 * Asks the X server behind an SDL window about its extensions and a root window property. Where
 * that cannot be asked, both functions answer true.
 */
#include "DisplayProbe.h"

#include <SDL.h>
#include <SDL_syswm.h>
#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#endif

#include <initializer_list>

bool displayHasGraphicsCard(SDL_Window* window) {
    SDL_SysWMinfo info;
    // SDL_GetWindowWMInfo checks this version and fails when it is not filled in.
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

bool displayHasWindowManager(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info)) return true;
#if defined(SDL_VIDEO_DRIVER_X11)
    if (info.subsystem != SDL_SYSWM_X11) return true;
    // A manager names its own check window on the root window.
    Display* display = info.info.x11.display;
    // True looks up an existing atom without creating it: None means no client has named the
    // property on this server, so no window can carry it.
    Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return false;
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* value = nullptr;
    int status = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type, &format,
                                    &items, &after, &value);
    // A missing property also gives Success, but with type None and no items, so the status alone
    // proves nothing.
    const bool managed = status == Success && type == XA_WINDOW && items == 1;
    if (value) XFree(value);
    return managed;
#else
    return true;
#endif
}
