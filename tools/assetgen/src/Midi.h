// Writes a score as a Standard MIDI File (format 1, one track per part).
#pragma once
#include <cstdint>
#include <vector>

#include "Score.h"

namespace assetgen {

constexpr int kTicksPerBeat = 480;
// The file ends (end of track) at the score's length plus its tail, so a player renders the tail.
std::vector<uint8_t> midiFile(const Score& score);

}  // namespace assetgen
