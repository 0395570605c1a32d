// A game file reaching SDL: must not compile.
#include <SDL_ttf.h>
