#pragma once
// A log file that stays bounded: past `maxBytes` it becomes PATH.1 (replacing the older one)
// and a new PATH starts, so at most about twice `maxBytes` is kept.
#include <cstdint>
#include <fstream>
#include <string>

namespace engine {

class RotatingLogFile {
public:
    RotatingLogFile(std::string path, uint64_t maxBytes);
    bool isOpen() const { return out_.is_open(); }
    void write(const std::string& line);

private:
    void open();
    std::string path_;
    uint64_t maxBytes_, size_ = 0;
    std::ofstream out_;
};

}  // namespace engine
