// assetgen: makes the game's resource pack from the manifest.
//   assetgen pictures      --manifest M --out DIR [--jobs N] [--record FILE]
//                          (the pictures with words also in English, in DIR/en/)
//   assetgen sounds        --manifest M --out DIR --cache DIR [--jobs N]
//   assetgen voices        --girls DIR --out DIR --cache DIR [--jobs N]
//   assetgen contact-sheet --manifest M --in DIR --out DIR
//   assetgen sound-table   --manifest M --girls DIR --in DIR --doc FILE
//   assetgen icons         --picture PNG --out DIR --name NAME --sizes 16,32,...
//   assetgen web-icons     --out DIR --sizes 192,512
#include <pango/pangocairo.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <iostream>
#include <map>
#include <mutex>
#include <optional>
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

// The English set: the twins of the pictures with words, under the same names.
const std::string kEnglish = "en/";
constexpr const char* kWordsList = "manifest-words.txt";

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
    std::vector<SheetFrame> sheet(frames.size()), englishSheet(frames.size());
    std::vector<std::vector<std::string>> englishTexts(pics.size() + frames.size());
    std::vector<const Entry*> all = pics;
    all.insert(all.end(), frames.begin(), frames.end());
    auto write = [&](const std::string& name, const Canvas& c) {
        if (!writeIfChanged(out + "/" + name, c.png())) return;
        ++written;
        std::lock_guard<std::mutex> lock(logLock);
        std::cout << "drew   " << name << "\n";
    };
    parallelFor(jobsOf(o), all.size(), [&](size_t i) {
        const Entry& e = *all[i];
        const std::string where = " (manifest line " + std::to_string(e.line) + ")";
        Match m;
        const Recipe* r = allRecipes().find(e.path, m);
        if (!r) throw std::runtime_error("no recipe draws " + e.path + where);
        Canvas c(e.width, e.height);
        r->draw(c, m);
        // A picture with text is drawn once more in English. It carries words when the English
        // says something else; one whose text reads the same in both (figures, "MAX", a note)
        // needs no twin.
        std::optional<Canvas> en;
        if (!c.drawnTexts().empty()) {
            en.emplace(e.width, e.height, Lang::En);
            r->draw(*en, m);
            if (en->drawnTexts() == c.drawnTexts()) en.reset();
        }
        if (en.has_value() != e.words)
            throw std::runtime_error(e.path + (e.words ? " is marked [words] but shows none that English says otherwise"
                                                       : " shows words but is not marked [words]") + where);
        if (en) englishTexts[i] = en->drawnTexts();
        if (e.kind == "frame") {
            sheet[i - pics.size()] = {e.path, e.width, e.height, c.rgba()};
            englishSheet[i - pics.size()] = {e.path, e.width, e.height, (en ? *en : c).rgba()};
            return;
        }
        write(e.path, c);
        if (en) write(kEnglish + e.path, *en);
    });
    std::set<std::string> now;
    if (!frames.empty()) {
        std::string plistName, texName;
        for (auto& s : sheetFiles) {
            if (s.size() > 6 && s.compare(s.size() - 6, 6, ".plist") == 0) plistName = s;
            else texName = s;
        }
        if (plistName.empty() || texName.empty()) throw std::runtime_error("frames need a sheet plist and texture entry");
        auto pack = [&](const std::string& folder, std::vector<SheetFrame> frameSet) {
            PackedSheet packed = packSheet(std::move(frameSet), texName);
            bool a = writeIfChanged(out + "/" + folder + plistName, packed.plist);
            bool b = writeIfChanged(out + "/" + folder + texName, packed.ccz);
            if (a || b) std::cout << "packed " << folder << plistName << " " << packed.width << "x" << packed.height << "\n";
            now.insert(folder + plistName);
            now.insert(folder + texName);
        };
        pack("", std::move(sheet));
        // The English sheet holds every frame, the worded ones in English, so the game can take
        // the whole sheet from the English set.
        if (std::any_of(frames.begin(), frames.end(), [](const Entry* e) { return e->words; }))
            pack(kEnglish, std::move(englishSheet));
    }
    // The list of the pictures with words, with the English each shows, for the checks.
    std::string list = "# " + std::string(kWordsList) +
                       ": every picture and frame with words (kind, path, size), each text of its English twin after a tab\n";
    for (size_t i = 0; i < all.size(); ++i) {
        const Entry& e = *all[i];
        if (!e.words) continue;
        list += e.kind + "\t" + e.path + "\t" + std::to_string(e.width) + "x" + std::to_string(e.height);
        for (std::string text : englishTexts[i]) {
            for (size_t p = 0; (p = text.find('\n', p)) != std::string::npos;) text.replace(p, 1, "\\n");
            list += "\t" + text;
        }
        list += "\n";
        if (e.kind == "picture") now.insert(kEnglish + e.path);
    }
    writeIfChanged(out + "/" + kEnglish + kWordsList, list);
    now.insert(kEnglish + kWordsList);
    // pictures dropped from the manifest are removed, so the pack holds exactly the manifest
    if (o.count("record")) {
        std::string record = o.at("record");
        for (const Entry* e : pics) now.insert(e->path);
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

int contact(const std::map<std::string, std::string>& o) {
    auto entries = readManifest(need(o, "manifest"));
    std::string in = need(o, "in"), out = need(o, "out");
    writeContactSheets(entries, in, out);
    writeContactSheets(entries, in, out + "/en", Lang::En);
    writeShopPreview(in, out + "/shop_floor_small.png", 0, 0, false);
    writeShopPreview(in, out + "/shop_floor_large.png", 1, 2, true);
    return 0;
}

int icons(const std::map<std::string, std::string>& o, bool web) {
    std::vector<int> sizes;
    std::istringstream list(need(o, "sizes"));
    for (std::string size; std::getline(list, size, ',');) sizes.push_back(std::stoi(size));
    if (web) writeWebIcons(need(o, "out"), sizes);
    else writeIcons(need(o, "picture"), need(o, "out"), need(o, "name"), sizes);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: assetgen pictures|sounds|voices|contact-sheet|sound-table|icons|web-icons --option value ...\n";
        return 2;
    }
    try {
        std::string cmd = argv[1];
        auto o = parseOptions(argc, argv);
        if (cmd == "pictures") return pictures(o);
        if (cmd == "sounds") return sounds(o);
        if (cmd == "voices") return voices(o);
        if (cmd == "contact-sheet") return contact(o);
        if (cmd == "sound-table") return soundTable(o);
        if (cmd == "icons") return icons(o, false);
        if (cmd == "web-icons") return icons(o, true);
        std::cerr << "unknown command " << cmd << "\n";
        return 2;
    } catch (const std::exception& e) {
        std::cerr << "assetgen: " << e.what() << "\n";
        return 1;
    }
}
