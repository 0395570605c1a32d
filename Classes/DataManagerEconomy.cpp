// Shop rules: coins, prices and costs, capacity and looks, arrivals, goals, fever, complaints.
#include <algorithm>
#include <cstdio>
#include <limits>

#include "DataManager.h"
#include "Utils.h"
#include "engine/Director.h"

namespace {

template <typename T>
bool inRange(const std::vector<T>& list, int index) {
    return index >= 0 && static_cast<size_t>(index) < list.size();
}

// A missing key counts as 0: such an area costs and earns from a base of 0, and such a customer
// belongs to area 0.
int64_t areaNumber(const engine::ValueMap& entry, const char* key) {
    auto it = entry.find(key);
    return it == entry.end() ? 0 : it->second.asInt64();
}

}  // namespace

// Income raises the balance and the lifetime total, while subCoinNum lowers the balance alone.
// From a new game, adding 100 gives a balance of 50100, a total of 100 and a maximum of 50100, as
// the starting coins are not counted as earned.
void DataManager::addCoinNum(const Money& amount) {
    coinNum_ += amount;
    totalCoinNum_ += amount;
    if (maxCoinNum_ < coinNum_) maxCoinNum_ = coinNum_;
}

std::string DataManager::getFormatCoinNum() const { return Utils::formatNumber(coinNum_); }
std::string DataManager::getFormatTotalCoinNum() const { return Utils::formatNumber(totalCoinNum_); }
std::string DataManager::getFormatMaxCoinNum() const { return Utils::formatNumber(maxCoinNum_); }

Money DataManager::getUnitPrice(int area) const {
    // Price times level: 30 at level 4 gives 120. Level 0 gives 0, so unopened areas add nothing
    // to getTotalUnitPrice.
    return Money(areaNumber(areaEntry(area), "unitprice")) * getAreaNum(area);
}

Money DataManager::getTotalUnitPrice() const {
    Money total = 0;
    for (int area = 0; area < kAreaCount; ++area) total += getUnitPrice(area);
    return total;
}

Money DataManager::getAddAreaCoinNum(int area) const {
    return money::levelCost(areaNumber(areaEntry(area), "initcost"), getAreaNum(area));
}

Money DataManager::getAdd10AreaCoinNum(int area) const {
    const int64_t initCost = areaNumber(areaEntry(area), "initcost");
    const int64_t level = getAreaNum(area);
    Money sum = 0;
    // Sums ten single steps, each at its own level: from level 3 it adds the costs at levels 3 to
    // 12.
    for (int64_t n = level; n < level + 10; ++n) sum += money::levelCost(initCost, n);
    return sum;
}

std::string DataManager::getFormatAddAreaCoinNum(int area) const {
    if (getAreaNum(area) >= kMaxShownLevel) return "-";
    return Utils::formatNumber(getAddAreaCoinNum(area));
}

int DataManager::getSceneryId() const {
    // The area with the grandest look is tested first, so area 7 wins when area 2 is open too.
    if (getAreaNum(7) > 0) return 2;
    if (getAreaNum(2) > 0) return 1;
    return 0;
}

int DataManager::getInteriorId() const { return getAreaNum(4) > 0 ? 1 : 0; }

// The larger capacity equals kCharaSlots, so a full shop still fits in charaNums_; raising one
// means raising the other.
int DataManager::getMaxCustomerNum() const { return getInteriorId() == 1 ? 20 : 10; }

std::string DataManager::getSkyName() const {
    if (getFeverFlg()) return "main_bg/main_bg_niji.png";
    int h = hour();
    if (h >= 5 && h <= 15) return "main_bg/main_bg_d.png";
    if (h >= 16 && h <= 18) return "main_bg/main_bg_e.png";
    return "main_bg/main_bg_n.png";
}

// Answers whether a customer should come now, and a yes uses up its cause: it clears the washing
// flag or restarts the interval. Call it once for each arrival, not as a plain query.
bool DataManager::getSpawnFlg() {
    if (!getTutorialEndFlg()) {
        if (!washSpawnFlg_) return false;
        washSpawnFlg_ = false;
        return true;
    }
    if (feverEndCallback_ && !getFeverFlg()) {
        // Taken out and cleared before the call, so a callback that starts another fever keeps its
        // new callback instead of having it wiped afterwards.
        auto callback = std::move(feverEndCallback_);
        feverEndCallback_ = nullptr;
        callback();
    }
    // Checked before the washing flag, so a customer earned while the shop is full still comes
    // once there is room.
    if (currentCustomerNum_ >= getMaxCustomerNum()) return false;
    if (washSpawnFlg_) {
        washSpawnFlg_ = false;
        return true;
    }
    holdTimesToNow();
    const int64_t now = engine::timeNow();
    if (getFeverFlg()) {
        lastSpawnTime_ = now;
        return true;
    }
    // Strictly more than the interval: after an arrival at 1000 the next is due at 1011.
    if (lastSpawnTime_ + kSpawnInterval < now) {
        lastSpawnTime_ = now;
        return true;
    }
    return false;
}

