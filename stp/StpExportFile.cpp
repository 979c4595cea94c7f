#include "stp/StpExportFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/decimal/Decimal.h"
#include "platform/fs/FileWrite.h"
#include "platform/text/FixedString.h"
#include "platform/text/Picture.h"

namespace kvt {

namespace {

constexpr const char* kNotAPayloadFile =
    "a file of that name is there that is not an STP export file; it is left as it is";

std::string systemError(const char* step)
{
    return std::string(step) + ": " + std::strerror(errno);
}

// Closes the descriptor on every path out.
struct Descriptor {
    int fd;
    ~Descriptor()
    {
        if (fd >= 0) ::close(fd);
    }
};

struct OpenedFile {
    int fd = -1;
    bool created = false;  // made by this call, so a failed write removes it again
    std::string error;
};

// The payload file itself, never what a link at its name points to, and never a pipe or device:
// opening either could send the payload elsewhere or wait for a reader that never comes. What
// stands at the name is looked at before it is opened and again once it is open.
OpenedFile openPayloadFile(const std::filesystem::path& file)
{
    constexpr int kFlags = O_RDWR | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    for (int attempt = 0; attempt < 2; ++attempt) {
        struct stat there {};
        if (::lstat(file.c_str(), &there) == 0) {
            if (!S_ISREG(there.st_mode)) return {-1, false, whyNotARegularFile(there.st_mode)};
            const int fd = ::open(file.c_str(), kFlags);
            if (fd < 0)
                return {-1, false, errno == ELOOP ? whyNotARegularFile(S_IFLNK) : systemError("cannot open")};
            struct stat opened {};
            if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
                const std::string why = whyNotARegularFile(opened.st_mode);
                ::close(fd);
                return {-1, false, why};
            }
            return {fd, false, {}};
        }
        if (errno != ENOENT) return {-1, false, systemError("cannot open")};
        const int fd = ::open(file.c_str(), kFlags | O_CREAT | O_EXCL, 0666);
        if (fd >= 0) return {fd, true, {}};
        // Another export may have made it in the meantime: that one is looked at afresh.
        if (errno != EEXIST) return {-1, false, systemError("cannot open")};
    }
    return {-1, false, systemError("cannot open")};
}

bool beginsWith(int fd, std::string_view start)
{
    if (start.empty()) return true;
    std::string head(start.size(), '\0');
    std::size_t got = 0;
    while (got < head.size()) {
        const ssize_t n = ::pread(fd, head.data() + got, head.size() - got, off_t(got));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        got += std::size_t(n);
    }
    return head == start;
}

constexpr off_t kNothingWritten = -1;

// Half a document would leave the file unreadable for whoever imports it, and an empty file
// would pass for an export: a file this call made is removed, any other cut back to `size`
// (left alone when nothing was written to it).
std::string takeBack(const std::filesystem::path& file, int fd, bool created, off_t size, std::string error)
{
    if (created) {
        struct stat mine {}, there {};
        const bool stillMine = ::fstat(fd, &mine) == 0 && ::lstat(file.c_str(), &there) == 0 &&
                               mine.st_dev == there.st_dev && mine.st_ino == there.st_ino;
        if (stillMine && ::unlink(file.c_str()) == 0) return error;
        return error + "; the file made for it could not be removed";
    }
    if (size != kNothingWritten && ::ftruncate(fd, size) != 0) error += "; the part written could not be taken back";
    return error;
}

} // namespace

std::string stpExportFileName(std::string_view folder, std::int32_t runNo, bool yearEnd,
                              dates::DateTime localNow)
{
    const dates::Ymd ymd = dates::ymdFromDay(localNow.day);
    char date[16];
    std::snprintf(date, sizeof date, "%04d%02d%02d", ymd.year, ymd.month, ymd.day);
    std::string stamp = std::string(date) + " " + formatPicture("@t2", Decimal(localNow.time));
    stamp += yearEnd ? " (EFY)" : " (" + std::to_string(runNo) + ")";
    // The stamp and suffix are held in 32 characters, as the name was always built.
    const FixedString<32> held(stamp);
    return std::string(rtrimBlanks(folder)) + "\\STPEXPORT_" + held.clip() + ".JSON";
}

FileAppendResult appendToFile(const std::filesystem::path& file, std::string_view text, std::string_view ownStart)
{
    OpenedFile opened = openPayloadFile(file);
    if (!opened.error.empty()) return {false, opened.error};
    Descriptor d{opened.fd};
    // Readers may look at the file meanwhile; another export waits for this one.
    const auto fail = [&](off_t keep, std::string error) -> FileAppendResult {
        return {false, takeBack(file, d.fd, opened.created, keep, std::move(error))};
    };
    if (::flock(d.fd, LOCK_EX) != 0) return fail(kNothingWritten, systemError("cannot lock"));
    struct stat before {};
    if (::fstat(d.fd, &before) != 0) return fail(kNothingWritten, systemError("cannot read its size"));
    // Someone else's file of that name is never added to.
    if (!opened.created && !beginsWith(d.fd, ownStart)) return {false, kNotAPayloadFile};

    const char* data = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        const ssize_t n = ::write(d.fd, data, left);
        if (n < 0 && errno == EINTR) continue;
        if (n == 0) errno = EIO;
        if (n <= 0) return fail(before.st_size, systemError("cannot write"));
        data += n;
        left -= std::size_t(n);
    }
    // The text is on the disk, and so is the file's entry in its folder, before anyone is told it
    // was written (a finalisation empties the year-end tables once it has been).
    if (::fsync(d.fd) != 0) return fail(before.st_size, systemError("cannot flush it to disk"));
    if (std::string error = syncFolder(file.parent_path()); !error.empty()) return fail(before.st_size, std::move(error));
    return {true, {}};
}

} // namespace kvt
