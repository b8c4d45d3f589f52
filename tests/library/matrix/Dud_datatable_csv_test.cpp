#include "Dud_datatable.h"

#include "Dud_math1.h"
#include "LineEncodings.h"
#include "OsFiles.h"
#include "RtlExceptions.h"
#include "TempDirTest.h"
#include "TestSupport.h"

#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

class CSVTest : public TTempDirTest {
protected:
    int Import(const QByteArray& text, TCSVDelimiters d = csvSemicolon, bool colHeaders = false,
               bool rowHeaders = false) {
        return table.ImportFromCSV(Write("in.csv", text), d, colHeaders, rowHeaders);
    }

    // A file in the catalogue's form with the given number of pulsars.
    static QByteArray Catalogue(int pulsars) {
        QByteArray text = "Catalogue Version: 2.6.1\r\n"
                          "#;NAME;RAJD;DECJD;P0;DM;W50;S400;S1400;S3000;DIST;AGE;\r\n"
                          " ; ;(deg);(deg);(s);(cm^-3 pc);(ms);(mJy);(mJy);(mJy);(kpc);(Yr);\r\n";
        for (int i = 1; i <= pulsars; ++i)
            text += QByteArray::number(i) + ";J" + QByteArray::number(1000 + i) +
                    "+6216;0.742375;62.269278;0.115364;218.60;-999.99;-999.99;0.02;-999.99;"
                    "6.36;3.06e+05;\r\n";
        return text;
    }

    TDataTable table;
};

TEST_F(CSVTest, CatalogueFormImportsAsTheProgramReadsIt) {
    EXPECT_EQ(Import(Catalogue(5), csvSemicolon, true, false), 0);
    EXPECT_EQ(table.NrOfRows(), 7); // 8 lines, the first names the columns
    EXPECT_EQ(table.NrOfColumns(), 13);
    EXPECT_EQ(table.ColName(1), "Catalogue Version: 2.6.1");
    EXPECT_EQ(table.ColName(2), "C-2");
    EXPECT_EQ(table.ColName(13), "C-13");

    const char* header[] = {"#",   "NAME", "RAJD",  "DECJD", "P0",   "DM",
                            "W50", "S400", "S1400", "S3000", "DIST", "AGE"};
    for (int c = 1; c <= 12; ++c) {
        EXPECT_EQ(table.MScaleType(c), stNominal) << c;
        EXPECT_EQ(table.ElemNominal(c, 1), header[c - 1]) << c;
        EXPECT_EQ(table.NumericData->GetVal(c, 1), 1) << c;
    }
    EXPECT_TRUE(table.IsEmpty(13, 1));
    EXPECT_EQ(table.ElemNominal(2, 2), " ");
    EXPECT_EQ(table.ElemNominal(12, 2), "(Yr)");

    const TMatrix& m = *table.NumericData;
    EXPECT_EQ(m.GetVal(1, 3), 1);
    EXPECT_EQ(table.ElemNominal(2, 3), "J1001+6216");
    EXPECT_EQ(m.GetVal(3, 3), 0.742375);
    EXPECT_EQ(m.GetVal(4, 7), 62.269278);
    EXPECT_EQ(m.GetVal(7, 3), -999.99); // unrounded in the matrix
    EXPECT_EQ(table.Elem(7, 3), -1000); // the nominal column's view rounds
    EXPECT_EQ(m.GetVal(12, 7), 306000);
    EXPECT_EQ(m.GetVal(13, 7), 0);
    EXPECT_TRUE(table.IsEmpty(13, 7));
    EXPECT_EQ(m.GetVal(14, 3), 0);
    EXPECT_EQ(m.GetVal(1, 8), 0);
    EXPECT_EQ(m.NrOfRows(), 7);
}

TEST_F(CSVTest, MoreThan150NamesKeepTheFirstIDs) {
    EXPECT_EQ(Import(Catalogue(200), csvSemicolon, true, false), -1);
    EXPECT_EQ(table.NrOfRows(), 202);
    EXPECT_EQ(table.NominalID(2, 1), "NAME");
    EXPECT_EQ(table.NominalID(2, 2), " ");
    EXPECT_EQ(table.NominalID(2, 150), "J1148+6216");
    EXPECT_EQ(table.ElemNominal(2, 150), "J1148+6216");
    EXPECT_EQ(table.NumericData->GetVal(2, 151), 0);
    EXPECT_EQ(table.NumericData->GetVal(1, 202), 200);
    EXPECT_EQ(table.NumericData->GetVal(3, 202), 0.742375);
}

