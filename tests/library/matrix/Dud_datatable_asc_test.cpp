#include "Dud_datatable.h"

#include "DataTableTestSupport.h"
#include "GraphicsClipboard.h"
#include "RtlExceptions.h"
#include "RtlTextFile.h"
#include "TempDirTest.h"
#include "TestSupport.h"

#include <QBuffer>

#include <gtest/gtest.h>

namespace {

// 3 x 2 with names (one with a blank, one empty, one with a double quote),
// row attributes, column 2 nominal with the IDs red and green, an empty cell
// and a cell without a number.
void FillSample(TDataTable& t) {
    t.Resize(3, 2);
    t.SetColName(1, "x");
    t.SetColName(2, "my col");
    t.SetColName(3, "");
    t.SetRowName(1, "r1");
    t.SetRowName(2, "a\"b");
    t.SetRowAttrib(1, 1);
    t.SetRowAttrib(2, -2);
    t.SetMScaleType(2, stNominal);
    t.SetNominalID(2, 1, "red");
    t.SetNominalID(2, 2, "green");
    t.SetElem(1, 1, 1.5);
    t.SetElem(2, 1, 1);
    t.SetElem(2, 2, 2);
    t.SetElem(3, 1, -2.25);
    t.SetIsEmpty(1, 2, true);
    t.SetCellState(3, 2, csNoNumber);
}

const QByteArray SampleBody = "3\t;nr. of columns\r\n"
                              "2\t;nr. of rows\r\n"
                              "TRUE TRUE TRUE TRUE\t;row attributes, column names, row names, "
                              "nominal variables\r\n"
                              "\tx\t\"my col\"\t(.;#;.)\r\n"
                              "1\tr1\t       1.500\t       1.000\t      -2.250\r\n"
                              "-2\ta\"\"b\t###\t       2.000\tNAN\r\n"
                              "<VARTYPES>\r\n"
                              "2 Nominal <1=red><2=green>\r\n"
                              "</VARTYPES>\r\n";

class ASCTest : public TTempDirTest {
protected:
    QByteArray StreamExport(TDataTable& t, int precision = 3) {
        QByteArray bytes;
        QBuffer out(&bytes);
        out.open(QIODevice::WriteOnly);
        EXPECT_EQ(t.ExportAsASC(&out, precision), "");
        return bytes;
    }
    int StreamImport(TDataTable& t, QByteArray bytes) {
        QBuffer in(&bytes);
        in.open(QIODevice::ReadOnly);
        return t.ImportASC(&in);
    }
    // What a table read from the sample holds, whichever form read it.
    static void ExpectSample(const TDataTable& t) {
        ASSERT_EQ(t.NrOfColumns(), 3);
        ASSERT_EQ(t.NrOfRows(), 2);
        EXPECT_EQ(t.ColName(1), "x");
        EXPECT_EQ(t.ColName(2), "my col");
        EXPECT_EQ(t.ColName(3), "");
        EXPECT_EQ(t.RowName(1), "r1");
        EXPECT_EQ(t.RowName(2), "a\"b");
        EXPECT_EQ(t.RowAttrib(1), 1);
        EXPECT_EQ(t.RowAttrib(2), -2);
        EXPECT_EQ(t.MScaleType(1), stInterval);
        EXPECT_EQ(t.MScaleType(2), stNominal);
        EXPECT_EQ(t.MScaleType(3), stInterval);
        EXPECT_EQ(t.NominalID(2, 1), "red");
        EXPECT_EQ(t.NominalID(2, 2), "green");
        EXPECT_EQ(t.ElemNominal(2, 2), "green");
        EXPECT_DOUBLE_EQ(t.Elem(1, 1), 1.5);
        EXPECT_DOUBLE_EQ(t.Elem(3, 1), -2.25);
        EXPECT_EQ(t.CellState(1, 2), csEmpty);
        EXPECT_EQ(t.CellState(3, 2), csNoNumber);
        EXPECT_EQ(t.Elem(1, 2), 0);
        EXPECT_EQ(t.Elem(3, 2), 0);
    }

