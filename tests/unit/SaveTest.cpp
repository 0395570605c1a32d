// The save file: what is written, what is read back, and what survives faults.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <limits>

#include "DataManagerFixture.h"
#include "SaveFields.h"
#include "TutorialStep.h"
#include "Utils.h"

namespace fs = std::filesystem;
using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

namespace {

// The 30 names are spelled out apart from DataManager::saveFields(), so a key renamed there fails
// a test instead of passing unseen. AllThirtyKeysWithTheirTypes also compares the two lengths, so
// a new field needs its key added here.
const char* const kSaveKeys[] = {
    "_coinNum",      "_totalCoinNum",   "_maxCoinNum",    "_deposit",       "_totalSalary",   "_salary",
    "_goalNum",      "_charaNums",      "_customerBook",  "_totalCustomerNums", "_areaNums",  "_lastSpawnTime",
    "_lastClaimTime", "_totalClaimNum", "_showStoryDate", "_tutorialState", "_startNum",      "_spStartNum",
    "_startDate",    "_girlId",         "_girlLv",        "_intimacy",      "_girlFlgs",      "_couponNum",
    "_itemGetDate",  "_showVideoTime",  "_goodAdTime",    "_reviewNo",      "_reviewVersion", "_popupVersion",
};

std::string fixture(const std::string& name) { return std::string(BEEFBOWL_TEST_DATA) + "/save/" + name; }

// A file that cannot be opened gives an empty string rather than an error, so two unreadable files
// would compare equal. ASaveReadAndWrittenAgainIsTheSameFile checks for an empty result first for
// that reason.
std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

class SaveTest : public DataManagerFixture {
protected:
    // The lambdas in ASaveWithNothingChangedWritesNothing reach this through `this`, so they see
    // the bytes of the current row even though they are built before any row has saved.
    std::string older;  // an earlier save's bytes

    // Loads into the manager as it stands, without resetting it, so a key the fixture lacks can
    // keep what an earlier step put there. Overwriting matters when a test loads a second fixture
    // after a save.
    void loadFixture(const std::string& name) {
        fs::copy_file(fixture(name), savePath(), fs::copy_options::overwrite_existing);
        dm->load();
    }
    std::vector<std::string> writableFiles() { return engine::FileUtils::listFiles(files().getWritablePath()); }

