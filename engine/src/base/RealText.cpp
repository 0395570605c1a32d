#include "engine/RealText.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace engine {

std::string shortestRealText(double value) {
    if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    std::string sign = std::signbit(value) ? "-" : "";
    double magnitude = std::fabs(value);
    if (magnitude == 0) return sign + "0";

    // The fewest significant digits that read back exactly: "d.ddde±x".
    char buf[64];
    for (int precision = 0; precision <= 17; ++precision) {
        std::snprintf(buf, sizeof buf, "%.*e", precision, magnitude);
        if (std::strtod(buf, nullptr) == magnitude) break;
    }
    std::string scientific = buf;
    std::size_t e = scientific.find('e');
    std::string digits = scientific.substr(0, 1) + (e > 2 ? scientific.substr(2, e - 2) : "");
    int exponent = std::atoi(scientific.c_str() + e + 1);
    int count = int(digits.size());

    // The same digits without an exponent. Past the last significant digit a whole number is
    // written exactly, as printf's %f writes it.
    std::string plain;
    if (exponent >= count - 1) {
        std::snprintf(buf, sizeof buf, "%.0f", magnitude);
        plain = buf;
    } else if (exponent < 0) {
        plain = "0." + std::string(std::size_t(-exponent - 1), '0') + digits;
    } else {
        plain = digits.substr(0, std::size_t(exponent + 1)) + "." + digits.substr(std::size_t(exponent + 1));
    }
    return sign + (plain.size() <= scientific.size() ? plain : scientific);
}

}  // namespace engine
