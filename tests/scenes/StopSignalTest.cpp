// The game ended from outside by a signal (a kill, the terminal closed, Ctrl+C, Ctrl+\): it
// saves first, as leaving it does, and closes its recording; nothing after the signal plays.
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>

#include "DataManager.h"
#include "GameApplication.h"
#include "SceneFixture.h"
#include "engine/Recording.h"
#include "engine/StopSignals.h"

namespace {

// Runs the whole game in a headless host that records it and watches for stop signals, then raises
// real signals in the test process. launchRecorded() wires the host up before launching it, so the
// recording and the signal watch are in place from the start. The results are read from the save
// and the recording on disk, not from the game's memory.
class StopSignalTest : public SceneFixture {
protected:
    // The whole game, recorded, with the stop signals the desktop's main installs.
    void launchRecorded(const engine::StopSignals& signals) {
        director()->setAudio(std::make_unique<engine::RecordingAudio>());
        captureLog();
        app = std::make_unique<GameApplication>();
        engine::HeadlessHost::Options o;
        o.startTime = kMorning;
        o.dataDir = dataDir;
        o.searchPaths = searchPaths();
        o.utcOffset = 9 * 3600;
        host = std::make_unique<engine::HeadlessHost>(*app, o);
        host->stopOn(&signals);
        std::string error;
        auto writer = engine::RecordingWriter::create(recordingPath(), 1 << 20, error);
        ASSERT_TRUE(writer) << error;
        host->record(std::move(writer), {DataManager::kSaveFile});
        ASSERT_TRUE(host->launch());
    }
    std::string recordingPath() const { return dataDir + "run.recording"; }
    std::string coinsOnDisk() const {
        return engine::Director::getInstance()->getFileUtils().getValueMapFromFile(dataDir + "data.plist")["_coinNum"].asString();
    }
};

TEST_F(StopSignalTest, EachStopSignalSavesWhatWasEarnedAndClosesTheRecording) {
    struct Case {
        const char* name;
        int signal;
        bool inBackground;
    } cases[] = {
        {"SIGTERM", SIGTERM, false},
        {"SIGINT", SIGINT, false},
        {"SIGHUP", SIGHUP, false},
        {"SIGQUIT", SIGQUIT, false},
        {"SIGHUP while in the background", SIGHUP, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a fresh fixture. The first TearDown() undoes the SetUp() that gtest ran
        // before the body, and gtest's own TearDown() matches the last SetUp() here.
        TearDown();
        SetUp();
        writeSave(finishedTutorialSave());
        engine::StopSignals signals;
        launchRecorded(signals);
        host->wait(7);  // on to the shop floor
        DataManager::getInstance()->addCoinNum(Money(1000));
        if (c.inBackground) {
            host->background();
            host->wait(1);
        }
        // Counted after the background wait, so that frames run during that second are not blamed
        // on the signal.
        const uint64_t framesBefore = director()->getTotalFrames();
        // raise() returns only after the handler has run, so caught() can be checked at once. The
        // host acts on it later, when asked for frames.
        ASSERT_EQ(std::raise(c.signal), 0);
        EXPECT_EQ(signals.caught(), c.signal) << "caught and only noted";
        host->frames(3);

        EXPECT_TRUE(host->ended());
        EXPECT_EQ(host->stoppedBySignal(), c.signal);
        EXPECT_EQ(director()->getTotalFrames(), framesBefore) << "no frame runs after the signal";
        // The save starts with 50000 coins, and the 1000 added above exist on disk only if
        // stopping wrote them: 51000.
        EXPECT_EQ(coinsOnDisk(), "51000") << "what was earned is on disk";
        // Read while the host still exists, so the ending must come from the stop itself and not
        // from the host's destruction.
        std::ifstream in(recordingPath());
        engine::Recording recording;
        std::string error;
        ASSERT_TRUE(engine::readRecording(in, {DataManager::kSaveFile}, recording, error)) << error;
        EXPECT_EQ(recording.ending, "end") << "the recording is closed, not cut off";
        EXPECT_TRUE(logged("signal " + std::to_string(c.signal) + ": the game saves and ends"));
        // The host was handed the address of signals, which goes out of scope with this pass of
        // the loop, so the host goes first.
        host.reset();
    }
    EXPECT_EQ(engine::StopSignals().caught(), 0) << "a new set starts with none caught";
}

}  // namespace
