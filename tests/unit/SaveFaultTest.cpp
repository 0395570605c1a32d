// Spoilt values inside a save that still parses: a required field that does not read makes
// the save damaged (kept aside, its backup played, the backup never replaced by it); an
// optional one costs that field only; numbers beyond what play produces are held in range.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <set>

#include "DataManagerFixture.h"
#include "SaveFields.h"

namespace fs = std::filesystem;
using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

namespace {

// Stands where the spoilt value will go while the save is turned into XML. It has no character XML
// would escape, so spoil() finds it again letter for letter.
constexpr const char* kPlaceholder = "@spoilt@";

// Reads the bytes as they are, so files can be compared exactly. A file that cannot be opened
// gives an empty string, not an error.
std::string slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Takes the digits as text so that a case can write a number no C++ integer type here could hold.
// None of these helpers escapes its input, so entries can be nested as ready XML.
std::string integer(const std::string& digits) { return "<integer>" + digits + "</integer>"; }
std::string text(const std::string& s) { return "<string>" + s + "</string>"; }
std::string array(std::initializer_list<std::string> entries) {
    std::string out = "<array>";
    for (const auto& e : entries) out += e;
    return out + "</array>";
}

// Beyond INT64_MAX (9223372036854775807), so it is a well-formed integer element whose value does
// not fit in 64 bits.
const std::string k2To70 = "1180591620717411303424";

}  // namespace

// On disk: the last save (s2: 56,000 coins, dish 0 at level 5) and its backup (s1: 51,000
// coins, level 3). Each case spoils one value of s2 and starts the game again.
class SaveFaultTest : public DataManagerFixture {
protected:
    // Builds the two files each test starts from. The coins tell the sources apart later: 50000
    // before anything is added, 51000 in the backup, 56000 in the last save. Dish 0 does the same
    // with levels 3 and 5.
    void SetUp() override {
        DataManagerFixture::SetUp();
        finishTutorial();
        dm->addCoinNum(Money(1000));
        dm->setAreaNum(0, 3);
        dm->save();
        dm->save();
        dm->addCoinNum(Money(5000));
        dm->setAreaNum(0, 5);
        // Gives _startNum a value other than 0 in s2, so a test that expects 0 shows the field was
        // dropped and not simply read.
        for (int i = 0; i < 3; ++i) dm->incStartNum();
        dm->save();
        // Taken before any test touches the files: the backup's bytes serve both to check that it
        // was left alone and to put it back between cases.
        backupBytes = slurp(backupPath());
        lastSave = readSave();
    }

    std::string backupPath() { return engine::FileUtils::backupPathFor(savePath()); }

    // s2 with the value of `key` replaced by raw XML, as an editor or a bad disk leaves it.
    void spoil(const std::string& key, const std::string& xml) {
        ValueMap save = lastSave;
        // A ready XML fragment cannot go in as a string Value, since it would be written as text.
        // A placeholder goes in first and is swapped in the finished document. A key the save does
        // not hold is added by this line.
        save[key] = Value(kPlaceholder);
        std::string doc = engine::plist::toXml(Value(save));
        const std::string element = "<string>" + std::string(kPlaceholder) + "</string>";
        // Replaces the whole string element, not just its text, so the value can become another
        // kind such as a dict or a real. Were the element not found, replace() would throw
        // std::out_of_range, so a case cannot pass on an unspoilt file.
        doc.replace(doc.find(element), element.size(), xml);
        spoiltBytes = doc;
        std::ofstream(savePath(), std::ios::binary | std::ios::trunc) << doc;
    }

    // s2 with `key` set to a value of the right kind.
    void change(const std::string& key, Value value) {
        // Works on a copy, as spoil() does, so cases do not pile up: each file differs from s2 in
        // one key. The assertion below leaves only this helper when it fails, not the test that
        // called it.
        ValueMap save = lastSave;
        save[key] = std::move(value);
        ASSERT_TRUE(files().writeValueMapToFile(save, savePath()));
    }

    // The old dm pointer must not be used after the reset, so it is fetched again. The log is
    // emptied just before load(), so logged() answers for this load alone and not for an earlier
    // case.
    void restartGame() {
        resetGameSingletons();
        dm = DataManager::getInstance();
        logLines.clear();
        dm->load();
    }

    // Gives bare file names, not paths; callers put the writable folder in front before opening or
    // removing one.
    std::vector<std::string> keptAside() {
        std::vector<std::string> out;
        for (const auto& name : engine::FileUtils::listFiles(files().getWritablePath()))
            if (name.find(".corrupt-") != std::string::npos) out.push_back(name);
        return out;
    }

