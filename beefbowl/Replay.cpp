/*
 * Feeds a recorded run to the headless host again and compares digests of its state with those in
 * the recording. load must come first, since the other steps read what it stored. restoreFiles
 * then puts the recorded files into an unused folder, and run sends the events in their recorded
 * order.
 */
#include "Replay.h"

#include <cstdio>
#include <filesystem>
#include <ostream>
#include "DataManager.h"
#include "HeadlessHost.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"

namespace {
using Kind = engine::RecordedEvent::Kind;

std::string hex8(uint32_t v) {
    char text[16];
    std::snprintf(text, sizeof text, "%08x", v);
    return text;
}

// Empty when both parts are equal; when both differ, the two reasons are joined by a semicolon.
std::string parting(const engine::RecordingDigest& recorded, const engine::RecordingDigest& replayed) {
    std::string what;
    if (recorded.tree != replayed.tree)
        what = "the scene tree differs (recorded " + hex8(recorded.tree) + ", replayed " + hex8(replayed.tree) + ")";
    if (recorded.save != replayed.save) {
        if (!what.empty()) what += "; ";
        what += "the save differs (recorded " + hex8(recorded.save) + ", replayed " + hex8(replayed.save) + ")";
    }
    return what;
}
}  // namespace

bool Replay::load(const std::string& path, std::string& error) {
    path_ = path;
    return engine::readRecordingFile(path, DataManager::gameFiles(), recording_, error);
}

bool Replay::restoreFiles(const std::string& dataDir, std::string& error) const {
    namespace fs = std::filesystem;
    // All names are checked before the first file is written, so a refusal here leaves the folder
    // as it was. symlink_status looks at the link itself, so even a dangling link counts as taken.
    // dataDir must end with a slash, as the names are appended directly.
    for (const auto& name : DataManager::gameFiles()) {
        std::error_code ec;
        if (fs::symlink_status(dataDir + name, ec).type() != fs::file_type::not_found)
            return error = dataDir + " already holds " + name + "; a replay starts in a fresh folder", false;
    }
    // The reader let through only the game's own names, each once.
    for (const auto& f : recording_.start.files) {
        if (f.bytes && !engine::FileUtils::writeFileAtomically(dataDir + f.name, *f.bytes))
            return error = "cannot write " + dataDir + f.name, false;
    }
    return true;
}

int Replay::run(engine::HeadlessHost& host, std::optional<uint64_t> until, std::ostream& err) const {
    std::string save = engine::Director::getInstance()->getFileUtils().getWritablePath() + DataManager::gameFiles().front();
    uint64_t frame = 0, checked = 0;
    for (const auto& e : recording_.events) {
        // With until at 100, a digest that directly follows frame 100 is still checked; the first
        // other event after it ends the loop.
        if (until && frame >= *until && e.kind != Kind::Digest) break;
        switch (e.kind) {
            case Kind::Down: host.touchDown(e.point); break;
            case Kind::Move: host.touchMove(e.point); break;
            case Kind::Up: host.touchUp(e.point); break;
            case Kind::Back: host.keyBack(e.pressed); break;
            case Kind::Background: host.background(); break;
            case Kind::Foreground: host.foreground(); break;
            case Kind::Pass: host.pass(e.seconds); break;
            case Kind::Frame:
                host.step(e.seconds);
                frame = e.frame;
                break;
            case Kind::Digest: {
                auto now = engine::digestRun(save);
                // The first difference ends the run, as later digests would mostly repeat it.
                if (!(now == e.digest)) {
                    err << "replay: parted at frame " << e.frame << ": " << parting(e.digest, now) << " (" << path_
                        << " line " << e.line << ")\n";
                    return 1;
                }
                ++checked;
                break;
            }
        }
    }
    // Reaching until leaves out the notes on how the recording ended, since the replay was not
    // meant to get there. The notes change only the output; the status stays 0.
    bool stoppedEarly = until && frame >= *until;
    if (until && frame < *until) err << "replay: the recording has only " << frame << " frames\n";
    if (!stoppedEarly && recording_.ending == "cut off")
        err << "replay: " << path_ << " was cut off; replayed up to its last complete frame, " << frame << '\n';
    if (!stoppedEarly && recording_.ending == "stopped")
        err << "replay: " << path_ << " stopped "
            << (recording_.stoppedBy == "size-limit" ? "at its size limit" : "when its disk was nearly full")
            << " after frame " << frame << '\n';
    err << "replay: " << frame << " frames replayed, " << checked << " digests matched\n";
    return 0;
}
