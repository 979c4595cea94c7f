/*
 * Loads the library in the constructor, binding every symbol at once (RTLD_NOW) and keeping them
 * out of the global scope (RTLD_LOCAL); symbol() then looks names up in it.
 */
#include "platform/fs/SharedLibrary.h"

#include <dlfcn.h>

namespace kvt {

SharedLibrary::SharedLibrary(const char* fileName) : fileName_(fileName)
{
    handle_ = dlopen(fileName, RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
        const char* why = dlerror();
        problem_ = "the library " + fileName_ + " cannot be loaded: " + (why ? why : "no reason given");
    }
}

void* SharedLibrary::symbol(const char* name)
{
    if (!handle_) return nullptr;
    void* found = dlsym(handle_, name);
    // Only the first missing function is named.
    if (!found && problem_.empty()) problem_ = "the library " + fileName_ + " has no function " + name;
    return found;
}

} // namespace kvt
