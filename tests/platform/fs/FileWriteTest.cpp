// Whole files put in place: what stands at the name is never written through, a regular file is
// replaced as one step or kept, and nothing but the file itself is left in the folder.
#include "platform/fs/FileWrite.h"

#include <fstream>
#include <sstream>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/fixtures/TempDir.h"

namespace kvt {
namespace {

namespace stdfs = std::filesystem;

std::string contentOf(const stdfs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::size_t entriesIn(const stdfs::path& folder)
{
    return std::size_t(std::distance(stdfs::directory_iterator(folder), stdfs::directory_iterator()));
}

class WholeFile : public testing::Test {
protected:
    void SetUp() override
    {
        stdfs::create_directories(folder_);
        std::ofstream(outside_) << "not yours";
    }

    TempDir temp_;
    stdfs::path folder_ = temp_ / "out";
    stdfs::path outside_ = temp_ / "outside.txt";
    stdfs::path name_ = folder_ / "PSum_1_.PDF";
};

TEST_F(WholeFile, WhatStandsAtTheNameIsNeitherFollowedNorReplaced)
{
    const struct {
        const char* what;
        void (*plant)(const stdfs::path& name, const stdfs::path& outside);
        const char* refusal;
    } cases[] = {
        {"link to a file", [](const stdfs::path& n, const stdfs::path& o) { stdfs::create_symlink(o, n); }, "a link"},
        {"link to nothing", [](const stdfs::path& n, const stdfs::path& o) { stdfs::create_symlink(o.parent_path() / "none", n); }, "a link"},
        {"folder", [](const stdfs::path& n, const stdfs::path&) { stdfs::create_directory(n); }, "a folder"},
        {"pipe", [](const stdfs::path& n, const stdfs::path&) { ASSERT_EQ(::mkfifo(n.c_str(), 0600), 0); }, "other than a file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        stdfs::remove_all(folder_);
        stdfs::create_directories(folder_);
        c.plant(name_, outside_);
        const stdfs::file_type before = stdfs::symlink_status(name_).type();

        const WholeFileResult replacing = writeWholeFile(name_, "new bytes", Placing::ReplaceFile);
        EXPECT_FALSE(replacing.written);
        EXPECT_NE(replacing.error.find(c.refusal), std::string::npos) << replacing.error;
        const WholeFileResult keeping = writeWholeFile(name_, "new bytes", Placing::KeepExisting);
        EXPECT_FALSE(keeping.written);
        EXPECT_TRUE(keeping.nameTaken);

        EXPECT_EQ(stdfs::symlink_status(name_).type(), before);
        EXPECT_EQ(contentOf(outside_), "not yours");
        EXPECT_FALSE(stdfs::exists(temp_ / "none"));
        EXPECT_EQ(entriesIn(folder_), 1u);  // no temporary file left behind
    }
}

TEST_F(WholeFile, ARegularFileIsReplacedByANewOneOrKept)
{
    // A second name for the outside file at the name: replacing must not write into it.
    stdfs::create_hard_link(outside_, name_);
    const WholeFileResult kept = writeWholeFile(name_, "second", Placing::KeepExisting);
    EXPECT_TRUE(kept.nameTaken);
    EXPECT_FALSE(kept.written);
    EXPECT_EQ(contentOf(name_), "not yours");

    stdfs::permissions(name_, stdfs::perms::owner_read | stdfs::perms::owner_write | stdfs::perms::group_read);
    const WholeFileResult replaced = writeWholeFile(name_, "second", Placing::ReplaceFile);
    ASSERT_TRUE(replaced.written) << replaced.error;
    EXPECT_EQ(contentOf(name_), "second");
    EXPECT_EQ(contentOf(outside_), "not yours");
    EXPECT_EQ(stdfs::status(name_).permissions() & stdfs::perms::all,
              stdfs::perms::owner_read | stdfs::perms::owner_write | stdfs::perms::group_read);

    const WholeFileResult fresh = writeWholeFile(folder_ / "new.eml", "message", Placing::KeepExisting, 0600);
    ASSERT_TRUE(fresh.written) << fresh.error;
    EXPECT_EQ(contentOf(folder_ / "new.eml"), "message");
    EXPECT_EQ(stdfs::status(folder_ / "new.eml").permissions() & stdfs::perms::all, stdfs::perms::owner_read | stdfs::perms::owner_write);
    EXPECT_EQ(entriesIn(folder_), 2u);

    const WholeFileResult noFolder = writeWholeFile(temp_ / "missing" / "x.pdf", "x", Placing::ReplaceFile);
    EXPECT_FALSE(noFolder.written);
    EXPECT_NE(noFolder.error, "");
}

} // namespace
} // namespace kvt
