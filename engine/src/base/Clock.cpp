#include "engine/Clock.h"

#include <algorithm>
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

namespace {
int clampOffset(long seconds) { return static_cast<int>(std::clamp<long>(seconds, -kMaxUtcOffset, kMaxUtcOffset)); }
}  // namespace

int localUtcOffset(int64_t epochSeconds) {
    std::tm out{};
    std::time_t t = static_cast<std::time_t>(epochSeconds);
    localtime_r(&t, &out);
    // A zone file may say anything; a recording and the clock keep to what a rule can say.
    return clampOffset(out.tm_gmtoff);
}

SystemClock::SystemClock() : last_(steadySeconds()) {}

int64_t SystemClock::now() const { return clampTime(static_cast<int64_t>(std::time(nullptr))); }

double SystemClock::frameDelta() {
    double t = steadySeconds();
    double dt = t - last_;
    last_ = t;
    return dt < 0 ? 0 : dt;
}

VirtualClock::VirtualClock(int64_t startEpoch) : start_(clampTime(startEpoch)) {}

int64_t VirtualClock::now() const {
    // advance keeps start_ + elapsed_ at most kLatestTime, and setNow keeps start_ above
    // -elapsed_: the sum cannot overflow.
    return clampTime(start_ + static_cast<int64_t>(std::floor(elapsed_)));
}

double VirtualClock::frameDelta() {
    double dt = pendingDelta_;
    pendingDelta_ = 0;
    return dt;
}

void VirtualClock::advance(double seconds) {
    if (!(seconds > 0)) return;  // time never runs backwards through advance; use setNow
    const double room = static_cast<double>(kLatestTime - start_) - elapsed_;
    if (!(seconds < room)) seconds = std::max(room, 0.0);
    elapsed_ += seconds;
    pendingDelta_ += seconds;
}

void VirtualClock::setNow(int64_t epochSeconds) {
    start_ = clampTime(epochSeconds) - static_cast<int64_t>(std::floor(elapsed_));
}

void VirtualClock::setUtcOffset(std::optional<int> seconds) {
    if (seconds) seconds = clampOffset(*seconds);
    utcOffset_ = seconds;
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
