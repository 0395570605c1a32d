// Recordings: any file either is refused or reads; what reads, written again by the writer,
// reads back the same (the writer and the reader agree on everything one of them takes).
#include <sstream>
#include "FuzzSupport.h"
#include "engine/Recording.h"

namespace {
// Both reads get this same list, so a difference between them cannot come from the names.
const std::vector<std::string> kFiles{"data.plist", "data.plist.bak", "UserDefault.plist"};

// Replays the events in their stored order through the writer's calls. A writer that cannot be
// created ends this without a report; the caller goes on to read the path either way.
void writeAgain(const engine::Recording& r, const std::string& path) {
    using Kind = engine::RecordedEvent::Kind;
    std::string error;
    auto w = engine::RecordingWriter::create(path, engine::ReadLimit::kRecording, error);
    if (!w) return;
    w->begin(r.start);
    // An event's frame number is not handed over: the order of the calls alone has to bring it
    // back, and the caller compares it.
    for (const auto& e : r.events) {
        switch (e.kind) {
            case Kind::Down: case Kind::Move: case Kind::Up: w->touch(e.kind, e.point); break;
            case Kind::Back: w->back(e.pressed); break;
            case Kind::Background: w->background(); break;
            case Kind::Foreground: w->foreground(); break;
            case Kind::Pass: w->pass(e.seconds); break;
            case Kind::Frame: w->frame(e.seconds); break;
            case Kind::Digest: w->digest(e.digest); break;
        }
    }
    w->end();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Runs once per process; later inputs reuse the same silent engine.
    static const bool quiet = [] {
        fuzz::freshEngine();
        return true;
    }();
    (void)quiet;
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    engine::Recording first;
    std::string error;
    // Refusing an input is a valid outcome; only accepted ones go on to the round trip.
    if (!engine::readRecording(in, kFiles, first, error)) return 0;
    const std::string path = fuzz::scratchDirectory() + "again.rec";
    // The path is the same for every input, so the previous run's file must not be there to be
    // read instead.
    std::remove(path.c_str());
    writeAgain(first, path);
    engine::Recording second;
    if (!engine::readRecordingFile(path, kFiles, second, error)) {
        std::fprintf(stderr, "the writer wrote what the reader refuses: %s\n", error.c_str());
        std::abort();
    }
    // The event counts are compared here because the event loop indexes both lists by the first
    // one's size: with 3 events against 2, same is false and that loop never starts.
    bool same = second.start.time == first.start.time && second.start.utcOffset == first.start.utcOffset &&
                second.start.seed == first.start.seed && second.frames == first.frames &&
                second.events.size() == first.events.size();
    for (size_t i = 0; same && i < first.start.files.size(); ++i)
        same = second.start.files[i].name == first.start.files[i].name &&
               second.start.files[i].bytes == first.start.files[i].bytes;
    for (size_t i = 0; same && i < first.events.size(); ++i) {
        const auto &a = first.events[i], &b = second.events[i];
        // Exact equality, so even a slightly rounded time counts as a change. Fields a kind does
        // not use are compared too, such as pressed on a Move.
        same = a.kind == b.kind && a.point.x == b.point.x && a.point.y == b.point.y && a.pressed == b.pressed &&
               a.seconds == b.seconds && a.frame == b.frame && a.digest == b.digest;
    }
    if (!same) {
        std::fprintf(stderr, "a recording changed over a write and a read\n");
        std::abort();
    }
    return 0;
}
