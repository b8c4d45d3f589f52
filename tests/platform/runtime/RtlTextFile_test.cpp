#include "RtlExceptions.h"
#include "RtlFileGate.h"
#include "RtlTextFile.h"

#include "ChildProcess.h"
#include "FileSizeLimit.h"
#include "TempDirTest.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

class TextFileTest : public TTempDirTest {
protected:
    static QStringList ReadAllLines(const QString& path) {
        const std::optional<QStringList> lines = ReadTextFileLines(path);
        EXPECT_TRUE(lines.has_value()) << path.toStdString();
        return lines.value_or(QStringList());
    }

    static int ErrorCodeOf(const std::function<void()>& action, QString* message = nullptr) {
        try {
            action();
        } catch (const EInOutError& e) {
            if (message)
                *message = e.Message();
            return e.ErrorCode;
        }
        return 0;
    }
};

TEST_F(TextFileTest, CrLfAndLfFilesReadToTheSameLines) {
    const QStringList expected = {"a", "bb", "", "ccc"};
    EXPECT_EQ(ReadAllLines(Write("crlf.txt", "a\r\nbb\r\n\r\nccc\r\n")), expected);
    EXPECT_EQ(ReadAllLines(Write("lf.txt", "a\nbb\n\nccc\n")), expected);
    // A last line without a line end counts; a lone CR stays in its line.
    EXPECT_EQ(ReadAllLines(Write("last.txt", "a\nbb\n\nccc")), expected);
    EXPECT_EQ(ReadAllLines(Write("cr.txt", "x\ry\r\n")), QStringList{"x\ry"});
    EXPECT_EQ(ReadAllLines(Write("empty.txt", "")), QStringList{});
}

TEST_F(TextFileTest, FirstLinesOfAFileAndAFileThatIsNotThere) {
    const QString file = Write("three.txt", "a\r\nbb\nccc");
    EXPECT_EQ(ReadTextFileLines(file, 2), (QStringList{"a", "bb"}));
    // Lines past the end read as the empty text.
    EXPECT_EQ(ReadTextFileLines(file, 5), (QStringList{"a", "bb", "ccc", "", ""}));
    EXPECT_EQ(ReadTextFileLines(file, 0), QStringList());
    EXPECT_EQ(ReadTextFileLines(Path("missing.txt")), std::nullopt);
    EXPECT_EQ(ReadTextFileLines(dir.path(), 1), std::nullopt);
}

TEST_F(TextFileTest, LongLinesReadWhole) {
    const QByteArray line10k(10000, 'x');
    const QByteArray line200k(200000, 'y');
    // A CR LF split across the 64 KiB read buffer is still one line end.
    const QByteArray edge = QByteArray(65535, 'z') + "\r\n";
    const QStringList lines =
        ReadAllLines(Write("long.txt", line10k + "\r\n" + line200k + "\n" + edge + "end"));
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0], QString::fromLatin1(line10k));
    EXPECT_EQ(lines[1], QString::fromLatin1(line200k));
    EXPECT_EQ(lines[2], QString(65535, u'z'));
    EXPECT_EQ(lines[3], "end");
}

TEST_F(TextFileTest, WritesLatin1WithCrLfAndAppends) {
    TTextFile f(Path("out.txt"));
    f.Rewrite();
    f.WriteLn(u"caf\u00e9 \u20ac");
    f.Write(u"a");
    f.Write(u"b");
    f.WriteLn();
    f.Close();
    EXPECT_EQ(Content("out.txt"), QByteArray("caf\xe9 ?\r\nab\r\n"));

    f.Append();
    f.WriteLn(u"more");
    f.Close();
    EXPECT_EQ(ReadAllLines(Path("out.txt")), (QStringList{u"caf\u00e9 ?"_qs, "ab", "more"}));

    // Rewrite empties an existing file.
    f.Rewrite();
    f.Close();
    EXPECT_EQ(Content("out.txt"), QByteArray());
    EXPECT_EQ(EncodeCodePage(u"\u00ff\u0100x"), QByteArray("\xff?x"));
}

