// The generated resource pack against its manifest and against the data files that name
// resources: nothing the game asks for may be missing, nothing unlisted may lie in the pack; the
// English set holds a twin of every picture with words, and no Chinese in it.
#include <gtest/gtest.h>
#include <plist/plist.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Cjk.h"

namespace fs = std::filesystem;

using assetgen::hasCjk;

namespace {

const std::string kGenerated = BEEFBOWL_GENERATED_RESOURCES;
const std::string kSource = BEEFBOWL_SOURCE_RESOURCES;

// One line of the manifest. Width and height stay 0 when the size is given as "-".
struct ManifestEntry {
    std::string kind, path;
    int width = 0, height = 0;
    bool words = false;  // marked "[words]"
};

std::vector<ManifestEntry> readManifest() {
    std::ifstream in(kSource + "/manifest.txt");
    std::vector<ManifestEntry> out;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream s(line);
        ManifestEntry e;
        std::string size;
        s >> e.kind >> e.path >> size;
        if (e.path.empty()) continue;
        if (size != "-") std::sscanf(size.c_str(), "%dx%d", &e.width, &e.height);
        std::string what;
        s >> what;
        // The mark counts only directly after the size. Without a fourth word, what stays empty
        // and words is false.
        e.words = what == "[words]";
        out.push_back(e);
    }
    return out;
}

// Gives an empty vector for a file that cannot be opened, so callers check the size before they
// index into the bytes.
std::vector<uint8_t> readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Empty fields between tabs are kept, but a closing tab adds none: "a\t\tb" gives three fields and
// "a\t" gives one.
std::vector<std::string> splitTabs(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream s(line);
    for (std::string field; std::getline(s, field, '\t');) out.push_back(field);
    return out;
}

// Reads four bytes, highest first: 89 50 4e 47 becomes 0x89504e47. The caller must make sure that
// at + 3 lies inside the vector. The bytes are widened to unsigned before shifting, because a high
// first byte would not fit a signed int.
uint32_t be32(const std::vector<uint8_t>& b, size_t at) {
    return (uint32_t{b[at]} << 24) | (uint32_t{b[at + 1]} << 16) | (uint32_t{b[at + 2]} << 8) | b[at + 3];
}

// Owns a parsed property list.
struct Plist {
    // Stays null when the file is missing, empty or does not parse, so users test root before they
    // ask for items.
    plist_t root = nullptr;
    explicit Plist(const std::string& path) {
        auto bytes = readBytes(path);
        if (!bytes.empty())
            plist_from_memory(reinterpret_cast<const char*>(bytes.data()), static_cast<uint32_t>(bytes.size()), &root);
    }
    ~Plist() {
        // Frees the whole tree. Nodes fetched from root are borrowed from it and must not be used
        // once the Plist is gone.
        if (root) plist_free(root);
    }
    // A copy would hold the same root and free it a second time.
    Plist(const Plist&) = delete;
    Plist& operator=(const Plist&) = delete;
};

// Gives an empty string for a missing node or one of another type, so optional keys need no check
// of their own. The library hands out an allocated copy of the text, which is freed here once it
// has been copied into the string.
std::string stringOf(plist_t node) {
    if (!node || plist_get_node_type(node) != PLIST_STRING) return {};
    char* v = nullptr;
    plist_get_string_val(node, &v);
    std::string s = v ? v : "";
    std::free(v);
    return s;
}

// Gives -1 for a missing node or one that is not an integer.
int64_t integerOf(plist_t node) {
    if (!node || plist_get_node_type(node) != PLIST_UINT) return -1;
    uint64_t v = 0;
    plist_get_uint_val(node, &v);
    return static_cast<int64_t>(v);
}

