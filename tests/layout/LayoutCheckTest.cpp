// The layout rules on small scenes of their own: each fault is found with its numbers, and
// the sound form of the same scene is not reported.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "AllowList.h"
#include "LayoutCheck.h"
#include "engine/Button.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "sdl/OffscreenShot.h"
#include "sdl/SdlBackend.h"
#include "engine/Sprite.h"

namespace {

const char* kFont = "fonts/font_1_kokugl_1.15_rls.ttf";

// Runs a scene built by the case and checks it as the gallery does.
class LayoutCheckTest : public ::testing::Test {
protected:
    using Build = std::function<void(engine::Node& root)>;

    // Builds the scene at launch: a scene holding one layer, which the case then fills. That layer
    // is the "Layer" that node paths such as "Layer/Sprite/Label" begin with.
    class App : public engine::Application {
    public:
        explicit App(Build build) : build_(std::move(build)) {}
        bool applicationDidFinishLaunching() override {
            auto scene = engine::Scene::create();
            auto root = engine::Layer::create();
            scene->addChild(root.get());
            build_(*root);
            engine::Director::getInstance()->runWithScene(scene.get());
            return true;
        }
        void applicationDidEnterBackground() override {}
        void applicationWillEnterForeground() override {}

    private:
        Build build_;
    };

    // Launches the case's scene in a headless host, runs one frame and returns what checkLayout
    // found. A test may call it several times, since each call starts and ends with a fresh
    // director.
    std::vector<Finding> check(Build build) {
        engine::Director::resetInstance();
        // The backend goes onto the director made after the reset, so it has to be installed again
        // in each call and before the host launches.
        engine::installSdlBackend(*engine::Director::getInstance());
        App app(std::move(build));
        engine::HeadlessHost::Options o;
        o.searchPaths = {BEEFBOWL_GENERATED_RESOURCES, BEEFBOWL_SOURCE_RESOURCES};
        engine::HeadlessHost host(app, o);
        host.setShotHandler(engine::makeOffscreenShotHandler());
        EXPECT_TRUE(host.launch());
        host.frames(1);
        auto findings = checkLayout("case", host, *engine::Director::getInstance()->getRunningScene());
        // The running scene belongs to the director, so the reset has to wait until checkLayout
        // has read it.
        engine::Director::resetInstance();
        return findings;
    }
    void TearDown() override { engine::Director::resetInstance(); }

