// The scenario player: slots, texts, the cut-in, touches, the ending, skip and bad files.
#include <algorithm>

#include "Claim.h"
#include "DataManager.h"
#include "SceneFixture.h"
#include "TextOnPicture.h"
#include "ScenarioChecker.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Menu.h"
#include "engine/RecordingAudio.h"

namespace {

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

// Builds the root dictionary of a scenario file. The tests pass -1 to do without a cut-in or a
// shutter, and a number from 0 up to ask for one: a cut-in of 2 shows "claim/main_cutin_bg_2.png"
// and "claim/main_cutin_2.png".
ValueMap scenario(int cutin, int shutter, ValueVector steps) {
    return {{"cutin", cutin}, {"shutter", shutter}, {"scenario", std::move(steps)}};
}

// An empty slot has no node at all, so it reads as "(none)" and can be compared like a picture
// name. The talk layer itself must exist, for it is used unchecked.
std::string pictureIn(const engine::Node* talk, int tag) {
    const auto* n = talk->getChildByTag(tag);
    return n ? n->getPictureName() : std::string("(none)");
}

// The text is taken from the balloon's first child. No balloon, a bare balloon and a first child
// that isn't a label all give null, so a node put into the balloon before its label would make the
// text look missing.
const engine::Label* textOf(const engine::Node* talk, int tag) {
    const auto* balloon = talk->getChildByTag(tag);
    if (!balloon || balloon->getChildrenCount() == 0) return nullptr;
    return dynamic_cast<const engine::Label*>(balloon->getChildren().front().get());
}

// Away from the skip button, so the touch reaches the player itself.
constexpr engine::Vec2 kAnywhere{600, 40};

// Runs the player on a scene that holds one bare layer, so what appears there comes from the
// player or from the test. End callbacks and log lines gather in the two fields at the bottom, and
// a test that plays several scenarios has to reset them itself.
class ClaimPlayerTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        writeSave(finishedTutorialSave());
        launchScene([] {
            auto s = engine::Scene::create();
            s->addChild(engine::Layer::create().get());
            return s;
        });
        // Set after the launch, so the collected lines don't include what opening the scene
        // logged.
        director()->setLogSink([this](const std::string& line) { logLines.push_back(line); });
    }

    // The directory and the name are joined as they are, so dataDir has to end in a separator. A
    // second call with the default name overwrites the first file. A failed write fails the test
    // but still returns the path.
    std::string writeScenario(const ValueMap& body, const std::string& name = "_test.plist") {
        std::string path = dataDir + name;
        EXPECT_TRUE(engine::FileUtils::writeFileAtomically(path, engine::plist::toXml(Value(body))));
        return path;
    }

    // Loads, adds and starts a player the way the shop floor does, counting end callbacks.
    Claim* play(const std::string& path, bool callbackFirst = true) {
        // The file is loaded before the player joins the layer, and start comes after both. With
        // callbackFirst false the callback is set only after start, which matters for a scenario
        // that ends within start. The pointer returned is kept alive by the layer alone: once the
        // player has left the screen, ask onScreen() instead.
        auto player = Claim::create();
        EXPECT_TRUE(player);
        player->loadFile(path);
        layer()->addChild(player.get(), Claim::kTag, Claim::kTag);
        auto counter = [this] { ++callbacks; };
        if (callbackFirst) player->setCallBack(counter);
        player->start();
        if (!callbackFirst) player->setCallBack(counter);
        return player.get();
    }

    // Looks the player up anew at each call, so it turns null as soon as the player is removed.
    Claim* onScreen() const { return dynamic_cast<Claim*>(find({Claim::kTag})); }
    engine::Node* talk() const { return onScreen() ? onScreen()->getTalkLayer() : nullptr; }
    // Matches a part of a line, not the whole, so the tests don't depend on the full wording.
    bool logged(const std::string& part) const {
        return std::any_of(logLines.begin(), logLines.end(),
                           [&](const std::string& l) { return l.find(part) != std::string::npos; });
    }

    int callbacks = 0;
    std::vector<std::string> logLines;
};