class ResourcePack : public ::testing::Test {
protected:
    // The assertions end a test before its body when the manifest or the generated folder is
    // absent, so the tests never run on an empty list.
    void SetUp() override {
        entries_ = readManifest();
        ASSERT_FALSE(entries_.empty()) << "no manifest at " << kSource << "/manifest.txt";
        ASSERT_TRUE(fs::is_directory(kGenerated)) << "no generated resources at " << kGenerated
                                                  << " (build the resource_pack target)";
        // Keyed by path for lookups, while entries_ keeps the manifest's order and any repeated
        // line.
        for (const auto& e : entries_) listed_[e.path] = e;
    }
    // Asks the manifest, not the disk: an unlisted path or one of another kind, such as a frame,
    // gives false.
    bool listedPicture(const std::string& path) const {
        auto it = listed_.find(path);
        return it != listed_.end() && it->second.kind == "picture";
    }
    // Every voice a girl talk names, as the game asks for it ("voice/" + the talk's voice).
    std::set<std::string> girlVoices(std::set<std::pair<int, int>>* faces = nullptr) const {
        std::set<std::string> out;
        for (int g = 0; g < 100; ++g) {
            char name[64];
            std::snprintf(name, sizeof name, "/girlplist/_girl%02d.plist", g);
            // Girl numbers may have gaps: a number without a file is skipped, and the search goes
            // on to 99.
            if (!fs::exists(kSource + name)) continue;
            Plist p(kSource + name);
            if (!p.root) continue;
            for (const char* kind : {"default", "start", "present", "end"}) {
                plist_t arr = plist_dict_get_item(p.root, kind);
                if (!arr || plist_get_node_type(arr) != PLIST_ARRAY) continue;
                for (uint32_t i = 0; i < plist_array_get_size(arr); ++i) {
                    plist_t talk = plist_array_get_item(arr, i);
                    std::string voice = stringOf(plist_dict_get_item(talk, "voice"));
                    if (!voice.empty()) out.insert("voice/" + voice);
                    // A talk without a face is recorded as -1, so the face test then looks for a
                    // picture with -1 in its name. The set keeps one pair for each girl and face,
                    // however many talks share it.
                    if (faces) faces->insert({g, static_cast<int>(integerOf(plist_dict_get_item(talk, "face")))});
                }
            }
        }
        return out;
    }
    std::vector<ManifestEntry> entries_;
    std::map<std::string, ManifestEntry> listed_;
};

TEST_F(ResourcePack, EveryListedFileIsGeneratedWithItsSizeAndFormat) {
    for (const auto& e : entries_) {
        std::string file = kGenerated + "/" + e.path;
        if (e.kind == "picture") {
            auto b = readBytes(file);
            // The first 24 bytes hold what is read below: the signature from byte 0, the width at
            // 16 and the height at 20.
            ASSERT_GE(b.size(), 24u) << "missing picture " << e.path;
            EXPECT_EQ(be32(b, 0), 0x89504e47u) << e.path << " is not a PNG";
            EXPECT_EQ(static_cast<int>(be32(b, 16)), e.width) << "width of " << e.path;
            EXPECT_EQ(static_cast<int>(be32(b, 20)), e.height) << "height of " << e.path;
        } else if (e.kind == "effect" || e.kind == "music" || e.kind == "voice") {
            auto b = readBytes(file);
            ASSERT_GE(b.size(), 512u) << "missing or empty sound " << e.path;
            bool id3 = b[0] == 'I' && b[1] == 'D' && b[2] == '3';
            // An MP3 without a tag begins with a frame header, whose first eleven bits are set:
            // the whole first byte and the top three bits of the second. For ff fb, fb & e0 is e0,
            // so it passes.
            bool frame = b[0] == 0xff && (b[1] & 0xe0) == 0xe0;
            EXPECT_TRUE(id3 || frame) << e.path << " is not an MP3";
        } else if (e.kind == "font" || e.kind == "sheet") {
            EXPECT_TRUE(fs::is_regular_file(file)) << "missing " << e.path;
        } else if (e.kind == "particle") {
            // The particle file is read from the source folder, while the texture it names has to
            // be both listed as a picture and present in the generated folder.
            Plist p(kSource + "/" + e.path);
            ASSERT_TRUE(p.root) << "missing or broken particle file " << e.path;
            std::string texture = stringOf(plist_dict_get_item(p.root, "textureFileName"));
            EXPECT_TRUE(listedPicture(texture)) << e.path << " uses the unlisted texture '" << texture << "'";
            EXPECT_TRUE(fs::is_regular_file(kGenerated + "/" + texture)) << "missing texture " << texture;
        }
    }
}