    // A state with every list full and money far beyond 64 bits.
    void fillEverything() {
        // Has to come first for the callers that go on to save: before the tutorial ends, save()
        // writes nothing.
        finishTutorial();
        // 200 digits, where the largest unsigned 64-bit number has 20. The 150-digit subtraction
        // on the next line takes the deposit below zero, so both size and sign are exercised.
        dm->addCoinNum(Money(std::string(200, '7')));
        dm->subDeposit(Money(std::string(150, '3')));
        for (int area = 0; area < 10; ++area) dm->setAreaNum(area, 100);
        for (int i = 0; i < 9; ++i) dm->addSalary();
        // One customer for each of the 20 seats. BigMoneyAndEmptySeatsRoundTrip relies on no seat
        // staying empty here.
        for (int i = 0; i < 20; ++i) dm->getSpawnCharaNum();
        for (int story = 0; story < 25; ++story) dm->setShowStoryDate(story);
    }
};

TEST_F(SaveTest, NothingIsWrittenDuringTheTutorial) {
    // Each pass saves before it advances, so the last save in the loop is made in state endState()
    // - 1, and the loop leaves the manager in the first state that may be written.
    for (int state = 0; state < tutorial_steps::endState(); ++state) {
        dm->save();
        dm->incTutorialState();
    }
    EXPECT_FALSE(fs::exists(savePath()));
    EXPECT_EQ(writableFiles(), std::vector<std::string>{}) << "not even a temporary file";
    dm->save();
    ASSERT_TRUE(fs::exists(savePath()));
    EXPECT_EQ(readSave().at("_tutorialState").asInt(), tutorial_steps::endState());
}

TEST_F(SaveTest, AllThirtyKeysWithTheirTypes) {
    finishTutorial();
    dm->save();
    ValueMap saved = readSave();
    // The saved map and kSaveKeys both have as many entries as the field table, and every listed
    // key is found in the map, so the file can hold no key beyond the list.
    EXPECT_EQ(saved.size(), DataManager::saveFields().size());
    EXPECT_EQ(std::size(kSaveKeys), DataManager::saveFields().size());
    for (const char* key : kSaveKeys) EXPECT_TRUE(saved.count(key)) << key;
    struct Case {
        const char* key;
        Value::Type type;
        // Read only for the Vector rows. The 0 of _salary is a real expectation: with no salary
        // yet the key is still written, as an empty array.
        size_t length;  // for arrays
    } cases[] = {
        {"_coinNum", Value::Type::String, 0},       {"_deposit", Value::Type::String, 0},
        {"_goalNum", Value::Type::Integer, 0},      {"_startDate", Value::Type::Integer, 0},
        {"_charaNums", Value::Type::Vector, 20},    {"_customerBook", Value::Type::Vector, 30},
        {"_totalCustomerNums", Value::Type::Vector, 30}, {"_areaNums", Value::Type::Vector, 10},
        {"_showStoryDate", Value::Type::Vector, 25}, {"_girlFlgs", Value::Type::Vector, 15},
        {"_salary", Value::Type::Vector, 0},
    };
    for (const auto& c : cases) {
        // Stops the test on a wrong type, because asValueVector() below is meaningful only for an
        // array.
        ASSERT_EQ(saved.at(c.key).getType(), c.type) << c.key;
        if (c.type == Value::Type::Vector) {
            EXPECT_EQ(saved.at(c.key).asValueVector().size(), c.length) << c.key;
        }
    }
    EXPECT_EQ(saved.at("_coinNum").asString(), "50000");
    // An empty seat is stored as -1 and not left out, so the position in the array stays the
    // seat's index.
    EXPECT_EQ(saved.at("_charaNums").asValueVector()[0], Value(-1));
    EXPECT_EQ(saved.at("_customerBook").asValueVector()[0], Value(false));
}

// every_key.plist holds every key off its default (money beyond 64 bits, a negative deposit,
// 32-bit extremes), as the game has always written it: reading it and saving again must give
// the same bytes, key order, number text and element kinds included.
TEST_F(SaveTest, ASaveReadAndWrittenAgainIsTheSameFile) {
    const std::string original = slurp(fixture("every_key.plist"));
    ASSERT_FALSE(original.empty());
    loadFixture("every_key.plist");
    // Every value of the fixture is in range: none is clamped on the way in.
    EXPECT_EQ(dm->getPopupVersion(), std::numeric_limits<int32_t>::min());
    // Together with the minimum above, this shows that both ends of the 32-bit range come through
    // the load unchanged. The byte comparison alone would not say which value had moved.
    EXPECT_EQ(dm->getReviewVersion(), std::numeric_limits<int32_t>::max());
    dm->save();
    EXPECT_EQ(slurp(savePath()), original);
}

TEST_F(SaveTest, BigMoneyAndEmptySeatsRoundTrip) {
    fillEverything();
    // Frees seat 3 by passing the number of the customer sitting there. The count below must then
    // be exactly one, which also proves that the other 19 seats were taken.
    dm->subCustomerNum(dm->getCharaNums()[3]);
    const auto seats = dm->getCharaNums();
    ASSERT_EQ(std::count(seats.begin(), seats.end(), -1), 1);
    const Money coins = dm->getCoinNum(), deposit = dm->getDeposit(), salary = dm->getTotalSalary();
    // Guards the point of the test: if fillEverything() were changed to use small sums, the round
    // trip would pass without covering money beyond 64 bits.
    ASSERT_GT(coins, Money(std::numeric_limits<uint64_t>::max()));
    ASSERT_LT(deposit, 0);
    dm->save();

    // A new instance holds nothing of the old state, so what is compared below can only come from
    // the file. The old pointer is dead after this call and dm must be taken again.
    DataManager::destroyInstance();
    dm = DataManager::getInstance();
    dm->load();
    EXPECT_EQ(dm->getCoinNum(), coins);
    EXPECT_EQ(dm->getDeposit(), deposit);
    EXPECT_EQ(dm->getTotalSalary(), salary);
    EXPECT_EQ(dm->getSalarySize(), 9);
    EXPECT_EQ(dm->getCharaNums(), seats);
    EXPECT_EQ(dm->getAreaNum(9), 100);
    EXPECT_EQ(dm->getShowStoryDate(24), kStart);
    EXPECT_TRUE(dm->getTutorialEndFlg());
}

TEST_F(SaveTest, ListsKeepTheTableLengths) {
    loadFixture("long_arrays.plist");
    auto seats = dm->getCharaNums();
    ASSERT_EQ(seats.size(), 20u);
    EXPECT_EQ(seats[19], 19);
    EXPECT_EQ(dm->getAreaNum(9), 10);
    EXPECT_EQ(dm->getOpenCustomerNum(), 30);
    EXPECT_EQ(dm->getOpenedGirlNum(), 15);
    // Index 24 is the last of the table's 25 places, so the date there shows that the list is cut
    // at its end and not shifted.
    EXPECT_EQ(dm->getShowStoryDate(24), 1767225600 + 24);
    dm->save();
    ValueMap saved = readSave();
    EXPECT_EQ(saved.at("_showStoryDate").asValueVector().size(), 25u) << "the file's 26th date is not taken";
    EXPECT_EQ(saved.at("_charaNums").asValueVector().size(), 20u);
    EXPECT_EQ(saved.at("_areaNums").asValueVector().size(), 10u);

    // Loaded over the long lists on the same manager: seat 19 held customer 19 a moment ago and
    // must now be -1. Places the short file does not reach get their defaults, not the values of
    // the load before.
    loadFixture("short_arrays.plist");
    std::vector<int> expected(20, -1);
    // Seat 3 holds customer 0, a valid number, while seat 1 keeps the -1 of an empty seat. Code
    // that treats 0 as empty would fail here.
    expected[0] = 3, expected[2] = 7, expected[3] = 0, expected[4] = 11;
    EXPECT_EQ(dm->getCharaNums(), expected);
    EXPECT_TRUE(dm->isOpenCustomer(2));
    EXPECT_FALSE(dm->isOpenCustomer(3));
    EXPECT_EQ(dm->getTotalCustomerNum(), 42);
    EXPECT_EQ(dm->getAreaNum(0), 12);
    EXPECT_EQ(dm->getAreaNum(2), 0);
    EXPECT_EQ(dm->getShowStoryDate(1), 1767229200);
    EXPECT_EQ(dm->getShowStoryDate(2), 0);
    EXPECT_EQ(dm->getOpenedGirlNum(), 1);
    EXPECT_EQ(dm->getCoinNum(), 123);
}

TEST_F(SaveTest, MissingKeysLeaveFieldsAndSalaryListEmpties) {
    finishTutorial();
    // Set off its default of 0, so that the 0 expected after the load shows a rebuilt array and
    // not an untouched one.
    dm->setAreaNum(0, 1);
    dm->addSalary();
    dm->addSalary();
    ASSERT_EQ(dm->getSalarySize(), 2);
    // The one key present proves that the load took place. The expectations below then separate
    // three behaviours for absent keys: the salary list is emptied, arrays return to defaults, and
    // single values stay as they were.
    loadSave({{"_goalNum", Value(7)}});
    EXPECT_EQ(dm->getSalarySize(), 0) << "no _salary key: the list is emptied";
    EXPECT_EQ(dm->getGoalNum(), 7);
    EXPECT_EQ(dm->getCoinNum(), 50000) << "absent money keys keep the field";
    EXPECT_TRUE(dm->getTutorialEndFlg()) << "absent integer keys keep the field";
    EXPECT_EQ(dm->getAreaNum(0), 0) << "arrays are rebuilt from their defaults";
}

TEST_F(SaveTest, StartDateIsTheFirstLoadWithoutOne) {
    EXPECT_EQ(dm->getStartDate(), "1970/01/01") << "story 0 not yet seen";
    finishTutorial();
    dm->save();
    EXPECT_EQ(readSave().at("_startDate").asInt64(), kStart);
    // A day passes, so a start date taken afresh by the second load would differ from kStart and
    // be noticed.
    clock->advance(86400);
    dm->load();
    dm->save();
    EXPECT_EQ(readSave().at("_startDate").asInt64(), kStart) << "the saved start date wins";
}

TEST_F(SaveTest, RepeatedLoadsGiveTheSameState) {
    fillEverything();
    dm->save();
    const std::string first = slurp(savePath());
    // Several rounds catch state that grows with each load. If loading added to the salary list
    // instead of replacing it, the 9 entries would be 18 after the first round and the bytes would
    // differ.
    for (int i = 0; i < 3; ++i) {
        dm->load();
        dm->save();
        EXPECT_EQ(slurp(savePath()), first) << "load " << i;
    }
}

TEST_F(SaveTest, BadMoneyTextLeavesTheFieldUnchanged) {
    loadFixture("bad_money.plist");
    // The unreadable text leaves the starting 50000 in place. The remaining keys are still read
    // from the same file, as the deposit of 7 and the total of -25 show, even though that file is
    // then set aside.
    EXPECT_EQ(dm->getCoinNum(), 50000);
    EXPECT_EQ(dm->getDeposit(), 7) << "leading zeros are decimal";
    EXPECT_EQ(dm->getFormatTotalCoinNum(), "0");
    EXPECT_EQ(dm->getFormatMaxCoinNum(), "0");
    EXPECT_EQ(dm->getFormatTotalSalary(), "-25");
    EXPECT_EQ(dm->getSalarySize(), 2) << "the unreadable entry is dropped";
    EXPECT_EQ(dm->getTotalSalary(), 15);
    EXPECT_EQ(writableFiles().size(), 1u) << "coins are required: the damaged file is kept aside";
}

TEST_F(SaveTest, FailedWriteKeepsThePreviousFile) {
    finishTutorial();
    dm->save();
    const std::string before = slurp(savePath());
    fillEverything();  // the next file is far larger than the limit below

    struct rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // The default action of SIGXFSZ ends the process. With the signal ignored, a write past the
    // limit fails with an error that save() can handle.
    auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    // Leaves room for the old file but not for the new one with its 200-digit sum, so the write
    // breaks off. Only the soft limit is lowered, because an unprivileged process could not raise
    // the hard limit again.
    small.rlim_cur = before.size() + 16;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    dm->save();
    ::setrlimit(RLIMIT_FSIZE, &saved);
    // Restored after the limit is lifted, so no write can meet the low limit with the default
    // handler in place.
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_EQ(slurp(savePath()), before);
    // The exact listing also rules out a .bak file: a save that fails leaves the directory as it
    // found it.
    EXPECT_EQ(writableFiles(), std::vector<std::string>{"data.plist"}) << "no temporary file left";
    dm->save();
    EXPECT_NE(slurp(savePath()), before) << "the next save tries again";
}

TEST_F(SaveTest, CorruptFileIsMovedAside) {
    for (const char* name : {"truncated.plist", "corrupt_number.plist"}) {
        loadFixture(name);
        // The name carries the time of the load. The test clock moves only when advanced, so now()
        // still gives that time here.
        const std::string aside = "data.plist.corrupt-" + std::to_string(clock->now());
        // A list of exactly this one name means the file was moved and not copied: data.plist
        // itself is gone.
        EXPECT_EQ(writableFiles(), std::vector<std::string>{aside}) << name;
        EXPECT_EQ(slurp(files().getWritablePath() + aside), slurp(fixture(name)));
        EXPECT_EQ(dm->getCoinNum(), 50000) << "defaults, as for a first start";
        EXPECT_EQ(dm->getCharaNums(), std::vector<int>(20, -1));
        fs::remove(files().getWritablePath() + aside);
        clock->advance(1);
    }
    loadFixture("truncated.plist");
    finishTutorial();
    dm->save();
    EXPECT_EQ(writableFiles().size(), 2u) << "the new save sits beside the rescued file";
}

TEST_F(SaveTest, UnreadableFileKindsAreMovedAsideToo) {
    // A root that is not a dictionary is as useless as a broken file.
    ASSERT_TRUE(engine::FileUtils::writeFileAtomically(savePath(), engine::plist::toXml(Value(ValueVector{Value(1)}))));
    dm->load();
    EXPECT_FALSE(fs::exists(savePath()));
    // The one file left is the rejected one under its new name, since data.plist was just shown to
    // be gone.
    EXPECT_EQ(writableFiles().size(), 1u);
}

// A newer game's save holds keys this one does not know: they go back into the file as they
// were read, so the newer game finds them again; only what cannot be written back is dropped,
// and said.
TEST_F(SaveTest, KeysOfANewerGameAreWrittenBackAsTheyWere) {
    struct Case {
        const char* name;
        // For a kept key this is both what goes into the file and what must come out. For a
        // dropped key it is unused, as the raw XML below supplies the content.
        Value value;
        bool kept;
    } cases[] = {
        {"_newCounter", Value(int64_t{9'000'000'000'000}), true},
        {"_newFlag", Value(true), true},
        {"_newRate", Value(0.25), true},
        {"_newName", Value("牛丼"), true},
        {"_newList", Value(ValueVector{Value(1), Value("two"), Value(ValueVector{Value(false)})}), true},
        {"_newRecord", Value(ValueMap{{"a", Value(1)}, {"b", Value(ValueMap{{"c", Value("d")}})}}), true},
        {"aaa_sorts_first", Value(1), true},
        // Read, but not as they could be written: an integer beyond 64 bits reads as a null,
        // which the writer would leave out unseen; a control character the writer refuses.
        {"_newHuge", Value(), false},
        {"_newControl", Value(), false},
    };
    ValueMap save = engine::plist::parse(slurp(fixture("every_key.plist")))->asValueMap();
    for (const auto& c : cases)
        if (c.kept) save.emplace(c.name, c.value);
    std::string xml = engine::plist::toXml(Value(save));
    // These two go in as text because toXml() would not produce them. The bad number sits behind a
    // good one in an array, so the test also shows that the whole key is dropped, not just the
    // element.
    xml.insert(xml.find("<key>_popupVersion</key>"),
               "<key>_newHuge</key><array><integer>1</integer><integer>99999999999999999999</integer></array>"
               "<key>_newControl</key><string>a\x01z</string>");
    ASSERT_TRUE(engine::FileUtils::writeFileAtomically(savePath(), xml));
    dm->load();
    // Shows that the file was accepted: two unwritable foreign keys must not get the whole save
    // rejected and moved aside.
    ASSERT_EQ(dm->getCoinNum(), money::fromText(save.at("_coinNum").asString()).value());

    dm->save();
    const ValueMap written = readSave();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(written.count(c.name), c.kept ? 1u : 0u);
        if (c.kept) {
            EXPECT_EQ(written.at(c.name), c.value);
        }
        EXPECT_EQ(logged(std::string("save key ") + c.name + " is not known to this game and cannot be written back"),
                  !c.kept);
    }
    // The 30 keys of this game plus the seven rows marked as kept.
    EXPECT_EQ(written.size(), 30u + 7u);
    // And the next load and save keep them still, the game's own keys winning over nothing.
    dm->load();
    dm->save();
    EXPECT_EQ(readSave(), written);
}

