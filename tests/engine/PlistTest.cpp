/*
 * Checks that values written with toXml come back equal from parse, that damaged documents give an
 * empty optional, and that reader and writer keep the same nesting limit. Most input is XML text
 * built by small helpers. Binary input is made by passing the writer's own XML through libplist,
 * so those tests depend on toXml working first. The tests share no state and can run in any order.
 */
#include <gtest/gtest.h>
#include <plist/plist.h>

#include <cstdlib>
#include <string>

#include "engine/Plist.h"

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
namespace plist = engine::plist;

namespace {

// The body goes in unescaped, so a test can put broken markup into a sound envelope and be sure
// that a refusal is due to the body.
std::string wrap(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">" + body + "</plist>";
}

// A depth of 2 gives two opening and two closing tags around nothing. The open text may carry more
// than a tag: with a key added, each dictionary becomes the value of k in the one around it.
std::string nestedArrays(int depth, const std::string& open = "<array>", const std::string& close = "</array>") {
    std::string s;
    for (int i = 0; i < depth; ++i) s += open;
    for (int i = 0; i < depth; ++i) s += close;
    return wrap(s);
}

// The value must be one that toXml accepts, since a refused value gives empty text and leaves
// nothing to convert.
std::string toBinary(const Value& v) {
    auto xml = plist::toXml(v);
    plist_t node = nullptr;
    plist_from_xml(xml.data(), static_cast<uint32_t>(xml.size()), &node);
    char* bin = nullptr;
    uint32_t length = 0;
    plist_to_bin(node, &bin, &length);
    // The length is needed because binary lists contain zero bytes. The copy has to be made before
    // the library's buffer is freed.
    std::string out(bin, length);
    std::free(bin);
    plist_free(node);
    return out;
}

Value nestedValue(int depth) {
    // The empty array already counts as one level, hence the loop from 1: a depth of 3 gives
    // [[[]]].
    Value v = ValueVector{};
    for (int i = 1; i < depth; ++i) v = ValueVector{v};
    return v;
}

}  // namespace

TEST(PlistRoundTrip, ValuesSurviveXml) {
    // Far more digits than a 64-bit integer holds. They are stored as strings and must come back
    // as strings, digit for digit.
    const std::string longDigits(200, '7');
    const Value cases[] = {
        Value(ValueMap{{"minusOne", Value(-1)}}),
        Value(ValueVector{Value(int64_t{INT64_MIN}), Value(int64_t{INT64_MAX}), Value(0)}),
        Value(ValueMap{{"money", Value("-" + longDigits)}, {"plain", Value(longDigits)}}),
        Value(ValueMap{{"name", Value("工地大叔\\n<&>\"'")}}),
        Value(ValueVector{Value(true), Value(false), Value(1.5), Value(-0.25)}),
        Value(ValueMap{{"empty", Value(ValueVector{})}, {"nested", Value(ValueMap{{"a", Value(ValueMap{})}})}}),
        Value(ValueMap{}),
        Value(ValueVector{}),
    };
    for (const auto& original : cases) {
        std::string xml = plist::toXml(original);
        auto back = plist::parse(xml);
        ASSERT_TRUE(back.has_value()) << xml;
        EXPECT_EQ(*back, original) << xml;
    }
}

TEST(PlistRoundTrip, BinaryListsAreRead) {
    Value original = ValueMap{{"charaNums", Value(ValueVector{Value(-1), Value(3)})}, {"s", Value("牛")}};
    // parse gets no hint about the format; it has to tell binary from XML by the content.
    auto back = plist::parse(toBinary(original));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, original);
}

// A null entry disappears together with its key, so a map holding nulls does not come back equal
// to what was written.
TEST(PlistRoundTrip, NullsAreLeftOut) {
    Value withNull = ValueMap{{"a", Value()}, {"b", Value(1)}};
    auto back = plist::parse(plist::toXml(withNull));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, Value(ValueMap{{"b", Value(1)}}));
}

