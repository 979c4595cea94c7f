/*
 * Classifies a path in steps, each more intrusive than the last. First it uses stat to find
 * whether the path exists and what kind it is. For a regular file it opens it read-only and
 * compares the first bytes with the SQLite header. Only then does it try a real connection through
 * Database::openFile, without create. Whichever step fails decides the DatabaseFileState, and
 * `detail`, when given, receives the system's or the engine's message.
 */
#include "platform/engine/DatabaseProbe.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/engine/Database.h"

namespace kvt {

namespace {

constexpr char kHeader[] = "SQLite format 3";  // with its terminating zero: the first 16 bytes

// Handles an errno from stat, open or read. Any code not listed counts as NotADatabase, and
// `detail` still gets the strerror text.
DatabaseFileState stateOfErrno(int error, std::string* detail)
{
    if (detail) *detail = std::strerror(error);
    switch (error) {
    case ENOENT:
    case ENOTDIR: return DatabaseFileState::Missing;
    case EACCES:
    case EPERM: return DatabaseFileState::PermissionDenied;
    case EISDIR: return DatabaseFileState::Folder;
    default: return DatabaseFileState::NotADatabase;
    }
}

} // namespace

DatabaseFileState probeDatabaseFile(const std::filesystem::path& path, std::string* detail)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return stateOfErrno(errno, detail);
    if (S_ISDIR(st.st_mode)) return DatabaseFileState::Folder;
    if (!S_ISREG(st.st_mode)) return DatabaseFileState::NotARegularFile;

    // O_NONBLOCK keeps the open from waiting if a FIFO has taken the name since the stat. O_NOCTTY
    // keeps a terminal device from becoming the controlling terminal.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return stateOfErrno(errno, detail);
    // The name may have been swapped for something else since the look above.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return DatabaseFileState::NotARegularFile;
    }
    char header[sizeof kHeader] = {};
    ssize_t got;
    do {
        got = ::read(fd, header, sizeof header);
    } while (got < 0 && errno == EINTR);
    // errno is saved before close, which may overwrite it.
    const int readError = errno;
    ::close(fd);
    if (got < 0) return stateOfErrno(readError, detail);
    // A file shorter than the header reads short and fails here, just as a wrong header does. A
    // read of zero bytes is reported as an empty file.
    if (std::size_t(got) != sizeof header || std::memcmp(header, kHeader, sizeof header) != 0) {
        if (detail) *detail = got == 0 ? "the file is empty" : "the file does not begin as a database does";
        return DatabaseFileState::NotADatabase;
    }

    EngineError error;
    // The connection openFile returns is not kept here. Only whether it opened matters.
    if (Database::openFile(path, /*create*/ false, error)) return DatabaseFileState::Usable;
    if (detail) *detail = error.fileError;
    switch (error.code) {
    case kFileLocked: return DatabaseFileState::InUse;
    case kAccessDenied: return DatabaseFileState::PermissionDenied;
    // Reached if the file vanished after the header was read.
    case kFileNotFound: return DatabaseFileState::Missing;
    default: return DatabaseFileState::NotADatabase;
    }
}

} // namespace kvt
