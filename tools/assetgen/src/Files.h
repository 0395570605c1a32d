// Small file and process helpers shared by the generator's steps.
#pragma once
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace assetgen {

std::vector<uint8_t> readFile(const std::string& path);
// Writes only when the content differs, so unchanged outputs keep their time stamps.
// Returns true when the file was (re)written.
bool writeIfChanged(const std::string& path, const std::vector<uint8_t>& data);
bool writeIfChanged(const std::string& path, const std::string& data);
bool fileExists(const std::string& path);
uint64_t fnv1a(const std::string& data);
std::string hex(uint64_t v);
// Runs a shell command; throws with the command on failure.
void run(const std::string& command);
std::string shellQuote(const std::string& s);
// Keeps the generated files of a folder to exactly `now`: removes those the list file of the
// last run named and `now` does not, then writes `now` as the new list. Returns the removed.
std::vector<std::string> keepOnly(const std::string& listFile, const std::string& folder,
                                  const std::set<std::string>& now);
// Calls work(i) for i in [0, count) on up to `jobs` threads; rethrows the first failure.
void parallelFor(int jobs, size_t count, const std::function<void(size_t)>& work);

}  // namespace assetgen
