// The release-history window: its layout and the structure of its rows, read back from the
// list as the user sees it.

#include "ExplanationWindows.h"
#include "ReleaseHistoryWindow.h"
#include "SorvanBuild.h"

#include "WindowTest.h"

#include <QDate>
#include <QRegularExpression>
#include <QVersionNumber>

#include <map>

namespace {

enum class TRowKind { Heading, Change, Continuation, Separator, Empty, Malformed };

const QString NoDate(12, QLatin1Char(' '));

bool IsDate(const QString& text) {
    return QDate::fromString(text, Qt::ISODate).isValid() && text.size() == 10;
}

bool IsReleaseNumber(const QString& text) {
    static const QRegularExpression pattern(QStringLiteral(R"(^\d+\.\d+\.\d+$)"));
    return pattern.match(text).hasMatch();
}

TRowKind Kind(const QString& date, const QString& text) {
    if (IsDate(date))
        return IsReleaseNumber(text)      ? TRowKind::Heading
               : text.trimmed().isEmpty() ? TRowKind::Malformed
                                          : TRowKind::Change;
    if (date == NoDate)
        return text.isEmpty() ? TRowKind::Separator : TRowKind::Continuation;
    if (date.isEmpty() && text.isEmpty())
        return TRowKind::Empty;
    return TRowKind::Malformed;
}

class ReleaseHistoryTest : public TWindowTest {
protected:
    void SetUp() override {
        TWindowTest::SetUp();
        App->CreateForm(MainWindow);
        CreateExplanationForm(*App, 12);
        ASSERT_NE(Form12, nullptr);
    }
    TForm* MainWindow = nullptr;
};

} // namespace

TEST_F(ReleaseHistoryTest, WindowAndColumns) {
    EXPECT_EQ(Form12->Caption(), QStringLiteral("Revision History"));
    EXPECT_EQ(Form12->BorderStyle(), TForm::bsDialog);
    EXPECT_EQ(Form12->Position(), TForm::poMainFormCenter);
    EXPECT_EQ(Form12->ClientWidth(), 797);
    EXPECT_EQ(Form12->ClientHeight(), 517);
    EXPECT_FALSE(Form12->isVisible());

    TListView* list = Form12->ListView1;
    EXPECT_EQ(list->geometry(), QRect(8, 8, 785, 505));
    ASSERT_EQ(list->ColumnCount(), 2);
    EXPECT_EQ(list->ColumnCaption(0), QStringLiteral("Date           "));
    ExpectColumnWidth(*list, 0, 110);
    EXPECT_EQ(list->ColumnCaption(1), QStringLiteral("Change"));
    ExpectColumnWidth(*list, 1, 645);
    EXPECT_EQ(list->ColumnAlignment(1), taLeftJustify);
    Grab(Form12, QStringLiteral("Form12"));
}

TEST_F(ReleaseHistoryTest, RowsFormReleasesNewestFirst) {
    const TListView* list = Form12->ListView1;
    ASSERT_EQ(list->ItemCount(), 261);

    std::map<TRowKind, int> counts;
    QString releaseDate;
    QVersionNumber previousNumber;
    QDate previousDate;
    TRowKind previous = TRowKind::Separator;
    for (int row = 0; row < list->ItemCount(); ++row) {
        SCOPED_TRACE(testing::Message() << "row " << row);
        const QString date = list->ItemCaption(row);
        const QString text = list->SubItem(row, 0);
        const TRowKind kind = Kind(date, text);
        ++counts[kind];
        switch (kind) {
        case TRowKind::Heading: {
            // A release begins after the previous one has closed.
            EXPECT_TRUE(previous == TRowKind::Separator || previous == TRowKind::Empty);
            const QVersionNumber number = QVersionNumber::fromString(text);
            const QDate day = QDate::fromString(date, Qt::ISODate);
            if (!previousNumber.isNull()) {
                EXPECT_LT(number, previousNumber);
                EXPECT_LT(day, previousDate);
            }
            previousNumber = number;
            previousDate = day;
            releaseDate = date;
            break;
        }
        case TRowKind::Change:
            EXPECT_NE(previous, TRowKind::Separator);
            EXPECT_NE(previous, TRowKind::Empty);
            EXPECT_EQ(date, releaseDate);
            break;
        case TRowKind::Continuation:
            EXPECT_TRUE(previous == TRowKind::Change || previous == TRowKind::Continuation);
            break;
        case TRowKind::Separator:
        case TRowKind::Empty:
            // A release closes after at least one change.
            EXPECT_TRUE(previous == TRowKind::Change || previous == TRowKind::Continuation);
            break;
        case TRowKind::Malformed:
            ADD_FAILURE() << "date \"" << date.toStdString() << "\", text \"" << text.toStdString()
                          << "\"";
            break;
        }
        previous = kind;
    }
    EXPECT_TRUE(previous == TRowKind::Separator || previous == TRowKind::Empty);

    EXPECT_EQ(counts[TRowKind::Heading], 41);
    EXPECT_EQ(counts[TRowKind::Change], 169);
    EXPECT_EQ(counts[TRowKind::Continuation], 10);
    EXPECT_EQ(counts[TRowKind::Separator], 39);
    EXPECT_EQ(counts[TRowKind::Empty], 2);

    // The newest release is on top and is the program's release.
    EXPECT_EQ(list->SubItem(0, 0), QStringLiteral("24.0.0"));
    EXPECT_EQ(CurrentReleaseNumber(), QStringLiteral("24.0.0"));
    EXPECT_EQ(CurrentReleaseDate(), list->ItemCaption(0));
}

// One release, one date: the title line's date is the date the history gives the program's
// release, and no release of the history is dated after it. The title once said 2024-03-15
// while the history dated 24.0.0 2026-04-18 and nine releases after the title's date.
TEST_F(ReleaseHistoryTest, TheTitleAndTheHistoryGiveTheReleaseOneDate) {
    static const QRegularExpression released(QStringLiteral(R"(\(released (\S+)\)$)"));
    const QRegularExpressionMatch match = released.match(ProgramTitleLine());
    ASSERT_TRUE(match.hasMatch()) << ProgramTitleLine().toStdString();
    const QDate releaseDay = QDate::fromString(match.captured(1), Qt::ISODate);
    ASSERT_TRUE(releaseDay.isValid()) << match.captured(1).toStdString();

    const TListView* list = Form12->ListView1;
    int headings = 0;
    for (int row = 0; row < list->ItemCount(); ++row) {
        const QString date = list->ItemCaption(row);
        const QString number = list->SubItem(row, 0);
        if (Kind(date, number) != TRowKind::Heading)
            continue;
        SCOPED_TRACE(number.toStdString());
        EXPECT_LE(QDate::fromString(date, Qt::ISODate), releaseDay);
        if (number == QLatin1String(ProgramRelease)) {
            ++headings;
            EXPECT_EQ(date, match.captured(1));
        }
    }
    EXPECT_EQ(headings, 1);
}
