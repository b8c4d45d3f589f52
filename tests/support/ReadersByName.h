#pragma once
// Readers that open a file by name, tried where a read must fail at once and cleanly: a pipe no
// program writes, /dev/zero, a folder, and another account's link in a sticky folder every
// account may write; and on a file whose one line is longer than any reader holds. Each try runs
// in a child process (RunInChild), so a reader that waits or reads for ever fails its test
// instead of hanging the suite.

#include "ChildProcess.h"
#include "FileSizeLimit.h"
#include "RtlFileGate.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <exception>
#include <functional>
#include <iostream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

// A reader of a file by name. Read is true when it read the file and false when it failed in its
// documented way (false, an error code, or its exception caught by Read); any other exception
// fails the test.
struct TReaderByName {
    const char* Name;
    // What the file starts with: a whole file the reader reads, for the refusals; the head before
    // the line without end, for the line bound.
    QByteArray Bytes;
    std::function<bool(const QString& path)> Read;
};

namespace readers_by_name {

// How long a reader's child may run before it counts as hung: far beyond what the slowest
// reader takes on a loaded machine under the sanitizers (a few seconds), so only a reader that
// waits or reads for ever reaches it.
constexpr unsigned HangSeconds = 120;

// What Read made of path in a child process: "read", "refused", "threw: ..." or "ended" (the
// child did not finish: it hung until the alarm, or crashed).
inline std::string Outcome(const TReaderByName& reader, const QString& path) {
    const auto result = RunInChild(
        [&]() -> QByteArray {
            // A reader that copies what it reads stops at this size, whatever it reads.
            const TFileSizeLimit limit(64 << 20);
            try {
                return reader.Read(path) ? "read" : "refused";
            } catch (const std::exception& e) {
                return QByteArray("threw: ") + e.what();
            }
        },
        HangSeconds);
    return result ? result->toStdString() : "ended";
}

inline void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

} // namespace readers_by_name

// Each reader reads its valid file, and is refused, at once, a pipe no program writes, /dev/zero,
// a folder and (as root, who can give a link away) another account's link to its valid file in
// a sticky folder every account may write, while the user's own link there is followed.
inline void
ExpectEachReaderRefusesWhatIsNoFileOfTheUsers(const QString& dir,
                                              const std::vector<TReaderByName>& readers) {
    using namespace readers_by_name;
    const QString pipe = dir + "/pipe";
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    ASSERT_TRUE(QDir(dir).mkdir("folder"));
    const QString shared = dir + "/shared";
    ASSERT_TRUE(QDir(dir).mkdir("shared"));
    ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 01777), 0);
    const bool mayGiveAway = ::geteuid() == 0;
    if (!mayGiveAway)
        std::cout << "[  SKIPPED ] another account's link: giving a link away needs root\n";
    int n = 0;
    for (const TReaderByName& reader : readers) {
        SCOPED_TRACE(reader.Name);
        const QString valid = dir + QStringLiteral("/valid%1").arg(++n);
        WriteFile(valid, reader.Bytes);
        EXPECT_EQ(Outcome(reader, valid), "read");
        struct {
            const char* Why;
            QString Path;
        } refused[] = {{"a pipe no program writes", pipe},
                       {"/dev/zero", QStringLiteral("/dev/zero")},
                       {"a folder", dir + "/folder"}};
        for (const auto& c : refused)
            EXPECT_EQ(Outcome(reader, c.Path), "refused") << c.Why;
        if (!mayGiveAway)
            continue;
        const QString own = shared + QStringLiteral("/own%1").arg(n);
        const QString others = shared + QStringLiteral("/others%1").arg(n);
        ASSERT_TRUE(QFile::link(valid, own));
        ASSERT_TRUE(QFile::link(valid, others));
        ASSERT_EQ(::lchown(QFile::encodeName(others).constData(), ::geteuid() + 2, gid_t(-1)), 0);
        EXPECT_EQ(Outcome(reader, own), "read") << "the user's own link in a shared folder";
        EXPECT_EQ(Outcome(reader, others), "refused")
            << "another account's link in a shared folder";
    }
}

// Each reader is refused a file whose first line, after Bytes (its head), goes on without a line
// end up to fileBytes, eight times MaxLineBytes unless given (zero bytes: the rest of the file is
// a hole, so a file of a terabyte costs no disk), and holds no more than a few times
// MaxLineBytes of memory on the way: a text of MaxLineBytes characters takes twice that, and the
// sanitizers' allocator keeps for a while what a growing text frees (about 120 MB at the bound,
// against 540 MB and more when the whole line was held).
inline void ExpectEachReaderStopsAtTheLineBound(const QString& dir,
                                                const std::vector<TReaderByName>& readers,
                                                qint64 fileBytes = 8 * MaxLineBytes) {
    using namespace readers_by_name;
    int n = 0;
    for (const TReaderByName& reader : readers) {
        SCOPED_TRACE(reader.Name);
        const QString path = dir + QStringLiteral("/long%1").arg(++n);
        WriteFile(path, reader.Bytes);
        ASSERT_EQ(::truncate(QFile::encodeName(path).constData(), fileBytes), 0);
        // The child starts with the test's resident memory; its peak beyond that is its reader's.
        const auto result = RunInChild(
            [&]() -> QByteArray {
                struct rusage before {};
                ::getrusage(RUSAGE_SELF, &before);
                QByteArray outcome;
                try {
                    outcome = reader.Read(path) ? "read" : "refused";
                } catch (const std::exception& e) {
                    outcome = QByteArray("threw: ") + e.what();
                }
                struct rusage after {};
                ::getrusage(RUSAGE_SELF, &after);
                return outcome + ' ' +
                       QByteArray::number(qint64(after.ru_maxrss - before.ru_maxrss));
            },
            HangSeconds);
        if (!result) {
            ADD_FAILURE() << "the reader did not finish";
            continue;
        }
        const QList<QByteArray> parts = result->split(' ');
        EXPECT_EQ(parts.first().toStdString(), "refused") << result->toStdString();
        const qint64 grownKiB = parts.last().toLongLong();
        EXPECT_LT(grownKiB * 1024, 10 * MaxLineBytes)
            << "peak memory grew by " << grownKiB << " KiB";
        QFile::remove(path);
    }
}
