/*
 * Does the disk, shell and thread work of the generator in free functions that keep no state
 * between calls. Whole files are read into memory so that writeIfChanged can compare before it
 * writes, and keepOnly builds on both to prune old outputs. Most failures surface as exceptions,
 * but readFile answers a file it cannot open with an empty vector.
 */
#include "Files.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace assetgen {

std::vector<uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool writeIfChanged(const std::string& path, const std::vector<uint8_t>& data) {
    // The existence test matters for empty data: a missing file also reads as empty, so the
    // comparison alone would never create an empty output.
    if (fileExists(path) && readFile(path) == data) return false;
    std::filesystem::path p(path);
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
    // The content goes to a neighbour file first and is renamed over the target, so a failed write
    // leaves the previous file in place.
    std::string tmp = path + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
        if (!out) throw std::runtime_error("cannot write " + tmp);
    }
    std::filesystem::rename(tmp, path);
    return true;
}

bool writeIfChanged(const std::string& path, const std::string& data) {
    return writeIfChanged(path, std::vector<uint8_t>(data.begin(), data.end()));
}

bool fileExists(const std::string& path) { return std::filesystem::is_regular_file(path); }

uint64_t fnv1a(const std::string& data) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char ch : data) {
        h ^= ch;
        h *= 1099511628211ull;
    }
    return h;
}

// Pads to 16 digits, which with the terminator fills the buffer: 255 gives "00000000000000ff".
std::string hex(uint64_t v) {
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
    return buf;
}

void run(const std::string& command) {
    int rc = std::system(command.c_str());
    if (rc != 0) throw std::runtime_error("command failed (" + std::to_string(rc) + "): " + command);
}

std::string shellQuote(const std::string& s) {
    std::string out = "'";
    for (char ch : s) {
        // A single-quoted shell string cannot hold a quote, so it is closed, an escaped quote
        // added, and reopened: a'b becomes 'a'\''b'.
        if (ch == '\'') out += "'\\''";
        else out += ch;
    }
    return out + "'";
}

void parallelFor(int jobs, size_t count, const std::function<void(size_t)>& work) {
    std::atomic<size_t> next{0};
    std::exception_ptr failure;
    std::mutex failureLock;
    auto worker = [&] {
        for (;;) {
            // The atomic increment hands each index to exactly one thread.
            size_t i = next++;
            if (i >= count) return;
            {
                std::lock_guard<std::mutex> lock(failureLock);
                // After a failure no further items start; those already running finish.
                if (failure) return;
            }
            try {
                work(i);
            } catch (...) {
                std::lock_guard<std::mutex> lock(failureLock);
                if (!failure) failure = std::current_exception();
            }
        }
    };
    // The caller is one of the workers: 8 jobs for 3 items start 2 threads. A count of 0 still
    // gives 1, and the caller returns at once.
    int n = std::max(1, std::min<int>(jobs, static_cast<int>(count)));
    std::vector<std::thread> threads;
    for (int i = 1; i < n; ++i) threads.emplace_back(worker);
    worker();
    for (auto& t : threads) t.join();
    if (failure) std::rethrow_exception(failure);
}

std::vector<std::string> keepOnly(const std::string& listFile, const std::string& folder,
                                  const std::set<std::string>& now) {
    std::vector<uint8_t> old = readFile(listFile);
    std::string previous(old.begin(), old.end()), list;
    std::vector<std::string> removed;
    for (size_t p = 0, e; p < previous.size(); p = e + 1) {
        e = previous.find('\n', p);
        if (e == std::string::npos) e = previous.size();
        std::string name = previous.substr(p, e - p);
        // Names still in `now` are never deleted, and a file already gone yields false, so it is
        // not reported as removed.
        if (!name.empty() && !now.count(name) && std::filesystem::remove(folder + "/" + name))
            removed.push_back(name);
    }
    for (const auto& name : now) list += name + "\n";
    std::filesystem::path parent = std::filesystem::path(listFile).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent);
    writeIfChanged(listFile, list);
    return removed;
}

}  // namespace assetgen
