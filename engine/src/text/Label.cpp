/*
 * Draws text either from a font, by way of a picture of the whole text, or cell by cell from a
 * character map; a set charMap_ selects the second way. Changes that affect measurements go
 * through relayout, which breaks the text into lines, fits it to a width if asked and sets the
 * content size. Changes of look alone just mark the picture as dirty. The picture is made when
 * getTexture next needs it, from the lines, widths and pixel size that the last layout left
 * behind, so those must stay in step with each other.
 */
#include "engine/Label.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include "engine/Director.h"
#include "engine/FontCache.h"
#include "engine/TextLayout.h"
#include "engine/TextureCache.h"

namespace engine {

namespace {
// Rounds to whole pixels and gives at least 1: 12.4 becomes 12 and 0.3 becomes 1.
int pixelSize(float size) { return std::max(1, int(std::lround(size))); }

// A text picture is at most this wide or high and holds at most this many pixels (16 MiB);
// a label laid out larger draws the part that fits, from its top left.
constexpr int kMaxSurfaceSide = 4096;
constexpr int kMaxSurfacePixels = 4096 * 1024;

// Bytes of the first `count` characters of UTF-8 text.
size_t leadingBytes(const std::string& s, int count) {
    // Each round takes one lead byte and then its continuation bytes (10xxxxxx), so a character is
    // not cut in half. Two characters of "aé!" take 3 bytes. Text shorter than the count gives its
    // full length.
    size_t i = 0;
    for (int n = 0; n < count && i < s.size(); ++n) {
        ++i;
        while (i < s.size() && (uint8_t(s[i]) & 0xc0) == 0x80) ++i;
    }
    return i;
}

// The start of a line that fits in `room` pixels, so a very long line is never drawn whole.
std::string fittingPart(const Font& font, const std::string& line, int room) {
    // No room, or no answer from the font, gives an empty string, which rasterize skips.
    auto count = room > 0 ? font.fittingCharacters(line, room) : std::nullopt;
    if (!count) return {};
    // One character more, as the last one may be partly visible.
    return line.substr(0, leadingBytes(line, *count + 1));
}

// Straight-alpha "over" of src onto dst at (x, y).
void blendOver(Image& dst, const Image& src, int x, int y) {
    for (int sy = 0; sy < src.height; ++sy) {
        int dy = y + sy;
        if (dy < 0 || dy >= dst.height) continue;
        const uint8_t* s = src.row(sy);
        uint8_t* d = dst.row(dy);
        for (int sx = 0; sx < src.width; ++sx) {
            int dx = x + sx;
            if (dx < 0 || dx >= dst.width) continue;
            const uint8_t* sp = s + sx * 4;
            uint8_t* dp = d + dx * 4;
            unsigned sa = sp[3];
            if (sa == 0) continue;
            unsigned da = dp[3];
            // The colours below are weighted by alpha and divided by outA, as neither picture is
            // premultiplied. White with alpha 128 over opaque black: outA = 128 * 255 + 255 * 127
            // = 65025, each colour becomes 255 * 128 * 255 / 65025 = 128, and alpha is 65025 / 255
            // = 255.
            unsigned outA = sa * 255 + da * (255 - sa);  // scaled by 255
            if (outA == 0) continue;
            for (int c = 0; c < 3; ++c)
                dp[c] = uint8_t((sp[c] * sa * 255 + dp[c] * da * (255 - sa)) / outA);
            dp[3] = uint8_t(outA / 255);
        }
    }
}
}  // namespace

RefPtr<Label> Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                   float lineWidth, TextHAlignment alignment) {
    return makeRef<Label>(text, fontFile, fontSize, lineWidth, alignment, false);
}

RefPtr<Label> Label::createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                                          float lineWidth, TextHAlignment alignment) {
    return makeRef<Label>(text, fontName, fontSize, lineWidth, alignment, true);
}

RefPtr<Label> Label::createWithCharMap(const std::string& charMapFile, int itemWidth, int itemHeight, int startChar) {
    return makeRef<Label>(charMapFile, itemWidth, itemHeight, startChar);
}

