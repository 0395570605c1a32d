// Documents other writers produce (or spoil) that the library below mishandles, and text the
// writer must not put into a file that other readers refuse.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/Plist.h"
#include "engine/UserDefault.h"

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
namespace plist = engine::plist;

namespace {

// A binary list from its objects, already encoded; object 0 is the top. Offsets and
// references take two bytes.
std::string bplist(const std::vector<std::string>& objects) {
    // The eight header bytes put object 0 at offset 8. Offsets count from the start of the
    // document, so each is taken before its object is appended.
    std::string doc = "bplist00";
    std::vector<size_t> offsets;
    for (const auto& o : objects) {
        offsets.push_back(doc.size());
        doc += o;
    }
    const size_t table = doc.size();
    // Two bytes, high byte first, matching the size declared in the trailer; an object starting at
    // or beyond 65536 could not be addressed.
    for (size_t off : offsets) doc += {static_cast<char>(off >> 8), static_cast<char>(off & 0xFF)};
    // Fills the eight bytes from the last to the first, so the most significant one ends up in
    // front, as the format wants.
    auto be64 = [](uint64_t v) {
        std::string out(8, '\0');
        for (int k = 7; k >= 0; --k, v >>= 8) out[static_cast<size_t>(k)] = static_cast<char>(v & 0xFF);
        return out;
    };
    // The trailer is 32 bytes: six zeros, the offset size and the reference size (both 2), then
    // the object count, the index of the top object (0) and the position of the offset table.
    doc += std::string(6, '\0') + "\x02\x02" + be64(objects.size()) + be64(0) + be64(table);
    return doc;
}

// The width has to agree with the reference size of 2 that bplist() writes into its trailer.
std::string ref(size_t object) { return {static_cast<char>(object >> 8), static_cast<char>(object & 0xFF)}; }

// Arrays and dictionaries of up to 14 entries.
std::string array(const std::vector<size_t>& items) {
    // The low four bits of the marker hold the count, and the value 15 there announces a separate
    // length object, which is why these helpers stop at 14. Two items give 0xA2.
    std::string out(1, static_cast<char>(0xA0 | items.size()));
    for (size_t i : items) out += ref(i);
    return out;
}
std::string dict(const std::vector<size_t>& keys, const std::vector<size_t>& values) {
    // One count serves both lists, so keys and values must be equally long. All key references
    // come first, then all value references.
    std::string out(1, static_cast<char>(0xD0 | keys.size()));
    for (size_t k : keys) out += ref(k);
    for (size_t v : values) out += ref(v);
    return out;
}
// The length sits in the marker, so a NUL is an ordinary byte here: "a\0b" becomes 0x53 followed
// by three bytes.
std::string ascii(const std::string& s) { return static_cast<char>(0x50 | s.size()) + s; }
std::string utf16(const std::u16string& s) {
    // The count is in UTF-16 units, neither bytes nor characters: 牛, a NUL and the surrogate pair
    // D83C DF5C make four units, so the marker is 0x64 and eight bytes follow.
    std::string out(1, static_cast<char>(0x60 | s.size()));
    for (char16_t c : s) out += {static_cast<char>(c >> 8), static_cast<char>(c & 0xFF)};
    return out;
}
// The 8 counts bytes, not bits: marker 0x13 means an integer of 2^3 bytes. The cast to unsigned
// comes before the shift so that negative values give their two's complement bytes.
std::string int8(int64_t v) {
    std::string out = "\x13";
    for (int k = 7; k >= 0; --k) out += static_cast<char>((static_cast<uint64_t>(v) >> (8 * k)) & 0xFF);
    return out;
}
// Marker 0x14 means 2^4 bytes, high half first. With high 0 the number is positive even if the top
// bit of low is set, so (0, 2^63) is 2^63 and not the 64-bit minimum; both halves all ones are -1.
std::string int16(uint64_t high, uint64_t low) {
    std::string out = "\x14";
    for (uint64_t part : {high, low})
        for (int k = 7; k >= 0; --k) out += static_cast<char>((part >> (8 * k)) & 0xFF);
    return out;
}
// The date is a big-endian double counting seconds from the start of 2001 UTC, negative before it.
// Copying the bits with memcpy keeps them exact.
std::string date(double seconds) {
    uint64_t bits = 0;
    std::memcpy(&bits, &seconds, sizeof bits);
    std::string out = "\x33";
    for (int k = 7; k >= 0; --k) out += static_cast<char>((bits >> (8 * k)) & 0xFF);
    return out;
}

// Arrays that each reference the next one twice: 2^levels objects once expanded.
std::string sharedReferences(int levels) {
    std::vector<std::string> objects;
    // Array i holds i + 1 twice, and the last array points at the integer appended below. Three
    // levels are four objects expanding to 8 integers; 24 levels are 25 objects expanding to
    // 16,777,216, so the document's size says nothing about its cost.
    for (int i = 0; i < levels; ++i) objects.push_back(array({static_cast<size_t>(i + 1), static_cast<size_t>(i + 1)}));
    objects.push_back(int8(1));
    return bplist(objects);
}

std::string xml(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">" + body + "</plist>";
}

// 36,890 days of 86,400 seconds: 101 years of 365 days plus 25 leap days, 1900 not being a leap
// year. In the same way 2100 lies 36,159 days after 2001. Both distances are too large for 32-bit
// seconds.
constexpr double kSecondsFrom1900To2001 = -3187296000.0;
constexpr double kSecondsFrom2001To2100 = 3124137600.0;

struct ReadCase {
    const char* what;
    std::string doc;
    // Not to be confused with a null Value inside a list, which means that the document was read
    // but one number did not fit.
    std::optional<Value> expected;  // empty: refused
};

}  // namespace