    // What play does with the values just loaded; the sanitizers see any overflow in it.
    void play() {
        for (int area = 0; area < DataManager::kAreaCount; ++area) {
            (void)dm->getAddAreaCoinNum(area);
            (void)dm->getAdd10AreaCoinNum(area);
        }
        // The first two customers and the last of the 30.
        for (int customer : {0, 1, 29}) dm->subCustomerNum(customer);
        (void)dm->getFormatTotalCustomerNum();
        // The largest int added to whatever was loaded: any intimacy above 0 would overflow a
        // plain int sum, so the addition has to stop at its limit.
        dm->addGirlIntimacy(INT_MAX);
        (void)dm->getGirlIntimacy();
        // These counters are stepped up from the loaded value, which some cases leave at the top
        // of its range, where one more step is the edge to test.
        dm->incStartNum();
        dm->incSpStartNum();
        dm->incTotalClaimNum();
        dm->incTutorialState();
        (void)dm->getSpawnFlg();
        (void)dm->getInitMobNum();
        (void)dm->getFormatCoinNum();
        (void)dm->getStartDate();
    }

    // Set once in SetUp() and only copied afterwards; every spoilt or changed save is derived from
    // it.
    ValueMap lastSave;
    std::string backupBytes, spoiltBytes;
};

TEST_F(SaveFaultTest, ARequiredFieldThatDoesNotReadPlaysTheBackup) {
    struct Case {
        const char* key;
        std::string xml;
    };
    // Each row spoils a required field another way: a letter O among the digits, a real that is no
    // number or far too large, a list or boolean where money belongs, one digit more than the
    // longest saved amount, a string among the integers of a list, an integer beyond 64 bits. A
    // real of 48 is refused for _tutorialState although it is a whole number.
    const std::vector<Case> cases = {
        {"_coinNum", text("14O088")},
        {"_coinNum", "<real>nan</real>"},
        {"_coinNum", "<real>1e308</real>"},
        {"_coinNum", array({text("56000")})},
        {"_coinNum", text(std::string(money::kMaxSavedDigits + 1, '9'))},
        {"_coinNum", "<true/>"},
        {"_deposit", text("5OO")},
        {"_areaNums", array({integer("5"), text("3")})},
        {"_areaNums", text("5")},
        {"_tutorialState", integer(k2To70)},
        {"_tutorialState", "<real>48</real>"},
        {"_girlLv", "<dict/>"},
    };
    for (const auto& c : cases) {
        // Cut to 40 characters because the over-long amount would otherwise fill the trace.
        SCOPED_TRACE(std::string(c.key) + " = " + c.xml.substr(0, 40));
        spoil(c.key, c.xml);
        restartGame();

        EXPECT_EQ(dm->getCoinNum(), 51000) << "the backup is played";
        EXPECT_EQ(dm->getAreaNum(0), 3);
        EXPECT_TRUE(logged("read the backup"));
        const auto aside = keptAside();
        // Has to stop the test on failure, since aside[0] is used right after.
        ASSERT_EQ(aside.size(), 1u) << "the damaged file is kept aside";
        EXPECT_EQ(slurp(files().getWritablePath() + aside[0]), spoiltBytes);

        play();
        // Two saves are needed to see both halves of the rule. The first writes the played state
        // while the backup keeps its bytes; the second may then renew the backup, by which time
        // the save it follows is a good one.
        dm->save();
        EXPECT_EQ(slurp(backupPath()), backupBytes) << "the damaged state never replaces the last good backup";
        dm->save();
        EXPECT_EQ(files().getValueMapFromFile(backupPath()).at("_coinNum").asString(), "51000")
            << "the next backup is the state played";

        // Back to s1 as the backup and s2 as the save for the next case.
        fs::remove(files().getWritablePath() + aside[0]);
        // Only the backup needs restoring, because spoil() writes the save anew from lastSave at
        // the start of the next case.
        std::ofstream(backupPath(), std::ios::binary | std::ios::trunc) << backupBytes;
        // The name of a file kept aside ends in the clock's time, so a later second gives the next
        // case a name of its own.
        clock->advance(1);
    }
}

