// A deliberately simple player: serves one customer per arrival interval (11 s) while
// playing, and always buys the cheapest unit-price gain next, preferring the next new dish
// at half its price because a new dish is worth more to a player than its numbers.
#include <limits>

#include "Dishes.h"
#include "Money.h"

namespace {

constexpr double kCustomersPerHour = 3600.0 / 11.0;
constexpr double kStartCoins = 50000;
constexpr int kMaxLevel = 100;

double toDouble(const Money& m) { return m.convert_to<double>(); }

}  // namespace

std::vector<PaceRow> simulatePace(const std::vector<Dish>& dishes, double horizonHours) {
    const size_t count = dishes.size();
    std::vector<int> level(count, 0);
    std::vector<PaceRow> rows;
    for (size_t i = 0; i < count; ++i) rows.push_back(PaceRow{static_cast<int>(i), -1, "0"});
    double coins = kStartCoins, hours = 0;
    Money total = 0;
    while (hours < horizonHours) {
        size_t nextNew = count;
        for (size_t i = 0; i < count; ++i)
            if (level[i] == 0) {
                nextNew = i;
                break;
            }
        size_t best = count;
        double bestScore = std::numeric_limits<double>::infinity(), bestCost = 0;
        for (size_t i = 0; i < count; ++i) {
            if (level[i] >= kMaxLevel || (level[i] == 0 && i != nextNew) || dishes[i].unitPrice <= 0) continue;
            double cost = toDouble(money::levelCost(dishes[i].initCost, level[i]));
            double score = cost / static_cast<double>(dishes[i].unitPrice) * (level[i] == 0 ? 0.5 : 1.0);
            if (score < bestScore) {
                bestScore = score;
                best = i;
                bestCost = cost;
            }
        }
        if (best == count) break;
        if (coins < bestCost) {
            double perHour = toDouble(total) * kCustomersPerHour;
            if (perHour <= 0) break;
            hours += (bestCost - coins) / perHour;
            coins = bestCost;
        }
        coins -= bestCost;
        ++level[best];
        total += dishes[best].unitPrice;
        if (level[best] == 1 && hours < horizonHours) {
            rows[best].hours = hours;
            rows[best].totalUnitPrice = money::toText(total);
        }
        bool allOpen = true;
        for (int l : level) allOpen = allOpen && l > 0;
        if (allOpen) break;
    }
    return rows;
}