// --- slots -------------------------------------------------------------------------------

struct SlotCase {
    const char* name;
    // The first step is shown by start and each later one needs a tap. The fields after it
    // describe the screen once the last step has been applied.
    ValueVector steps;
    // An empty slot is expected as "(none)". An empty upperText stands both for no label and for a
    // label without characters.
    std::string chara, upper, upperText, lower, emotion, look;
};

// Fills every slot, so a step played after it shows what was kept, cleared or replaced. The r_
// keys go to the upper balloon and the l_ keys to the lower one.
ValueMap fullStep() {
    return {{"chara", "chara_mob00.png"},       {"r_balloon", "balloon_r_0.png"}, {"r_text", "上面"},
            {"l_balloon", "balloon_l_0.png"},   {"l_text", "下面"},               {"emotion", "emotion_anger.png"},
            {"look", "look_mob00_angry.png"}};
}

// The rule the cases spell out: an absent key keeps its slot, an empty string clears it and a name
// replaces the picture. A text counts only in a step that also names its balloon. So "r_text"
// alone leaves "上面" standing, while "r_balloon" alone brings a new balloon with no text, as the
// old text goes with the old balloon.
const std::vector<SlotCase>& slotCases() {
    static const std::vector<SlotCase> cases = {
        {"AbsentKeysKeepEverything", {fullStep(), ValueMap{{"emotion", "emotion_sweat.png"}}},
         "claim/chara_mob00.png", "claim/balloon_r_0.png", "上面", "claim/balloon_l_0.png",
         "claim/emotion_sweat.png", "claim/look_mob00_angry.png"},
        {"EmptyUpperBalloonRemovesItAndItsText", {fullStep(), ValueMap{{"r_balloon", ""}}},
         "claim/chara_mob00.png", "(none)", "", "claim/balloon_l_0.png", "claim/emotion_anger.png",
         "claim/look_mob00_angry.png"},
        {"TextWithoutBalloonChangesNothing", {fullStep(), ValueMap{{"r_text", "别的话"}, {"l_text", "别的"}}},
         "claim/chara_mob00.png", "claim/balloon_r_0.png", "上面", "claim/balloon_l_0.png",
         "claim/emotion_anger.png", "claim/look_mob00_angry.png"},
        {"NewBalloonWithoutTextHasNoText", {fullStep(), ValueMap{{"r_balloon", "balloon_r_1.png"}}},
         "claim/chara_mob00.png", "claim/balloon_r_1.png", "", "claim/balloon_l_0.png",
         "claim/emotion_anger.png", "claim/look_mob00_angry.png"},
        {"EmptyValuesClearTheirSlots",
         {fullStep(), ValueMap{{"chara", ""}, {"look", ""}, {"emotion", ""}, {"l_balloon", ""}}}, "(none)",
         "claim/balloon_r_0.png", "上面", "(none)", "(none)", "(none)"},
        {"NewPictureReplacesTheOld",
         {fullStep(), ValueMap{{"chara", "chara_manager.png"}, {"look", "look_manager_happy.png"}}},
         "claim/chara_manager.png", "claim/balloon_r_0.png", "上面", "claim/balloon_l_0.png",
         "claim/emotion_anger.png", "claim/look_manager_happy.png"},
    };
    return cases;
}

class ClaimSlotTest : public ClaimPlayerTest, public ::testing::WithParamInterface<SlotCase> {};

