// The voices: who speaks with which espeak-ng settings, and the fixed lines of the manifest.
#pragma once
#include <string>

#include "Sounds.h"

namespace assetgen {

// Makes one manifest voice (the part-timer's greetings, the crowd); throws for a name without lines.
bool makeFixedVoice(const SoundContext& ctx, const std::string& path);

}  // namespace assetgen
