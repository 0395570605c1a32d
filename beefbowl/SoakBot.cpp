// The soak bot's process handling, clock, finger and invariant checks.
#include "SoakBot.h"

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <ostream>
#include <typeinfo>

#include "AppFactory.h"
#include "Area.h"
#include "Claim.h"
#include "AudioManager.h"
#include "DataManager.h"
#include "Game.h"
#include "Loading.h"
#include "Opening.h"
#include "Nodes.h"
#include "Splash.h"
#include "TutorialStep.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/RecordingAudio.h"
#include "engine/Scene.h"
#include "engine/ScrollView.h"
#include "engine/StopSignals.h"

namespace {

// Runs the game without a screen for a set span of simulated days and checks what it does against
// an independent tally. run() alternates play sessions with spells in the background, and every
// fourth return is a restart from the save. Taps, drags and waits all advance through frames(),
// which looks for changed dish counts, salaries and customers after each foreground frame and
// books the money in the ledger. checkInvariants() then compares that ledger and the remembered
// counts with the game's data. Remembered values must be refreshed only after such a check, or a
// difference would be hidden.
constexpr int64_t kDefaultStart = 1767225600;  // the headless host's own default
constexpr int kFps = 60;
constexpr size_t kLogLinesKept = 40;
// Recorded sounds are dropped now and then; nobody listens to a soak run.
constexpr int kAudioDrainFrames = 600;

// The tutorial's gift of money: the state whose step gives it, and how much; -1 when none does.
struct TutorialGift {
    int state = -1;
    int amount = 0;
};

// Takes the first AddCoins action found in the tutorial table. The step's own state comes with it,
// because watchFlows() books the gift when the tutorial moves past that state.
TutorialGift tutorialGift() {
    for (const auto& step : tutorial_steps::table())
        for (const auto& action : step.work)
            if (auto* coins = std::get_if<tutorial_steps::AddCoins>(&action)) return {step.state, coins->amount};
    // State -1 cannot be crossed by a tutorial state that starts at zero or above, so no gift is
    // booked.
    return {};
}

}  // namespace

SoakBot::SoakBot(Settings settings) : settings_(std::move(settings)), random_(settings_.seed) {
    report_.days = settings_.days;
    report_.seed = settings_.seed;
}

// The process goes first, so nothing uses the data directory any more when it is removed. Only a
// directory the bot was not given is deleted, and the error_code overload keeps a failed removal
// from throwing out of the destructor.
SoakBot::~SoakBot() {
    stopProcess();
    if (ownsDataDir_ && !report_.dataDir.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(report_.dataDir, ec);
    }
}

// Zero without a host, so check() can still record a failure when there is no process to ask for
// the time.
int64_t SoakBot::now() const { return host_ ? engine::timeNow() : 0; }

