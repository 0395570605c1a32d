// A game file reaching SDL: must not compile.
#include <SDL2/SDL_image.h>
