#include "PlanNotes.h"
#include "RtlExceptions.h"
#include "RtlFileGate.h"
#include "RtlTextFile.h"

#include "FileSizeLimit.h"
#include "TempDirTest.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QFile>

#include <cstdio>
#include <sys/stat.h>

namespace {
class PlanNotesTest : public TTempDirTest {
protected:
    const QString Name = QStringLiteral("Sorvan_captured.txt");
    const QString File = Path(Name);
};
} // namespace

TEST_F(PlanNotesTest, MissingFileGivesNoNotes) {
    QHash<QString, QString> notes{{QStringLiteral("stale"), QStringLiteral("x")}};
    EXPECT_FALSE(ReadDetectionNotes(File, notes));
    EXPECT_TRUE(notes.isEmpty());
}

TEST_F(PlanNotesTest, AppendedNotesStayAndTheLastOneCounts) {
    AppendDetectionNote(File, QStringLiteral("Moon"), QStringLiteral("first"));
    AppendDetectionNote(File, QStringLiteral("Sun"), QStringLiteral("seen"));
    AppendDetectionNote(File, QStringLiteral("Moon"), QStringLiteral("second"));
    EXPECT_EQ(Content(Name), "Moon\r\nfirst\r\nSun\r\nseen\r\nMoon\r\nsecond\r\n");

    QHash<QString, QString> notes;
    ASSERT_TRUE(ReadDetectionNotes(File, notes));
    EXPECT_EQ(notes.size(), 2);
    EXPECT_EQ(notes.value(QStringLiteral("Moon")), QStringLiteral("second"));
    EXPECT_EQ(notes.value(QStringLiteral("Sun")), QStringLiteral("seen"));
}

TEST_F(PlanNotesTest, LinesPairStrictlyWhateverTheirLengthOrText) {
    // A note text that is also an object's name, a line far beyond 29 characters, LF line
    // ends, an empty note and a last name without its text.
    const QByteArray longLine(200, 'x');
    Write(Name, "Moon\nSun\nCygnus-A\n" + longLine + "\nSun\n\nTaurus-A\nok\r\nVIRGO A\n");
    QHash<QString, QString> notes;
    ASSERT_TRUE(ReadDetectionNotes(File, notes));
    EXPECT_EQ(notes.value(QStringLiteral("Moon")), QStringLiteral("Sun"));
    EXPECT_EQ(notes.value(QStringLiteral("Cygnus-A")), QString::fromLatin1(longLine));
    EXPECT_TRUE(notes.contains(QStringLiteral("Sun")));
    EXPECT_EQ(notes.value(QStringLiteral("Sun")), QString());
    EXPECT_EQ(notes.value(QStringLiteral("Taurus-A")), QStringLiteral("ok"));
    EXPECT_FALSE(notes.contains(QStringLiteral("VIRGO A")));
    EXPECT_EQ(notes.size(), 4);
}

TEST_F(PlanNotesTest, AppendedNoteStartsAPairOfItsOwn) {
    // Files that end without a line break, with an odd number of lines, or both (the last
    // name without its text gets an empty one); line feeds inside a note become blanks.
    struct Case {
        QByteArray File;
        QByteArray After;
    };
    const Case cases[] = {
        {"PSR A\r\nnote A", "PSR A\r\nnote A\r\n"},
        {"PSR A\r\nnote A\r\nPSR B", "PSR A\r\nnote A\r\nPSR B\r\n\r\n"},
        {"PSR A\r\nnote A\r\nPSR B\r\n", "PSR A\r\nnote A\r\nPSR B\r\n\r\n"},
        {"PSR A\nnote A\n", "PSR A\nnote A\n"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.File.toStdString());
        Write(Name, c.File);
        AppendDetectionNote(File, QStringLiteral("Moon"), QStringLiteral("two\nlines"));
        EXPECT_EQ(Content(Name), c.After + "Moon\r\ntwo lines\r\n");
        QHash<QString, QString> notes;
        ASSERT_TRUE(ReadDetectionNotes(File, notes));
        EXPECT_EQ(notes.value(QStringLiteral("Moon")), QStringLiteral("two lines"));
        if (c.File.startsWith("PSR A")) {
            EXPECT_EQ(notes.value(QStringLiteral("PSR A")), QStringLiteral("note A"));
        }
    }
}

// The notes file is created only where the name is free: notes someone saved there between the
// check and the creation stay, with the new note as a pair of its own after them.
TEST_F(PlanNotesTest, NotesSavedMeanwhileUnderTheNameStay) {
    TTextFile::OnCreateHook = [this](const QString&) { Write(Name, "PSR A\r\nnote A\r\nPSR B"); };
    AppendDetectionNote(File, QStringLiteral("Moon"), QStringLiteral("seen"));
    TTextFile::OnCreateHook = nullptr;
    EXPECT_EQ(Content(Name), "PSR A\r\nnote A\r\nPSR B\r\n\r\nMoon\r\nseen\r\n");
}

// A note the disk cannot take raises the error and leaves the notes as they were, not a note
// with its text cut.
TEST_F(PlanNotesTest, ANoteTheDiskCannotTakeLeavesTheFileAsItWas) {
    Write(Name, "PSR A\r\nseen\r\n");
    {
        const TFileSizeLimit limit(77824);
        EXPECT_THROW(AppendDetectionNote(File, QStringLiteral("PSR B"), QString(100000, u'x')),
                     EInOutError);
    }
    EXPECT_EQ(Content(Name), "PSR A\r\nseen\r\n");
}

// The notes file may turn into a pipe at any moment of the read: the reader then answers as for
// a file it cannot read, never with an error to show.
TEST_F(PlanNotesTest, AFileThatBecomesAPipeMeanwhileIsNotReadAndRaisesNothing) {
    for (const int swapAt : {1, 2}) {
        SCOPED_TRACE(swapAt);
        Write(Name, "Sun\r\nseen\r\n");
        const QByteArray pipe = QFile::encodeName(Path("pipe"));
        ASSERT_EQ(::mkfifo(pipe.constData(), 0600), 0);
        int opens = 0;
        OnFileGateOpenHook = [&](const QString&) {
            if (++opens == swapAt) {
                ASSERT_EQ(std::rename(pipe.constData(), QFile::encodeName(File).constData()), 0);
            }
        };
        QHash<QString, QString> notes;
        bool read = false;
        EXPECT_NO_THROW(read = ReadDetectionNotes(File, notes));
        OnFileGateOpenHook = nullptr;
        if (opens >= swapAt) {
            EXPECT_FALSE(read);
            EXPECT_TRUE(notes.isEmpty());
        } else {
            EXPECT_TRUE(read);
            EXPECT_EQ(notes.value(QStringLiteral("Sun")), QStringLiteral("seen"));
        }
        ::unlink(QFile::encodeName(File).constData());
        ::unlink(pipe.constData());
    }
}
