#pragma once
// A log file that stays bounded: past `maxBytes` it becomes PATH.1 (replacing the older one)
// and a new PATH starts, so at most about twice `maxBytes` is kept. Only a regular file is
// written: a FIFO, a device or a link in its place is left alone and the lines go nowhere.
#include <cstdint>
#include <string>

namespace engine {

class RotatingLogFile {
public:
    RotatingLogFile(std::string path, uint64_t maxBytes);
    ~RotatingLogFile();
    RotatingLogFile(const RotatingLogFile&) = delete;
    RotatingLogFile& operator=(const RotatingLogFile&) = delete;
    bool isOpen() const { return fd_ >= 0; }
    void write(const std::string& line);

private:
    // Quietly when rotating: a warning then would come back through the log itself.
    void open(bool warn);
    void close();
    std::string path_;
    uint64_t maxBytes_, size_ = 0;
    int fd_ = -1;
};

}  // namespace engine
