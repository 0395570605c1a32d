/*
 * Creates the game's application object and gives the caller its ownership.
 */
#include "AppFactory.h"

#include "GameApplication.h"

std::unique_ptr<engine::Application> createApplication() { return std::make_unique<GameApplication>(); }
