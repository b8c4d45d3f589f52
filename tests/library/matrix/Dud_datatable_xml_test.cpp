#include "Dud_datatable.h"

#include "DataTableTestSupport.h"
#include "RtlExceptions.h"
#include "RtlFileGate.h"
#include "RtlTextFile.h"
#include "TempDirTest.h"
#include "TestSupport.h"

#include <QBuffer>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <functional>

namespace {

// A comment holding a line feed (SetComment drops control characters, the
// XML reader keeps them).
void SetCommentWithLineFeed(TDataTable& t, const QString& comment) {
    QString text =
        "<datatable sig=\"DORAVadir\" id=\"\">\n<comment>" + comment + "</comment>\n</datatable>";
    int at = 1;
    t.ReadFromXMLString(text, at, "");
}

// A table of Cols x Rows whose every cell holds a value of 3 decimals (exact in binary); or,
// with Names, whose every row has a name of 50 characters and an attribute of 11 instead.
void FillLarge(TDataTable& t, int Cols, int Rows, bool Names) {
    t.Resize(Cols, Rows);
    for (int r = 1; r <= Rows; ++r) {
        if (Names) {
            t.SetRowName(r, QStringLiteral("row %1 ").arg(r).leftJustified(DTNameLength, u'x'));
            t.SetRowAttrib(r, -2'000'000'000 + r);
            continue;
        }
        for (int c = 1; c <= Cols; ++c)
            t.SetElem(c, r, (c * 7 + r * 13) % 4000 / 4.0 + 0.25);
    }
}

void ExpectSameTable(const TDataTable& back, const TDataTable& t) {
    EXPECT_EQ(back.NrOfColumns(), t.NrOfColumns());
    EXPECT_EQ(back.NrOfRows(), t.NrOfRows());
    EXPECT_EQ(back.CRCofNamesAndAttributes(), t.CRCofNamesAndAttributes());
    EXPECT_EQ(back.CRCofCellStates(), t.CRCofCellStates());
    EXPECT_EQ(back.NumericData->CRCofData(), t.NumericData->CRCofData());
}

class XMLTest : public TTempDirTest {
protected:
    QByteArray StreamWrite(TDataTable& t, bool header, const QString& id, int precision = 3) {
        QByteArray bytes;
        QBuffer out(&bytes);
        out.open(QIODevice::WriteOnly);
        t.WriteToXMLStream(&out, header, precision, id);
        return bytes;
    }
    bool StreamRead(TDataTable& t, QByteArray bytes, const QString& id) {
        QBuffer in(&bytes);
        in.open(QIODevice::ReadOnly);
        return t.ReadFromXMLStream(&in, id);
    }

    // 2 x 2: names (one empty, one with markup characters), attributes,
    // column 2 ordinal with two IDs, a value, an empty cell of value 0.
    void FillSample(TDataTable& t) {
        t.Resize(2, 2);
        t.SetColName(1, "a<b&c");
        t.SetColName(2, "  ");
        t.SetRowName(2, "second");
        t.SetColAttrib(2, 5);
        t.SetRowAttrib(1, -3);
        t.SetMScaleType(2, stOrdinal);
        t.SetNominalID(2, 1, "low");
        t.SetNominalID(2, 3, "high");
        t.SetElem(1, 1, 2.5);
        t.SetElem(2, 2, 3);
        t.SetIsEmpty(1, 2, true);
        t.SetComment("note");
    }

    TDataTable table;
    TEventLog log;
};

TEST_F(XMLTest, ElementIsWrittenLineByLine) {
    FillSample(table);
    table.SetRowName(1, "");
    EXPECT_EQ(StreamWrite(table, true, "ID"),
              "<?xml version=\"1.0\"?>\r\n"
              "\r\n"
              "<datatable sig=\"DORAVadir\" vers=\"1.0\" id=\"ID\">\r\n"
              "<!-- TDataTable / DUD Component Suite -->\r\n"
              "<comment>note</comment>\r\n"
              "<size cols=\"2\" rows=\"2\" />\r\n"
              "<colnames default=\"\">\r\n"
              "<col ix=\"1\">a&lt;b&amp;c</col>\r\n"
              "</colnames>\r\n"
              "<rownames default=\"\">\r\n"
              "<row ix=\"2\">second</row>\r\n"
              "</rownames>\r\n"
              "<colattrib default=\"0\">\r\n"
              "<col ix=\"2\">5</col>\r\n"
              "</colattrib>\r\n"
              "<rowattrib default=\"0\">\r\n"
              "<row ix=\"1\">-3</row>\r\n"
              "</rowattrib>\r\n"
              "<datacells default=\"0\">\r\n"
              "<cell col=\"1\" row=\"1\">       2.500</cell>\r\n"
              "<cell col=\"1\" row=\"2\" state=\"2\">       0.000</cell>\r\n"
              "<cell col=\"2\" row=\"2\">       3.000</cell>\r\n"
              "</datacells>\r\n"
              "<vardef col=\"1\" type=\"interval\">\r\n"
              "</vardef>\r\n"
              "<vardef col=\"2\" type=\"ordinal\">\r\n"
              "<idf ix=\"1\">low</idf>\r\n"
              "<idf ix=\"3\">high</idf>\r\n"
              "</vardef>\r\n"
              "</datatable>\r\n");
    // Without a column other than interval no vardef follows.
    TDataTable plain;
    EXPECT_TRUE(StreamWrite(plain, false, "p").endsWith("</datacells>\r\n</datatable>\r\n"));
}

TEST_F(XMLTest, FileReadsBackIntoANewTable) {
    FillSample(table);
    table.SetCellState(2, 1, csMark2);
    table.SaveAsXMLFile(Path("t.xml"), 3, "T1");
    TDataTable back;
    EXPECT_TRUE(back.LoadFromXMLFile(Path("t.xml"), "T1"));
    EXPECT_EQ(back.NrOfColumns(), 2);
    EXPECT_EQ(back.NrOfRows(), 2);
    EXPECT_EQ(back.ColName(1), "a<b&c");
    EXPECT_EQ(back.ColName(2), "");
    EXPECT_EQ(back.RowName(1), "R-1");
    EXPECT_EQ(back.RowName(2), "second");
    EXPECT_EQ(back.ColAttrib(2), 5);
    EXPECT_EQ(back.RowAttrib(1), -3);
    EXPECT_EQ(back.Comment(), "note");
    EXPECT_EQ(back.Elem(1, 1), 2.5);
    EXPECT_EQ(back.Elem(2, 2), 3);
    EXPECT_EQ(back.CellState(1, 2), csEmpty);
    EXPECT_EQ(back.CellState(2, 1), csMark2);
    EXPECT_EQ(back.MScaleType(2), stOrdinal);
    EXPECT_EQ(back.NominalID(2, 1), "low");
    EXPECT_EQ(back.NominalID(2, 3), "high");
    EXPECT_EQ(back.CRCofCellStates(), table.CRCofCellStates());
}

TEST_F(XMLTest, CellsOfMoreThanALinesBytesReadBackThroughBothFileWriters) {
    // The cells are one element, of a line for each cell. A 1,100 x 1,000 table of values
    // wrote 51.6 MB that LoadFromXMLFile and ReadFromOpenXMLFile refused (false, a table of
    // zeros), whichever of the file writers wrote it: the reader held each element whole,
    // within the bound of one line.
    TDataTable t;
    FillLarge(t, 1100, 1000, false);
    struct Way {
        const char* Why;
        std::function<void(const QString&)> Write;
        std::function<bool(TDataTable&, const QString&)> Read;
    };
    const Way ways[] = {
        {"SaveAsXMLFile, LoadFromXMLFile",
         [&t](const QString& file) { t.SaveAsXMLFile(file, 3, "big"); },
         [](TDataTable& back, const QString& file) { return back.LoadFromXMLFile(file, "big"); }},
        {"WriteToOpenXMLFile, ReadFromOpenXMLFile",
         [&t](const QString& file) {
             TTextFile f(file);
             f.Rewrite();
             t.WriteToOpenXMLFile(f, true, 3, "big");
             f.Close();
         },
         [](TDataTable& back, const QString& file) {
             TTextFile f(file);
             f.Reset();
             return back.ReadFromOpenXMLFile(f, "big");
         }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.Why);
        way.Write(Path("big.xml"));
        EXPECT_GT(QFileInfo(Path("big.xml")).size(), 3 * MaxLineBytes);
        TDataTable back;
        EXPECT_TRUE(way.Read(back, Path("big.xml")));
        ExpectSameTable(back, t);
    }
}

TEST_F(XMLTest, CommentLineFeedsBecomeBlanksAlsoInTheTable) {
    SetCommentWithLineFeed(table, "one\ntwo");
    ASSERT_EQ(table.Comment(), "one\ntwo");
    EXPECT_TRUE(StreamWrite(table, false, "").contains("<comment>one two</comment>"));
    EXPECT_EQ(table.Comment(), "one two");
}

// The ASC writers with a comment of several lines: the stream form puts its
// line ends out as blanks and keeps the stored comment; the file forms store
// the blanks too.
TEST_F(XMLTest, AscWritersKeepTheirHeaderOnOneLine) {
    SetCommentWithLineFeed(table, "one\r\ntwo");
    QByteArray bytes;
    QBuffer out(&bytes);
    out.open(QIODevice::WriteOnly);
    table.ExportAsASC(&out, 3);
    EXPECT_TRUE(bytes.startsWith("one  two\r\n1\t;nr. of columns\r\n"));
    EXPECT_EQ(table.Comment(), "one\r\ntwo");
    table.ExportAsASC(Path("t.asc"), 3);
    EXPECT_EQ(table.Comment(), "one\r two");
    EXPECT_TRUE(Content("t.asc").startsWith("one\r two\r\n1\t;nr. of columns\r\n"));
    TDataTable back;
    EXPECT_EQ(back.ImportASC(Path("t.asc")), 0);
    EXPECT_EQ(back.Comment(), "one\r two");
}

TEST_F(XMLTest, ElementsAreFoundByTheirIdentifierIgnoringCase) {
    TDataTable a, b;
    a.Resize(1, 3);
    b.Resize(4, 1);
    const QByteArray both = StreamWrite(a, true, "a") + StreamWrite(b, false, "Data1");
    TDataTable t;
    EXPECT_TRUE(StreamRead(t, both, "data1"));
    EXPECT_EQ(t.NrOfColumns(), 4);
    EXPECT_TRUE(StreamRead(t, both, ""));
    EXPECT_EQ(t.NrOfColumns(), 1);
    log.Attach(t);
    EXPECT_FALSE(StreamRead(t, both, "c"));
    EXPECT_TRUE(log.Take().empty());
    EXPECT_EQ(t.NrOfRows(), 3);
}

TEST_F(XMLTest, StrayTagStopsTheReadingAndKeepsWhatWasRead) {
    log.Attach(table);
    const QByteArray text = "<datatable sig=\"DORAVadir\" vers=\"1.0\" id=\"\">\r\n"
                            "<size cols=\"0\" rows=\"3\" />\r\n"
                            "<comment>c</comment>\r\n<foo>x</foo>\r\n"
                            "<colnames default=\"n\"></colnames>\r\n</datatable>\r\n";
    EXPECT_FALSE(StreamRead(table, text, ""));
    EXPECT_EQ(table.NrOfColumns(), 1); // a count below 1 is taken as 1
    EXPECT_EQ(table.NrOfRows(), 3);
    EXPECT_EQ(table.Comment(), "c");
    EXPECT_EQ(table.ColName(1), "C-1");
    EXPECT_EQ(log.Take(),
              (TEvents{"Resize 1x1->1x3", "Change", "Setup", "Names", "Attrib", "CellState"}));
}

TEST_F(XMLTest, StringReaderMovesStartAtOn) {
    FillSample(table);
    const QString text = QString::fromLatin1(StreamWrite(table, true, "s")) + "tail";
    int at = 1;
    TDataTable back;
    EXPECT_TRUE(back.ReadFromXMLString(text, at, "S"));
    EXPECT_EQ(text.mid(at - 1).trimmed(), "tail");
    EXPECT_EQ(back.NominalID(2, 3), "high");
    EXPECT_FALSE(back.ReadFromXMLString(text, at, "S"));
}

TEST_F(XMLTest, BadInputIsRefused) {
    // A bad number raises out of the readers, OnChange coming back; the
    // file loader answers false.
    const QByteArray bad =
        "<datatable sig=\"DORAVadir\" id=\"\">\r\n<size cols=\"x\" rows=\"2\" />\r\n"
        "</datatable>\r\n";
    log.Attach(table);
    EXPECT_THROW(StreamRead(table, bad, ""), EConvertError);
    EXPECT_FALSE(table.LoadFromXMLFile(Write("bad.xml", bad), ""));
    EXPECT_FALSE(table.LoadFromXMLFile(Path("missing.xml"), ""));
    log.Take();
    table.SetElem(1, 1, 1);
    EXPECT_EQ(log.Take(), (TEvents{"Change", "Change"}));

    // A count that the input cannot hold stops the reading before any resize.
    EXPECT_FALSE(StreamRead(table,
                            "<datatable sig=\"DORAVadir\" id=\"\">\r\n"
                            "<size cols=\"2000000000\" rows=\"2000000000\" />\r\n</datatable>\r\n",
                            ""));
    EXPECT_EQ(table.NrOfColumns(), 1);
    // Nor more cells than it has bytes, beyond those of a 1024 x 1024 table:
    // 3 KB announcing 3,000 x 3,000 (an 8 KB element once took 564 MB).
    const QByteArray cells = "<datatable sig=\"DORAVadir\" id=\"\">\r\n"
                             "<size cols=\"3000\" rows=\"3000\" />\r\n" +
                             QByteArray(3100, ' ') + "\r\n</datatable>\r\n";
    EXPECT_FALSE(StreamRead(table, cells, ""));
    EXPECT_FALSE(table.LoadFromXMLFile(Write("cells.xml", cells), ""));
    EXPECT_EQ(table.NrOfColumns(), 1);
    QByteArray square = cells;
    square.replace("3000", "1024");
    EXPECT_TRUE(StreamRead(table, square, ""));
    EXPECT_EQ(table.NrOfColumns() * table.NrOfRows(), 1024 * 1024);

    // A count beyond 65,536 needs a byte each.
    EXPECT_FALSE(StreamRead(table,
                            "<datatable sig=\"DORAVadir\" id=\"\">\r\n"
                            "<size cols=\"1\" rows=\"65537\" />\r\n</datatable>\r\n",
                            ""));
    EXPECT_EQ(table.NrOfRows(), 1024);

    // An empty input reports 0 % and finds nothing.
    std::vector<int> percents;
    table.OnPercentDone = [&](TObject*, int p) { percents.push_back(p); };
    EXPECT_FALSE(StreamRead(table, "", ""));
    EXPECT_EQ(percents, std::vector<int>{0});
}

TEST_F(XMLTest, TablesOfZerosAndEmptyNamesReadBackOrAreNotSaved) {
    // Zero cells and empty names are left out, so the element of a long or
    // wide table is short: 1 x 2,048 wrote 415 bytes that its reader refused.
    struct Case {
        const char* Why;
        int Cols, Rows;
    };
    for (const Case& k : {Case{"long", 1, 2048}, Case{"wide", 2048, 1}, Case{"square", 1024, 1024},
                          Case{"as long as the allowance", 2, 65536}}) {
        SCOPED_TRACE(k.Why);
        TDataTable t;
        t.Resize(k.Cols, k.Rows);
        for (int c = 1; c <= k.Cols; ++c)
            t.SetColName(c, "");
        for (int r = 1; r <= k.Rows; ++r)
            t.SetRowName(r, "");
        t.SaveAsXMLFile(Path("t.xml"), 3, "");
        TDataTable back;
        ASSERT_TRUE(back.LoadFromXMLFile(Path("t.xml"), ""));
        EXPECT_EQ(back.NrOfColumns(), k.Cols);
        EXPECT_EQ(back.NrOfRows(), k.Rows);
        EXPECT_EQ(back.RowName(k.Rows), "");
    }

    // Beyond the allowance such a table cannot be announced by its element:
    // the save says so and keeps the old file.
    TDataTable t;
    t.Resize(1, 65537);
    for (int r = 1; r <= 65537; ++r)
        t.SetRowName(r, "");
    Write("t.xml", "old");
    try {
        t.SaveAsXMLFile(Path("t.xml"), 3, "");
        ADD_FAILURE() << "saved";
    } catch (const EDudDataTableError& e) {
        EXPECT_TRUE(e.Message().contains(Path("t.xml"))) << e.Message().toStdString();
    }
    EXPECT_EQ(Content("t.xml"), "old");
}

TEST_F(XMLTest, StreamAndOpenFileWritersRefuseWhatTheirReadersWouldNot) {
    // Beyond 1,048,576 cells the element needs a byte a cell: 2,000 x 2,000
    // with one value wrote 112 KB that ReadFromXMLStream refused (false, 1 x 1).
    struct Case {
        const char* Why;
        int Cols, Rows, ValueColumns; // values in the first ValueColumns columns
        bool Believed;
    };
    for (const Case& k : {Case{"2,000 x 2,000, one value", 2000, 2000, 0, false},
                          Case{"1,025 x 1,025, ten columns of values", 1025, 1025, 10, false},
                          Case{"1,025 x 1,025, forty columns of values", 1025, 1025, 40, true}}) {
        SCOPED_TRACE(k.Why);
        TDataTable t;
        t.Resize(k.Cols, k.Rows);
        t.SetElem(k.Cols, k.Rows, 7);
        for (int c = 1; c <= k.ValueColumns; ++c)
            for (int r = 1; r <= k.Rows; ++r)
                t.SetElem(c, r, c + r);

        QByteArray bytes = "before\r\n";
        QBuffer out(&bytes);
        out.open(QIODevice::WriteOnly | QIODevice::Append);
        TTextFile file(Path("open.xml"));
        file.Rewrite();
        const auto writers = {
            std::function<void()>([&] { t.WriteToXMLStream(&out, true, 3, "T"); }),
            std::function<void()>([&] { t.WriteToOpenXMLFile(file, true, 3, "T"); })};
        for (const auto& write : writers) {
            try {
                write();
                EXPECT_TRUE(k.Believed) << "written";
            } catch (const EDudDataTableError& e) {
                EXPECT_FALSE(k.Believed) << e.Message().toStdString();
                EXPECT_TRUE(e.Message().contains("\"datatable\" element (id \"T\")"))
                    << e.Message().toStdString();
            }
        }
        out.close();
        file.Close();
        if (!k.Believed) {
            EXPECT_EQ(bytes, "before\r\n");
            EXPECT_EQ(Content("open.xml"), "");
            continue;
        }
        EXPECT_EQ(Content("open.xml"), bytes.mid(8));
        TDataTable back;
        ASSERT_TRUE(StreamRead(back, bytes, "T"));
        EXPECT_EQ(back.NrOfColumns(), k.Cols);
        EXPECT_EQ(back.NrOfRows(), k.Rows);
        EXPECT_EQ(back.Elem(k.Cols, k.Rows), 7);
        EXPECT_EQ(back.Elem(k.ValueColumns, k.Rows), k.ValueColumns + k.Rows);
    }
}

TEST_F(XMLTest, NamesOfMoreThanALinesBytesReadBackFromFilesAndStreams) {
    // The row names of 240,000 rows are an element of 18 MB; their attributes are read the
    // same way.
    TDataTable t;
    FillLarge(t, 1, 240'000, true);
    t.SaveAsXMLFile(Path("long.xml"), 3, "");
    const QByteArray written = Content("long.xml");
    EXPECT_GT(written.indexOf("</rownames>") - written.indexOf("<rownames"), MaxLineBytes);
    TDataTable back;
    EXPECT_TRUE(back.LoadFromXMLFile(Path("long.xml"), ""));
    ExpectSameTable(back, t);
    TDataTable streamed;
    EXPECT_TRUE(StreamRead(streamed, written, ""));
    ExpectSameTable(streamed, t);
}

TEST_F(XMLTest, CellsSectionOneCharacterPastALinesBytesReads) {
    // A 600 x 600 table whose cells took 16,777,216 characters loaded, and with one blank
    // more did not. Cells are dropped from the end of the element written and blanks put
    // before its closing tag until it holds exactly the characters wanted.
    TDataTable t;
    FillLarge(t, 600, 600, false);
    t.SaveAsXMLFile(Path("t.xml"), 3, "");
    const QByteArray written = Content("t.xml");
    const QByteArray opening = "<datacells default=\"0\">\r\n";
    const qsizetype from = written.indexOf(opening) + opening.size();
    const qsizetype to = written.indexOf("</datacells>");
    ASSERT_GT(to - from, MaxLineBytes + 1);

    for (const qsizetype wanted : {MaxLineBytes, MaxLineBytes + 1}) {
        SCOPED_TRACE(wanted);
        TDataTable expected;
        FillLarge(expected, 600, 600, false);
        qsizetype end = to; // the cells kept end here
        int dropped = 0;
        while (end - from > wanted) {
            end = written.lastIndexOf("<cell ", end - 1);
            ++dropped;
        }
        for (int k = 0; k < dropped; ++k) // the last cells, rows outermost
            expected.SetElem(600 - k % 600, 600 - k / 600, 0);
        const QByteArray cells =
            written.mid(from, end - from) + QByteArray(wanted - (end - from), ' ');
        Write("t.xml", written.left(from) + cells + written.mid(to));
        ASSERT_EQ(cells.size(), wanted);

        TDataTable back;
        EXPECT_TRUE(back.LoadFromXMLFile(Path("t.xml"), ""));
        ExpectSameTable(back, expected);
    }
}

TEST_F(XMLTest, ACellNameOrTagOfMoreThanALinesBytesIsRefused) {
    // What the reader holds at once is one tag, or one cell's or name's text: each may have
    // MaxLineBytes characters (before, the closing tag counted too), one more is "Line too
    // long", as a line is.
    const auto tagOf = [](qsizetype size) {
        QByteArray text = "cell col=\"1\" row=\"1\"";
        return '<' + text + QByteArray(size - text.size(), ' ') + ">5</cell>";
    };
    struct Case {
        const char* Why;
        QByteArray Section;
        bool Read;
    };
    const Case cases[] = {
        {"a cell of MaxLineBytes characters",
         "<datacells default=\"0\">\r\n<cell col=\"1\" row=\"1\">" +
             QByteArray(MaxLineBytes - 1, ' ') + "5</cell>\r\n</datacells>",
         true},
        {"a cell of one more",
         "<datacells default=\"0\">\r\n<cell col=\"1\" row=\"1\">" + QByteArray(MaxLineBytes, ' ') +
             "5</cell>\r\n</datacells>",
         false},
        {"a cell of one more at the end of the data",
         "<datacells default=\"0\">\r\n<cell col=\"1\" row=\"1\">" + QByteArray(MaxLineBytes, ' ') +
             "5",
         false},
        {"a name of one more",
         "<colnames default=\"\">\r\n<col ix=\"1\">" + QByteArray(MaxLineBytes + 1, 'n') +
             "</col>\r\n</colnames>",
         false},
        {"a tag of MaxLineBytes characters",
         "<datacells default=\"0\">\r\n" + tagOf(MaxLineBytes) + "\r\n</datacells>", true},
        {"a tag of one more",
         "<datacells default=\"0\">\r\n" + tagOf(MaxLineBytes + 1) + "\r\n</datacells>", false},
        {"a comment of one more", "<comment>" + QByteArray(MaxLineBytes + 1, 'c') + "</comment>",
         false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.Why);
        Write("t.xml", "<datatable sig=\"DORAVadir\" vers=\"1.0\" id=\"\">\r\n"
                       "<size cols=\"1\" rows=\"1\" />\r\n" +
                           k.Section + "\r\n</datatable>\r\n");
        TDataTable back;
        EXPECT_EQ(back.LoadFromXMLFile(Path("t.xml"), ""), k.Read);
        EXPECT_EQ(back.Elem(1, 1), k.Read ? 5 : 0);
        if (k.Read)
            continue;
        TTextFile f(Path("t.xml"));
        f.Reset();
        try {
            back.ReadFromOpenXMLFile(f, "");
            ADD_FAILURE() << "read";
        } catch (const EInOutError& e) {
            EXPECT_EQ(e.ErrorCode, rteLineTooLong);
        }
    }
}

} // namespace
