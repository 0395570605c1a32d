// The daily prop button and its coupon reward. Placeholder until the relay wiring lands.
#include "Game.h"

void Game::PropButton() {}

void Game::KivADOK(engine::EventCustom* /*event*/) {}
