// The relay's timers and stored values; no Java involved.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>

#include "BridgeFixture.h"

namespace {

class KivmanagerStored : public BridgeFixture {
protected:
    Kivmanager* relay() { return Kivmanager::getInstance(); }
    // The narrowing holds for the fixture's start time, 1767225600, which is below the 32-bit
    // limit. The test that crosses 2038 uses the clock's own 64-bit value.
    int now() const { return static_cast<int>(clock->now()); }
};

struct FormatCase {
    int seconds;
    const char* text;
    friend std::ostream& operator<<(std::ostream& o, const FormatCase& c) { return o << c.seconds << " s"; }
};

class FormatTime : public ::testing::TestWithParam<FormatCase> {};

// Whole hours are dropped: 3725 s is 1 h 2 min 5 s and reads "02:05" just like 125 s, and 3600 s
// is back at "00:00".
TEST_P(FormatTime, ShowsMinutesAndSecondsWithinTheHour) {
    EXPECT_EQ(Kivmanager::getInstance()->formatTime(GetParam().seconds), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Seconds, FormatTime,
                         ::testing::Values(FormatCase{3725, "02:05"}, FormatCase{125, "02:05"}, FormatCase{0, "00:00"},
                                           FormatCase{59, "00:59"}, FormatCase{180, "03:00"},
                                           FormatCase{3599, "59:59"}, FormatCase{3600, "00:00"}));

// With no "CD" stored, the answer is the full 180 seconds of the cooldown, not the time since
// zero.
TEST_F(KivmanagerStored, NoStoredCooldownMeansTheVideoIsReady) {
    EXPECT_EQ(relay()->getcd(), 180);
    relay()->initJni();
    EXPECT_EQ(relay()->getCooldownElapsed(), 180);
}

struct CooldownCase {
    int cdFromNow;  // stored "CD" relative to the clock
    int elapsed;
    friend std::ostream& operator<<(std::ostream& o, const CooldownCase& c) {
        return o << "CD at now" << (c.cdFromNow >= 0 ? "+" : "") << c.cdFromNow;
    }
};

class Cooldown : public KivmanagerStored, public ::testing::WithParamInterface<CooldownCase> {};

// The same answer is checked on two paths: getcd works it out when asked, while initJni leaves it
// in the elapsed value at start-up.
TEST_P(Cooldown, IsTheTimeSinceTheStoredRequest) {
    // A negative offset is a request in the past: -179 gives 179, one second short of a ready
    // video.
    stored().setIntegerForKey("CD", now() + GetParam().cdFromNow);
    EXPECT_EQ(relay()->getcd(), GetParam().elapsed);
    relay()->initJni();
    EXPECT_EQ(relay()->getCooldownElapsed(), GetParam().elapsed);
}

// Past requests are not capped at 180, so -100000 gives 100000, while requests ahead of the clock
// give 0.
INSTANTIATE_TEST_SUITE_P(Requests, Cooldown,
                         ::testing::Values(CooldownCase{0, 0}, CooldownCase{-1, 1}, CooldownCase{-179, 179},
                                           CooldownCase{-180, 180}, CooldownCase{-100000, 100000},
                                           CooldownCase{1, 0},          // a clock set back
                                           CooldownCase{86400, 0}));

TEST_F(KivmanagerStored, CooldownFollowsTheClockAfterARequest) {
    relay()->setCooldownStart(now());
    EXPECT_EQ(relay()->getcd(), 0);
    clock->advance(120);
    EXPECT_EQ(relay()->getcd(), 120);
    // 180 - 120 leaves 60 seconds, shown as "01:00".
    EXPECT_EQ(relay()->formatTime(180 - relay()->getcd()), "01:00");
    // What is stored is the moment of the request, not the time elapsed: now, less the 120 seconds
    // advanced, is where the clock stood then.
    EXPECT_EQ(stored().getIntegerForKey("CD"), now() - 120);
}

TEST_F(KivmanagerStored, ARequestStoredAheadOfTheClockCountsAsMadeNow) {
    // The clock ran a year ahead, or to 2200, when the video was asked for, and was set back.
    for (int64_t requested : {clock->now() + 365 * 86400, int64_t{7258118400}}) {
        SCOPED_TRACE(requested);
        stored().setInteger64ForKey("CD", requested);
        // This call must come before the clock moves: it notices the future time and puts the
        // present one in its place, from which the 60 seconds below are counted.
        EXPECT_EQ(relay()->getcd(), 0);
        clock->advance(60);
        EXPECT_EQ(relay()->getcd(), 60) << "the cooldown runs from the moment it was noticed";
        relay()->initJni();
        EXPECT_EQ(relay()->getCooldownElapsed(), 60) << "and that moment is stored";
    }
}

TEST_F(KivmanagerStored, TheCooldownKeepsCountingPast2038) {
    // The request lies 30 seconds before the 32-bit limit and the later reading 70 seconds past
    // it, so the difference of 100 comes out only if both are held in 64 bits.
    clock->setNow(int64_t{INT32_MAX} - 30);
    relay()->setCooldownStart(relay()->getNowTime());
    clock->advance(100);
    EXPECT_EQ(relay()->getcd(), 100);
    relay()->initJni();
    EXPECT_EQ(relay()->getCooldownElapsed(), 100);
    EXPECT_EQ(stored().getInteger64ForKey("CD"), int64_t{INT32_MAX} - 30);
}

TEST_F(KivmanagerStored, NowIsTheEngineClock) {
    // 1767225600 is midnight UTC on 1 January 2026.
    EXPECT_EQ(relay()->getNowTime(), 1767225600);
    clock->advance(42);
    EXPECT_EQ(relay()->getNowTime(), 1767225642);
}

TEST_F(KivmanagerStored, StartUpLoadsThePropsStoredPress) {
    // The relay is a singleton and keeps its values between tests. Starting from values that
    // differ from the stored ones shows that initJni overwrites them.
    relay()->setDailyStamp(7);
    relay()->setPressed(true);  // leftovers of another test
    stored().setIntegerForKey("daily", 20260101);
    stored().setBoolForKey("anniu", true);
    relay()->initJni();
    EXPECT_EQ(relay()->getDailyStamp(), 20260101);
    EXPECT_TRUE(relay()->isPressed());

    // Absent keys read as never pressed.
    engine::Director::resetInstance();
    // Nothing has been saved in this directory, so both keys are absent, and the 20260101 and true
    // loaded above must give way to 0 and false.
    engine::Director::getInstance()->getFileUtils().setWritablePath(dataDir + "fresh/");
    relay()->initJni();
    EXPECT_EQ(relay()->getDailyStamp(), 0);
    EXPECT_FALSE(relay()->isPressed());
}

TEST_F(KivmanagerStored, ThePressSurvivesARestart) {
    // The test asks for no save before the reset, so setting the values has to be enough for them
    // to reach the disk.
    relay()->setDailyStamp(20260101);
    relay()->setPressed(true);

    engine::Director::resetInstance();  // a new process reading the same directory
    engine::Director::getInstance()->getFileUtils().setWritablePath(dataDir);
    // Reads the settings directly, because the relay singleton would still answer from memory.
    auto& settings = engine::Director::getInstance()->getUserDefault();
    EXPECT_EQ(settings.getIntegerForKey("daily"), 20260101);
    EXPECT_TRUE(settings.getBoolForKey("anniu"));
}

}  // namespace
