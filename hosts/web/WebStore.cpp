/*
 * Compares a text summary of the data folder with the last one handed over, and has the page copy
 * the folder when they differ. The page's answer comes back through finished, which looks for
 * changes again.
 */
#include "WebStore.h"

#include <emscripten.h>
#include <sys/stat.h>

#include "engine/FileUtils.h"

// The page's write-back (web/page/beefbowl.js); it answers through beefbowl_store_finished.
EM_JS(void, beefbowlPersistStore, (WebStore * store), {
    Module.beefbowlPersist(function(ok) { Module._beefbowl_store_finished(store, ok ? 1 : 0); });
});

extern "C" EMSCRIPTEN_KEEPALIVE void beefbowl_store_finished(WebStore* store, int ok) { store->finished(ok != 0); }

// What the folder holds now counts as stored; dataDir_ is declared before stored_, so
// fingerprint() can already use it here.
WebStore::WebStore(std::string dataDir, std::function<void(bool kept)> kept)
    : dataDir_(std::move(dataDir)), kept_(std::move(kept)), stored_(fingerprint()) {}

std::string WebStore::fingerprint() const {
    std::string print;
    for (const auto& name : engine::FileUtils::listFiles(dataDir_)) {
        struct stat s {};
        if (::stat((dataDir_ + name).c_str(), &s) != 0) continue;
        print += name + ' ' + std::to_string(s.st_ino) + ' ' + std::to_string(s.st_size) + ' ' +
                 std::to_string(s.st_mtim.tv_sec) + '.' + std::to_string(s.st_mtim.tv_nsec) + '\n';
    }
    return print;
}

void WebStore::persistChanges() {
    if (inFlight_) return;
    std::string now = fingerprint();
    if (now == stored_) return;
    // Taken before the copy starts, so a change made meanwhile still differs when finished looks
    // again.
    stored_ = std::move(now);
    inFlight_ = true;
    beefbowlPersistStore(this);
}

void WebStore::finished(bool ok) {
    inFlight_ = false;
    // What was not kept goes with the next write-back: it writes every file the store lacks.
    kept_(ok);
    persistChanges();
}
