// The first start as a player meets it: the splash, the loading screen, the opening's
// pages, and the tutorial, followed by tapping where its pointers and windows show.
#include "DataManager.h"
#include "Game.h"
#include "Opening.h"
#include "SoakBot.h"
#include "TutorialPlayer.h"

namespace {

constexpr float kCx = 320;
constexpr float kCy = 568;

}  // namespace

bool SoakBot::passIntroduction() {
    report_.visited("opening");
    for (int page = 0; page < 60 && dynamic_cast<Opening*>(layer()); ++page) {
        tap({kCx, kCy});
        for (int f = 0; f < 42 && dynamic_cast<Opening*>(layer()); ++f) frames(1);
    }
    for (int f = 0; f < 120 && !game(); ++f) frames(1);
    check(game() != nullptr, "the opening leads to the shop floor");
    return game() != nullptr;
}

void SoakBot::playTutorial() {
    auto* data = DataManager::getInstance();
    support::TutorialPlayer player({[this](engine::Vec2 p) { tap(p); }, [this](double s) { wait(s); },
                                    [this](int n) { frames(n); }, [this] { serveCustomers(); }, [this] { return game(); }});
    player.beforeMove = [this](support::Move move, const engine::Node*, const engine::Node*) {
        if (move == support::Move::WashDishes) ++report_.washes;
    };
    player.play();
    check(data->getTutorialEndFlg(), "the tutorial came to its end");
    report_.visited("tutorial");
    frames(2);
    checkInvariants("the end of the tutorial");
}
