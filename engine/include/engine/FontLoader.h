#pragma once
// Fonts as the platform backend opens them: measuring and drawing UTF-8 text one line at a
// time. The backend installs a loader on the Director; the font cache keeps what it opens.
#include <memory>
#include <optional>
#include <string>
#include "engine/Image.h"
#include "engine/Math.h"

namespace engine {

// One font file at one pixel size and outline width.
class Font {
public:
    virtual ~Font() = default;
    // Pixels from one line's top to the next's.
    virtual int lineSkip() const = 0;
    // Pixels the text takes across; 0 for empty text or when it cannot be measured.
    virtual int textWidth(const std::string& text) const = 0;
    // How many whole characters of the text fit in `room` pixels; none when it cannot tell.
    virtual std::optional<int> fittingCharacters(const std::string& text, int room) const = 0;
    // The line in one colour on a transparent ground; empty when there is nothing to draw.
    virtual std::optional<Image> renderLine(const std::string& text, const Color4B& color) const = 0;
};

class FontLoader {
public:
    virtual ~FontLoader() = default;
    // Why fonts cannot be opened at all; empty when they can.
    virtual std::string unavailable() const = 0;
    // Null when the file cannot be opened as a font.
    virtual std::unique_ptr<Font> open(const std::string& path, int size, int outline) const = 0;
};

}  // namespace engine
