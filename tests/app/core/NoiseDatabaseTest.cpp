#include "NoiseDatabase.h"

#include "Accounts.h"
#include "ChildProcess.h"
#include "OsFiles.h"
#include "RtlExceptions.h"
#include "RunsAsRoot.h"
#include "TempDirTest.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <functional>
#include <grp.h>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

NoiseMeasurementRecord Measurement(double expected, float measured, const QString& comment) {
    NoiseMeasurementRecord m;
    m.Date = "2025-02-21";
    m.Time = "11:00:00";
    m.Frequency = 1420.4;
    m.AntennaGain = 30.123456;
    m.SystemTemperature = 150;
    m.SunFlux = 2345678.9;
    m.ExpectedNoise = expected;
    m.MeasuredNoise = measured;
    m.NoiseDelta = static_cast<float>(expected) - measured;
    m.Comment = comment;
    return m;
}

// Record `number` as the writer lays it out, CR LF after each line.
QByteArray RecordBytes(int number, const QString& comment = "clear sky") {
    QByteArray bytes;
    for (const QString& line : NoiseRecordLines(number, Measurement(12.5, 10.25f, comment)))
        bytes += line.toLatin1() + "\r\n";
    return bytes;
}

// The message of the failure a call raises; empty when it raises none.
template <class Call> QString FailureOf(Call&& call) {
    try {
        call();
    } catch (const EInOutError& error) {
        return error.Message();
    }
    return {};
}

} // namespace

TEST(NoiseRecords, ElevenLinesWithSixSignificantDigits) {
    const TNoiseRecordLines lines =
        NoiseRecordLines(7, Measurement(23.456789, 3.1f, "dish at 45\r\ndeg"));
    EXPECT_EQ(QStringList(lines.begin(), lines.end()),
              QStringList({"7", "2025-02-21", "11:00:00", "1420.4", "30.1235", "150", "2.34568e+06",
                           "23.4568", "3.1", "20.3568", "dish at 45 deg"}));
    // Small and large numbers take the exponent form.
    EXPECT_EQ(NoiseRecordLines(1, Measurement(0.0000123, 0, ""))[7], "1.23e-05");
}

class NoiseDatabaseTest : public TTempDirTest {
protected:
    TNoiseDatabaseFiles Files() const { return NoiseDatabaseFiles(dir.path()); }
    QString Database() const { return Files().Database; }
    std::vector<QStringList> Records() const {
        std::vector<QStringList> records;
        const std::vector<TNoiseRecordLines> read = ReadNoiseRecords(Database()).value();
        for (const TNoiseRecordLines& r : read)
            records.emplace_back(r.begin(), r.end());
        return records;
    }
    // Deleting record 1 of a database whose record 2 has no number to lower is refused, and the
    // database stays byte for byte.
    void ExpectFirstDeletionRefused(const QByteArray& bytes) {
        Write("NoiseMeasurements.txt", bytes);
        EXPECT_EQ(FailureOf([&] { DeleteNoiseRecord(Files(), 1); }),
                  "record 2 of NoiseMeasurements.txt has no valid number");
        EXPECT_EQ(Content("NoiseMeasurements.txt"), bytes);
        EXPECT_EQ(Names(), QStringList({"NoiseMeasurements.txt"}));
    }
    // The files the folder holds, by name.
    QStringList Names() const {
        return QDir(dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    }
};

TEST_F(NoiseDatabaseTest, FilesLieInTheFolderOrTheWorkingFolder) {
    EXPECT_EQ(Database(), Path("NoiseMeasurements.txt"));
    EXPECT_EQ(Files().Previous, Path("OLD_NoiseMeasurements.txt"));
    EXPECT_EQ(Files().Transient, Path("temp.txt"));
    EXPECT_EQ(NoiseDatabaseFiles().Database, "NoiseMeasurements.txt");
}

TEST_F(NoiseDatabaseTest, AppendCreatesTheDatabaseAndAddsWholeRecords) {
    AppendNoiseRecord(Database(), NoiseRecordLines(1, Measurement(12.5, 10.25f, "clear sky")));
    EXPECT_EQ(Content("NoiseMeasurements.txt"), RecordBytes(1));
    AppendNoiseRecord(Database(), NoiseRecordLines(2, Measurement(12.5, 10.25f, "clear sky")));
    EXPECT_EQ(Content("NoiseMeasurements.txt"), RecordBytes(1) + RecordBytes(2));
    EXPECT_EQ(Names(), QStringList({"NoiseMeasurements.txt"}));

    // A last record cut short (its empty comment never written, no final line break) is
    // completed, so the new record starts on its own first line.
    QByteArray cut = RecordBytes(1, "");
    cut.chop(4); // "\r\n" of the comment line and of line 10
    Write("NoiseMeasurements.txt", cut);
    AppendNoiseRecord(Database(), NoiseRecordLines(2, Measurement(12.5, 10.25f, "clear sky")));
    EXPECT_EQ(Content("NoiseMeasurements.txt"), RecordBytes(1, "") + RecordBytes(2));
}

TEST_F(NoiseDatabaseTest, AppendThatCannotWriteLeavesTheDatabase) {
    Write("NoiseMeasurements.txt", RecordBytes(1));
    ASSERT_TRUE(QDir(dir.path()).mkdir("NoiseMeasurements.txt.tmp"));
    EXPECT_THROW(AppendNoiseRecord(Database(), NoiseRecordLines(2, Measurement(1, 1, ""))),
                 EInOutError);
    EXPECT_EQ(Content("NoiseMeasurements.txt"), RecordBytes(1));
}

TEST_F(NoiseDatabaseTest, ReadsWholeRecordsOfElevenLines) {
    EXPECT_EQ(ReadNoiseRecords(Database()), std::nullopt);

    // Record 1 with an empty delta line, record 2 with lone LFs and no final line break.
    QByteArray record1 = RecordBytes(1);
    record1.replace("\r\n2.25\r\n", "\r\n\r\n");
    QByteArray record2 = RecordBytes(2);
    record2.replace("\r\n", "\n");
    record2.chop(1);
    Write("NoiseMeasurements.txt", record1 + record2);
    const std::vector<QStringList> records = Records();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0][9], "");
    EXPECT_EQ(records[0][10], "clear sky");
    EXPECT_EQ(records[1][0], "2");
    EXPECT_EQ(records[1][10], "clear sky");

    Write("NoiseMeasurements.txt", "");
    EXPECT_EQ(Records().size(), 0u);
}

