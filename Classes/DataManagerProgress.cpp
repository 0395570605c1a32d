// Salary and deposit, girl progress, coupons, and the ad and daily-prop gates.
#include <algorithm>

#include "DataManager.h"
#include "TutorialStep.h"
#include "Utils.h"
#include "engine/Director.h"
#include "engine/UserDefault.h"

bool DataManager::getTutorialEndFlg() const { return tutorial_steps::hasEnded(tutorialState_); }

void DataManager::addSalary() {
    // Once kMaxSalaries pays wait in salary_, a further one is dropped whole and does not reach
    // totalSalary_ either.
    if (static_cast<int>(salary_.size()) >= kMaxSalaries) return;
    Money salary = money::salaryFor(getTotalUnitPrice());
    engine::log("給料  %s", money::toText(salary).c_str());
    totalSalary_ += salary;
    salary_.push_back(salary);
}

// Sums only the pays still waiting for addDeposit; totalSalary_, which getFormatTotalSalary shows,
// is left alone by a deposit.
Money DataManager::getTotalSalary() const {
    Money sum = 0;
    for (const auto& s : salary_) sum += s;
    return sum;
}

std::string DataManager::getFormatTotalSalary() const { return Utils::formatNumber(totalSalary_); }

void DataManager::addDeposit() {
    deposit_ += getTotalSalary();
    salary_.clear();
}

std::string DataManager::getFormatDeposit() const { return Utils::formatNumber(deposit_); }

// Gives the progress within the level as 0 to 100: 30 of 40 points is 75, and 2 of 3 is cut to 66.
// It also writes the level back to the table's last one when girlLvup has taken it past the end.
int DataManager::getGirlIntimacy() {
    const int top = static_cast<int>(INTIMACY.size()) - 1;
    if (girlLv_ > top) girlLv_ = top;
    const int level = std::max(girlLv_, 0);
    float percent = static_cast<float>(intimacy_) / static_cast<float>(INTIMACY[level]) * 100.0f;
    if (percent >= 100.0f) return 100;
    if (percent <= 0.0f) return 0;
    return static_cast<int>(percent);
}

void DataManager::girlLvup() {
    intimacy_ = 0;
    ++girlLv_;
    changeGirl();
}

void DataManager::changeGirl() {
    std::vector<int> met;
    for (int id = 0; id < kGirlCount; ++id)
        if (isOpenedGirl(id)) met.push_back(id);
    // While a girl is unmet, the pick is among the unmet of 1 to 13, and 14 comes up only when
    // those are all met. With everyone met, any of them may return.
    if (static_cast<int>(met.size()) == kGirlCount) {
        girlId_ = met[engine::randomInt() % met.size()];
    } else {
        std::vector<int> unmet;
        for (int id = 1; id <= 13; ++id)
            if (!isOpenedGirl(id)) unmet.push_back(id);
        girlId_ = unmet.empty() ? 14 : unmet[engine::randomInt() % unmet.size()];
    }
    loadGirlConfig();
}

bool DataManager::isOpenedGirl(int girl) const {
    return girl >= 0 && static_cast<size_t>(girl) < girlFlgs_.size() && girlFlgs_[girl];
}

int DataManager::getOpenedGirlNum() const {
    int n = 0;
    for (int id = 0; id < kGirlCount; ++id) n += isOpenedGirl(id) ? 1 : 0;
    return n;
}

void DataManager::addCouponNum(int count) {
    couponNum_ += count;
    if (couponNum_ > kMaxCoupons) couponNum_ = kMaxCoupons;
}

void DataManager::receivedMovieBonus() {
    addCouponNum(1);
    save();
    showItemNumFlg_ = true;
}

// Asking uses up the turn: a true answer moves the gate kAdmobSpacing past now, so a second call
// right after gives false. With the gate at 1000, time 1000 gives false and 1001 gives true.
bool DataManager::getAdmobFlg() {
    if (!getTutorialEndFlg()) return false;
    const int64_t now = engine::timeNow();
    if (admobGate_ >= now) return false;
    admobGate_ = now + kAdmobSpacing;
    return true;
}

void DataManager::setGoodADTime() { goodAdTime_ = engine::timeNow(); }

// Reads the stamp but stores no new one, so the answer stays true until "daily" is written
// elsewhere.
bool DataManager::ReFresh() {
    dailyStamp_ = engine::Director::getInstance()->getUserDefault().getIntegerForKey("daily", 0);
    return dailyStamp_ < today();
}
