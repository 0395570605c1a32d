#pragma once
// Text: TTF labels (font file, size, colour, outline, wrapping width, alignment),
// system-font labels (a family name, drawn with the game's CJK font) and character-map
// labels (a picture of fixed cells). The anchor defaults to the centre. The text picture
// is made again only when something that shows changes, and is bounded in size: text laid
// out larger than that draws its top left part. A label may be fitted into a width (money
// that grows without bound), shrinking its text rather than leaving its room.
#include <optional>
#include <string>
#include <vector>
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/Renderer.h"
#include "engine/Texture.h"

namespace engine {

enum class TextHAlignment { Left, Center, Right };

class Label : public Node {
public:
    // With a line width the text wraps inside it (Chinese between any two characters) and
    // the label is that wide. A font that cannot be opened falls back to the system font.
    static RefPtr<Label> createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                       float lineWidth = 0, TextHAlignment alignment = TextHAlignment::Left);
    static RefPtr<Label> createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                                              float lineWidth = 0, TextHAlignment alignment = TextHAlignment::Left);
    // Each character c is cell (c - startChar) of the picture, cells left to right, then
    // top to bottom. Null when the picture is missing.
    static RefPtr<Label> createWithCharMap(const std::string& charMapFile, int itemWidth, int itemHeight,
                                           int startChar);

    bool init(const std::string& text, const std::string& fontFile, float fontSize, float lineWidth,
              TextHAlignment alignment, bool systemFont);
    bool init(const std::string& charMapFile, int itemWidth, int itemHeight, int startChar);
    using Node::init;
    const char* typeName() const override { return "Label"; }

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    // Glyph colour (white by default); the node colour tints text and outline together.
    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const { return textColor_; }
    // An outline `width` pixels wide around the glyphs.
    void enableOutline(const Color4B& color, int width = 1);
    void disableOutline();
    void setMaxLineWidth(float width);
    float getMaxLineWidth() const { return lineWidth_; }
    void setHorizontalAlignment(TextHAlignment a);
    TextHAlignment getHorizontalAlignment() const { return alignment_; }
    void setFontSize(float size);
    float getFontSize() const { return fontSize_; }
    // Keeps the text within `width` points whatever it grows to: the font size set is kept
    // while the text fits, otherwise the text is drawn at the largest size down to `smallest`
    // that fits, and text too wide even at `smallest` is drawn scaled down into the width.
    // Every character stays; the anchor's edge stays put. A width of 0 turns fitting off.
    void setFitWidth(float width, float smallest);
    float getFitWidth() const { return fitWidth_; }
    // The size the glyphs are drawn at after fitting (the font size when the text fits).
    float getShownFontSize() const;
    const std::string& getFontFile() const { return fontFile_; }
    size_t getLineCount() const { return lines_.size(); }
    // The lines as broken for drawing, and the outline (width 0: none): what layout checks read.
    const std::vector<std::string>& getLines() const { return lines_; }
    int getOutlineWidth() const { return outline_; }
    const Color4B& getOutlineColor() const { return outlineColor_; }
    bool isCharMap() const { return charMap_.get() != nullptr; }

    // How many times the text picture was made (tests check it stays put).
    int getRenderCount() const { return renderCount_; }
    // The text picture, made now if it is out of date; null for empty text.
    Texture* getTexture();

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;
    std::string getDescriptionText() const override { return text_; }
    std::string getPictureName() const override;

private:
    void relayout();
    void layOut(int pixels);
    void fitIntoWidth();
    std::optional<Image> rasterize() const;
    void drawCharMap(Renderer& renderer, const AffineTransform& nodeToWorld);

    std::string text_;
    std::string fontFile_;
    float fontSize_ = 12;
    float lineWidth_ = 0;
    TextHAlignment alignment_ = TextHAlignment::Left;
    Color4B textColor_ = {255, 255, 255, 255};
    Color4B outlineColor_ = {0, 0, 0, 255};
    int outline_ = 0;

    std::vector<std::string> lines_;
    std::vector<int> lineWidths_;
    int lineSkip_ = 0;
    float fitWidth_ = 0, fitSmallest_ = 0;
    int shownPixels_ = 1;      // the font's pixel size the lines are laid out and drawn in
    float fitScale_ = 1;       // < 1 when even the smallest size is too wide
    Size laidOut_;             // the text picture's size before that scale
    bool textureDirty_ = true;
    RefPtr<Texture> texture_;
    int renderCount_ = 0;
    // Said once that the text is larger than a text picture may be.
    mutable bool clipLogged_ = false;

    RefPtr<Texture> charMap_;
    int itemWidth_ = 0, itemHeight_ = 0, startChar_ = 0;
};

}  // namespace engine