int SoakBot::run(std::ostream& out) {
    const auto wallStart = std::chrono::steady_clock::now();
    const int64_t start = settings_.startTime.value_or(kDefaultStart);
    // Days may be fractional: 0.5 gives 43200 seconds. The end is a moment on the virtual clock,
    // so background time counts towards it too.
    const auto end = start + static_cast<int64_t>(settings_.days * 86400);
    ownsDataDir_ = settings_.dataDir.empty();

    bool launched = startProcess(start);
    if (launched) {
        // Splash and loading; a first start then shows the opening.
        for (int k = 0; k < 20 * kFps && !game() && !dynamic_cast<Opening*>(layer()); ++k) frames(1);
        if (dynamic_cast<Opening*>(layer())) {
            report_.tutorialPlayed = true;
            launched = passIntroduction();
            if (launched) playTutorial();
        }
        // Short-circuits: after a failed launch or introduction there is no further wait for the
        // shop floor, and the check below records the failure.
        launched = launched && waitForShopFloor();
        check(launched, "the shop floor came up after the start");
    } else {
        check(false, "the game launched");
    }

    int trips = 0;
    while (launched && host_ && now() < end && !host_->ended()) {
        // Three minutes up to just under eight, cut short so that the session does not run past
        // the end of the simulated span.
        const double session = std::min<double>(180 + roll(300), static_cast<double>(end - now()));
        playSession(session);
        if (now() >= end || !host_ || host_->ended()) break;

        goBackground();
        // Read after going to the background, while the process still exists, because it decides
        // how long the player stays away.
        const int hour = DataManager::getInstance()->hour();
        double gap;
        // At 23:40 this gives 24 - 23 + 7 = 8 hours, so the player is back at 7:40 at the earliest
        // and up to an hour later. At 3 o'clock it gives 4 hours.
        if (hour >= 23 || hour < 7) {
            // Night: back after seven in the morning.
            const int hoursLeft = (hour >= 23 ? 24 - hour + 7 : 7 - hour);
            gap = hoursLeft * 3600.0 + roll(3600);
        } else if (roll(5) == 0) {
            gap = 3600;
        } else {
            gap = 120 + roll(1500);
        }
        gap = std::min<double>(gap, static_cast<double>(end - now()));
        sleepInBackground(gap);
        if (now() >= end) break;
        // The fourth, eighth and so on trip ends the process and starts it from the save. The
        // others resume the same process.
        if (++trips % 4 == 0) {
            if (!restartProcess()) break;
        } else {
            goForeground();
        }
        checkInvariants("back from the background");
    }

    // A stop signal ended the game, saving on the way: the run ends there.
    const int signal = host_ ? host_->stoppedBySignal() : 0;
    // Both signal answers are taken now, because stopProcess() below destroys the host that knows
    // them.
    const bool stoppedAway = signal && host_->stoppedInBackground();
    if (host_) {
        goBackground();
        report_.simulatedSeconds = now() - start;
    }
    // What is on disk must still agree with the tally: start once more and look.
    if (host_ && !signal && restartProcess()) checkInvariants("the last start from the save");

    // Everything the report prints is copied out before stopProcess(), which destroys the
    // DataManager.
    auto* data = DataManager::getInstance();
    std::vector<int> dishes;
    for (int i = 0; i < DataManager::kAreaCount; ++i) dishes.push_back(data->getAreaNum(i));
    const Money money = data->getCoinNum();
    const Money deposit = data->getDeposit();
    stopProcess();

    report_.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    // The peak covers the whole operating system process, so all simulated restarts are in one
    // figure. Linux gives it in kilobytes.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    report_.peakRssKilobytes = usage.ru_maxrss;
    report_.print(out, ledger_, money, deposit, dishes);
    if (report_.failed()) {
        out << "  last log lines:\n";
        for (const auto& line : recentLog_) out << "    " << line << '\n';
    }
    // After a signal the exit status comes from the signal, whatever the checks found; the
    // failures are still printed above.
    if (signal) {
        out << "  ended by signal " << signal
            << (stoppedAway ? " in the background, saved when it went there\n" : ", saved on the way out\n");
        return engine::StopSignals::exitStatusFor(signal);
    }
    return report_.failed() ? 1 : 0;
}

// Builds one simulated process: director settings, application, host, launch. The director is set
// up each time because stopProcess() resets it. On success the remembered values are filled, which
// the watchers need before the first call of frames().
bool SoakBot::startProcess(int64_t startTime) {
    auto* director = engine::Director::getInstance();
    director->setAudio(std::make_unique<engine::RecordingAudio>());
    // Every line, debug too: they go to the report only when an invariant fails.
    director->setLogLevel(engine::LogLevel::Debug);
    // The sink captures this bot, so the director must be reset before the bot goes; the
    // destructor does that through stopProcess(). Only the newest 40 lines stay.
    director->setLogSink([this](const std::string& line) {
        recentLog_.push_back(line);
        if (recentLog_.size() > kLogLinesKept) recentLog_.pop_front();
    });
    app_ = createApplication(settings_.language);
    engine::HeadlessHost::Options o;
    o.startTime = startTime;
    // Each process draws its own random numbers, as a new process would.
    o.seed = settings_.seed + static_cast<uint32_t>(report_.restarts) * 7919u;
    // After the first launch the report holds the directory really used. Later processes must get
    // that one, even when the setting was empty, or they would not find the save.
    o.dataDir = report_.dataDir.empty() ? settings_.dataDir : report_.dataDir;
    o.searchPaths = settings_.searchPaths;
    o.framesPerSecond = kFps;
    host_ = std::make_unique<engine::HeadlessHost>(*app_, o);
    host_->stopOn(settings_.stopSignals);
    if (!host_->launch()) return false;
    report_.dataDir = host_->options().dataDir;

    auto* data = DataManager::getInstance();
    // The dish counts are empty only before the first successful start. That start opens the
    // ledger from the game's data; each later one must match what the ledger and the counts
    // already say.
    if (dishes_.empty()) {
        ledger_.open(*data);
    } else {
        checkInvariants("the start from the save");
    }
    // Comes after the check above, which compares against the counts from before the restart.
    rememberDishes();
    rememberSalary();
    tutorialStateSeen_ = data->getTutorialState();
    unitPrice_ = data->getTotalUnitPrice();
    return true;
}

