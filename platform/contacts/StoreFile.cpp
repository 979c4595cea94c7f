#include "platform/contacts/StoreFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/fs/FileWrite.h"

namespace kvt::contacts {
namespace {

namespace stdfs = std::filesystem;

struct Descriptor {
    int fd = -1;
    Descriptor(int f) : fd(f) {}
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
};

// "it cannot be read (Permission denied)": the step and the system's reason, as the address book's
// messages put them.
std::string failedStep(const char* what)
{
    return std::string(what) + " (" + systemError() + ")";
}

} // namespace

StoreFileText readStoreFile(const stdfs::path& file)
{
    StoreFileText text;
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) {
        if (errno != ENOENT)
            text.error = failedStep("it cannot be read");
        return text;
    }
    text.exists = true;
    if (!S_ISREG(st.st_mode)) {
        text.error = whatStandsAt(st.st_mode);
        return text;
    }
    const Descriptor in(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (in.fd < 0) {
        text.error = failedStep("it cannot be opened");
        return text;
    }
    // The name may have been given to something else between the look and the open.
    if (::fstat(in.fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        text.error = whatStandsAt(st.st_mode);
        return text;
    }
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(in.fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            text.error = failedStep("it cannot be read");
            text.bytes.clear();
            return text;
        }
        if (n == 0)
            return text;
        text.bytes.append(buffer, std::size_t(n));
    }
}

std::string replaceStoreFile(const stdfs::path& file, const std::string& bytes, const ReadBackCheck& check)
{
    std::error_code ec;
    stdfs::path target = file;
    if (stdfs::is_symlink(stdfs::symlink_status(file, ec))) {
        target = stdfs::weakly_canonical(file, ec);
        if (ec)
            return "the link to it cannot be followed (" + ec.message() + ")";
    }
    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (exists && !S_ISREG(old.st_mode))
        return whatStandsAt(old.st_mode);
    if (!exists && errno != ENOENT)
        return failedStep("it cannot be reached");

    // Written as the program writes every file: under a temporary name of its own in the folder,
    // never through a link, and renamed into place whole.
    WholeFileWriter writer(target, Placing::ReplaceFile, 0600);
    if (!writer.ok())
        return "no file can be made in its folder (" + writer.place().error + ")";
    if (!writer.write(bytes))
        return "it cannot be written (" + writer.place().error + ")";
    const StoreFileText written = readStoreFile(writer.temporaryPath());
    std::string wrong = written.error.empty() ? check(written.bytes) : "what was written cannot be read back";
    if (wrong.empty() && written.bytes != bytes)
        wrong = "what was written reads back differently";
    // The writer, dropped without being put in place, takes its file away.
    if (!wrong.empty())
        return "the change was not saved, as " + wrong;
    if (const WholeFileResult placed = writer.place(); !placed.written)
        return "it cannot be replaced (" + placed.error + ")";
    return {};
}

} // namespace kvt::contacts
