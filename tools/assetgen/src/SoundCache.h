// The content-hash cache every generated sound goes through, and the sample helpers the
// sound steps share.
#pragma once
#include <cmath>
#include <functional>
#include <string>

#include "SoundLevels.h"
#include "Sounds.h"

namespace assetgen {

constexpr int kRate = 44100;

// Makes `output` in the pack: `make` (given a scratch folder of its own, ending in '/') returns
// the finished samples, which lame encodes at `bitrate` kbit/s. An unchanged key costs a copy
// from the cache. With `exactLufs`, the encoded file is measured and brought to that integrated
// loudness. Returns true when the pack's file changed.
bool cachedSound(const SoundContext& ctx, const std::string& output, const std::string& key,
                 const std::function<Pcm(const std::string& tmp)>& make, int bitrate, double exactLufs = NAN);
// Any sound file sox reads, as mono samples at kRate.
Pcm monoPcmOf(const std::string& file, const std::string& tmp);

}  // namespace assetgen