TEST_P(ClaimSlotTest, AppliesTheSlotRule) {
    const SlotCase& c = GetParam();
    play(writeScenario(scenario(-1, -1, c.steps)));
    // Starts at 1 because the first step is already on screen: two steps take one tap. One tap
    // more would end the scenario and the slots could no longer be compared.
    for (size_t i = 1; i < c.steps.size(); ++i) host->tap(kAnywhere);
    auto* t = talk();
    ASSERT_TRUE(t);
    EXPECT_EQ(pictureIn(t, Claim::kTagChara), c.chara);
    EXPECT_EQ(pictureIn(t, Claim::kTagUpperBalloon), c.upper);
    const auto* text = textOf(t, Claim::kTagUpperBalloon);
    EXPECT_EQ(text ? text->getString() : std::string(), c.upperText);
    EXPECT_EQ(pictureIn(t, Claim::kTagLowerBalloon), c.lower);
    EXPECT_EQ(pictureIn(t, Claim::kTagEmotion), c.emotion);
    EXPECT_EQ(pictureIn(t, Claim::kTagLook), c.look);
    // Exactly one node per slot: a replaced picture never stays behind the new one.
    for (int tag = Claim::kTagChara; tag <= Claim::kTagLook; ++tag)
        EXPECT_LE(std::count_if(t->getChildren().begin(), t->getChildren().end(),
                                [&](const auto& n) { return n->getTag() == tag; }),
                  1);
    // Showing the last step is not the end; that takes one more touch.
    EXPECT_EQ(callbacks, 0);
}

// The case name becomes part of the test name, so it must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Steps, ClaimSlotTest, ::testing::ValuesIn(slotCases()),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(ClaimPlayerTest, BackslashNInATextShowsTwoLines) {
    // The doubled backslash puts two characters into the file, a backslash and an n, and no real
    // line break. The player has to turn them into one, in both balloons.
    ValueMap step{{"r_balloon", "balloon_r_0.png"}, {"r_text", "第一行\\n第二行"},
                  {"l_balloon", "balloon_l_0.png"}, {"l_text", "左\\n右"}};
    play(writeScenario(scenario(-1, -1, {step})));
    const auto* upper = textOf(talk(), Claim::kTagUpperBalloon);
    const auto* lower = textOf(talk(), Claim::kTagLowerBalloon);
    ASSERT_TRUE(upper && lower);
    EXPECT_EQ(upper->getString(), "第一行\n第二行");
    EXPECT_EQ(upper->getLineCount(), 2u);
    EXPECT_EQ(lower->getString(), "左\n右");
    EXPECT_EQ(lower->getTextColor(), engine::Color4B(0, 0, 0, 255));
}

// --- cut-in ------------------------------------------------------------------------------

TEST_F(ClaimPlayerTest, WithoutCutInTheFirstStepShowsAtOnce) {
    play(writeScenario(scenario(-1, -1, {fullStep()})));
    EXPECT_EQ(pictureIn(talk(), Claim::kTagChara), "claim/chara_mob00.png");
    EXPECT_FALSE(onScreen()->getChildByTag(Claim::kTagCutIn));
    // The step counter gives the number of the step on screen, so 1 means the first is showing and
    // 0 that none has come yet.
    EXPECT_EQ(onScreen()->getStep(), 1);
}

TEST_F(ClaimPlayerTest, CutInShowsTheFirstStepTwoSecondsLater) {
    auto* audio = dynamic_cast<engine::RecordingAudio*>(&director()->getAudio());
    ASSERT_TRUE(audio);
    play(writeScenario(scenario(2, -1, {fullStep()})));
    auto* p = onScreen();
    ASSERT_TRUE(p->getChildByTag(Claim::kTagCutInBg));
    EXPECT_EQ(p->getChildByTag(Claim::kTagCutInBg)->getPictureName(), "claim/main_cutin_bg_2.png");
    EXPECT_EQ(p->getChildByTag(Claim::kTagCutIn)->getPictureName(), "claim/main_cutin_2.png");
    auto effects = audio->effectsPlayed();
    // Searched for rather than compared with the whole list, so other effects may play as well.
    EXPECT_NE(std::find(effects.begin(), effects.end(), "bgm_se/gun2.mp3"), effects.end());
    // The two pictures meet in the middle after half a second.
    host->wait(0.5);
    EXPECT_NEAR(p->getChildByTag(Claim::kTagCutIn)->getPositionX(), 320, 1);
    EXPECT_NEAR(p->getChildByTag(Claim::kTagCutInBg)->getPositionX(), 320, 1);
    // Counted in frames to pin the moment exactly. The half second above was 30 frames at 60 a
    // second, so this stops at frame 119 with nothing shown, and the next frame, number 120,
    // brings the first step at two seconds.
    host->frames(119 - 30);
    EXPECT_EQ(p->getStep(), 0);
    EXPECT_EQ(pictureIn(p->getTalkLayer(), Claim::kTagChara), "(none)");
    host->frames(1);
    EXPECT_EQ(p->getStep(), 1);
    EXPECT_EQ(pictureIn(p->getTalkLayer(), Claim::kTagChara), "claim/chara_mob00.png");
    // The cut-in pictures may outlast the first step's arrival by a moment, so their absence is
    // checked a tenth of a second later.
    host->wait(0.1);
    EXPECT_FALSE(p->getChildByTag(Claim::kTagCutIn));
    EXPECT_FALSE(p->getChildByTag(Claim::kTagCutInBg));
}

