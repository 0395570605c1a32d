// Choosing the language (tags, the environment as gettext reads it, the browser's list),
// the English resource folders ahead of the others, and the texts table in both languages.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>

#include "ChineseText.h"
#include "DataManager.h"
#include "engine/Director.h"
#include "engine/Plist.h"
#include "Language.h"
#include "Texts.h"
#include "Utils.h"

using engine::Value;

namespace {


// Counts the "{}" places of a text. The search resumes two characters on, past the pair just
// found, so "Seats {}/{}" gives 2.
size_t holes(const char* text) {
    std::string s(text);
    size_t n = 0;
    for (size_t at = s.find("{}"); at != std::string::npos; at = s.find("{}", at + 2)) ++n;
    return n;
}

}  // namespace

TEST(LanguageTest, TagsNameTheLanguage) {
    // The language part has to match as a whole, in either case, up to a separator or the end:
    // "en-US" is English but "eng" is not. No value means the tag names neither language, which
    // leaves the choice to the caller.
    const std::pair<const char*, std::optional<Language>> cases[] = {
        {"en", Language::English},       {"en-US", Language::English}, {"en_GB.UTF-8", Language::English},
        {"EN", Language::English},       {"zh", Language::Chinese},    {"zh_CN.UTF-8", Language::Chinese},
        {"zh-Hant-TW", Language::Chinese}, {"C", std::nullopt},        {"POSIX", std::nullopt},
        {"C.UTF-8", std::nullopt},       {"fr_FR", std::nullopt},      {"eng", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [tag, language] : cases) EXPECT_EQ(languageFromTag(tag), language) << tag;
}

TEST(LanguageTest, TheFirstSetVariableDecidesAsInGettext) {
    using Env = std::map<std::string, std::string>;
    // LC_ALL and LC_MESSAGES each outrank LANG, and LANGUAGE is looked at before LANG as well. The
    // first variable that is set settles the matter even when it names neither language: with
    // LANGUAGE "fr:de" the English LANG is not consulted, and the default, Chinese, is used.
    const std::pair<Env, Language> cases[] = {
        {{}, Language::Chinese},
        {{{"LANG", "en_US.UTF-8"}}, Language::English},
        {{{"LANG", "C"}}, Language::Chinese},
        {{{"LANG", "POSIX"}}, Language::Chinese},
        {{{"LANG", "C.UTF-8"}}, Language::Chinese},
        {{{"LANG", "en_US.UTF-8"}, {"LC_ALL", "zh_CN.UTF-8"}}, Language::Chinese},
        {{{"LANG", "zh_CN.UTF-8"}, {"LC_MESSAGES", "en_GB"}}, Language::English},
        {{{"LC_ALL", "C"}, {"LANG", "en_US"}}, Language::Chinese},  // C decides: it is set
        {{{"LC_ALL", ""}, {"LANG", "en_US"}}, Language::English},   // empty counts as unset
        {{{"LANGUAGE", "fr:en:zh"}, {"LANG", "zh_CN"}}, Language::English},  // the list's first known
        {{{"LANGUAGE", "zh_TW:en"}, {"LANG", "en_US"}}, Language::Chinese},
        {{{"LANGUAGE", "fr:de"}, {"LANG", "en_US"}}, Language::Chinese},
    };
    for (const auto& [env, language] : cases) {
        // Stands in for getenv, so the test does not touch the real environment: a null pointer
        // for an unset name, otherwise a pointer into the map's own string, valid as long as env
        // is.
        auto get = [&env](const char* name) -> const char* {
            auto it = env.find(name);
            return it == env.end() ? nullptr : it->second.c_str();
        };
        std::string shown;
        for (const auto& [k, v] : env) shown += k + "=" + v + " ";
        EXPECT_EQ(languageFromEnvironment(get), language) << shown;
    }
}

TEST(LanguageTest, TheBrowsersFirstKnownLanguageWins) {
    EXPECT_EQ(languageFromTags({"en-US", "en"}), Language::English);
    EXPECT_EQ(languageFromTags({"de-DE", "en-GB", "zh-CN"}), Language::English);
    EXPECT_EQ(languageFromTags({"zh-CN", "en"}), Language::Chinese);
    // A list without a known language falls back to Chinese, just as an empty list does.
    EXPECT_EQ(languageFromTags({"ja", "ko"}), Language::Chinese);
    EXPECT_EQ(languageFromTags({}), Language::Chinese);
}

TEST(LanguageTest, EnglishPutsEachFolderItsEnglishFolderFirstOnce) {
    // The search paths belong to the director and the language goes back to Chinese with it, so
    // the test starts from a fresh instance and leaves a fresh one behind.
    engine::Director::resetInstance();
    auto* director = engine::Director::getInstance();
    EXPECT_EQ(currentLanguage(), Language::Chinese);
    director->getFileUtils().setSearchPaths({"/a/res", "/b/Resources/"});
    useLanguage(Language::Chinese);
    // Paths are kept with a closing slash, so "/a/res" reads back as "/a/res/". Choosing Chinese
    // adds no folder.
    EXPECT_EQ(director->getFileUtils().getSearchPaths(), (std::vector<std::string>{"/a/res/", "/b/Resources/"}));
    useLanguage(Language::English);
    // All English folders stand ahead of all plain ones, rather than each before its own.
    // Otherwise a Chinese file in /a/res/ would be found before its English twin in
    // /b/Resources/en/.
    const std::vector<std::string> english{"/a/res/en/", "/b/Resources/en/", "/a/res/", "/b/Resources/"};
    EXPECT_EQ(director->getFileUtils().getSearchPaths(), english);
    EXPECT_EQ(currentLanguage(), Language::English);
    // Choosing English a second time must not put the folders in front again.
    useLanguage(Language::English);
    EXPECT_EQ(director->getFileUtils().getSearchPaths(), english);
    engine::Director::resetInstance();
    EXPECT_EQ(currentLanguage(), Language::Chinese);
}

TEST(LanguageTest, TextsFillTheirValuesInEitherLanguage) {
    EXPECT_EQ(tr(Language::Chinese, texts::kYen, {"1,000"}), "1,000日元");
    EXPECT_EQ(tr(Language::English, texts::kYen, {"1,000"}), "1,000 yen");
    EXPECT_EQ(tr(Language::Chinese, texts::kSeats, {"3", "10"}), "店铺上限 3/10人");
    EXPECT_EQ(tr(Language::English, texts::kSeats, {"3", "10"}), "Seats 3/10");
    EXPECT_EQ(tr(Language::English, texts::kQuitQuestion), "Quit the game?");
    EXPECT_EQ(tr(Language::English, texts::kYen), "{} yen") << "a hole without a value stays";
    // This text has one hole, so the second value is dropped.
    EXPECT_EQ(tr(Language::Chinese, texts::kMadeCount, {"3", "extra"}), "做出的个数：3");
}

TEST(LanguageTest, EveryTextHasEnglishWithTheSameValues) {
    // These single texts are listed by hand, so a new one is checked only once it is added here.
    // The arrays below are taken in whole.
    std::vector<const Text*> all{&texts::kYen, &texts::kPeople, &texts::kTimes, &texts::kUnitPrice, &texts::kSeats,
                                 &texts::kGoal, &texts::kSalaryTitle, &texts::kSalaryTimes, &texts::kSalaryGot,
                                 &texts::kSalaryLimit, &texts::kTimeLeft, &texts::kSeconds, &texts::kTutorialFunds,
                                 &texts::kTutorialDone, &texts::kDevelopCost, &texts::kSell,
                                 &texts::kMakeCost, &texts::kMadeCount, &texts::kMadeLimit, &texts::kMake,
                                 &texts::kMakeTen, &texts::kCouponTitle, &texts::kCouponHint, &texts::kCouponCount,
                                 &texts::kCouponLimit, &texts::kUse, &texts::kQuitQuestion, &texts::kYes, &texts::kNo,
                                 &texts::kSettings, &texts::kSaveFailedTitle, &texts::kSaveFailedHint,
                                 &texts::kRewardVideo, &texts::kTabCustomers,
                                 &texts::kTabStories, &texts::kTabStore, &texts::kCustomerList, &texts::kNotMetYet,
                                 &texts::kNotMetHint, &texts::kStoryChapters, &texts::kStoryIncidents,
                                 &texts::kStoreSites, &texts::kStoreLooks, &texts::kStoreLockedTitle,
                                 &texts::kStoreLockedHint, &texts::kStatus, &texts::kAffection, &texts::kGirlBook,
                                 &texts::kPresentPrice, &texts::kPresentGain, &texts::kGive};
    // The loop variable has to be a reference: the address of a copy would dangle after its turn.
    for (const auto& t : texts::kThoughts) all.push_back(&t);
    for (const auto& t : texts::kStoryTitles) all.push_back(&t);
    for (const auto& t : texts::kStatCaptions) all.push_back(&t);
    for (const Text* t : all) {
        EXPECT_TRUE(hasChinese(t->zh)) << t->zh;
        EXPECT_FALSE(hasChinese(t->en)) << t->zh << " -> " << t->en;
        // The same list of values fills either language, so a different number of holes would drop
        // a value or leave a bare {} on screen.
        EXPECT_EQ(holes(t->zh), holes(t->en)) << t->zh;
    }
    // There has to be one title for each story file.
    EXPECT_EQ(std::size(texts::kStoryTitles), DataManager::STORY_FILE_NAME.size());
}

TEST(LanguageTest, EnglishDatesReadAsEnglishWrites) {
    engine::Director::resetInstance();
    auto clock = std::make_unique<engine::VirtualClock>(0);
    // The offset is set before the clock is moved into the director, since the local pointer is
    // empty afterwards. The time used below is midnight UTC, so it reads 09:00 on the same day
    // here.
    clock->setUtcOffset(9 * 3600);
    engine::Director::getInstance()->setClock(std::move(clock));
    const int64_t newYear = 1767225600;  // 2026-01-01 09:00 UTC+9
    EXPECT_EQ(Utils::intToDate(newYear), "2026/01/01");
    useLanguage(Language::English);
    EXPECT_EQ(Utils::intToDate(newYear), "Jan 1, 2026");
    // January 1 plus 345 days is day 346 of the year. November ends on day 334, which leaves
    // December 12.
    EXPECT_EQ(Utils::intToDate(newYear + 345 * 86400), "Dec 12, 2026");
    engine::Director::resetInstance();
}

// The English master data and scenarios are the Chinese ones with English words: the same
// structure, the same numbers and file names, every Chinese text in English.

namespace {
// Reads the bytes unchanged. A file that cannot be opened gives an empty string.
std::string readAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Walks both trees together and carries the path in where, so a failure names the entry. A failed
// assertion leaves only the current call; the caller goes on with the next sibling, so one run can
// report several differences.
void expectSameBut(const Value& zh, const Value& en, const std::string& where) {
    ASSERT_EQ(zh.getType(), en.getType()) << where;
    switch (zh.getType()) {
        case Value::Type::Map: {
            // Equal sizes, together with finding each Chinese key on the English side, mean that
            // the two maps have the same keys.
            ASSERT_EQ(zh.asValueMap().size(), en.asValueMap().size()) << where;
            for (const auto& [key, value] : zh.asValueMap()) {
                auto it = en.asValueMap().find(key);
                ASSERT_NE(it, en.asValueMap().end()) << where << " lacks " << key;
                expectSameBut(value, it->second, where + "/" + key);
            }
            break;
        }
        case Value::Type::Vector:
            ASSERT_EQ(zh.asValueVector().size(), en.asValueVector().size()) << where;
            for (size_t i = 0; i < zh.asValueVector().size(); ++i)
                expectSameBut(zh.asValueVector()[i], en.asValueVector()[i], where + "/" + std::to_string(i));
            break;
        case Value::Type::String:
            // Only a string with Chinese in it may differ. Any other string, such as a picture's
            // file name, must be identical in both.
            if (hasChinese(zh.asString())) EXPECT_FALSE(hasChinese(en.asString())) << where << ": " << en.asString();
            else EXPECT_EQ(zh.asString(), en.asString()) << where;
            break;
        default: EXPECT_EQ(zh, en) << where;
    }
}
}  // namespace

TEST(EnglishResourcesTest, EveryChineseFileHasItsEnglishTwin) {
    namespace fs = std::filesystem;
    const fs::path root = BEEFBOWL_SOURCE_RESOURCES;
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const fs::path rel = fs::relative(entry.path(), root);
        // Skips the English tree itself, which lies under the same root; otherwise its files would
        // be expected to have twins in en/en.
        if (entry.path().extension() != ".plist" || *rel.begin() == "en") continue;
        if (rel.filename().string().rfind("particle", 0) == 0) continue;  // no words
        const fs::path english = root / "en" / rel;
        ASSERT_TRUE(fs::exists(english)) << rel;
        auto zh = engine::plist::parse(readAll(entry.path()));
        auto en = engine::plist::parse(readAll(english));
        // Both results are checked before they are dereferenced in the comparison.
        ASSERT_TRUE(zh && en) << rel;
        expectSameBut(*zh, *en, rel.string());
        ++files;
    }
    // The fixed count of 44 catches a walk that finds too few files, where the loop would
    // otherwise pass without comparing anything.
    EXPECT_EQ(files, 25 + 15 + 4) << "scenarios, girls and the four tables";
}