// A missing file is created; one that appears between finding the name free and creating the
// file is added to, not emptied; a link that appears there is not followed.
TEST_F(TextFileTest, AppendOrCreateNeverEmptiesOrFollowsWhatAppearsMeanwhile) {
    TTextFile log(Path("log.txt"));
    EXPECT_FALSE(log.AppendOrCreate());
    log.WriteLn(u"first");
    log.Close();
    EXPECT_TRUE(log.AppendOrCreate());
    log.WriteLn(u"second");
    log.Close();
    EXPECT_EQ(Content("log.txt"), QByteArray("first\r\nsecond\r\n"));

    struct THook {
        explicit THook(std::function<void(const QString&)> hook) {
            TTextFile::OnCreateHook = std::move(hook);
        }
        ~THook() { TTextFile::OnCreateHook = nullptr; }
    };
    TTextFile planted(Path("planted.txt"));
    {
        THook hook([&](const QString& name) { Write(QFileInfo(name).fileName(), "kept\r\n"); });
        EXPECT_TRUE(planted.AppendOrCreate());
    }
    planted.WriteLn(u"added");
    planted.Close();
    EXPECT_EQ(Content("planted.txt"), QByteArray("kept\r\nadded\r\n"));

    Write("victim.txt", "victim\r\n");
    TTextFile linked(Path("linked.txt"));
    {
        THook hook(
            [&](const QString& name) { ASSERT_TRUE(QFile::link(Path("victim.txt"), name)); });
        EXPECT_EQ(ErrorCodeOf([&] { linked.AppendOrCreate(); }), ELOOP);
    }
    EXPECT_FALSE(linked.IsOpen());
    EXPECT_EQ(Content("victim.txt"), QByteArray("victim\r\n"));
    // A link to nothing is not followed into a new file either.
    ASSERT_TRUE(QFile::link(Path("nowhere.txt"), Path("dangling.txt")));
    TTextFile dangling(Path("dangling.txt"));
    EXPECT_EQ(ErrorCodeOf([&] { dangling.AppendOrCreate(); }), ELOOP);
    EXPECT_FALSE(QFile::exists(Path("nowhere.txt")));
}

// An append that fails leaves exactly the bytes that were there: a write cut short by a full
// disk (here a file-size limit), whether at a full buffer or at the close, and an append
// dropped without Close (its writer failed in between) are cut back to the length at opening.
TEST_F(TextFileTest, AFailedAppendLeavesTheFileAsItWas) {
    const QByteArray old = "first\r\nsecond\r\n";
    const QString line(1000, u'x');
    const struct {
        const char* Why;
        int Lines;         // of 1,002 bytes each
        rlim_t LimitAbove; // room left in the file; 0: no limit
        bool Closed;
    } cases[] = {
        {"cut at the close", 3, 1500, true},
        {"cut at a full buffer", 100, 30000, true},
        {"dropped after a full buffer went out", 100, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Why);
        Write("log.txt", old);
        int error = 0;
        {
            std::optional<TFileSizeLimit> limit;
            if (c.LimitAbove != 0)
                limit.emplace(old.size() + c.LimitAbove);
            TTextFile log(Path("log.txt"));
            log.Append();
            error = ErrorCodeOf([&] {
                for (int i = 0; i < c.Lines; ++i)
                    log.WriteLn(line);
                if (c.Closed)
                    log.Close();
            });
        }
        EXPECT_EQ(error, c.LimitAbove != 0 ? EFBIG : 0);
        EXPECT_EQ(Content("log.txt"), old);
    }
}

