// The lock that runs sharing a change agree through: who is first and last, a gate that makes
// the others wait and then gives up, locks that end with a killed run, and a lock file that is
// never anything but a plain file of its own.
#include "platform/fs/RunLock.h"

#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <csignal>
#include <fstream>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/fixtures/TempDir.h"

using namespace kvt;
using namespace std::chrono_literals;
using ::testing::HasSubstr;

namespace {

class RunLockTest : public ::testing::Test {
protected:
    void SetUp() override { std::ofstream(company_) << "data"; }

    // Joins the runs as a run opening its window does; true when it came first.
    static bool join(RunLock& run)
    {
        EXPECT_EQ(run.enter(1s), RunLock::Entry::Entered) << run.failure();
        const bool first = run.alone();
        EXPECT_TRUE(run.share()) << run.failure();
        run.leaveGate();
        return first;
    }
    // Leaves as a run closing its window does; true when it was the last.
    static bool part(RunLock& run)
    {
        EXPECT_EQ(run.enter(1s), RunLock::Entry::Entered) << run.failure();
        const bool last = run.alone();
        run.leave();
        return last;
    }

    TempDir temp_;
    std::filesystem::path company_ = temp_ / "ACME.TPS";
    std::filesystem::path lockFile_ = lockFileBeside(company_);
};

TEST_F(RunLockTest, FirstToComeAndLastToGoAreTheOnlyOnesAlone)
{
    RunLock a(lockFile_, company_), b(lockFile_, company_), c(lockFile_, company_);
    EXPECT_TRUE(join(a));
    EXPECT_FALSE(join(b));
    EXPECT_FALSE(part(a));  // b still holds its share
    EXPECT_FALSE(join(c));
    EXPECT_FALSE(part(c));
    EXPECT_TRUE(part(b));
    EXPECT_TRUE(join(a)) << "everyone had gone";
    EXPECT_EQ(lockFile_.filename(), "ACME.TPS.lock");
}

TEST_F(RunLockTest, GateHeldByAnotherRunIsWaitedForAndThenGivenUp)
{
    RunLock deciding(lockFile_, company_), waiting(lockFile_, company_);
    ASSERT_EQ(deciding.enter(1s), RunLock::Entry::Entered);
    EXPECT_EQ(waiting.enter(50ms), RunLock::Entry::Busy);
    deciding.leaveGate();
    EXPECT_EQ(waiting.enter(50ms), RunLock::Entry::Entered);
}

TEST_F(RunLockTest, KilledRunHoldsNothing)
{
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Killed while holding the gate and its share, between deciding and swapping.
        RunLock run(lockFile_, company_);
        const bool held = run.enter(1s) == RunLock::Entry::Entered && run.alone() && run.share();
        (void)!::write(ready[1], held ? "y" : "n", 1);
        for (;;) ::pause();
    }
    ::close(ready[1]);
    char held = 0;
    ASSERT_EQ(::read(ready[0], &held, 1), 1);
    ::close(ready[0]);
    EXPECT_EQ(held, 'y');
    RunLock next(lockFile_, company_);
    EXPECT_EQ(next.enter(0ms), RunLock::Entry::Busy);
    ::kill(child, SIGKILL);
    ASSERT_EQ(::waitpid(child, nullptr, 0), child);
    EXPECT_TRUE(join(next));
}

TEST_F(RunLockTest, LockFileIsAPlainFileWithTheCompanyFilesPermissions)
{
    const mode_t mask = ::umask(077);
    std::filesystem::permissions(company_, std::filesystem::perms(0660));
    {
        RunLock run(lockFile_, company_);
        EXPECT_EQ(run.enter(1s), RunLock::Entry::Entered) << run.failure();
    }
    ::umask(mask);
    EXPECT_EQ(int(std::filesystem::status(lockFile_).permissions()), 0660) << "the other users are kept out";
    EXPECT_EQ(std::filesystem::file_size(lockFile_), 0u);

    const std::filesystem::path elsewhere = temp_ / "elsewhere";
    const struct {
        const char* what;
        void (*make)(const std::filesystem::path& at, const std::filesystem::path& elsewhere);
    } cases[] = {
        {"a link to a file", [](const auto& at, const auto& to) { std::ofstream(to) << "keep";
                                                                     std::filesystem::create_symlink(to, at); }},
        {"a link to nothing", [](const auto& at, const auto& to) { std::filesystem::create_symlink(to, at); }},
        {"a folder", [](const auto& at, const auto&) { std::filesystem::create_directory(at); }},
        {"a pipe", [](const auto& at, const auto&) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); }},
    };
    for (const auto& c : cases) {
        std::filesystem::remove_all(lockFile_);
        std::filesystem::remove_all(elsewhere);
        c.make(lockFile_, elsewhere);
        RunLock run(lockFile_, company_);
        EXPECT_EQ(run.enter(1s), RunLock::Entry::Failed) << c.what;
        EXPECT_THAT(run.failure(), HasSubstr("ACME.TPS.lock")) << c.what;
        if (std::filesystem::is_regular_file(elsewhere)) {
            std::ifstream in(elsewhere);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "keep") << c.what;
        } else {
            EXPECT_FALSE(std::filesystem::exists(elsewhere)) << c.what << ": made through the link";
        }
    }
}

} // namespace