TEST_F(NoiseDatabaseTest, BlankLinesAtTheEndMakeNoRecord) {
    // A stray line break after the last record (or several, of either kind), and last lines of
    // blanks or a tab.
    for (const QByteArray& tail :
         {QByteArray("\r\n"), QByteArray("\n"), QByteArray("\r\n\r\n\n"), QByteArray("   "),
          QByteArray("\t\r\n"), QByteArray(" \r\n\t \n  \r\n")}) {
        SCOPED_TRACE(tail.toStdString());
        Write("NoiseMeasurements.txt", RecordBytes(1, "one") + RecordBytes(2, "") + tail);
        const std::vector<QStringList> records = Records();
        ASSERT_EQ(records.size(), 2u);
        EXPECT_EQ(records[1][0], "2");
        EXPECT_EQ(records[1][10], ""); // the last record's empty comment stays its own
        EXPECT_EQ(ReadNoiseEntries(Database())->size(), 2u);

        // The next save adds record 3 right after record 2, and record 2 can be deleted.
        AppendNoiseRecord(Database(), NoiseRecordLines(3, Measurement(12.5, 10.25f, "three")));
        EXPECT_EQ(Content("NoiseMeasurements.txt"),
                  RecordBytes(1, "one") + RecordBytes(2, "") + RecordBytes(3, "three"));
        EXPECT_NO_THROW(DeleteNoiseRecord(Files(), 2));
        EXPECT_EQ(Content("NoiseMeasurements.txt"),
                  RecordBytes(1, "one") + RecordBytes(2, "three"));
    }
}

