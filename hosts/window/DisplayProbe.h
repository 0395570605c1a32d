#pragma once
// What the window's display offers for drawing.
struct SDL_Window;

// Whether the display draws through a graphics card. An X server without direct rendering (a
// virtual frame buffer, a remote display) offers OpenGL only through Mesa's software
// rasterizer, which costs some 60 MB of memory and 100 ms of start-up for frames that SDL's own
// software renderer draws as fast; displays other than X are taken to have one.
bool displayHasGraphicsCard(SDL_Window* window);

// Whether a window manager runs on the display (one that follows the EWMH, as every desktop's
// does). On a bare X server nobody honours a fullscreen request: the window keeps its size
// while SDL takes it to be the display's. Displays other than X are taken to have one.
bool displayHasWindowManager(SDL_Window* window);
