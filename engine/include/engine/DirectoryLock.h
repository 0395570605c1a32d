#pragma once
// One game per data folder: an advisory lock (flock) on the writable directory, held for as
// long as the object lives. Two games on one folder would each overwrite the other's saves.
#include <string>

namespace engine {

class DirectoryLock {
public:
    // Creates the directory when missing and tries the lock at once, without waiting.
    explicit DirectoryLock(const std::string& dir);
    ~DirectoryLock();
    DirectoryLock(const DirectoryLock&) = delete;
    DirectoryLock& operator=(const DirectoryLock&) = delete;

    // Another process holds the lock: this one must leave the folder alone. A folder that
    // cannot be locked at all (no such support) is not held by another and is logged only.
    bool heldByAnother() const { return heldByAnother_; }
    bool locked() const { return fd_ >= 0; }
    // The folder at the path is still the one locked (same device and inode). False once it
    // was moved or deleted while the game ran: the lock no longer keeps a second game off
    // whatever stands at the path now. True when nothing was locked.
    bool stillAtPath() const;

private:
    std::string dir_;
    int fd_ = -1;
    bool heldByAnother_ = false;
};

}  // namespace engine