TEST_F(NoiseDatabaseTest, UnreadableValuesNameTheFileAndTheLine) {
    const char* const NotANumber = "is not a valid floating point value";
    const char* const OutOfRange = "is out of range";
    const struct {
        int Record, Line; // from 1 and from 0 within the record
        const char* Text;
        const char* Says;
        const char* Why;
    } cases[] = {
        {2, 5, "12x.6", NotANumber, "Tsys, line 17 of the file"},
        {1, 4, "30,5", NotANumber, "decimal comma"},
        {2, 7, "   ", NotANumber, "a blank line inside the records"},
        {1, 3, "1e39", OutOfRange, "frequency beyond single precision"},
        {1, 9, "-4e38", OutOfRange, "delta beyond single precision"},
        {2, 6, "1e39", OutOfRange, "Sun flux in Jy beyond single precision (1e36 kJy would fit)"},
        {2, 6, "1e400", OutOfRange, "Sun flux beyond double precision"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Why);
        QByteArray bytes = RecordBytes(1) + RecordBytes(2);
        QList<QByteArray> lines = bytes.split('\n');
        lines[(c.Record - 1) * 11 + c.Line] = QByteArray(c.Text) + "\r";
        bytes = lines.join('\n');
        Write("NoiseMeasurements.txt", bytes);
        try {
            ReadNoiseEntries(Database());
            ADD_FAILURE() << "no error";
        } catch (const EConvertError& error) {
            EXPECT_EQ(error.Message(), QStringLiteral("NoiseMeasurements.txt, line %1: '%2' %3")
                                           .arg((c.Record - 1) * 11 + c.Line + 1)
                                           .arg(c.Text, c.Says));
        }
        EXPECT_EQ(Content("NoiseMeasurements.txt"), bytes);
    }
    // The largest single-precision values still read.
    Write("NoiseMeasurements.txt", RecordBytes(1).replace("1420.4", "3.4e38"));
    EXPECT_FLOAT_EQ(ReadNoiseEntries(Database())->at(0).Frequency, 3.4e38f);
}

// The hostile databases kept in the noise_database fuzz corpus.
TEST_F(NoiseDatabaseTest, FuzzRegressions) {
    const QString corpus = QStringLiteral(SORVAN_FUZZ_CORPUS "/noise_database/");

    // A frequency of 1e39 is refused at its line instead of loading as +inf; a Sun flux of 1e39 Jy
    // does not fit single precision as stored, though 1e36 kJy would.
    const struct {
        const char* File;
        const char* Message;
    } outOfRange[] = {
        {"regress-nd-frequency-1e39", "NoiseMeasurements.txt, line 4: '1e39' is out of range"},
        {"regress-nd-sunflux-1e39", "NoiseMeasurements.txt, line 18: '1e39' is out of range"},
    };
    for (const auto& c : outOfRange) {
        SCOPED_TRACE(c.File);
        QFile file(corpus + c.File);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        Write("NoiseMeasurements.txt", file.readAll());
        try {
            ReadNoiseEntries(Database());
            ADD_FAILURE() << "no error";
        } catch (const EConvertError& error) {
            EXPECT_EQ(error.Message(), c.Message);
        }
    }

    // Record 2 is numbered -2147483648, which has no number below it: deleting record 1 is
    // refused and the database stays byte for byte.
    QFile lowest(corpus + "regress-nd-intmin-db");
    ASSERT_TRUE(lowest.open(QIODevice::ReadOnly));
    const QByteArray bytes = lowest.readAll();
    ExpectFirstDeletionRefused(bytes);

    // A last line of a blank and a tab is no fourth record: the third can be deleted.
    QFile blank(corpus + "regress-nd-blank-last-line");
    ASSERT_TRUE(blank.open(QIODevice::ReadOnly));
    Write("NoiseMeasurements.txt", blank.readAll());
    EXPECT_EQ(ReadNoiseEntries(Database())->size(), 3u);
    EXPECT_NO_THROW(DeleteNoiseRecord(Files(), 3));
    EXPECT_EQ(Records().size(), 2u);

    // Record 1 holds a vertical tab on line 7 and only empty lines after it; records 2-4 are
    // empty and record 5 is not. Deleting record 5 leaves record 1 with its tab: white space at
    // the end of the file makes no record, but what falls within a record stays.
    QFile tab(corpus + "regress-nd-vt-line-before-empty-records");
    ASSERT_TRUE(tab.open(QIODevice::ReadOnly));
    Write("NoiseMeasurements.txt", tab.readAll());
    const std::vector<QStringList> before = Records();
    ASSERT_EQ(before.size(), 5u);
    ASSERT_EQ(before[0][6], "\v");
    EXPECT_NO_THROW(DeleteNoiseRecord(Files(), 5));
    const std::vector<QStringList> after = Records();
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0], before[0]);
}

