// The save's fields: which member each key holds and what of it a save may hold.
#include <climits>

#include "DataManager.h"
#include "SaveFields.h"

namespace {

using DM = DataManager;
constexpr int64_t kTimes = DM::kLatestTime;
constexpr int64_t kCounts = DM::kMaxCount;
constexpr bool kRequired = true;
constexpr bool kOptional = false;

using Range = SaveField::OutOfRange;

// A number out of range is held at the nearest end, or ignored where it names something that
// does not exist.
constexpr SaveField::Range clamped(int64_t lowest, int64_t highest) { return {lowest, highest, Range::Clamp}; }
constexpr SaveField::Range ignored(int64_t lowest, int64_t highest) { return {lowest, highest, Range::Ignore}; }

}  // namespace

// Required: the money and the progress a player must never lose to one spoilt value: coins
// on hand, the deposit, the dish levels, the tutorial's end and the girl's level. A save in
// which one of them does not read is damaged as a whole (its backup is played instead).
// Everything else is optional: records, counters, the shop's moment-to-moment state.
std::span<const SaveField> DataManager::saveFields() {
    static constexpr SaveField kTable[] = {
        {"_coinNum", &DM::coinNum_, kRequired},
        {"_totalCoinNum", &DM::totalCoinNum_, kOptional},
        {"_maxCoinNum", &DM::maxCoinNum_, kOptional},
        {"_deposit", &DM::deposit_, kRequired},
        {"_totalSalary", &DM::totalSalary_, kOptional},
        {"_salary", &DM::salary_, kOptional, SaveField::MostEntries{DM::kMaxSalaries}},
        {"_goalNum", &DM::goalNum_, kOptional, clamped(0, DM::kLargestNorma - 1)},
        {"_charaNums", &DM::charaNums_, kOptional, ignored(-1, SaveField::kBelowCustomerCount)},
        {"_customerBook", &DM::customerBook_, kOptional},
        {"_totalCustomerNums", &DM::totalCustomerNums_, kOptional, clamped(0, kCounts)},
        {"_areaNums", &DM::areaNums_, kRequired, clamped(0, DM::kMaxAreaLevel)},
        {"_lastSpawnTime", &DM::lastSpawnTime_, kOptional, clamped(0, kTimes)},
        {"_lastClaimTime", &DM::lastClaimTime_, kOptional, clamped(0, kTimes)},
        {"_totalClaimNum", &DM::totalClaimNum_, kOptional, clamped(0, kCounts)},
        {"_showStoryDate", &DM::showStoryDate_, kOptional, clamped(0, kTimes)},
        {"_tutorialState", &DM::tutorialState_, kRequired, clamped(0, kCounts)},
        {"_startNum", &DM::startNum_, kOptional, clamped(0, kCounts)},
        {"_spStartNum", &DM::spStartNum_, kOptional, clamped(0, kCounts)},
        {"_startDate", &DM::startDate_, kOptional, clamped(0, kTimes)},
        {"_girlId", &DM::girlId_, kOptional, ignored(0, DM::kGirlCount - 1)},
        // One past the last level: where the girl screen leaves it after the last level-up.
        {"_girlLv", &DM::girlLv_, kRequired, clamped(0, DM::kGirlCount)},
        {"_intimacy", &DM::intimacy_, kOptional, clamped(0, kCounts)},
        {"_girlFlgs", &DM::girlFlgs_, kOptional},
        {"_couponNum", &DM::couponNum_, kOptional, clamped(0, DM::kMaxCoupons)},
        {"_itemGetDate", &DM::itemGetDate_, kOptional, clamped(INT_MIN, INT_MAX)},
        {"_showVideoTime", &DM::showVideoTime_, kOptional, clamped(0, kTimes)},
        {"_goodAdTime", &DM::goodAdTime_, kOptional, clamped(0, kTimes)},
        {"_reviewNo", &DM::reviewNo_, kOptional, clamped(INT_MIN, INT_MAX)},
        {"_reviewVersion", &DM::reviewVersion_, kOptional, clamped(INT_MIN, INT_MAX)},
        {"_popupVersion", &DM::popupVersion_, kOptional, clamped(INT_MIN, INT_MAX)},
    };
    return kTable;
}

