#include "Dud_dstruct.h"

#include "RtlExceptions.h"
#include "RtlTextFile.h"
#include "TempDirTest.h"

#include <gtest/gtest.h>

#include <climits>

class TStringArrayXml : public TTempDirTest {};

TEST_F(TStringArrayXml, WritesTheElementLinesInDisplayedOrder) {
    TStringArray a;
    a.Resize(2, 3);
    a.SetString(0, 1, "c0");
    a.SetString(2, 1, "b");
    a.SetString(1, 2, "a");
    a.SetString(1, 3, "x&y <z>");
    a.Sort(1, 0, true); // rows: "" (row 1), a (row 2), x&y (row 3)
    a.SetSortOrder(1, 2);
    a.SetSortOrder(2, 1);
    a.SaveAsXMLFile(Path("a.xml"), "Id1");
    EXPECT_EQ(Content("a.xml"), "<?xml version=\"1.0\"?>\r\n"
                                "\r\n"
                                "<!-- TStringArray / DUD Component Suite -->\r\n"
                                "<strarray sig=\"DORAVadir\" vers=\"1.0\" id=\"Id1\">\r\n"
                                "<numcols>2</numcols>\r\n"
                                "<numrows>3</numrows>\r\n"
                                "<cell ix=\"1\" iy=\"1\">a</cell>\r\n"
                                "<cell ix=\"0\" iy=\"2\">c0</cell>\r\n"
                                "<cell ix=\"2\" iy=\"2\">b</cell>\r\n"
                                "<cell ix=\"1\" iy=\"3\">x&amp;y &lt;z&gt;</cell>\r\n"
                                "</strarray>\r\n");
}

TEST_F(TStringArrayXml, SavedArrayLoadsBackWhole) {
    TStringArray a;
    a.Resize(3, 12);
    for (int r = 1; r <= 12; ++r)
        for (int c = 0; c <= 3; ++c)
            if ((r + c) % 3 != 0)
                a.SetString(c, r, QStringLiteral("r%1 c%2 \u00e9 > </cell> &amp;").arg(r).arg(c));
    a.SetString(1, 1, QString(255, u'>'));
    a.Sort(1, 0, false);
    a.SaveAsXMLFile(Path("a.xml"), "");

    TStringArray b;
    int changes = 0;
    b.OnChange = [&](TObject*) { ++changes; };
    ASSERT_TRUE(b.LoadFromXMLFile(Path("a.xml"), ""));
    EXPECT_GT(changes, 0);
    EXPECT_EQ(b.NrOfColumns(), 3);
    EXPECT_EQ(b.NrOfRows(), 12);
    for (int r = 1; r <= 12; ++r)
        for (int c = 0; c <= 3; ++c)
            ASSERT_EQ(b.Elem(c, r), a.Elem(c, r)) << c << "," << r;
    for (int r = 1; r <= 12; ++r)
        EXPECT_EQ(b.SortOrder(r), r);
}

TEST_F(TStringArrayXml, ElementsOfOneFileReadByIdentifier) {
    TStringArray a, b;
    a.SetString(1, 1, "first");
    b.Resize(2, 2);
    b.SetString(2, 2, "second");
    {
        TTextFile f(Path("two.xml"));
        f.Rewrite();
        a.WriteToOpenXMLFile(f, true, "A");
        b.WriteToOpenXMLFile(f, false, "B");
        f.Close();
    }
    TStringArray r;
    ASSERT_TRUE(r.LoadFromXMLFile(Path("two.xml"), "b"));
    EXPECT_EQ(r.NrOfColumns(), 2);
    EXPECT_EQ(r.Elem(2, 2), "second");
    TStringArray s;
    ASSERT_TRUE(s.LoadFromXMLFile(Path("two.xml"), ""));
    EXPECT_EQ(s.Elem(1, 1), "first");
    TStringArray t;
    t.SetString(1, 1, "kept");
    EXPECT_FALSE(t.LoadFromXMLFile(Path("two.xml"), "C"));
    EXPECT_EQ(t.Elem(1, 1), "kept");

    // Both in one open file, one after the other.
    TTextFile f(Path("two.xml"));
    f.Reset();
    TStringArray u, v;
    EXPECT_TRUE(u.ReadFromOpenXMLFile(f, "A"));
    EXPECT_TRUE(v.ReadFromOpenXMLFile(f, "B"));
    EXPECT_EQ(u.Elem(1, 1), "first");
    EXPECT_EQ(v.Elem(2, 2), "second");
    f.Close();
}

