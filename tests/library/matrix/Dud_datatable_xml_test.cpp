#include "Dud_datatable.h"

#include "DataTableTestSupport.h"
#include "RtlExceptions.h"
#include "RtlTextFile.h"
#include "TempDirTest.h"
#include "TestSupport.h"

#include <QBuffer>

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

} // namespace
