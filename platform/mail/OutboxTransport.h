#pragma once
// Writes each message as "<folder>/<yyyymmddhhmmss>-<n>.eml" for another program to pick up;
// n counts from 1 and skips names already taken, so no file is ever overwritten. A message
// file appears whole or not at all, and is flushed to disk, its folder entry too, before it
// counts as sent. The folder is made when it is missing.
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "platform/mail/MailComposer.h"
#include "platform/mail/MailTransport.h"

namespace kvt {

class OutboxTransport final : public MailTransport {
public:
    // How a message's bytes are made from it and its inputs: composeMail unless a test gives
    // another.
    using Composer = std::function<ComposedMail(const MailMessage&, const MailInputs&)>;

    explicit OutboxTransport(std::string windowsFolder, Composer compose = {})
        : folder_(std::move(windowsFolder)), compose_(std::move(compose)) {}
    // A message still being written is finished; its result is told to no one.
    ~OutboxTransport() override;

    // Makes the folder when it is missing; a folder that cannot be made or written is a problem.
    std::string setUpProblem() const override;
    void settle() override;

protected:
    MailResult deliver(const MailMessage& message) override;
    // What the message takes from outside (its attachment, the time) is read at once; it is built,
    // written and flushed on a thread of its own while the caller goes on, one message at a time.
    void deliverPosted(const MailMessage& message, Done done) override;

private:
    struct Handed {
        MailMessage message;
        MailInputs inputs;
        std::filesystem::path folder;
        std::string folderProblem;
        std::string stamp;
    };
    // The message's inputs read and its folder made.
    Handed handOver(const MailMessage& message) const;
    // A message that cannot be made or written fails alone, whatever stopped it.
    MailResult write(const Handed& handed);
    MailResult writeMessage(const Handed& handed);
    // The writing thread: takes one message at a time and gives back its result.
    void writeHandedOver();
    // Waits for the message handed over, if there is one, and gives its result.
    std::optional<MailResult> waitForWritten();

    std::string folder_;
    Composer compose_;
    int next_ = 1;  // used by one write at a time

    std::thread writer_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::unique_ptr<const Handed> handedOver_;  // the next message for the writer
    bool writing_ = false;                        // a message handed over has no result yet
    std::optional<MailResult> written_;
    bool stopping_ = false;
    Done writtenDone_;
};

} // namespace kvt
