#include "Kivmanager.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <limits>

#include "HostBridge.h"
#include "engine/Director.h"
#include "engine/UserDefault.h"

namespace {
constexpr const char* kStoredCooldownStart = "CD";
constexpr const char* kStoredDailyStamp = "daily";
constexpr const char* kStoredPressed = "anniu";

engine::UserDefault& storedSettings() { return engine::Director::getInstance()->getUserDefault(); }
}  // namespace

std::atomic<Kivmanager*> Kivmanager::registered_{nullptr};

Kivmanager* Kivmanager::getInstance() {
    static Kivmanager instance;
    return &instance;
}

void Kivmanager::initJni() {
    initKivmanager(this);
    KivCallJava("start");
    engine::log("Kivmanager initJni");
    engine::log("Kivmanager relay started");
    auto& settings = storedSettings();
    pressed_ = settings.getBoolForKey(kStoredPressed, false);
    int cd = settings.getIntegerForKey(kStoredCooldownStart, 0);
    dailyStamp_ = settings.getIntegerForKey(kStoredDailyStamp, 0);
    computeCooldownElapsed(cd);
}

void Kivmanager::KivManagerCallJni(const std::string& command) {
    engine::log("Kivmanager call %s", command.c_str());
    KivCallJava(command.c_str());
}

int Kivmanager::getcd() {
    computeCooldownElapsed(storedSettings().getIntegerForKey(kStoredCooldownStart, 0));
    return cooldownElapsed_;
}

void Kivmanager::computeCooldownElapsed(int cd) {
    if (cd == 0) {
        cooldownElapsed_ = cooldownLength_;
        return;
    }
    // A clock set back must not give a negative wait.
    int64_t elapsed = std::max<int64_t>(0, int64_t{getNowTime()} - cd);
    cooldownElapsed_ = static_cast<int>(std::min<int64_t>(elapsed, std::numeric_limits<int>::max()));
}

int Kivmanager::getNowTime() { return static_cast<int>(engine::timeNow()); }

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

void Kivmanager::setCooldownStart(int epochSeconds) {
    auto& settings = storedSettings();
    settings.setIntegerForKey(kStoredCooldownStart, epochSeconds);
    settings.flush();
    computeCooldownElapsed(epochSeconds);
}

void initKivmanager(Kivmanager* instance) { Kivmanager::registered_.store(instance); }

void KivCallJava(const char* command) { HostBridge::current().sendRelayCommand(command ? command : ""); }

void KivCallC(int code) {
    Kivmanager* target = Kivmanager::registered_.load();
    if (!target) return;
    // The relay may call from any of its threads; the game's state belongs to the main one.
    engine::Director::getInstance()->getScheduler().performFunctionInMainThread(
        [target, code] { target->JavaCallBack(code); });
}

extern "C" JNIEXPORT void JNICALL Java_jp_co_tamio_pelkor_VantoMainActivity_KivCallC(JNIEnv*, jclass, jint code) {
    KivCallC(static_cast<int>(code));
}
