// Every file of the fuzz targets' seed corpora, through the same checks as the fuzzers.
#include <gtest/gtest.h>

#include "tests/fixtures/FileBytes.h"
#include "tests/fixtures/TempDir.h"
#include "tests/fuzz/RoundTrips.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// Runs check on each file of the named seed corpus under the source tree. Every file must give
// empty problem text, and a folder holding no files fails too.
template <typename Check>
void checkCorpus(const char* name, Check check)
{
    const fs::path folder = fs::path(KVT_SOURCE_DIR) / "tests" / "fuzz" / "corpus" / name;
    int files = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        // The file name is shown with any failure.
        EXPECT_EQ(check(kvt::fileBytes(entry.path())), "") << entry.path().filename();
        ++files;
    }
    EXPECT_GT(files, 0) << folder;
}

TEST(FuzzCorpus, AddressBooksReadBackAsWritten)
{
    const kvt::TempDir temp;
    // One temporary folder serves every file, as the store check truncates its file each time.
    checkCorpus("vcard", [&](const std::string& bytes) { return kvt::fuzz::addressBookProblem(bytes, temp.path()); });
}

TEST(FuzzCorpus, SettingsFilesKeepEveryOtherEntry)
{
    checkCorpus("ini", kvt::fuzz::settingsFileProblem);
}

} // namespace
