#pragma once
// Frames by name, filled from sheet property lists ("base0.plist" with its texture).
#include <string>
#include <unordered_map>
#include "engine/SpriteFrame.h"

namespace engine {

class SpriteFrameCache {
public:
    // Reads the sheet and its texture (named in its metadata, next to the sheet). False,
    // with a log line, when either is missing or unreadable; frames that do not fit the
    // texture are skipped and logged.
    bool addSpriteFramesWithFile(const std::string& plistName);
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    // Null when there is no such frame (no log: callers probe).
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    void removeSpriteFrames() { frames_.clear(); }
    size_t size() const { return frames_.size(); }

private:
    std::unordered_map<std::string, RefPtr<SpriteFrame>> frames_;
};

// "{{x,y},{w,h}}", "{x,y}" and "{w,h}" of sheet property lists; false when malformed.
bool parseRectString(const std::string& text, Rect& out);
bool parsePairString(const std::string& text, float& a, float& b);

}  // namespace engine