    TDataTable table;
    TEventLog log;
};

TEST_F(ASCTest, NamedFileIsWrittenInTheAscLayout) {
    FillSample(table);
    const QString file = Path("t.asc");
    EXPECT_EQ(table.ExportAsASC(file, 3), "");
    EXPECT_EQ(Content("t.asc"),
              "Exported by DUD DataTable component: " + file.toLatin1() + "\r\n" + SampleBody);
}

TEST_F(ASCTest, OpenFileAndStreamFormsDifferOnlyInTheirDocumentedWays) {
    FillSample(table);
    table.SetIsImputed(1, 1, true);
    QByteArray expected = "Exported by DUD DataTable component\r\n" + SampleBody;
    {
        TTextFile f(Path("open.asc"));
        f.Rewrite();
        EXPECT_EQ(table.ExportAsASC(f, 3), "");
        f.Close();
    }
    // The file forms put imputed cells in parentheses; the stream form does not.
    QByteArray withParens = expected;
    withParens.replace("r1\t       1.500", "r1\t(       1.500)");
    EXPECT_EQ(Content("open.asc"), withParens);
    EXPECT_EQ(StreamExport(table), expected);
}

TEST_F(ASCTest, WithoutNonIntervalColumnsTheFourthWordIsFalseAndNoSectionFollows) {
    table.Resize(2, 1);
    const QList<QByteArray> lines = StreamExport(table).split('\n');
    ASSERT_EQ(lines.size(), 7); // six lines and the empty rest after the last line end
    EXPECT_EQ(lines[3], "TRUE TRUE TRUE FALSE\t;row attributes, column names, row names, "
                        "nominal variables\r");
    EXPECT_EQ(lines[4], "\tC-1\tC-2\r");
    EXPECT_EQ(lines[5], "0\tR-1\t       0.000\t       0.000\r");
}

TEST_F(ASCTest, EveryFormReadsBackWhatEveryFormWrote) {
    FillSample(table);
    const QString file = Path("t.asc");
    table.ExportAsASC(file, 3);
    {
        TDataTable back;
        EXPECT_EQ(back.ImportASC(file), 0);
        ExpectSample(back);
    }
    {
        // The stream form reads the tokens "###" and "NAN" as the file form does.
        TDataTable back;
        EXPECT_EQ(StreamImport(back, StreamExport(table)), 0);
        ExpectSample(back);
    }
    {
        auto previous = SetClipboard(std::make_unique<TMemoryClipboard>());
        Clipboard()->SetAsText(QString::fromLatin1(Content("t.asc")));
        TDataTable back;
        EXPECT_EQ(back.ImportASC(Clipboard()), 0);
        ExpectSample(back);
        SetClipboard(std::move(previous));
    }
}

// Names with double quotes and blanks come back as they were: a doubled quote inside a quoted
// name is one quote.
TEST_F(ASCTest, NamesWithQuotesAndBlanksReadBackAsWritten) {
    const QStringList names{"my \"q\" col", "\"q\" x", "x y\"", "\" \"", "a\"b", "\"", "\"\"a b"};
    table.Resize(int(names.size()), 1);
    for (int c = 1; c <= int(names.size()); ++c)
        table.SetColName(c, names[c - 1]);
    table.SetRowName(1, "row \"1\"");
    const QByteArray written = StreamExport(table);
    EXPECT_TRUE(written.contains("\t\"my \"\"q\"\" col\"\t")) << written.constData();
    table.ExportAsASC(Path("t.asc"), 3);
    const auto expectNames = [&](const TDataTable& back) {
        ASSERT_EQ(back.NrOfColumns(), int(names.size()));
        for (int c = 1; c <= int(names.size()); ++c)
            EXPECT_EQ(back.ColName(c), names[c - 1]) << c;
        EXPECT_EQ(back.RowName(1), "row \"1\"");
    };
    TDataTable fromFile, fromStream;
    EXPECT_EQ(fromFile.ImportASC(Path("t.asc")), 0);
    expectNames(fromFile);
    EXPECT_EQ(StreamImport(fromStream, written), 0);
    expectNames(fromStream);
}

TEST_F(ASCTest, ImputedCellsOfTheFileFormsReadBackImputed) {
    FillSample(table);
    table.SetIsImputed(1, 1, true);
    table.SetElem(3, 1, 123456789.5); // a number that fills its field
    table.SetIsImputed(3, 1, true);
    table.ExportAsASC(Path("t.asc"), 3);
    TDataTable back;
    EXPECT_EQ(back.ImportASC(Path("t.asc")), 0);
    EXPECT_DOUBLE_EQ(back.Elem(1, 1), 1.5);
    EXPECT_EQ(back.CellState(1, 1), csImputed);
    EXPECT_DOUBLE_EQ(back.Elem(3, 1), 123456789.5);
    EXPECT_EQ(back.CellState(3, 1), csImputed);
}

TEST_F(ASCTest, ReadingFiresTheFiveChangesThenTheResize) {
    table.Resize(2, 5);
    log.Attach(table);
    EXPECT_EQ(table.ImportASC(Write("t.asc", "c\r\n" + SampleBody)), 0);
    const TEvents tail = log.TakeLast(6);
    EXPECT_EQ(tail,
              (TEvents{"Change", "CellState", "Attrib", "Names", "Setup", "Resize 2x5->3x2"}));
    EXPECT_EQ(table.Comment(), "c");
}

TEST_F(ASCTest, ResultCodesOfBadInput) {
    struct Case {
        const char* why;
        QByteArray text;
        int result;
        int cols, rows;
    };
    const Case cases[] = {
        {"bad layout word: table unchanged", "c\r\n2\t;\r\n2\t;\r\nTRUE YES TRUE\t;\r\n", -3, 2, 5},
        {"no column count", "c\r\nx\t;\r\n2\t;\r\nTRUE TRUE TRUE\t;\r\n", -1, 2, 5},
        {"column count 0", "c\r\n0\t;\r\n2\t;\r\nTRUE TRUE TRUE\t;\r\n", -1, 2, 5},
        {"row count below 1", "c\r\n2\t;\r\n-3\t;\r\nTRUE TRUE TRUE\t;\r\n", -2, 2, 5},
        {"more columns than the file has bytes",
         "c\r\n1000000000\t;\r\n2\t;\r\nTRUE TRUE TRUE\t;\r\n", -1, 2, 5},
        {"row attribute is no number: the row is kept",
         "c\r\n1\t;\r\n3\t;\r\nTRUE TRUE TRUE\t;\r\n\ta\r\n1\tr1\t5\r\nx\tr2\t6\r\n3\tr3\t7\r\n",
         -5, 1, 2},
        {"a cell is no number: rows up to it stay",
         "c\r\n2\t;\r\n3\t;\r\nTRUE TRUE TRUE\t;\r\n\ta\tb\r\n1\tr1\t5\t6\r\n2\tr2\t7\tbad\r\n"
         "3\tr3\t8\t9\r\n",
         -6, 2, 2},
        {"a header of 4 rows over 3",
         "c\r\n2\t;\r\n4\t;\r\nTRUE TRUE TRUE\t;\r\n\ta\tb\r\n1\tr1\t5\t6\r\n2\tr2\t7\t8\r\n"
         "3\tr3\t9\t10\r\n",
         -6, 2, 4},
        {"a huge row count over a short body",
         "c\r\n2\t;\r\n2000000000\t;\r\nTRUE TRUE TRUE\t;\r\n\ta\tb\r\n1\tr1\t5\t6\r\n", -6, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        TDataTable t;
        t.Resize(2, 5);
        t.SetElem(1, 1, 42);
        EXPECT_EQ(t.ImportASC(Write("bad.asc", c.text)), c.result);
        EXPECT_EQ(t.NrOfColumns(), c.cols);
        EXPECT_EQ(t.NrOfRows(), c.rows);
        if (c.result >= -3) {
            EXPECT_EQ(t.Elem(1, 1), 42);
        }
        // The stream form gives the same codes.
        TDataTable s;
        s.Resize(2, 5);
        EXPECT_EQ(StreamImport(s, c.text), c.result);
        EXPECT_EQ(s.NrOfRows(), c.rows);
    }
}

TEST_F(ASCTest, ShortBodyLeavesTheLastRowEmpty) {
    TDataTable t;
    EXPECT_EQ(t.ImportASC(Write("t.asc", "c\r\n2\t;\r\n4\t;\r\nTRUE TRUE TRUE\t;\r\n\ta\tb\r\n"
                                         "1\tr1\t5\t6\r\n2\tr2\t7\t8\r\n3\tr3\t9\t10\r\n")),
              -6);
    ASSERT_EQ(t.NrOfRows(), 4);
    EXPECT_EQ(t.RowName(3), "r3");
    EXPECT_EQ(t.Elem(2, 3), 10);
    EXPECT_EQ(t.RowAttrib(4), 0);
    EXPECT_EQ(t.RowName(4), "");
    EXPECT_EQ(t.Elem(1, 4), 0);
    EXPECT_EQ(t.Elem(2, 4), 0);
}

TEST_F(ASCTest, MissingFileAndEmptyClipboardChangeNothing) {
    log.Attach(table);
    EXPECT_EQ(table.ImportASC(Path("none.asc")), -8);
    TMemoryClipboard clipboard;
    EXPECT_EQ(table.ImportASC(&clipboard), -7);
    EXPECT_TRUE(log.Take().empty());
}

TEST_F(ASCTest, DefinitionLinesSetOnlyTheLevelsTheyName) {
    const QByteArray head =
        "c\r\n2\t;\r\n1\t;\r\nTRUE TRUE TRUE TRUE\t;\r\n\ta\tb\r\n1\tr\t1\t2\r\n";
    TDataTable t;
    EXPECT_EQ(
        t.ImportASC(Write("t.asc", head + "<vartypes>\r\n2 Interval <1=x>\r\n1 ordinal <3=lo>"
                                          "<bad><4=hi>\r\n</VarTypes>\r\n2 Nominal <1=y>\r\n")),
        0);
    EXPECT_EQ(t.MScaleType(1), stOrdinal);
    EXPECT_EQ(t.NominalID(1, 3), "lo");
    EXPECT_EQ(t.NominalID(1, 4), "hi");
    EXPECT_EQ(t.MScaleType(2), stInterval); // "Interval" and lines after the section change nothing
    EXPECT_EQ(t.NominalID(2, 1), "");

    // A bad number in a definition line raises; the handlers come back.
    log.Attach(t);
    EXPECT_THROW(t.ImportASC(Write("t.asc", head + "<VARTYPES>\r\nx Nominal\r\n")), EConvertError);
    log.Take();
    t.SetElem(1, 1, 3);
    t.Resize(3, 3);
    EXPECT_EQ(log.Take(), (TEvents{"Change", "Change", "Resize 2x1->3x3"}));
}

TEST_F(ASCTest, AMatrixHandedInGoesBackToItsOwner) {
    TMatrix own;
    own.Resize(2, 2);
    own.SetVal(1, 1, 7);
    table.AssignAnotherDataMatrix(&own);
    EXPECT_EQ(table.ImportASC(Write("t.asc", "c\r\n" + SampleBody)), 0);
    EXPECT_NE(table.NumericData, &own);
    EXPECT_EQ(own.NrOfColumns(), 2);
    EXPECT_EQ(own.GetVal(1, 1), 7);
    // The matrix no longer reaches the table.
    log.Attach(table);
    own.SetVal(1, 1, 8);
    EXPECT_TRUE(log.Take().empty());
    ExpectSample(table);
}

} // namespace

namespace {

// A 2 x 2 ASC table with names, attributes, and column 2 nominal.
const QByteArray Block = "block\r\n2\t;\r\n2\t;\r\nTRUE TRUE TRUE TRUE\t;\r\n\tba\t\"b b\"\r\n"
                         "7\tbr1\t11\t12\r\n8\tbr2\t21\t22\r\n<VARTYPES>\r\n2 Nominal <1=n1>\r\n"
                         "</VARTYPES>\r\n";

class ASCBlockTest : public ASCTest {
protected:
    // A 5 x 5 table whose cells are all -1, column 5 ordinal, with a comment.
    void SetUp() override {
        table.Resize(5, 5);
        table.NumericData->Fill(-1.0);
        table.SetMScaleType(5, stOrdinal);
        table.SetComment("kept");
        table.SetCellState(4, 4, csMark1);
    }
    // The cells that are not -1, as "c,r=v".
    std::vector<std::string> Changed() const {
        std::vector<std::string> out;
        for (int r = 1; r <= 5; ++r)
            for (int c = 1; c <= 5; ++c)
                if (table.NumericData->GetVal(c, r) != -1)
                    out.push_back(std::to_string(c) + "," + std::to_string(r) + "=" +
                                  std::to_string(int(table.NumericData->GetVal(c, r))));
        return out;
    }
};

TEST_F(ASCBlockTest, CellsLandInTheBlockAndWhatFallsOutsideIsDropped) {
    log.Attach(table);
    EXPECT_EQ(table.ReadFromASC(Write("b.asc", Block), 3, 4, false), 0);
    EXPECT_EQ(Changed(), (std::vector<std::string>{"3,4=11", "4,4=12", "3,5=21", "4,5=22"}));
    // Names, attributes, levels, size, comment and states stay; no resize.
    EXPECT_EQ(table.ColName(3), "C-3");
    EXPECT_EQ(table.RowAttrib(4), 0);
    EXPECT_EQ(table.MScaleType(4), stInterval);
    EXPECT_EQ(table.Comment(), "kept");
    EXPECT_EQ(table.CellState(4, 4), csMark1);
    EXPECT_EQ(log.Take(), (TEvents{"Change", "CellState", "Attrib", "Names", "Setup"}));

    SetUp();
    EXPECT_EQ(table.ReadFromASC(Write("b.asc", Block), 5, 5, false), 0);
    EXPECT_EQ(Changed(), (std::vector<std::string>{"5,5=11"}));

    // Targets in front of the table are skipped.
    SetUp();
    EXPECT_EQ(table.ReadFromASC(Write("b.asc", Block), 0, -0, false), 0);
    EXPECT_EQ(Changed(), (std::vector<std::string>{"1,1=22"}));
}

TEST_F(ASCBlockTest, ReplaceIDsTakesNamesAttributesAndLevels) {
    table.SetMScaleType(3, stRatio);
    EXPECT_EQ(table.ReadFromASC(Write("b.asc", Block), 3, 4, true), 0);
    EXPECT_EQ(table.ColName(3), "ba");
    EXPECT_EQ(table.ColName(4), "b b");
    EXPECT_EQ(table.RowName(4), "br1");
    EXPECT_EQ(table.RowName(5), "br2");
    EXPECT_EQ(table.RowAttrib(4), 7);
    EXPECT_EQ(table.RowAttrib(5), 8);
    EXPECT_EQ(table.MScaleType(3), stInterval); // the block's columns become interval ...
    EXPECT_EQ(table.MScaleType(4), stNominal);  // ... unless a definition line says otherwise
    EXPECT_EQ(table.NominalID(4, 1), "n1");
    EXPECT_EQ(table.MScaleType(5), stOrdinal); // the column right of the block keeps its level
    EXPECT_EQ(table.NrOfRows(), 5);
    EXPECT_EQ(table.Comment(), "kept");
}

TEST_F(ASCBlockTest, WriterTokensLeaveCellsOrGiveTheirNumber) {
    const QByteArray text = "c\r\n3\t;\r\n1\t;\r\nTRUE TRUE TRUE\t;\r\n\ta\tb\tc\r\n"
                            "0\tr\tNAN\t###\t(       4.500)\r\n";
    EXPECT_EQ(table.ReadFromASC(Write("b.asc", text), 1, 1, false), 0);
    EXPECT_EQ(Changed(), (std::vector<std::string>{"3,1=4"}));
    EXPECT_EQ(table.NumericData->GetVal(3, 1), 4.5);
    EXPECT_EQ(table.CellState(3, 1), 0);

    // The stream and clipboard forms read the same tokens with the same codes.
    SetUp();
    QByteArray bytes = text;
    QBuffer in(&bytes);
    in.open(QIODevice::ReadOnly);
    EXPECT_EQ(table.ReadFromASC(&in, 1, 1, false), 0);
    EXPECT_EQ(Changed(), (std::vector<std::string>{"3,1=4"}));
    TMemoryClipboard clipboard;
    clipboard.SetAsText(QString::fromLatin1(text).replace("4.500", "bad"));
    EXPECT_EQ(table.ReadFromASC(&clipboard, 1, 1, false), -6);
}

TEST_F(ASCBlockTest, FailuresKeepWhatWasRead) {
    log.Attach(table);
    EXPECT_EQ(table.ReadFromASC(Path("none.asc"), 1, 1, true), -8);
    TMemoryClipboard clipboard;
    EXPECT_EQ(table.ReadFromASC(&clipboard, 1, 1, true), -7);
    EXPECT_TRUE(log.Take().empty());

    QByteArray text = Block;
    text.replace("\t21\t", "\tx\t");
    EXPECT_EQ(table.ReadFromASC(Write("b.asc", text), 1, 1, true), -6);
    EXPECT_EQ(Changed(), (std::vector<std::string>{"1,1=11", "2,1=12"}));
    EXPECT_EQ(table.RowName(2), "br2");        // read before the failing cell
    EXPECT_EQ(table.MScaleType(2), stNominal); // the definitions are still read
    EXPECT_EQ(
        table.ReadFromASC(Write("b.asc", "c\r\n2\t;\r\n0\t;\r\nTRUE TRUE TRUE\t;\r\n"), 1, 1, true),
        -2);
}

} // namespace
