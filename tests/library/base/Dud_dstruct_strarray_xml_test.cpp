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
             {"bad counts ignored",
              head + "<numcols>0</numcols><numrows>-4</numrows><numcols>99999</numcols><numcols>x</"
                     "numcols></strarray>",
              true, 1, 1, "pre"},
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

TEST_F(TStringArrayXml, SizesAreBelievedUpToWhatTheFileCanHold) {
    // 3.1 KB announcing 3,000 x 3,000 cells (an 8 KB element once took
    // 258 MB): the rows are passed over. Up to 65,536 columns or rows and
    // about a million cells are taken from any file.
    const QByteArray head = "<strarray sig=\"doravadir\" vers=\"1.0\">\n";
    const QByteArray pad(3100, ' ');
    TStringArray a;
    EXPECT_TRUE(a.LoadFromXMLFile(
        Write("big.xml", head + "<numcols>3000</numcols><numrows>3000</numrows>" + pad +
                             "<cell ix=\"3000\" iy=\"1\">x</cell></strarray>"),
        ""));
    EXPECT_EQ(a.NrOfColumns(), 3000);
    EXPECT_EQ(a.NrOfRows(), 1);
    EXPECT_EQ(a.Elem(3000, 1), "x");
    EXPECT_TRUE(a.LoadFromXMLFile(
        Write("square.xml", head + "<numcols>1023</numcols><numrows>1024</numrows></strarray>"),
        ""));
    EXPECT_EQ(a.NrOfColumns(), 1023);
    EXPECT_EQ(a.NrOfRows(), 1024);

    // A wide array with few texts writes a short element, which reads back
    // whole (its 8,000 columns were refused for want of bytes).
    TStringArray wide;
    wide.Resize(8000, 2);
    wide.SetString(8000, 2, "last");
    wide.SaveAsXMLFile(Path("wide.xml"), "w");
    TStringArray back;
    EXPECT_TRUE(back.LoadFromXMLFile(Path("wide.xml"), "w"));
    EXPECT_EQ(back.NrOfColumns(), 8000);
    EXPECT_EQ(back.NrOfRows(), 2);
    EXPECT_EQ(back.Elem(8000, 2), "last");

    // A resize the memory cannot give fails the read (it answered true).
    TStringArray b;
    b.SetAllocRowsBy(INT_MAX);
    EXPECT_FALSE(b.LoadFromXMLFile(
        Write("oom.xml", head + "<numcols>1000</numcols><cell ix=\"1\" iy=\"1\">x</cell>"
                                "</strarray>"),
        ""));
    EXPECT_EQ(b.NrOfColumns(), 1);
}

TEST_F(TStringArrayXml, FileErrorsRaiseAndLeaveTheOldFile) {
    TStringArray a;
    EXPECT_THROW(a.LoadFromXMLFile(Path("missing.xml"), ""), EInOutError);
    EXPECT_THROW(a.SaveAsXMLFile(Path("no/such/dir.xml"), ""), EInOutError);
    Write("old.xml", "old");
    EXPECT_THROW(a.SaveAsXMLFile(Path("old.xml/x"), ""), EInOutError);
    EXPECT_EQ(Content("old.xml"), "old");
}
