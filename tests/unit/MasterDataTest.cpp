// The shipped master data: every entry carries every key with its type, and the counts
// the rules index without checks are there.
#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <set>

#include "DataManagerFixture.h"

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using Type = Value::Type;
using KeyTypes = std::vector<std::pair<std::string, Type>>;

namespace {

// The ASSERT lines return from this helper alone, so a non-map entry or a missing key ends the
// checks of that entry and the caller goes on with the next. A wrong type is an EXPECT, so the
// keys after it are still looked at. Keys that are not in the list pass unnoticed.
void expectKeys(const Value& entry, const KeyTypes& keys, const std::string& where) {
    ASSERT_EQ(entry.getType(), Type::Map) << where;
    for (const auto& [key, type] : keys) {
        auto it = entry.asValueMap().find(key);
        ASSERT_NE(it, entry.asValueMap().end()) << where << " lacks " << key;
        EXPECT_EQ(it->second.getType(), type) << where << " " << key;
    }
}

// Pads the id to two digits, so 3 gives "girlplist/_girl03.plist". That is 23 characters, well
// inside the buffer.
std::string girlFile(int id) {
    char name[40];
    std::snprintf(name, sizeof name, "girlplist/_girl%02d.plist", id);
    return name;
}

}  // namespace

class MasterDataTest : public DataManagerFixture {};

TEST_F(MasterDataTest, TablesHaveEveryKeyAndTheCountsTheRulesNeed) {
    struct Table {
        const char* file;
        size_t atLeast;
        KeyTypes keys;
    } tables[] = {
        {"customer.plist", 24,
         {{"name", Type::String}, {"detail", Type::String}, {"rare", Type::Integer}, {"area", Type::Integer},
          {"collabo", Type::String}}},
        {"area.plist", 10,
         {{"name", Type::String}, {"detail", Type::String}, {"undeveloped", Type::String}, {"suffix", Type::String},
          {"unitprice", Type::Integer}, {"initcost", Type::Integer}}},
        {"_presents.plist", 12, {{"name", Type::String}, {"price", Type::Integer}, {"up", Type::Integer}}},
    };
    for (const auto& t : tables) {
        ValueVector entries = files().getValueVectorFromFile(t.file);
        EXPECT_GE(entries.size(), t.atLeast) << t.file;
        for (size_t i = 0; i < entries.size(); ++i) expectKeys(entries[i], t.keys, std::string(t.file) + " #" + std::to_string(i));
    }
    // Exact, because the tests below walk areas 0 to 9 by number and would not see an eleventh
    // row.
    EXPECT_EQ(files().getValueVectorFromFile("area.plist").size(), 10u);
    EXPECT_EQ(files().getValueVectorFromFile("_presents.plist").size(), 12u);

    ValueMap store = files().getValueMapFromFile("store.plist");
    EXPECT_EQ(store["scenery"].asValueVector().size(), 3u);
    EXPECT_EQ(store["interior"].asValueVector().size(), 2u);
    for (const char* part : {"scenery", "interior"})
        for (const auto& entry : store[part].asValueVector())
            expectKeys(entry, {{"name", Type::String}, {"detail", Type::String}}, part);
    EXPECT_TRUE(files().getMissedLookups().empty());
}

TEST_F(MasterDataTest, CustomersFitTheStoriesAndPictures) {
    // The position is the customer id, so the order matters: it must follow customer.plist, and it
    // also fixes which story belongs to whom.
    const char* complaining[] = {"工地大叔", "工地老哥", "优雅社会人", "严肃认真社会人", "超浓妆女白领", "花心小哥",
                                 "高中男生", "高中生辣妹", "大叔",     "大婶",         "老爷爷",       "老奶奶"};
    for (int id = 0; id < 12; ++id) {
        EXPECT_EQ(dm->getCustomerName(id), complaining[id]) << id;
        // Complaint stories start at 11 in the same order: id 0 is story 11, "投诉-工地大叔", and id 11
        // is story 22.
        EXPECT_EQ(dm->getStoryName(11 + id), std::string("投诉-") + complaining[id]);
    }
    int rare = 0, collabo = 0;
    std::set<int> unlockAreas;
    for (int id = 0; id < dm->getCustomerNum(); ++id) {
        EXPECT_LT(id, 30) << "customer pictures exist for ids 0 to 29";
        rare += dm->isRareCustomer(id) ? 1 : 0;
        collabo += dm->getCustomerUrlScheme(id).empty() ? 0 : 1;
        // The row index is the customer id, so this relies on getCustomerNum being the number of
        // rows in the file. The int is taken out before the temporary vector goes away.
        int area = files().getValueVectorFromFile("customer.plist")[id].asValueMap().at("area").asInt();
        EXPECT_GE(area, 0);
        EXPECT_LT(area, 10);
        unlockAreas.insert(area);
        // The first twelve customers belong to area 0, so the other nine areas must be covered by
        // ids 12 and up. With at most 30 customers that leaves 18 rows for nine areas.
        if (id < 12) {
            EXPECT_EQ(area, 0) << "complaint customers come from the start";
        }
    }
    EXPECT_GE(rare, 2);
    EXPECT_GE(collabo, 1);
    EXPECT_LE(collabo, 2);
    // With the range checks above, ten distinct values can only be 0 to 9, so no area is left
    // without a customer of its own.
    EXPECT_EQ(unlockAreas.size(), 10u) << "every dish brings someone new";
}

