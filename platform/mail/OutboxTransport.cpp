#include "platform/mail/OutboxTransport.h"

#include <cstdio>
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

    // Each message is written whole under a name of its own and renamed to the first free
    // "<stamp>-<n>.eml" without replacing anything, so two runs sharing the outbox in the same
    // second both keep every message, and a link planted at any of these names is never followed.
    const std::string stamp = timeStamp();
    for (;; ++next_) {
        const fs::path target = folder / (stamp + "-" + std::to_string(next_) + ".eml");
        const WholeFileResult placed = writeWholeFile(target, mail.bytes, Placing::KeepExisting, 0600);
        if (placed.written) {
            ++next_;
            return {true, {}};
        }
        if (!placed.nameTaken)
            return {false, "The outbox file " + target.string() + " cannot be written: " + placed.error + "."};
    }
}

} // namespace kvt
