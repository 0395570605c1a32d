/*
 * Turns the resource list into entries, one line at a time, in the order of the file. Each line is
 * split into kind, path, size and free text and then checked, and is kept only after passing. The
 * first broken rule ends the reading with an exception that names file and line, so a caller gets
 * a full list or none.
 */
#include "Manifest.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

namespace assetgen {

namespace {
const std::set<std::string> kKinds = {"picture", "frame", "sheet", "effect", "music", "voice", "font", "particle"};
}

std::vector<Entry> readManifest(const std::string& file) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error("cannot read manifest " + file);
    std::vector<Entry> out;
    std::set<std::string> seen;
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        ++n;
        size_t start = line.find_first_not_of(" \t");
        // Skipped lines have already been counted, so the numbers in errors match an editor's.
        if (start == std::string::npos || line[start] == '#') continue;
        std::istringstream s(line);
        Entry e;
        std::string size;
        e.line = n;
        s >> e.kind >> e.path >> size;
        std::getline(s, e.what);
        size_t w = e.what.find_first_not_of(" \t");
        e.what = w == std::string::npos ? "" : e.what.substr(w);
        static const std::string kWords = "[words]";
        if (e.what.rfind(kWords, 0) == 0) {
            e.words = true;
            // Drops the mark and the one character after it. For "[words]" alone min(7, 8) = 7
            // gives an empty text, where 8 would make substr throw.
            e.what = e.what.substr(std::min(e.what.size(), kWords.size() + 1));
        }
        auto fail = [&](const std::string& why) {
            throw std::runtime_error(file + ":" + std::to_string(n) + ": " + why);
        };
        if (!kKinds.count(e.kind)) fail("unknown kind '" + e.kind + "'");
        if (e.path.empty() || size.empty()) fail("expected: kind path size description");
        if (e.kind == "picture" || e.kind == "frame") {
            size_t x = size.find('x');
            if (x == std::string::npos) fail("size must be WxH");
            try {
                e.width = std::stoi(size.substr(0, x));
                e.height = std::stoi(size.substr(x + 1));
            } catch (const std::exception&) {
                fail("size must be WxH");
            }
            if (e.width <= 0 || e.height <= 0 || e.width > 4096 || e.height > 4096) fail("size out of range");
        } else if (size != "-") {
            fail("size must be '-' for " + e.kind);
        }
        if (e.words && e.kind != "picture" && e.kind != "frame") fail("only pictures and frames carry words");
        // Frames have names of their own: a frame and a picture may share a path, but two frames
        // may not, nor a picture and a sheet.
        if (!seen.insert(e.kind == "frame" ? "frame:" + e.path : e.path).second) fail("duplicate " + e.path);
        out.push_back(std::move(e));
    }
    return out;
}

}  // namespace assetgen
