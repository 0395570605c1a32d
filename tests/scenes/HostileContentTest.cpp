// Hostile content on the running game: each row sets a fault up, the game runs, and the
// outcome is the sound one (bounded memory, valid output, the doors open).
#include <picojson.h>

#include <functional>
#include "Claim.h"
#include "GameTestFixture.h"
#include "engine/Texture.h"
#include "engine/Utf8.h"

namespace {

// Runs a table of faults against the live shop floor, one test per row. A row is a name and a
// function that gets the running fixture, sets its fault up and checks the outcome itself. The
// rows cover oversized scenario text, labels with broken bytes, and a fever started at awkward
// moments around a customer's arrival. The fixture gives them the shared steps: launching the
// shop, playing a scenario, collecting labels and log lines, and reading the doors.
class HostileContentTest;

// Takes the fixture by reference, for which the forward declaration is enough; the rows are
// defined after the full class.
struct HostileCase {
    const char* name;
    std::function<void(HostileContentTest&)> run;
};

// GoogleTest finds this by its name and prints the row's name in messages instead of the object's
// raw bytes.
void PrintTo(const HostileCase& c, std::ostream* os) { *os << c.name; }

// Its members are public, and game and host are made public too, because the rows are lambdas
// outside the class.
class HostileContentTest : public GameSceneTest, public ::testing::WithParamInterface<HostileCase> {
public:
    using GameSceneTest::game;
    using GameSceneTest::host;
    void launchEmptyShop() {
        launchShop(shopSave());
        host->frames(1);
        // Set after the launch and its first frame, so logs holds only what the fault itself
        // brings about.
        director()->setLogSink([this](const std::string& line) { logs.push_back(line); });
    }

    // Plays a scenario file from the writable directory over the shop floor.
    Claim* playScenario(const engine::ValueMap& body) {
        std::string path = dataDir + "_hostile.plist";
        EXPECT_TRUE(engine::FileUtils::writeFileAtomically(path, engine::plist::toXml(engine::Value(body))));
        auto player = Claim::create();
        player->loadFile(path);
        game()->addChild(player.get(), Claim::kTag, Claim::kTag);
        player->start();
        host->frames(2);
        // The plain pointer is good only as long as the shop floor keeps the player as its child.
        return player.get();
    }

    // Walks the whole tree, parent before children, so labels nested at any depth are found.
    static void collectLabels(engine::Node* node, std::vector<engine::Label*>& out) {
        if (auto* l = dynamic_cast<engine::Label*>(node)) out.push_back(l);
        for (const auto& c : node->getChildren()) collectLabels(c.get(), out);
    }

    bool logged(const std::string& part) const {
        for (const auto& l : logs)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }

    // Shut doors stand at x 0; open, the left one is below zero and the right one above.
    float door(int tag) const { return find({tag})->getPositionX(); }
    void expectDoorsOpen(const char* when) {
        EXPECT_LT(door(Game::kTagDoorLeft), 0) << when;
        EXPECT_GT(door(Game::kTagDoorRight), 0) << when;
    }

    // A coupon fever `after` seconds after an ordinary arrival.
    void feverAfterArrival(double after) {
        launchEmptyShop();
        game()->spawn();
        // With 0 no frame runs between the arrival and the fever, so both fall on the same moment.
        if (after > 0) host->wait(after);
        game()->startFever();
        // Every second of the fever's fifteen.
        for (int i = 0; i < 14; ++i) {
            host->wait(1);
            expectDoorsOpen("during the fever");
        }
        // 14 seconds checked plus these 2 make 16, just past the fever's fifteen.
        host->wait(2);
        EXPECT_FALSE(data()->getFeverFlg());
        EXPECT_FLOAT_EQ(door(Game::kTagDoorLeft), 0) << "shut once the fever is over";
        EXPECT_FLOAT_EQ(door(Game::kTagDoorRight), 0);
    }

    std::vector<std::string> logs;
};

std::string manyLines(int count) {
    std::string text;
    // Writes a backslash and an n, two characters, not a real line break. A line takes 8 bytes
    // plus its digits, so 20000 lines come to 248890 bytes.
    for (int i = 0; i < count; ++i) text += "第" + std::to_string(i) + "行\\n";
    return text;
}

const std::vector<HostileCase>& cases() {
    // A static inside the function is built on first use, so it is ready whenever the test
    // registration below asks for it.
    static const std::vector<HostileCase> all = {
        {"ScenarioTextOfTwentyThousandLines",
         [](HostileContentTest& t) {
             t.launchEmptyShop();
             engine::ValueMap step{{"r_balloon", "balloon_r_0.png"},
                                   {"r_text", manyLines(20000)},
                                   {"l_balloon", "balloon_l_0.png"},
                                   {"l_text", manyLines(20000)}};
             Claim* player = t.playScenario({{"cutin", -1}, {"shutter", -1}, {"scenario", engine::ValueVector{step}}});
             std::vector<engine::Label*> labels;
             HostileContentTest::collectLabels(player, labels);
             // At least one label for each balloon text; without this the loop could pass over
             // nothing.
             ASSERT_GE(labels.size(), 2u);
             for (engine::Label* label : labels) {
                 EXPECT_LE(label->getString().size(), 2000u);
                 // The characters in the text take three bytes each, so a cut at a bare byte count
                 // could split one and leave invalid UTF-8.
                 EXPECT_TRUE(engine::isValidUtf8(label->getString())) << "cut between characters";
                 // A label may have no texture; the size limits apply only where there is one.
                 if (engine::Texture* texture = label->getTexture()) {
                     EXPECT_LE(texture->getPixelsWide(), 4096);
                     EXPECT_LE(texture->getPixelsHigh(), 4096);
                 }
             }
             EXPECT_TRUE(t.logged("balloon texts longer than 2000 bytes; cut"));
         }},
        {"DumpOfALabelHoldingRawBytes",
         [](HostileContentTest& t) {
             t.launchEmptyShop();
             // None of the four bytes after the first character can form valid UTF-8.
             auto label = engine::Label::createWithTTF("钱\xff\xfe\xC0\x80", "fonts/font_1_kokugl_1.15_rls.ttf", 30);
             t.game()->addChild(label.get());
             std::string dump = t.host->dump();
             EXPECT_TRUE(engine::isValidUtf8(dump));
             picojson::value parsed;
             // picojson returns its error text, which is empty when the dump parsed.
             EXPECT_EQ(picojson::parse(parsed, dump), "");
             // EF BF BD is U+FFFD, the replacement character: the bad bytes are replaced and the
             // good character before them survives.
             EXPECT_NE(dump.find("钱\xEF\xBF\xBD"), std::string::npos);
         }},
        {"CouponFeverAsACustomerArrives", [](HostileContentTest& t) { t.feverAfterArrival(0); }},
        {"CouponFeverAFifthOfASecondAfterAnArrival", [](HostileContentTest& t) { t.feverAfterArrival(0.2); }},
        {"CouponFeverJustBeforeTheArrivalsDoorsClose", [](HostileContentTest& t) { t.feverAfterArrival(0.45); }},
    };
    return all;
}

TEST_P(HostileContentTest, TheGameStaysSound) { GetParam().run(*this); }

// The row name becomes part of the test name, so it must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Faults, HostileContentTest, ::testing::ValuesIn(cases()),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
