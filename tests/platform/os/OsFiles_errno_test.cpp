// The file services that report a failure through errno leave the gate's refusal there, so that
// a message built from it (SysErrorMessage) says what the gate refused, not an unrelated error.

#include "OsFiles.h"

#include "RtlExceptions.h"
#include "TempDirTest.h"

#include <QFile>

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class FilesErrnoTest : public TTempDirTest {};

TEST_F(FilesErrnoTest, RefusalsReachErrnoInTheirOwnWords) {
    const QString source = Write("source.txt", "text");
    const QString pipe = Path("pipe");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    struct TCase {
        const char* Why;
        std::function<bool()> Call;
        int Refusal;
    };
    std::vector<TCase> cases = {
        {"a pipe is no file to read", [&] { return FileCanOpenForReading(pipe); },
         rteNotARegularFile},
        {"a pipe is no file to copy", [&] { return CopyFileBytes(pipe, Path("copy.txt")); },
         rteNotARegularFile},
    };
    // Only root makes files of other accounts: one in a shared folder of a third.
    const QString shared = Path("shared");
    if (::geteuid() == 0) {
        const QByteArray folder = QFile::encodeName(shared);
        ASSERT_EQ(::mkdir(folder.constData(), 01777), 0);
        ASSERT_EQ(::chmod(folder.constData(), 01777), 0);
        ASSERT_EQ(::chown(folder.constData(), 65533, 65533), 0);
        ASSERT_EQ(::chown(QFile::encodeName(Write("shared/theirs.txt", "theirs")).constData(),
                          65534, 65534),
                  0);
        cases.push_back({"a copy over another account's file",
                         [&] { return CopyFileBytes(source, shared + "/theirs.txt"); },
                         rteNotTheUsersFile});
        cases.push_back({"a replacement of another account's file",
                         [&] {
                             TReplacementFile target(shared + "/theirs.txt");
                             return target.Open() >= 0;
                         },
                         rteNotTheUsersFile});
    }
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Why);
        errno = 0;
        EXPECT_FALSE(c.Call());
        const int error = errno;
        EXPECT_EQ(error, c.Refusal);
        EXPECT_EQ(SysErrorMessage(error), c.Refusal == rteNotARegularFile
                                              ? "Not a regular file"
                                              : "Another account's file in a shared folder");
    }
    if (::geteuid() == 0) {
        EXPECT_EQ(Content("shared/theirs.txt"), "theirs");
    }
}

} // namespace
