#include "stp/StpExportFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <thread>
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

FileAppend::FileAppend(std::filesystem::path file, std::chrono::milliseconds lockWait)
    : file_(std::move(file)), lockWait_(lockWait)
{
}

FileAppend::~FileAppend()
{
    writer_.reset();
    if (earlier_ >= 0) ::close(earlier_);
}

bool FileAppend::begin(std::string_view ownStart)
{
    // The file at the name is looked at afresh when another export put its own there meanwhile.
    for (int attempt = 0; attempt < 8; ++attempt) {
        struct stat there {};
        if (::lstat(file_.c_str(), &there) != 0) {
            // A folder that is not there is told as the file that cannot be opened.
            struct stat folder {};
            if (errno != ENOENT || ::stat(file_.has_parent_path() ? file_.parent_path().c_str() : ".", &folder) != 0) {
                error_ = systemError("cannot open");
                return false;
            }
            writer_ = std::make_unique<WholeFileWriter>(file_, Placing::KeepExisting);
            if (writer_->ok()) return true;
            const WholeFileResult refused = writer_->place();
            writer_.reset();
            if (refused.nameTaken) continue;
            error_ = refused.error;
            return false;
        }
        // The payload file itself, never what a link at its name points to, and never a pipe or
        // device: reading either could take in someone else's text or wait for a writer that
        // never comes. What stands at the name is looked at before it is opened and once it is.
        if (!S_ISREG(there.st_mode)) {
            error_ = whyNotARegularFile(there.st_mode);
            return false;
        }
        earlier_ = ::open(file_.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (earlier_ < 0) {
            error_ = errno == ELOOP ? whyNotARegularFile(S_IFLNK) : systemError("cannot open");
            return false;
        }
        struct stat opened {};
        if (::fstat(earlier_, &opened) != 0 || !S_ISREG(opened.st_mode)) {
            error_ = whyNotARegularFile(opened.st_mode);
            return false;
        }
        // Readers may look at the file meanwhile; another export waits for this one, but no
        // longer than a moment: whatever else holds the file may hold it for good.
        const auto until = std::chrono::steady_clock::now() + lockWait_;
        while (::flock(earlier_, LOCK_EX | LOCK_NB) != 0) {
            if (errno == EINTR) continue;
            if (errno != EWOULDBLOCK) {
                error_ = systemError("cannot lock");
                return false;
            }
            if (std::chrono::steady_clock::now() >= until) {
                busy_ = true;
                error_ = "another program holds the file";
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        if (whenLocked_) whenLocked_();
        if (::lstat(file_.c_str(), &there) != 0 || there.st_dev != opened.st_dev || there.st_ino != opened.st_ino) {
            ::close(earlier_);
            earlier_ = -1;
            continue;
        }
        // Someone else's file of that name is never added to.
        if (!beginsWith(earlier_, ownStart)) {
            error_ = kNotAPayloadFile;
            return false;
        }
        writer_ = std::make_unique<WholeFileWriter>(file_, Placing::ReplaceFile);
        std::string block(std::size_t(1) << 20, '\0');
        for (off_t at = 0; writer_->ok();) {
            const ssize_t n = ::pread(earlier_, block.data(), block.size(), at);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                error_ = systemError("cannot read what it holds");
                return false;
            }
            if (n == 0) return true;
            writer_->write(std::string_view(block.data(), std::size_t(n)));
            at += n;
        }
        error_ = writer_->place().error;
        return false;
    }
    error_ = "cannot open: the file at that name kept being replaced";
    return false;
}

void FileAppend::add(std::string_view piece)
{
    if (writer_ && error_.empty()) writer_->write(piece);
}

FileAppendResult FileAppend::finish()
{
    if (error_.empty() && !writer_) error_ = "nothing was written";
    if (!error_.empty()) return {false, error_, busy_};
    // The text is on the disk, and so is the file's entry in its folder, before anyone is told it
    // was written (a finalisation empties the year-end tables once it has been).
    const WholeFileResult placed = writer_->place();
    writer_.reset();
    if (earlier_ >= 0) ::close(earlier_);
    earlier_ = -1;
    if (placed.nameTaken) return {false, "another export made a file of that name meanwhile; this one was not added to it"};
    return {placed.written, placed.error};
}

FileAppendResult appendToFile(const std::filesystem::path& file, std::string_view text, std::string_view ownStart)
{
    FileAppend append(file);
    if (append.begin(ownStart)) append.add(text);
    return append.finish();
}

} // namespace kvt
