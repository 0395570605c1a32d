// Saves interrupted at every system call, by a kill or by a failing call, and the rolling
// backup that covers a save file lost or spoilt outside the game.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>

#include "DataManagerFixture.h"

namespace fs = std::filesystem;
using engine::FileCalls;
using engine::Value;
using engine::ValueMap;

namespace {

// Short writes, so a save spans several write calls and each is a crash point of its own.
constexpr size_t kWriteChunk = 1024;

// Where in the chosen call the process dies. Midway has a meaning for writes alone, because the
// other calls have no half-done state to stop in.
enum class Moment { Before, Midway, After };
const char* momentName(Moment m) { return m == Moment::Before ? "before" : m == Moment::Midway ? "midway" : "after"; }

// SIGKILL cannot be caught, so no destructor, exit handler or buffer flush runs and the disk keeps
// just what the finished calls left there.
[[noreturn]] void dieNow() {
    ::kill(::getpid(), SIGKILL);
    ::_exit(99);  // not reached
}

// Wraps every call of the real ones: records its name, and at call number `target` kills
// the process at `moment` (midway: a write that has put half of its bytes down), or makes
// the call fail with EIO instead of running it when `failInstead` is set.
struct FaultPlan {
    // Counts from 0 over calls of every kind together. The default of -1 matches no call, which
    // makes the plan a plain recorder.
    int target = -1;
    Moment moment = Moment::Before;
    bool failInstead = false;
};

// Each wrapper holds the same shared record, and its length serves as the call counter. An open, a
// chmod and a write made in turn are therefore calls 0, 1 and 2, whichever wrapper they pass
// through. Use a new record for each save, or the numbering continues from the previous one.
FileCalls faultyCalls(FaultPlan plan, std::shared_ptr<std::vector<std::string>> record) {
    const FileCalls& real = FileCalls::system();
    auto guard = [plan, record](const char* name, auto run) {
        return [plan, record, name, run](auto&&... args) {
            const int index = static_cast<int>(record->size());
            record->push_back(name);
            if (index == plan.target) {
                if (plan.failInstead) {
                    errno = EIO;
                    // The cast gives -1 in the return type of the wrapped call, since these types
                    // differ between calls. The real call is not run, so a failed call has no
                    // effect on the disk.
                    return static_cast<decltype(run(args...))>(-1);
                }
                if (plan.moment == Moment::Before) dieNow();
            }
            auto result = run(args...);
            if (index == plan.target && plan.moment == Moment::After) dieNow();
            return result;
        };
    };
    FileCalls calls;
    calls.createTemporary = guard("open", [&real](std::string& p) { return real.createTemporary(p); });
    calls.changeMode = guard("chmod", [&real](int fd, mode_t m) { return real.changeMode(fd, m); });
    calls.write = guard("write", [&real, plan, record](int fd, const char* data, size_t size) {
        size = std::min(size, kWriteChunk);
        // The guard has already added this write to the record, so its own index is the length
        // minus one: with three entries this is call 2. A write of a single byte cannot be halved
        // and goes through whole.
        if (static_cast<int>(record->size()) - 1 == plan.target && plan.moment == Moment::Midway && size > 1) {
            real.write(fd, data, size / 2);
            dieNow();
        }
        return real.write(fd, data, size);
    });
    calls.sync = guard("fsync", [&real](int fd) { return real.sync(fd); });
    calls.close = guard("close", [&real](int fd) { return real.close(fd); });
    calls.rename = guard("rename", [&real](const std::string& a, const std::string& b) { return real.rename(a, b); });
    calls.unlink = guard("unlink", [&real](const std::string& p) { return real.unlink(p); });
    calls.openDirectory = guard("open dir", [&real](const std::string& d) { return real.openDirectory(d); });
    calls.link = guard("link", [&real](const std::string& a, const std::string& b) { return real.link(a, b); });
    return calls;
}

// A file that cannot be opened reads as an empty string.
std::string slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Writes straight to the path, past FileUtils, so it makes no backup and does not count as a call
// in a fault plan.
void put(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// A missing file, unreadable XML and a plist whose root is not a dictionary all give nullopt,
// which whichState turns into -1.
std::optional<ValueMap> parseMap(const fs::path& path) {
    if (!fs::exists(path)) return std::nullopt;
    auto v = engine::plist::parse(slurp(path));
    if (!v || v->getType() != Value::Type::Map) return std::nullopt;
    return v->asValueMap();
}

}  // namespace

// Three saved states told apart by more than one field: the one before last (s0), the last
// completed save (s1) and the save being written when the fault strikes (s2). s2 is large
// enough to take several writes.
class CrashSafeSaveTest : public DataManagerFixture {
protected:
    // The order matters: the second save turns s0 into the backup and leaves s1 as the save file,
    // and s2 is then built in memory without saving it there. The raw bytes of both files are
    // taken at that point for restore to put back.
    void SetUp() override {
        DataManagerFixture::SetUp();
        finishTutorial();
        state[0] = saveAndRead();
        dm->addCoinNum(Money(1000));
        dm->setAreaNum(0, 3);
        state[1] = saveAndRead();
        dm->addCoinNum(Money(std::string(120, '9')));
        for (int area = 0; area < 10; ++area) dm->setAreaNum(area, 50 + area);
        for (int i = 0; i < 9; ++i) dm->addSalary();
        for (int story = 0; story < 25; ++story) dm->setShowStoryDate(story);
        after = files().getWritablePath() + "s2.plist";
        ASSERT_TRUE(files().writeValueMapToFile(currentState(), after));
        // s2 is compared as parsed from disk, as the other states are, so that value types changed
        // by writing and reading cannot make equal states look different.
        state[2] = *parseMap(after);
        fs::remove(after);
        dataBytes = slurp(savePath());
        backupBytes = slurp(backupPath());
        ASSERT_EQ(*parseMap(backupPath()), state[0]);
    }

