#pragma once
// Resource lookup through search paths, the writable directory, and crash-safe writes.
#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>
#include "engine/Value.h"

namespace engine {

// The system calls of an atomic write, one member per call, so a test can fail or stop a
// write at any single one of them. Each behaves as its POSIX namesake.
struct FileCalls {
    std::function<int(std::string& pattern)> createTemporary;  // mkstemp
    std::function<int(int fd, mode_t mode)> changeMode;        // fchmod
    std::function<ssize_t(int fd, const char* data, size_t size)> write;
    std::function<int(int fd)> sync;  // fsync
    std::function<int(int fd)> close;
    std::function<int(const std::string& from, const std::string& to)> rename;
    std::function<int(const std::string& path)> unlink;
    std::function<int(const std::string& dir)> openDirectory;  // open(O_RDONLY | O_DIRECTORY)
    // link; empty (or failing) where the file system has no hard links
    std::function<int(const std::string& from, const std::string& to)> link;

    static const FileCalls& system();
};

// How large each kind of file may be. The one check every read makes (FileUtils::openRegularFile)
// refuses a larger file unread, so a file grown to gigabytes costs neither time nor memory.
struct ReadLimit {
    static constexpr uint64_t kSave = 1 << 20;          // the save, its backup, a save to import (a few KB)
    static constexpr uint64_t kSettings = 1 << 20;      // the stored settings
    static constexpr uint64_t kWindowPlace = 256;       // "window.txt": four numbers
    static constexpr uint64_t kAdPicture = 8 << 20;     // a house-ad picture: as large as its download may be
    static constexpr uint64_t kResource = 64 << 20;     // pictures, the sheet, master data, scenarios
    static constexpr uint64_t kRecording = 256 << 20;   // also the largest size limit a recording may be given
};

class FileUtils {
public:
    // Directories searched in order for relative names ("mob/mob_00.png").
    void setSearchPaths(std::vector<std::string> paths);
    void addSearchPath(const std::string& path);
    const std::vector<std::string>& getSearchPaths() const { return searchPaths_; }

    // The first existing match of a relative name; absolute names are returned when they
    // exist. Empty when nothing matches, and the name is recorded as a miss.
    std::string fullPathForFilename(const std::string& name) const;
    bool isFileExist(const std::string& name) const;  // does not record a miss

    // Absolute and ends with "/". Created on first use. A relative directory is taken from
    // the working directory once, when it is set: the game's own files are then never looked
    // up in the resource folders.
    std::string getWritablePath() const;
    void setWritablePath(const std::string& dir);
    // dir taken from the working directory when relative, ending with "/".
    static std::string absoluteDirectory(const std::string& dir);
    // Asked by every write into the writable directory, and before the directory is made
    // again: whether the folder at its path is still the one the game holds (the desktop's
    // folder lock). Once it is not, nothing is written under that path any more, since
    // another game may hold what stands there now. Empty: always.
    void setWritableFolderCheck(std::function<bool()> stillOurs) { writableCheck_ = std::move(stillOurs); }
    // False (said once in the log) for a path inside a writable directory that is no longer
    // the game's.
    bool mayWriteAt(const std::string& path) const;

    std::optional<std::string> getDataFromFile(const std::string& name,
                                               uint64_t maxBytes = ReadLimit::kResource) const;
    std::string getStringFromFile(const std::string& name) const;

    // Property lists; an unreadable or mistyped file gives an empty map or vector.
    ValueMap getValueMapFromFile(const std::string& name) const;
    ValueVector getValueVectorFromFile(const std::string& name) const;
    std::optional<Value> getValueFromFile(const std::string& name, uint64_t maxBytes = ReadLimit::kResource) const;

    // Writes the whole file so that a crash or a failed write never leaves it half
    // written: temporary file in the same directory, flush, fsync, rename over the target,
    // fsync of the directory. False on failure, the old file untouched.
    // With keepBackup, the file before this write survives as backupPathFor(path): once the
    // new file is synced, the current one gets the backup's name as a second name (a hard
    // link moved over the old backup), then the new file is renamed into place. One write,
    // and at every moment both names hold a whole file. Where hard links are refused the
    // current file is copied to the backup first, as a write of its own.
    static bool writeFileAtomically(const std::string& path, const std::string& bytes);
    static bool writeFileAtomically(const FileCalls& calls, const std::string& path, const std::string& bytes,
                                    bool keepBackup = false);
    // Through this instance's calls.
    bool writeFile(const std::string& path, const std::string& bytes, bool keepBackup = false) const;
    bool writeValueMapToFile(const ValueMap& map, const std::string& path, bool keepBackup = false) const;
    static std::string backupPathFor(const std::string& path) { return path + ".bak"; }
    // Removes what an interrupted atomic write of path left behind. A write interrupted
    // between its two renames leaves the file and its backup as one file under two names:
    // the backup becomes a copy of its own again, so damage to one cannot reach the other.
    static void removeStaleTemporaries(const std::string& path);

    // The one check before any file is read: it must be a regular file (or a link to one) of
    // at most maxBytes. Opened without blocking, so a FIFO, a device or a socket in its place
    // never stalls the game. The open descriptor (the caller closes it), or -1 with errno:
    // ENOENT and the like as open(2) sets them, EINVAL when it is not a regular file, EFBIG
    // when it is larger than maxBytes (both with a warning).
    static int openRegularFile(const std::string& path, uint64_t maxBytes);
    // The whole content of a file that passes the check; a file that grows past maxBytes
    // while it is read is refused too (EFBIG).
    static std::optional<std::string> readRegularFile(const std::string& path, uint64_t maxBytes);
    // Whether the check would let the file be read.
    static bool isReadableFile(const std::string& path, uint64_t maxBytes);
    // Something that is not a regular file (a directory, a FIFO, a socket, a device) stands
    // where a file is to be written.
    static bool isObstacle(const std::string& path);
    // Renames what is at path to path + ".corrupt-" + stamp (a number added when that name is
    // taken) so it is kept for rescue; the new name, or nothing when the rename failed.
    static std::optional<std::string> moveAside(const std::string& path, int64_t stamp);

    // The calls writes through this instance make; tests replace them to inject faults.
    void setFileCalls(FileCalls calls) { calls_ = std::move(calls); }
    const FileCalls& getFileCalls() const { return calls_; }

    // Plain names of the regular files in a directory, sorted.
    static std::vector<std::string> listFiles(const std::string& dir);

    // Lookups that found no file, for the "nothing missing" checks.
    const std::set<std::string>& getMissedLookups() const { return missed_; }
    void clearMissedLookups() { missed_.clear(); }

private:
    std::vector<std::string> searchPaths_;
    mutable std::string writablePath_;
    std::function<bool()> writableCheck_;
    mutable bool writableLostTold_ = false;
    mutable std::set<std::string> missed_;
    FileCalls calls_ = FileCalls::system();
};

}  // namespace engine
