// Every file the game reads passes one check of kind and size first: a FIFO, a device or a
// file grown to gigabytes in the place of any of them is refused at once, and left as it is
// (or kept aside for rescue).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "WindowGeometry.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/LogFile.h"
#include "engine/Recording.h"
#include "engine/UserDefault.h"

namespace fs = std::filesystem;
using engine::FileUtils;
using engine::ReadLimit;

namespace {

class ReadCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Director::resetInstance();
        engine::Director::getInstance()->setLogSink([](const std::string&) {});
        std::string pattern = (fs::temp_directory_path() / "readcheck-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root = pattern;
        ::alarm(60);  // a read that waits fails the test instead of stalling the run
    }
    void TearDown() override {
        ::alarm(0);
        fs::remove_all(root);
        engine::Director::resetInstance();
    }
    std::string path(const std::string& name) const { return (root / name).string(); }
    // What is in the folder: each name with its kind and size.
    std::string listing() const {
        std::string out;
        for (const auto& e : fs::directory_iterator(root)) {
            auto st = fs::symlink_status(e.path());
            out += e.path().filename().string() + ":" + std::to_string(int(st.type()));
            if (st.type() == fs::file_type::regular) out += ":" + std::to_string(fs::file_size(e.path()));
            out += " ";
        }
        return out;
    }

    fs::path root;
};

struct Reader {
    const char* file;
    std::function<bool(const std::string& path)> refuses;
};

const Reader kReaders[] = {
    {"data.plist", [](const std::string& p) { return !FileUtils().getValueFromFile(p, ReadLimit::kSave); }},
    {"UserDefault.plist", [](const std::string& p) { return engine::UserDefault(p).getIntegerForKey("a", -1) == -1; }},
    {"window.txt", [](const std::string& p) { return !WindowGeometry::read(p); }},
    {"beefbowl.log", [](const std::string& p) { return !engine::RotatingLogFile(p, 1 << 20).isOpen(); }},
    {"run.rec",
     [](const std::string& p) {
         engine::Recording r;
         std::string error;
         return !engine::readRecordingFile(p, {"data.plist"}, r, error);
     }},
    {"ad.png", [](const std::string& p) { return !FileUtils::isReadableFile(p, ReadLimit::kAdPicture); }},
};

}  // namespace

TEST_F(ReadCheckTest, NoReaderWaitsOnAFifoOrADevice) {
    for (const auto& reader : kReaders) {
        SCOPED_TRACE(reader.file);
        for (const char* kind : {"fifo", "device"}) {
            const std::string p = path(reader.file);
            if (std::string(kind) == "fifo") ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0);
            else fs::create_symlink("/dev/zero", p);
            const std::string before = listing();
            EXPECT_TRUE(reader.refuses(p)) << kind;
            EXPECT_EQ(listing(), before) << kind << ": left as it is";
            fs::remove(p);
        }
    }
}

// 2 GB that take no room on the disk: a reader that reads before it checks the size takes
// seconds and gigabytes over it.
TEST_F(ReadCheckTest, AFileGrownToGigabytesIsRefusedUnread) {
    for (const auto& reader : kReaders) {
        SCOPED_TRACE(reader.file);
        const std::string p = path(reader.file);
        std::ofstream(p) << "0 0 800 600\n";
        fs::resize_file(p, 2ull << 30);
        const auto started = std::chrono::steady_clock::now();
        // The log does not read its file: it starts a new one, keeping the old as ".1".
        if (std::string(reader.file) == "beefbowl.log") {
            engine::RotatingLogFile log(p, 1 << 20);
            log.write("a line");
            EXPECT_EQ(fs::file_size(p), 7u);
            EXPECT_EQ(fs::file_size(p + ".1"), 2ull << 30);
        } else {
            EXPECT_TRUE(reader.refuses(p));
        }
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1));
        // Nothing is lost: the file is where it was, or kept aside whole.
        EXPECT_NE(listing().find(":" + std::to_string(2ull << 30)), std::string::npos) << listing();
        for (const auto& e : fs::directory_iterator(root)) fs::remove(e.path());
    }
}

// After a property list's end only white space, comments and processing instructions may
// stand; bytes beyond them are damage, and so is anything after the four numbers of the
// window's place.
TEST_F(ReadCheckTest, TextAfterTheEndIsDamageNotPadding) {
    const std::string plist =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<plist version=\"1.0\"><dict><key>a</key><integer>1</integer></dict></plist>\n";
    struct Case {
        const char* file;
        std::string text;
        bool reads;
    } cases[] = {
        {"data.plist", plist, true},
        {"data.plist", plist + "\n<!-- a note -->\n<?pi?>\t\n", true},
        {"data.plist", plist + std::string(4096, '\0'), false},
        {"data.plist", plist + plist, false},
        {"data.plist", plist + "x", false},
        {"data.plist", plist + "<!-- never closed", false},
        {"window.txt", "10 20 800 600\n", true},
        {"window.txt", "10 20 800 600\n" + std::string(100, '\0'), false},
        {"window.txt", "10 20 800 600" + std::string(300, ' '), false},  // past its limit
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + ": " + c.text.substr(c.text.size() > 30 ? c.text.size() - 30 : 0));
        const std::string p = path(c.file);
        std::ofstream(p, std::ios::binary | std::ios::trunc) << c.text;
        for (const auto& reader : kReaders) {
            if (std::string(reader.file) == c.file) {
                EXPECT_EQ(!reader.refuses(p), c.reads);
            }
        }
    }
    // Stored settings with damage after their end are kept aside whole; what reads is kept.
    const std::string settings = path("UserDefault.plist");
    std::ofstream(settings, std::ios::binary) << plist << std::string(64, '\0');
    EXPECT_EQ(engine::UserDefault(settings).getIntegerForKey("a", -1), 1);
    EXPECT_NE(listing().find(".corrupt-"), std::string::npos) << listing();
}
