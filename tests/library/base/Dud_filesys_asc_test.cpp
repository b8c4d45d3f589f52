#include "Dud_filesys.h"

#include "Dud_streams.h"
#include "RtlExceptions.h"

#include "TempDirTest.h"
#include "TestSupport.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <array>

namespace {

struct THeader {
    int Result = 99;
    QString Comment = "unset";
    int Cols = -7, Rows = -7;
    // Set before reading, to show which flags the reader touched.
    std::array<bool, 4> Flags{true, true, true, true};
};

class AscHeaderTest : public TTempDirTest {
protected:
    THeader FromFile(const QByteArray& text) {
        THeader h;
        h.Result = ReadHeaderOfASC(Write("t.asc", text), h.Comment, h.Cols, h.Rows, h.Flags[0],
                                   h.Flags[1], h.Flags[2], h.Flags[3]);
        return h;
    }
    // Reads from a stream; Next receives the line after the header.
    THeader FromStream(const QByteArray& text, QString* next = nullptr) {
        QBuffer buffer;
        buffer.setData(text);
        buffer.open(QIODevice::ReadOnly);
        THeader h;
        h.Result = ReadHeaderOfASC(buffer, h.Comment, h.Cols, h.Rows, h.Flags[0], h.Flags[1],
                                   h.Flags[2], h.Flags[3]);
        if (next) {
            bool end = false;
            *next = ReadLnStream(buffer, end, lemLF);
        }
        return h;
    }
};

using Flags = std::array<bool, 4>;

TEST_F(AscHeaderTest, WrittenHeadersReadBack) {
    const QByteArray table =
        "Stations\r\n3\t;nr. of columns\r\n5\t;nr. of rows\r\nTRUE TRUE TRUE TRUE\t;row "
        "attributes, column names, row names, nominal variables\r\nBODY\r\n";
    QByteArray plain = table;
    plain.replace("TRUE TRUE TRUE TRUE", "TRUE TRUE TRUE FALSE");
    const QByteArray fitter = "Exported by DUD TCurveFit component: fit.asc\r\n2\t;nr. of "
                              "columns\r\n7\t;nr. of rows\r\nFALSE TRUE FALSE\t;row attributes, "
                              "column names, row names\r\nBODY\r\n";
    struct TCase {
        QByteArray text;
        QString comment;
        int cols, rows;
        Flags flags;
    };
    for (const TCase& c : {TCase{table, "Stations", 3, 5, {true, true, true, true}},
                           TCase{plain, "Stations", 3, 5, {true, true, true, false}},
                           TCase{fitter,
                                 "Exported by DUD TCurveFit component: fit.asc",
                                 2,
                                 7,
                                 {false, true, false, false}}}) {
        QString next;
        for (const THeader& h : {FromFile(c.text), FromStream(c.text, &next)}) {
            EXPECT_EQ(h.Result, 0);
            EXPECT_EQ(h.Comment, c.comment);
            EXPECT_EQ(h.Cols, c.cols);
            EXPECT_EQ(h.Rows, c.rows);
            EXPECT_EQ(h.Flags, c.flags);
        }
        EXPECT_EQ(next, "BODY");
    }
}

TEST_F(AscHeaderTest, LayoutWordsInAnySpelling) {
    const QByteArray blanks = "c\n1\n2\n  true   false  TrUe    true  ;remark\n";
    for (const THeader& h : {FromFile(blanks), FromStream(blanks)}) {
        EXPECT_EQ(h.Result, 0);
        EXPECT_EQ(h.Flags, (Flags{true, false, true, true}));
    }
    EXPECT_EQ(FromFile("c\n1\n2\nTRUEFALSETRUE\n").Flags, (Flags{true, false, true, false}));

    // Tabs separate the words of a file; in a stream the word after a tab is unreadable.
    const QByteArray tabs = "c\n1\n2\ntrue\tfalse \t true\ttrue\n";
    EXPECT_EQ(FromFile(tabs).Result, 0);
    EXPECT_EQ(FromFile(tabs).Flags, (Flags{true, false, true, true}));
    const THeader h = FromStream(tabs);
    EXPECT_EQ(h.Result, -3);
    EXPECT_EQ(h.Flags, (Flags{true, false, false, false}));
}

TEST_F(AscHeaderTest, UnknownWordStopsTheLayout) {
    const QByteArray yes = "c\r\n3\t;x\r\n5\t;y\r\nTRUE YES TRUE TRUE\r\n";
    for (const THeader& h : {FromFile(yes), FromStream(yes)}) {
        EXPECT_EQ(h.Result, -3);
        EXPECT_EQ(h.Flags, (Flags{true, false, false, false}));
        EXPECT_EQ(h.Cols, 3);
        EXPECT_EQ(h.Rows, 5);
    }
    EXPECT_EQ(FromFile("c\n3\n5\nFALSE FALSE\n").Result, -3);
}

TEST_F(AscHeaderTest, CountsFileAgainstStream) {
    // A count needs a blank or tab after it in a file; a stream reads the number.
    const QByteArray glued = "c\r\n12;nr. of columns\r\n4\t;nr. of rows\r\nFALSE TRUE FALSE\r\n";
    const THeader file = FromFile(glued);
    EXPECT_EQ(file.Result, -1);
    EXPECT_EQ(file.Comment, "c");
    EXPECT_EQ(file.Rows, -7);
    EXPECT_EQ(file.Flags, (Flags{true, true, true, true})); // untouched
    const THeader stream = FromStream(glued);
    EXPECT_EQ(stream.Result, 0);
    EXPECT_EQ(stream.Cols, 12);
    EXPECT_EQ(stream.Rows, 4);

    const THeader badRows = FromFile("c\n3\nmany\nTRUE TRUE TRUE\n");
    EXPECT_EQ(badRows.Result, -2);
    EXPECT_EQ(badRows.Cols, 3);
    EXPECT_EQ(badRows.Flags, (Flags{true, true, true, true}));
}

TEST_F(AscHeaderTest, CountEndingItsLineTakesNoFurtherLine) {
    // Counts followed directly by the line end, with LF and with CR LF: the layout line and the
    // body stay where they are, in both readers.
    for (const QByteArray& text : {QByteArray("c\n3\n5\nTRUE FALSE TRUE\nBODY\n"),
                                   QByteArray("c\r\n3\r\n5\r\nTRUE FALSE TRUE\r\nBODY\r\n"),
                                   QByteArray("c\n\n  \n3\n5\nTRUE FALSE TRUE\nBODY\n")}) {
        QString next;
        for (const THeader& h : {FromFile(text), FromStream(text, &next)}) {
            EXPECT_EQ(h.Result, 0) << text.toStdString();
            EXPECT_EQ(h.Cols, 3);
            EXPECT_EQ(h.Rows, 5);
            EXPECT_EQ(h.Flags, (Flags{true, false, true, false}));
        }
        EXPECT_EQ(next, "BODY");
    }
}

TEST_F(AscHeaderTest, HeaderEndingEarly) {
    EXPECT_EQ(FromFile("").Result, -1);
    EXPECT_EQ(FromFile("only a comment").Comment, "only a comment");
    EXPECT_EQ(FromFile("only a comment\r\n").Result, -1);
    EXPECT_EQ(FromFile("c\n3\n").Result, -2);
    const THeader noLayout = FromFile("c\n3\n4");
    EXPECT_EQ(noLayout.Result, -3);
    EXPECT_EQ(noLayout.Rows, 4);
    EXPECT_EQ(noLayout.Flags, (Flags{false, false, false, false}));

    const THeader stream = FromStream("c\n3");
    EXPECT_EQ(stream.Result, -3);
    EXPECT_EQ(stream.Cols, 3);
    EXPECT_EQ(stream.Rows, 0);
    EXPECT_EQ(FromStream("").Comment, "");

    QString comment;
    int cols = 0, rows = 0;
    bool a, b, c, d;
    EXPECT_THROW(ReadHeaderOfASC(Path("missing.asc"), comment, cols, rows, a, b, c, d),
                 EInOutError);
}

} // namespace
