#pragma once
// Runs a step that may block for ever (an open() of a pipe, say) in a child process, so that a
// test of it fails instead of hanging the suite.

#include <QByteArray>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <sys/wait.h>
#include <unistd.h>

// Runs `action` in a forked child, which an alarm ends after `seconds` should the action not
// return, and gives back the bytes the action returned; nothing when the child was ended or
// could not be started.
inline std::optional<QByteArray> RunInChild(const std::function<QByteArray()>& action,
                                            unsigned seconds = 10) {
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0)
        return std::nullopt;
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        return std::nullopt;
    }
    if (child == 0) {
        ::close(pipeFds[0]);
        ::alarm(seconds);
        const QByteArray result = action();
        qsizetype done = 0;
        while (done < result.size()) {
            const ssize_t put =
                ::write(pipeFds[1], result.constData() + done, result.size() - done);
            if (put < 0 && errno != EINTR)
                ::_exit(1);
            done += put > 0 ? put : 0;
        }
        ::_exit(0);
    }
    ::close(pipeFds[1]);
    QByteArray result;
    char buffer[512];
    for (;;) { // until the child exits or is ended
        const ssize_t got = ::read(pipeFds[0], buffer, sizeof buffer);
        if (got > 0)
            result.append(buffer, got);
        else if (got == 0 || errno != EINTR)
            break;
    }
    ::close(pipeFds[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return result;
}