bool Label::init(const std::string& text, const std::string& fontFile, float fontSize, float lineWidth,
                 TextHAlignment alignment, bool systemFont) {
    auto& fonts = Director::getInstance()->getFontCache();
    fontFile_ = systemFont ? fonts.fileForFamily(fontFile) : fontFile;
    fontSize_ = fontSize;
    if (!fonts.getFont(fontFile_, pixelSize(fontSize_))) {
        // Text stays readable with the game's own font rather than vanishing.
        fontFile_ = fonts.getSystemFontFile();
        // Without any font the label keeps its text (and its place in the tree) but draws
        // nothing: callers build labels without checks, so a missing font must not be a crash.
        if (!fonts.getFont(fontFile_, pixelSize(fontSize_))) log("no font for label '%s'", text.c_str());
    }
    text_ = text;
    lineWidth_ = std::max(0.f, lineWidth);
    alignment_ = alignment;
    setAnchorPoint({0.5f, 0.5f});
    relayout();
    return true;
}

bool Label::init(const std::string& charMapFile, int itemWidth, int itemHeight, int startChar) {
    // drawCharMap divides by both sizes, so neither may be zero.
    if (itemWidth <= 0 || itemHeight <= 0) return false;
    charMap_ = Director::getInstance()->getTextureCache().addImage(charMapFile);
    if (!charMap_) return false;
    itemWidth_ = itemWidth;
    itemHeight_ = itemHeight;
    startChar_ = startChar;
    setAnchorPoint({0.5f, 0.5f});
    relayout();
    return true;
}

std::string Label::getPictureName() const { return charMap_ ? charMap_->getPath() : std::string(); }

void Label::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    relayout();
}

void Label::setTextColor(const Color4B& color) {
    if (color == textColor_) return;
    textColor_ = color;
    // The text colour is painted into the picture but does not change any width, so the layout
    // stands and only the picture is made again.
    textureDirty_ = true;
}

// The outline adds its width on both sides of a line and takes it from the room for wrapping, so a
// change needs a new layout.
void Label::enableOutline(const Color4B& color, int width) {
    width = std::max(0, width);
    if (color == outlineColor_ && width == outline_) return;
    outlineColor_ = color;
    outline_ = width;
    relayout();
}

void Label::disableOutline() { enableOutline(outlineColor_, 0); }

void Label::setMaxLineWidth(float width) {
    width = std::max(0.f, width);
    if (width == lineWidth_) return;
    lineWidth_ = width;
    relayout();
}

void Label::setHorizontalAlignment(TextHAlignment a) {
    if (a == alignment_) return;
    alignment_ = a;
    textureDirty_ = true;
}

void Label::setFontSize(float size) {
    if (size == fontSize_ || charMap_) return;
    fontSize_ = size;
    relayout();
}

void Label::setFitWidth(float width, float smallest) {
    width = std::max(0.f, width);
    smallest = std::max(0.f, smallest);
    if (width == fitWidth_ && smallest == fitSmallest_) return;
    fitWidth_ = width;
    fitSmallest_ = smallest;
    relayout();
}

float Label::getShownFontSize() const {
    // An unshrunk label reports the size as it was set, not rounded: 20.4 is drawn at 20 pixels
    // but reported as 20.4. After fitting, the whole pixel size is reported, times any scale.
    const float size = shownPixels_ == pixelSize(fontSize_) ? fontSize_ : float(shownPixels_);
    return size * fitScale_;
}

void Label::relayout() {
    textureDirty_ = true;
    fitScale_ = 1;
    if (charMap_) {
        auto chars = splitUtf8(text_);
        setContentSize({float(chars.size() * itemWidth_), chars.empty() ? 0.f : float(itemHeight_)});
        return;
    }
    shownPixels_ = pixelSize(fontSize_);
    layOut(shownPixels_);
    if (fitWidth_ > 0 && laidOut_.width > fitWidth_ && !lines_.empty()) fitIntoWidth();
    setContentSize({laidOut_.width * fitScale_, laidOut_.height * fitScale_});
}

