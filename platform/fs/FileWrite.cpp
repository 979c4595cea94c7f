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

WholeFileResult writeWholeFile(const std::filesystem::path& file, std::string_view bytes, Placing placing,
                               mode_t mode)
{
    const std::filesystem::path parent = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    const std::string name = file.filename().string();
    if (name.empty() || name == "." || name == "..")
        return {false, false, "no file name was given"};
    // Every step works in the one folder opened here, even if its path is changed meanwhile.
    const Descriptor folder{::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (folder.fd < 0)
        return {false, false, systemError("cannot open its folder")};

    struct stat there {};
    bool replacing = false;
    if (::fstatat(folder.fd, name.c_str(), &there, AT_SYMLINK_NOFOLLOW) == 0) {
        if (placing == Placing::KeepExisting)
            return {false, true, {}};
        if (!S_ISREG(there.st_mode))
            return {false, false, whyNotARegularFile(there.st_mode)};
        replacing = true;
    } else if (errno != ENOENT) {
        return {false, false, systemError("cannot open")};
    }

    std::string temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 8 && fd < 0; ++attempt) {
        temporary = temporaryName();
        fd = ::openat(folder.fd, temporary.c_str(),
                      O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, mode);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0)
        return {false, false, systemError("cannot create")};
    const auto fail = [&](std::string why) -> WholeFileResult {
        ::unlinkat(folder.fd, temporary.c_str(), 0);
        return {false, false, std::move(why)};
    };
    {
        const Descriptor written{fd};
        if (!writeAll(written.fd, bytes))
            return fail(systemError("cannot write"));
        // A file replaced keeps the permissions its owner gave it.
        if (replacing && ::fchmod(written.fd, there.st_mode & 07777) != 0)
            return fail(systemError("cannot keep its permissions"));
        if (::fsync(written.fd) != 0)
            return fail(systemError("cannot flush it to disk"));
    }

    if (placing == Placing::KeepExisting) {
        if (renameNoReplace(folder.fd, temporary.c_str(), name.c_str()) != 0) {
            const bool taken = errno == EEXIST;
            WholeFileResult result = fail(taken ? std::string() : systemError("cannot rename into place"));
            result.nameTaken = taken;
            return result;
        }
    } else {
        // rename() replaces the name itself and never writes through a link that was put there
        // after the look above; a folder put there makes it fail.
        if (::fstatat(folder.fd, name.c_str(), &there, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISREG(there.st_mode))
            return fail(whyNotARegularFile(there.st_mode));
        if (::renameat(folder.fd, temporary.c_str(), folder.fd, name.c_str()) != 0)
            return fail(systemError("cannot rename into place"));
    }
    if (::fsync(folder.fd) != 0 && errno != EINVAL)
        return {false, false, systemError("cannot flush its folder to disk")};
    return {true, false, {}};
}

} // namespace kvt