TEST_F(CSVTest, FieldsSplitQuoteAndParse) {
    const struct {
        QByteArray line;
        std::vector<std::string> cells; // "#n" a number, "" an empty cell, else a nominal ID
    } cases[] = {
        {"a;;b", {"a", "", "b"}},
        {"a;b;", {"a", "b", ""}},
        {"\"x;y\";z", {"x;y", "z"}},
        {"\"a\"\"b\";c", {"a\"b", "c"}},
        {"\"\";1", {"", "#1"}},
        {"\"ab\"cd;e", {"ab", "cd", "e"}},
        {"a\"b;c", {"a\"b", "c"}},
        {"\"open;end", {"open;end"}},
        {" 3.5;12 km;1,5;1e3;J0002+6216;-0.5e-2",
         {"#3.5", "#12", "#1.5", "#1000", "J0002+6216", "#-0.005"}},
        {"x y;\t7;.5;5.;E5;-", {"x y", "\t7", "#0.5", "#5", "E5", "-"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        EXPECT_EQ(Import(c.line), 0);
        ASSERT_EQ(table.NrOfColumns(), static_cast<int>(c.cells.size()));
        EXPECT_EQ(table.NrOfRows(), 1);
        for (int k = 1; k <= table.NrOfColumns(); ++k) {
            const std::string& want = c.cells[static_cast<size_t>(k - 1)];
            if (want.empty()) {
                EXPECT_EQ(table.CellState(k, 1), csEmpty) << k;
            } else if (want[0] == '#') {
                EXPECT_EQ(table.NumericData->GetVal(k, 1), std::stod(want.substr(1))) << k;
                EXPECT_EQ(table.MScaleType(k), stInterval) << k;
            } else {
                EXPECT_EQ(table.ElemNominal(k, 1), QString::fromStdString(want)) << k;
            }
            if (!want.empty()) {
                EXPECT_EQ(table.CellState(k, 1), 0) << k;
            }
        }
    }
}

TEST_F(CSVTest, RowsIDsAndHeaders) {
    // IDs cut to 10 characters and reused ignoring case; short lines and an
    // empty line leave their other cells at 0 with state 0.
    EXPECT_EQ(Import("ABCDEFGHIJKL;1;2\nabcdefghijXX\n\nzz;3"), 0);
    EXPECT_EQ(table.NrOfRows(), 4);
    EXPECT_EQ(table.Elem(1, 1), 1);
    EXPECT_EQ(table.Elem(1, 2), 1);
    EXPECT_EQ(table.NominalID(1, 1), "ABCDEFGHIJ");
    EXPECT_EQ(table.Elem(1, 4), 2);
    EXPECT_EQ(table.CellState(2, 2), 0);
    EXPECT_EQ(table.CellState(1, 3), csEmpty);
    EXPECT_EQ(table.CellState(2, 3), 0);
    EXPECT_EQ(table.NumericData->GetVal(3, 2), 0);

    EXPECT_EQ(Import("id;1;2\nfirst;3;4\nsecond;5", csvSemicolon, false, true), 0);
    EXPECT_EQ(table.NrOfColumns(), 2);
    EXPECT_EQ(table.RowName(1), "id");
    EXPECT_EQ(table.RowName(3), "second");
    EXPECT_EQ(table.Elem(2, 2), 4);

    // With both: the first field of line 1 stands over the row names and is dropped.
    EXPECT_EQ(Import("corner;x;y\nr1;1;2\nr2;3;4", csvSemicolon, true, true), 0);
    EXPECT_EQ(table.NrOfRows(), 2);
    EXPECT_EQ(table.NrOfColumns(), 2);
    EXPECT_EQ(table.ColName(1), "x");
    EXPECT_EQ(table.ColName(2), "y");
    EXPECT_EQ(table.RowName(2), "r2");
    EXPECT_EQ(table.Elem(2, 2), 4);
}

TEST_F(CSVTest, UnknownDelimiterIsTheMostFrequentOne) {
    const struct {
        QByteArray text;
        int columns;
    } cases[] = {
        {"1;2;3,5\n4;5;6,5", 3}, // semicolons outnumber commas
        {"1;2,3\n4,5;6", 2},     // a tie: the semicolon comes first
        {"1,2,3\n4;5", 3},       // commas
        {"1:2:3\n4:5:6", 3},     // colons
        {"1\t2\n3\t4;x", 2},     // tabs
        // NUL bytes are no delimiter, however many there are
        {QByteArray::fromHex("783b790a31003200330a"), 2},
        {"no delimiters here", 1}, // none: one field per line
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(Import(c.text, csvUnknown), 0);
        EXPECT_EQ(table.NrOfColumns(), c.columns);
    }
    EXPECT_EQ(table.ElemNominal(1, 1), "no delimit");
    EXPECT_EQ(Import(QByteArray::fromHex("783b790a31003200330a"), csvUnknown), 0);
    EXPECT_EQ(table.Elem(1, 2), 1); // "1\0" "2\0" "3" is one field, read as 1
    EXPECT_EQ(table.NrOfRows(), 2);
}

// The import reads plain numbers on a short road; every field must still get
// exactly what the number scanners give it.
TEST_F(CSVTest, NumbersReadAsTheScannersReadThem) {
    const char* fields[] = {"1.",
                            ".5",
                            "-.5",
                            "-0",
                            "0.000",
                            "1e5",
                            "1E+05",
                            "1e0005",
                            "1.5e-400",
                            "1e400",
                            "-1e400",
                            "0.1",
                            "1,5",
                            "1.5,3",
                            " 7",
                            "+3",
                            "1e",
                            "1e-",
                            "-",
                            ".",
                            ".e5",
                            "1.2.3",
                            "1e5e5",
                            "007",
                            "4.9e-324",
                            "12345678901234567890123",
                            "9007199254740993",
                            "2.2250738585072011e-308",
                            "1.7976931348623157e308",
                            "1.75e308",
                            "-999.99",
                            "3.06e+05",
                            "1-2",
                            "0x10",
                            "inf",
                            "nan",
                            "1e999",
                            "123456789012345678.5e-3"};
    QByteArray text;
    for (const char* f : fields)
        text += QByteArray(f) + "\n";
    ASSERT_EQ(Import(text, csvSemicolon), 0);
    int row = 0;
    for (const char* f : fields) {
        SCOPED_TRACE(f);
        const QString field = QString::fromLatin1(f);
        ++row;
        if (IsValidDouble(field, true, dsSystem)) {
            int position = 1;
            const double expected = ScanFPNum(field, true, 3, position);
            const double got = table.NumericData->GetVal(1, row);
            EXPECT_EQ(std::memcmp(&expected, &got, sizeof got), 0) << expected << " " << got;
        } else {
            EXPECT_EQ(table.NominalID(1, static_cast<int>(table.NumericData->GetVal(1, row))),
                      field.left(NominalIDLength));
        }
    }
}

// UTF-8 lines with and without multi-byte characters take different roads;
// numbers read alike on both, whatever the order of the lines.
TEST_F(CSVTest, MixedUtf8LinesReadTheirNumbers) {
    EXPECT_EQ(Import("\xEF\xBB\xBF\xC3\xA9; 1\n\xC3\xA9;x\na; 2\n\xC3\xA9; 3,5\n"), 0);
    EXPECT_EQ(table.NumericData->GetVal(2, 1), 1);
    EXPECT_EQ(table.NumericData->GetVal(2, 3), 2);
    EXPECT_EQ(table.NumericData->GetVal(2, 4), 3.5);
    EXPECT_EQ(table.ElemNominal(1, 1), "\u00e9");
}

// Wide lines used to copy the whole table once per new column.
TEST_F(CSVTest, WideLinesImportInLinearTime) {
    QByteArray text(1001, '\n');
    text += QByteArray(4000, ';') + "x";
    std::vector<std::string> resizes;
    table.OnResize = [&](TObject*, int oc, int, int nc, int) {
        if (nc != oc)
            resizes.push_back(std::to_string(nc));
    };
    EXPECT_EQ(Import(text), 0);
    EXPECT_EQ(table.NrOfColumns(), 4001);
    EXPECT_EQ(table.NrOfRows(), 1002);
    EXPECT_EQ(resizes.size(), 4000u); // one column at a time
    EXPECT_EQ(table.ElemNominal(4001, 1002), "x");
    EXPECT_EQ(table.CellState(4000, 1002), csEmpty);
    EXPECT_EQ(table.CellState(4000, 1001), 0);
    EXPECT_EQ(table.MScaleType(4000), stInterval);
    EXPECT_EQ(table.ColName(4001), "C-4001");
}

TEST_F(CSVTest, TablesWiderThanTheLimitAreRefused) {
    EXPECT_EQ(Import("a;b\n1;2"), 0);
    int changes = 0;
    table.OnChange = [&](TObject*) { ++changes; };
    // Counted before the table is touched: also a wide line after ordinary ones, and
    // one that is decoded (UTF-16).
    QByteArray utf16("\xFF\xFE", 2);
    for (int i = 0; i < MaxCSVColumns; ++i)
        utf16 += QByteArray(";\0", 2);
    for (const QByteArray& line : {QByteArray(MaxCSVColumns, ';'), QByteArray(100000, ';'),
                                   "1;2\n3;4\n" + QByteArray(MaxCSVColumns, ';'), utf16}) {
        try {
            Import(line);
            ADD_FAILURE() << "no error";
        } catch (const EDudDataTableError& e) {
            EXPECT_EQ(e.Message(), "Component \"\": more than 65536 columns in the CSV file");
        }
        EXPECT_EQ(table.NrOfColumns(), 1);
        EXPECT_EQ(table.NrOfRows(), 1);
        EXPECT_EQ(table.NumericData->GetVal(1, 1), 0);
    }
    table.SetElem(1, 1, 3); // the handlers are back
    EXPECT_EQ(changes, 2);
    // Exactly the limit is a table, also when the row names take the first field.
    EXPECT_EQ(Import(QByteArray(MaxCSVColumns - 1, ';')), 0);
    EXPECT_EQ(table.NrOfColumns(), MaxCSVColumns);
    EXPECT_EQ(Import("r;" + QByteArray(MaxCSVColumns - 1, ';'), csvSemicolon, false, true), 0);
    EXPECT_EQ(table.NrOfColumns(), MaxCSVColumns);
    EXPECT_EQ(table.RowName(1), "r");
}

TEST_F(CSVTest, TablesOfMoreCellsThanTheFileCanHoldAreRefused) {
    // Short lines below a wide one stand for empty cells: a line of 8,000 ';'
    // over 8,000 empty lines (16 KB) made 64 million cells, as the program's
    // catalogue 8 s and 636 MB at every start.
    struct Case {
        const char* Why;
        QByteArray Text;
    };
    for (const Case& k : {
             Case{"catalogue head, one pulsar, then wide and long",
                  Catalogue(1) + QByteArray(8000, ';') + "\n" + QByteArray(8000, '\n')},
             Case{"long, then wide", QByteArray(1001, '\n') + QByteArray(20000, ';')},
             Case{"wide, then a number a line",
                  QByteArray(3000, ';') + "\n" + QByteArray("1\n").repeated(3000)},
         }) {
        SCOPED_TRACE(k.Why);
        int widest = 0, longest = 0;
        table.OnResize = [&](TObject*, int, int, int nc, int nr) {
            widest = std::max(widest, nc);
            longest = std::max(longest, nr);
        };
        try {
            Import(k.Text, csvSemicolon, true, false);
            ADD_FAILURE() << "imported " << table.NrOfColumns() << " x " << table.NrOfRows();
        } catch (const EDudDataTableError& e) {
            EXPECT_TRUE(e.Message().contains(Path("in.csv"))) << e.Message().toStdString();
        }
        EXPECT_EQ(table.NrOfColumns(), 1);
        EXPECT_EQ(table.NrOfRows(), 1);
        // Refused before the table held more than the allowance.
        EXPECT_LE(qint64(widest) * longest, CSVCellAllowance);
    }

    // Two lines of 30,000 fields: 60,000 cells, and no block of 1000 rows
    // (30 million cells) on the way.
    const QByteArray wide = QByteArray(29999, ';') + "\n";
    int longest = 0;
    table.OnResize = [&](TObject*, int, int, int, int nr) { longest = std::max(longest, nr); };
    EXPECT_EQ(Import(wide + wide), 0);
    EXPECT_EQ(table.NrOfColumns(), 30000);
    EXPECT_EQ(table.NrOfRows(), 2);
    EXPECT_EQ(longest, 2);
}

TEST_F(CSVTest, EncodingsGiveTheSameTable) {
    const QString text = QStringLiteral("Name;Value\r\nM\u00fcller;1.5\r\n\"q;r\";-2\r\n");
    const auto tableOf = [&](const QByteArray& bytes) {
        EXPECT_EQ(Import(bytes, csvSemicolon, true, false), 0);
        QString all = table.CRCofNamesAndAttributes() + table.CRCofCellStates();
        for (int r = 1; r <= table.NrOfRows(); ++r)
            for (int c = 1; c <= table.NrOfColumns(); ++c)
                all += QString::number(table.NumericData->GetVal(c, r)) + u' ';
        return all;
    };
    const QString plain = tableOf(text.toLatin1());
    EXPECT_EQ(table.ColName(1), "Name");
    EXPECT_EQ(table.ElemNominal(1, 1), "M\u00fcller");
    EXPECT_EQ(table.ElemNominal(1, 2), "q;r");

    QStringEncoder le(QStringEncoder::Utf16LE), be(QStringEncoder::Utf16BE);
    EXPECT_EQ(tableOf("\xEF\xBB\xBF" + text.toUtf8()), plain);
    EXPECT_EQ(tableOf("\xFF\xFE" + QByteArray(le(text))), plain);
    EXPECT_EQ(tableOf("\xFE\xFF" + QByteArray(be(text))), plain);
    // A character beyond the 8-bit code page becomes '?', not another letter.
    EXPECT_EQ(Import("\xFF\xFE" + QByteArray(le(QStringLiteral("\u0141\u0931;1"))), csvSemicolon),
              0);
    EXPECT_EQ(table.ElemNominal(1, 1), "??");
}

TEST_F(CSVTest, Utf16FilesCountTheirLinesInTheirOwnUnits) {
    // Characters such as U+0A0A and the Gujarati letters hold 0x0A bytes that
    // end no line: an 8 KB file of a 1,000 x 2 table was refused as "over its
    // 4203 lines", three columns of Gujarati text as many times their lines.
    QString gujarati; // 30 letters from U+0A85
    for (char16_t u = 0x0A85; gujarati.size() < 30; ++u)
        gujarati += QChar(u);
    const QString lines =
        (gujarati + u';' + gujarati + u';' + gujarati + QStringLiteral("\r\n")).repeated(20000);
    struct Case {
        const char* Why;
        QString Text;
        int Cols, Rows;
    };
    for (const Case& k : {Case{"a line of 1,000 fields over 2,100 x U+0A0A",
                               QString(999, u';') + u'\n' + QString(2100, QChar(0x0A0A)), 1000, 2},
                          Case{"Gujarati, three columns", lines, 3, 20000},
                          Case{"a U+0A0A a line, then U+010A without a line end",
                               QStringLiteral("\u0a0a;1\n").repeated(199) + u'\u010a', 2, 200}}) {
        SCOPED_TRACE(k.Why);
        const int expectedReports = k.Rows / std::max(k.Rows / 100, 1);
        const auto imported = [&](const QByteArray& bytes) {
            std::vector<int> percents;
            table.OnPercentDone = [&](TObject*, int p) { percents.push_back(p); };
            EXPECT_EQ(Import(bytes), 0);
            EXPECT_EQ(table.NrOfColumns(), k.Cols);
            EXPECT_EQ(table.NrOfRows(), k.Rows);
            // The progress counts the same lines: a report per hundredth, the last 100.
            EXPECT_EQ(percents.size(), size_t(expectedReports));
            EXPECT_EQ(percents.empty() ? 0 : percents.back(), 100);
            QString all;
            for (int r = 1; r <= table.NrOfRows(); ++r)
                for (int c = 1; c <= table.NrOfColumns(); ++c)
                    all += table.ElemNominal(c, r) + u' ';
            return all;
        };
        const QString plain = imported("\xEF\xBB\xBF" + k.Text.toUtf8());
        QStringEncoder le(QStringEncoder::Utf16LE), be(QStringEncoder::Utf16BE);
        EXPECT_EQ(imported("\xFF\xFE" + QByteArray(le(k.Text))), plain) << "little-endian";
        EXPECT_EQ(imported("\xFE\xFF" + QByteArray(be(k.Text))), plain) << "big-endian";
    }
}

// The bound holds a line: neither its end (CR LF or LF) nor line 1's byte-order mark is part
// of it. Two lines of MaxLineBytes bytes each import whole (a name, then a number at the very end)
// in every encoding, however they end;
// one unit more is "Line too long". A line ended by CR LF once counted its CR and was refused.
TEST_F(CSVTest, TheBoundHoldsALineWithoutItsEndOrMark) {
    for (const TLineEncoding& e : LineEncodings())
        for (const char* end : {"\r\n", "\n"})
            for (const qsizetype over : {0, 1}) {
                SCOPED_TRACE(testing::Message() << e.Name << (end[0] == '\r' ? " CR LF" : " LF")
                                                << (over ? ", one character over" : ""));
                const qsizetype chars = MaxLineBytes / e.Unit + over;
                // A name, then the number at the line's very end.
                const QString line = u'x' + QString(chars - 3, u'y') + QStringLiteral(";7");
                QStringEncoder encode(e.Code);
                const QByteArray lines = encode(line + QLatin1String(end));
                const QString path = Write("bound.csv", e.Mark + lines + lines);
                if (over) {
                    int code = 0;
                    try {
                        table.ImportFromCSV(path, csvSemicolon, false, false);
                    } catch (const EInOutError& error) {
                        code = error.ErrorCode;
                    }
                    EXPECT_EQ(code, rteLineTooLong);
                    continue;
                }
                EXPECT_EQ(table.ImportFromCSV(path, csvSemicolon, false, false), 0);
                EXPECT_EQ(table.NrOfColumns(), 2);
                EXPECT_EQ(table.NrOfRows(), 2);
                EXPECT_EQ(table.NumericData->GetVal(2, 1), 7);
                EXPECT_EQ(table.NumericData->GetVal(2, 2), 7);
            }
}

TEST_F(CSVTest, EventsOfAnImport) {
    QByteArray text;
    for (int i = 1; i <= 2500; ++i)
        text += QByteArray::number(i) + ";x\r\n";
    std::vector<std::string> events;
    std::vector<int> percents;
    table.OnChange = [&](TObject*) { events.push_back("Change"); };
    table.OnChangeSetup = [&](TObject*) { events.push_back("Setup"); };
    table.OnChangeNames = [&](TObject*) { events.push_back("Names"); };
    table.OnChangeCellState = [&](TObject*) { events.push_back("CellState"); };
    table.OnChangeAttrib = [&](TObject*) { events.push_back("Attrib"); };
    table.OnResize = [&](TObject* sender, int oc, int orr, int nc, int nr) {
        EXPECT_EQ(sender, &table);
        events.push_back(std::to_string(oc) + "x" + std::to_string(orr) + "->" +
                         std::to_string(nc) + "x" + std::to_string(nr));
    };
    table.OnPercentDone = [&](TObject* sender, int p) {
        EXPECT_EQ(sender, &table);
        percents.push_back(p);
    };
    EXPECT_EQ(Import(text), 0);
    // Rows grow by blocks of 1000, never beyond the file's lines.
    EXPECT_EQ(events, (std::vector<std::string>{"1x1->2x1", "2x1->2x1001", "2x1001->2x2001",
                                                "2x2001->2x2500", "Change", "CellState", "Attrib",
                                                "Names", "Setup"}));
    ASSERT_EQ(percents.size(), 100u);
    EXPECT_EQ(percents.front(), 1);
    EXPECT_EQ(percents.back(), 100);
    EXPECT_EQ(table.NumericData->GetVal(1, 2500), 2500);
    EXPECT_EQ(table.NumericData->NrOfRows(), 2500);

    events.clear();
    EXPECT_EQ(Import(text, csvSemicolon, true, false), 0);
    EXPECT_EQ(table.NrOfRows(), 2499);
    EXPECT_EQ(events[0], "2x2500->1x1");

    // 40 lines: a report per line, Round(l * 100 / 40) with halves to even.
    percents.clear();
    EXPECT_EQ(Import(text.left(text.indexOf("41;"))), 0);
    ASSERT_EQ(percents.size(), 40u);
    EXPECT_EQ(std::vector<int>(percents.begin(), percents.begin() + 7),
              (std::vector<int>{2, 5, 8, 10, 12, 15, 18}));
}

TEST_F(CSVTest, ReimportKeepsNothingOfThePreviousContents) {
    EXPECT_EQ(Import(";old\nzzz;1"), 0);
    table.SetRowAttrib(1, 7);
    EXPECT_EQ(table.CellState(1, 1), csEmpty);
    EXPECT_EQ(Import("abc;5"), 0);
    EXPECT_EQ(table.CellState(1, 1), 0);
    EXPECT_EQ(table.Elem(1, 1), 1); // the first ID of a fresh column
    EXPECT_EQ(table.NominalID(1, 1), "abc");
    EXPECT_EQ(table.NominalID(1, 2), "");
    EXPECT_EQ(table.MScaleType(2), stInterval);
    EXPECT_EQ(table.RowAttrib(1), 0);
    EXPECT_EQ(Import("\n"), 0);
    TDataTable fresh;
    EXPECT_EQ(table.NrOfColumns(), 1);
    EXPECT_EQ(table.NumericData->GetVal(1, 1), 0);
    EXPECT_EQ(table.CellState(1, 1), csEmpty);
    EXPECT_EQ(table.CRCofNamesAndAttributes(), fresh.CRCofNamesAndAttributes());
}

TEST_F(CSVTest, ImportErrorsRaiseAndRestoreTheHandlers) {
    int changes = 0;
    table.OnChange = [&](TObject*) { ++changes; };
    EXPECT_THROW(table.ImportFromCSV(Path("missing.csv"), csvSemicolon, true, false), EInOutError);
    EXPECT_THROW(table.ImportFromCSV(dir.path(), csvSemicolon, true, false), EInOutError);
    table.SetElem(1, 1, 1);
    EXPECT_EQ(changes, 2);
    // An empty file, or a header line alone, leaves one row.
    EXPECT_EQ(Import(""), 0);
    EXPECT_EQ(table.NrOfRows(), 1);
    EXPECT_EQ(Import("a;b", csvSemicolon, true, false), 0);
    EXPECT_EQ(table.NrOfRows(), 1);
    EXPECT_EQ(table.ColName(2), "b");
}

class CSVExportTest : public CSVTest {
protected:
    void SetUp() override {
        // Column 1 nominal with IDs a, b (slot 3 empty); column 2 numbers;
        // column 3 ordinal; names and a comment with delimiters and quotes.
        table.Resize(3, 4);
        table.AddNominalID(1, "a");
        table.AddNominalID(1, "b;\"q");
        table.SetElem(1, 1, 2);
        table.SetElem(1, 2, 0);
        table.SetElem(1, 3, 151);
        table.SetCellState(1, 4, csEmpty);
        table.SetElem(2, 1, 3.14159265);
        table.SetElem(2, 2, -1e-150);
        table.SetCellState(2, 3, csNoNumber);
        table.SetElem(2, 4, 12345678);
        table.SetMScaleType(3, stOrdinal);
        table.SetElem(3, 1, 1); // its slots are empty: the level's name and the number
        table.SetElem(3, 2, 3);
        table.SetColName(1, "plain");
        table.SetColName(2, "semi;colon");
        table.SetColName(3, "say \"hi\"");
        table.SetRowName(1, "r;1");
        table.SetRowAttrib(2, 42);
        table.SetFComment("the comment");
    }
};

TEST_F(CSVExportTest, WritesTheFileLayout) {
    std::vector<int> percents;
    table.OnPercentDone = [&](TObject*, int p) { percents.push_back(p); };
    EXPECT_EQ(table.ExportAsCSV(Path("out.csv"), 4, csvSemicolon, true, true, true, true), "");
    EXPECT_EQ(Content("out.csv"), "the comment\r\n"
                                  ";;plain;\"semi;colon\";\"say \"\"hi\"\"\"\r\n"
                                  "\"r;1\";0;\"b;\"\"q\";     3.142;Ordinal-1\r\n"
                                  "R-2;42;Nominal-0;-1.000E-150;Ordinal-3\r\n"
                                  "R-3;0;Nominal-151;NAN;Ordinal-0\r\n"
                                  "R-4;0;;  12345678;Ordinal-0\r\n");
    EXPECT_EQ(percents, (std::vector<int>{25, 50, 75, 100}));

    // csvUnknown writes commas; the short overloads leave out attributes and comment.
    EXPECT_EQ(table.ExportAsCSV(Path("short.csv"), 2, csvUnknown, false, false), "");
    EXPECT_EQ(Content("short.csv").split('\n').first(), "\"b;\"\"q\",     3.1,Ordinal-1\r");
    EXPECT_EQ(table.ExportAsCSV(Path("six.csv"), 2, csvTab, true, true, false), "");
    EXPECT_EQ(Content("six.csv").split('\n').first(), "\tplain\tsemi;colon\t\"say \"\"hi\"\"\"\r");
}

TEST_F(CSVExportTest, RoundTripsThroughTheImport) {
    // IDs with double quotes but no delimiter are enclosed as well: written
    // bare, a leading quote would open a quoted field and an inner pair would
    // come back doubled.
    table.SetElem(1, 3, table.AddNominalID(1, "\"x\"y"));
    table.SetElem(1, 2, table.AddNominalID(1, "a\"b"));
    ASSERT_EQ(table.ExportAsCSV(Path("rt.csv"), 12, csvSemicolon, true, false), "");
    EXPECT_TRUE(Content("rt.csv").contains("\r\n\"\"\"x\"\"y\";"));
    EXPECT_TRUE(Content("rt.csv").contains("\r\n\"a\"\"b\";"));
    TDataTable back;
    EXPECT_EQ(back.ImportFromCSV(Path("rt.csv"), csvSemicolon, true, false), 0);
    EXPECT_EQ(back.ColName(2), "semi;colon");
    EXPECT_EQ(back.ColName(3), "say \"hi\"");
    EXPECT_EQ(back.ElemNominal(1, 1), "b;\"q");
    EXPECT_EQ(back.ElemNominal(1, 2), "a\"b");
    EXPECT_EQ(back.ElemNominal(1, 3), "\"x\"y");
    EXPECT_DOUBLE_EQ(back.NumericData->GetVal(2, 1), 3.14159265);
    EXPECT_DOUBLE_EQ(back.NumericData->GetVal(2, 2), -1e-150);
    EXPECT_EQ(back.ElemNominal(2, 3), "NAN");
    EXPECT_TRUE(back.IsEmpty(1, 4));
}

TEST_F(CSVExportTest, FailuresAreReported) {
    const QString missing = Path("no/such/folder/out.csv");
    const QString message = "File not found: \"" + missing + "\"";
    EXPECT_EQ(table.ExportAsCSV(missing, 4, csvSemicolon, true, true, true, true), message);
    EXPECT_EQ(table.ExportAsCSV(missing, 4, csvSemicolon, true, true, true), message);
    EXPECT_EQ(table.ExportAsCSV(missing, 4, csvSemicolon, true, true), message);
    EXPECT_FALSE(QFile::exists(Path("no")));

    // A write that fails is raised, not reported as success.
    if (QFile::exists("/dev/full")) {
        try {
            table.ExportAsCSV("/dev/full", 4, csvSemicolon, true, true);
            FAIL() << "no exception";
        } catch (const EInOutError& e) {
            EXPECT_EQ(e.Message(), "Disk full: \"/dev/full\"");
        }
    }
}

// Another account that can write into the folder swaps the temporary file of an export for a
// link to one of the user's files: the table never reaches that file, the export fails and the
// earlier file stays.
TEST_F(CSVExportTest, ALinkPlantedAtTheTemporaryNameIsNeverWritten) {
    using TStep = TReplacementFile::TStep;
    const std::function<QString(const QString&)> exports[] = {
        [&](const QString& name) { return table.ExportAsCSV(name, 4, csvSemicolon, true, true); },
        [&](const QString& name) { return table.ExportAsASC(name, 4); }};
    for (const auto& save : exports) {
        Write("out.csv", "earlier");
        Write("victim.txt", "victim");
        int planted = 0;
        TReplacementFile::OnStepHook = [&](TStep step, const QString& temporary) {
            if (step != TStep::Created)
                return;
            ASSERT_TRUE(QFile::remove(temporary));
            ASSERT_TRUE(QFile::link(Path("victim.txt"), temporary));
            ++planted;
        };
        EXPECT_THROW(save(Path("out.csv")), EInOutError);
        TReplacementFile::OnStepHook = nullptr;
        EXPECT_EQ(planted, 1);
        EXPECT_EQ(Content("victim.txt"), "victim");
        EXPECT_EQ(Content("out.csv"), "earlier");
        ASSERT_TRUE(QFile::remove(Path("out.csv.tmp"))); // the planted link, left alone
    }
}

} // namespace