// A failed append takes back only its own bytes: a line that another writer (the shell's >>,
// its own descriptor) finished between two writes of the append stays when the append then
// fails or is dropped, and so does what the append wrote, for the file is left as it is.
TEST_F(TextFileTest, AFailedAppendKeepsALineAnotherWriterAppendedMeanwhile) {
    const QByteArray old = "first\r\nsecond\r\n";
    const QByteArray other = "another writer's line\n";
    const QString line(1000, u'x');
    QByteArray ours; // what the append writes: a full buffer goes out after 65,536 bytes
    for (int i = 0; i < 100; ++i)
        ours += EncodeCodePage(line) + "\r\n";
    const struct {
        const char* Why;
        bool DiskFullAfterwards; // the next write fails; else the append is dropped unclosed
    } cases[] = {
        {"the next write fails", true},
        {"dropped after a full buffer went out", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Why);
        Write("log.txt", old);
        std::optional<TFileSizeLimit> limit;
        int writes = 0;
        TTextFile::OnAppendWriteHook = [&](const QString& name) {
            if (writes++ > 0)
                return;
            const int fd = ::open(QFile::encodeName(name).constData(), O_WRONLY | O_APPEND);
            ASSERT_GE(fd, 0);
            EXPECT_EQ(::write(fd, other.constData(), other.size()), other.size());
            ::close(fd);
            if (c.DiskFullAfterwards)
                limit.emplace(QFileInfo(name).size());
        };
        int error = 0;
        {
            TTextFile log(Path("log.txt"));
            log.Append();
            error = ErrorCodeOf([&] {
                for (int i = 0; i < 100; ++i)
                    log.WriteLn(line);
                if (c.DiskFullAfterwards)
                    log.Close();
            });
        }
        TTextFile::OnAppendWriteHook = nullptr;
        limit.reset();
        EXPECT_EQ(writes, 1);
        EXPECT_EQ(error, c.DiskFullAfterwards ? EFBIG : 0);
        EXPECT_EQ(Content("log.txt"), old + ours.left(64 * 1024) + other);
    }
}

TEST_F(TextFileTest, CharactersLineEndsAndRewind) {
    TTextFile f(Write("chars.txt", "ab\r\nc"));
    f.Reset();
    EXPECT_FALSE(f.Eoln());
    EXPECT_EQ(f.ReadChar(), u'a');
    EXPECT_EQ(f.ReadChar(), u'b');
    EXPECT_TRUE(f.Eoln());
    EXPECT_EQ(f.ReadChar(), u'\r');
    EXPECT_EQ(f.ReadChar(), u'\n');
    EXPECT_EQ(f.ReadChar(), u'c');
    EXPECT_TRUE(f.Eof());
    EXPECT_TRUE(f.Eoln());
    EXPECT_EQ(f.ReadChar(), QChar(0x1A));
    EXPECT_EQ(f.ReadLn(), "");
    f.Reset(); // rewinds
    EXPECT_EQ(f.ReadLn(), "ab");
    f.Close();
}

TEST_F(TextFileTest, ReadsNumbersAsTokens) {
    TTextFile f(Write("nums.txt", "  12 -3.5e2\r\n\t7 abc 8\n$1F"));
    f.Reset();
    EXPECT_EQ(f.ReadInteger(), 12);
    EXPECT_DOUBLE_EQ(f.ReadReal(), -350);
    EXPECT_DOUBLE_EQ(f.ReadReal(), 7);
    EXPECT_EQ(ErrorCodeOf([&] { f.ReadReal(); }), rteInvalidNumericFormat);
    EXPECT_DOUBLE_EQ(f.ReadReal(), 8); // the bad token was consumed
    EXPECT_EQ(f.ReadInteger(), 31);
    EXPECT_DOUBLE_EQ(f.ReadReal(), 0); // end of file
    f.Close();
}

TEST_F(TextFileTest, SeekEofTellsWhetherANumberIsLeft) {
    TTextFile f(Write("seek.txt", "0 \r\n\t \r\n"));
    f.Reset();
    EXPECT_FALSE(f.SeekEof());
    EXPECT_DOUBLE_EQ(f.ReadReal(), 0); // a real 0, not the end
    EXPECT_FALSE(f.Eof());
    EXPECT_TRUE(f.SeekEof()); // only blanks and line ends remain
    EXPECT_TRUE(f.Eof());
    f.Close();
}