    // Keeps order and repeats, so comparing the list also fails on a finding too many, one missing
    // or two in another order.
    static std::vector<std::string> rules(const std::vector<Finding>& findings) {
        std::vector<std::string> r;
        for (const auto& f : findings) r.push_back(f.rule);
        return r;
    }
    static engine::RefPtr<engine::Label> label(const std::string& text, engine::Color3B colour, float size = 28,
                                               float width = 0) {
        auto l = engine::Label::createWithTTF(text, kFont, size, width);
        l->setTextColor(engine::Color4B(colour, 255));
        return l;
    }
    // A button drawn as a plain square, centred on `at`.
    static void button(engine::Node& root, engine::Vec2 at, float side = 100) {
        auto b = engine::Button::create();
        b->setContentSize({side, side});
        b->setPosition(at);
        auto face = engine::Sprite::createRect({side, side}, engine::Color3B(40, 120, 200));
        face->setPosition(side / 2, side / 2);
        b->addChild(face.get());
        root.addChild(b.get());
    }
    // Takes the rectangle by its corner and size but places the sprite by its middle: {100, 400,
    // 440, 200} is centred on (320, 500). The returned pointer stays good after the local
    // reference goes because root holds the sprite.
    static engine::Sprite* panel(engine::Node& root, engine::Rect r, engine::Color3B colour) {
        auto s = engine::Sprite::createRect(r.size, colour);
        s->setPosition(r.getMidX(), r.getMidY());
        root.addChild(s.get());
        return s.get();
    }
};

TEST_F(LayoutCheckTest, ASoundScreenHasNoFinding) {
    auto findings = check([](engine::Node& root) {
        engine::Sprite* card = panel(root, {100, 400, 440, 200}, engine::Color3B::white());
        auto text = label("一碗牛肉饭", engine::Color3B::black());
        // Position is counted inside the card, so (220, 100) is the middle of its 440 by 200. The
        // button below spans 150 to 250 in height and stays clear of the card, which starts at
        // 400.
        text->setPosition(220, 100);
        card->addChild(text.get());
        button(root, {320, 200});
    });
    for (const auto& f : findings) ADD_FAILURE() << f.describe();
}

TEST_F(LayoutCheckTest, TextOffItsCardIsReportedWithItsPoints) {
    auto findings = check([](engine::Node& root) {
        engine::Sprite* card = panel(root, {100, 400, 200, 100}, engine::Color3B::white());
        // Eleven characters at size 28 need about 308 points, and the card is 200 wide, so the
        // centred line sticks out on both sides.
        auto text = label("很长很长的一行说明文字", engine::Color3B::black());
        text->setPosition(100, 50);
        card->addChild(text.get());
    });
    // An assertion rather than an expectation, because the next lines index the first finding and
    // an empty list must end the test here.
    ASSERT_EQ(rules(findings), std::vector<std::string>{"text-outside-container"});
    EXPECT_EQ(findings[0].node, "Layer/Sprite/Label");
    EXPECT_NE(findings[0].numbers.find("lie off its container Layer/Sprite"), std::string::npos) << findings[0].numbers;
}

TEST_F(LayoutCheckTest, OverlapsBetweenLabelsAndOverAForeignPictureAreReported) {
    auto findings = check([](engine::Node& root) {
        panel(root, {0, 0, 640, 1136}, engine::Color3B::white());
        auto first = label("第一行文字", engine::Color3B::black());
        first->setPosition(320, 600);
        root.addChild(first.get());
        auto second = label("第二行文字", engine::Color3B::black());
        // Ten points off the first label each way, so the two lines lie mostly on each other. Both
        // are children of the layer, which is why the finding names the pair as
        // "Layer/Label|Layer/Label".
        second->setPosition(330, 610);
        root.addChild(second.get());
        // Half over a dark button picture that is not its background.
        panel(root, {300, 300, 200, 60}, engine::Color3B(200, 200, 200));
        auto count = label("12碗", engine::Color3B::black());
        // The label is centred on x 300, the left edge of the grey panel, so its right half lies
        // on the panel and its left half on the white behind.
        count->setPosition(300, 330);
        root.addChild(count.get());
    });
    EXPECT_EQ(rules(findings), (std::vector<std::string>{"label-overlap", "label-over-picture", "label-over-picture"}));
    EXPECT_EQ(findings[0].node, "Layer/Label|Layer/Label");
}

TEST_F(LayoutCheckTest, ContrastCountsTheOutlineAndTheLargeTextThreshold) {
    struct Case {
        const char* name;
        engine::Color3B text;
        int outline;
        float size;
        bool reported;
    };
    // White on cream is reported until a dark outline of 3 is added. The last row is both darker
    // and larger than the grey before it, 118 at size 44 against 150 at size 28, and passes.
    for (const Case& c : {Case{"white on cream", {255, 255, 255}, 0, 28, true},
                          Case{"white outlined dark on cream", {255, 255, 255}, 3, 28, false},
                          Case{"mid grey at 28", {150, 150, 150}, 0, 28, true},
                          Case{"mid grey at 44", {118, 118, 118}, 0, 44, false}}) {
        auto findings = check([&](engine::Node& root) {
            engine::Sprite* card = panel(root, {0, 0, 640, 1136}, engine::Color3B(255, 248, 230));
            auto text = label("顾客单价", c.text, c.size);
            // An outline of 0 in the table means that none is turned on.
            if (c.outline) text->enableOutline(engine::Color4B(60, 30, 20, 255), c.outline);
            text->setPosition(320, 568);
            card->addChild(text.get());
        });
        EXPECT_EQ(rules(findings), c.reported ? std::vector<std::string>{"contrast"} : std::vector<std::string>{}) << c.name;
    }
}

TEST_F(LayoutCheckTest, AButtonHiddenOrOffTheScreenIsReportedButNotOneBehindAVeil) {
    auto findings = check([](engine::Node& root) {
        // This button covers 150 to 250 across and 250 to 350 up. The panel, added later and so
        // drawn over it, hides 250 to 330, which is 80 of its 100 points.
        button(root, {200, 300});
        panel(root, {150, 250, 100, 80}, engine::Color3B::gray());  // over 80% of it
        // Centred on 620 with a side of 100, it reaches to 670, which is 30 points past the 640
        // wide screen.
        button(root, {620, 800});
    });
    EXPECT_EQ(rules(findings), (std::vector<std::string>{"tappable-hidden", "tappable-off-screen"}));

    auto behindVeil = check([](engine::Node& root) {
        button(root, {200, 300});
        // Black at alpha 150 of 255 lets the button show through, and such a veil over the screen
        // must not count as hiding it.
        root.addChild(engine::LayerColor::create(engine::Color4B(0, 0, 0, 150)).get());
    });
    EXPECT_EQ(rules(behindVeil), std::vector<std::string>{});
}

TEST_F(LayoutCheckTest, AChineseLineMayNotBeginWithClosingPunctuation) {
    auto findings = check([](engine::Node& root) {
        engine::Sprite* card = panel(root, {0, 0, 640, 1136}, engine::Color3B::white());
        // Only the second line breaks the rules, and it does so twice: it starts with a full stop
        // and ends with an opening quotation mark. That makes two findings from one line.
        auto text = label("第一行\n。第二行「\n第三行", engine::Color3B::black());
        text->setPosition(320, 568);
        card->addChild(text.get());
    });
    ASSERT_EQ(rules(findings), (std::vector<std::string>{"line-break", "line-break"}));
    EXPECT_NE(findings[0].numbers.find("line 2 \"。第二行「\" begins with 。"), std::string::npos) << findings[0].numbers;
    EXPECT_NE(findings[1].numbers.find("ends with 「"), std::string::npos) << findings[1].numbers;
}

TEST(AllowListTest, EntriesNeedAReasonMatchByStateRuleAndNodeAndStaleOnesShow) {
    const auto path = std::filesystem::temp_directory_path() / "beefbowl-allow-test.txt";
    {
        // An entry is a state, a rule and a node, then # and the reason; a line starting with # is
        // a comment. The unnamed stream closes at the end of the statement, so the file is
        // complete before it is read.
        std::ofstream(path) << "# comment\n* contrast Game/Label#9 # the header's money sits on a photo\n"
                               "minigame label-overlap Layer/Modal#252/Label#238|* # thoughts stream over each other\n"
                               "girl tappable-hidden Girl/Button # never matched\n";
    }
    AllowList allow;
    std::string error;
    ASSERT_TRUE(allow.read(path.string(), error)) << error;
    EXPECT_TRUE(allow.allows({"shop", "contrast", "Game/Label#9", ""}));
    EXPECT_FALSE(allow.allows({"shop", "contrast", "Game/Label#10", ""}));
    EXPECT_TRUE(allow.allows({"minigame", "label-overlap", "Layer/Modal#252/Label#238|Layer/Label", ""}));
    EXPECT_FALSE(allow.allows({"shop", "label-overlap", "Layer/Modal#252/Label#238|Layer/Label", ""}));
    // An entry counts as used once an allows() call has matched it, so this has to follow the
    // calls above. The girl entry was never asked for and comes back whole, with its reason.
    EXPECT_EQ(allow.unused(), std::vector<std::string>{"girl tappable-hidden Girl/Button # never matched"});

    // A star stands for any run of characters, in the state and anywhere in the node.
    EXPECT_TRUE(AllowList::matches("menu-panel*", "menu-panel-late"));
    // The star after 12 takes the 7 of Label#127, and the one after 86 takes the rest of the path.
    // Label#137 fails below because 12 itself has to match.
    EXPECT_TRUE(AllowList::matches("Layer/Label#12*|Layer/Area#86*", "Layer/Label#127|Layer/Area#86/Sprite[a.png]"));
    EXPECT_FALSE(AllowList::matches("Layer/Label#12*|Layer/Area#86*", "Layer/Label#137|Layer/Area#86/Sprite[a.png]"));
    EXPECT_FALSE(AllowList::matches("Layer/Label#12*|Layer/Area#86*", "Layer/Label#127|Layer/UI#247"));
    EXPECT_TRUE(AllowList::matches("Sprite[main_*.png]", "Sprite[main_area_bg_1.png]"));
    // A pattern has to cover the whole text: nothing after ".png]" is allowed unless a star ends
    // the pattern.
    EXPECT_FALSE(AllowList::matches("Sprite[main_*.png]", "Sprite[main_area_bg_1.png]/Label"));
    EXPECT_FALSE(AllowList::matches("menu-panel", "menu-panel-late"));

    { std::ofstream(path) << "* contrast Game/Label#9\n"; }
    AllowList noReason;
    // An entry without a reason makes the whole read fail, and the message carries the line
    // number, here 1.
    EXPECT_FALSE(noReason.read(path.string(), error));
    EXPECT_NE(error.find(":1: expected"), std::string::npos) << error;
    std::filesystem::remove(path);
}

}  // namespace