TEST_F(MasterDataTest, DishesFollowTheStoriesAndTheFirstIsAffordable) {
    const char* dishes[] = {"牛肉饭", "圆葱牛肉饭", "芝士牛肉饭", "猪肉饭", "套餐菜单",
                            "咖喱饭", "生蛋盖饭",   "烤鲑鱼",     "牛肉寿喜锅套餐", "铁板汉堡包肉套餐"};
    for (int area = 0; area < 10; ++area) {
        EXPECT_EQ(dm->getAreaName(area), dishes[area]);
        // Area 0 is left out of the story check. Area 1 is story 2, "开发圆葱牛肉饭", and area 9 is story
        // 10, right before the complaints that start at 11.
        if (area > 0) {
            EXPECT_EQ(dm->getStoryName(1 + area), std::string("开发") + dishes[area]);
        }
        EXPECT_FALSE(dm->getAreaSuffix(area).empty());
    }
    EXPECT_LE(dm->getAddAreaCoinNum(0), dm->getCoinNum());
    EXPECT_GT(dm->getAddAreaCoinNum(1), dm->getCoinNum()) << "the second dish needs play";
    for (int area = 1; area < 10; ++area) {
        // From the second pass on, area - 1 already stands at level 1 here, set by the pass
        // before, while area itself has not been touched.
        EXPECT_GT(dm->getAddAreaCoinNum(area), dm->getAddAreaCoinNum(area - 1));
        // Both dishes are put at level 1 so that their unit prices compare like for like. At level
        // 0 the price is 0, as SaveFaultTest expects of dish 0, and would tell nothing.
        dm->setAreaNum(area, 1);
        dm->setAreaNum(area - 1, 1);
        EXPECT_GT(dm->getUnitPrice(area), dm->getUnitPrice(area - 1));
    }
}

TEST_F(MasterDataTest, GirlsHaveTalksWithUniqueVoicesAndKnownFaces) {
    const std::regex voiceName(R"(girl(\d\d)_(default|start|present|end)_(\d\d)\.mp3)");
    std::set<std::string> voices;
    for (int id = 0; id < 15; ++id) {
        const std::string file = girlFile(id);
        ValueMap girl = files().getValueMapFromFile(file);
        expectKeys(Value(girl),
                   {{"name", Type::String}, {"book_text", Type::String}, {"default", Type::Vector},
                    {"start", Type::Vector}, {"present", Type::Vector}, {"end", Type::Vector}},
                   file);
        EXPECT_EQ(dm->getGirlName(id), girl["name"].asString());
        EXPECT_FALSE(dm->getGirlBookText(id).empty());
        for (const char* kind : {"default", "start", "present", "end"}) {
            const ValueVector& talks = girl[kind].asValueVector();
            EXPECT_GE(talks.size(), 2u) << file << " " << kind;
            for (size_t i = 0; i < talks.size(); ++i) {
                const std::string where = file + " " + kind + " #" + std::to_string(i);
                expectKeys(talks[i], {{"text", Type::String}, {"voice", Type::String}, {"face", Type::Integer}}, where);
                const ValueMap& talk = talks[i].asValueMap();
                char expected[64];
                // The name follows from girl, kind and position counted from 0: the second start
                // talk of girl 3 must be "girl03_start_01.mp3". Inserting or reordering talks
                // therefore means renaming voices.
                std::snprintf(expected, sizeof expected, "girl%02d_%s_%02zu.mp3", id, kind, i);
                EXPECT_EQ(talk.at("voice").asString(), expected) << where;
                EXPECT_TRUE(std::regex_match(talk.at("voice").asString(), voiceName));
                EXPECT_TRUE(voices.insert(talk.at("voice").asString()).second) << "voice used twice: " << where;
                int face = talk.at("face").asInt();
                EXPECT_GE(face, 0) << where;
                EXPECT_LE(face, 5) << where;
                EXPECT_FALSE(talk.at("text").asString().empty()) << where;
            }
        }
    }
    // Pins the number of girls at 15: the loop stops at id 14 and would pass over a sixteenth
    // file.
    EXPECT_FALSE(files().isFileExist(girlFile(15)));
}

