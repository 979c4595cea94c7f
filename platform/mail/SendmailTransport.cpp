#include "platform/mail/SendmailTransport.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>

#include "platform/mail/MailComposer.h"

extern char** environ;

namespace kvt {
namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t kKeptOutput = 600;

// What the program said, on one line, for the user's message.
std::string oneLine(std::string text)
{
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20) c = ' ';
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    text.erase(0, first);
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

// A sendmail that stops reading must not end this program with SIGPIPE: a write then fails with
// EPIPE instead.
class IgnoredSigpipe {
public:
    IgnoredSigpipe()
    {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        ::sigaction(SIGPIPE, &ignore, &previous_);
    }
    ~IgnoredSigpipe() { ::sigaction(SIGPIPE, &previous_, nullptr); }
    IgnoredSigpipe(const IgnoredSigpipe&) = delete;
    IgnoredSigpipe& operator=(const IgnoredSigpipe&) = delete;

private:
    struct sigaction previous_ {};
};

void closeFd(int& fd)
{
    if (fd >= 0) ::close(fd);
    fd = -1;
}

// Reads what the program has said so far (the pipe does not block), keeping the first part. A
// bounded number of reads, so a program that never stops talking cannot hold the caller here.
void keepOutput(std::string& kept, int& output)
{
    char buffer[512];
    for (int reads = 0; output >= 0 && reads < 64; ++reads) {
        const ssize_t n = ::read(output, buffer, sizeof buffer);
        if (n > 0) {
            if (kept.size() < kKeptOutput)
                kept.append(buffer, std::min(static_cast<std::size_t>(n), kKeptOutput - kept.size()));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n == 0 || errno != EAGAIN) closeFd(output);
        return;
    }
}

struct HandOver {
    bool finished = false;  // the program ended by itself
    int status = 0;
    bool wroteAll = false;
    std::string output;
};

// Writes `bytes` to the program's input and reads what it says until it ends or the deadline
// passes. Every wait is a poll bounded by the time left; the child's end is looked at between
// polls, a few times a second at most.
HandOver handOver(pid_t pid, int& input, int& output, const std::string& bytes, Clock::time_point deadline)
{
    HandOver h;
    std::size_t done = 0;
    if (bytes.empty()) closeFd(input);
    for (;;) {
        const pid_t ended = ::waitpid(pid, &h.status, WNOHANG);
        if (ended == pid) {
            h.finished = true;
            h.wroteAll = done == bytes.size();
            keepOutput(h.output, output);
            return h;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) {
            h.wroteAll = done == bytes.size();
            return h;
        }
        pollfd fds[2];
        nfds_t count = 0;
        if (input >= 0) fds[count++] = {input, POLLOUT, 0};
        if (output >= 0) fds[count++] = {output, POLLIN, 0};
        ::poll(fds, count, static_cast<int>(std::min<long long>(left, 50)));
        for (nfds_t i = 0; i < count; ++i) {
            if (fds[i].revents == 0) continue;
            if (fds[i].fd == input) {
                const ssize_t n = ::write(input, bytes.data() + done, bytes.size() - done);
                if (n > 0) done += static_cast<std::size_t>(n);
                if ((n < 0 && errno != EAGAIN && errno != EINTR) || done == bytes.size())
                    closeFd(input);  // all written, or the program stopped reading
            } else {
                keepOutput(h.output, output);
            }
        }
    }
}

} // namespace

std::string SendmailTransport::setUpProblem() const
{
    struct stat info {};
    if (::stat(program_.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || ::access(program_.c_str(), X_OK) != 0)
        return "[Mail] Sendmail names \"" + program_ + "\", which is not a program this user can run.";
    return MailTransport::setUpProblem();
}

MailResult SendmailTransport::deliver(const MailMessage& message)
{
    const ComposedMail mail = composeMail(message, true);
    if (!mail.ok())
        return {false, mail.error, {}};
    const std::string cannotStart = "The sendmail program " + program_ + " cannot be started.";
    int in[2];
    int out[2];
    if (::pipe2(in, O_CLOEXEC) != 0)
        return {false, cannotStart, "cannot be started"};
    if (::pipe2(out, O_CLOEXEC) != 0) {
        ::close(in[0]);
        ::close(in[1]);
        return {false, cannotStart, "cannot be started"};
    }

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDERR_FILENO);
    // Its own process group, so that a program that has to be stopped is stopped with whatever
    // it started.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    std::string program = program_;
    std::string t = "-t", i = "-i";
    char* argv[] = {program.data(), t.data(), i.data(), nullptr};
    pid_t pid = 0;
    const int spawned = ::posix_spawn(&pid, program.c_str(), &actions, &attributes, argv, environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    // This end of the message's pipe stays open here too: once the program has ended, what it
    // left unread is still in the pipe to be counted. A message that fits the pipe is written
    // whole whether or not anyone reads it, so having written it all says nothing.
    int unread = in[0];
    ::close(out[1]);
    int input = in[1];
    int output = out[0];
    if (spawned != 0) {
        closeFd(unread);
        closeFd(input);
        closeFd(output);
        return {false, cannotStart, "cannot be started"};
    }
    ::fcntl(input, F_SETFL, ::fcntl(input, F_GETFL) | O_NONBLOCK);
    ::fcntl(output, F_SETFL, ::fcntl(output, F_GETFL) | O_NONBLOCK);

    HandOver h;
    {
        const IgnoredSigpipe quiet;
        h = handOver(pid, input, output, mail.bytes, Clock::now() + std::chrono::seconds(timeoutSeconds_));
    }
    closeFd(input);
    closeFd(output);
    int left = 0;
    if (h.finished && ::ioctl(unread, FIONREAD, &left) != 0) left = 0;
    closeFd(unread);
    const std::string said = oneLine(h.output);
    const std::string saying = said.empty() ? std::string() : ": " + said;
    if (!h.finished) {
        ::kill(-pid, SIGKILL);
        ::kill(pid, SIGKILL);
        while (::waitpid(pid, &h.status, 0) < 0 && errno == EINTR) {}
        return {false,
                "The sendmail program " + program_ + " did not finish within " + std::to_string(timeoutSeconds_) +
                    " seconds and was stopped" + saying + ".",
                "no answer in time"};
    }
    if (WIFEXITED(h.status) && WEXITSTATUS(h.status) == 0) {
        if (h.wroteAll && left == 0) return {true, {}, {}};
        return {false, "The sendmail program " + program_ + " ended before it had read the whole message" + saying + ".",
                "did not read the message"};
    }
    const std::string how = WIFEXITED(h.status) ? "exit status " + std::to_string(WEXITSTATUS(h.status))
                                                : "ended by signal " + std::to_string(WTERMSIG(h.status));
    return {false, "The sendmail program " + program_ + " did not take the message (" + how + ")" + saying + ".", how};
}

} // namespace kvt
