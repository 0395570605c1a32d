#pragma once
// What the soak bot did and saw, and the summary it prints at the end.
#include <cstdint>
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

#include "Money.h"

class SoakLedger;

class SoakReport {
public:
    // One invariant checked at simulated time `now`; a failure keeps its message.
    void check(bool held, int64_t now, const std::string& what);
    void visited(const std::string& screen) { ++screens_[screen]; }
    bool failed() const { return checksFailed > 0; }

    double days = 0;
    uint32_t seed = 0;
    int64_t simulatedSeconds = 0;
    double foregroundSeconds = 0;
    int64_t frames = 0;
    int customersServed = 0;
    int dishesDeveloped = 0;
    int portionsMade = 0;
    int washes = 0;
    int salaryCollections = 0;
    int salariesCollected = 0;
    int presentsGiven = 0;
    int presentsRefused = 0;
    int girlLevelUps = 0;
    int depositVideos = 0;
    int miniGamesWon = 0;
    int miniGamesLost = 0;
    int scenarios = 0;
    int couponsReceived = 0;
    int couponsUsed = 0;
    int backgrounds = 0;
    int restarts = 0;
    bool tutorialPlayed = false;
    int64_t checksPassed = 0;
    int64_t checksFailed = 0;
    double wallSeconds = 0;
    long peakRssKilobytes = 0;
    std::string dataDir;

    void print(std::ostream& out, const SoakLedger& ledger, const Money& money, const Money& deposit,
               const std::vector<int>& dishes) const;

private:
    std::map<std::string, int> screens_;
    std::vector<std::string> failures_;
};