// A file name holding "%1" is written into the message as it stands.
TEST_F(NoiseDatabaseTest, MessagesNameFilesWithPercentSignsAsTheyStand) {
    TNoiseRecordLines lines;
    lines.fill(QStringLiteral("1"));
    lines[3] = QStringLiteral("x");
    try {
        NoiseRecordEntry(lines, QStringLiteral("noise %1.txt"), 12);
        ADD_FAILURE() << "no error";
    } catch (const EConvertError& error) {
        EXPECT_EQ(error.Message(),
                  "noise %1.txt, line 15: 'x' is not a valid floating point value");
    }
    TNoiseDatabaseFiles files = Files();
    files.Database = Path("noise %1.txt");
    Write("noise %1.txt", RecordBytes(1));
    EXPECT_EQ(FailureOf([&] { DeleteNoiseRecord(files, 2); }), "noise %1.txt holds no record 2");
}

TEST(NoiseRecordEntries, GridTextsAndChartValues) {
    TNoiseRecordLines lines = {"3",       "2025-02-21", "11:00:00",    "1420.4",
                               "30",      "150.123456", "2.34568e+06", "23.456789",
                               "-1.2345", "24.7",       "a, \"b\""};
    const TNoiseRecordEntry entry = NoiseRecordEntry(lines);
    EXPECT_EQ(QStringList(entry.Cells.begin(), entry.Cells.end()),
              QStringList({"3", "2025-02-21", "11:00:00", "1420.4", "30    ", "150.12", "2345680",
                           "23.45", "-1.23", "24.7 ", "a, \"b\""}));
    EXPECT_EQ(entry.Date, "2025-02-21");
    EXPECT_EQ(entry.Comment, "a, \"b\"");
    EXPECT_FLOAT_EQ(entry.Frequency, 1420.4f);
    EXPECT_FLOAT_EQ(entry.SunFluxK, 2345.68f);
    EXPECT_FLOAT_EQ(entry.Expected, 23.456789f);
    EXPECT_FLOAT_EQ(entry.Measured, -1.2345f);

    // Empty value lines give 0 and an empty cell.
    lines[6] = lines[8] = "";
    const TNoiseRecordEntry sparse = NoiseRecordEntry(lines);
    EXPECT_EQ(sparse.SunFluxK, 0);
    EXPECT_EQ(sparse.Measured, 0);
    EXPECT_EQ(sparse.Cells[6], "");
    EXPECT_EQ(sparse.Cells[8], "");

    // A value line that does not convert is a conversion error.
    lines[5] = "150,5";
    EXPECT_THROW(NoiseRecordEntry(lines), EConvertError);
}

TEST_F(NoiseDatabaseTest, DeletingRenumbersTheFollowingRecords) {
    const QByteArray three =
        RecordBytes(1, "one") + RecordBytes(2, "two") + RecordBytes(3, "three");
    Write("NoiseMeasurements.txt", three);
    Write("OLD_NoiseMeasurements.txt", "an older database");
    ASSERT_NO_THROW(DeleteNoiseRecord(Files(), 1));
    EXPECT_EQ(Content("NoiseMeasurements.txt"), RecordBytes(1, "two") + RecordBytes(2, "three"));
    EXPECT_EQ(Content("OLD_NoiseMeasurements.txt"), three);
    EXPECT_EQ(Names(), QStringList({"NoiseMeasurements.txt", "OLD_NoiseMeasurements.txt"}));

    // The last record goes; the others stay as they were.
    Write("NoiseMeasurements.txt", three);
    ASSERT_NO_THROW(DeleteNoiseRecord(Files(), 3));
    EXPECT_EQ(Content("NoiseMeasurements.txt"), RecordBytes(1, "one") + RecordBytes(2, "two"));

    // Undone: the database before the deletion, byte for byte.
    ASSERT_NO_THROW(RestoreNoiseDatabase(Files()));
    EXPECT_EQ(Content("NoiseMeasurements.txt"), three);
    EXPECT_EQ(Names(), QStringList({"NoiseMeasurements.txt"}));
}

// Whatever holds the transient name before a deletion (a leftover, or a link another account
// put there) is never written through: the records reach neither the file a link names nor the
// database as that link.
TEST_F(NoiseDatabaseTest, DeletingNeverWritesThroughALinkAtTheTransientName) {
    const QByteArray two = RecordBytes(1, "one") + RecordBytes(2, "two");
    Write("NoiseMeasurements.txt", two);
    Write("victim.txt", "victim");
    ASSERT_TRUE(QFile::link(Path("victim.txt"), Files().Transient));
    ASSERT_NO_THROW(DeleteNoiseRecord(Files(), 1));
    EXPECT_EQ(Content("victim.txt"), "victim");
    EXPECT_FALSE(QFileInfo(Database()).isSymLink());
    EXPECT_EQ(Content("NoiseMeasurements.txt"), RecordBytes(1, "two"));
    EXPECT_EQ(Content("OLD_NoiseMeasurements.txt"), two);
    EXPECT_EQ(Names(),
              QStringList({"NoiseMeasurements.txt", "OLD_NoiseMeasurements.txt", "victim.txt"}));
}

