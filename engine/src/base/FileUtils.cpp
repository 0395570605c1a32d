/*
 * Finds files through the search paths, reads them under a size limit, and replaces them by rename
 * so that readers meet either the old or the new content. Reads by name go through
 * fullPathForFilename to readRegularFile, and property lists are parsed from those bytes.
 * writeFile first asks mayWriteAt whether the writable folder may still be used, then hands over
 * to writeFileAtomically, which takes its system calls from a FileCalls table. The static
 * functions skip that question. A failed readRegularFile leaves its reason in errno, which
 * copyToBackup depends on.
 */
#include "engine/FileUtils.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/DataHome.h"
#include "engine/Log.h"
#include "engine/Plist.h"

namespace engine {

namespace {

// stat follows links, so a link to a regular file counts and a dangling one does not.
bool isRegularFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string withSlash(std::string dir) {
    // Empty stays empty: a slash added to it would name the root folder.
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir;
}

// mkdir -p; true when the directory exists afterwards.
bool makeDirectories(const std::string& dir) {
    if (dir.empty()) return false;
    std::string partial;
    size_t pos = 0;
    while (pos != std::string::npos) {
        // Searching from pos + 1 steps over a leading slash: "/a/b" makes "/a", then "/a/b".
        size_t next = dir.find('/', pos + 1);
        partial = dir.substr(0, next);
        if (!partial.empty() && partial != "/" && ::mkdir(partial.c_str(), 0755) != 0 && errno != EEXIST)
            return false;
        pos = next;
    }
    // EEXIST is also what mkdir reports for a plain file of that name, so the last word is whether
    // a directory is there.
    struct stat st {};
    return ::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Only for code that never names one (the game's hosts always do).
std::string defaultWritableDirectory() { return dataHomeFolder("beefbowl").value_or("./beefbowl-data/"); }



// A write may take fewer bytes than offered. The loop then offers the rest: with 4 of 10 bytes
// taken, the next call gets 6 bytes from offset 4.
bool writeAll(const FileCalls& calls, int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = calls.write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            // A signal came before anything was written; the same bytes are offered again.
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// "/data/a.plist" gives "/data", "/a.plist" gives "/", and a bare "a.plist" gives ".".
std::string directoryOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
}

std::string baseNameOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The slower way to a backup: reads the current file whole and writes it under the backup's name
// by an atomic write of its own, so an older backup stays until the copy is complete.
bool copyToBackup(const FileCalls& calls, const std::string& path) {
    auto current = FileUtils::readRegularFile(path, ReadLimit::kResource);
    if (!current) return errno == ENOENT;  // nothing to keep yet
    return FileUtils::writeFileAtomically(calls, FileUtils::backupPathFor(path), *current);
}

// The current file takes the backup's name too: a hard link under a temporary name, moved
// over the old backup. The file's own name keeps it until the new file replaces it.
bool linkToBackup(const FileCalls& calls, const std::string& path) {
    if (!calls.link) return copyToBackup(calls, path);
    const std::string backup = FileUtils::backupPathFor(path);
    // link cannot replace an existing file, hence the second name. It starts with the backup's
    // name and ".tmp-" so that removeStaleTemporaries finds it after an interruption.
    const std::string second = backup + ".tmp-link";
    int linked = calls.link(path, second);
    // A link left by an earlier run may still have this name; it is removed and the link tried
    // once more.
    if (linked != 0 && errno == EEXIST && calls.unlink(second) == 0) linked = calls.link(path, second);
    if (linked != 0) {
        if (errno == ENOENT) return true;  // nothing to keep yet
        return copyToBackup(calls, path);  // no hard links here
    }
    if (calls.rename(second, backup) == 0) return true;
    // The unlink may change errno, and the caller logs the rename's reason.
    const int error = errno;
    calls.unlink(second);
    errno = error;
    return false;
}

}  // namespace

void FileUtils::setSearchPaths(std::vector<std::string> paths) {
    searchPaths_.clear();
    // Going through addSearchPath gives each folder its slash and drops repeats, the first one
    // keeping its place. Earlier folders win when a file is in several.
    for (auto& p : paths) addSearchPath(p);
}

void FileUtils::addSearchPath(const std::string& path) {
    // The slash is added before comparing, so "res" and "res/" are one entry.
    std::string dir = withSlash(path);
    if (std::find(searchPaths_.begin(), searchPaths_.end(), dir) == searchPaths_.end())
        searchPaths_.push_back(dir);
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty()) return {};
    if (name.front() == '/') {
        if (isRegularFile(name)) return name;
    } else if (searchPaths_.empty()) {
        if (isRegularFile(name)) return name;
    } else {
        for (const auto& dir : searchPaths_) {
            std::string candidate = dir + name;
            if (isRegularFile(candidate)) return candidate;
        }
    }
    // Names that were not found are collected here; an empty name is not.
    missed_.insert(name);
    return {};
}

// Looks in the same places as fullPathForFilename, but a miss is not added to missed_.
bool FileUtils::isFileExist(const std::string& name) const {
    if (name.empty()) return false;
    if (name.front() == '/' || searchPaths_.empty()) return isRegularFile(name);
    return std::any_of(searchPaths_.begin(), searchPaths_.end(),
                       [&](const std::string& dir) { return isRegularFile(dir + name); });
}

std::string FileUtils::getWritablePath() const {
    // The default is chosen on first use and kept as an absolute path, so a later change of the
    // working directory does not move the store.
    if (writablePath_.empty()) writablePath_ = absoluteDirectory(defaultWritableDirectory());
    const std::string& dir = writablePath_;
    if (!mayWriteAt(dir)) return dir;  // never made again without its lock
    // The path is returned even when the folder cannot be made; a write into it then fails and
    // logs by itself.
    if (!makeDirectories(dir.size() > 1 ? dir.substr(0, dir.size() - 1) : dir))
        logWarning("cannot create the writable directory %s: %s", dir.c_str(), std::strerror(errno));
    return dir;
}

std::string FileUtils::absoluteDirectory(const std::string& dir) {
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(dir, ec);
    if (ec) {
        logWarning("cannot make %s absolute: %s", dir.c_str(), ec.message().c_str());
        return withSlash(dir);
    }
    // Normalising works on the text alone, without looking at links: "/a/./b/../c" becomes
    // "/a/c/".
    return withSlash(absolute.lexically_normal().string());
}

bool FileUtils::mayWriteAt(const std::string& path) const {
    // Only paths under the writable folder are subject to the check. The comparison is by text, so
    // they must start with the folder as getWritablePath spells it; its closing slash keeps
    // "/data/game2/x" from matching "/data/game/".
    if (!writableCheck_ || writablePath_.empty() || path.rfind(writablePath_, 0) != 0) return true;
    if (writableCheck_()) return true;
    // The warning is given once, however many writes are refused afterwards.
    if (!writableLostTold_) {
        writableLostTold_ = true;
        logWarning("the data folder %s was moved or deleted while the game ran; nothing more is saved there",
                   writablePath_.c_str());
    }
    return false;
}

// An empty dir hands the choice back to getWritablePath, which picks the default again.
void FileUtils::setWritablePath(const std::string& dir) { writablePath_ = dir.empty() ? dir : absoluteDirectory(dir); }

std::optional<std::string> FileUtils::getDataFromFile(const std::string& name, uint64_t maxBytes) const {
    std::string path = fullPathForFilename(name);
    if (path.empty()) return std::nullopt;
    return readRegularFile(path, maxBytes);
}

// A missing file and an empty one look the same here; use getDataFromFile to tell them apart.
std::string FileUtils::getStringFromFile(const std::string& name) const {
    return getDataFromFile(name).value_or(std::string());
}

std::optional<Value> FileUtils::getValueFromFile(const std::string& name, uint64_t maxBytes) const {
    auto data = getDataFromFile(name, maxBytes);
    if (!data) return std::nullopt;
    auto value = plist::parse(*data);
    if (!value) logWarning("cannot parse the property list %s", name.c_str());
    return value;
}

ValueMap FileUtils::getValueMapFromFile(const std::string& name) const {
    auto value = getValueFromFile(name);
    // A list or a single value at the top level gives an empty map, just like a missing file.
    if (!value || value->getType() != Value::Type::Map) return {};
    // The parsed value is local to this call, so its map can be moved out rather than copied.
    return std::move(value->asValueMap());
}

ValueVector FileUtils::getValueVectorFromFile(const std::string& name) const {
    auto value = getValueFromFile(name);
    if (!value || value->getType() != Value::Type::Vector) return {};
    return std::move(value->asValueVector());
}

const FileCalls& FileCalls::system() {
    // The entries are matched to the members of FileCalls by position. Several have the same
    // signature, such as sync and close or rename and link, so a swapped pair would still compile.
    static const FileCalls calls{
        [](std::string& pattern) { return ::mkstemp(pattern.data()); },
        [](int fd, mode_t mode) { return ::fchmod(fd, mode); },
        [](int fd, const char* data, size_t size) { return ::write(fd, data, size); },
        [](int fd) { return ::fsync(fd); },
        [](int fd) { return ::close(fd); },
        [](const std::string& from, const std::string& to) { return ::rename(from.c_str(), to.c_str()); },
        [](const std::string& path) { return ::unlink(path.c_str()); },
        [](const std::string& dir) { return ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); },
        [](const std::string& from, const std::string& to) { return ::link(from.c_str(), to.c_str()); },
    };
    return calls;
}

bool FileUtils::writeFileAtomically(const std::string& path, const std::string& bytes) {
    return writeFileAtomically(FileCalls::system(), path, bytes);
}

// Writes and syncs a temporary file, then renames it over path; until that rename the old file is
// untouched. A false result mostly means the old content is still there, but when only the
// folder's open or sync failed, the new content is already in place.
bool FileUtils::writeFileAtomically(const FileCalls& calls, const std::string& path, const std::string& bytes,
                                    bool keepBackup) {
    if (path.empty() || path.back() == '/') return false;
    const std::string dir = directoryOf(path);

    // The temporary lies in the same folder because rename cannot cross file systems. The call
    // fills in the X's, so temp holds the real name afterwards.
    std::string temp = path + ".tmp-XXXXXX";
    int fd = calls.createTemporary(temp);
    if (fd < 0) {
        logWarning("cannot create a temporary file beside %s: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    struct stat old {};
    // mkstemp makes a file only its owner can use, so the old file's permission bits are carried
    // over; a new file gets 0644.
    mode_t mode = ::stat(path.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644;
    // The data must reach the disk before the rename, or a power cut could leave the name on an
    // incomplete file. The chain stops at the first failure, so errno belongs to that step.
    bool ok = calls.changeMode(fd, mode) == 0 && writeAll(calls, fd, bytes) && calls.sync(fd) == 0;
    int savedErrno = errno;
    // close can report a write error that came late, so it counts as a failure too; an earlier
    // error keeps its own errno.
    if (calls.close(fd) != 0 && ok) {
        ok = false;
        savedErrno = errno;
    }
    // The backup is made only once the new bytes are complete, right before the rename. If it
    // fails, the save still goes on.
    if (ok && keepBackup && !linkToBackup(calls, path))
        logWarning("cannot keep a backup of %s: %s", path.c_str(), std::strerror(errno));
    if (ok && calls.rename(temp, path) != 0) {
        ok = false;
        savedErrno = errno;
    }
    if (!ok) {
        calls.unlink(temp);
        logWarning("cannot write %s: %s", path.c_str(), std::strerror(savedErrno));
        return false;
    }
    // The rename is durable only once the directory entry is on disk.
    int dirFd = calls.openDirectory(dir);
    if (dirFd < 0) {
        logWarning("cannot open %s to sync it: %s", dir.c_str(), std::strerror(errno));
        return false;
    }
    // Some file systems do not support syncing a directory and answer EINVAL or ENOTSUP; that is
    // not held against the write.
    bool synced = calls.sync(dirFd) == 0 || errno == EINVAL || errno == ENOTSUP;
    if (!synced) logWarning("cannot sync %s: %s", dir.c_str(), std::strerror(errno));
    calls.close(dirFd);
    return synced;
}

bool FileUtils::writeFile(const std::string& path, const std::string& bytes, bool keepBackup) const {
    if (!mayWriteAt(path)) return false;
    return writeFileAtomically(calls_, path, bytes, keepBackup);
}

bool FileUtils::writeValueMapToFile(const ValueMap& map, const std::string& path, bool keepBackup) const {
    std::string xml = plist::toXml(Value(map));
    // Without any text nothing is written, so an existing file is not replaced by an empty one.
    if (xml.empty()) return false;
    return writeFile(path, xml, keepBackup);
}

// Must not run while path is being written: it would delete the temporary file of that write.
void FileUtils::removeStaleTemporaries(const std::string& path) {
    const std::string dir = directoryOf(path);
    const std::string name = baseNameOf(path);
    // These cover the temporaries of the file and of its backup, and the second name used by
    // linkToBackup.
    const std::string prefixes[] = {name + ".tmp-", backupPathFor(name) + ".tmp-"};
    for (const auto& entry : listFiles(dir)) {
        bool stale = std::any_of(std::begin(prefixes), std::end(prefixes),
                                 [&](const std::string& prefix) { return entry.rfind(prefix, 0) == 0; });
        if (stale && ::unlink((dir + "/" + entry).c_str()) == 0)
            log("removed %s/%s left by an interrupted write", dir.c_str(), entry.c_str());
    }
    // A stop between linkToBackup and the final rename leaves both names on one inode, where
    // damage to one is damage to both. The atomic write gives the backup a file of its own.
    struct stat file {}, backup {};
    if (::stat(path.c_str(), &file) == 0 && ::stat(backupPathFor(path).c_str(), &backup) == 0 &&
        file.st_dev == backup.st_dev && file.st_ino == backup.st_ino) {
        auto bytes = readRegularFile(path, ReadLimit::kResource);
        if (bytes && writeFileAtomically(backupPathFor(path), *bytes))
            log("%s had the same file as its backup after an interrupted write; copied", path.c_str());
    }
}

namespace {
// openRegularFile, handing on what fstat told of the file opened.
int openRegularFileStat(const std::string& path, uint64_t maxBytes, struct stat& st) {
    // Non-blocking, so that opening a FIFO does not wait for a writer; fstat then tells
    // what was opened.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return -1;
    int refusal = 0;
    if (::fstat(fd, &st) != 0) refusal = errno;
    else if (!S_ISREG(st.st_mode)) refusal = EINVAL;
    else if (static_cast<uint64_t>(st.st_size) > maxBytes) refusal = EFBIG;
    if (refusal == 0) return fd;
    ::close(fd);
    if (refusal == EINVAL) logWarning("%s is not a regular file; not read", path.c_str());
    if (refusal == EFBIG)
        logWarning("%s is larger than %llu bytes; not read", path.c_str(), static_cast<unsigned long long>(maxBytes));
    // Set last, because closing and logging may change errno.
    errno = refusal;
    return -1;
}
}  // namespace

// The descriptor belongs to the caller, who must close it; -1 means failure, with the reason in
// errno.
int FileUtils::openRegularFile(const std::string& path, uint64_t maxBytes) {
    struct stat st {};
    return openRegularFileStat(path, maxBytes, st);
}

bool FileUtils::isReadableFile(const std::string& path, uint64_t maxBytes) {
    // Opening the file also proves the permission to read it, which a stat would not.
    int fd = openRegularFile(path, maxBytes);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

std::optional<std::string> FileUtils::readRegularFile(const std::string& path, uint64_t maxBytes) {
    struct stat st {};
    int fd = openRegularFileStat(path, maxBytes, st);
    if (fd < 0) return std::nullopt;
    std::string data;
    // The size from fstat only reserves memory; the loop reads to the actual end, as the file may
    // change meanwhile.
    data.reserve(static_cast<size_t>(st.st_size));
    char buf[64 * 1024];
    while (true) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        // The limit is checked again on the bytes read, since the file can grow after fstat.
        if (n > 0 && data.size() + static_cast<size_t>(n) > maxBytes) {
            logWarning("%s grew past %llu bytes while it was read; not read", path.c_str(),
                       static_cast<unsigned long long>(maxBytes));
            // Posing as a failed read sends this case through the same clean-up below.
            n = -1;
            errno = EFBIG;
        }
        if (n <= 0) {
            int readErrno = errno;
            ::close(fd);
            // Zero is the end of the file, so an empty file gives an empty string rather than
            // nothing.
            if (n == 0) return data;
            errno = readErrno;
            return std::nullopt;
        }
        data.append(buf, static_cast<size_t>(n));
    }
}

// True for a folder, FIFO, socket or device; a path with nothing there is no obstacle.
bool FileUtils::isObstacle(const std::string& path) {
    struct stat st {};
    // A link is replaced by the write like a file; only what a rename cannot replace, or
    // should not silently destroy, stands in the way.
    return ::lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode);
}

std::optional<std::string> FileUtils::moveAside(const std::string& path, int64_t stamp) {
    const std::string base = path + ".corrupt-" + std::to_string(stamp);
    std::string aside = base;
    struct stat st {};
    // rename would replace a file already kept aside, so a free name is looked for first:
    // "a.corrupt-5", then "a.corrupt-5-1", "a.corrupt-5-2". lstat makes a dangling link count as
    // taken.
    for (int n = 1; ::lstat(aside.c_str(), &st) == 0; ++n) aside = base + "-" + std::to_string(n);
    if (::rename(path.c_str(), aside.c_str()) != 0) return std::nullopt;
    return aside;
}

std::vector<std::string> FileUtils::listFiles(const std::string& dir) {
    std::vector<std::string> names;
    DIR* d = ::opendir(dir.c_str());
    // A folder that cannot be opened gives the same empty list as one without files.
    if (!d) return names;
    const std::string base = withSlash(dir);
    while (dirent* entry = ::readdir(d)) {
        std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        // Some file systems do not tell the type in the entry; then stat decides.
        bool regular = entry->d_type == DT_REG || (entry->d_type == DT_UNKNOWN && isRegularFile(base + name));
        // A link is listed when its target is a regular file.
        if (entry->d_type == DT_LNK) regular = isRegularFile(base + name);
        if (regular) names.push_back(std::move(name));
    }
    ::closedir(d);
    // readdir promises no order; sorting makes the result repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace engine
