// The save, its backup and a save to import pass the one check of kind and size before they
// are read: what fails it, or holds more than the property list, is damage, kept aside.
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <csignal>
#include "DataManagerFixture.h"

namespace fs = std::filesystem;

namespace {

std::string slurpFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class SaveReadCheckTest : public DataManagerFixture {
protected:
    void SetUp() override {
        DataManagerFixture::SetUp();
        finishTutorial();
        dm->addCoinNum(Money(1000));
        dm->save();
        dm->save();  // the backup: 51000 coins
        dm->addCoinNum(Money(5000));
        dm->save();
        good = slurpFile(savePath());
    }

    std::vector<std::string> keptAside() {
        std::vector<std::string> out;
        for (const auto& entry : fs::directory_iterator(files().getWritablePath()))
            if (entry.path().filename().string().find(".corrupt-") != std::string::npos) out.push_back(entry.path());
        return out;
    }

    std::string good;
};

}  // namespace

TEST_F(SaveReadCheckTest, ASaveOfTheWrongKindOrSizeIsDamageAndTheBackupIsPlayed) {
    ::alarm(60);  // a read that waits fails the test instead of stalling the run
    struct Case {
        const char* what;
        std::function<void(const std::string&)> make;
        std::string check;  // what checkSaveFile says (the save tool's words)
        bool keptAside;     // moved aside whole, for rescue
    } cases[] = {
        {"a save followed by NUL bytes",
         [&](const std::string& p) {
             std::ofstream(p, std::ios::binary | std::ios::trunc) << good << std::string(4096, '\0');
         },
         "is damaged: it does not read as a property list dictionary", true},
        {"a save followed by a second document",
         [&](const std::string& p) { std::ofstream(p, std::ios::binary | std::ios::trunc) << good << good; },
         "is damaged: it does not read as a property list dictionary", true},
        {"2 GB (sparse)",
         [&](const std::string& p) {
             std::ofstream(p, std::ios::binary | std::ios::trunc) << good;
             fs::resize_file(p, 2ull << 30);
         },
         "is larger than any save can be", true},
        {"a FIFO", [](const std::string& p) { fs::remove(p), ::mkfifo(p.c_str(), 0644); }, "is not a regular file",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.make(savePath());
        const auto started = std::chrono::steady_clock::now();
        EXPECT_EQ(DataManager::checkSaveFile(savePath()), c.check);
        resetGameSingletons();
        dm = DataManager::getInstance();
        dm->load();
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2)) << "read past its limit";
        EXPECT_EQ(dm->getCoinNum(), 51000) << "the backup is played";
        auto aside = keptAside();
        EXPECT_EQ(aside.size(), c.keptAside ? 1u : 0u);
        for (const auto& a : aside) fs::remove(a);
        fs::remove(savePath());
        std::ofstream(savePath(), std::ios::binary) << good;
    }
    // White space and comments after the end are the format's own.
    std::ofstream(savePath(), std::ios::binary | std::ios::trunc) << good << "\n  <!-- kept -->\n\t";
    EXPECT_EQ(DataManager::checkSaveFile(savePath()), "");
    ::alarm(0);
}
