#include "LayoutCheck.h"

std::vector<Finding> checkLayout(const std::string&, engine::HeadlessHost&, engine::Scene&) { return {}; }
