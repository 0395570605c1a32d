#pragma once
// The layout check of one screen state: reads what the scene draws (every picture, label and
// rectangle with its place, order and pixels) and the rendered screen, and runs each rule.
#include <vector>

#include "Finding.h"
#include "HeadlessHost.h"
#include "engine/Scene.h"

std::vector<Finding> checkLayout(const std::string& state, engine::HeadlessHost& host, engine::Scene& scene);
