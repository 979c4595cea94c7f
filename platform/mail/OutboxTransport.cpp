#include "platform/mail/OutboxTransport.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "platform/dates/Clock.h"
#include "platform/fs/FileWrite.h"
#include "platform/fs/Paths.h"
#include "platform/mail/MailComposer.h"

namespace kvt {
namespace {

std::string timeStamp()
{
    const auto now = Clock::instance().localNow();
    const auto ymd = dates::ymdFromDay(now.day);
    const auto hms = dates::hmsFromTime(now.time);
    char text[32];
    std::snprintf(text, sizeof text, "%04d%02d%02d%02d%02d%02d", ymd.year, ymd.month, ymd.day,
                  hms.hour, hms.minute, hms.second);
    return text;
}

} // namespace

std::string OutboxTransport::setUpProblem() const
{
    namespace fs = std::filesystem;
    const fs::path folder = mapPath(folder_);
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (!fs::is_directory(folder, ec) || ::access(folder.c_str(), W_OK | X_OK) != 0)
        return "[Mail] Folder names the outbox " + folder.string() + ", which cannot be made or written.";
    return MailTransport::setUpProblem();
}

MailResult OutboxTransport::deliver(const MailMessage& message)
{
    namespace fs = std::filesystem;
    const ComposedMail mail = composeMail(message, true);
    if (!mail.ok())
        return {false, mail.error};
    const fs::path folder = mapPath(folder_);
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (!fs::is_directory(folder))
        return {false, "The outbox folder " + folder.string() + " cannot be made."};

    const std::string stamp = timeStamp();
    const fs::path temporary = folder / ("." + stamp + "-writing.tmp");
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return {false, "The outbox file cannot be written in " + folder.string() + "."};
    const bool written = writeAll(fd, mail.bytes) && ::fsync(fd) == 0;
    ::close(fd);
    if (!written) {
        ::unlink(temporary.c_str());
        return {false, "The outbox file cannot be written in " + folder.string() + "."};
    }
    // link() refuses an existing name, so a message never replaces another one.
    for (;; ++next_) {
        const fs::path target = folder / (stamp + "-" + std::to_string(next_) + ".eml");
        if (::link(temporary.c_str(), target.c_str()) == 0) {
            ++next_;
            ::unlink(temporary.c_str());
            return {true, {}};
        }
        if (errno != EEXIST) {
            ::unlink(temporary.c_str());
            return {false, "The outbox file " + target.string() + " cannot be written."};
        }
    }
}

} // namespace kvt