TEST(PlistPeers, ReadsOrRefusesAsOtherReadersDo) {
    // The explicit length keeps the NUL and the b; a plain literal would end at the a.
    const std::string nulKey = std::string("a\0b", 3);
    const ReadCase cases[] = {
        {"a non-ASCII key holding a NUL", bplist({dict({1}, {2}), utf16({u'牛', 0, u'x'}), int8(1)}), std::nullopt},
        {"an ASCII key holding a NUL", bplist({dict({1}, {2}), ascii(nulKey), int8(1)}), std::nullopt},
        {"a key that is not a string", bplist({dict({1}, {1}), int8(1)}), std::nullopt},
        {"a non-ASCII key", bplist({dict({1}, {2}), utf16({u'牛', u'丼'}), int8(1)}),
         Value(ValueMap{{"牛丼", Value(1)}})},
        {"an ASCII string holding a NUL reads whole", bplist({array({1}), ascii(nulKey)}),
         Value(ValueVector{Value(nulKey)})},
        {"a UTF-16 string holding a NUL reads whole", bplist({array({1}), utf16({u'牛', 0, 0xD83C, 0xDF5C})}),
         Value(ValueVector{Value(std::string("牛\0\xF0\x9F\x8D\x9C", 8))})},
        {"shared references expanding past the budget", sharedReferences(24), std::nullopt},
        {"shared references expanding a little", sharedReferences(3),
         Value(ValueVector(2, Value(ValueVector(2, Value(ValueVector(2, Value(1)))))))},
        {"a binary 2^63 reads as null in its place",
         bplist({array({1, 2}), int16(0, uint64_t{1} << 63), int8(5)}), Value(ValueVector{Value(), Value(5)})},
        {"a binary 2^64-1 reads as null", bplist({array({1}), int16(0, ~uint64_t{0})}), Value(ValueVector{Value()})},
        {"a binary 2^64 reads as null", bplist({array({1}), int16(1, 0)}), Value(ValueVector{Value()})},
        {"a 16-byte -1 fits", bplist({array({1}), int16(~uint64_t{0}, ~uint64_t{0})}), Value(ValueVector{Value(-1)})},
        {"a 16-byte 7 fits", bplist({array({1}), int16(0, 7)}), Value(ValueVector{Value(7)})},
        {"an 8-byte minimum", bplist({array({1}), int8(INT64_MIN)}), Value(ValueVector{Value(int64_t{INT64_MIN})})},
        {"a binary date of 1900", bplist({array({1}), date(kSecondsFrom1900To2001)}),
         Value(ValueVector{Value(kSecondsFrom1900To2001)})},
        {"a binary date of 2100", bplist({array({1}), date(kSecondsFrom2001To2100)}),
         Value(ValueVector{Value(kSecondsFrom2001To2100)})},
        {"a fractional binary date before 2001", bplist({array({1}), date(-0.25)}), Value(ValueVector{Value(-0.25)})},
        {"an XML integer beyond 64 bits reads as null in its place",
         xml("<dict><key>big</key><integer>1180591620717411303424</integer><key>n</key><integer>3</integer></dict>"),
         Value(ValueMap{{"big", Value()}, {"n", Value(3)}})},
        {"XML 2^63 and -2^63-1 read as null",
         xml("<array><integer>9223372036854775808</integer><integer>-9223372036854775809</integer></array>"),
         Value(ValueVector{Value(), Value()})},
        {"an XML date of 1900", xml("<array><date>1900-01-01T00:00:00Z</date></array>"),
         Value(ValueVector{Value(kSecondsFrom1900To2001)})},
        {"an XML date of 2100", xml("<array><date>2100-01-01T00:00:00Z</date></array>"),
         Value(ValueVector{Value(kSecondsFrom2001To2100)})},
        {"an XML date with its time left out", xml("<array><date>2001-01-02Z</date></array>"),
         Value(ValueVector{Value(86400.0)})},
        {"an XML date that is no date", xml("<array><date>2001-13-01T00:00:00Z</date></array>"), std::nullopt},
    };
    for (const auto& c : cases) {
        auto read = plist::parse(c.doc);
        // Checked apart from the value, so that a wrong refusal or acceptance is reported by name
        // and the remaining rows still run; neither optional is dereferenced while empty.
        EXPECT_EQ(read.has_value(), c.expected.has_value()) << c.what;
        if (read && c.expected) {
            EXPECT_EQ(*read, *c.expected) << c.what;
        }
    }
}

