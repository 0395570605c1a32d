#pragma once
#include <memory>
#include "Language.h"
#include "engine/Application.h"

// The application object the desktop host runs.
std::unique_ptr<engine::Application> createApplication(Language language = Language::Chinese);
