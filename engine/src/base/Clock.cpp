/*
 * Supplies dates and frame steps, either from the system or from a clock moved by hand. Real frame
 * steps use the steady clock, so a change of the system date does not disturb them. The virtual
 * clock adds each advance() both to elapsed_, which moves now(), and to pendingDelta_, which the
 * next frameDelta() returns and clears.
 */
#include "engine/Clock.h"

#include <chrono>
#include <cmath>

namespace engine {

namespace {

double steadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

std::tm Clock::localTime(int64_t epochSeconds) const {
    std::tm out{};
    std::time_t t = static_cast<std::time_t>(epochSeconds);
    localtime_r(&t, &out);
    return out;
}

int localUtcOffset(int64_t epochSeconds) {
    std::tm out{};
    std::time_t t = static_cast<std::time_t>(epochSeconds);
    localtime_r(&t, &out);
    return static_cast<int>(out.tm_gmtoff);
}

SystemClock::SystemClock() : last_(steadySeconds()) {}

int64_t SystemClock::now() const { return static_cast<int64_t>(std::time(nullptr)); }

double SystemClock::frameDelta() {
    double t = steadySeconds();
    double dt = t - last_;
    last_ = t;
    return dt < 0 ? 0 : dt;
}

VirtualClock::VirtualClock(int64_t startEpoch) : start_(startEpoch) {}

int64_t VirtualClock::now() const { return start_ + static_cast<int64_t>(std::floor(elapsed_)); }

double VirtualClock::frameDelta() {
    double dt = pendingDelta_;
    pendingDelta_ = 0;
    return dt;
}

void VirtualClock::advance(double seconds) {
    // Written as a negation so that NaN is refused too.
    if (!(seconds > 0)) return;  // time never runs backwards through advance; use setNow
    elapsed_ += seconds;
    pendingDelta_ += seconds;
}

void VirtualClock::setNow(int64_t epochSeconds) {
    // With 10.7 seconds elapsed and 1000 requested, start_ becomes 990 and now() gives 990 + 10.
    start_ = epochSeconds - static_cast<int64_t>(std::floor(elapsed_));
}

std::tm VirtualClock::localTime(int64_t epochSeconds) const {
    if (!utcOffset_) return Clock::localTime(epochSeconds);
    std::tm out{};
    // The offset is added first and the sum broken down as UTC, which gives local fields without
    // the process's time zone.
    std::time_t t = static_cast<std::time_t>(epochSeconds + *utcOffset_);
    gmtime_r(&t, &out);
    out.tm_isdst = 0;
    out.tm_gmtoff = *utcOffset_;
    out.tm_zone = "";
    return out;
}

}  // namespace engine