    std::string backupPath() { return engine::FileUtils::backupPathFor(savePath()); }

    ValueMap saveAndRead() {
        dm->save();
        return readSave();
    }

    // What a save now would write, without touching the save file.
    ValueMap currentState() {
        // The data manager saves to whichever writable path is set, so the path points to a
        // scratch folder during the save. It must be put back before returning, or later saves and
        // checks would look in the wrong folder.
        const std::string real = files().getWritablePath();
        const fs::path scratch = dir / "scratch";
        files().setWritablePath(scratch.string());
        dm->save();
        ValueMap written = files().getValueMapFromFile(scratch / "data.plist");
        fs::remove_all(scratch);
        files().setWritablePath(real);
        return written;
    }

    // Back to s1 on disk (backup s0) and s2 in memory.
    void restore() {
        // Clears temporary files and spoilt files set aside by an earlier round, which would upset
        // the file listings checked later.
        for (const auto& name : engine::FileUtils::listFiles(files().getWritablePath()))
            fs::remove(files().getWritablePath() + name);
        put(savePath(), dataBytes);
        put(backupPath(), backupBytes);
        // The data manager can take in s2 only by loading it, so s2 stands in as the save file for
        // the one load.
        put(after, engine::plist::toXml(Value(state[2])));
        fs::rename(after, savePath());
        dm->load();
        // Puts s1 back after the load. Without this the disk would already hold s2, and a save
        // that wrote nothing would look like a success.
        put(savePath(), dataBytes);
    }

    // Which state a map is, or -1.
    int whichState(const std::optional<ValueMap>& map) const {
        // States are compared whole, so a mix of old and new fields matches none of them and also
        // gives -1.
        if (!map) return -1;
        for (int i = 0; i < 3; ++i)
            if (*map == state[i]) return i;
        return -1;
    }

    // The calls of one complete save of s2.
    std::vector<std::string> recordSave() {
        restore();
        auto record = std::make_shared<std::vector<std::string>>();
        // An empty plan injects no fault. The names it collects give the call numbers for later
        // plans, which hold because each round starts from the same restored state.
        files().setFileCalls(faultyCalls({}, record));
        dm->save();
        files().setFileCalls(FileCalls::system());
        return *record;
    }

