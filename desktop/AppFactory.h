#pragma once
#include <memory>
#include "engine/Application.h"

// The application object the desktop host runs.
std::unique_ptr<engine::Application> createApplication();
