/*
 * Loads a shared library by name and looks up its symbols; open() returns an object only when
 * loading worked, and otherwise puts the reason in the error text.
 */
#include "engine/SharedLibrary.h"

#include <dlfcn.h>

namespace engine {

std::optional<SharedLibrary> SharedLibrary::open(const std::string& soname, std::string& error) {
    void* handle = dlopen(soname.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        // Read once into a variable, because dlerror() clears the message as it returns it.
        const char* why = dlerror();
        error = "cannot load " + soname + ": " + (why ? why : "unknown reason");
        return std::nullopt;
    }
    return SharedLibrary(handle, soname);
}

void* SharedLibrary::symbol(const char* name) const { return dlsym(handle_, name); }

}  // namespace engine