TEST_F(TextFileTest, FailuresRaiseInOutError) {
    QString message;
    TTextFile missing(Path("missing.txt"));
    EXPECT_EQ(ErrorCodeOf([&] { missing.Reset(); }, &message), ENOENT);
    EXPECT_EQ(message, "File not found: \"" + Path("missing.txt") + "\"");
    EXPECT_EQ(ErrorCodeOf([&] { missing.Append(); }), ENOENT);
    EXPECT_FALSE(QFile::exists(Path("missing.txt")));

    TTextFile noDir(Path("nodir/x.txt"));
    EXPECT_EQ(ErrorCodeOf([&] { noDir.Rewrite(); }), ENOENT);
    TTextFile aDir(dir.path());
    EXPECT_EQ(ErrorCodeOf([&] { aDir.Reset(); }), EISDIR);

    TTextFile unnamed;
    EXPECT_EQ(ErrorCodeOf([&] { unnamed.Reset(); }), rteFileNotAssigned);
    EXPECT_EQ(ErrorCodeOf([&] { unnamed.Close(); }), rteFileNotOpen);
    EXPECT_EQ(ErrorCodeOf([&] { unnamed.ReadLn(); }), rteFileNotOpen);

    TTextFile out(Path("w.txt"));
    out.Rewrite();
    EXPECT_EQ(ErrorCodeOf([&] { out.ReadLn(); }), rteFileNotOpenForInput);
    EXPECT_EQ(ErrorCodeOf([&] { out.Eof(); }), rteFileNotOpenForInput);
    out.Close();
    out.Reset();
    EXPECT_EQ(ErrorCodeOf([&] { out.WriteLn(u"x"); }), rteFileNotOpenForOutput);
    out.Close();

    // A write the disk cannot take is reported, at the latest by Close.
    if (QFile::exists("/dev/full")) {
        TTextFile full("/dev/full");
        full.Rewrite();
        full.WriteLn(u"data");
        EXPECT_EQ(ErrorCodeOf([&] { full.Close(); }, &message), ENOSPC);
        EXPECT_EQ(message, "Disk full: \"/dev/full\"");
        EXPECT_FALSE(full.IsOpen());
    }
}

// Runs `action` in a child process (ended after 10 s should it hang) and returns "<code>
// <message>" of the EInOutError it raised, "0" when it raised none, or "hung".
QString OutcomeInChild(const std::function<void()>& action) {
    const std::optional<QByteArray> outcome = RunInChild([&] {
        try {
            action();
        } catch (const EInOutError& e) {
            return QByteArray::number(e.ErrorCode) + ' ' + e.Message().toUtf8();
        }
        return QByteArray("0");
    });
    return outcome ? QString::fromUtf8(*outcome) : QStringLiteral("hung");
}

