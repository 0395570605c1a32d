#pragma once
// The data folder in the browser's IndexedDB (Emscripten's IDBFS). The page loads it into
// the file system before the game starts; this writes it back once a file in it has changed,
// one write-back at a time (a change meanwhile is written by one more after it). Files are
// written crash-safe in memory as on any other file system, so the store only ever receives
// whole files: the save and its backup as the game left them.
#include <functional>
#include <string>

class WebStore {
public:
    // `kept` hears how each write-back ended.
    WebStore(std::string dataDir, std::function<void(bool kept)> kept);
    // Starts a write-back when a file was written, renamed or removed since the last one.
    void persistChanges();
    // From the page: the write-back under way has ended.
    void finished(bool ok);

private:
    // Each file's name, node, size and time: every crash-safe write makes a new node.
    std::string fingerprint() const;

    std::string dataDir_;
    std::function<void(bool)> kept_;
    std::string stored_;  // the fingerprint of what the store holds or is receiving
    bool inFlight_ = false;
};