void Label::layOut(int pixels) {
    const Font* font = Director::getInstance()->getFontCache().getFont(fontFile_, pixels);
    lines_.clear();
    lineWidths_.clear();
    if (!font) {
        laidOut_ = {};
        return;
    }
    // The outline's two sides come off the line width: 200 with an outline of 2 wraps at 196. The
    // result is kept at 1 or more because 0 stands for no wrapping.
    int wrap = lineWidth_ > 0 ? std::max(1, int(lineWidth_) - 2 * outline_) : 0;
    if (!text_.empty()) lines_ = breakLines(text_, wrap, [font](const std::string& s) { return font->textWidth(s); });
    lineSkip_ = font->lineSkip();
    int widest = 0;
    for (const auto& l : lines_) {
        lineWidths_.push_back(font->textWidth(l) + 2 * outline_);
        widest = std::max(widest, lineWidths_.back());
    }
    if (lines_.empty()) {
        laidOut_ = {lineWidth_, 0};
        return;
    }
    // A set line width is the least width the label takes, which gives alignment its room. With
    // 200 set, a widest line of 150 gives 200, and one of 230 gives 230.
    float width = lineWidth_ > 0 ? std::max(lineWidth_, float(widest)) : float(widest);
    laidOut_ = {width, float(lineSkip_ * int(lines_.size()) + 2 * outline_)};
}

// The largest pixel size from the one set down to the smallest allowed at which the text fits;
// below that the picture is scaled.
void Label::fitIntoWidth() {
    const int given = shownPixels_;
    // Rounded up so the size does not fall below the one allowed: 12.4 gives 13. The small
    // subtraction keeps a value such as 12.0005 at 12.
    const int smallest = std::min(given, std::max(1, int(std::ceil(fitSmallest_ - 1e-3f))));
    auto fitsAt = [this](int pixels) {
        layOut(pixels);
        return laidOut_.width <= fitWidth_;
    };
    // Widths grow about in proportion to the size: start there, then step to the best size.
    int pixels = std::clamp(int(float(given) * fitWidth_ / laidOut_.width), smallest, given);
    // With 40 pixels given, a width of 200 and room for 100, the search starts at 20. If that
    // fits, it climbs while the next size fits, stopping short of the given size, already known to
    // be too wide. If not, it goes down: when 19 fails and 18 fits, the loop ends at 19 and the
    // last step takes 18. At the smallest size it stops even without a fit.
    if (fitsAt(pixels)) {
        while (pixels + 1 < given && fitsAt(pixels + 1)) ++pixels;
    } else {
        while (pixels > smallest && !fitsAt(pixels - 1)) --pixels;
        if (pixels > smallest) --pixels;
    }
    // The last size tried may not be the one chosen, so lines_, lineWidths_ and laidOut_ are made
    // again for it.
    layOut(pixels);
    shownPixels_ = pixels;
    if (laidOut_.width <= fitWidth_) return;
    fitScale_ = fitWidth_ / laidOut_.width;
    while (laidOut_.width * fitScale_ > fitWidth_) fitScale_ = std::nextafter(fitScale_, 0.f);  // rounding
}

