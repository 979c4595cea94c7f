#include "platform/mail/OutboxTransport.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <system_error>
#include <utility>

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
    std::error_code ec = makeFolders(folder);
    if (!fs::is_directory(folder, ec) || ::access(folder.c_str(), W_OK | X_OK) != 0)
        return "[Mail] Folder names the outbox " + folder.string() + ", which cannot be made or written.";
    return MailTransport::setUpProblem();
}

OutboxTransport::~OutboxTransport()
{
    if (!writer_.joinable())
        return;
    {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [this] { return !writing_; });
        stopping_ = true;
    }
    changed_.notify_all();
    writer_.join();
}

void OutboxTransport::writeHandedOver()
{
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return handedOver_ || stopping_; });
        if (!handedOver_)
            return;
        const std::unique_ptr<const Handed> job = std::move(handedOver_);
        lock.unlock();
        MailResult result = write(*job);
        lock.lock();
        written_ = std::move(result);
        writing_ = false;
        changed_.notify_all();
    }
}

std::optional<MailResult> OutboxTransport::waitForWritten()
{
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return !writing_; });
    return std::exchange(written_, std::nullopt);
}

void OutboxTransport::settle()
{
    const std::optional<MailResult> result = waitForWritten();
    if (!result)
        return;
    const Done done = std::exchange(writtenDone_, Done{});
    if (done)
        done(*result);
}

OutboxTransport::Handed OutboxTransport::handOver(const MailMessage& message) const
{
    namespace fs = std::filesystem;
    Handed handed{message, readMailInputs(message), mapPath(folder_), {}, timeStamp()};
    makeFolders(handed.folder);
    if (!fs::is_directory(handed.folder))
        handed.folderProblem = "The outbox folder " + handed.folder.string() + " cannot be made.";
    return handed;
}

// Each message is written whole under a name of its own and renamed to the first free
// "<stamp>-<n>.eml" without replacing anything, so two runs sharing the outbox in the same
// second both keep every message, and a link planted at any of these names is never followed.
MailResult OutboxTransport::writeMessage(const Handed& handed)
{
    const ComposedMail mail =
        compose_ ? compose_(handed.message, handed.inputs) : composeMail(handed.message, handed.inputs, true);
    if (!mail.ok())
        return {false, mail.error};
    if (!handed.folderProblem.empty())
        return {false, handed.folderProblem};
    for (;; ++next_) {
        const std::filesystem::path target = handed.folder / (handed.stamp + "-" + std::to_string(next_) + ".eml");
        const WholeFileResult placed = writeWholeFile(target, mail.bytes, Placing::KeepExisting, 0600);
        if (placed.written) {
            ++next_;
            return {true, {}};
        }
        if (!placed.nameTaken)
            return {false, "The outbox file " + target.string() + " cannot be written: " + placed.error + "."};
    }
}

// Memory that runs out while a large message is made, say: the message is not sent, and the run
// goes on with the next rather than ending there, on whichever thread it was written.
MailResult OutboxTransport::write(const Handed& handed)
{
    try {
        return writeMessage(handed);
    } catch (const std::exception& fault) {
        return {false, "The message could not be written: " + std::string(fault.what()) + "."};
    } catch (...) {
        return {false, "The message could not be written."};
    }
}

MailResult OutboxTransport::deliver(const MailMessage& message)
{
    settle();
    return write(handOver(message));
}

void OutboxTransport::deliverPosted(const MailMessage& message, Done done)
{
    Handed handed = handOver(message);
    // One message is written at a time, in the order posted, so the names count up in that order.
    settle();
    if (!writer_.joinable()) {
        try {
            writer_ = std::thread([this] { writeHandedOver(); });
        } catch (const std::system_error&) {  // no thread to be had: written here and now
            done(write(handed));
            return;
        }
    }
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        handedOver_ = std::make_unique<const Handed>(std::move(handed));
        writing_ = true;
        writtenDone_ = std::move(done);
    }
    changed_.notify_all();
}

} // namespace kvt
