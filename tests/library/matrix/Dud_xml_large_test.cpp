// The XML elements of the matrices and the data table larger than the bound on one line
// (MaxLineBytes): every cell is a line of its own, so an element of any number of them reads
// back equal.

#include "Dud_datatable.h"
#include "Dud_matrix.h"
#include "TempDirTest.h"

#include "RtlFileGate.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <functional>

namespace {

class MatrixAndTableXmlPastALine : public TTempDirTest {};

// A cell value that is never 0 and is written exactly (the element has 15 significant digits).
double Value(int a, int b, int c = 0, int d = 0) {
    return (a * 7 + b * 13 + c * 17 + d * 19) % 4000 / 4.0 + 0.25;
}

TEST_F(MatrixAndTableXmlPastALine, ElementsOfMoreThanALinesBytesReadBackEqual) {
    struct Case {
        const char* Why;
        // Fills a matrix, saves it to the file and loads it back: the checksums of the
        // matrix written and of the one read, and whether the load answered true.
        std::function<bool(const QString& file, QString& written, QString& read)> RoundTrip;
    };
    const Case cases[] = {
        {"TMatrix 700 x 700",
         [](const QString& file, QString& written, QString& read) {
             TMatrix m;
             m.Resize(700, 700);
             for (int c = 1; c <= 700; ++c)
                 for (int r = 1; r <= 700; ++r)
                     m.SetVal(c, r, Value(c, r));
             m.SaveAsXMLFile(file, "m");
             TMatrix back;
             const bool loaded = back.LoadFromXMLFile(file, "m");
             written = m.CRCofData();
             read = back.CRCofData();
             return loaded;
         }},
        {"TIntMatrix 700 x 700",
         [](const QString& file, QString& written, QString& read) {
             TIntMatrix m;
             m.Resize(700, 700);
             for (int c = 1; c <= 700; ++c)
                 for (int r = 1; r <= 700; ++r)
                     m.SetVal(c, r, 1'000'000'000 + c * 1000 + r);
             m.SaveAsXMLFile(file, "i");
             TIntMatrix back;
             const bool loaded = back.LoadFromXMLFile(file, "i");
             written = m.CRCofData();
             read = back.CRCofData();
             return loaded;
         }},
        {"TMat3D 80 x 80 x 70",
         [](const QString& file, QString& written, QString& read) {
             TMat3D m;
             m.Resize(80, 80, 70);
             for (int x = 1; x <= 80; ++x)
                 for (int y = 1; y <= 80; ++y)
                     for (int z = 1; z <= 70; ++z)
                         m.SetVal(x, y, z, Value(x, y, z));
             m.SaveAsXMLFile(file, "c");
             TMat3D back;
             const bool loaded = back.LoadFromXMLFile(file, "c");
             written = m.CRCofData();
             read = back.CRCofData();
             return loaded;
         }},
        {"TMat4D 40 x 40 x 15 x 15",
         [](const QString& file, QString& written, QString& read) {
             TMat4D m;
             m.Resize(40, 40, 15, 15);
             for (int x = 1; x <= 40; ++x)
                 for (int y = 1; y <= 40; ++y)
                     for (int z = 1; z <= 15; ++z)
                         for (int t = 1; t <= 15; ++t)
                             m.SetVal(x, y, z, t, Value(x, y, z, t));
             m.SaveAsXMLFile(file, "h");
             TMat4D back;
             const bool loaded = back.LoadFromXMLFile(file, "h");
             written = m.CRCofData();
             read = back.CRCofData();
             return loaded;
         }},
        {"TDataTable 600 x 600",
         [](const QString& file, QString& written, QString& read) {
             TDataTable t;
             t.Resize(600, 600);
             for (int c = 1; c <= 600; ++c)
                 for (int r = 1; r <= 600; ++r)
                     t.SetElem(c, r, Value(c, r));
             t.SaveAsXMLFile(file, 3, "t");
             TDataTable back;
             const bool loaded = back.LoadFromXMLFile(file, "t");
             written = t.NumericData->CRCofData() + t.CRCofNamesAndAttributes();
             read = back.NumericData->CRCofData() + back.CRCofNamesAndAttributes();
             return loaded;
         }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.Why);
        QString written, read;
        EXPECT_TRUE(k.RoundTrip(Path("m.xml"), written, read));
        EXPECT_GT(QFileInfo(Path("m.xml")).size(), MaxLineBytes);
        EXPECT_EQ(read, written);
    }
}

} // namespace