// The database a deletion writes anew has the old one's access (owner, group, mode, ACL) from
// the creation of "temp.txt" on, before any record is written: a private database stays private,
// an ACL that shuts an account out keeps it out. The accounts' reading is tried as root.
TEST_F(NoiseDatabaseTest, DeletingARecordKeepsTheDatabasesAccess) {
    const bool root = ::geteuid() == 0; // only root makes files of other accounts and groups
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0711), 0);
    const QByteArray two = RecordBytes(1, "one") + RecordBytes(2, "two");
    const QByteArray name = QFile::encodeName(Database());
    const struct {
        const char* Why;
        mode_t Mode;
        uid_t Owner;        // as root
        gid_t Group;        // as root
        const char* Acl;    // nullptr: none
        const char* Access; // of 65532, 65533 (in group 12345) and 65534, as root
    } cases[] = {
        {"a private database", 0600, 0, 0, nullptr, "---"},
        {"another account's database, its group reading", 0640, 65534, 12345, nullptr, "-rr"},
        {"an ACL that shuts a member of the group out and lets another account read", 0640, 0,
         12345, "u::rw-,u:65533:---,u:65534:r--,g::r--,m::r--,o::---", "--r"},
    };
    for (const auto& c : cases) {
        if (!root && (c.Owner != 0 || c.Group != 0))
            continue;
        SCOPED_TRACE(c.Why);
        QFile::remove(Database());
        Write("NoiseMeasurements.txt", two);
        ASSERT_EQ(::chmod(name.constData(), c.Mode), 0);
        if (root) {
            ASSERT_EQ(::chown(name.constData(), c.Owner, c.Group), 0);
        }
        if (c.Acl && !SetAcl(Database(), c.Acl)) {
            ASSERT_EQ(errno, EOPNOTSUPP);
            continue; // the file system refuses ACLs
        }
        const std::string acl = AclText(Database());
        std::string born; // who could open "temp.txt" at its creation
        mode_t bornMode = 0;
        TReplacementFile::OnStepHook = [&](TReplacementFile::TStep step, const QString& written) {
            struct stat st;
            if (step != TReplacementFile::TStep::Created || !written.contains("temp.txt") ||
                ::stat(QFile::encodeName(written).constData(), &st) != 0)
                return;
            bornMode = st.st_mode & 07777;
            if (root)
                born = ReadAccess(written);
        };
        EXPECT_NO_THROW(DeleteNoiseRecord(Files(), 1));
        TReplacementFile::OnStepHook = nullptr;
        EXPECT_EQ(Content("NoiseMeasurements.txt"), RecordBytes(1, "two"));
        struct stat st;
        ASSERT_EQ(::stat(name.constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, c.Mode);
        EXPECT_EQ(AclText(Database()), acl);
        EXPECT_EQ(bornMode & ~c.Mode & 0077, 0u) << "temp.txt was born " << std::oct << bornMode;
        if (!root)
            continue;
        EXPECT_EQ(st.st_uid, c.Owner);
        EXPECT_EQ(st.st_gid, c.Group);
        EXPECT_EQ(ReadAccess(Database()), c.Access);
        for (std::size_t i = 0; i < born.size(); ++i)
            EXPECT_TRUE(born[i] == '-' || c.Access[i] == 'r')
                << "an account opened temp.txt at its creation: " << born;
    }
}

