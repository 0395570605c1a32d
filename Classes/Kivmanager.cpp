/*
 * Sends commands to the host's relay, turns the codes it returns into game events, and keeps a
 * cooldown start, a daily stamp and a pressed flag in the user settings. initJni registers the
 * object for callbacks and loads the stored values; each setter writes its value through at once.
 * Codes come in through KivCallC, which hands them to JavaCallBack on the main thread.
 */
#include "Kivmanager.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <limits>

#include "HostBridge.h"
#include "engine/Director.h"
#include "engine/UserDefault.h"

namespace {
// These keys name values already stored on players' devices; with a changed key the old value
// would no longer be found.
constexpr const char* kStoredCooldownStart = "CD";
constexpr const char* kStoredDailyStamp = "daily";
constexpr const char* kStoredPressed = "anniu";

engine::UserDefault& storedSettings() { return engine::Director::getInstance()->getUserDefault(); }
}  // namespace

// Atomic because KivCallC may read it on a relay thread while the game registers or clears it.
std::atomic<Kivmanager*> Kivmanager::registered_{nullptr};

Kivmanager* Kivmanager::getInstance() {
    static Kivmanager instance;
    return &instance;
}

void Kivmanager::resetInstance() {
    // Unregisters first, so codes that arrive from here on are dropped until initJni registers the
    // object again.
    initKivmanager(nullptr);
    *getInstance() = Kivmanager();
}

void Kivmanager::initJni() {
    // Registered before "start" is sent, so that an immediate answer already finds its target.
    initKivmanager(this);
    KivCallJava("start");
    engine::log("Kivmanager initJni");
    engine::log("Kivmanager relay started");
    auto& settings = storedSettings();
    pressed_ = settings.getBoolForKey(kStoredPressed, false);
    dailyStamp_ = settings.getIntegerForKey(kStoredDailyStamp, 0);
    computeCooldownElapsed(storedCooldownStart());
}

void Kivmanager::KivManagerCallJni(const std::string& command) {
    engine::log("Kivmanager call %s", command.c_str());
    KivCallJava(command.c_str());
}

// Returns the seconds elapsed since the stored start, not the seconds left, and works them out
// anew on each call.
int Kivmanager::getcd() {
    computeCooldownElapsed(storedCooldownStart());
    return cooldownElapsed_;
}

// A request stored later than the clock (the clock was set back since) counts as made now,
// so the cooldown runs from here instead of waiting for the clock to catch up.
int64_t Kivmanager::storedCooldownStart() {
    auto& settings = storedSettings();
    const int64_t cd = settings.getInteger64ForKey(kStoredCooldownStart, 0);
    const int64_t now = getNowTime();
    if (cd <= now) return cd;
    engine::log("stored CD %lld is later than now; taken as now", static_cast<long long>(cd));
    settings.setInteger64ForKey(kStoredCooldownStart, now);
    settings.flush();
    return now;
}

// A start of 0 means none is stored and counts as a full cooldown already passed. Otherwise a
// start of 1000 at time 1090 gives 90; the result may exceed cooldownLength_.
void Kivmanager::computeCooldownElapsed(int64_t cd) {
    if (cd == 0) {
        cooldownElapsed_ = cooldownLength_;
        return;
    }
    // A clock set back must not give a negative wait.
    int64_t elapsed = std::max<int64_t>(0, getNowTime() - cd);
    // Limited while still 64 bits wide, since narrowing a larger value to int would not keep it.
    cooldownElapsed_ = static_cast<int>(std::min<int64_t>(elapsed, std::numeric_limits<int>::max()));
}

int64_t Kivmanager::getNowTime() { return engine::timeNow(); }

// Shows minutes and seconds within the hour and drops whole hours: 3725 leaves 125 and gives
// "02:05", while 3600 gives "00:00".
std::string Kivmanager::formatTime(int seconds) {
    int s = seconds % 3600;
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d", s / 60, s % 60);
    return text;
}

void Kivmanager::JavaCallBack(int code) {
    engine::log("Kivmanager callback %d", code);
    auto& director = *engine::Director::getInstance();
    switch (code) {
    case 1: director.getEventDispatcher().dispatchCustomEvent("ADOK"); break;
    case 2: director.getEventDispatcher().dispatchCustomEvent("BDOK"); break;
    case 50:
        // Called before the director is told to end, and skipped when no handler is set.
        if (backgroundHandler_) backgroundHandler_();
        director.end();
        break;
    default: break;
    }
}

void Kivmanager::setDailyStamp(int yyyymmdd) {
    dailyStamp_ = yyyymmdd;
    auto& settings = storedSettings();
    settings.setIntegerForKey(kStoredDailyStamp, yyyymmdd);
    settings.flush();
}

void Kivmanager::setPressed(bool pressed) {
    pressed_ = pressed;
    auto& settings = storedSettings();
    settings.setBoolForKey(kStoredPressed, pressed);
    settings.flush();
}

void Kivmanager::setCooldownStart(int64_t epochSeconds) {
    auto& settings = storedSettings();
    settings.setInteger64ForKey(kStoredCooldownStart, epochSeconds);
    settings.flush();
    // Brings the elapsed time in line with the new start at once; storing the current time gives
    // 0.
    computeCooldownElapsed(epochSeconds);
}

void initKivmanager(Kivmanager* instance) { Kivmanager::registered_.store(instance); }

// A null command is sent as an empty string, because a std::string must not be built from null.
void KivCallJava(const char* command) { HostBridge::current().sendRelayCommand(command ? command : ""); }

void KivCallC(int code) {
    // Loaded once, so the check and the queued call use the same pointer even if the registration
    // changes in between.
    Kivmanager* target = Kivmanager::registered_.load();
    if (!target) return;
    // The relay may call from any of its threads; the game's state belongs to the main one.
    engine::Director::getInstance()->getScheduler().performFunctionInMainThread(
        [target, code] { target->JavaCallBack(code); });
}
