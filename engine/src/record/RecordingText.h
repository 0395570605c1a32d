#pragma once
// The recording's spelling of its words and numbers, shared by the writer and the reader.
#include <optional>
#include <string>

namespace engine::recording {

constexpr const char* kMagic = "beefbowl-recording";

// A number as C's hexadecimal float ("%a"): it reads back bit for bit.
std::string exact(double v);
// A finite number in any form strtod reads; nullopt for anything else.
std::optional<double> number(const std::string& text);

std::string toHex(const std::string& bytes);
std::optional<std::string> fromHex(const std::string& hex);

}  // namespace engine::recording
