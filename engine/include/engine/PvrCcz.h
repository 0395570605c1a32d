#pragma once
// The sheet texture container: "CCZ!" header, one zlib stream, inside it a version-3 PVR
// texture of straight RGBA8888 (docs/formats.md).
#include <cstdint>
#include <optional>
#include <string>
#include "engine/Image.h"

namespace engine {

// Largest texture side accepted; anything larger is a damaged or hostile file.
constexpr int kMaxTextureSide = 8192;

struct PictureSize {
    int width = 0, height = 0;
};

// Empty with a reason in `error` when the bytes are not such a container.
std::optional<Image> decodePvrCcz(const std::string& bytes, std::string& error);
// The size from the container's and the texture's headers, inflating only those: what
// decodePvrCcz checks before the pixels. A container that passes may still fail to decode
// (a stream damaged further on).
std::optional<PictureSize> readPvrCczSize(const std::string& bytes, std::string& error);
// The inverse, for tools and tests.
std::string encodePvrCcz(const Image& image);

}  // namespace engine