// A file opened for appending, creating, writing or reading must be a regular file: a pipe,
// whether a program holds it open or not, and a socket are refused at once, naming the file,
// and nothing is written to them; a folder is refused as before.
TEST_F(TextFileTest, PipesSocketsAndFoldersAreRefusedWithoutWaiting) {
    const QString fifo = Path("pipe");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString socketPath = Path("socket");
    const int sock = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(sock, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray socketName = QFile::encodeName(socketPath);
    ASSERT_LT(static_cast<size_t>(socketName.size()), sizeof address.sun_path);
    std::memcpy(address.sun_path, socketName.constData(), socketName.size());
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder"));

    const std::pair<const char*, std::function<void(TTextFile&)>> operations[] = {
        {"Append", [](TTextFile& f) { f.Append(); }},
        {"AppendOrCreate", [](TTextFile& f) { f.AppendOrCreate(); }},
        {"Rewrite", [](TTextFile& f) { f.Rewrite(); }},
        {"Reset", [](TTextFile& f) { f.Reset(); }},
    };
    const auto outcome = [&](const QString& path, const std::function<void(TTextFile&)>& open) {
        return OutcomeInChild([&] {
            TTextFile file(path);
            open(file);
            if (file.IsOpen() && file.Eof()) // opened for reading: nothing to read
                file.Close();
            if (file.IsOpen()) { // opened for writing
                file.WriteLn(u"note");
                file.Close();
            }
        });
    };
    const auto refused = [](const QString& path) {
        return QString::number(rteNotARegularFile) + " Not a regular file: \"" + path + '"';
    };

    for (const auto& [name, open] : operations) {
        SCOPED_TRACE(name);
        // Nobody has the pipe open.
        EXPECT_EQ(outcome(fifo, open), refused(fifo));
        EXPECT_EQ(outcome(socketPath, open), refused(socketPath));
        EXPECT_EQ(outcome(Path("folder"), open),
                  QString::number(EISDIR) + " Is a directory: \"" + Path("folder") + '"');

        // A program has the pipe open for reading and for writing.
        const QByteArray fifoName = QFile::encodeName(fifo);
        const int reader = ::open(fifoName.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        ASSERT_GE(reader, 0);
        const int writer = ::open(fifoName.constData(), O_WRONLY | O_CLOEXEC);
        ASSERT_GE(writer, 0);
        EXPECT_EQ(outcome(fifo, open), refused(fifo));
        char byte;
        EXPECT_EQ(::read(reader, &byte, 1), -1); // empty, a writer still there
        EXPECT_EQ(errno, EAGAIN);
        ::close(writer);
        ::close(reader);
    }
    ::close(sock);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System),
              QStringList({"folder", "pipe", "socket"}));
}

// A read always ends: only a regular file or /dev/null is opened for reading (a device that
// never ends, named or linked to, is refused before a byte is read), and no line or number is
// held past MaxLineBytes.
TEST_F(TextFileTest, ReadsEnd) {
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), Path("zero")));
    const auto firstLine = [](const QString& path) {
        return OutcomeInChild([&] {
            TTextFile file(path);
            file.Reset();
            file.ReadLn();
        });
    };
    const auto refused = [](const QString& path) {
        return QString::number(rteNotARegularFile) + " Not a regular file: \"" + path + '"';
    };
    for (const QString& device :
         {QStringLiteral("/dev/zero"), QStringLiteral("/dev/urandom"), Path("zero")})
        EXPECT_EQ(firstLine(device), refused(device));
    EXPECT_EQ(firstLine(QStringLiteral("/dev/null")), "0");
    EXPECT_EQ(OutcomeInChild([&] {
                  if (ReadTextFileLines(Path("zero")))
                      throw EInOutError("read", 1);
              }),
              "0");

    const QByteArray longest(MaxLineBytes, '7');
    Write("lines.txt", longest + "\r\n" + longest + "7\nend");
    TTextFile file(Path("lines.txt"));
    file.Reset();
    EXPECT_EQ(file.ReadLn().size(), MaxLineBytes);
    QString message;
    EXPECT_EQ(ErrorCodeOf([&] { file.ReadLn(); }, &message), rteLineTooLong);
    EXPECT_EQ(message, "Line too long: \"" + Path("lines.txt") + '"');
    file.Reset(); // the same bound for a number's token (this one too large a number)
    EXPECT_EQ(ErrorCodeOf([&] { file.ReadReal(); }), rteInvalidNumericFormat);
    EXPECT_EQ(ErrorCodeOf([&] { file.ReadReal(); }), rteLineTooLong);
    file.Close();
}

// A character device is written and read as it is: /dev/null takes the note and gives nothing.
TEST_F(TextFileTest, DevNullTakesAppendsAndReadsEmpty) {
    TTextFile null(QStringLiteral("/dev/null"));
    EXPECT_TRUE(null.AppendOrCreate());
    null.WriteLn(u"note");
    null.Close();
    null.Append();
    null.WriteLn(u"note");
    null.Close();
    null.Reset();
    EXPECT_TRUE(null.Eof());
    null.Close();
}

} // namespace
