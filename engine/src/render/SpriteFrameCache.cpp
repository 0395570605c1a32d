/*
 * Reads a sprite sheet, a property map naming one texture and many rectangles in it, and keeps the
 * resulting frames by name. The sheet's texture comes from the texture cache, and each entry is
 * then parsed from brace strings and checked against the texture's size before it is stored. A
 * sheet without frames or texture fails as a whole, while a bad entry is skipped with a warning.
 * Lookups hand out plain pointers to frames the cache holds.
 */
#include "engine/SpriteFrameCache.h"

#include <cmath>
#include <cstdlib>
#include <vector>
#include "engine/Director.h"
#include "engine/TextureCache.h"

namespace engine {

namespace {
// The numbers of a brace string, in order; false on anything but braces, commas, spaces
// and finite numbers.
bool numbersOf(const std::string& text, std::vector<float>& out) {
    // Braces are skipped like separators and their nesting is not checked, so "{{2,3},{10,20}}"
    // gives 2, 3, 10, 20. Empty text succeeds with no numbers, which is why the callers also check
    // the count.
    const char* p = text.c_str();
    while (*p) {
        if (*p == '{' || *p == '}' || *p == ',' || *p == ' ') {
            ++p;
            continue;
        }
        char* end = nullptr;
        double v = std::strtod(p, &end);
        if (end == p || !std::isfinite(v)) return false;
        out.push_back(float(v));
        p = end;
    }
    return true;
}

std::string directoryOf(const std::string& path) {
    // The slash stays on the result: "ui/hud.plist" gives "ui/", and a bare file name gives an
    // empty string, so a texture name can be appended directly.
    auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}
}  // namespace

bool parsePairString(const std::string& text, float& a, float& b) {
    std::vector<float> v;
    // The outputs are written after both checks pass, so a failed parse leaves the caller's values
    // as they were.
    if (!numbersOf(text, v) || v.size() != 2) return false;
    a = v[0];
    b = v[1];
    return true;
}

bool parseRectString(const std::string& text, Rect& out) {
    std::vector<float> v;
    if (!numbersOf(text, v) || v.size() != 4) return false;
    out = Rect(v[0], v[1], v[2], v[3]);
    return true;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plistName) {
    auto* director = Director::getInstance();
    auto root = director->getFileUtils().getValueFromFile(plistName);
    if (!root || root->getType() != Value::Type::Map) {
        logWarning("sprite sheet not found or unreadable: %s", plistName.c_str());
        return false;
    }
    const ValueMap& sheet = root->asValueMap();
    auto framesIt = sheet.find("frames");
    auto metaIt = sheet.find("metadata");
    if (framesIt == sheet.end() || framesIt->second.getType() != Value::Type::Map) {
        logWarning("sprite sheet has no frames: %s", plistName.c_str());
        return false;
    }
    std::string textureName;
    if (metaIt != sheet.end()) {
        const ValueMap& meta = metaIt->second.asValueMap();
        if (auto t = meta.find("textureFileName"); t != meta.end()) textureName = t->second.asString();
    }
    if (textureName.empty()) {
        // Same name as the sheet, as a PNG.
        textureName = plistName.substr(0, plistName.rfind('.')) + ".png";
    } else if (textureName.find('/') == std::string::npos) {
        // A texture name without a slash is taken as lying beside the sheet; one with a slash is
        // used as it stands.
        textureName = directoryOf(plistName) + textureName;
    }
    RefPtr<Texture> texture = director->getTextureCache().addImage(textureName);
    if (!texture) {
        logWarning("sprite sheet %s: its texture %s is missing", plistName.c_str(), textureName.c_str());
        return false;
    }
    const float texW = float(texture->getPixelsWide()), texH = float(texture->getPixelsHigh());

    for (const auto& [name, value] : framesIt->second.asValueMap()) {
        const ValueMap& f = value.asValueMap();
        // Sheets come with two sets of key names. The first is preferred, and a key missing under
        // both gives an empty string.
        auto text = [&](const char* a, const char* b) {
            auto it = f.find(a);
            if (it == f.end()) it = f.find(b);
            return it == f.end() ? std::string() : it->second.asString();
        };
        auto flag = [&](const char* a, const char* b) {
            auto it = f.find(a);
            if (it == f.end()) it = f.find(b);
            return it != f.end() && it->second.asBool();
        };
        Rect rect;
        Vec2 offset;
        Size source;
        bool rotated = flag("rotated", "textureRotated");
        std::string offsetText = text("offset", "spriteOffset");
        std::string sourceText = text("sourceSize", "spriteSourceSize");
        // The rectangle is mandatory: a missing one arrives as empty text, yields no numbers and
        // fails. Offset and source size are optional, and are refused when present but malformed.
        bool ok = parseRectString(text("frame", "textureRect"), rect) && rect.size.width > 0 && rect.size.height > 0;
        if (ok && !offsetText.empty()) ok = parsePairString(offsetText, offset.x, offset.y);
        if (ok && !sourceText.empty()) ok = parsePairString(sourceText, source.width, source.height);
        // A turned frame occupies height x width pixels of the texture.
        float usedW = rotated ? rect.size.height : rect.size.width;
        float usedH = rotated ? rect.size.width : rect.size.height;
        // With a 128 pixel wide texture, a 30 x 10 frame at x = 100 fits when turned (100 + 10 =
        // 110) but not upright (100 + 30 = 130).
        if (ok) ok = rect.origin.x >= 0 && rect.origin.y >= 0 && rect.origin.x + usedW <= texW &&
                     rect.origin.y + usedH <= texH;
        if (!ok) {
            logWarning("sprite sheet %s: frame %s is malformed or outside its texture", plistName.c_str(), name.c_str());
            continue;
        }
        auto frame = SpriteFrame::create(texture.get(), rect, rotated, offset, source);
        addSpriteFrame(frame.get(), name);
    }
    // True means the sheet and its texture were read, even if some frames were skipped.
    return true;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame) return;
    frame->setName(name);
    // A frame already stored under this name is replaced, so where two sheets share a frame name,
    // the one added later wins.
    frames_[name] = frame;
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto it = frames_.find(name);
    return it == frames_.end() ? nullptr : it->second.get();
}

}  // namespace engine