TEST_F(TStringArrayXml, HandWrittenElements) {
    struct Case {
        const char* name;
        QByteArray file;
        bool result;
        int cols, rows;
        QString cell11;
    };
    const QByteArray head = "<strarray sig=\"doravadir\" vers=\"1.0\">\n";
    for (const Case& k : std::vector<Case>{
             {"no closing tag", head + "<numcols>2</numcols>\n<cell ix=\"1\" iy=\"1\">x</cell>\n",
              false, 2, 1, "x"},
             {"LF lines, old raw text",
              head + "<NUMROWS>3</NUMROWS><cell ix=\"1\" iy=\"1\">a<b&c</cell></strarray>", true, 1,
              3, "a<b&c"},
             {"counts below 1 ignored",
              head + "<numcols>0</numcols><numrows>-4</numrows><numcols>x</numcols></strarray>",
              true, 1, 1, "pre"},
             {"count beyond the file fails",
              head + "<numcols>99999</numcols><cell ix=\"1\" iy=\"1\">x</cell></strarray>", false,
              1, 1, "pre"},
             {"cells outside dropped",
              head + "<cell ix=\"5\" iy=\"1\">x</cell><cell iy=\"1\">y</cell><cell ix=\"1\" "
                     "iy=\"1\"/></strarray>",
              true, 1, 1, ""},
             {"comments and other tags",
              head +
                  "<!-- > --><other a=\"1\">q</other><cell ix=\"1\" iy=\"1\">v</cell></strarray>",
              true, 1, 1, "v"},
             {"no element", "<matrix sig=\"DORAVadir\">\n", false, 1, 1, "pre"}}) {
        TStringArray a;
        a.SetString(1, 1, "pre");
        EXPECT_EQ(a.LoadFromXMLFile(Write("f.xml", k.file), ""), k.result) << k.name;
        EXPECT_EQ(a.NrOfColumns(), k.cols) << k.name;
        EXPECT_EQ(a.NrOfRows(), k.rows) << k.name;
        EXPECT_EQ(a.Elem(1, 1), k.cell11) << k.name;
    }
}

TEST_F(TStringArrayXml, SavedArraysReadBackWholeWhateverTheirShape) {
    // Texts in the first and the last cell only: the element is short, and
    // its counts were passed over as more than the file could hold (1,100 x
    // 1,000 came back as 1,100 x 1, the last text lost, and the read said true).
    struct Case {
        const char* Why;
        int Cols, Rows;
    };
    for (const Case& k :
         {Case{"wide and long", 1100, 1000}, Case{"square", 2000, 2000},
          Case{"narrow and very long", 3, 400000}, Case{"as wide as the allowance", 65536, 2}}) {
        SCOPED_TRACE(k.Why);
        TStringArray a;
        a.Resize(k.Cols, k.Rows);
        a.SetString(0, 1, "first");
        a.SetString(k.Cols, k.Rows, "last");
        a.SaveAsXMLFile(Path("a.xml"), "");
        TStringArray b;
        ASSERT_TRUE(b.LoadFromXMLFile(Path("a.xml"), ""));
        EXPECT_EQ(b.NrOfColumns(), k.Cols);
        EXPECT_EQ(b.NrOfRows(), k.Rows);
        EXPECT_EQ(b.Elem(0, 1), "first");
        EXPECT_EQ(b.Elem(k.Cols, k.Rows), "last");
    }
}

