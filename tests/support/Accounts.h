#pragma once
// Who may read a file, tried as other accounts would: work run in a child process that gives up
// root's rights for an ordinary account's, what an operation tried so says when it fails, and a
// file's ACL made from its text and read back (libacl; a test that includes this links
// PkgConfig::LIBACL).

#include "RtlExceptions.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <acl/libacl.h>
#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <grp.h>
#include <string>
#include <sys/acl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// An ordinary account for the work that must not run with root's rights.
struct TAccount {
    uid_t Uid;
    gid_t Gid;
    std::vector<gid_t> Groups; // supplementary
};

// The message of the input/output error action raises, or "" when it raises none.
inline std::string ErrorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const EInOutError& e) {
        return e.Message().toStdString();
    }
    return "";
}

// Runs work in a child process, as the account when the tests run as root (else as the user),
// and returns what it returned (an EInOutError's message where it raised one), or
// "<child failed>".
inline std::string RunAs(const TAccount& account, const std::function<std::string()>& work) {
    int channel[2];
    if (::pipe(channel) != 0)
        return "<child failed>";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        if (::geteuid() == 0 &&
            (::setgroups(account.Groups.size(), account.Groups.data()) != 0 ||
             ::setgid(account.Gid) != 0 || ::setuid(account.Uid) != 0 || ::geteuid() == 0))
            ::_exit(3);
        std::string answer;
        try {
            answer = work();
        } catch (const EInOutError& e) {
            answer = e.Message().toStdString();
        } catch (...) {
            answer = "<exception>";
        }
        const bool sent = ::write(channel[1], answer.data(), answer.size()) ==
                          static_cast<ssize_t>(answer.size());
        ::_exit(sent ? 0 : 4);
    }
    ::close(channel[1]);
    std::string answer;
    char buffer[4096];
    ssize_t got;
    while ((got = ::read(channel[0], buffer, sizeof buffer)) > 0)
        answer.append(buffer, std::size_t(got));
    ::close(channel[0]);
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0)
        return "<child failed>";
    return answer;
}

// A file's access ACL as "u::rw-,u:65533:---,..." (its mode's three entries where it has no
// ACL), or "<none>" when it cannot be read.
inline std::string AclText(const QString& path) {
    const acl_t acl = ::acl_get_file(QFile::encodeName(path).constData(), ACL_TYPE_ACCESS);
    if (!acl)
        return "<none>";
    char* text = ::acl_to_any_text(acl, nullptr, ',', TEXT_ABBREVIATE | TEXT_NUMERIC_IDS);
    const std::string got = text ? text : "<none>";
    ::acl_free(text);
    ::acl_free(acl);
    return got;
}

// Gives path the ACL text says; false with errno when it cannot.
inline bool SetAcl(const QString& path, const char* text, acl_type_t type = ACL_TYPE_ACCESS) {
    const acl_t acl = ::acl_from_text(text);
    if (!acl)
        return false;
    const bool set = ::acl_set_file(QFile::encodeName(path).constData(), type, acl) == 0;
    const int error = errno;
    ::acl_free(acl);
    errno = error;
    return set;
}

// Which of the accounts 65532, 65533 (a member of group 12345) and 65534 may open path for
// reading ("r") or not ("-"), each tried by a child process with its uid and groups. Meant for
// tests that run as root.
inline std::string ReadAccess(const QString& path) {
    std::string access;
    for (const TAccount& account :
         {TAccount{65532, 65532, {}}, TAccount{65533, 65533, {12345}}, TAccount{65534, 65534, {}}})
        access += RunAs(account, [&] {
            const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
            if (fd >= 0)
                ::close(fd);
            return std::string(fd >= 0 ? "r" : "-");
        });
    return access;
}
