// libFuzzer entry for the address book's reader and writer (built with KVT_FUZZ).
#include "tests/fuzz/RoundTrips.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <stdlib.h>

namespace {

// The store is given a folder of its own, in memory when the machine has one.
const std::filesystem::path& folder()
{
    static const std::filesystem::path made = [] {
        std::string pattern = (std::filesystem::exists("/dev/shm") ? std::string("/dev/shm") : std::string("/tmp")) +
                              "/kvt-vcard-fuzz-XXXXXX";
        if (!::mkdtemp(pattern.data()))
            std::abort();
        return std::filesystem::path(pattern);
    }();
    return made;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string problem =
        kvt::fuzz::addressBookProblem(std::string_view(reinterpret_cast<const char*>(data), size), folder());
    if (!problem.empty()) {
        std::fprintf(stderr, "%s\n", problem.c_str());
        std::abort();
    }
    return 0;
}
