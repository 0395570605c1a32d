// Calls into the host activity through JNI, and the host's two callbacks.
#include <gtest/gtest.h>

#include "BridgeFixture.h"
#include "NativeCodeLauncher.h"

namespace {

using HostCalls = JniFixture;

TEST_F(HostCalls, ReachTheHostActivityWithTheirArguments) {
    // Needed for the interstitial only, which is held back during the tutorial.
    playerPastTutorial();
    javavm::callVoid(kHostStandIn, "install", "jp.example.present");

    NativeCodeLauncher::sendView("Girl");
    NativeCodeLauncher::showAdmobInterstitial();
    EXPECT_TRUE(NativeCodeLauncher::isInstalled("jp.example.present"));
    EXPECT_FALSE(NativeCodeLauncher::isInstalled("jp.example.absent"));

    EXPECT_EQ(takeHostCalls(),
              "sendView Girl\nshowAdmobInterstitial\nisInstalled jp.example.present\nisInstalled jp.example.absent");
    EXPECT_TRUE(logged("jp.example.present is installed"));
    EXPECT_TRUE(logged("jp.example.absent is not installed"));
    // A Java exception left pending would spoil the next JNI call, so none may remain after the
    // calls.
    EXPECT_FALSE(exceptionPending());
}

// The bridge is the one the host installed, not whichever happens to be attached; with none
// installed the calls go nowhere and no app is installed.
TEST_F(HostCalls, GoToTheInstalledBridgeOnly) {
    // Only the installed pointer is cleared; JniHost stays attached from SetUp. The package is
    // marked as present, so the false answer below can only come from the absent bridge.
    HostBridge::install(nullptr);
    javavm::callVoid(kHostStandIn, "install", "jp.example.present");
    NativeCodeLauncher::sendView("Girl");
    Kivmanager::getInstance()->KivManagerCallJni("start");
    EXPECT_FALSE(NativeCodeLauncher::isInstalled("jp.example.present"));
    EXPECT_EQ(takeHostCalls(), "") << "attached, but not installed";
    EXPECT_EQ(takeRelayCommands(), "");

    HostBridge::install(JniHost::getInstance());
    NativeCodeLauncher::sendView("Girl");
    Kivmanager::getInstance()->KivManagerCallJni("start");
    EXPECT_EQ(takeHostCalls(), "sendView Girl");
    EXPECT_EQ(takeRelayCommands(), "start");
}

// Each of the three Chinese characters takes three bytes in UTF-8, so a conversion byte by byte
// would garble the text on its way into Java or back.
TEST_F(HostCalls, StringsArriveAsUtf8) {
    NativeCodeLauncher::sendView("牛肉饭 view");
    EXPECT_EQ(takeHostCalls(), "sendView 牛肉饭 view");
}

// The VM's string conversion would abort on these, so they never reach the host.
TEST_F(HostCalls, TextThatIsNotCleanUtf8NeverReachesTheHost) {
    javavm::callVoid(kHostStandIn, "install", "jp.example.present");
    // In turn: a NUL inside the text, a byte that UTF-8 never uses, an encoded surrogate (U+D800)
    // and the overlong form of NUL. The explicit length 20 is 18 for the package name plus the NUL
    // and the x; without it the string would end at the NUL.
    for (const std::string& text : {std::string("jp.example.present\0x", 20), std::string("jp.\xff"),
                                    std::string("\xed\xa0\x80"), std::string("\xc0\x80")}) {
        // Text cut at the NUL would name the installed package and answer true here.
        EXPECT_FALSE(NativeCodeLauncher::isInstalled(text));
        NativeCodeLauncher::sendView(text);
    }
    EXPECT_EQ(takeHostCalls(), "");
    EXPECT_TRUE(logged("host bridge: text that is not clean UTF-8 is not passed on"));
    EXPECT_FALSE(exceptionPending());
}

// The clock is virtual and moves only by advance. The call refused in the tutorial does not start
// the minute's wait: the first one after it passes at the same clock time, the next is refused,
// and 61 seconds later one passes again.
TEST_F(HostCalls, InterstitialIsGatedByTheDataManager) {
    NativeCodeLauncher::showAdmobInterstitial();
    EXPECT_EQ(takeHostCalls(), "") << "no interstitial during the tutorial";

    playerPastTutorial();
    NativeCodeLauncher::showAdmobInterstitial();
    NativeCodeLauncher::showAdmobInterstitial();
    EXPECT_EQ(takeHostCalls(), "showAdmobInterstitial") << "at most one a minute";

    clock->advance(61);
    NativeCodeLauncher::showAdmobInterstitial();
    EXPECT_EQ(takeHostCalls(), "showAdmobInterstitial");
}

// An empty answer alone could also come from a host that was asked and had none, so the journal is
// checked too.
TEST_F(HostCalls, VersionNumberIsEmptyWithoutAskingTheHost) {
    EXPECT_EQ(NativeCodeLauncher::getVersionNo(), "");
    EXPECT_EQ(takeHostCalls(), "");
}

// A host without the methods, or no such class at all: every call does nothing.
class MissingHostMethods : public JniFixture, public ::testing::WithParamInterface<const char*> {};

TEST_P(MissingHostMethods, AreNoOpsAndQueriesAnswerFalse) {
    const char* hostClass = GetParam();
    JniHost::getInstance()->attach(javavm::vm(), hostClass, hostClass);
    playerPastTutorial();
    initKivmanager(Kivmanager::getInstance());

    NativeCodeLauncher::sendView("Girl");
    NativeCodeLauncher::showAdmobInterstitial();
    EXPECT_FALSE(NativeCodeLauncher::isInstalled("jp.example.present"));
    Kivmanager::getInstance()->KivManagerCallJni("coinmovie");

    EXPECT_FALSE(exceptionPending());
    EXPECT_TRUE(logged("jp.example.present is not installed"));
    EXPECT_EQ(takeHostCalls(), "") << "the real host was not reached instead";
    EXPECT_EQ(takeRelayCommands(), "");
}

// The first class exists but has no method that fits; the second already fails at the class
// lookup.
INSTANTIATE_TEST_SUITE_P(HostClasses, MissingHostMethods,
                         ::testing::Values(kBareStandIn, "jp/co/beefbowl/days/NoSuchActivity"));

// JNI finds a method by name and signature together, and calling one with arguments of other types
// is undefined. The class counts the calls to its query, so zero shows that false came from the
// failed lookup and not from Java.
TEST_F(HostCalls, AQueryWithTheWrongSignatureIsNotCalled) {
    JniHost::getInstance()->attach(javavm::vm(), kBareStandIn, kRelayStandIn);
    EXPECT_FALSE(NativeCodeLauncher::isInstalled("jp.example.present"));
    EXPECT_EQ(javavm::callInt(kBareStandIn, "timesAsked"), 0);
}

TEST_F(HostCalls, MovieWatchedAddsACouponAndSaves) {
    auto* data = playerPastTutorial();
    ASSERT_EQ(data->getCouponNum(), 0);

    javavm::callVoid(kHostStandIn, "didCompleteShowMovie");
    frame();

    EXPECT_EQ(data->getCouponNum(), 1);
    EXPECT_TRUE(data->getShowItemNumFlg()) << "the shop floor redraws its badge";
    // Keep this last: savedCoupons destroys the data manager and loads a new one, after which data
    // no longer points to a live object.
    EXPECT_EQ(savedCoupons(), 1);
}

// Both callbacks are queued before a single frame, and that one frame must carry out both.
TEST_F(HostCalls, CallbacksFromAHostThreadTakeEffectOnTheNextFrame) {
    auto* data = playerPastTutorial();

    javavm::callVoid(kHostStandIn, "didCompleteShowMovieOnOwnThread");
    javavm::callVoid(kHostStandIn, "callbackShareOnOwnThread");
    EXPECT_EQ(data->getCouponNum(), 0) << "nothing runs on the host's thread";
    // This also shows that getting past the tutorial wrote no file, so the one found after the
    // frame comes from the movie's coupon.
    EXPECT_FALSE(saveFileWritten());
    EXPECT_FALSE(logged("callbackShare"));

    frame();
    EXPECT_EQ(data->getCouponNum(), 1);
    EXPECT_TRUE(saveFileWritten());
    EXPECT_TRUE(logged("callbackShare"));
}

// The player is past the tutorial and so able to save; a missing file then means the callback did
// not save, not that it was not allowed to.
TEST_F(HostCalls, ShareClosedOnlyWritesALogLine) {
    auto* data = playerPastTutorial();
    javavm::callVoid(kHostStandIn, "callbackShare");
    frame();
    EXPECT_TRUE(logged("callbackShare"));
    EXPECT_EQ(data->getCouponNum(), 0);
    EXPECT_FALSE(saveFileWritten());
}

// The ad networks' modules, once the app has linked them.
struct RecordingAdModules : IconAdModule, InlineAdModule {
    int iconShows = 0;
    // Handle and visibility of each call, in call order.
    std::vector<std::pair<int, bool>> visibility;
    void showIconView() override { ++iconShows; }
    void setAdViewVisible(int handle, bool visible) override { visibility.emplace_back(handle, visible); }
};

TEST_F(HostCalls, AdModulesAreAskedForTheirOneOperationEach) {
    RecordingAdModules modules;
    // One object plays both modules; JniHost is given plain pointers to it.
    JniHost::getInstance()->setAdModules(&modules, &modules);
    NativeCodeLauncher::showGameIcon();
    NativeCodeLauncher::hideSubHeaderAd();
    // The modules live on this test's stack, so the host must let go of them before they are
    // destroyed.
    JniHost::getInstance()->setAdModules(nullptr, nullptr);

    EXPECT_EQ(modules.iconShows, 1);
    ASSERT_EQ(modules.visibility.size(), 1u);
    EXPECT_EQ(modules.visibility[0], std::make_pair(NativeCodeLauncher::kSubHeaderAdHandle, false));
    // Pins the number itself, since the comparison above would hold for whatever value the
    // constant had.
    EXPECT_EQ(NativeCodeLauncher::kSubHeaderAdHandle, 0);

    // Without them the calls are only logged.
    NativeCodeLauncher::showGameIcon();
    NativeCodeLauncher::hideSubHeaderAd();
    EXPECT_EQ(modules.iconShows, 1);
}

}  // namespace
