#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/Clock.h"

using engine::VirtualClock;

TEST(VirtualClock, MovesOnlyWhenAdvanced) {
    VirtualClock clock(1000);
    EXPECT_EQ(clock.now(), 1000);
    EXPECT_EQ(clock.frameDelta(), 0.0);
    clock.advance(0.25);
    clock.advance(0.5);
    EXPECT_EQ(clock.now(), 1000);
    EXPECT_DOUBLE_EQ(clock.frameDelta(), 0.75);
    // Reading the delta uses it up, so a second read gives zero.
    EXPECT_EQ(clock.frameDelta(), 0.0);
    clock.advance(0.25);
    // The parts 0.25 + 0.5 + 0.25 add up to one whole second.
    EXPECT_EQ(clock.now(), 1001);
    clock.advance(-5);
    EXPECT_EQ(clock.now(), 1001);
    EXPECT_DOUBLE_EQ(clock.elapsed(), 1.0);
}

TEST(VirtualClock, SetNowJumpsBothWays) {
    VirtualClock clock(1000);
    clock.advance(10.5);
    clock.setNow(5000);
    EXPECT_EQ(clock.now(), 5000);
    clock.advance(0.5);
    // The half second left from 10.5 survives setNow, so another half completes 5001.
    EXPECT_EQ(clock.now(), 5001);
    clock.setNow(100);
    EXPECT_EQ(clock.now(), 100);
}

TEST(VirtualClock, FixedUtcOffsetGivesLocalDates) {
    struct Case {
        int64_t epoch;
        int offset;
        int year, month, day, hour;
    } cases[] = {
        {1767225600, 0, 2026, 1, 1, 0},
        {1767225600, 9 * 3600, 2026, 1, 1, 9},
        {1767225600, -3600, 2025, 12, 31, 23},
        {2147483647 + int64_t{3600}, 0, 2038, 1, 19, 4},
    };
    // The last case is an hour past the 32-bit limit of 03:14:07, hence hour 4.
    for (const auto& c : cases) {
        VirtualClock clock(c.epoch);
        clock.setUtcOffset(c.offset);
        std::tm tm = clock.localTime(clock.now());
        EXPECT_EQ(tm.tm_year + 1900, c.year);
        EXPECT_EQ(tm.tm_mon + 1, c.month);
        EXPECT_EQ(tm.tm_mday, c.day);
        EXPECT_EQ(tm.tm_hour, c.hour);
    }
}

TEST(SystemClock, FrameDeltaIsNeverNegative) {
    engine::SystemClock clock;
    EXPECT_GE(clock.frameDelta(), 0.0);
    EXPECT_GT(clock.now(), 1700000000);
}

// The clock keeps to what the save and the game can mean, 1970 to the end of 9999, whatever it
// is started at or stepped by: no sum wraps, no time below zero comes out (UBSan sees any
// overflow in these sums).
TEST(VirtualClock, HoldsBetween1970AndTheEndOf9999) {
    constexpr int64_t kLast = engine::kLatestTime;
    struct Case {
        const char* what;
        int64_t start;
        std::vector<double> steps;
        std::optional<int64_t> setNow;  // after the steps
        int64_t now;
        double lastDelta;  // what the last step handed the frame
    } cases[] = {
        {"a step of 10^19 s", 1767225600, {1e19}, {}, kLast, double(kLast - 1767225600)},
        {"steps past the end, one after another", kLast - 2, {1.5, 1.5, 1e300}, {}, kLast, 0},
        {"the largest double", 0, {1.7976931348623157e308}, {}, kLast, double(kLast)},
        {"started at the 64-bit limit", INT64_MAX, {1}, {}, kLast, 0},
        {"started below the epoch", INT64_MIN, {0.5}, {}, 0, 0.5},
        {"set to the 64-bit limits", 100, {10}, INT64_MAX, kLast, 10},
        {"set below the epoch", 100, {10}, INT64_MIN, 0, 10},
        {"set to the end", 100, {}, kLast, kLast, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        VirtualClock clock(c.start);
        double delta = 0;
        for (double s : c.steps) {
            clock.advance(s);
            delta = clock.frameDelta();
        }
        if (c.setNow) clock.setNow(*c.setNow);
        EXPECT_EQ(clock.now(), c.now);
        EXPECT_EQ(delta, c.lastDelta);
        // Whatever came before, the end of 9999 is as far as it goes.
        clock.advance(1e19);
        EXPECT_EQ(clock.now(), kLast);
        EXPECT_LE(clock.frameDelta(), double(kLast) * 2);
    }
    // The zone too: an offset beyond what a rule can say is held to it.
    VirtualClock clock(engine::kLatestTime);
    clock.setUtcOffset(INT32_MAX);
    EXPECT_EQ(clock.localTime(clock.now()).tm_gmtoff, engine::kMaxUtcOffset);
    clock.setUtcOffset(-88200);  // TZ=XXX+24:30
    EXPECT_EQ(clock.localTime(clock.now()).tm_gmtoff, -88200);
}
