#include "engine/FontCache.h"

#include <SDL_ttf.h>
#include "engine/Director.h"

namespace engine {

FontCache::FontCache() {
    ready_ = TTF_Init() == 0;
    if (!ready_) logWarning("fonts unavailable: %s", TTF_GetError());
}

FontCache::~FontCache() {
    for (auto& [_, font] : fonts_) TTF_CloseFont(font);
    if (ready_) TTF_Quit();
}

TTF_Font* FontCache::getFont(const std::string& fontFile, int size, int outline) {
    if (!ready_ || size <= 0) return nullptr;
    auto key = std::make_tuple(fontFile, size, outline);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    if (failed_.count(fontFile)) return nullptr;
    std::string full = Director::getInstance()->getFileUtils().fullPathForFilename(fontFile);
    TTF_Font* font = full.empty() ? nullptr : TTF_OpenFont(full.c_str(), size);
    if (!font) {
        logWarning("font cannot be opened: %s%s", fontFile.c_str(), full.empty() ? " (not found)" : "");
        failed_.insert(fontFile);
        return nullptr;
    }
    if (outline > 0) TTF_SetFontOutline(font, outline);
    fonts_[key] = font;
    return font;
}

std::string FontCache::fileForFamily(const std::string& family) const {
    auto dot = family.rfind('.');
    if (dot != std::string::npos) {
        std::string ext = family.substr(dot);
        if ((ext == ".ttf" || ext == ".ttc" || ext == ".otf") && Director::getInstance()->getFileUtils().isFileExist(family))
            return family;
    }
    return systemFont_;
}

}  // namespace engine