// Our references to nodes are released first, then the host, then the application it was built on,
// and the singletons last. Destroying these makes the next start read its state from disk. A
// second call finds no host and returns.
void SoakBot::stopProcess() {
    customers_.clear();
    scenarioSeen_ = nullptr;
    if (!host_) return;
    host_.reset();
    app_.reset();
    engine::Director::resetInstance();
    DataManager::destroyInstance();
    AudioManager::destroyInstance();
}

bool SoakBot::restartProcess() {
    // Taken before the host is gone, since now() would then give 0. The new process continues at
    // the same virtual second.
    const int64_t t = now();
    goBackground();
    stopProcess();
    ++report_.restarts;
    if (!startProcess(t)) {
        check(false, "the game launched again from its save");
        return false;
    }
    const bool up = waitForShopFloor();
    check(up, "the shop floor came up after a restart");
    return up;
}

bool SoakBot::waitForShopFloor() {
    // Waits at most 1200 frames, which is 20 simulated seconds.
    for (int k = 0; k < 20 * kFps && !(game() && game()->isRunning()); ++k) frames(1);
    if (!game()) return false;
    frames(2);
    report_.visited("shop floor");
    return true;
}

void SoakBot::goBackground() {
    if (!host_ || host_->inBackground()) return;
    host_->background();
    ++report_.backgrounds;
}

void SoakBot::goForeground() {
    if (!host_ || !host_->inBackground()) return;
    host_->foreground();
    // The save was read again: nothing may have changed on the way.
    checkInvariants("the return from the background");
    // Only after the check, which needs the counts from before the trip. Prices and waiting
    // salaries are read again as well, so the next frame compares with what was loaded.
    rememberDishes();
    rememberSalary();
    frames(2);
}

// Advances the game one frame at a time so that no change slips between two looks of the watchers.
// It stops early when the host has ended, so callers cannot rely on the full number having run.
void SoakBot::frames(int n) {
    auto* director = engine::Director::getInstance();
    for (int i = 0; i < n && host_ && !host_->ended(); ++i) {
        host_->frames(1);
        if (host_->inBackground()) continue;
        ++report_.frames;
        report_.foregroundSeconds += 1.0 / kFps;
        // Before the customers: a change of dishes in this frame updates the unit price that
        // watchCustomers() books.
        watchFlows();
        watchCustomers();
        if (auto* scenario = dynamic_cast<Claim*>(window()); scenario && scenario != scenarioSeen_.get()) {
            scenarioSeen_ = scenario;
            ++report_.scenarios;
        }
        if (report_.frames % kAudioDrainFrames == 0) {
            if (auto* recording = dynamic_cast<engine::RecordingAudio*>(&director->getAudio())) recording->clear();
        }
    }
}

// The added half rounds to the nearest frame: 0.3 seconds gives 18 frames.
void SoakBot::wait(double seconds) { frames(static_cast<int>(seconds * kFps + 0.5)); }

void SoakBot::sleepInBackground(double seconds) {
    if (!host_) return;
    // In the background no frame runs: the host only moves the clock.
    host_->wait(seconds);
}

// Needs a living host. Each event gets a frame of its own, so the game sees the finger down before
// it is lifted.
void SoakBot::tap(engine::Vec2 p) {
    host_->touchDown(p);
    frames(1);
    host_->touchUp(p);
    frames(1);
}

void SoakBot::tapNode(const engine::Node* node) {
    if (node) tap(support::centreOf(node));
}

// Spends one frame on each point and one on the release, so n points take n + 1 frames. The
// spacing of the points therefore sets the speed, and a single point is a tap.
void SoakBot::drag(const std::vector<engine::Vec2>& points) {
    if (points.empty()) return;
    host_->touchDown(points.front());
    frames(1);
    for (size_t k = 1; k < points.size(); ++k) {
        host_->touchMove(points[k]);
        frames(1);
    }
    host_->touchUp(points.back());
    frames(1);
}

void SoakBot::keyBack() {
    host_->keyBack(true);
    host_->keyBack(false);
    frames(1);
}

