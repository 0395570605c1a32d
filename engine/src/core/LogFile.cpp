#include "engine/LogFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include "engine/Log.h"

namespace engine {

RotatingLogFile::RotatingLogFile(std::string path, uint64_t maxBytes) : path_(std::move(path)), maxBytes_(maxBytes) {
    open(true);
}

RotatingLogFile::~RotatingLogFile() { close(); }

void RotatingLogFile::open(bool warn) {
    // Non-blocking and not through a link: a FIFO would hold the game until someone reads it.
    fd_ = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0644);
    struct stat st {};
    if (fd_ >= 0 && (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode))) close();
    if (fd_ < 0) {
        // (A FIFO nobody reads refuses the open itself.)
        struct stat at {};
        if (warn && ::lstat(path_.c_str(), &at) == 0 && !S_ISREG(at.st_mode))
            logWarning("%s is not a regular file; the log is not kept there", path_.c_str());
        return;
    }
    size_ = static_cast<uint64_t>(st.st_size);
}

void RotatingLogFile::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

void RotatingLogFile::write(const std::string& line) {
    if (fd_ < 0) return;
    if (size_ > 0 && size_ + line.size() + 1 > maxBytes_) {
        close();
        std::rename(path_.c_str(), (path_ + ".1").c_str());
        open(false);
        if (fd_ < 0) return;
    }
    const std::string text = line + '\n';
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd_, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;  // a full disk costs log lines, never the game
        done += static_cast<size_t>(n);
    }
    size_ += done;
}

}  // namespace engine
