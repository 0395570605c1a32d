/*
 * Counts passed and failed invariants during a run, then formats all that was gathered as one text
 * summary. check() feeds two counters and a capped list of messages. print() changes nothing: it
 * combines those with the public fields, the ledger's tallies and the game's own figures passed
 * in, so the fields must be filled in before it is called.
 */
#include "SoakReport.h"

#include <cstdio>
#include <ostream>

#include "SoakLedger.h"
#include "Utils.h"

namespace {

// Caps the stored messages, not the failure count, so a fault that repeats every frame cannot
// flood the summary.
constexpr size_t kFailuresKept = 30;

std::string clockText(double seconds) {
    const auto s = static_cast<int64_t>(seconds);
    char text[48];
    std::snprintf(text, sizeof text, "%lldd %02lld:%02lld:%02lld", static_cast<long long>(s / 86400),
                  static_cast<long long>(s / 3600 % 24), static_cast<long long>(s / 60 % 60), static_cast<long long>(s % 60));
    return text;
}

}  // namespace

void SoakReport::check(bool held, int64_t now, const std::string& what) {
    if (held) {
        ++checksPassed;
        return;
    }
    ++checksFailed;
    // The first failures are the ones kept; later ones still raise checksFailed above.
    if (failures_.size() < kFailuresKept) failures_.push_back("t=" + std::to_string(now) + " " + what);
}

void SoakReport::print(std::ostream& out, const SoakLedger& ledger, const Money& money, const Money& deposit,
                       const std::vector<int>& dishes) const {
    // One buffer serves every formatted row, so each row must reach the stream before the next
    // snprintf overwrites it.
    char line[160];
    // A run with no simulated time shows 0% instead of dividing by zero; 21600 s in front out of
    // 86400 s gives 25.0.
    const double share = simulatedSeconds > 0 ? 100.0 * foregroundSeconds / static_cast<double>(simulatedSeconds) : 0;
    out << "soak bot summary\n";
    std::snprintf(line, sizeof line, "  simulated time      %s (%lld s) over %g day(s), seed %u\n",
                  clockText(static_cast<double>(simulatedSeconds)).c_str(), static_cast<long long>(simulatedSeconds), days, seed);
    out << line;
    std::snprintf(line, sizeof line, "  played in front     %s (%.1f%% of the time; the rest in the background)\n",
                  clockText(foregroundSeconds).c_str(), share);
    out << line;
    out << "  frames              " << frames << '\n';
    out << "  first start         " << (tutorialPlayed ? "intro and tutorial played" : "started from a save") << '\n';
    out << "  customers served    " << customersServed << '\n';
    out << "  money               " << Utils::formatNumber(money) << " (tally " << Utils::formatNumber(ledger.coins())
        << "; taken " << Utils::formatNumber(ledger.takings()) << ", spent " << Utils::formatNumber(ledger.spending()) << ")\n";
    out << "  deposit             " << Utils::formatNumber(deposit) << " (tally " << Utils::formatNumber(ledger.deposit())
        << "; salaries " << Utils::formatNumber(ledger.salaries()) << ", presents " << Utils::formatNumber(ledger.presents())
        << ")\n";
    out << "  dishes              " << dishesDeveloped << " developed, " << portionsMade << " portions made; counts";
    for (int d : dishes) out << ' ' << d;
    out << '\n';
    out << "  dishes washed       " << washes << '\n';
    out << "  salaries            " << salariesCollected << " collected in " << salaryCollections << " visits\n";
    out << "  presents            " << presentsGiven << " given, " << presentsRefused << " refused (short of money), "
        << girlLevelUps << " girl level-ups, " << depositVideos << " deposit videos\n";
    out << "  scenarios           " << scenarios << "; mini-games won " << miniGamesWon << ", lost " << miniGamesLost << '\n';
    out << "  coupons             " << couponsReceived << " received, " << couponsUsed << " used\n";
    out << "  background trips    " << backgrounds << '\n';
    out << "  restarts            " << restarts << '\n';
    out << "  screens visited    ";
    // The map is ordered by key, so screens appear by name and not in the order visited.
    for (const auto& [screen, count] : screens_) out << ' ' << screen << " x" << count;
    out << '\n';
    out << "  invariant checks    " << checksPassed << " passed, " << checksFailed << " failed\n";
    std::snprintf(line, sizeof line, "  wall time           %.1f s\n", wallSeconds);
    out << line;
    std::snprintf(line, sizeof line, "  peak memory (RSS)   %.1f MiB\n", static_cast<double>(peakRssKilobytes) / 1024.0);
    out << line;
    for (const auto& f : failures_) out << "  FAILED: " << f << '\n';
    // Judged by the counter, since the list above may hold fewer messages than there were
    // failures.
    out << (checksFailed == 0 ? "soak bot: all invariants held\n" : "soak bot: invariants FAILED\n");
}