TEST_F(ClaimPlayerTest, ATouchCutsTheCutInShort) {
    // The second step is there to give a late call away: if the cut-in's timer still fired, the
    // counter would go to 2 and the picture would change to "chara_manager.png".
    play(writeScenario(scenario(0, -1, {fullStep(), ValueMap{{"chara", "chara_manager.png"}}})));
    auto* p = onScreen();
    host->wait(0.3);
    // Only the press is sent before the checks, as the player acts when a touch begins. Lifting
    // the finger afterwards must not count as another step.
    host->touchDown(kAnywhere);
    EXPECT_EQ(p->getStep(), 1);
    EXPECT_EQ(pictureIn(p->getTalkLayer(), Claim::kTagChara), "claim/chara_mob00.png");
    host->touchUp(kAnywhere);
    host->wait(0.2);
    EXPECT_FALSE(p->getChildByTag(Claim::kTagCutIn));
    EXPECT_FALSE(p->getChildByTag(Claim::kTagCutInBg));
    // The cut-in's own pending call of the next step never comes.
    host->wait(3);
    EXPECT_EQ(p->getStep(), 1);
    EXPECT_EQ(pictureIn(p->getTalkLayer(), Claim::kTagChara), "claim/chara_mob00.png");
}

// --- touches and the ending --------------------------------------------------------------

TEST_F(ClaimPlayerTest, ThreeStepsTakeThreeTouchesAndCallBackOnce) {
    ValueVector steps = {ValueMap{{"chara", "chara_mob00.png"}}, ValueMap{{"chara", "chara_mob01.png"}},
                         ValueMap{{"chara", "chara_mob02.png"}}};
    // The first picture needs no touch. Two taps bring the second and third, and the third tap,
    // with no step left to show, ends the scenario.
    play(writeScenario(scenario(-1, -1, steps)));
    auto* p = onScreen();
    EXPECT_EQ(pictureIn(p->getTalkLayer(), Claim::kTagChara), "claim/chara_mob00.png");
    host->tap(kAnywhere);
    EXPECT_EQ(pictureIn(p->getTalkLayer(), Claim::kTagChara), "claim/chara_mob01.png");
    host->tap(kAnywhere);
    EXPECT_EQ(pictureIn(p->getTalkLayer(), Claim::kTagChara), "claim/chara_mob02.png");
    EXPECT_EQ(callbacks, 0);
    host->tap(kAnywhere);
    EXPECT_EQ(callbacks, 1);
    EXPECT_TRUE(onScreen()) << "the player is still on screen when the callback runs";
    // The player is still there during its leaving animation, so further taps do reach it. They
    // must not run the callback again.
    host->tap(kAnywhere);
    host->tap(kAnywhere);
    EXPECT_EQ(callbacks, 1);
    EXPECT_TRUE(logged("bbbb"));
    host->wait(0.6);
    EXPECT_FALSE(onScreen());
    EXPECT_EQ(callbacks, 1);
}