    // Forks a child that saves s2 under the plan; true when it died at the planned point.
    bool crashInChild(FaultPlan plan) {
        // The child gets its own copy of s2 in memory and shares just the files with the parent.
        // Its death leaves the parent's data manager and test state untouched, and a child that
        // survives leaves by _exit so that it never runs the fixture's clean-up on those files.
        pid_t pid = ::fork();
        if (pid == 0) {
            files().setFileCalls(faultyCalls(plan, std::make_shared<std::vector<std::string>>()));
            dm->save();
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        // A child whose save finished exits normally and gives false, so a plan that never struck
        // is not taken for a crash.
        return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    }

    ValueMap state[3];
    fs::path after;
    std::string dataBytes, backupBytes;
};

// Kills one save at each moment of each recorded call. After each kill it checks the files as they
// lie, then what a load makes of them, and last what a load recovers when the save file is spoilt
// as well.
TEST_F(CrashSafeSaveTest, EveryCrashPointLeavesTheStateBeforeOrAfter) {
    const std::vector<std::string> calls = recordSave();
    ASSERT_GE(std::count(calls.begin(), calls.end(), "write"), 3) << "the save must span several writes";
    int points = 0, lost = 0, lostToDamage = 0;
    std::map<int, int> outcomes;
    for (int call = 0; call < static_cast<int>(calls.size()); ++call) {
        for (Moment moment : {Moment::Before, Moment::Midway, Moment::After}) {
            // The other wrappers ignore Midway, so the child would finish its save and the crash
            // assertion would fail.
            if (moment == Moment::Midway && calls[call] != "write") continue;
            SCOPED_TRACE(std::string(momentName(moment)) + " call " + std::to_string(call) + " (" + calls[call] + ")");
            restore();
            ASSERT_TRUE(crashInChild({call, moment, false}));
            ++points;

            // Both files are read before load, because load may tidy the folder.
            const int onDisk = whichState(parseMap(savePath()));
            const int backup = whichState(parseMap(backupPath()));
            EXPECT_TRUE(onDisk == 1 || onDisk == 2) << "save file is state " << onDisk;
            EXPECT_TRUE(backup == 0 || backup == 1) << "backup is state " << backup;
            ++outcomes[onDisk];

            dm->load();
            const int loaded = whichState(currentState());
            if (loaded != 1 && loaded != 2) ++lost;
            EXPECT_EQ(loaded, onDisk);
            EXPECT_EQ(engine::FileUtils::listFiles(files().getWritablePath()),
                      (std::vector<std::string>{"data.plist", "data.plist.bak"}))
                << "load clears what the interrupted save left";

            // The same crash followed by the save file's loss outside the game.
            put(savePath(), "<?xml version=\"1.0\"?><plist><dict><key>_coinNum</key>");
            dm->load();
            const int fromBackup = whichState(currentState());
            EXPECT_EQ(fromBackup, backup);
            // At most one save may be lost. With s2 on disk the backup must be s1, since s0 would
            // be 0 < 2 - 1 and count as lost; with s1 on disk, s0 is enough.
            if (fromBackup < onDisk - 1 || fromBackup < 0) ++lostToDamage;
        }
    }
    restore();
    // A target one past the last recorded call is never reached, so the child must exit normally.
    // This shows that the record held the whole save and that the loop above missed no call.
    ASSERT_FALSE(crashInChild({static_cast<int>(calls.size()), Moment::Before, false})) << "a save past its last call";
    EXPECT_EQ(lost, 0);
    EXPECT_EQ(lostToDamage, 0);
    // Both outcomes must occur, which shows that the crash points fell on both sides of the moment
    // the new file takes over.
    EXPECT_GT(outcomes[1], 0);
    EXPECT_GT(outcomes[2], 0);
    std::printf("crash-safe save: %zu calls per save, %d crash points tried, %d states lost, "
                "%d lost beyond one save when the file was then spoilt\n",
                calls.size(), points, lost, lostToDamage);
}

// A kill cannot show what reaches the disk before a power cut; the order of the calls does.
// One file is written and synced; the old one becomes the backup by a second name.
TEST_F(CrashSafeSaveTest, OneWriteSyncedBeforeItReplacesTheOldAndTheDirectoryAfter) {
    const std::vector<std::string> calls = recordSave();
    // Index of the first call with this name, or the number of calls when there is none.
    auto at = [&](const std::string& name) { return std::find(calls.begin(), calls.end(), name) - calls.begin(); };
    // Index of the last call with this name: in ten calls, a match at the very end gives 10 - 0 -
    // 1 = 9. An absent name gives -1.
    auto last = [&](const std::string& name) { return calls.rend() - std::find(calls.rbegin(), calls.rend(), name) - 1; };
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "open"), 1) << "one file written";
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "fsync"), 2) << "the new file's and the directory's";
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "link"), 1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "rename"), 2) << "the backup's, then the file's";
    // The first rename puts the backup in place and the last one replaces the save file, so the
    // last marks the point where the new save takes over.
    const auto replace = last("rename");
    EXPECT_LT(at("fsync"), at("link")) << "the new file is on disk before the old one moves";
    EXPECT_LT(at("link"), at("rename"));
    EXPECT_LT(at("rename"), replace) << "the backup is in place before the file is replaced";
    // A rename changes the directory, so the directory is opened and synced after it to make the
    // new name last through a power cut.
    EXPECT_LT(replace, last("open dir"));
    EXPECT_LT(last("open dir"), last("fsync"));
}

// Where the file system refuses hard links the old file is copied to the backup instead.
TEST_F(CrashSafeSaveTest, WithoutHardLinksTheBackupIsACopy) {
    restore();
    FileCalls noLinks = FileCalls::system();
    // Just link is replaced; the remaining calls stay real, so the save has to finish by its other
    // route.
    noLinks.link = [](const std::string&, const std::string&) {
        errno = EPERM;
        return -1;
    };
    files().setFileCalls(noLinks);
    dm->save();
    files().setFileCalls(FileCalls::system());
    EXPECT_EQ(whichState(parseMap(savePath())), 2);
    EXPECT_EQ(whichState(parseMap(backupPath())), 1);
    EXPECT_EQ(engine::FileUtils::listFiles(files().getWritablePath()),
              (std::vector<std::string>{"data.plist", "data.plist.bak"}));
}

