#include "platform/fs/FileWrite.h"

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kvt {

namespace {

std::string systemError(const char* step)
{
    return std::string(step) + ": " + std::strerror(errno);
}

struct Descriptor {
    int fd;
    explicit Descriptor(int opened) : fd(opened) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor()
    {
        if (fd >= 0) ::close(fd);
    }
};

// A name in the folder that this call alone uses: the process id keeps other programs' names
// apart, the counter this program's own, and the random part a process that reuses an id.
std::string temporaryName()
{
    static std::atomic<std::uint64_t> counter{0};
    std::uint64_t random = 0;
    if (::getrandom(&random, sizeof random, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof random))
        random = static_cast<std::uint64_t>(::time(nullptr)) ^ (reinterpret_cast<std::uintptr_t>(&random) << 16);
    char name[96];
    std::snprintf(name, sizeof name, ".kvt-%ld-%llu-%016llx.tmp", static_cast<long>(::getpid()),
                  static_cast<unsigned long long>(++counter), static_cast<unsigned long long>(random));
    return name;
}

// Renames without ever replacing: renameat2 where the file system takes RENAME_NOREPLACE, else a
// hard link (which refuses an existing name too) and the temporary name removed.
int renameNoReplace(int folder, const char* from, const char* to)
{
    if (::renameat2(folder, from, folder, to, RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
        return -1;
    if (::linkat(folder, from, folder, to, 0) != 0)
        return -1;
    ::unlinkat(folder, from, 0);
    return 0;
}

} // namespace

bool writeAll(int fd, std::string_view bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n == 0)
            errno = EIO;
        if (n <= 0)
            return false;
        done += std::size_t(n);
    }
    return true;
}

std::string whyNotARegularFile(mode_t mode)
{
    if (S_ISLNK(mode)) return "cannot open: a link stands at that name";
    if (S_ISDIR(mode)) return "cannot open: a folder stands at that name";
    return "cannot open: something other than a file stands at that name";
}

std::string syncFolder(const std::filesystem::path& folder)
{
    const Descriptor d{::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (d.fd < 0 || (::fsync(d.fd) != 0 && errno != EINVAL))
        return systemError("cannot flush its folder to disk");
    return {};
}

WholeFileWriter::WholeFileWriter(const std::filesystem::path& file, Placing placing, mode_t mode)
    : placing_(placing), name_(file.filename().string())
{
    const std::filesystem::path parent = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    if (name_.empty() || name_ == "." || name_ == "..") {
        failed_.error = "no file name was given";
        return;
    }
    // Every step works in the one folder opened here, even if its path is changed meanwhile.
    folder_ = ::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder_ < 0) {
        failed_.error = systemError("cannot open its folder");
        return;
    }
    struct stat there {};
    if (::fstatat(folder_, name_.c_str(), &there, AT_SYMLINK_NOFOLLOW) == 0) {
        if (placing == Placing::KeepExisting) {
            failed_.nameTaken = true;
            return;
        }
        if (!S_ISREG(there.st_mode)) {
            failed_.error = whyNotARegularFile(there.st_mode);
            return;
        }
    } else if (errno != ENOENT) {
        failed_.error = systemError("cannot open");
        return;
    }
    for (int attempt = 0; attempt < 8 && fd_ < 0; ++attempt) {
        temporary_ = temporaryName();
        fd_ = ::openat(folder_, temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC,
                       mode);
        if (fd_ < 0 && errno != EEXIST)
            break;
    }
    if (fd_ < 0) {
        temporary_.clear();
        failed_.error = systemError("cannot create");
    }
}

WholeFileWriter::~WholeFileWriter()
{
    if (fd_ >= 0) ::close(fd_);
    if (!temporary_.empty()) ::unlinkat(folder_, temporary_.c_str(), 0);
    if (folder_ >= 0) ::close(folder_);
}

WholeFileResult WholeFileWriter::fail(std::string why)
{
    if (!temporary_.empty()) ::unlinkat(folder_, temporary_.c_str(), 0);
    temporary_.clear();
    failed_ = {false, false, std::move(why)};
    return failed_;
}

bool WholeFileWriter::write(std::string_view bytes)
{
    if (!ok()) return false;
    if (writeAll(fd_, bytes)) return true;
    fail(systemError("cannot write"));
    return false;
}

WholeFileResult WholeFileWriter::place()
{
    if (!ok()) return failed_;
    struct stat there {};
    const bool present = ::fstatat(folder_, name_.c_str(), &there, AT_SYMLINK_NOFOLLOW) == 0;
    // A file replaced keeps the permissions its owner gave it.
    if (placing_ == Placing::ReplaceFile && present) {
        if (!S_ISREG(there.st_mode)) return fail(whyNotARegularFile(there.st_mode));
        if (::fchmod(fd_, there.st_mode & 07777) != 0) return fail(systemError("cannot keep its permissions"));
    }
    if (::fsync(fd_) != 0) return fail(systemError("cannot flush it to disk"));
    ::close(fd_);
    fd_ = -1;

    if (placing_ == Placing::KeepExisting) {
        if (renameNoReplace(folder_, temporary_.c_str(), name_.c_str()) != 0) {
            const bool taken = errno == EEXIST;
            fail(taken ? std::string() : systemError("cannot rename into place"));
            failed_.nameTaken = taken;
            return failed_;
        }
    } else {
        // rename() replaces the name itself and never writes through a link that was put there
        // after the look above; a folder put there makes it fail.
        if (::fstatat(folder_, name_.c_str(), &there, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISREG(there.st_mode))
            return fail(whyNotARegularFile(there.st_mode));
        if (::renameat(folder_, temporary_.c_str(), folder_, name_.c_str()) != 0)
            return fail(systemError("cannot rename into place"));
    }
    temporary_.clear();
    if (::fsync(folder_) != 0 && errno != EINVAL)
        return failed_ = {false, false, systemError("cannot flush its folder to disk")};
    return {true, false, {}};
}

WholeFileResult writeWholeFile(const std::filesystem::path& file, std::string_view bytes, Placing placing,
                               mode_t mode)
{
    WholeFileWriter writer(file, placing, mode);
    writer.write(bytes);
    return writer.place();
}

} // namespace kvt