TEST_F(MasterDataTest, ConstructionReportsNoFault) {
    for (const auto& line : logLines) EXPECT_EQ(line.find("master data"), std::string::npos) << line;
}

// A table with faults: the data manager names file, entry and key, and answers "" or 0.
class FaultyMasterDataTest : public DataManagerFixture {
protected:
    // Asking for the search paths is also the moment the spoilt tables are written, so they are on
    // disk before the path is handed over. The master directory is the sole path returned and gets
    // no store.plist and no girl files, which gives the missing-file cases their ground.
    std::vector<std::string> searchPaths() const override {
        std::filesystem::create_directories(dir / "master");
        auto write = [&](const char* name, const Value& v) {
            std::ofstream(dir / "master" / name) << engine::plist::toXml(v);
        };
        write("customer.plist", Value(ValueVector{
                                    Value(ValueMap{{"name", Value("甲")}, {"area", Value(0)}}),
                                    Value(ValueMap{{"name", Value("乙")}, {"detail", Value("d")}, {"rare", Value("high")},
                                                   {"area", Value(0)}, {"collabo", Value("")}}),
                                    Value("not an entry"),
                                }));
        write("area.plist", Value(ValueVector{Value(ValueMap{{"name", Value("丙")}})}));
        // Written as raw text: the array is there, but its integer holds a letter, and the test
        // expects the table to count as having no entries.
        std::ofstream(dir / "master" / "_presents.plist") << "<plist><array><integer>x</integer></array></plist>";
        return {(dir / "master").string()};
    }
};

TEST_F(FaultyMasterDataTest, MissingKeysAreLoggedAndReadAsEmpty) {
    EXPECT_TRUE(logged("master data customer.plist: entry 0 lacks \"rare\""));
    EXPECT_TRUE(logged("master data customer.plist: entry 0 lacks \"collabo\""));
    EXPECT_TRUE(logged("master data customer.plist: entry 1 has \"rare\" that is not a integer"));
    EXPECT_TRUE(logged("master data customer.plist: entry 2 is not a dictionary"));
    EXPECT_TRUE(logged("master data area.plist: entry 0 lacks \"initcost\""));
    EXPECT_TRUE(logged("master data _presents.plist: no entries"));
    EXPECT_TRUE(logged("master data store.plist scenery: no entries"));

    // Faulty entries still count, so the ids of the others do not shift; entry 2 has an id and an
    // empty name.
    EXPECT_EQ(dm->getCustomerNum(), 3);
    EXPECT_EQ(dm->getCustomerRarity(0), 0);
    EXPECT_EQ(dm->getCustomerDetail(0), "");
    EXPECT_EQ(dm->getCustomerName(2), "");
    EXPECT_EQ(dm->getAddAreaCoinNum(0), 0);
    EXPECT_EQ(dm->getAddAreaCoinNum(5), 0);
    EXPECT_EQ(dm->getPresent(0).name, "");
    EXPECT_EQ(dm->getSceneryName(0), "");
    dm->setAreaNum(0, 1);
    EXPECT_GE(dm->getSpawnCharaNum(), 0);

    dm->loadGirlConfig();  // no girl files at all
    EXPECT_TRUE(logged("master data girlplist/_girl00.plist: girl lacks \"name\""));
    EXPECT_EQ(dm->getGirlDefaultTalk().text, "");
    EXPECT_EQ(dm->getGirlEndTalk().voice, "");
    EXPECT_EQ(dm->getGirlName(3), "");
}