TEST_F(TStringArrayXml, SizesBeyondWhatTheFileCanHoldFailTheRead) {
    // Beyond the allowances a column or a cell needs a byte of the file each
    // (a 16 KB element announcing 16,000 x 16,000 read true as 16,000 x 1).
    const QByteArray head = "<strarray sig=\"doravadir\" vers=\"1.0\">\n";
    const QByteArray cell = "<cell ix=\"1\" iy=\"1\">x</cell>";
    struct Case {
        const char* Why;
        QByteArray Counts;
        qsizetype Padding;
        bool Read;
        int Cols, Rows;
    };
    for (const Case& k : {
             Case{"16 KB announcing 16,000 x 16,000",
                  "<numcols>16000</numcols><numrows>16000</numrows>", 16000, false, 16000, 1},
             Case{"too many columns", "<numcols>65537</numcols>", 1000, false, 1, 1},
             Case{"columns paid for by the file's bytes", "<numcols>65537</numcols>", 70000, true,
                  65537, 1},
             Case{"rows first, then the columns that make it fit",
                  "<numrows>9000000</numrows><numcols>1</numcols><numrows>20</numrows>", 0, true, 1,
                  20},
             Case{"a count left unbelieved at the end", "<numrows>9000000</numrows>", 0, false, 1,
                  1},
         }) {
        SCOPED_TRACE(k.Why);
        TStringArray a;
        const bool read = a.LoadFromXMLFile(
            Write("f.xml", head + k.Counts + QByteArray(k.Padding, ' ') + cell + "</strarray>"),
            "");
        EXPECT_EQ(read, k.Read);
        EXPECT_EQ(a.NrOfColumns(), k.Cols);
        EXPECT_EQ(a.NrOfRows(), k.Rows);
    }

    // A resize the memory cannot give fails the read (it answered true).
    TStringArray b;
    b.SetAllocRowsBy(INT_MAX);
    EXPECT_FALSE(b.LoadFromXMLFile(
        Write("oom.xml", head + "<numcols>1000</numcols><cell ix=\"1\" iy=\"1\">x</cell>"
                                "</strarray>"),
        ""));
    EXPECT_EQ(b.NrOfColumns(), 1);
}

TEST_F(TStringArrayXml, ArrayWhoseElementWouldNotBeBelievedIsNotSaved) {
    // 3,000 x 3,000 cells with one text: a short element that no reader
    // would believe. The save says so and keeps the old file.
    TStringArray a;
    a.Resize(3000, 3000);
    a.SetString(3000, 3000, "last");
    Write("a.xml", "old");
    try {
        a.SaveAsXMLFile(Path("a.xml"), "");
        ADD_FAILURE() << "saved";
    } catch (const EDudDStructError& e) {
        EXPECT_TRUE(e.Message().contains(Path("a.xml"))) << e.Message().toStdString();
    }
    EXPECT_EQ(Content("a.xml"), "old");
}

TEST_F(TStringArrayXml, OpenFileWriterRefusesWhatTheReaderWouldNotBelieve) {
    // Beyond 8,388,608 cells (or 65,536 columns) the file needs a byte a cell
    // (a column): 3,000 x 3,000 with one text wrote a short element that no
    // reader believes, 70,000 x 1 with 3,000 texts one that reads back.
    struct Case {
        const char* Why;
        int Cols, Rows, Texts;
        bool Believed;
    };
    for (const Case& k : {Case{"3,000 x 3,000, one text", 3000, 3000, 1, false},
                          Case{"70,000 x 1, 3,000 texts", 70000, 1, 3000, true}}) {
        SCOPED_TRACE(k.Why);
        TStringArray a;
        a.Resize(k.Cols, k.Rows);
        for (int t = 1; t <= k.Texts; ++t)
            a.SetString(k.Cols + 1 - t, k.Rows, QStringLiteral("text %1").arg(t));
        TTextFile f(Path("a.xml"));
        f.Rewrite();
        f.WriteLn(QStringLiteral("before"));
        try {
            a.WriteToOpenXMLFile(f, true, "A");
            EXPECT_TRUE(k.Believed) << "written";
        } catch (const EDudDStructError& e) {
            EXPECT_FALSE(k.Believed) << e.Message().toStdString();
            EXPECT_TRUE(e.Message().contains("\"strarray\" element (id \"A\")"))
                << e.Message().toStdString();
        }
        f.Close();
        if (!k.Believed) {
            EXPECT_EQ(Content("a.xml"), "before\r\n");
            continue;
        }
        TStringArray b;
        ASSERT_TRUE(b.LoadFromXMLFile(Path("a.xml"), "A"));
        EXPECT_EQ(b.NrOfColumns(), k.Cols);
        EXPECT_EQ(b.NrOfRows(), k.Rows);
        EXPECT_EQ(b.Elem(k.Cols + 1 - k.Texts, k.Rows), QStringLiteral("text %1").arg(k.Texts));
    }
}

TEST_F(TStringArrayXml, FileErrorsRaiseAndLeaveTheOldFile) {
    TStringArray a;
    EXPECT_THROW(a.LoadFromXMLFile(Path("missing.xml"), ""), EInOutError);
    EXPECT_THROW(a.SaveAsXMLFile(Path("no/such/dir.xml"), ""), EInOutError);
    Write("old.xml", "old");
    EXPECT_THROW(a.SaveAsXMLFile(Path("old.xml/x"), ""), EInOutError);
    EXPECT_EQ(Content("old.xml"), "old");
}
