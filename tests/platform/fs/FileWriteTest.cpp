// Whole files put in place: what stands at the name is never written through, a regular file is
// replaced as one step or kept, and nothing but the file itself is left in the folder.
#include "platform/fs/FileWrite.h"

#include <cerrno>
#include <chrono>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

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

// What stands at a name, told so that a file, a link and a folder are never mistaken for one
// another.
std::string whatStandsAt(const stdfs::path& p)
{
    switch (stdfs::symlink_status(p).type()) {
    case stdfs::file_type::regular: return "file: " + contentOf(p);
    case stdfs::file_type::symlink: return "link to " + stdfs::read_symlink(p).string();
    case stdfs::file_type::directory: return "folder";
    case stdfs::file_type::not_found: return "nothing";
    default: return "something else";
    }
}

class WholeFile : public testing::Test {
protected:
    void SetUp() override
    {
        stdfs::create_directories(folder_);
        std::ofstream(outside_) << "not yours";
    }
    void TearDown() override { fileWriteHooks() = {}; }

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

// A temporary name that something already has (a file another run is writing, a link planted
// there) is passed over: what has it is neither written through nor taken over, and the file
// is made under another name.
TEST_F(WholeFile, ATemporaryNameThatIsTakenIsPassedOver)
{
    const struct {
        const char* what;
        std::function<void(const stdfs::path& at)> plant;
    } cases[] = {
        {"file", [](const stdfs::path& at) { std::ofstream(at) << "another run's bytes, longer than these"; }},
        {"link to a file", [&](const stdfs::path& at) { stdfs::create_symlink(outside_, at); }},
        {"link to nothing", [&](const stdfs::path& at) { stdfs::create_symlink(temp_ / "none", at); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        stdfs::remove_all(folder_);
        stdfs::create_directories(folder_);
        stdfs::path planted;
        fileWriteHooks().temporaryNamed = [&](const std::string& name) {
            if (!planted.empty()) return;
            planted = folder_ / name;
            c.plant(planted);
        };

        std::string before;
        {
            WholeFileWriter writer(name_, Placing::ReplaceFile);
            before = whatStandsAt(planted);
            writer.write("new bytes");
            const WholeFileResult result = writer.place();
            ASSERT_TRUE(result.written) << result.error;
        }

        EXPECT_EQ(contentOf(name_), "new bytes");
        EXPECT_EQ(whatStandsAt(planted), before);
        EXPECT_EQ(contentOf(outside_), "not yours");
        EXPECT_FALSE(stdfs::exists(temp_ / "none"));
        EXPECT_EQ(entriesIn(folder_), 2u);
    }
}

// Nothing takes the name before it is on the disk: the file is flushed before it is renamed to
// the name, and its folder after, whether it replaces a file or is new. A flush that fails fails
// the write, and the name keeps what it had.
TEST_F(WholeFile, TheFileIsOnTheDiskBeforeItTakesTheName)
{
    struct stat folder {};
    ASSERT_EQ(::stat(folder_.c_str(), &folder), 0);
    std::vector<std::string> steps;
    fileWriteHooks().flush = [&](int fd) {
        struct stat flushed {};
        ::fstat(fd, &flushed);
        if (S_ISDIR(flushed.st_mode))
            steps.push_back(flushed.st_ino == folder.st_ino ? "flush the folder" : "flush another folder");
        else
            steps.push_back("flush a file of " + std::to_string(flushed.st_size) + " bytes");
        return ::fsync(fd);
    };
    fileWriteHooks().beforeRename = [&] { steps.push_back("rename"); };
    const std::vector<std::string> inOrder{"flush a file of 9 bytes", "rename", "flush the folder"};

    std::ofstream(name_) << "old";
    ASSERT_TRUE(writeWholeFile(name_, "new bytes", Placing::ReplaceFile).written);
    EXPECT_EQ(steps, inOrder);
    steps.clear();
    ASSERT_TRUE(writeWholeFile(folder_ / "new.eml", "new bytes", Placing::KeepExisting).written);
    EXPECT_EQ(steps, inOrder);
    // A file made by another program (a repaired company file) is flushed on its own.
    steps.clear();
    EXPECT_EQ(syncFile(name_), "");
    EXPECT_EQ(steps, std::vector<std::string>{"flush a file of 9 bytes"});

    fileWriteHooks().flush = [](int fd) {
        struct stat flushed {};
        ::fstat(fd, &flushed);
        if (S_ISDIR(flushed.st_mode)) return ::fsync(fd);
        errno = EIO;
        return -1;
    };
    for (const Placing placing : {Placing::ReplaceFile, Placing::KeepExisting}) {
        const stdfs::path name = placing == Placing::ReplaceFile ? name_ : folder_ / "newer.eml";
        const WholeFileResult result = writeWholeFile(name, "newer bytes", placing);
        EXPECT_FALSE(result.written);
        EXPECT_EQ(result.error, "cannot flush it to disk: Input/output error");
    }
    EXPECT_EQ(syncFile(name_), "Input/output error");
    EXPECT_EQ(contentOf(name_), "new bytes");
    EXPECT_FALSE(stdfs::exists(folder_ / "newer.eml"));
    EXPECT_EQ(entriesIn(folder_), 2u);
}

// What appears at the name after the writer first looked at it, up to the rename itself: a write
// that keeps what is there never replaces it, one that replaces a file replaces no link or
// folder, and a rename that fails leaves the name as it was. No temporary file is left.
TEST_F(WholeFile, WhatAppearsAtTheNameJustBeforeTheRenameIsNotReplaced)
{
    std::string temporary;
    fileWriteHooks().temporaryNamed = [&](const std::string& name) { temporary = name; };
    const struct {
        const char* what;
        Placing placing;
        std::function<void()> race;
        std::string error;
        bool nameTaken;
        std::string after;
    } cases[] = {
        {"a file made there, keeping", Placing::KeepExisting, [&] { std::ofstream(name_) << "made meanwhile"; }, "",
         true, "file: made meanwhile"},
        {"a link put there, replacing", Placing::ReplaceFile,
         [&] {
             stdfs::remove(name_);
             stdfs::create_symlink(outside_, name_);
         },
         "cannot open: a link stands at that name", false, "link to " + outside_.string()},
        {"a folder put there, replacing", Placing::ReplaceFile,
         [&] {
             stdfs::remove(name_);
             stdfs::create_directory(name_);
         },
         "cannot open: a folder stands at that name", false, "folder"},
        {"the temporary file taken away, replacing", Placing::ReplaceFile, [&] { stdfs::remove(folder_ / temporary); },
         "cannot rename into place: No such file or directory", false, "file: old"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        stdfs::remove_all(folder_);
        stdfs::create_directories(folder_);
        if (c.placing == Placing::ReplaceFile) std::ofstream(name_) << "old";
        fileWriteHooks().beforeRename = c.race;

        const WholeFileResult result = writeWholeFile(name_, "new bytes", c.placing);

        EXPECT_FALSE(result.written);
        EXPECT_EQ(result.error, c.error);
        EXPECT_EQ(result.nameTaken, c.nameTaken);
        EXPECT_EQ(whatStandsAt(name_), c.after);
        EXPECT_EQ(contentOf(outside_), "not yours");
        EXPECT_EQ(entriesIn(folder_), 1u);
    }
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

// Every folder made is flushed into its parent before anything is written in it, the outer
// first; folders that are there are left as they are; a file on the way is no folder.
TEST(MakeFolders, EachNewFolderIsFlushedIntoItsParent)
{
    TempDir temp;
    std::vector<std::string> flushed;
    fileWriteHooks().flush = [&](int fd) {
        std::error_code ec;
        const std::string path = stdfs::read_symlink("/proc/self/fd/" + std::to_string(fd), ec).string();
        flushed.push_back(path.substr(temp.path().string().size()));
        return ::fsync(fd);
    };
    const std::error_code made = makeFolders(temp / "Outbox" / "2024" / "PDF" / "");
    const std::error_code again = makeFolders(temp / "Outbox" / "2024");
    std::ofstream(temp / "Outbox" / "notes").flush();
    const std::error_code onAFile = makeFolders(temp / "Outbox" / "notes" / "PDF");
    fileWriteHooks().flush = nullptr;

    EXPECT_FALSE(made) << made.message();
    EXPECT_FALSE(again) << again.message();
    EXPECT_EQ(onAFile, std::make_error_code(std::errc::not_a_directory));
    EXPECT_TRUE(stdfs::is_directory(temp / "Outbox" / "2024" / "PDF"));
    EXPECT_EQ(flushed, (std::vector<std::string>{"", "/Outbox", "/Outbox/2024"}));
}

} // namespace
} // namespace kvt