// Moments stored later than the clock (it was set back since) count as now, so the shop does
// not wait for the clock to catch up with them.
void DataManager::holdTimesToNow() {
    const int64_t now = engine::timeNow();
    lastSpawnTime_ = std::min(lastSpawnTime_, now);
    lastClaimTime_ = std::min(lastClaimTime_, now);
}

int DataManager::getInitMobNum() const {
    int64_t elapsed = engine::timeNow() - lastSpawnTime_;
    if (elapsed < 0) return 0;
    // One customer per interval away, up to capacity: 65 seconds give 6, a whole day just fills
    // the shop. The cap is applied in 64 bits, before narrowing.
    return static_cast<int>(std::min<int64_t>(elapsed / kSpawnInterval, getMaxCustomerNum()));
}

int DataManager::getSpawnCharaNum() {
    std::vector<int> candidates;
    for (int id = 0; id < getCustomerNum(); ++id) {
        int area = static_cast<int>(areaNumber(customerEntry(id), "area"));
        // Area 0 customers come whatever has been opened.
        if (area == 0 || getAreaNum(area) > 0) candidates.push_back(id);
    }
    if (candidates.empty()) {
        engine::log("no customer can come");
        return -1;
    }
    int id = candidates[engine::randomInt() % candidates.size()];
    // Choosing also seats the customer and enters it in the book, so each call counts as an
    // arrival.
    setCharaNum(id);
    if (inRange(customerBook_, id)) customerBook_[id] = true;
    return id;
}

void DataManager::setCharaNum(int customer) {
    auto free = std::find(charaNums_.begin(), charaNums_.end(), -1);
    if (free != charaNums_.end()) *free = customer;
}

void DataManager::subCustomerNum(int customer) {
    // The same customer may hold several seats; one is freed per departure.
    auto seat = std::find(charaNums_.begin(), charaNums_.end(), customer);
    if (seat != charaNums_.end()) *seat = -1;

    // Wraps to 0 on reaching the goal: with a goal of 50 and 49 served, this departure gives 0,
    // which pays the salary below.
    if (++goalNum_ >= getNorma()) goalNum_ = 0;

    int visits = 0;
    if (inRange(totalCustomerNums_, customer)) visits = totalCustomerNums_[customer] = countUp(totalCustomerNums_[customer]);

    holdTimesToNow();
    const int64_t now = engine::timeNow();
    // A complaint needs a multiple of 20 visits by one of customers 0 to 11, over an hour since
    // the last, no fever, and a departure that does not complete the goal, so it never coincides
    // with a salary.
    if (lastClaimTime_ + kClaimSpacing < now && getGoalNum() != 0 && !getFeverFlg() && customer >= 0 &&
        customer <= kLastClaimCustomer && visits > 0 && visits % kClaimVisitStep == 0 && getTutorialEndFlg()) {
        lastClaimTime_ = now;
        claim_ = customer;
    }

    if (getGoalNum() == 0) {
        engine::log("給料発生");
        normaCutInFlg_ = true;
        addSalary();
    }
}

int DataManager::getTotalCustomerNum() const {
    // Added in 64 bits, because three counts at kMaxCount already exceed an int.
    int64_t total = 0;
    for (int n : totalCustomerNums_) total += n;
    return static_cast<int>(std::min<int64_t>(total, std::numeric_limits<int>::max()));
}

std::string DataManager::getFormatTotalCustomerNum() const { return Utils::formatNumber(getTotalCustomerNum()); }

int DataManager::getNorma() const {
    if (getAreaNum(7) > 0) return kLargestNorma;
    if (getAreaNum(4) > 0) return 200;
    if (getAreaNum(2) > 0) return 100;
    return 50;
}

// The remainder keeps a stored count within the current goal: 120 against a goal of 50 reads as
// 20.
int DataManager::getGoalNum() const { return goalNum_ % getNorma(); }

std::string DataManager::getFormatGoalNum() const {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%03d", getGoalNum());
    return buf;
}

float DataManager::getGoalPer() const {
    return static_cast<float>(getGoalNum()) / static_cast<float>(getNorma()) * 100.0f;
}

void DataManager::startFeverTime(std::function<void()> onFeverEnd) {
    engine::log("start fever");
    feverStart_ = engine::timeNow();
    // Starting again during a fever restarts its time and drops the earlier callback uncalled.
    feverEndCallback_ = std::move(onFeverEnd);
}

// Worked out from the clock alone: begun at 100, it holds through 114 and is over at 115.
bool DataManager::getFeverFlg() const { return feverStart_ + kFeverSeconds > engine::timeNow(); }

float DataManager::getDishWashingPer() const {
    return static_cast<float>(getDishWashingNum()) / static_cast<float>(kDishWashingCycle) * 100.0f;
}
