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

#include "engine/Log.h"
#include "engine/Plist.h"

namespace engine {

namespace {

bool isRegularFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string withSlash(std::string dir) {
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir;
}

// mkdir -p; true when the directory exists afterwards.
bool makeDirectories(const std::string& dir) {
    if (dir.empty()) return false;
    std::string partial;
    size_t pos = 0;
    while (pos != std::string::npos) {
        size_t next = dir.find('/', pos + 1);
        partial = dir.substr(0, next);
        if (!partial.empty() && partial != "/" && ::mkdir(partial.c_str(), 0755) != 0 && errno != EEXIST)
            return false;
        pos = next;
    }
    struct stat st {};
    return ::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string defaultWritableDirectory() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return withSlash(xdg) + "beefbowl/";
    if (const char* home = std::getenv("HOME"); home && *home) return withSlash(home) + ".local/share/beefbowl/";
    return "./beefbowl-data/";
}

bool writeAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

void FileUtils::setSearchPaths(std::vector<std::string> paths) {
    searchPaths_.clear();
    for (auto& p : paths) addSearchPath(p);
}

void FileUtils::addSearchPath(const std::string& path) {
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
    missed_.insert(name);
    return {};
}

bool FileUtils::isFileExist(const std::string& name) const {
    if (name.empty()) return false;
    if (name.front() == '/' || searchPaths_.empty()) return isRegularFile(name);
    return std::any_of(searchPaths_.begin(), searchPaths_.end(),
                       [&](const std::string& dir) { return isRegularFile(dir + name); });
}

std::string FileUtils::getWritablePath() const {
    std::string dir = writablePath_.empty() ? defaultWritableDirectory() : writablePath_;
    if (!makeDirectories(dir.size() > 1 ? dir.substr(0, dir.size() - 1) : dir))
        log("cannot create the writable directory %s: %s", dir.c_str(), std::strerror(errno));
    return dir;
}

void FileUtils::setWritablePath(const std::string& dir) { writablePath_ = withSlash(dir); }

std::optional<std::string> FileUtils::getDataFromFile(const std::string& name) const {
    std::string path = fullPathForFilename(name);
    if (path.empty()) return std::nullopt;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return std::nullopt;
    std::string data;
    char buf[64 * 1024];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) data.append(buf, n);
    bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) return std::nullopt;
    return data;
}

std::string FileUtils::getStringFromFile(const std::string& name) const {
    return getDataFromFile(name).value_or(std::string());
}

std::optional<Value> FileUtils::getValueFromFile(const std::string& name) const {
    auto data = getDataFromFile(name);
    if (!data) return std::nullopt;
    auto value = plist::parse(*data);
    if (!value) log("cannot parse the property list %s", name.c_str());
    return value;
}

ValueMap FileUtils::getValueMapFromFile(const std::string& name) const {
    auto value = getValueFromFile(name);
    if (!value || value->getType() != Value::Type::Map) return {};
    return std::move(value->asValueMap());
}

ValueVector FileUtils::getValueVectorFromFile(const std::string& name) const {
    auto value = getValueFromFile(name);
    if (!value || value->getType() != Value::Type::Vector) return {};
    return std::move(value->asValueVector());
}

bool FileUtils::writeFileAtomically(const std::string& path, const std::string& bytes) {
    if (path.empty() || path.back() == '/') return false;
    size_t slash = path.rfind('/');
    std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));

    std::string temp = path + ".tmp-XXXXXX";
    int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        log("cannot create a temporary file beside %s: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    struct stat old {};
    mode_t mode = ::stat(path.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644;
    bool ok = ::fchmod(fd, mode) == 0 && writeAll(fd, bytes) && ::fsync(fd) == 0;
    int savedErrno = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        savedErrno = errno;
    }
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
        ok = false;
        savedErrno = errno;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        log("cannot write %s: %s", path.c_str(), std::strerror(savedErrno));
        return false;
    }
    // The rename is durable only once the directory entry is on disk.
    int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (dirFd < 0) {
        log("cannot open %s to sync it: %s", dir.c_str(), std::strerror(errno));
        return false;
    }
    bool synced = ::fsync(dirFd) == 0 || errno == EINVAL || errno == ENOTSUP;
    if (!synced) log("cannot sync %s: %s", dir.c_str(), std::strerror(errno));
    ::close(dirFd);
    return synced;
}

bool FileUtils::writeValueMapToFile(const ValueMap& map, const std::string& path) const {
    std::string xml = plist::toXml(Value(map));
    if (xml.empty()) return false;
    return writeFileAtomically(path, xml);
}

std::vector<std::string> FileUtils::listFiles(const std::string& dir) {
    std::vector<std::string> names;
    DIR* d = ::opendir(dir.c_str());
    if (!d) return names;
    const std::string base = withSlash(dir);
    while (dirent* entry = ::readdir(d)) {
        std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        bool regular = entry->d_type == DT_REG || (entry->d_type == DT_UNKNOWN && isRegularFile(base + name));
        if (entry->d_type == DT_LNK) regular = isRegularFile(base + name);
        if (regular) names.push_back(std::move(name));
    }
    ::closedir(d);
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace engine
