#pragma once
// The soak bot: plays the game headless on the virtual clock for simulated days like a
// diligent player (intro and tutorial on a first start, serving, washing, developing and
// making dishes, salaries, presents, mini-games, coupons, every screen, trips to the
// background, restarts from the save) and checks the game's invariants as it goes.
#include <cstdint>
#include <deque>
#include <iosfwd>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "Language.h"
#include "Mob.h"
#include "Money.h"
#include "SoakLedger.h"
#include "SoakReport.h"
#include "engine/Application.h"
#include "HeadlessHost.h"
#include "engine/Math.h"
#include "engine/Ref.h"

class Area;
class Game;
namespace engine {
class Node;
class ScrollView;
class StopSignals;
}  // namespace engine

class SoakBot {
public:
    struct Settings {
        double days = 1;
        std::string dataDir;  // empty: a fresh temporary directory, removed at the end
        uint32_t seed = 1;
        std::optional<int64_t> startTime;
        std::vector<std::string> searchPaths;
        Language language = Language::Chinese;
        // End the run (saving, as leaving the game does) when one is caught; null: none.
        const engine::StopSignals* stopSignals = nullptr;
    };

    explicit SoakBot(Settings settings);
    ~SoakBot();

    // Plays, prints the summary on `out`; 0 when every invariant held.
    int run(std::ostream& out);

private:
    // --- the process (SoakBot.cpp) ---
    bool startProcess(int64_t startTime);
    void stopProcess();
    bool restartProcess();
    bool waitForShopFloor();
    void goBackground();
    void goForeground();
    int64_t now() const;

    // --- time and the finger ---
    void frames(int n);
    void wait(double seconds);
    void sleepInBackground(double seconds);
    void tap(engine::Vec2 p);
    void tapNode(const engine::Node* node);
    void drag(const std::vector<engine::Vec2>& points);
    void keyBack();
    bool scrollIntoView(engine::ScrollView* view, const engine::Node* target, engine::Rect band);

    // --- looking ---
    engine::Node* layer() const;
    Game* game() const;
    Area* panel() const;
    engine::Node* window() const;

    // --- watching and checking ---
    void watchCustomers();
    void checkInvariants(const char* where);
    void check(bool held, const std::string& what);
    void rememberDishes();
    void rememberDish(int dish);
    void rememberSalary();
    void watchFlows();

    // --- the first start (SoakBotTutorial.cpp) ---
    bool passIntroduction();
    void playTutorial();

    // --- the shop floor (SoakBotShop.cpp) ---
    void playSession(double seconds);
    void serveCustomers();
    void washDishes(int times);
    void handleWindow();
    void playScenario();
    void playMiniGame();
    void collectSalary();
    void buyDishes();
    bool buyDish(int dish, bool develop, bool ten);
    void pressDailyProp();
    void useCoupon();

    // --- the other screens (SoakBotScreens.cpp) ---
    void visitGirl();
    void givePresents();
    void watchDepositVideo();
    void visitGirlBook();
    void visitHistory();
    void visitStatistics();
    void visitSettings();
    void closeWindow(engine::Node* window);
    void backToShopFloor();

    int roll(int n) { return static_cast<int>(random_() % static_cast<uint32_t>(n)); }

    Settings settings_;
    std::mt19937 random_;
    std::unique_ptr<engine::Application> app_;
    std::unique_ptr<engine::HeadlessHost> host_;
    bool ownsDataDir_ = false;
    SoakLedger ledger_;
    SoakReport report_;
    // Customers on the shop floor and whether each could be served when last seen; the
    // reference keeps a gone customer's address from being reused while it is listed.
    struct SeenCustomer {
        engine::RefPtr<Mob> mob;
        bool pickable = false;
    };
    std::map<const Mob*, SeenCustomer> customers_;
    Money unitPrice_ = 0;
    // Dish counts as last seen, with what one and ten more portions cost then.
    std::vector<int> dishes_;
    std::vector<Money> costOne_;
    std::vector<Money> costTen_;
    int salaryCount_ = 0;
    Money salaryTotal_ = 0;
    std::deque<std::string> recentLog_;
    std::vector<std::string> missedSeen_;
    int tutorialStateSeen_ = 0;
    // The scenario player last seen, so each one counts once however it was played through.
    engine::RefPtr<engine::Node> scenarioSeen_;
};
