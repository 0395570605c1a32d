// The guided first-start tutorial. Placeholder until the tutorial lands.
#include "Game.h"

void Game::tutorial() {}

void Game::showTutorialWindow(const std::string& /*image*/) {}
