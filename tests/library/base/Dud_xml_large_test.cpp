// The string array's, associative array's and text label's XML elements larger than the bound
// on one line (MaxLineBytes): what their writers write reads back equal, and only a line or a
// cell longer than the bound is refused.

#include "Dud_base.h"
#include "Dud_dstruct.h"
#include "TempDirTest.h"

#include "RtlExceptions.h"
#include "RtlFileGate.h"
#include "RtlTextFile.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <functional>

namespace {

class BaseXmlPastALine : public TTempDirTest {};

TEST_F(BaseXmlPastALine, ElementsOfMoreThanALinesBytesReadBackEqual) {
    struct Case {
        const char* Why;
        // Writes its object to the file and reads it back into a new one: true when the read
        // answered true and gave the object written.
        std::function<bool(const QString& file)> RoundTrip;
    };
    const Case cases[] = {
        {"TStringArray of 300 x 300 texts of 200 characters",
         [](const QString& file) {
             TStringArray a;
             a.Resize(300, 300);
             for (int c = 0; c <= 300; ++c)
                 for (int r = 1; r <= 300; ++r)
                     a.SetString(
                         c, r, QStringLiteral("<%1 & %2>").arg(c).arg(r).leftJustified(200, u'x'));
             a.SaveAsXMLFile(file, "s");
             TStringArray back;
             if (!back.LoadFromXMLFile(file, "s") || back.NrOfColumns() != 300 ||
                 back.NrOfRows() != 300)
                 return false;
             for (int c = 0; c <= 300; ++c)
                 for (int r = 1; r <= 300; ++r)
                     if (back.Elem(c, r) != a.Elem(c, r))
                         return false;
             return true;
         }},
        {"TAssocArray of 1,000 values of 20,000 characters",
         [](const QString& file) {
             TAssocArray a;
             for (int i = 1; i <= 1000; ++i)
                 a.Add(QStringLiteral("key %1").arg(i), Variant(QStringLiteral("<%1 & \"%2\">")
                                                                    .arg(i)
                                                                    .arg(-i)
                                                                    .leftJustified(20'000, u'v')));
             QFile out(file);
             if (!out.open(QIODevice::WriteOnly))
                 return false;
             a.WriteToXMLStream(out, true, "a");
             out.close();
             QFile in(file);
             TAssocArray back;
             if (!in.open(QIODevice::ReadOnly) || !back.ReadFromXMLStream(in, "a") ||
                 back.NumEntries() != 1000)
                 return false;
             for (int i = 1; i <= 1000; ++i)
                 if (back.Keys(i) != a.Keys(i) || back.Values(i) != a.Values(i))
                     return false;
             return true;
         }},
        {"TCustomTextLabel with a caption of 200,000 lines",
         [](const QString& file) {
             QString caption;
             caption.reserve(20'000'000);
             for (int i = 1; i <= 200'000; ++i)
                 caption +=
                     QStringLiteral("<line %1 & more>").arg(i).leftJustified(99, u'c') + u'\n';
             TCustomTextLabel l;
             l.SetTxtLblCaption(caption);
             TTextFile out(file);
             out.Rewrite();
             l.WriteToOpenXMLFile(out, true, "l", 2);
             out.Close();
             TTextFile in(file);
             in.Reset();
             TCustomTextLabel back;
             return back.ReadFromOpenXMLFile(in, "l") && back.Caption() == caption;
         }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.Why);
        EXPECT_TRUE(k.RoundTrip(Path("e.xml")));
        EXPECT_GT(QFileInfo(Path("e.xml")).size(), MaxLineBytes);
    }
}

TEST_F(BaseXmlPastALine, ALineOrCellOfMoreThanALinesBytesIsRefused) {
    // A caption line of MaxLineBytes characters reads back (before, its closing tag counted
    // too), one of a character more is "Line too long", as a line is; a line end is no part
    // of its line. A cell of the string array is held whole, so it is bound as a whole,
    // however short its lines.
    const QByteArray line(MaxLineBytes, 'c');
    const auto label = [](const QByteArray& caption) {
        return "<custtextlbl sig=\"DORAVadir\" vers=\"1.0\" id=\"\">\r\n<caption>" + caption +
               "</caption>\r\n</custtextlbl>\r\n";
    };
    const auto array = [](const QByteArray& cell) {
        return "<strarray sig=\"DORAVadir\" vers=\"1.0\" id=\"\">\r\n<numcols>1</numcols>\r\n"
               "<numrows>1</numrows>\r\n<cell ix=\"1\" iy=\"1\">" +
               cell + "</cell>\r\n</strarray>\r\n";
    };
    QByteArray manyLines;
    while (manyLines.size() <= MaxLineBytes)
        manyLines += "a short line\r\n";
    struct Case {
        const char* Why;
        QByteArray File;
        bool Label; // a label's element, else an array's
        bool Read;
        qsizetype Size; // of the caption or cell read
    };
    const Case cases[] = {
        {"a caption line of MaxLineBytes characters", label(line), true, true, MaxLineBytes},
        {"a caption line of one more", label(line + 'c'), true, false, 0},
        {"a caption line of MaxLineBytes characters and its CR LF",
         label(line + "\r\nand a second"), true, true, MaxLineBytes + 14},
        {"a cell of MaxLineBytes characters", array(line), false, true, 255},
        {"a cell of one more in short lines", array(manyLines), false, false, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.Why);
        TTextFile f(Write("e.xml", k.File));
        f.Reset();
        TCustomTextLabel l;
        TStringArray a;
        try {
            const bool read = k.Label ? l.ReadFromOpenXMLFile(f, "") : a.ReadFromOpenXMLFile(f, "");
            EXPECT_TRUE(k.Read);
            EXPECT_TRUE(read);
            EXPECT_EQ(k.Label ? l.Caption().size() : a.Elem(1, 1).size(), k.Size);
        } catch (const EInOutError& e) {
            EXPECT_FALSE(k.Read) << e.Message().toStdString();
            EXPECT_EQ(e.ErrorCode, rteLineTooLong);
        }
    }
}

} // namespace
