#pragma once
// A library loaded while the program runs instead of with it, for the heavy ones most runs never
// call (the loader would map their whole chain at every start). Never unloaded: a thread may
// still be inside it at exit.
#include <optional>
#include <string>

namespace engine {

class SharedLibrary {
public:
    // The library by its runtime name (e.g. "libcurl.so.4"); none, with why, when it cannot be
    // loaded.
    static std::optional<SharedLibrary> open(const std::string& soname, std::string& error);

    // Points `slot` at the named function; false, and the first missing name in `error`, when
    // the library lacks it.
    template <typename Function>
    bool find(const char* name, Function& slot, std::string& error) const {
        slot = reinterpret_cast<Function>(symbol(name));
        if (!slot && error.empty()) error = soname_ + " has no " + name;
        return slot != nullptr;
    }

    // The table of functions `fill` makes of a library (false, and why, when it cannot), made
    // once for the whole run and the same for every caller after; null, with why in `error`,
    // when it could not be made. Safe on any thread.
    template <typename Table>
    static const Table* tableOnce(bool (*fill)(Table&, std::string&), std::string& error) {
        struct Made {
            Table table{};
            std::string error;
            bool ok = false;
        };
        static const Made made = [fill] {
            Made m;
            m.ok = fill(m.table, m.error);
            return m;
        }();
        if (!made.ok) error = made.error;
        return made.ok ? &made.table : nullptr;
    }

private:
    SharedLibrary(void* handle, std::string soname) : handle_(handle), soname_(std::move(soname)) {}
    void* symbol(const char* name) const;

    void* handle_;
    std::string soname_;
};

}  // namespace engine
