// Whole files put in place: what stands at the name is never written through, a regular file is
// replaced as one step or kept, and nothing but the file itself is left in the folder.
#include "platform/fs/FileWrite.h"

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>

#include <fcntl.h>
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
        {"pipe", [](const stdfs::path& n, const stdfs::path&) { ASSERT_EQ(::mkfifo(n.c_str(), 0600), 0); }, "a pipe"},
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

// What a temporary file holds may be private (a payload holds tax file numbers), and a run that
// is killed leaves it behind: only its owner may read it. The file put in place gets the mode it
// was asked for, as creating it under its name would have given.
TEST_F(WholeFile, TheTemporaryFileIsTheOwnersAloneAndTheFilePlacedGetsItsMode)
{
    const mode_t mask = ::umask(022);
    for (const mode_t mode : {mode_t(0666), mode_t(0600)}) {
        SCOPED_TRACE(mode);
        stdfs::remove(name_);
        WholeFileWriter writer(name_, Placing::ReplaceFile, mode);
        ASSERT_TRUE(writer.write("pages"));
        struct stat temporary {};
        ASSERT_EQ(::lstat(writer.temporaryPath().c_str(), &temporary), 0);
        EXPECT_EQ(temporary.st_mode & 07777, 0600u);
        ASSERT_TRUE(writer.place().written);
        struct stat placed {};
        ASSERT_EQ(::lstat(name_.c_str(), &placed), 0);
        EXPECT_EQ(placed.st_mode & 07777, mode & ~mode_t(022));
    }
    ::umask(mask);
}

// A folder shared by runs, of this machine and of others: only a temporary file whose run is
// certainly over goes, however it is named otherwise.
TEST(LeftTemporaryFiles, OnlyThoseOfRunsThatAreOverAreRemoved)
{
    TempDir temp;
    const TemporaryOwner self = thisRun();
    std::ifstream initStat("/proc/1/stat");
    std::string stat;
    ASSERT_TRUE(std::getline(initStat, stat));
    std::istringstream fields(stat.substr(stat.rfind(')') + 1));
    std::string field;
    for (int i = 3; i <= 22; ++i) fields >> field;
    const TemporaryOwner init{self.machine, self.boot, 1, std::stoull(field)};
    long pidMax = 0;
    std::ifstream("/proc/sys/kernel/pid_max") >> pidMax;
    ASSERT_GT(pidMax, 0);
    const TemporaryOwner gone{self.machine, self.boot, pidMax + 1, 5};
    TemporaryOwner elsewhere = gone;
    elsewhere.machine[7] = elsewhere.machine[7] == '0' ? '1' : '0';
    TemporaryOwner lastBoot = gone;
    lastBoot.boot[7] = lastBoot.boot[7] == '0' ? '1' : '0';
    lastBoot.pid = 1;
    TemporaryOwner reused = init;
    reused.start += 1;

    const struct {
        const char* what;
        std::string name;
        bool removed;
        bool folder = false;
        bool writtenLongAgo = false;
    } cases[] = {
        {"a process that is gone", temporaryFileName(gone, 3, 0x0123456789abcdefULL), true},
        {"a process id taken by a later process", temporaryFileName(reused, 1, 1), true},
        {"a run of an earlier boot", temporaryFileName(lastBoot, 1, 2), true, false, true},
        {"a live process", temporaryFileName(init, 1, 3), false},
        {"this run", temporaryFileName(self, 999999, 4), false},
        {"another machine's run", temporaryFileName(elsewhere, 1, 5), false},
        {"written since this boot, of an earlier boot", temporaryFileName(lastBoot, 2, 6), false},
        {"a folder of that name", temporaryFileName(gone, 4, 7), false, true},
        {"another pattern", ".kvt-123-1-0123456789abcdef.tmp", false},
        {"someone else's file", "notes.tmp", false},
    };
    for (const auto& c : cases) {
        const stdfs::path path = temp.path() / c.name;
        if (c.folder) {
            stdfs::create_directory(path);
        } else {
            std::ofstream(path) << c.what;
        }
        if (c.writtenLongAgo) stdfs::last_write_time(path, stdfs::file_time_type::clock::now() - std::chrono::hours(24 * 3650));
    }
    const int folder = ::open(temp.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(folder, 0);
    EXPECT_EQ(removeLeftTemporaryFiles(folder), 3u);
    ::close(folder);
    for (const auto& c : cases) EXPECT_EQ(stdfs::exists(temp.path() / c.name), !c.removed) << c.what << ": " << c.name;
}

TEST(LeftTemporaryFiles, AFolderIsSweptWhenTheRunFirstWritesInIt)
{
    TempDir temp;
    TemporaryOwner gone = thisRun();
    std::ifstream("/proc/sys/kernel/pid_max") >> gone.pid;
    ++gone.pid;
    const stdfs::path left = temp.path() / temporaryFileName(gone, 1, 1);
    std::ofstream(left) << "a payload";
    ASSERT_TRUE(writeWholeFile(temp.path() / "new.pdf", "pages", Placing::ReplaceFile).written);
    EXPECT_FALSE(stdfs::exists(left));
    EXPECT_EQ(entriesIn(temp.path()), 1u);
}

} // namespace
} // namespace kvt
