#pragma once
// The shortest text that reads back as the same double, written as std::to_chars writes it
// (plain or with an exponent, whichever is shorter; plain on a tie). For standard libraries
// without a floating-point std::to_chars.
#include <string>

namespace engine {

std::string shortestRealText(double value);

}  // namespace engine
