#pragma once
// `beefbowl --headless --replay FILE`: a recorded run fed again to the headless host, frame
// for frame, its digests checked on the way.
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>
#include "engine/Recording.h"

namespace engine {
class HeadlessHost;
}

class Replay {
public:
    // Reads the recording; false with "FILE line N: why".
    bool load(const std::string& path, std::string& error);
    const engine::Recording& recording() const { return recording_; }

    // Puts the recorded files into `dataDir`, which must hold none of the game's files yet
    // (not even a link or a folder under one of their names).
    bool restoreFiles(const std::string& dataDir, std::string& error) const;

    // Feeds the events to a launched host up to frame `until` (all when unset); the exit
    // status: 0, or 1 with "replay: parted at frame N: ..." where a digest differs.
    int run(engine::HeadlessHost& host, std::optional<uint64_t> until, std::ostream& err) const;

private:
    std::string path_;
    engine::Recording recording_;
};
