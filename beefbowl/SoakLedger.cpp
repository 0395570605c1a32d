/*
 * Copies the game's three balances into the book and later compares them for exact equality,
 * turning each mismatch into a line that quotes both figures.
 */
#include "SoakLedger.h"

#include "DataManager.h"

// Replaces only the three balances; the running totals of takings, spending, salaries and presents
// carry on.
void SoakLedger::open(const DataManager& data) {
    coins_ = data.getCoinNum();
    deposit_ = data.getDeposit();
    coupons_ = data.getCouponNum();
}

std::vector<std::string> SoakLedger::differences(const DataManager& data) const {
    std::vector<std::string> out;
    if (data.getCoinNum() != coins_)
        out.push_back("money " + money::toText(data.getCoinNum()) + ", the tally says " + money::toText(coins_));
    if (data.getDeposit() != deposit_)
        out.push_back("deposit " + money::toText(data.getDeposit()) + ", the tally says " + money::toText(deposit_));
    if (data.getCouponNum() != coupons_)
        out.push_back("coupons " + std::to_string(data.getCouponNum()) + ", the tally says " + std::to_string(coupons_));
    return out;
}
