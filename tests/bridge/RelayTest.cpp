// The relay in both directions through the relay activity's stand-in.
#include <gtest/gtest.h>

#include <ostream>

#include <thread>

#include "BridgeFixture.h"

namespace {

class Relay : public JniFixture {
protected:
    Kivmanager* relay() { return Kivmanager::getInstance(); }
};

TEST_F(Relay, StartReachesTheRelayAtStartUp) {
    // initJni sends "start" by itself, so a test that calls it and then takes the commands finds
    // that entry first.
    relay()->initJni();
    EXPECT_EQ(takeRelayCommands(), "start");
}

TEST_F(Relay, CommandsArePassedAsTheyAre) {
    relay()->KivManagerCallJni("coinmovie");
    relay()->KivManagerCallJni("girlmovie");
    EXPECT_EQ(takeRelayCommands(), "coinmovie\ngirlmovie");
}

struct CodeCase {
    int code;
    // How many ADOK and BDOK events the code should raise.
    int adok, bdok;
    friend std::ostream& operator<<(std::ostream& o, const CodeCase& c) { return o << "code " << c.code; }
};

class RelayCodes : public Relay, public ::testing::WithParamInterface<CodeCase> {};

TEST_P(RelayCodes, DispatchTheirEventOnTheNextFrame) {
    const CodeCase c = GetParam();
    relay()->initJni();
    listenForRewards();

    javavm::callVoid(kRelayStandIn, "KivCallC", c.code);
    // The callback comes in on this very thread, yet it is only queued, so game code never runs
    // while the Java call is still on the stack.
    EXPECT_EQ(rewards.adok + rewards.bdok, 0) << "not inside the Java call";
    frame();

    EXPECT_EQ(rewards.adok, c.adok);
    EXPECT_EQ(rewards.bdok, c.bdok);
    EXPECT_FALSE(director->isEnded());
}

// Code 1 raises ADOK and 2 raises BDOK; the others raise nothing and leave the app running. 49 and
// 51 are the neighbours of 50, the code that ends the app.
INSTANTIATE_TEST_SUITE_P(Codes, RelayCodes,
                         ::testing::Values(CodeCase{1, 1, 0}, CodeCase{2, 0, 1}, CodeCase{0, 0, 0}, CodeCase{3, 0, 0},
                                           CodeCase{49, 0, 0}, CodeCase{51, 0, 0}, CodeCase{-1, 0, 0}));

TEST_F(Relay, AWatchedVideoAnswersTheCommandThatAskedForIt) {
    relay()->initJni();
    listenForRewards();
    javavm::callVoid(kRelayStandIn, "answer", "coinmovie", 1);
    javavm::callVoid(kRelayStandIn, "answer", "girlmovie", 2);

    relay()->KivManagerCallJni("coinmovie");
    frame();
    EXPECT_EQ(rewards.adok, 1);
    relay()->KivManagerCallJni("girlmovie");
    frame();
    EXPECT_EQ(rewards.bdok, 1);
}

TEST_F(Relay, CodesBeforeInitKivmanagerAreIgnored) {
    listenForRewards();
    javavm::callVoid(kRelayStandIn, "KivCallC", 1);
    // Two frames give a queued code time to show up, so a zero means it was dropped and not merely
    // late.
    frames(2);
    EXPECT_EQ(rewards.adok, 0);

    // Registering later does not bring back what came before.
    relay()->initJni();
    frames(2);
    EXPECT_EQ(rewards.adok, 0);
    javavm::callVoid(kRelayStandIn, "KivCallC", 1);
    frame();
    EXPECT_EQ(rewards.adok, 1);
}

TEST_F(Relay, ACodeFromAnotherJavaThreadTakesEffectOnTheNextMainThreadFrame) {
    relay()->initJni();
    // Starts as the id of no thread, so the comparison at the end also fails if the listener never
    // ran.
    std::thread::id ranOn;
    director->getEventDispatcher().addCustomEventListener("ADOK", [&](engine::EventCustom*) {
        ranOn = std::this_thread::get_id();
        ++rewards.adok;
    });

    javavm::callVoid(kRelayStandIn, "callBackOnOwnThread", 1);
    EXPECT_EQ(rewards.adok, 0);
    frame();
    EXPECT_EQ(rewards.adok, 1);
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST_F(Relay, CodesKeepTheirOrder) {
    relay()->initJni();
    std::string order;
    director->getEventDispatcher().addCustomEventListener("ADOK", [&](engine::EventCustom*) { order += "A"; });
    director->getEventDispatcher().addCustomEventListener("BDOK", [&](engine::EventCustom*) { order += "B"; });

    javavm::callVoid(kRelayStandIn, "KivCallC", 2);
    // The middle code comes from another thread. "BAB" is possible only if codes from both threads
    // are handled in the order of their arrival.
    javavm::callVoid(kRelayStandIn, "callBackOnOwnThread", 1);
    javavm::callVoid(kRelayStandIn, "KivCallC", 2);
    frame();
    EXPECT_EQ(order, "BAB");
}

TEST_F(Relay, Code50SavesThenEndsTheApp) {
    auto* data = playerPastTutorial();
    // These coupons are not saved yet, so finding 3 in the file at the end shows that the
    // handler's save took place.
    data->addCouponNum(3);
    relay()->initJni();
    // Starts as true, so the check below passes only if the handler ran and found the app not yet
    // ended.
    bool endedWhenSaved = true;
    int backgroundSteps = 0;
    // What the application object installs: its enter-background step.
    relay()->setBackgroundHandler([&] {
        ++backgroundSteps;
        DataManager::getInstance()->save();
        endedWhenSaved = director->isEnded();
    });

    javavm::callVoid(kRelayStandIn, "callBackOnOwnThread", 50);
    EXPECT_FALSE(director->isEnded());
    frame();

    EXPECT_EQ(backgroundSteps, 1);
    EXPECT_FALSE(endedWhenSaved);
    EXPECT_TRUE(director->isEnded());
    EXPECT_EQ(savedCoupons(), 3);
}

// The handler is optional: with none set, code 50 goes straight on to ending the app.
TEST_F(Relay, Code50WithoutABackgroundHandlerStillEnds) {
    relay()->initJni();
    javavm::callVoid(kRelayStandIn, "KivCallC", 50);
    frame();
    EXPECT_TRUE(director->isEnded());
}

}  // namespace
