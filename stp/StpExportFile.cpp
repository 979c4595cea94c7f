#include "stp/StpExportFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/decimal/Decimal.h"
#include "platform/text/FixedString.h"
#include "platform/text/Picture.h"

namespace kvt {

namespace {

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

FileAppendResult appendToFile(const std::filesystem::path& file, std::string_view text)
{
    Descriptor d{::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666)};
    if (d.fd < 0) return {false, systemError("cannot open")};
    // Readers may look at the file meanwhile; another export waits for this one.
    if (::flock(d.fd, LOCK_EX) != 0) return {false, systemError("cannot lock")};
    struct stat before {};
    if (::fstat(d.fd, &before) != 0) return {false, systemError("cannot read its size")};

    const char* data = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        const ssize_t n = ::write(d.fd, data, left);
        if (n < 0 && errno == EINTR) continue;
        if (n == 0) errno = EIO;
        if (n <= 0) {
            FileAppendResult failed{false, systemError("cannot write")};
            // Half a document would leave the file unreadable for whoever imports it.
            if (::ftruncate(d.fd, before.st_size) != 0) failed.error += "; the part written could not be taken back";
            return failed;
        }
        data += n;
        left -= std::size_t(n);
    }
    const int fd = d.fd;
    d.fd = -1;
    if (::close(fd) != 0) return {false, systemError("cannot close")};
    return {true, {}};
}

} // namespace kvt