// A save asked for with nothing changed since the last one written has nothing to do: no
// write, and the backup stays the state before. Anything changed, in memory or in the file
// on disk, is written as ever.
TEST_F(SaveTest, ASaveWithNothingChangedWritesNothing) {
    struct Case {
        const char* name;
        std::function<void()> between;
        // The decision must rest on the state itself and not on whether a setter ran: setting area
        // 0 to 2 and back to 1 expects no write. The file rows change nothing in memory and still
        // expect one.
        bool writes;
    } cases[] = {
        {"nothing changed", [] {}, false},
        {"coins earned", [this] { dm->addCoinNum(Money(1)); }, true},
        {"a dish made and the same state again", [this] { dm->setAreaNum(0, 2), dm->setAreaNum(0, 1); }, false},
        {"a customer arrived", [this] { dm->getSpawnCharaNum(); }, true},
        {"the file deleted outside the game", [this] { fs::remove(savePath()); }, true},
        {"the file put back to an older save", [this] { std::ofstream(savePath(), std::ios::trunc) << older; }, true},
        {"the file spoilt outside the game", [this] { std::ofstream(savePath(), std::ios::app) << "x"; }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The framework calls these once per test, so they are run by hand to give every row a new
        // start. The framework's own TearDown then serves the last row.
        TearDown();
        SetUp();
        finishTutorial();
        dm->setAreaNum(0, 1);
        dm->save();
        older = slurp(savePath());
        // Makes the second save differ from the first, so data.plist and its .bak hold different
        // states and a needless write would be seen in the backup.
        dm->addCoinNum(Money(100));
        dm->save();
        const std::string last = slurp(savePath());
        ASSERT_EQ(slurp(savePath() + ".bak"), older);

        c.between();
        int writes = 0;
        engine::FileCalls counting = engine::FileCalls::system();
        // Counts and then forwards to the real call, so a save that is due still reaches the disk
        // and can be read back below.
        counting.createTemporary = [&writes](std::string& pattern) { return ++writes, engine::FileCalls::system().createTemporary(pattern); };
        files().setFileCalls(counting);
        dm->save();
        // The counting lambda refers to the local `writes`, so it must be taken out before this
        // pass of the loop ends.
        files().setFileCalls(engine::FileCalls::system());

        EXPECT_EQ(writes > 0, c.writes);
        EXPECT_FALSE(dm->getSaveFailedFlg());
        const ValueMap onDisk = readSave();
        EXPECT_EQ(onDisk.at("_coinNum").asString(), money::toText(dm->getCoinNum())) << "the file holds the state";
        const auto& seats = onDisk.at("_charaNums").asValueVector();
        const auto held = dm->getCharaNums();
        // Compares the number of empty seats, which is enough to show whether a newly arrived
        // customer got into the file.
        EXPECT_EQ(std::count(seats.begin(), seats.end(), Value(-1)), std::count(held.begin(), held.end(), -1));
        if (!c.writes) {
            EXPECT_EQ(slurp(savePath()), last);
            EXPECT_EQ(slurp(savePath() + ".bak"), older) << "the backup is still the state before";
        }
    }
}