TEST_F(CrashSafeSaveTest, AFailingCallNeverCostsTheSaveFile) {
    const std::vector<std::string> calls = recordSave();
    for (int call = 0; call < static_cast<int>(calls.size()); ++call) {
        SCOPED_TRACE("call " + std::to_string(call) + " (" + calls[call] + ") fails");
        restore();
        // The call returns an error and nobody dies, so this runs in the test's own process
        // without a fork. The moment in the plan has no effect here, because the failure returns
        // before it is looked at.
        files().setFileCalls(faultyCalls({call, Moment::Before, true}, std::make_shared<std::vector<std::string>>()));
        dm->save();
        files().setFileCalls(FileCalls::system());
        const int onDisk = whichState(parseMap(savePath()));
        // Either state is right: a failure before the file is replaced leaves s1, and one after
        // it, such as in the directory's sync, leaves s2.
        EXPECT_TRUE(onDisk == 1 || onDisk == 2) << "save file is state " << onDisk;
        const int backup = whichState(parseMap(backupPath()));
        EXPECT_TRUE(backup == 0 || backup == 1) << "backup is state " << backup;
        for (const auto& name : engine::FileUtils::listFiles(files().getWritablePath()))
            EXPECT_EQ(name.find(".tmp-"), std::string::npos) << name << " left behind";
        // Memory still holds s2 and the real calls are back, so one more save must bring the disk
        // up to date.
        dm->save();
        EXPECT_EQ(whichState(parseMap(savePath())), 2) << "the next save succeeds";
    }
}

TEST_F(CrashSafeSaveTest, BackupCoversALostOrSpoiltSaveFile) {
    struct Case {
        const char* damage;
        std::function<void(const fs::path&)> apply;
        // Whether load should keep the bad file under a data.plist.corrupt- name. A deleted file
        // leaves nothing to keep.
        bool movedAside;
    };
    const std::vector<Case> cases = {
        {"deleted", [](const fs::path& p) { fs::remove(p); }, false},
        {"emptied", [](const fs::path& p) { put(p, ""); }, true},
        {"truncated", [&](const fs::path& p) { put(p, dataBytes.substr(0, dataBytes.size() / 2)); }, true},
        {"not a dictionary", [](const fs::path& p) { put(p, engine::plist::toXml(Value(3))); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.damage);
        restore();
        // Drops lines from the previous case, which could otherwise satisfy the check for the
        // backup message.
        logLines.clear();
        dm->save();  // s2 on disk, s1 the backup
        c.apply(savePath());
        dm->load();
        EXPECT_EQ(whichState(currentState()), 1) << "one save lost, no more";
        EXPECT_TRUE(logged("read the backup"));
        const auto names = engine::FileUtils::listFiles(files().getWritablePath());
        EXPECT_EQ(std::count_if(names.begin(), names.end(),
                                [](const std::string& n) { return n.rfind("data.plist.corrupt-", 0) == 0; }),
                  c.movedAside ? 1 : 0);
        // Memory now holds s1, read from the backup. Saving it must leave s1 in both files and not
        // let the damaged file push the good backup out.
        dm->save();
        EXPECT_EQ(whichState(parseMap(backupPath())), 1) << "the backup read stays the backup";
        EXPECT_EQ(whichState(parseMap(savePath())), 1);
        clock->advance(1);
    }
}

TEST_F(CrashSafeSaveTest, SpoiltFileNeverBecomesTheBackup) {
    restore();
    // On disk are now garbage and the backup s0, with s2 in memory. A save that moved the old file
    // to the backup unchecked would destroy s0.
    put(savePath(), "garbage");
    dm->save();
    EXPECT_EQ(whichState(parseMap(savePath())), 2);
    EXPECT_EQ(whichState(parseMap(backupPath())), 0) << "the last good backup is kept";
    const auto names = engine::FileUtils::listFiles(files().getWritablePath());
    EXPECT_EQ(names.size(), 3u) << "the spoilt file is kept aside";
}

TEST_F(CrashSafeSaveTest, BothFilesSpoiltStartsAfresh) {
    restore();
    put(savePath(), "garbage");
    put(backupPath(), "garbage too");
    dm->load();
    // Before the load, area 0 stood at 50 in memory from s2, so 0 shows that load cleared the old
    // values and did not just leave them.
    EXPECT_EQ(dm->getAreaNum(0), 0) << "nothing read: the lists are back at their defaults";
    EXPECT_EQ(engine::FileUtils::listFiles(files().getWritablePath()).size(), 2u) << "both kept aside";
}