std::optional<Image> Label::rasterize() const {
    auto& fonts = Director::getInstance()->getFontCache();
    const Font* font = fonts.getFont(fontFile_, shownPixels_);
    const Font* outlineFont = outline_ > 0 ? fonts.getFont(fontFile_, shownPixels_, outline_) : nullptr;
    const Size& size = laidOut_;
    // Laid-out size (where lines go) and the picture's own, bounded size.
    int fullW = int(std::ceil(std::min(size.width, float(INT_MAX / 2))));
    int fullH = int(std::ceil(std::min(size.height, float(INT_MAX / 2))));
    if (!font || fullW <= 0 || fullH <= 0) return std::nullopt;
    int w = std::min(fullW, kMaxSurfaceSide);
    // Height is limited by the pixels left at this width: a layout of 5000 x 3000 gives w = 4096
    // and h = 4194304 / 4096 = 1024.
    int h = std::min({fullH, kMaxSurfaceSide, kMaxSurfacePixels / w});
    if ((w < fullW || h < fullH) && !clipLogged_) {
        clipLogged_ = true;
        log("label of %d x %d pixels is drawn as its top left %d x %d", fullW, fullH, w, h);
    }
    Image canvas = Image::blank(w, h);
    for (size_t i = 0; i < lines_.size() && int(i) * lineSkip_ < h; ++i) {
        int lw = lineWidths_[i];
        // Lines are placed within the full width, not the clipped one, so a cut picture shows them
        // where the whole would. A centred line of 150 in 200 starts at 25.
        int x = alignment_ == TextHAlignment::Left ? 0
                : alignment_ == TextHAlignment::Center ? (fullW - lw) / 2
                                                       : fullW - lw;
        int y = int(i) * lineSkip_;
        if (x >= w) continue;
        const std::string line = x + lw > w ? fittingPart(*font, lines_[i], w - x) : lines_[i];
        if (line.empty()) continue;
        if (outlineFont) {
            if (auto o = outlineFont->renderLine(line, outlineColor_)) blendOver(canvas, *o, x, y);
        }
        // Drawn after the outline so it lies on top, and moved in by outline_ to sit in the middle
        // of it.
        if (auto t = font->renderLine(line, textColor_)) blendOver(canvas, *t, x + outline_, y + outline_);
    }
    return canvas;
}

Texture* Label::getTexture() {
    if (charMap_) return charMap_.get();
    if (textureDirty_) {
        // Cleared before drawing, so a label that yields no picture is not tried again at each
        // frame, but only after its next change.
        textureDirty_ = false;
        std::optional<Image> image = lines_.empty() ? std::nullopt : rasterize();
        if (image) {
            ++renderCount_;
            if (texture_) texture_->replaceImage(std::move(*image));
            else texture_ = Texture::createWithImage(std::move(*image));
        } else {
            texture_ = nullptr;
        }
    }
    return texture_.get();
}

void Label::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    const Color3B& c = getDisplayedColor();
    if (charMap_) {
        drawCharMap(renderer, nodeToWorld);
        return;
    }
    Texture* t = getTexture();
    if (!t) return;
    TexturedQuad q;
    q.texture = t;
    // A bounded picture shows the top of the text, so it sits at the top of the label.
    float below = std::max(0.f, std::ceil(laidOut_.height) - float(t->getPixelsHigh()));
    // Node coordinates start at the bottom: a picture 1024 high for a layout of 3000 is raised by
    // 1976. Everything is multiplied by fitScale_ to match the content size set in relayout.
    q.rect = Rect(0, below * fitScale_, float(t->getPixelsWide()) * fitScale_, float(t->getPixelsHigh()) * fitScale_);
    q.source = Rect(0, 0, float(t->getPixelsWide()), float(t->getPixelsHigh()));
    q.color = Color4B(c, getDisplayedOpacity());
    renderer.drawQuad(nodeToWorld, q);
}

void Label::drawCharMap(Renderer& renderer, const AffineTransform& nodeToWorld) {
    int columns = charMap_->getPixelsWide() / itemWidth_;
    int rows = charMap_->getPixelsHigh() / itemHeight_;
    if (columns <= 0 || rows <= 0) return;
    TexturedQuad q;
    q.texture = charMap_.get();
    q.color = Color4B(getDisplayedColor(), getDisplayedOpacity());
    float x = 0;
    for (const auto& ch : splitUtf8(text_)) {
        // Characters of more than one byte have no cell. With startChar_ 48, "7" (55) has index 7;
        // in a map of 5 columns that is column 2 of row 1, counted from 0.
        int index = ch.size() == 1 ? int(uint8_t(ch[0])) - startChar_ : -1;
        if (index >= 0 && index < columns * rows) {
            q.rect = Rect(x, 0, float(itemWidth_), float(itemHeight_));
            q.source = Rect(float(index % columns * itemWidth_), float(index / columns * itemHeight_), float(itemWidth_),
                            float(itemHeight_));
            renderer.drawQuad(nodeToWorld, q);
        }
        // Characters without a cell still take up their place, which keeps the text as wide as
        // relayout counted it.
        x += float(itemWidth_);
    }
}

}  // namespace engine
