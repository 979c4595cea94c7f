#pragma once
// A shared library opened when a feature first needs it rather than when the program starts:
// a library that brings dozens of others with it makes every start slower, while most runs never
// use it. Its functions are taken by name; the library stays open until the program ends.
#include <string>
#include <type_traits>

namespace kvt {

class SharedLibrary {
public:
    // `fileName`: the name the dynamic loader knows the library by (its SONAME).
    explicit SharedLibrary(const char* fileName);
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    // The function called `name`, typed as the library's header declares it; null when the
    // library or the function is missing, and problem() then says which.
    template <typename Function>
    Function* function(const char* name)
    {
        return reinterpret_cast<Function*>(symbol(name));
    }
    // Why the library cannot be used; empty when every function asked for was found.
    const std::string& problem() const { return problem_; }

private:
    void* symbol(const char* name);

    std::string fileName_;
    void* handle_ = nullptr;
    std::string problem_;
};

} // namespace kvt

// Inside a struct holding a SharedLibrary member called `library`, declared before this: a
// member `name` pointing at the library's function of that name (see its header).
#define KVT_LIBRARY_FUNCTION(name) \
    decltype(&::name) name = library.function<std::remove_pointer_t<decltype(&::name)>>(#name);
