// assetgen: makes the game's resource pack from the manifest.
//   assetgen pictures      --manifest M --out DIR [--jobs N] [--record FILE]
//   assetgen sounds        --manifest M --out DIR --cache DIR [--jobs N]
//   assetgen voices        --girls DIR --out DIR --cache DIR [--jobs N]
//   assetgen contact-sheet --manifest M --in DIR --out DIR
//   assetgen sound-table   --manifest M --girls DIR --in DIR --doc FILE
//   assetgen icons         --picture PNG --out DIR --name NAME --sizes 16,32,...
#include <pango/pangocairo.h>

#include <atomic>
#include <filesystem>
#include <iostream>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <stdexcept>

#include "Canvas.h"
#include "ContactSheet.h"
#include "Files.h"
#include "Icons.h"
#include "Manifest.h"
#include "Recipes.h"
#include "Sheet.h"
#include "Sounds.h"

using namespace assetgen;

namespace {

// Reads strict name and value pairs after the command: "--jobs 8" becomes o["jobs"] = "8". A name
// without a value throws, a repeated name keeps its last value, and unknown names are stored
// without complaint.
std::map<std::string, std::string> parseOptions(int argc, char** argv) {
    std::map<std::string, std::string> o;
    for (int i = 2; i < argc; ++i) {
        std::string a = argv[i];
        if (a.rfind("--", 0) != 0 || i + 1 >= argc) throw std::runtime_error("bad option " + a);
        o[a.substr(2)] = argv[++i];
    }
    return o;
}

// For required options. The exception reaches main, which prints it and returns 1.
std::string need(const std::map<std::string, std::string>& o, const std::string& k) {
    auto it = o.find(k);
    if (it == o.end()) throw std::runtime_error("missing --" + k);
    return it->second;
}

// Text that is not a number makes stoi throw, which main reports like other errors.
int jobsOf(const std::map<std::string, std::string>& o) { return o.count("jobs") ? std::stoi(o.at("jobs")) : 4; }

// Draws pictures and sheet frames in parallel, then packs the frames into one sheet, then prunes
// old files. The last two steps run on the calling thread after the workers are done.
int pictures(const std::map<std::string, std::string>& o) {
    auto entries = readManifest(need(o, "manifest"));
    std::string out = need(o, "out");
    // fontconfig and pango set themselves up once here rather than racing in the workers
    {
        Canvas warm(8, 8);
        warm.measure("牛", TextStyle{});
    }
    std::vector<const Entry*> pics, frames;
    std::vector<std::string> sheetFiles;
    for (const Entry& e : entries) {
        if (e.kind == "picture") pics.push_back(&e);
        if (e.kind == "frame") frames.push_back(&e);
        if (e.kind == "sheet") sheetFiles.push_back(e.path);
    }
    std::atomic<int> written{0};
    std::mutex logLock;
    // Sized in advance so each worker fills its own slot without a lock.
    std::vector<SheetFrame> sheet(frames.size());
    std::vector<const Entry*> all = pics;
    // Pictures come first and frames after them, which the slot arithmetic in the worker relies
    // on: with 10 pictures, index 12 is frame slot 2.
    all.insert(all.end(), frames.begin(), frames.end());
    parallelFor(jobsOf(o), all.size(), [&](size_t i) {
        const Entry& e = *all[i];
        Match m;
        const Recipe* r = allRecipes().find(e.path, m);
        if (!r) throw std::runtime_error("no recipe draws " + e.path + " (manifest line " + std::to_string(e.line) + ")");
        Canvas c(e.width, e.height);
        r->draw(c, m);
        if (e.kind == "frame") {
            // A frame is only kept in memory for packing; it gets no file of its own and does not
            // count as written.
            sheet[i - pics.size()] = {e.path, e.width, e.height, c.rgba()};
            return;
        }
        if (writeIfChanged(out + "/" + e.path, c.png())) {
            ++written;
            // Keeps the log lines of different workers from mixing.
            std::lock_guard<std::mutex> lock(logLock);
            std::cout << "drew   " << e.path << "\n";
        }
    });
    if (!frames.empty()) {
        std::string plistName, texName;
        for (auto& s : sheetFiles) {
            // The name ending in .plist is the sheet's description and any other sheet entry its
            // texture. If there are several of one sort, the last wins.
            if (s.size() > 6 && s.compare(s.size() - 6, 6, ".plist") == 0) plistName = s;
            else texName = s;
        }
        if (plistName.empty() || texName.empty()) throw std::runtime_error("frames need a sheet plist and texture entry");
        // The sheet's pixels are moved into the packer, so the vector must not be used after this;
        // the summary below counts frames instead.
        PackedSheet packed = packSheet(std::move(sheet), texName);
        bool a = writeIfChanged(out + "/" + plistName, packed.plist);
        bool b = writeIfChanged(out + "/" + texName, packed.ccz);
        if (a || b) std::cout << "packed " << plistName << " " << packed.width << "x" << packed.height << "\n";
    }
    // pictures dropped from the manifest are removed, so the pack holds exactly the manifest
    if (o.count("record")) {
        std::string record = o.at("record");
        std::set<std::string> now;
        // Frames are left out because they exist only inside the sheet. The sheet's own files must
        // be listed, or they would count as dropped.
        for (const Entry* e : pics) now.insert(e->path);
        for (auto& s : sheetFiles) now.insert(s);
        for (const std::string& name : keepOnly(record, out, now)) std::cout << "removed " << name << "\n";
    }
    std::cout << "pictures: " << pics.size() << " in the manifest, " << written << " written, " << frames.size()
              << " sheet frames\n";
    return 0;
}

int sounds(const std::map<std::string, std::string>& o) {
    auto entries = readManifest(need(o, "manifest"));
    SoundContext ctx{need(o, "out"), need(o, "cache"), jobsOf(o)};
    int made = makeManifestSounds(entries, ctx);
    std::cout << "sounds: " << made << " written\n";
    return 0;
}

int voices(const std::map<std::string, std::string>& o) {
    SoundContext ctx{need(o, "out"), need(o, "cache"), jobsOf(o)};
    int made = makeGirlVoices(need(o, "girls"), ctx);
    std::cout << "girl voices: " << made << " written\n";
    return 0;
}

// Rewrites the block between the two markers in the doc with the measured levels of the pack.
int soundTable(const std::map<std::string, std::string>& o) {
    // The begin marker includes its newline, so the table starts on a line of its own. Both
    // markers stay in the document, which lets the command run again on its own output.
    const std::string begin = "<!-- sound levels: written by assetgen sound-table -->\n", end = "<!-- end of sound levels -->";
    std::string doc = need(o, "doc");
    std::vector<uint8_t> bytes = readFile(doc);
    std::string text(bytes.begin(), bytes.end());
    size_t b = text.find(begin), e = text.find(end);
    // An end marker before the begin marker would make the length below wrap round to a huge
    // unsigned number, so that order is refused too.
    if (b == std::string::npos || e == std::string::npos || e < b) throw std::runtime_error(doc + " has no sound-levels markers");
    // Comes after the marker check, so a document without markers fails before the slow decoding
    // of the whole pack.
    std::string table = soundLevelTable(readManifest(need(o, "manifest")), need(o, "girls"), need(o, "in"));
    // Replaces only what lies between the markers. With b = 100, e = 400 and a begin marker of 55
    // characters, 245 characters from position 155 are replaced.
    text.replace(b + begin.size(), e - b - begin.size(), table);
    if (writeIfChanged(doc, text)) std::cout << "wrote the sound levels to " << doc << "\n";
    return 0;
}

// Reads the finished pictures from --in and puts the contact sheets and both shop previews under
// --out.
int contact(const std::map<std::string, std::string>& o) {
    auto entries = readManifest(need(o, "manifest"));
    std::string in = need(o, "in"), out = need(o, "out");
    writeContactSheets(entries, in, out);
    writeShopPreview(in, out + "/shop_floor_small.png", 0, 0, false);
    writeShopPreview(in, out + "/shop_floor_large.png", 1, 2, true);
    return 0;
}

int icons(const std::map<std::string, std::string>& o) {
    std::vector<int> sizes;
    std::istringstream list(need(o, "sizes"));
    // "16,32" gives 16 and 32. An empty piece, as in "16,,32", makes stoi throw, while a comma at
    // the very end adds nothing.
    for (std::string size; std::getline(list, size, ',');) sizes.push_back(std::stoi(size));
    writeIcons(need(o, "picture"), need(o, "out"), need(o, "name"), sizes);
    return 0;
}

}  // namespace

// Returns 2 for a missing or unknown command, 1 when anything throws and 0 on success, so scripts
// can tell wrong usage from failed work.
int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: assetgen pictures|sounds|voices|contact-sheet|sound-table|icons --option value ...\n";
        return 2;
    }
    try {
        std::string cmd = argv[1];
        // Options are parsed before the command is looked at, so a malformed option is reported
        // first, even with an unknown command.
        auto o = parseOptions(argc, argv);
        if (cmd == "pictures") return pictures(o);
        if (cmd == "sounds") return sounds(o);
        if (cmd == "voices") return voices(o);
        if (cmd == "contact-sheet") return contact(o);
        if (cmd == "sound-table") return soundTable(o);
        if (cmd == "icons") return icons(o);
        std::cerr << "unknown command " << cmd << "\n";
        return 2;
    } catch (const std::exception& e) {
        std::cerr << "assetgen: " << e.what() << "\n";
        return 1;
    }
}
