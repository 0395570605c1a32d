#pragma once
// Open TTF fonts by file, size and outline width. The outline pass uses its own handle:
// changing a handle's outline empties SDL_ttf's glyph cache.
#include <map>
#include <set>
#include <string>
#include <tuple>

typedef struct _TTF_Font TTF_Font;

namespace engine {

class FontCache {
public:
    FontCache();
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    // Null when the file cannot be found or opened (logged once per file).
    TTF_Font* getFont(const std::string& fontFile, int size, int outline = 0);
    // The file system-font labels use for any family name: the game's CJK font.
    const std::string& getSystemFontFile() const { return systemFont_; }
    void setSystemFontFile(const std::string& file) { systemFont_ = file; }
    // A family name that is itself a font file is used as it is.
    std::string fileForFamily(const std::string& family) const;

private:
    bool ready_ = false;
    std::string systemFont_ = "fonts/font_1_kokugl_1.15_rls.ttf";
    std::map<std::tuple<std::string, int, int>, TTF_Font*> fonts_;
    std::set<std::string> failed_;
};

}  // namespace engine