TEST_F(ResourcePack, SheetHoldsEveryListedFrameInsideItsTexture) {
    Plist sheet(kGenerated + "/base0.plist");
    ASSERT_TRUE(sheet.root) << "base0.plist missing or unreadable";
    plist_t frames = plist_dict_get_item(sheet.root, "frames");
    plist_t meta = plist_dict_get_item(sheet.root, "metadata");
    ASSERT_TRUE(frames && meta);
    int texW = 0, texH = 0;
    // A size that cannot be read leaves both numbers at 0, and then a frame with any width or
    // height fails the bounds check below.
    std::sscanf(stringOf(plist_dict_get_item(meta, "size")).c_str(), "{%d,%d}", &texW, &texH);
    EXPECT_EQ(stringOf(plist_dict_get_item(meta, "textureFileName")), "base0.pvr.ccz");

    auto ccz = readBytes(kGenerated + "/base0.pvr.ccz");
    // The header fields read below lie in the first 16 bytes, so the length is checked first.
    ASSERT_GE(ccz.size(), 16u);
    EXPECT_EQ(std::string(ccz.begin(), ccz.begin() + 4), "CCZ!");
    EXPECT_EQ(ccz[4] << 8 | ccz[5], 0) << "compression must be zlib";
    EXPECT_EQ(ccz[6] << 8 | ccz[7], 2) << "container version";
    // The header's last field is the unpacked length, four bytes for each pixel: a 1024 by 1024
    // texture would need 52 + 4194304 = 4194356.
    EXPECT_EQ(be32(ccz, 12), 52u + static_cast<uint32_t>(texW) * texH * 4) << "payload is a 52-byte header and RGBA";

    int listedFrames = 0;
    for (const auto& e : entries_) {
        if (e.kind != "frame") continue;
        ++listedFrames;
        plist_t f = plist_dict_get_item(frames, e.path.c_str());
        ASSERT_TRUE(f) << "frame " << e.path << " is not in the sheet";
        int x, y, w, h, sw, sh;
        // The six numbers start uninitialised, so both assertions on the count of values read must
        // hold before they are used.
        ASSERT_EQ(std::sscanf(stringOf(plist_dict_get_item(f, "frame")).c_str(), "{{%d,%d},{%d,%d}}", &x, &y, &w, &h), 4);
        ASSERT_EQ(std::sscanf(stringOf(plist_dict_get_item(f, "sourceSize")).c_str(), "{%d,%d}", &sw, &sh), 2);
        // The manifest's size is compared with sourceSize, the picture before trimming. The
        // rectangle in the texture may be smaller, as checked below.
        EXPECT_EQ(sw, e.width) << e.path;
        EXPECT_EQ(sh, e.height) << e.path;
        EXPECT_TRUE(x >= 0 && y >= 0 && x + w <= texW && y + h <= texH) << e.path << " lies outside the texture";
        EXPECT_TRUE(w <= sw && h <= sh) << e.path << " is trimmed larger than its source";
    }
    // Each listed frame was found above, so an equal count means that the sheet has no others.
    // This relies on the manifest naming a frame once, as a repeated line would be counted twice.
    EXPECT_EQ(static_cast<int>(plist_dict_get_size(frames)), listedFrames) << "the sheet holds unlisted frames";
}

TEST_F(ResourcePack, GeneratedTreeHoldsNothingUnlisted) {
    // Voices that girl talks name are allowed in the pack without a manifest line of their own.
    std::set<std::string> voices = girlVoices();
    for (const auto& f : fs::recursive_directory_iterator(kGenerated)) {
        if (!f.is_regular_file()) continue;
        // Written with forward slashes on every platform, to compare with the manifest's paths.
        std::string rel = fs::relative(f.path(), kGenerated).generic_string();
        if (listed_.count(rel) || voices.count(rel)) continue;
        // the English set: the twins of the pictures with words, the sheet and their list
        if (rel.rfind("en/", 0) == 0) {
            // Drops "en/" to find the original: en/girl/x.png is looked up as girl/x.png. The twin
            // is accepted when the original is marked as having words or is part of the sheet.
            auto twin = listed_.find(rel.substr(3));
            if (rel == "en/manifest-words.txt" || (twin != listed_.end() && (twin->second.words || twin->second.kind == "sheet")))
                continue;
        }
        ADD_FAILURE() << rel << " is in the pack but not in the manifest nor named by a girl talk";
    }
}

