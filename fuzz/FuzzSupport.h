#pragma once
// What every fuzz target shares: a quiet engine on a virtual clock, a scratch directory on
// a memory-backed file system where there is one, and whole-file writes.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/View.h"
#include "sdl/SdlBackend.h"

namespace fuzz {

// Made once per process, emptied by the target as it needs; removed at exit.
class ScratchDirectory {
public:
    ScratchDirectory() {
        std::string base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm"
                                                                      : std::filesystem::temp_directory_path().string();
        std::string pattern = base + "/beefbowl-fuzz-XXXXXX";
        if (!::mkdtemp(pattern.data())) std::abort();
        path_ = pattern + "/";
    }
    ~ScratchDirectory() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

inline const std::string& scratchDirectory() {
    static const ScratchDirectory dir;
    return dir.path();
}

inline void writeWhole(const std::string& path, const uint8_t* data, size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

inline void emptyDirectory(const std::string& dir) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) std::filesystem::remove_all(entry, ec);
}

// A fresh engine: virtual clock, fixed seed, design view, no log output (the loaders log
// every refusal, which would drown the fuzzer's own output and slow it down).
inline engine::Director* freshEngine() {
    engine::Director::resetInstance();
    auto* director = engine::Director::getInstance();
    engine::installSdlBackend(*director);
    director->setClock(std::make_unique<engine::VirtualClock>(1767225600));
    director->getRandom().seed(7);
    director->setLogSink([](const std::string&) {});
    director->setDisplayView(new engine::View(engine::Size(640, 1136)));
    return director;
}

// A crash is no concern here: syncing only slows every write down.
inline engine::FileCalls callsWithoutSync() {
    engine::FileCalls calls = engine::FileCalls::system();
    calls.sync = [](int) { return 0; };
    return calls;
}

inline std::string text(const uint8_t* data, size_t size) { return std::string(reinterpret_cast<const char*>(data), size); }

}  // namespace fuzz