// Tries each text as a value and as a key, because the writer has to check both places. The
// carriage return is barred because XML readers turn it into a line feed, so it would come back
// changed.
TEST(PlistPeers, WritesOnlyTextReadersTakeBack) {
    struct Case {
        const char* what;
        std::string text;
        bool writable;
    } cases[] = {
        {"plain", "工地大叔 <&> tab\tline\n", true},
        {"the last code point", "\xF4\x8F\xBF\xBF", true},
        {"an emoji", "\xF0\x9F\x8D\x9C", true},
        {"a NUL", std::string("a\0b", 3), false},
        {"a control character", "a\x01", false},
        {"a carriage return", "a\rb", false},
        {"U+FFFE", "\xEF\xBF\xBE", false},
        {"U+FFFF", "\xEF\xBF\xBF", false},
        {"a stray continuation byte", "\x80", false},
        {"a cut sequence", "\xE7\x89", false},
        {"an overlong slash", "\xC0\xAF", false},
        {"a surrogate", "\xED\xA0\x80", false},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", false},
    };
    for (const auto& c : cases) {
        // The check on its own and the writer must agree: toXml signals a refusal by returning an
        // empty string.
        EXPECT_EQ(plist::isWritableText(c.text), c.writable) << c.what;
        const Value asString = ValueMap{{"k", Value(c.text)}};
        const Value asKey = ValueMap{{c.text, Value(1)}};
        for (const Value& v : {asString, asKey}) {
            std::string written = plist::toXml(v);
            EXPECT_EQ(written.empty(), !c.writable) << c.what;
            if (!c.writable) continue;
            auto back = plist::parse(written);
            ASSERT_TRUE(back.has_value()) << c.what;
            EXPECT_EQ(*back, v) << c.what;
        }
    }
}

// Two keys that differ only after a NUL would be written as one.
TEST(PlistPeers, KeysCutAtANulAreNotWritten) {
    const Value v = ValueMap{{std::string("a\0b", 3), Value(1)}, {std::string("a\0c", 3), Value(2)}};
    EXPECT_TRUE(plist::toXml(v).empty());
}

// A store holding text the writer refuses keeps its last good file instead of an empty one.
TEST(PlistPeers, StoredSettingsWithUnwritableTextKeepTheirFile) {
    // mkdtemp replaces the six X's in place, so it needs a writable string, and the path below can
    // be built only after the call.
    std::string pattern = (std::filesystem::temp_directory_path() / "plist-settings-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const std::string path = pattern + "/UserDefault.plist";
    engine::UserDefault store(path);
    store.setIntegerForKey("key_sound", 0);
    // This flush puts the good file on disk that the refused one must leave alone.
    ASSERT_TRUE(store.flush());
    store.setStringForKey("name", "a\x01");
    EXPECT_FALSE(store.flush());
    // A second store on the same path sees what is on disk, not what the first holds in memory.
    // The fallback of 1 differs from the stored 0, so reading 0 proves that the file survived.
    engine::UserDefault reread(path);
    EXPECT_EQ(reread.getIntegerForKey("key_sound", 1), 0);
    EXPECT_FALSE(reread.hasKey("name"));
    std::filesystem::remove_all(pattern);
}