TEST_F(ResourcePack, EveryGirlTalkHasItsVoiceAndFace) {
    std::set<std::pair<int, int>> faces;
    std::set<std::string> voices = girlVoices(&faces);
    for (const auto& v : voices) EXPECT_TRUE(fs::is_regular_file(kGenerated + "/" + v)) << "missing girl voice " << v;
    for (auto [girl, face] : faces) {
        char name[64];
        // Girl 3 with face 2 needs girl/sp_girl_03_2.png: the girl's number has two digits, the
        // face's is not padded.
        std::snprintf(name, sizeof name, "girl/sp_girl_%02d_%d.png", girl, face);
        EXPECT_TRUE(listedPicture(name)) << "a talk of girl " << girl << " shows face " << face << " which has no " << name;
    }
}

TEST_F(ResourcePack, EveryScenarioPictureIsListed) {
    const std::string dir = kSource + "/claimplist";
    if (!fs::is_directory(dir)) GTEST_SKIP() << "no scenario files yet";
    for (const auto& f : fs::directory_iterator(dir)) {
        if (f.path().extension() != ".plist") continue;
        std::string file = f.path().filename().string();
        Plist p(f.path().string());
        ASSERT_TRUE(p.root) << file << " does not parse";
        plist_t cut = plist_dict_get_item(p.root, "cutin");
        if (cut && plist_get_node_type(cut) == PLIST_UINT) {  // -1 (no cut-in) reads back as a huge unsigned value
            uint64_t n = 0;
            plist_get_uint_val(cut, &n);
            // The limit lets a real cut-in number through and drops the huge value that stands for
            // none. Cut-in 4 then needs both claim/main_cutin_4.png and claim/main_cutin_bg_4.png.
            if (n < 100) {
                EXPECT_TRUE(listedPicture("claim/main_cutin_" + std::to_string(n) + ".png")) << file << " cut-in " << n;
                EXPECT_TRUE(listedPicture("claim/main_cutin_bg_" + std::to_string(n) + ".png")) << file << " cut-in " << n;
            }
        }
        plist_t steps = plist_dict_get_item(p.root, "scenario");
        ASSERT_TRUE(steps && plist_get_node_type(steps) == PLIST_ARRAY) << file;
        for (uint32_t i = 0; i < plist_array_get_size(steps); ++i) {
            plist_t step = plist_array_get_item(steps, i);
            // A step need not have all of these keys. One that is missing or empty asks for no
            // picture.
            for (const char* key : {"chara", "look", "emotion", "r_balloon", "l_balloon"}) {
                std::string v = stringOf(plist_dict_get_item(step, key));
                if (v.empty()) continue;
                EXPECT_TRUE(listedPicture("claim/" + v)) << file << " step " << i << " " << key << " claim/" << v;
            }
        }
    }
}

TEST_F(ResourcePack, EveryMasterDataEntryHasItsPictures) {
    // A data file and the name patterns its entries need; each pattern takes the entry's index.
    struct Table {
        const char* file;
        std::vector<const char*> patterns;
    };
    const Table tables[] = {
        {"customer.plist",
         {"mob/mob_%02d.png", "mob/mob_%02d_secret.png", "history/collection_mob_listicon_%02d.png",
          "history/collection_mob_listicon_%02d_s.png", "history/collection_mob_ad_mob_%02d.png"}},
        {"area.plist",
         {"area/main_area_menu_l_%02d.png", "area/main_area_menu_l_%02d_s.png", "area/main_area_menu_m_%02d.png",
          "area/main_area_menu_s_%02d.png"}},
        {"_presents.plist", {"girl/sp_girl_item_%02d.png", "girl/sp_girl_item_l_%02d.png"}},
    };
    for (const Table& t : tables) {
        Plist p(kSource + "/" + t.file);
        // A table that does not load is passed over; the pictures are checked for those that do.
        if (!p.root) continue;
        ASSERT_EQ(plist_get_node_type(p.root), PLIST_ARRAY) << t.file;
        uint32_t n = plist_array_get_size(p.root);
        for (uint32_t i = 0; i < n; ++i) {
            for (const char* pattern : t.patterns) {
                char name[128];
                // The entry's place in the array is its picture number, so entry 3 of area.plist
                // needs area/main_area_menu_l_03.png and its fellows. Moving entries in a table
                // therefore changes which pictures belong to them.
                std::snprintf(name, sizeof name, pattern, static_cast<int>(i));
                EXPECT_TRUE(listedPicture(name)) << t.file << " entry " << i << " needs " << name;
            }
        }
    }
}