TEST_F(ClaimPlayerTest, EndingWithTheShutterTakesTwoSeconds) {
    // A single step, so the first press already ends the scenario. The callback runs right then,
    // not when the shutter has closed or the player is gone.
    play(writeScenario(scenario(-1, 0, {fullStep()})));
    host->touchDown(kAnywhere);
    EXPECT_EQ(callbacks, 1);
    auto* shutters = onScreen()->getShutterLayer();
    ASSERT_TRUE(shutters);
    ASSERT_EQ(shutters->getChildrenCount(), 1u);
    auto* shutter = shutters->getChildren().front().get();
    EXPECT_EQ(shutter->getPictureName(), "main_shutter_0.png");
    EXPECT_EQ(shutter->getLocalZOrder(), Claim::kShutterZ);
    ASSERT_EQ(shutter->getChildrenCount(), 1u);
    EXPECT_EQ(shutter->getChildren().front()->getPictureName(), "main_shutter_1.png");
    host->touchUp(kAnywhere);
    host->wait(0.5);
    // Down over the screen: its lower edge at the bottom.
    EXPECT_NEAR(shutter->convertToWorldSpace({0, 0}).y, 0, 1);
    // Makes 1.9 seconds since the ending began, so the player must still be there. The next 0.2
    // carries it past two seconds.
    host->wait(1.4);
    EXPECT_TRUE(onScreen());
    host->wait(0.2);
    EXPECT_FALSE(onScreen());
    EXPECT_EQ(callbacks, 1);
}

TEST_F(ClaimPlayerTest, SkipCallsBackOnceAndShowsNoShutter) {
    // Shutter 0 is asked for on purpose: its absence later is then owed to the skip and not to the
    // scenario.
    play(writeScenario(scenario(-1, 0, {fullStep(), fullStep(), fullStep()})));
    host->wait(0.5);  // the talk window has slid in
    auto* menu = talk()->getChildByTag(Claim::kTagSkipMenu);
    ASSERT_TRUE(menu);
    ASSERT_EQ(menu->getChildrenCount(), 1u);
    // Measured only after the slide, because the button moves with the talk window and an earlier
    // centre would miss it.
    auto skip = centreOf(menu->getChildren().front().get());
    EXPECT_EQ(menu->getChildren().front()->getPictureName(), "common/main_talk_skip.png");
    host->tap(skip);
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(onScreen()->getStep(), 1) << "the skip button's touch is not a step";
    // Neither a second skip nor a touch on the player while it shrinks ends it again.
    host->tap(skip);
    host->tap(kAnywhere);
    EXPECT_EQ(callbacks, 1);
    // The player may already have gone by now, so it is looked up first and its absence passes
    // too.
    EXPECT_FALSE(onScreen() && onScreen()->getShutterLayer());
    host->wait(0.2);
    EXPECT_FALSE(onScreen());
    EXPECT_EQ(callbacks, 1);
}

TEST_F(ClaimPlayerTest, NothingBeneathThePlayerGetsATouch) {
    // Counts the touches that get through to the layer holding the player. The listener follows
    // the scene graph, so the player, drawn above its parent, is offered the touch first and has
    // to keep it.
    int beneath = 0;
    auto listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](engine::Touch*, engine::Event*) { return ++beneath, true; };
    director()->getEventDispatcher().addEventListenerWithSceneGraphPriority(listener.get(), layer());
    play(writeScenario(scenario(-1, -1, {fullStep(), fullStep()})));
    host->tap(kAnywhere);
    EXPECT_EQ(beneath, 0);
    // Shows that the tap did reach the player. Without this, a tap lost altogether would also
    // leave the count beneath at 0.
    EXPECT_EQ(onScreen()->getStep(), 2);
}

// --- bad files ---------------------------------------------------------------------------

struct BadFile {
    const char* name;
    std::string contents;  // empty: no file at all
    // Each part must turn up somewhere in the log. An empty list asks nothing of the log.
    std::vector<std::string> logged;
};