// Drags the list until the target's centre lies inside the band, in up to six tries. With a band
// from 200 to 800 the goal is 240 to 760: a target at 100 needs a move of 400, so the finger goes
// from 240 to 640. The band must be taller than 80, or the bounds given to std::clamp would be
// reversed.
bool SoakBot::scrollIntoView(engine::ScrollView* view, const engine::Node* target, engine::Rect band) {
    if (!view || !target) return false;
    for (int attempt = 0; attempt < 6; ++attempt) {
        const float y = support::centreOf(target).y;
        const float low = band.getMinY() + 40, high = band.getMaxY() - 40;
        if (y >= low && y <= high) return true;
        // Drag the list slowly (no fling) by at most most of the band.
        const float wanted = (low + high) / 2 - y;
        const float reach = (high - low) * 0.8f;
        const float move = std::clamp(wanted, -reach, reach);
        // Starting at the edge away from the movement leaves room for the whole drag inside the
        // band.
        const float from = move > 0 ? low : high;
        std::vector<engine::Vec2> points;
        const engine::Vec2 start(band.getMidX(), from);
        for (int k = 0; k <= 60; ++k) points.push_back(start + engine::Vec2(0, move * static_cast<float>(k) / 60.0f));
        // The finger rests for ten frames before it lifts, so the release carries no speed into
        // the list.
        for (int k = 0; k < 10; ++k) points.push_back(points.back());
        drag(points);
        for (int k = 0; k < 4 * kFps && view->isMoving(); ++k) frames(1);
    }
    const float y = support::centreOf(target).y;
    // A looser margin than in the loop, since an entry near the end of the list may not move any
    // further in.
    return y >= band.getMinY() + 10 && y <= band.getMaxY() - 10;
}

// The running scene's first child, or null. The scene owns it and any frame may replace it, so ask
// again after frames have run.
engine::Node* SoakBot::layer() const {
    auto* scene = engine::Director::getInstance()->getRunningScene();
    return scene && scene->getChildrenCount() ? scene->getChildren().front().get() : nullptr;
}

Game* SoakBot::game() const { return dynamic_cast<Game*>(layer()); }

Area* SoakBot::panel() const {
    auto* g = game();
    return g ? dynamic_cast<Area*>(g->getChildByTag(Game::kTagAreaPanel)) : nullptr;
}

engine::Node* SoakBot::window() const {
    auto* l = layer();
    return l ? l->getChildByTag(Game::kTagWindow) : nullptr;
}

// Needs the three vectors at full size, which rememberDishes() sees to. The prices are those of
// the next purchase, so they must be stored before it happens.
void SoakBot::rememberDish(int dish) {
    auto* data = DataManager::getInstance();
    dishes_[static_cast<size_t>(dish)] = data->getAreaNum(dish);
    costOne_[static_cast<size_t>(dish)] = data->getAddAreaCoinNum(dish);
    costTen_[static_cast<size_t>(dish)] = data->getAdd10AreaCoinNum(dish);
}

void SoakBot::rememberDishes() {
    dishes_.assign(DataManager::kAreaCount, 0);
    costOne_.assign(DataManager::kAreaCount, 0);
    costTen_.assign(DataManager::kAreaCount, 0);
    for (int i = 0; i < DataManager::kAreaCount; ++i) rememberDish(i);
}

void SoakBot::rememberSalary() {
    auto* data = DataManager::getInstance();
    salaryCount_ = data->getSalarySize();
    salaryTotal_ = data->getTotalSalary();
}

