#pragma once
// The relay to the publisher's activity: reward videos on request, answered with small
// codes (1: the daily prop's video was watched, 2: the girl screen's, 50: the app must
// end). Also keeps the relay's stored values "CD", "daily" and "anniu".
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

class Kivmanager {
public:
    static constexpr int kCooldownLength = 180;

    static Kivmanager* getInstance();
    // Back to the state before first use, unregistered from the glue (tests start afresh).
    static void resetInstance();

    // Start-up: registers with the glue, tells the relay "start", loads the stored values.
    void initJni();
    void KivManagerCallJni(const std::string& command);
    // Seconds since the girl screen's last reward-video request (from the stored "CD").
    int getcd();
    int64_t getNowTime();
    // Minutes and seconds within the hour, "mm:ss".
    std::string formatTime(int seconds);
    // A code from the relay; runs on the main thread.
    void JavaCallBack(int code);

    int getCooldownLength() const { return cooldownLength_; }
    int getCooldownElapsed() const { return cooldownElapsed_; }
    int getDailyStamp() const { return dailyStamp_; }
    bool isPressed() const { return pressed_; }
    // The daily prop's press: kept here and stored under "daily" / "anniu".
    void setDailyStamp(int yyyymmdd);
    void setPressed(bool pressed);
    // The girl screen's reward-video request: stored under "CD", restarting the cooldown.
    void setCooldownStart(int64_t epochSeconds);

    // What code 50 runs before the app ends: the application's enter-background step.
    void setBackgroundHandler(std::function<void()> handler) { backgroundHandler_ = std::move(handler); }

private:
    friend void initKivmanager(Kivmanager* instance);
    friend void KivCallC(int code);
    Kivmanager() = default;
    int64_t storedCooldownStart();
    void computeCooldownElapsed(int64_t cd);

    int cooldownLength_ = kCooldownLength;
    int cooldownElapsed_ = 0;
    int dailyStamp_ = 0;
    bool pressed_ = false;
    std::function<void()> backgroundHandler_;

    // The glue's reference; read by relay callbacks on any thread.
    static std::atomic<Kivmanager*> registered_;
};

// The relay's plain glue.
// Registers the instance that relay codes go to; null stops them again.
void initKivmanager(Kivmanager* instance);
// Sends a command to the relay (the current host's relay).
void KivCallJava(const char* command);
// A relay code from any thread (the relay activity's "KivCallC", exported in jni/): runs
// JavaCallBack on the main thread during the next frame; ignored while no instance is
// registered.
void KivCallC(int code);
