/*
 * Appends lines to a log and, when the next one would exceed the limit, moves the file to a ".1"
 * name and starts a new one.
 */
#include "engine/LogFile.h"

#include <filesystem>

namespace engine {

RotatingLogFile::RotatingLogFile(std::string path, uint64_t maxBytes) : path_(std::move(path)), maxBytes_(maxBytes) {
    open();
}

void RotatingLogFile::open() {
    out_.open(path_, std::ios::app | std::ios::binary);
    std::error_code ec;
    auto size = std::filesystem::file_size(path_, ec);
    size_ = ec ? 0 : size;
}

void RotatingLogFile::write(const std::string& line) {
    if (!out_.is_open()) return;
    // With a limit of 100 and 95 bytes written, a 5-byte line needs 6, so 101 > 100 rotates.
    if (size_ > 0 && size_ + line.size() + 1 > maxBytes_) {
        out_.close();
        std::error_code ec;
        std::filesystem::rename(path_, path_ + ".1", ec);
        open();
        if (!out_.is_open()) return;
    }
    out_ << line << '\n';
    out_.flush();
    size_ += line.size() + 1;
}

}  // namespace engine