// In a shared folder (sticky, every account may write) a deletion never removes or replaces
// another account's file, even as root: beside another account's "temp.txt" or
// "OLD_NoiseMeasurements.txt" it stops, naming that file, and leaves the database and that file as
// they were.
TEST_F(NoiseDatabaseTest, DeletingARecordLeavesAnotherAccountsFilesInASharedFolder) {
    ASSERT_TRUE(RunsAsRoot());
    ASSERT_TRUE(QDir(dir.path()).mkdir("shared"));
    ASSERT_EQ(::chmod(QFile::encodeName(Path("shared")).constData(), 01777), 0);
    const TNoiseDatabaseFiles files = NoiseDatabaseFiles(Path("shared"));
    const QByteArray two = RecordBytes(1, "one") + RecordBytes(2, "two");
    const struct {
        const char* Name;
        const char* Message;
    } cases[] = {{"temp.txt", "cannot write temp.txt (Another account's file in a shared folder)"},
                 {"OLD_NoiseMeasurements.txt", "cannot delete OLD_NoiseMeasurements.txt (Another "
                                               "account's file in a shared folder)"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Write("shared/NoiseMeasurements.txt", two);
        const QString others = Write(QStringLiteral("shared/") + c.Name, "account 65534 own work");
        ASSERT_EQ(::chown(QFile::encodeName(others).constData(), 65534, 65534), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(others).constData(), 0600), 0);
        const QString failure = FailureOf([&] { DeleteNoiseRecord(files, 1); });
        EXPECT_EQ(failure, c.Message);
        EXPECT_EQ(Content("shared/NoiseMeasurements.txt"), two);
        EXPECT_EQ(Content(QStringLiteral("shared/") + c.Name), "account 65534 own work");
        struct stat st;
        ASSERT_EQ(::stat(QFile::encodeName(others).constData(), &st), 0);
        EXPECT_EQ(st.st_uid, 65534u);
        EXPECT_EQ(QDir(Path("shared")).entryList(QDir::Files),
                  QStringList({"NoiseMeasurements.txt", c.Name}));
        ASSERT_TRUE(QFile::remove(others));
    }
}

TEST_F(NoiseDatabaseTest, FailedDeletionLeavesTheDatabase) {
    const QByteArray two = RecordBytes(1) + RecordBytes(2);
    struct Case {
        const char* what;
        int position;
        const char* blocker; // a folder in the way of this name
        const char* message;
    };
    for (const Case& c :
         {Case{"no such record", 3, nullptr, "NoiseMeasurements.txt holds no record 3"},
          Case{"no such record", 0, nullptr, "NoiseMeasurements.txt holds no record 0"},
          Case{"transient not writable", 1, "temp.txt", "cannot write temp.txt (Is a directory)"},
          Case{"previous not deletable", 1, "OLD_NoiseMeasurements.txt",
               "cannot delete OLD_NoiseMeasurements.txt (Is a directory)"}}) {
        SCOPED_TRACE(c.what);
        Write("NoiseMeasurements.txt", two);
        if (c.blocker) {
            ASSERT_TRUE(QDir(dir.path()).mkdir(c.blocker));
        }
        EXPECT_EQ(FailureOf([&] { DeleteNoiseRecord(Files(), c.position); }), c.message);
        EXPECT_EQ(Content("NoiseMeasurements.txt"), two);
        if (!c.blocker || QByteArray(c.blocker) != "temp.txt") {
            EXPECT_FALSE(QFile::exists(Path("temp.txt")));
        }
        if (c.blocker) {
            ASSERT_TRUE(QDir(dir.path()).rmdir(c.blocker));
        }
    }

    // A number line after the deleted record that is not a number stops the deletion too.
    const QByteArray bad = RecordBytes(1) + "x" + RecordBytes(2).mid(1);
    ExpectFirstDeletionRefused(bad);

    // Nothing to undo.
    EXPECT_EQ(FailureOf([&] { RestoreNoiseDatabase(Files()); }),
              "OLD_NoiseMeasurements.txt is missing");
    EXPECT_EQ(Content("NoiseMeasurements.txt"), bad);
}