TEST_F(SaveFaultTest, ADamagedSaveWithoutACleanBackupPlaysWhatReads) {
    // With no backup to turn to, load() has to take what it can from the damaged file itself.
    fs::remove(backupPath());
    spoil("_coinNum", text("14O088"));
    restartGame();
    // Neither 56000 nor 51000: the coins fall back to the amount held before SetUp() added any,
    // while the dish level below still comes from s2.
    EXPECT_EQ(dm->getCoinNum(), 50000) << "coins could not be read";
    EXPECT_EQ(dm->getAreaNum(0), 5) << "everything else of the last save is kept";
    EXPECT_EQ(keptAside().size(), 1u);
    dm->save();
    EXPECT_EQ(keptAside().size(), 1u) << "the damaged file stays aside beside the new save";
    // One save after the damage must leave no backup, as the only earlier file was the damaged
    // one.
    EXPECT_FALSE(fs::exists(backupPath()));
}

TEST_F(SaveFaultTest, AnOptionalFieldThatDoesNotReadCostsThatFieldOnly) {
    struct Case {
        const char* key;
        std::string xml;
        std::function<void(DataManager*)> check;
    };
    // A single value that does not read falls back to its default, while a list loses only the bad
    // entry: salaries of 5, nan and 7 total 12. A _girlId of 3.5 is not cut down to 3 but gives 0.
    const std::vector<Case> cases = {
        {"_totalCoinNum", text("14O088"), [](DataManager* d) { EXPECT_EQ(d->getFormatTotalCoinNum(), "0"); }},
        {"_maxCoinNum", "<real>1e308</real>", [](DataManager* d) { EXPECT_EQ(d->getFormatMaxCoinNum(), "0"); }},
        {"_totalSalary", text(std::string(money::kMaxSavedDigits + 1, '1')),
         [](DataManager* d) { EXPECT_EQ(d->getFormatTotalSalary(), "0"); }},
        {"_salary", array({text("5"), "<real>nan</real>", text("7")}),
         [](DataManager* d) { EXPECT_EQ(d->getTotalSalary(), 12); }},
        {"_startNum", text("5"), [](DataManager* d) { EXPECT_EQ(d->getStartNum(), 0); }},
        {"_charaNums", "<dict/>", [](DataManager* d) { EXPECT_EQ(d->getCharaNums(), std::vector<int>(20, -1)); }},
        {"_customerBook", array({"<true/>", integer("1"), "<true/>"}),
         [](DataManager* d) {
             // The bad middle entry keeps its place and reads as closed. Were it skipped, the
             // third entry would slide to customer 1 and both checks below would fail.
             EXPECT_TRUE(d->isOpenCustomer(0));
             EXPECT_FALSE(d->isOpenCustomer(1));
             EXPECT_TRUE(d->isOpenCustomer(2));
         }},
        {"_showStoryDate", array({integer("1767225600"), "<false/>"}),
         [](DataManager* d) { EXPECT_EQ(d->getShowStoryDate(0), 1767225600); }},
        {"_girlId", "<real>3.5</real>", [](DataManager* d) { EXPECT_EQ(d->getCurrentGirlId(), 0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.xml.substr(0, 40));
        spoil(c.key, c.xml);
        restartGame();
        EXPECT_EQ(dm->getCoinNum(), 56000) << "the last save is played";
        EXPECT_EQ(dm->getAreaNum(0), 5);
        // An optional field is no reason to call the save damaged, so the file stays where it is
        // and the backup is not used; the log line is the only trace.
        EXPECT_TRUE(keptAside().empty());
        EXPECT_TRUE(logged("save key " + std::string(c.key)));
        c.check(dm);
        play();
    }
}

TEST_F(SaveFaultTest, NumbersBeyondPlayAreHeldInRangeWithALineNamingTheKey) {
    // Takes 64-bit values so that a case can hold numbers beyond int as well as beyond the field's
    // range.
    const auto entries = [](std::vector<int64_t> values) {
        ValueVector out;
        for (int64_t v : values) out.emplace_back(v);
        return Value(out);
    };
    struct Case {
        const char* key;
        Value value;
        // The part of the line to look for; some rows stop before the value the number is held at.
        const char* logLine;
        std::function<void(DataManager*)> check;
    };
    // A number out of range is either held at the nearest bound (-4 becomes 0, 50 coupons become
    // 9) or ignored where a bound would name the wrong thing, as with the ids in _charaNums and
    // _girlId.
    const std::vector<Case> cases = {
        {"_areaNums", entries({-4, 2}), "_areaNums[0]: -4 is out of range; held at 0",
         [](DataManager* d) {
             EXPECT_EQ(d->getAreaNum(0), 0);
             EXPECT_EQ(d->getUnitPrice(0), 0) << "never a negative price";
         }},
        {"_areaNums", entries({2706, INT_MAX}), "_areaNums[1]: 2147483647 is out of range; held at 100",
         [](DataManager* d) {
             // 2706 in entry 0 is held at 100 too, though the row looks only for the line about
             // entry 1.
             EXPECT_EQ(d->getAreaNum(0), 100);
             EXPECT_GT(d->getAddAreaCoinNum(0), 0) << "a cost is never nothing";
             EXPECT_GT(d->getAdd10AreaCoinNum(1), d->getAddAreaCoinNum(1));
         }},
        {"_totalCustomerNums", entries({INT_MAX, INT_MAX, INT_MAX}), "_totalCustomerNums[0]: 2147483647 is out of range",
         [](DataManager* d) { EXPECT_EQ(d->getTotalCustomerNum(), INT_MAX) << "the total stops, it does not wrap"; }},
        {"_intimacy", Value(INT_MAX), "_intimacy: 2147483647 is out of range",
         [](DataManager* d) { EXPECT_EQ(d->getGirlIntimacy(), 100); }},
        {"_totalClaimNum", Value(INT_MAX), "_totalClaimNum: 2147483647 is out of range",
         [](DataManager* d) { EXPECT_EQ(d->getTotalClaimNum(), DataManager::kMaxCount); }},
        {"_startNum", Value(int64_t{-3}), "_startNum: -3 is out of range; held at 0",
         [](DataManager* d) { EXPECT_EQ(d->getStartNum(), 0); }},
        {"_spStartNum", Value(int64_t{INT64_MAX}), "_spStartNum: 9223372036854775807 is out of range",
         [](DataManager* d) { EXPECT_EQ(d->getSpStartNum(), DataManager::kMaxCount); }},
        {"_charaNums", entries({4, 100000, -5, 29, 30}), "_charaNums[1]: 100000 is out of range; ignored",
         [](DataManager* d) {
             // Of 4, 100000, -5, 29 and 30 only 4 and 29 are customer numbers, 30 being one past
             // the last. The ignored entries leave their seats at -1 and the rest do not move up,
             // so 29 stays in seat 3.
             std::vector<int> seats(20, -1);
             seats[0] = 4, seats[3] = 29;
             EXPECT_EQ(d->getCharaNums(), seats);
         }},
        {"_girlId", Value(99), "_girlId: 99 is out of range; ignored",
         [](DataManager* d) { EXPECT_EQ(d->getCurrentGirlId(), 0); }},
        {"_girlLv", Value(-2), "_girlLv: -2 is out of range; held at 0",
         [](DataManager* d) { EXPECT_EQ(d->getGirlLv(), 0); }},
        {"_goalNum", Value(-7), "_goalNum: -7 is out of range; held at 0",
         [](DataManager* d) { EXPECT_EQ(d->getGoalNum(), 0); }},
        {"_couponNum", Value(50), "_couponNum: 50 is out of range; held at 9",
         [](DataManager* d) { EXPECT_EQ(d->getCouponNum(), 9); }},
        {"_lastSpawnTime", Value(int64_t{INT64_MAX}), "_lastSpawnTime: 9223372036854775807 is out of range",
         [](DataManager* d) { EXPECT_EQ(d->getInitMobNum(), 0); }},
        {"_showStoryDate", entries({-1, INT64_MAX}), "_showStoryDate[1]: 9223372036854775807 is out of range",
         [](DataManager* d) {
             // Each entry is held at its own end of the range: -1 at 0, and INT64_MAX at the
             // latest time allowed.
             EXPECT_EQ(d->getShowStoryDate(0), 0);
             EXPECT_EQ(d->getShowStoryDate(1), DataManager::kLatestTime);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        change(c.key, c.value);
        restartGame();
        EXPECT_TRUE(keptAside().empty()) << "a number out of range is no damage";
        EXPECT_TRUE(logged("save key " + std::string(c.logLine))) << "the log names the key";
        c.check(dm);
        play();
    }
}

TEST_F(SaveFaultTest, MoneyOfTheLongestSavedLengthStillReads) {
    // Exactly at the limit; one digit more counts as damage in the required-field cases. Comparing
    // the text shows that no digit is lost on the way.
    const std::string longest(money::kMaxSavedDigits, '8');
    change("_coinNum", Value(longest));
    restartGame();
    EXPECT_EQ(money::toText(dm->getCoinNum()), longest);
    EXPECT_TRUE(keptAside().empty());
}

// Stored moments later than the clock: the clock ran ahead (a year, or to 2200) and was set
// back. Each counts as now, so the shop goes on as if it had just happened.
TEST_F(SaveFaultTest, StoredTimesLaterThanNowCountAsNow) {
    const int64_t now = clock->now();
    // One count for each of the 30 customers, with customer 0 one short of the 20th visit that the
    // end of the loop needs.
    ValueVector visits(30, Value(0));
    visits[0] = Value(19);
    for (int64_t later : {now + 365 * 86400, int64_t{7258118400} /* 2200-01-01 */}) {
        SCOPED_TRACE(later);
        ValueMap save = lastSave;
        save["_lastSpawnTime"] = Value(later);
        save["_lastClaimTime"] = Value(later);
        save["_totalCustomerNums"] = Value(visits);
        save["_goalNum"] = Value(1);
        ASSERT_TRUE(files().writeValueMapToFile(save, savePath()));
        restartGame();

        // The stored time counts as now, so no time has passed in which customers could have
        // gathered.
        EXPECT_EQ(dm->getInitMobNum(), 0);
        EXPECT_FALSE(dm->getSpawnFlg());
        // One second past the interval, so the check does not hang on what happens at the exact
        // moment.
        clock->advance(DataManager::kSpawnInterval + 1);
        EXPECT_TRUE(dm->getSpawnFlg()) << "a customer arrives one interval after now";

        // Together with the advance above this makes kClaimSpacing + 1 seconds since the load,
        // just past the time complaints are held back.
        clock->advance(DataManager::kClaimSpacing - DataManager::kSpawnInterval);
        dm->subCustomerNum(0);  // the 20th visit
        EXPECT_EQ(dm->getClaim(), 0) << "complaints come again an hour after now";
        dm->resetClaim();
    }
}

TEST(SaveFieldsTable, DescribesEveryKeyTheSaveWritesOnce) {
    std::set<std::string_view> keys;
    // insert() gives false in second for a key already in the set, so the failure names the
    // repeated key.
    for (const auto& f : DataManager::saveFields()) EXPECT_TRUE(keys.insert(f.key).second) << f.key;
}

// A field must say what its kind needs: a number its range and what out of range does, a
// money list its most entries. Leaving it out does not compile.
static_assert(!std::is_constructible_v<SaveField, std::string_view, int DataManager::*, bool>);
static_assert(!std::is_constructible_v<SaveField, std::string_view, std::vector<int64_t> DataManager::*, bool>);
static_assert(!std::is_constructible_v<SaveField, std::string_view, std::vector<Money> DataManager::*, bool>);
// Two loose bounds are refused as well, since they would not say what happens to a number outside
// them.
static_assert(!std::is_constructible_v<SaveField, std::string_view, int DataManager::*, bool, int64_t, int64_t>);
// The accepted forms show that the refusals above come from the argument left out and not from a
// type that can never be built.
static_assert(std::is_constructible_v<SaveField, std::string_view, int DataManager::*, bool, SaveField::Range>);
static_assert(std::is_constructible_v<SaveField, std::string_view, Money DataManager::*, bool>);
// Money takes no range.
static_assert(!std::is_constructible_v<SaveField, std::string_view, Money DataManager::*, bool, SaveField::Range>);

TEST(SaveFieldsTable, NullWhereANumberWasIsABadField) {
    // What the property-list layer gives for an integer beyond 64 bits.
    const ValueMap save = {{"_startNum", Value()}, {"_goalNum", Value(4)}, {"_areaNums", Value(ValueVector{Value(2)})}};
    // The required _coinNum is not in this map at all, and that does not count against it: a
    // required key fails the check when it is there and does not read.
    EXPECT_TRUE(SaveFields::readsCleanly(DataManager::saveFields(), save)) << "an optional field only";
    SaveFields in(DataManager::saveFields(), save, 30);
    // Starts at 6, not 0, to show that read() leaves the variable alone when the value is null,
    // rather than setting it to zero.
    int startNum = 6, goalNum = 0;
    in.read("_startNum", startNum);
    in.read("_goalNum", goalNum);
    EXPECT_EQ(startNum, 6);
    EXPECT_EQ(goalNum, 4);
    EXPECT_FALSE(SaveFields::readsCleanly(DataManager::saveFields(), {{"_coinNum", Value()}}));
    // One null entry is enough to spoil a required list, even when the others read.
    EXPECT_FALSE(SaveFields::readsCleanly(DataManager::saveFields(), {{"_areaNums", Value(ValueVector{Value(1), Value()})}}));
}
