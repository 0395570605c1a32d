#pragma once
// The one seam for time: frame time for the loop and the wall clock the game reads
// (seconds since the epoch, local date and hour). The headless runner and tests use the
// virtual clock, which advances only when told to.
#include <cstdint>
#include <ctime>
#include <optional>

namespace engine {

// The moments the game can mean, and write in its save: from the epoch to the last second of
// the year 9999 (UTC). Every clock keeps within them.
constexpr int64_t kEarliestTime = 0;
constexpr int64_t kLatestTime = 253402300799;  // 9999-12-31 23:59:59 UTC
inline int64_t clampTime(int64_t t) { return t < kEarliestTime ? kEarliestTime : t > kLatestTime ? kLatestTime : t; }
// The furthest a local time may stand from UTC: what a POSIX TZ rule can say (24:59:59).
constexpr int kMaxUtcOffset = 25 * 3600 - 1;

class Clock {
public:
    virtual ~Clock() = default;
    // Wall clock, whole seconds since the Unix epoch (what C's time() gives).
    virtual int64_t now() const = 0;
    // Seconds elapsed since the previous call: the frame's dt.
    virtual double frameDelta() = 0;
    // Broken-down local time of a moment.
    virtual std::tm localTime(int64_t epochSeconds) const;
};

// The process time zone's offset from UTC at a moment, in seconds east, held to kMaxUtcOffset.
int localUtcOffset(int64_t epochSeconds);

// Real time: time() and a monotonic timer; local time from the process time zone.
class SystemClock : public Clock {
public:
    SystemClock();
    int64_t now() const override;
    double frameDelta() override;

private:
    double last_;
};

// Time that moves only by advance(). frameDelta() hands out what was advanced since the
// previous call. An optional fixed UTC offset makes local dates independent of TZ. It stops
// at kLatestTime: an advance beyond it moves the clock (and the frame) only that far.
class VirtualClock : public Clock {
public:
    explicit VirtualClock(int64_t startEpoch = 1767225600 /* 2026-01-01 00:00 UTC */);
    int64_t now() const override;
    double frameDelta() override;
    std::tm localTime(int64_t epochSeconds) const override;

    void advance(double seconds);
    void setNow(int64_t epochSeconds);  // jumps the wall clock (may go back)
    void setUtcOffset(std::optional<int> seconds);
    double elapsed() const { return elapsed_; }

private:
    int64_t start_;
    double elapsed_ = 0;     // virtual seconds since start_
    double pendingDelta_ = 0;
    std::optional<int> utcOffset_;
};

}  // namespace engine
