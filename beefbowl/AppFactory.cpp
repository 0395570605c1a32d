/*
 * Builds the GameApplication for a language; the caller owns it.
 */
#include "AppFactory.h"

#include "GameApplication.h"

std::unique_ptr<engine::Application> createApplication(Language language) {
    return std::make_unique<GameApplication>(language);
}