// Money that moves without a customer: dishes bought, salaries moved to the deposit, the
// tutorial's gift. Seen frame by frame, booked at the prices shown before.
void SoakBot::watchFlows() {
    auto* data = DataManager::getInstance();
    const int state = data->getTutorialState();
    static const TutorialGift gift = tutorialGift();
    // Crossing the state counts, not reaching it: with the gift at state 5, going from 5 to 6
    // books it once and 6 to 7 no more. A jump over several states in one frame is caught too.
    if (tutorialStateSeen_ <= gift.state && state > gift.state) ledger_.tutorialBonus(gift.amount);
    tutorialStateSeen_ = state;

    bool pricesChanged = false;
    for (int i = 0; i < DataManager::kAreaCount; ++i) {
        const int count = data->getAreaNum(i);
        const int before = dishes_[static_cast<size_t>(i)];
        if (count == before) continue;
        // Booked at the remembered price, since the game now shows the price of the portion after
        // this one. Going from 0 to 1 is a development, from 3 to 4 another portion.
        if (count == before + 1) {
            ledger_.spent(costOne_[static_cast<size_t>(i)]);
            if (before == 0) {
                ++report_.dishesDeveloped;
            } else {
                ++report_.portionsMade;
            }
        } else if (count == before + 10) {
            ledger_.spent(costTen_[static_cast<size_t>(i)]);
            report_.portionsMade += 10;
        } else {
            check(false, "dish " + std::to_string(i) + " went from " + std::to_string(before) + " to " +
                             std::to_string(count) + " portions");
        }
        rememberDish(i);
        pricesChanged = true;
    }

    const int waiting = data->getSalarySize();
    if (waiting != salaryCount_) {
        // Salaries leave all together, so the total remembered from the last look is what moved to
        // the deposit. A drop to anything but zero is a failure; a rise is only remembered.
        if (waiting == 0) {
            ledger_.salaryCollected(salaryTotal_);
            ++report_.salaryCollections;
            report_.salariesCollected += salaryCount_;
        } else if (waiting < salaryCount_) {
            check(false, "salaries went from " + std::to_string(salaryCount_) + " to " + std::to_string(waiting));
        }
        rememberSalary();
    }
    if (pricesChanged) unitPrice_ = data->getTotalUnitPrice();
}

// A customer that could be served and now cannot has been served: it paid the unit price.
void SoakBot::watchCustomers() {
    Game* g = game();
    // Away from a running shop floor the list is dropped, so customers seen later start afresh and
    // none is booked for a change nobody watched.
    if (!g || !g->isRunning()) {
        customers_.clear();
        return;
    }
    for (const auto& child : g->getChildren()) {
        // Asked of every child each frame: comparing the exact type (Mob is final) is far cheaper than a cast.
        if (typeid(*child) != typeid(Mob)) continue;
        auto* mob = static_cast<Mob*>(child.get());
        auto it = customers_.find(mob);
        if (it == customers_.end()) {
            customers_.emplace(mob, SeenCustomer{engine::RefPtr<Mob>(mob), mob->isPickable()});
            continue;
        }
        // Only the change from pickable to not pickable books a payment. A customer first seen
        // unpickable pays nothing until it has been pickable.
        if (it->second.pickable && !mob->isPickable()) {
            ledger_.served(unitPrice_);
            ++report_.customersServed;
        }
        it->second.pickable = mob->isPickable();
    }
    for (auto it = customers_.begin(); it != customers_.end();) {
        if (it->second.mob->getParent() != g) {
            it = customers_.erase(it);
        } else {
            ++it;
        }
    }
}

void SoakBot::check(bool held, const std::string& what) { report_.check(held, now(), what); }

void SoakBot::checkInvariants(const char* where) {
    auto* data = DataManager::getInstance();
    const std::string at = std::string(where) + ": ";

    const auto differences = ledger_.differences(*data);
    // One check for the ledger as a whole, carrying the first difference; the loop adds a failed
    // one for each further difference, so three differences make three failures.
    check(differences.empty(), at + (differences.empty() ? "" : differences.front()));
    for (size_t k = 1; k < differences.size(); ++k) check(false, at + differences[k]);

    // Stays zero away from a running shop floor, so the game's own customer count must be zero
    // there as well.
    int onStage = 0;
    if (Game* g = game(); g && g->isRunning()) {
        for (const auto& child : g->getChildren()) onStage += dynamic_cast<Mob*>(child.get()) ? 1 : 0;
    }
    check(data->getCurrentCustomerNum() == onStage, at + "customer count " + std::to_string(data->getCurrentCustomerNum()) +
                                                        ", customers on stage " + std::to_string(onStage));

    std::vector<int> counts;
    for (int i = 0; i < DataManager::kAreaCount; ++i) counts.push_back(data->getAreaNum(i));
    check(dishes_.empty() || counts == dishes_, at + "dish counts differ from those last seen");

    // A missing resource is reported once in the whole run, because the names already seen outlive
    // restarts. With nothing new, one passed check is recorded instead.
    const auto& missed = engine::Director::getInstance()->getFileUtils().getMissedLookups();
    bool fresh = false;
    for (const auto& name : missed) {
        if (std::find(missedSeen_.begin(), missedSeen_.end(), name) != missedSeen_.end()) continue;
        missedSeen_.push_back(name);
        fresh = true;
        check(false, at + "resource not found: " + name);
    }
    if (!fresh) check(true, "");
}
