#include "platform/fs/RunLock.h"

#include <cerrno>
#include <thread>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/fs/FileWrite.h"

namespace kvt {

namespace {

constexpr int kGate = 0;
constexpr int kShare = 1;

// How often a run waiting for the gate looks again. The gate is held only while a run decides
// and changes the file, so a wait is short unless that change is large.
constexpr std::chrono::milliseconds kRetry{20};

std::string failedStep(const std::filesystem::path& file, const char* step)
{
    return file.string() + ": " + kvt::systemError(step);
}

} // namespace

RunLock::RunLock(std::filesystem::path lockFile, std::filesystem::path beside)
    : path_(std::move(lockFile)), beside_(std::move(beside))
{
}

RunLock::~RunLock() { leave(); }

// The lock file itself, never what a link at its name points to, nor a pipe or device that
// opening could wait on or act upon.
bool RunLock::open()
{
    if (fd_ >= 0) return true;
    if (beside_.empty()) {
        failure_ = "there is no file to lock";
        return false;
    }
    constexpr int kFlags = O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    struct stat company {};
    const bool sameAsCompany = ::stat(beside_.c_str(), &company) == 0;
    const mode_t mode = sameAsCompany ? (company.st_mode & 0666) : 0644;
    for (int attempt = 0; attempt < 2 && fd_ < 0; ++attempt) {
        struct stat there {};
        if (::lstat(path_.c_str(), &there) == 0) {
            if (!S_ISREG(there.st_mode)) {
                failure_ = path_.string() + ": " + whatStandsAt(there.st_mode);
                return false;
            }
            fd_ = ::open(path_.c_str(), kFlags);
            if (fd_ >= 0) break;
            if (errno != ENOENT) {
                failure_ = errno == ELOOP ? path_.string() + ": " + whatStandsAt(S_IFLNK)
                                          : failedStep(path_, "cannot open");
                return false;
            }
            continue;  // removed since it was looked at: made afresh
        }
        if (errno != ENOENT) {
            failure_ = failedStep(path_, "cannot open");
            return false;
        }
        fd_ = ::open(path_.c_str(), kFlags | O_CREAT | O_EXCL, mode);
        if (fd_ >= 0) {
            // The mask of this run's user would keep the other users of the company file out.
            if (sameAsCompany) (void)::fchmod(fd_, mode);
        } else if (errno != EEXIST) {
            failure_ = failedStep(path_, "cannot create");
            return false;
        }
    }
    struct stat opened {};
    if (fd_ < 0 || ::fstat(fd_, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        failure_ = path_.string() + ": cannot open";
        leave();
        return false;
    }
    return true;
}

bool RunLock::lockByte(int byte, short type)
{
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = byte;
    lock.l_len = 1;
    int result;
    do
        result = ::fcntl(fd_, F_OFD_SETLK, &lock);
    while (result != 0 && errno == EINTR);
    return result == 0;
}

RunLock::Entry RunLock::enter(std::chrono::milliseconds limit)
{
    failure_.clear();
    if (!open()) return Entry::Failed;
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!lockByte(kGate, F_WRLCK)) {
        if (errno != EAGAIN && errno != EACCES) {
            failure_ = failedStep(path_, "cannot lock");
            return Entry::Failed;
        }
        if (std::chrono::steady_clock::now() >= until) return Entry::Busy;
        std::this_thread::sleep_for(kRetry);
    }
    return Entry::Entered;
}

bool RunLock::alone() { return fd_ >= 0 && lockByte(kShare, F_WRLCK); }

bool RunLock::share()
{
    if (fd_ >= 0 && lockByte(kShare, F_RDLCK)) return true;
    failure_ = failedStep(path_, "cannot lock");
    return false;
}

void RunLock::leaveGate()
{
    if (fd_ >= 0) lockByte(kGate, F_UNLCK);
}

void RunLock::leave()
{
    if (fd_ < 0) return;
    ::close(fd_);  // lets go of every lock taken through it
    fd_ = -1;
}

std::filesystem::path lockFileBeside(const std::filesystem::path& file)
{
    std::filesystem::path lock = file;
    lock += ".lock";
    return lock;
}

} // namespace kvt
