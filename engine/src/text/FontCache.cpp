/*
 * Opens fonts on request and keeps one per file, pixel size and outline width. The loader is asked
 * once, at construction, whether it can work; if not, getFont returns null from then on.
 */
#include "engine/FontCache.h"

#include "engine/Director.h"

namespace engine {

FontCache::FontCache(std::shared_ptr<const FontLoader> loader) : loader_(std::move(loader)) {
    const std::string why = loader_ ? loader_->unavailable() : "no font loader installed";
    ready_ = why.empty();
    if (!ready_) logWarning("fonts unavailable: %s", why.c_str());
}

FontCache::~FontCache() = default;

const Font* FontCache::getFont(const std::string& fontFile, int size, int outline) {
    if (!ready_ || size <= 0) return nullptr;
    auto key = std::make_tuple(fontFile, size, outline);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second.get();
    // Failure is remembered by file alone, so one failed size or outline also blocks others not
    // yet opened. Fonts already opened are found above and still served.
    if (failed_.count(fontFile)) return nullptr;
    std::string full = Director::getInstance()->getFileUtils().fullPathForFilename(fontFile);
    std::unique_ptr<Font> font = full.empty() ? nullptr : loader_->open(full, size, outline);
    if (!font) {
        logWarning("font cannot be opened: %s%s", fontFile.c_str(), full.empty() ? " (not found)" : "");
        failed_.insert(fontFile);
        return nullptr;
    }
    // The cache keeps ownership; callers get a borrowed pointer.
    return (fonts_[key] = std::move(font)).get();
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
