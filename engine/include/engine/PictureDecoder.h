#pragma once
// Turns the bytes of a picture file (PNG and whatever else the platform reads) into pixels.
// The platform backend installs one on the Director; the texture cache asks it.
#include <optional>
#include <string>
#include "engine/Image.h"

namespace engine {

class PictureDecoder {
public:
    virtual ~PictureDecoder() = default;
    // Empty with the reason in `error` when the bytes are not a picture it reads.
    virtual std::optional<Image> decode(const std::string& bytes, std::string& error) const = 0;
};

}  // namespace engine
