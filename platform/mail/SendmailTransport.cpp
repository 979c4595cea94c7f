#include "platform/mail/SendmailTransport.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <cerrno>

#include "platform/mail/MailComposer.h"

extern char** environ;

namespace kvt {

MailResult SendmailTransport::deliver(const MailMessage& message)
{
    const ComposedMail mail = composeMail(message, true);
    if (!mail.ok())
        return {false, mail.error};
    int pipeEnds[2];
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0)
        return {false, "The sendmail program cannot be started."};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[0], STDIN_FILENO);
    std::string program = program_;
    std::string t = "-t", i = "-i";
    char* argv[] = {program.data(), t.data(), i.data(), nullptr};
    pid_t pid = 0;
    const int spawned = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[0]);
    if (spawned != 0) {
        ::close(pipeEnds[1]);
        return {false, "The sendmail program " + program_ + " cannot be started."};
    }
    // A sendmail that stops reading must not end this program with SIGPIPE.
    struct sigaction ignore {}, previous {};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGPIPE, &ignore, &previous);
    size_t done = 0;
    bool written = true;
    while (done < mail.bytes.size()) {
        const ssize_t n = ::write(pipeEnds[1], mail.bytes.data() + done, mail.bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            written = false;
            break;
        }
        done += static_cast<size_t>(n);
    }
    ::close(pipeEnds[1]);
    ::sigaction(SIGPIPE, &previous, nullptr);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    if (written && WIFEXITED(status) && WEXITSTATUS(status) == 0)
        return {true, {}};
    return {false, "The sendmail program " + program_ + " did not take the message."};
}

} // namespace kvt
