#include "PlanNotes.h"

#include "TempDirTest.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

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