TEST(PlistParse, RefusesBadDocuments) {
    // February 30 has the right shape but is no real day. The bare "bplist00" is too short for a
    // trailer, while the forty 0xff bytes are long enough for one whose sizes and offsets make no
    // sense.
    const std::string cases[] = {
        "",
        "garbage",
        "<plist><array><string>open</array></plist>",
        wrap("<array><integer>notnum</integer></array>"),
        wrap("<array><integer></integer></array>"),
        wrap("<array><integer/></array>"),
        wrap("<array><integer>12abc</integer></array>"),
        wrap("<array><real>abc</real></array>"),
        wrap("<array><real>1.5x</real></array>"),
        wrap("<array><date>yesterday</date></array>"),
        wrap("<array><date>2001-02-30T00:00:00Z</date></array>"),
        wrap("<array><!-- never closed </array>"),
        "bplist00",
        "bplist00" + std::string(40, '\xff'),
    };
    for (const auto& doc : cases) EXPECT_FALSE(plist::parse(doc).has_value()) << doc;
}

TEST(PlistParse, AcceptsNumberSpellings) {
    struct Case {
        std::string element;
        Value expected;
    } cases[] = {
        {"<integer>-1</integer>", Value(-1)},
        {"<integer> 42 </integer>", Value(42)},
        {"<integer>+7</integer>", Value(7)},
        {"<integer>0x10</integer>", Value(16)},
        {"<integer>-9223372036854775808</integer>", Value(int64_t{INT64_MIN})},
        {"<real>2.5</real>", Value(2.5)},
        {"<real>-1e3</real>", Value(-1000.0)},
    };
    for (const auto& c : cases) {
        auto v = plist::parse(wrap("<array>" + c.element + "</array>"));
        ASSERT_TRUE(v.has_value()) << c.element;
        // The size is asserted before the element is indexed, as an empty array would make the
        // access below undefined.
        ASSERT_EQ(v->asValueVector().size(), 1u);
        EXPECT_EQ(v->asValueVector()[0], c.expected) << c.element;
    }
}

TEST(PlistParse, NumberLookalikesInsideTextAreIgnored) {
    // The comment adds no element, so two strings remain. The CDATA text opens two arrays and
    // closes none, which would spoil the document if a scan took them for tags.
    auto v = plist::parse(wrap("<array><!-- <integer>x</integer> --><string>&lt;integer&gt;x</string>"
                               "<string><![CDATA[<array><array>]]></string></array>"));
    ASSERT_TRUE(v.has_value());
    EXPECT_EQ(v->asValueVector().size(), 2u);
}

TEST(PlistNesting, LimitHoldsForXml) {
    // Both sides of the boundary are tried. The 200000 levels further down must end in a refusal
    // too, where unlimited recursion would exhaust the stack.
    EXPECT_TRUE(plist::parse(nestedArrays(plist::kMaxDepth)).has_value());
    EXPECT_FALSE(plist::parse(nestedArrays(plist::kMaxDepth + 1)).has_value());
    EXPECT_FALSE(plist::parse(nestedArrays(200000)).has_value());
    EXPECT_FALSE(plist::parse(nestedArrays(plist::kMaxDepth + 1, "<dict><key>k</key>", "</dict>")).has_value());
    // Empty containers written as <array/> open nothing.
    std::string flat = "<array>";
    // Counting each of these as an opening would add 2000 levels, although the real nesting is
    // two.
    for (int i = 0; i < 1000; ++i) flat += "<array/><dict/>";
    EXPECT_TRUE(plist::parse(wrap(flat + "</array>")).has_value());
}

TEST(PlistNesting, LimitHoldsForBinary) {
    // Just the accepted side is tried, because toBinary goes through toXml, which yields no text
    // for anything deeper.
    EXPECT_TRUE(plist::parse(toBinary(nestedValue(plist::kMaxDepth))).has_value());
}

TEST(PlistNesting, WriterKeepsToTheReadersLimit) {
    EXPECT_FALSE(plist::toXml(nestedValue(plist::kMaxDepth)).empty());
    EXPECT_TRUE(plist::toXml(nestedValue(plist::kMaxDepth + 1)).empty());
    // The dictionary is a level of its own, so a value at the limit inside it is one too deep.
    EXPECT_TRUE(plist::toXml(Value(ValueMap{{"deep", nestedValue(plist::kMaxDepth)}})).empty());
}

// Spoilt files can carry a NUL byte inside a string; the library below keeps what comes
// before it (beyond that its copy is undefined), and the parser must not abort on it.
TEST(PlistParse, StringWithANulByteDoesNotAbort) {
    const std::string withNul("c\0d", 3);
    auto xml = plist::parse(wrap("<dict><key>k</key><string>" + withNul + "</string></dict>"));
    ASSERT_TRUE(xml.has_value());
    // Compares the first character alone, since what follows the NUL is not defined.
    EXPECT_EQ(xml->asValueMap().at("k").asString().substr(0, 1), "c");
}
