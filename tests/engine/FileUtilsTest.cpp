/*
 * Runs lookups, property-list reads, atomic writes, moving aside and folder locks against a real
 * folder instead of a simulated one. The fixture makes a new folder under the system's temporary
 * directory before a test and removes it afterwards, so no test sees another's files. Inputs are
 * laid down and contents checked with plain standard streams, which keeps the expected text
 * independent of the functions being tested. Failure tests look twice: at the old contents, and at
 * a listing of the folder, where a leftover temporary file would show. Some tests change state of
 * the whole process (working directory, file-size limit, signal handler, alarm) and put it back
 * before they end.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/DirectoryLock.h"
#include "engine/FileUtils.h"

namespace fs = std::filesystem;
using engine::FileUtils;
using engine::Value;
using engine::ValueMap;

namespace {

class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the name it chose over the six X's in place, so the pattern has to be a
        // modifiable string, and root_ can be taken from it only after the call.
        std::string pattern = (fs::temp_directory_path() / "fileutils-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        // Owner rights come back first so that a folder a test left restricted can still be
        // emptied. The error_code forms report failure without throwing out of the teardown.
        fs::permissions(root_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(root_, ec);
    }
    std::string path(const std::string& rel) const { return (root_ / rel).string(); }
    void put(const std::string& rel, const std::string& content) const {
        fs::create_directories(fs::path(path(rel)).parent_path());
        // The stream is a temporary: it is flushed and closed at the end of this statement, so the
        // next line of a test already finds the whole file.
        std::ofstream(path(rel), std::ios::binary) << content;
    }
    static std::string slurp(const std::string& p) {
        std::ifstream in(p, std::ios::binary);
        // A file that can't be opened reads as "", so comparing with a non-empty text also proves
        // that the file exists.
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    fs::path root_;
};

}  // namespace

TEST_F(FileUtilsTest, SearchPathsAreTriedInOrder) {
    put("gen/mob/mob_00.png", "generated");
    put("src/mob/mob_00.png", "source");
    put("src/only_source.plist", "source only");
    FileUtils files;
    // One folder is given without a closing slash and one with it; the paths expected below have
    // exactly one slash either way.
    files.setSearchPaths({path("gen"), path("src/")});
    EXPECT_EQ(files.getSearchPaths()[0], path("gen") + "/");
    // The third case names the src copy by its absolute path and must get that very file, although
    // gen comes first and holds the same relative name.
    struct Case {
        std::string name, expected;
    } cases[] = {
        {"mob/mob_00.png", path("gen/mob/mob_00.png")},
        {"only_source.plist", path("src/only_source.plist")},
        {path("src/mob/mob_00.png"), path("src/mob/mob_00.png")},
        {"mob", ""},  // a directory is not a file
        {"missing.png", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(files.fullPathForFilename(c.name), c.expected) << c.name;
    EXPECT_EQ(files.getStringFromFile("mob/mob_00.png"), "generated");
}

TEST_F(FileUtilsTest, MissesAreRecordedOnlyByLookups) {
    FileUtils files;
    // This folder is not created, so every name asked for below is a miss.
    files.setSearchPaths({path("res")});
    EXPECT_FALSE(files.isFileExist("a.png"));
    EXPECT_TRUE(files.getMissedLookups().empty());
    EXPECT_FALSE(files.getDataFromFile("b.png").has_value());
    EXPECT_TRUE(files.getValueMapFromFile("c.plist").empty());
    // Names are recorded as they were asked for, not as full paths, and a.png is absent because an
    // existence check is no lookup.
    EXPECT_EQ(files.getMissedLookups(), (std::set<std::string>{"b.png", "c.plist"}));
    files.clearMissedLookups();
    EXPECT_TRUE(files.getMissedLookups().empty());
}

TEST_F(FileUtilsTest, PropertyListsOfTheWrongKindReadEmpty) {
    // The array is sound and reads as one element below, so the empty map comes from the wrong
    // kind of root and not from a failed parse.
    put("res/array.plist", "<plist><array><integer>1</integer></array></plist>");
    put("res/dict.plist", "<plist><dict><key>a</key><integer>1</integer></dict></plist>");
    put("res/bad.plist", "<plist><dict><key>a</key><integer>one</integer></dict></plist>");
    FileUtils files;
    files.addSearchPath(path("res"));
    EXPECT_TRUE(files.getValueMapFromFile("array.plist").empty());
    EXPECT_EQ(files.getValueVectorFromFile("array.plist").size(), 1u);
    EXPECT_TRUE(files.getValueVectorFromFile("dict.plist").empty());
    EXPECT_EQ(files.getValueMapFromFile("dict.plist").at("a").asInt(), 1);
    EXPECT_TRUE(files.getValueMapFromFile("bad.plist").empty());
    // An empty map alone could also mean an empty dictionary; having no value at all shows that
    // one bad integer rejects the whole list.
    EXPECT_FALSE(files.getValueFromFile("bad.plist").has_value());
}

TEST_F(FileUtilsTest, RelativeWritablePathIsTakenFromTheWorkingDirectoryOnce) {
    // The resources hold a file of the same relative name: the game's own file must still be
    // the one found.
    put("res/rel/data.plist", "a resource");
    put("work/rel/data.plist", "the player's");
    const fs::path before = fs::current_path();
    // The working directory belongs to the process. It is put back before the path is asked for,
    // so a "rel" resolved late would point below the old directory instead of work/rel.
    fs::current_path(path("work"));
    FileUtils files;
    files.setSearchPaths({path("res")});
    files.setWritablePath("rel");
    fs::current_path(before);
    const std::string dir = files.getWritablePath();
    EXPECT_EQ(dir, path("work/rel") + "/");
    EXPECT_TRUE(files.isFileExist(dir + "data.plist"));
    EXPECT_EQ(files.getStringFromFile(dir + "data.plist"), "the player's");
}

TEST_F(FileUtilsTest, WritablePathIsCreatedAndEndsWithSlash) {
    FileUtils files;
    // None of the three levels exists yet, so the parents have to be made as well.
    files.setWritablePath(path("deep/er/data"));
    std::string dir = files.getWritablePath();
    EXPECT_EQ(dir, path("deep/er/data") + "/");
    EXPECT_TRUE(fs::is_directory(dir));
}

TEST_F(FileUtilsTest, ValueMapWriteRoundTrips) {
    FileUtils files;
    // 200 nines fit no built-in integer type, so the amount has to survive as text; the other
    // entry covers a negative number nested in a list.
    ValueMap map{{"_coinNum", Value(std::string(200, '9'))}, {"_charaNums", Value(engine::ValueVector{Value(-1)})}};
    ASSERT_TRUE(files.writeValueMapToFile(map, path("data.plist")));
    EXPECT_EQ(files.getValueMapFromFile(path("data.plist")), map);
}

TEST_F(FileUtilsTest, AtomicWriteReplacesAndLeavesNoTemporaryFile) {
    put("data.plist", "old");
    ASSERT_TRUE(FileUtils::writeFileAtomically(path("data.plist"), "new contents"));
    EXPECT_EQ(slurp(path("data.plist")), "new contents");
    EXPECT_EQ(FileUtils::listFiles(root_.string()), std::vector<std::string>{"data.plist"});
}

TEST_F(FileUtilsTest, AtomicWriteFailuresKeepTheOldFile) {
    put("dir/data.plist", "old");
    struct Case {
        std::string target;
        std::string why;
    } cases[] = {
        {path("nowhere/data.plist"), "directory missing"},
        {path("dir"), "target is a directory"},
        {path("dir/"), "no file name"},
    };
    for (const auto& c : cases) EXPECT_FALSE(FileUtils::writeFileAtomically(c.target, "new")) << c.why;
    EXPECT_EQ(slurp(path("dir/data.plist")), "old");
    EXPECT_EQ(FileUtils::listFiles(path("dir")), std::vector<std::string>{"data.plist"});
}

TEST_F(FileUtilsTest, AtomicWriteKeepsTheOldFileWhenTheWriteFails) {
    // A file-size limit makes write() fail part way, as a full disk would.
    put("data.plist", "old");
    struct rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Writing past the limit raises SIGXFSZ, which by default ends the process. With the signal
    // ignored, write() reports an error instead.
    auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    // Just the soft limit is lowered: a process without privileges may raise it again up to the
    // hard limit, but could not restore a lowered hard one. Of the 65,536 bytes written below, at
    // most 1,024 fit.
    small.rlim_cur = 1024;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    bool written = FileUtils::writeFileAtomically(path("data.plist"), std::string(64 * 1024, 'x'));
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);
    // Checked after limit and handler are restored, so that a failing expectation can't leave them
    // in force for later tests.
    EXPECT_FALSE(written);
    EXPECT_EQ(slurp(path("data.plist")), "old");
    EXPECT_EQ(FileUtils::listFiles(root_.string()), std::vector<std::string>{"data.plist"});
}

TEST_F(FileUtilsTest, AtomicWriteKeepsTheOldFileInAReadOnlyDirectory) {
    // The directory refuses new entries, as a read-only one does for any user (root included).
    engine::FileCalls readOnly = engine::FileCalls::system();
    // Only this call is replaced; the rest stay the system's. It fails the way the real one does,
    // with -1 and the reason in errno.
    readOnly.createTemporary = [](std::string&) {
        errno = EROFS;
        return -1;
    };
    put("ro/data.plist", "old");
    EXPECT_FALSE(FileUtils::writeFileAtomically(readOnly, path("ro/data.plist"), "new", true));
    EXPECT_EQ(slurp(path("ro/data.plist")), "old");
    EXPECT_EQ(FileUtils::listFiles(path("ro")), std::vector<std::string>{"data.plist"});
}

TEST_F(FileUtilsTest, AtomicWriteKeepsThePermissionsOfTheFile) {
    put("settings.plist", "old");
    // Mode 0640. Group read is the telling bit, since a file made by mkstemp starts with owner
    // read and write alone.
    fs::permissions(path("settings.plist"), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_TRUE(FileUtils::writeFileAtomically(path("settings.plist"), "new"));
    EXPECT_EQ(fs::status(path("settings.plist")).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(FileUtilsTest, ListFilesGivesSortedRegularFiles) {
    // Made in reverse order, so a listing in order of creation would fail. The folder sub is
    // neither listed nor entered, while a link to a regular file counts as one.
    put("d/b.plist", "");
    put("d/a.plist", "");
    put("d/sub/c.plist", "");
    fs::create_symlink(path("d/a.plist"), path("d/link.plist"));
    EXPECT_EQ(FileUtils::listFiles(path("d")), (std::vector<std::string>{"a.plist", "b.plist", "link.plist"}));
    EXPECT_TRUE(FileUtils::listFiles(path("absent")).empty());
}

// Opening a FIFO for reading waits for a writer and a device may never end: the game's files
// are read only when they are regular files, at once.
TEST_F(FileUtilsTest, OnlyRegularFilesAreReadAndNothingWaits) {
    ::alarm(60);  // a hang fails the test instead of stalling the run
    put("file.plist", "content");
    ASSERT_EQ(::mkfifo(path("fifo.plist").c_str(), 0644), 0);
    fs::create_directory(path("dir.plist"));
    fs::create_symlink("/dev/zero", path("device.plist"));
    fs::create_symlink(path("file.plist"), path("link.plist"));
    int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketPath = path("socket.plist");
    // sun_path is a short fixed array. A strictly smaller size leaves at least one byte of the
    // zeroed address as the terminator; a very long temporary path stops the test here.
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    std::copy(socketPath.begin(), socketPath.end(), address.sun_path);
    // bind() alone creates the socket's entry in the folder; nobody has to listen on it.
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // The two flags are not opposites: the link to a device and the missing name are neither read
    // nor obstacles.
    struct Case {
        const char* name;
        bool read, obstacle;
    } cases[] = {
        {"file.plist", true, false},   {"link.plist", true, false},    {"fifo.plist", false, true},
        {"dir.plist", false, true},    {"socket.plist", false, true},  {"device.plist", false, false},
        {"missing.plist", false, false},
    };
    FileUtils files;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FileUtils::readRegularFile(path(c.name), 100).has_value(), c.read);
        EXPECT_EQ(files.getDataFromFile(path(c.name)).has_value(), c.read);
        EXPECT_EQ(FileUtils::isObstacle(path(c.name)), c.obstacle);
    }
    EXPECT_EQ(*FileUtils::readRegularFile(path("link.plist"), 100), "content");
    ::close(sock);
    ::alarm(0);
}

TEST_F(FileUtilsTest, WhatIsMovedAsideKeepsEveryEarlierCopy) {
    put("data.plist", "first");
    // The number becomes part of the new name. Using 17 twice forces a clash, which the second
    // call settles by adding "-1" instead of replacing the first copy.
    auto first = FileUtils::moveAside(path("data.plist"), 17);
    put("data.plist", "second");
    auto second = FileUtils::moveAside(path("data.plist"), 17);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(*first, path("data.plist.corrupt-17"));
    EXPECT_EQ(*second, path("data.plist.corrupt-17-1"));
    EXPECT_EQ(slurp(*first), "first");
    EXPECT_EQ(slurp(*second), "second");
    EXPECT_FALSE(FileUtils::moveAside(path("data.plist"), 17)) << "nothing left to move";
}

// flock locks belong to an open file, so a second lock in the same process stands for a
// second game.
TEST_F(FileUtilsTest, OneGamePerDataFolder) {
    const std::string dir = path("data/new");
    {
        // Both locks live in this block, so they are gone before the third is tried.
        engine::DirectoryLock first(dir);
        EXPECT_TRUE(first.locked());
        EXPECT_FALSE(first.heldByAnother());
        EXPECT_TRUE(fs::is_directory(dir)) << "made when missing";
        engine::DirectoryLock second(dir);
        EXPECT_FALSE(second.locked());
        EXPECT_TRUE(second.heldByAnother());
    }
    engine::DirectoryLock afterwards(dir);
    EXPECT_TRUE(afterwards.locked()) << "free again once the first game has gone";
    EXPECT_TRUE(FileUtils::listFiles(dir).empty()) << "the lock leaves no file behind";
}
