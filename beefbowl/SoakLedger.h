#pragma once
// The soak bot's own book of the money, the deposit and the coupons: every flow the bot saw
// happen is entered here, and the game's figures must always agree with the book.
#include <string>
#include <vector>

#include "Money.h"

class DataManager;

class SoakLedger {
public:
    // Takes the game's figures as the opening balance (a first start or a save found on disk).
    void open(const DataManager& data);

    void served(const Money& unitPrice) { coins_ += unitPrice; takings_ += unitPrice; }
    void spent(const Money& cost) { coins_ -= cost; spending_ += cost; }
    void tutorialBonus(const Money& bonus) { coins_ += bonus; takings_ += bonus; }
    void salaryCollected(const Money& total) { deposit_ += total; salaries_ += total; }
    void presentBought(const Money& price) { deposit_ -= price; presents_ += price; }
    void depositReward(const Money& amount) { deposit_ += amount; }
    void couponReceived(int maximum) { if (coupons_ < maximum) ++coupons_; }
    void couponUsed() { --coupons_; }

    // What differs between the book and the game, one line per figure; empty when they agree.
    std::vector<std::string> differences(const DataManager& data) const;

    const Money& coins() const { return coins_; }
    const Money& deposit() const { return deposit_; }
    const Money& takings() const { return takings_; }
    const Money& spending() const { return spending_; }
    const Money& salaries() const { return salaries_; }
    const Money& presents() const { return presents_; }
    int coupons() const { return coupons_; }

private:
    Money coins_ = 0;
    Money deposit_ = 0;
    int coupons_ = 0;
    Money takings_ = 0;
    Money spending_ = 0;
    Money salaries_ = 0;
    Money presents_ = 0;
};
