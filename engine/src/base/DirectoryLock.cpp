/*
 * Takes an exclusive flock on a folder, creating the folder first if needed, and keeps it through
 * one open descriptor until the object is destroyed.
 */
#include "engine/DirectoryLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "engine/Log.h"

namespace engine {

DirectoryLock::DirectoryLock(const std::string& dir) : dir_(dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        logWarning("cannot open the data folder %s to lock it: %s", dir.c_str(), std::strerror(errno));
        return;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        fd_ = fd;
        return;
    }
    // EWOULDBLOCK means the lock is held through another open descriptor; that case is only
    // flagged, not logged.
    heldByAnother_ = errno == EWOULDBLOCK;
    if (!heldByAnother_) logWarning("cannot lock the data folder %s: %s", dir.c_str(), std::strerror(errno));
    ::close(fd);
}

bool DirectoryLock::stillAtPath() const {
    if (fd_ < 0) return true;
    struct stat held {}, atPath {};
    if (::fstat(fd_, &held) != 0) return true;  // cannot tell; nothing says it moved
    // A folder deleted and made again has the same path but another inode, so both numbers are
    // compared.
    return ::stat(dir_.c_str(), &atPath) == 0 && held.st_dev == atPath.st_dev && held.st_ino == atPath.st_ino;
}

DirectoryLock::~DirectoryLock() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace engine
