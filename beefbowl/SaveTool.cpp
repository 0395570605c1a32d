/*
 * Checks, exports or imports a save while holding the data folder's lock. A file is first tested
 * by DataManager's own check; for a summary or an import it is then loaded into the DataManager
 * singleton from a scratch copy. That load redirects the Director's search and writable paths, so
 * import has to point the writable path at the data folder before it saves. Export copies the
 * bytes without loading them.
 */
#include "SaveTool.h"

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <ostream>
#include "DataManager.h"
#include "engine/Director.h"
#include "engine/DirectoryLock.h"
#include "engine/FileUtils.h"

namespace fs = std::filesystem;

namespace {
constexpr int kRefused = 1;
constexpr int kFolderInUse = 3;

struct SaveFiles {
    std::string save, backup;
};

// dir must end with a slash, as the name is appended directly.
SaveFiles saveFilesIn(const std::string& dir) {
    std::string save = dir + DataManager::kSaveFile;
    return {save, engine::FileUtils::backupPathFor(save)};
}

// A scratch folder that goes when the tool is done; the player's folder is only read.
class ScratchFolder {
public:
    ScratchFolder() {
        // mkdtemp replaces the XXXXXX in the string's own buffer. When it fails, path_ stays
        // empty, which loadCopy reports as a failure and the destructor takes as nothing to
        // remove.
        std::string tmpl = (fs::temp_directory_path() / "beefbowl-save-XXXXXX").string();
        if (mkdtemp(tmpl.data())) path_ = tmpl + "/";
    }
    ~ScratchFolder() {
        std::error_code ec;
        // The error_code overload reports a failed removal through ec instead of throwing out of
        // the destructor.
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// The game's own loading, run on a copy of `file` in a scratch folder; false when the copy
// cannot be made. The DataManager then holds the state the game would play from.
bool loadCopy(const std::string& file, const ScratchFolder& scratch, const std::vector<std::string>& searchPaths) {
    auto bytes = engine::FileUtils::readRegularFile(file, engine::ReadLimit::kSave);
    if (scratch.path().empty() || !bytes) return false;
    if (!engine::FileUtils::writeFileAtomically(scratch.path() + DataManager::kSaveFile, *bytes)) return false;
    auto& files = engine::Director::getInstance()->getFileUtils();
    // Both paths are set before the load, and the old instance is dropped so that the load does
    // not start from its state.
    files.setSearchPaths(searchPaths);
    files.setWritablePath(scratch.path());
    DataManager::destroyInstance();
    DataManager::getInstance()->load();
    return true;
}

void printSummary(const DataManager& data, std::ostream& out) {
    int developed = 0;
    for (int area = 0; area < DataManager::kAreaCount; ++area) developed += data.getAreaNum(area) > 0;
    out << "  money " << data.getFormatCoinNum() << ", deposit " << data.getFormatDeposit() << '\n'
        << "  dishes developed " << developed << " of " << DataManager::kAreaCount << '\n'
        << "  girls met " << data.getOpenedGirlNum() << " of " << DataManager::kGirlCount << '\n';
    int64_t started = data.getShowStoryDate(0);
    if (started > 0) {
        // The first day counts as day 1: a start 100000 seconds ago gives 100000 / 86400 = 1, plus
        // 1, so 2 days. A start in the future, as after the clock was set back, can give zero or
        // less and is shown as 1.
        int64_t days = (engine::timeNow() - started) / 86400 + 1;
        out << "  days played " << (days > 0 ? days : 1) << " (since " << data.getStartDate() << ")\n";
    } else {
        out << "  days played 0 (the tutorial is not finished)\n";
    }
}

// The first of the save and its backup that reads, as the game would load it; empty: none.
std::string readableSave(const SaveFiles& files) {
    // The order matters: the backup is tried only when the save does not read.
    for (const std::string& f : {files.save, files.backup}) {
        if (DataManager::checkSaveFile(f).empty()) return f;
    }
    return {};
}

int check(const SaveToolRequest& r, std::ostream& out) {
    SaveFiles files = saveFilesIn(r.dataDir);
    bool saveReads = false;
    for (const auto& [label, path] : {std::pair{"save  ", files.save}, std::pair{"backup", files.backup}}) {
        std::string problem = fs::exists(path) ? DataManager::checkSaveFile(path) : "is missing";
        out << label << ' ' << path << ": " << (problem.empty() ? "reads" : problem) << '\n';
        // Only the main save decides the status. With a damaged save and a good backup the summary
        // of the backup is printed, yet the exit status is 1.
        if (path == files.save) saveReads = problem.empty();
    }
    std::string readable = readableSave(files);
    if (readable.empty()) {
        out << "no save to play from: the game starts anew\n";
        return kRefused;
    }
    ScratchFolder scratch;
    if (!loadCopy(readable, scratch, r.searchPaths)) return kRefused;
    out << "the game plays from " << readable << ":\n";
    printSummary(*DataManager::getInstance(), out);
    return saveReads ? 0 : kRefused;
}

// What stands at `path` when it is neither a regular file nor missing; empty otherwise.
std::string obstacleAt(const std::string& path) {
    struct stat st {};
    // lstat does not follow a link, so a link is reported as one even when it leads to a regular
    // file. A failing lstat, as for a new name, counts as no obstacle.
    if (::lstat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return {};
    if (S_ISLNK(st.st_mode)) return "a symbolic link";
    if (S_ISDIR(st.st_mode)) return "a folder";
    if (S_ISFIFO(st.st_mode)) return "a FIFO";
    if (S_ISSOCK(st.st_mode)) return "a socket";
    return "a device";
}

// Whether `path` is, or would become, one of the game's own files in the data folder.
bool isGameFile(const std::string& path, const std::string& dataDir) {
    struct stat target {};
    bool exists = ::stat(path.c_str(), &target) == 0;
    std::error_code ec;
    fs::path file(path);
    // equivalent compares the folders themselves, so another spelling of the data folder's path is
    // recognised. Together with the name test this also catches a game file that does not exist
    // yet.
    bool inDataDir = fs::equivalent(fs::absolute(file, ec).parent_path(), dataDir, ec);
    for (const auto& name : DataManager::gameFiles()) {
        struct stat own {};
        if (inDataDir && file.filename() == name) return true;
        // The same device and inode mean the same file, which finds a game file reached through a
        // hard link or another path.
        if (exists && ::stat((dataDir + name).c_str(), &own) == 0 && own.st_dev == target.st_dev &&
            own.st_ino == target.st_ino)
            return true;
    }
    return false;
}

// Only a regular file or a new name is written: the copy replaces a file by renaming over
// it, which would replace a link, a FIFO or a device node just the same.
int exportSave(const SaveToolRequest& r, std::ostream& out, std::ostream& err) {
    if (std::string what = obstacleAt(r.argument); !what.empty()) {
        err << "beefbowl: " << r.argument << " is " << what << ", not a file; nothing exported, it is left as it is\n";
        return kRefused;
    }
    if (isGameFile(r.argument, r.dataDir)) {
        err << "beefbowl: " << r.argument << " is one of the game's own files; nothing exported\n";
        return kRefused;
    }
    std::string readable = readableSave(saveFilesIn(r.dataDir));
    if (readable.empty()) {
        err << "beefbowl: no readable save in " << r.dataDir << "; nothing exported\n";
        return kRefused;
    }
    std::error_code ec;
    // Asked before the write, as the file exists in either case afterwards.
    const bool overwriting = fs::exists(fs::symlink_status(r.argument, ec));
    auto bytes = engine::FileUtils::readRegularFile(readable, engine::ReadLimit::kSave);
    if (!bytes || !engine::FileUtils::writeFileAtomically(r.argument, *bytes)) {
        err << "beefbowl: cannot write " << r.argument << "\n";
        return kRefused;
    }
    out << "exported " << readable << " to " << r.argument
        << (overwriting ? "; the file that was there is replaced" : "") << '\n';
    return 0;
}

int importSave(const SaveToolRequest& r, std::ostream& out, std::ostream& err) {
    // The tests up to the tutorial flag use the given file and its scratch copy, so a refusal
    // there leaves the current save as it was.
    if (std::string problem = DataManager::checkSaveFile(r.argument); !problem.empty()) {
        err << "beefbowl: " << r.argument << ' ' << problem << "; the save in " << r.dataDir << " is unchanged\n";
        return kRefused;
    }
    ScratchFolder scratch;
    if (!loadCopy(r.argument, scratch, r.searchPaths)) {
        err << "beefbowl: cannot copy " << r.argument << "; the save is unchanged\n";
        return kRefused;
    }
    auto* data = DataManager::getInstance();
    if (!data->getTutorialEndFlg()) {
        err << "beefbowl: " << r.argument << " is a save of an unfinished tutorial; the save is unchanged\n";
        return kRefused;
    }
    // The game's own save: the current file becomes the backup when it still reads.
    engine::Director::getInstance()->getFileUtils().setWritablePath(r.dataDir);
    // Without the switch of the writable path above, this would write into the scratch folder,
    // which is removed on return.
    data->save();
    if (data->getSaveFailedFlg()) {
        err << "beefbowl: cannot write the save in " << r.dataDir << "\n";
        return kRefused;
    }
    SaveFiles files = saveFilesIn(r.dataDir);
    out << "imported " << r.argument << " into " << files.save << "; the previous save, if any, is "
        << files.backup << '\n';
    printSummary(*data, out);
    return 0;
}
}  // namespace

int runSaveTool(const SaveToolRequest& request, std::ostream& out, std::ostream& err) {
    std::error_code ec;
    // Import goes on without this test; the other two commands would have nothing to read.
    if (request.command != "import" && !fs::is_directory(request.dataDir, ec)) {
        err << "beefbowl: there is no data folder " << request.dataDir << "\n";
        return kRefused;
    }
    // Lives until the function returns, so the lock covers the command and the dropping of the
    // DataManager after it.
    engine::DirectoryLock lock(request.dataDir);
    if (lock.heldByAnother()) {
        err << "beefbowl: a game is using the data folder " << request.dataDir << "; close it first\n";
        return kFolderInUse;
    }
    // Any other command runs as import; parseOptions lets only the three names through.
    int status = request.command == "check"    ? check(request, out)
                 : request.command == "export" ? exportSave(request, out, err)
                                               : importSave(request, out, err);
    DataManager::destroyInstance();
    return status;
}
