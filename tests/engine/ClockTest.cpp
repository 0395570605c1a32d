/*
 * Checks that the virtual clock moves only when told to, that it turns a moment into a local date
 * with a fixed offset, and that the system clock never reports a negative frame time.
 */
#include <gtest/gtest.h>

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
