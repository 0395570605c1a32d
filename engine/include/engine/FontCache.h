#pragma once
// Open fonts by file, size and outline width, through the font loader the platform backend
// installed. The outline pass uses its own font: a font's outline is part of what it is.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include "engine/FontLoader.h"

namespace engine {

class FontCache {
public:
    // Without a loader no font opens (logged once).
    explicit FontCache(std::shared_ptr<const FontLoader> loader);
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    // Null when the file cannot be found or opened (logged once per file).
    const Font* getFont(const std::string& fontFile, int size, int outline = 0);
    // The file system-font labels use for any family name: the game's CJK font.
    const std::string& getSystemFontFile() const { return systemFont_; }
    void setSystemFontFile(const std::string& file) { systemFont_ = file; }
    // A family name that is itself a font file is used as it is.
    std::string fileForFamily(const std::string& family) const;

private:
    // Before the fonts, so it outlives them.
    std::shared_ptr<const FontLoader> loader_;
    bool ready_ = false;
    std::string systemFont_ = "fonts/font_1_kokugl_1.15_rls.ttf";
    std::map<std::tuple<std::string, int, int>, std::unique_ptr<Font>> fonts_;
    std::set<std::string> failed_;
};

}  // namespace engine