std::string xml(const ValueMap& m) { return engine::plist::toXml(Value(m)); }

// Three kinds of trouble. A readable file with a key missing or of the wrong type must log that
// key's name. A file that is no dictionary must log "cannot be read", even where it is a valid
// property list with an array at its root. A scenario of no steps simply has nothing to play.
const std::vector<BadFile>& badFiles() {
    static const std::vector<BadFile> cases = {
        {"EmptyScenario", xml(scenario(-1, -1, {})), {}},
        {"NoKeysAtAll", xml(ValueMap{}), {"\"cutin\"", "\"shutter\"", "\"scenario\""}},
        {"ScenarioNotAnArray", xml(ValueMap{{"cutin", -1}, {"shutter", -1}, {"scenario", "steps"}}), {"\"scenario\""}},
        {"CutInAsText", xml(ValueMap{{"cutin", "two"}, {"shutter", -1}, {"scenario", ValueVector{}}}), {"\"cutin\""}},
        {"NotAPropertyList", "this is not a property list", {"cannot be read"}},
        {"RootIsAnArray", engine::plist::toXml(Value(ValueVector{1, 2})), {"cannot be read"}},
        {"MissingFile", "", {"cannot be read"}},
    };
    return cases;
}

class ClaimBadFileTest : public ClaimPlayerTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(ClaimBadFileTest, EndsAtOnceAndStillCallsBack) {
    const BadFile& c = GetParam();
    std::string path = dataDir + "_bad.plist";
    // For the missing file nothing is written, so the path leads nowhere.
    if (!c.contents.empty()) {
        ASSERT_TRUE(engine::FileUtils::writeFileAtomically(path, c.contents));
    }
    // Covers both orders. With the callback set first, start ends the player and calls back. With
    // it set later, the player has already ended inside start, so setting the callback must run it
    // at once, and only once.
    for (bool callbackFirst : {true, false}) {
        callbacks = 0;
        logLines.clear();
        play(path, callbackFirst);
        EXPECT_EQ(callbacks, 1) << (callbackFirst ? "callback set before start" : "callback set after start");
        for (const auto& part : c.logged) {
            EXPECT_TRUE(logged(part)) << part;
            EXPECT_TRUE(logged("_bad.plist")) << "the log names the file";
        }
        // Also clears the way for the second round, whose player is added under the same tag.
        host->wait(0.6);
        EXPECT_FALSE(onScreen());
        EXPECT_EQ(callbacks, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Files, ClaimBadFileTest, ::testing::ValuesIn(badFiles()),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(ClaimPlayerTest, AStepWithoutKnownKeysStillTakesATouch) {
    // The middle step has no key the player knows. It must still use up a touch and leave the
    // screen as it was, so the counter reads 2 while the first picture stays.
    ValueVector steps = {fullStep(), ValueMap{{"typo", "x"}}, ValueMap{{"chara", "chara_manager.png"}}};
    play(writeScenario(scenario(-1, -1, steps)));
    host->tap(kAnywhere);
    EXPECT_EQ(onScreen()->getStep(), 2);
    EXPECT_EQ(pictureIn(talk(), Claim::kTagChara), "claim/chara_mob00.png");
    host->tap(kAnywhere);
    EXPECT_EQ(pictureIn(talk(), Claim::kTagChara), "claim/chara_manager.png");
}

// --- the shipped scenarios ---------------------------------------------------------------

TEST_F(ClaimPlayerTest, EveryShippedScenarioPlaysToItsEndWithEveryPicture) {
    for (const auto& story : data()->getStoryfiles()) {
        SCOPED_TRACE(story.file);
        callbacks = 0;
        // Emptied for each story, so that a picture not found is reported against the story that
        // asked for it.
        director()->getFileUtils().clearMissedLookups();
        Claim* p = play("claimplist/" + story.file);
        const int steps = p->getStepCount();
        EXPECT_GE(steps, 6);
        EXPECT_LE(steps, 15);
        // A touch during the cut-in would only cut it short, and the count of taps below would
        // come out one too few.
        host->wait(2.1);  // past a cut-in
        // One tap for each step: the first step came by itself, so the last tap is the one that
        // ends. The loop also stops as soon as the callback has run.
        for (int i = 0; i < steps && callbacks == 0; ++i) host->tap(kAnywhere);
        // The ending touch moves the counter once past the last step: six steps end at 7. The
        // player is still alive here, as the wait that removes it comes later.
        EXPECT_EQ(p->getStep(), steps + 1);
        EXPECT_EQ(callbacks, 1);
        host->wait(2.1);
        EXPECT_FALSE(onScreen());
        EXPECT_EQ(missedLookups(), std::vector<std::string>{});
    }
}

TEST_F(ClaimPlayerTest, EveryShippedTextSitsInsideItsBalloon) {
    for (const auto& story : data()->getStoryfiles()) {
        Claim* p = play("claimplist/" + story.file);
        host->wait(2.1);  // past a cut-in
        for (int step = 1; step <= p->getStepCount(); ++step) {
            for (int tag : {Claim::kTagUpperBalloon, Claim::kTagLowerBalloon}) {
                const auto* balloon = dynamic_cast<const engine::Sprite*>(talk()->getChildByTag(tag));
                const engine::Label* text = textOf(talk(), tag);
                // A step may leave either balloon out or without text; there is nothing to measure
                // then.
                if (!balloon || !text) continue;
                EXPECT_EQ(textonpicture::textOffPicture(*text, *balloon), std::vector<std::string>{})
                    << story.file << " step " << step << ": " << text->getString();
                EXPECT_GE(textonpicture::contrastBehind(*text, *balloon), 4.5) << story.file << " step " << step;
            }
            // Comes after the measuring, so each step is seen before the next replaces it. The tap
            // on the last step ends the player, and the wait below lets it leave before the next
            // story starts.
            host->tap(kAnywhere);
        }
        host->wait(2.1);
    }
    // Four lines are one too many for either balloon.
    play(writeScenario(scenario(-1, -1, {ValueMap{{"r_balloon", "balloon_r_0.png"}, {"r_text", "一\\n二\\n三\\n四"},
                                                  {"l_balloon", "balloon_l_2.png"}, {"l_text", "一\\n二\\n三\\n四"}}})));
    // Proves that the measure can fail. If it found nothing wrong with any text, the loop over the
    // shipped stories would pass without meaning anything.
    for (int tag : {Claim::kTagUpperBalloon, Claim::kTagLowerBalloon}) {
        EXPECT_NE(textonpicture::textOffPicture(*textOf(talk(), tag),
                                                *dynamic_cast<const engine::Sprite*>(talk()->getChildByTag(tag))),
                  std::vector<std::string>{});
    }
}

TEST_F(ClaimPlayerTest, EveryShippedScenarioPassesTheCheckerAgainstTheLoadedPack) {
    auto& files = director()->getFileUtils();
    // The checker asks this function whether a picture exists, so the answer comes from the same
    // file lookup the game uses.
    ScenarioChecker checker([&](const std::string& name) { return files.isFileExist(name); });
    for (const auto& story : data()->getStoryfiles()) {
        const std::string path = files.fullPathForFilename("claimplist/" + story.file);
        // An empty path means the story was not found, and there would be nothing to check.
        ASSERT_FALSE(path.empty()) << story.file;
        EXPECT_EQ(checker.checkFile(path), std::vector<std::string>{}) << story.file;
    }
    // And the checker does see a picture the pack lacks.
    ValueMap bad = scenario(-1, -1, {ValueMap{{"chara", "chara_nobody.png"}}});
    // Steps are numbered from 1 in the message, and the bare name from the scenario is looked up
    // under "claim/". The whole list is compared, so this must be the only complaint.
    EXPECT_EQ(checker.checkScenario(Value(bad)),
              std::vector<std::string>{"step 1: \"chara\": the resource pack has no picture \"claim/chara_nobody.png\""});
}

}  // namespace