// The English set beside the Chinese pack: every picture with words has an English twin of the
// same size (the frames in the English sheet), the generator's list of them agrees with the
// manifest's marks, and none of the English texts drawn holds a Chinese character.
TEST_F(ResourcePack, EnglishSetHasATwinOfEveryPictureWithWords) {
    std::set<std::string> marked;
    for (const auto& e : entries_) {
        if (!e.words) continue;
        // Joined in the same form as the first three fields of en/manifest-words.txt, kind, path
        // and size with tabs between, so the two sets can be compared directly at the end.
        marked.insert(e.kind + "\t" + e.path + "\t" + std::to_string(e.width) + "x" + std::to_string(e.height));
        // Frames with words are marked too, but they have no file of their own; they are looked up
        // in the English sheet below.
        if (e.kind != "picture") continue;
        auto b = readBytes(kGenerated + "/en/" + e.path);
        ASSERT_GE(b.size(), 24u) << "no English twin of " << e.path;
        EXPECT_EQ(static_cast<int>(be32(b, 16)), e.width) << "width of en/" << e.path;
        EXPECT_EQ(static_cast<int>(be32(b, 20)), e.height) << "height of en/" << e.path;
    }
    // Guards the final comparison, which two empty sets would pass.
    ASSERT_GT(marked.size(), 100u) << "the manifest marks too few pictures with words";

    Plist sheet(kGenerated + "/base0.plist"), english(kGenerated + "/en/base0.plist");
    ASSERT_TRUE(sheet.root && english.root) << "the Chinese or the English sheet is missing";
    plist_t frames = plist_dict_get_item(sheet.root, "frames"), englishFrames = plist_dict_get_item(english.root, "frames");
    ASSERT_TRUE(frames && englishFrames);
    // With equal counts and each listed frame found below, the English sheet can stand in for the
    // Chinese one without a missing name.
    EXPECT_EQ(plist_dict_get_size(englishFrames), plist_dict_get_size(frames)) << "the English sheet holds other frames";
    for (const auto& e : entries_) {
        if (e.kind != "frame") continue;
        plist_t zh = plist_dict_get_item(frames, e.path.c_str()), en = plist_dict_get_item(englishFrames, e.path.c_str());
        ASSERT_TRUE(en) << "frame " << e.path << " is not in the English sheet";
        // The untrimmed size must agree, while the place in the texture and the trimming may
        // differ, since English words cover other pixels.
        EXPECT_EQ(stringOf(plist_dict_get_item(en, "sourceSize")), stringOf(plist_dict_get_item(zh, "sourceSize"))) << e.path;
    }

    std::ifstream list(kGenerated + "/en/manifest-words.txt");
    ASSERT_TRUE(list) << "no en/manifest-words.txt";
    std::set<std::string> written;
    for (std::string line; std::getline(list, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> fields = splitTabs(line);
        // Three fields identify the picture, and the texts drawn on it follow, so a line needs at
        // least four.
        ASSERT_GE(fields.size(), 4u) << "a picture with words but no text: " << line;
        written.insert(fields[0] + "\t" + fields[1] + "\t" + fields[2]);
        for (size_t i = 3; i < fields.size(); ++i) EXPECT_FALSE(hasCjk(fields[i])) << fields[1] << " shows \"" << fields[i] << "\" in English";
    }
    // Sets are compared, so the order of lines does not matter, but an entry on either side alone
    // or with another size fails.
    EXPECT_EQ(written, marked) << "en/manifest-words.txt and the manifest's [words] marks differ";
}

TEST(CjkScan, FindsChineseAndFullwidthMarksButNotLatinTypography) {
    // Chinese characters are not the only hits: the fullwidth exclamation mark, the corner
    // brackets, the ideographic comma and fullwidth Latin letters count as well, even inside an
    // otherwise Latin text.
    for (const char* chinese : {"牛肉饭", "Goal！", "「Menu」", "a、b", "100円", "ＡＢＣ"}) EXPECT_TRUE(hasCjk(chinese)) << chinese;
    // Symbols outside ASCII are not enough for a hit: the arrows, the note, the yen sign and an
    // accented letter all pass as Latin, and so does an empty text.
    for (const char* latin : {"Beef Bowl Days", "Hang on...", "Skip ▶▶", "Date ♪", "¥", "50,000 yen", "café", ""})
        EXPECT_FALSE(hasCjk(latin)) << latin;
}

}  // namespace