// A failure carries the error number of the call that failed, beside the text the user sees.
TEST_F(NoiseDatabaseTest, FailuresCarryTheirErrorNumber) {
    struct Case {
        const char* Why;
        const char* Folder; // a folder made in the way of this name first
        std::function<void()> Call;
        const char* Message;
        int ErrorCode;
    };
    const Case cases[] = {
        {"deleting from a missing database", nullptr, [&] { DeleteNoiseRecord(Files(), 1); },
         "cannot read NoiseMeasurements.txt (File not found)", ENOENT},
        {"deleting from a database that is a folder", "NoiseMeasurements.txt",
         [&] { DeleteNoiseRecord(Files(), 1); },
         "cannot read NoiseMeasurements.txt (Is a directory)", EISDIR},
        {"a record that is not there", nullptr,
         [&] {
             Write("NoiseMeasurements.txt", RecordBytes(1));
             DeleteNoiseRecord(Files(), 2);
         },
         "NoiseMeasurements.txt holds no record 2", rteReadBeyondEnd},
        {"the previous database cannot go", "OLD_NoiseMeasurements.txt",
         [&] {
             Write("NoiseMeasurements.txt", RecordBytes(1));
             DeleteNoiseRecord(Files(), 1);
         },
         "cannot delete OLD_NoiseMeasurements.txt (Is a directory)", EISDIR},
        {"appending to a database that is a folder", "NoiseMeasurements.txt",
         [&] { AppendNoiseRecord(Database(), NoiseRecordLines(1, Measurement(1, 1, ""))); },
         nullptr, EISDIR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Why);
        QFile::remove(Database());
        if (c.Folder) {
            ASSERT_TRUE(QDir(dir.path()).mkdir(c.Folder));
        }
        try {
            c.Call();
            ADD_FAILURE() << "no error";
        } catch (const EInOutError& error) {
            if (c.Message) {
                EXPECT_EQ(error.Message(), c.Message);
            }
            EXPECT_EQ(error.ErrorCode, c.ErrorCode);
        }
        if (c.Folder) {
            ASSERT_TRUE(QDir(dir.path()).rmdir(c.Folder));
        }
    }
}

// Another account's "temp.txt" in a shared folder stops a deletion with a message in the file
// gate's words, not as an unrelated system error, and the database stays as it was.
TEST_F(NoiseDatabaseTest, RefusedTransientIsNamedInTheGatesWords) {
    ASSERT_TRUE(RunsAsRoot());
    const uid_t user = 65533, other = 65534;
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 01777), 0); // shared, root's
    const QByteArray database = RecordBytes(1) + RecordBytes(2);
    ASSERT_EQ(::chown(QFile::encodeName(Write("NoiseMeasurements.txt", database)).constData(), user,
                      user),
              0);
    const QByteArray transient = QFile::encodeName(Write("temp.txt", "account 65534 own work"));
    ASSERT_EQ(::chown(transient.constData(), other, other), 0);
    ASSERT_EQ(::chmod(transient.constData(), 0600), 0);

    const std::optional<QByteArray> got = RunInChild([&] {
        if (::setgroups(0, nullptr) != 0 || ::setgid(user) != 0 || ::setuid(user) != 0)
            return QByteArray("<not the user>");
        try {
            DeleteNoiseRecord(Files(), 1);
        } catch (const EInOutError& error) {
            return error.Message().toUtf8() + '|' + QByteArray::number(error.ErrorCode);
        }
        return QByteArray("deleted");
    });
    ASSERT_TRUE(got.has_value());
    const QList<QByteArray> parts = got->split('|');
    ASSERT_EQ(parts.size(), 2) << got->toStdString();
    EXPECT_TRUE(parts[0].contains("temp.txt (Another account's file in a shared folder)"))
        << parts[0].toStdString();
    EXPECT_EQ(parts[1].toInt(), rteNotTheUsersFile);
    EXPECT_EQ(Content("NoiseMeasurements.txt"), database);
    EXPECT_EQ(Content("temp.txt"), "account 65534 own work");
}

TEST(NoiseExport, NameHeaderAndQuotedFields) {
    EXPECT_EQ(NoiseExportFileName(2025, 2, 21), "022125.csv");
    EXPECT_EQ(NoiseExportFileName(2000, 12, 1), "120100.csv");

    const QStringList header = {
        "#,Date,Hour,Frequency,Antenna Gain,Tsys,SFU,Expected Noise,Measured Noise,Delta,Comments",
        ",,,( Mhz ),( dB ),( K ),( Jy ),( dB ),( dB ),( dB ),"};
    EXPECT_EQ(NoiseExportLines({}), header);

    const TNoiseGridRow plain = {"1",       "2025-02-21", "11:00:00", "1296",  "30    ",   "150   ",
                                 "1282316", "12.41",      "10.25",    "2.16 ", "clear sky"};
    TNoiseGridRow quoted = plain;
    quoted[10] = "wind, rain \"heavy\"";
    EXPECT_EQ(NoiseExportLines({plain, quoted}),
              header + QStringList({"1,2025-02-21,11:00:00,1296,30    ,150   ,1282316,12.41,"
                                    "10.25,2.16 ,clear sky",
                                    "1,2025-02-21,11:00:00,1296,30    ,150   ,1282316,12.41,"
                                    "10.25,2.16 ,\"wind, rain \"\"heavy\"\"\""}));
}
