// TMat3D: life cycle, fills, search, extremes, percentiles, layer copies,
// checksum and the XML element.

#include "Dud_matrix.h"
#include "MatrixTestSupport.h"

#include "RtlExceptions.h"
#include "RtlRandom.h"
#include "RtlTextFile.h"
#include "TempDirTest.h"

#include <QBuffer>
#include <QFile>

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cmath>
#include <limits>
#include <memory>

using matrix_test::ErrorOf;

namespace {

using matrix_test::ZeroCrc;

// Cells (x, y, z) := 100 x + 10 y + z.
void FillPattern(TMat3D& m, int Nx, int Ny, int Nz) {
    m.Resize(Nx, Ny, Nz);
    for (int x = 1; x <= Nx; ++x)
        for (int y = 1; y <= Ny; ++y)
            for (int z = 1; z <= Nz; ++z)
                m.SetVal(x, y, z, 100.0 * x + 10 * y + z);
}

QByteArray XmlOf(const TMat3D& m, bool header, const QString& id = QString()) {
    QBuffer out;
    out.open(QIODevice::ReadWrite);
    m.WriteToXMLStream(&out, header, id);
    return out.data();
}

bool ReadXml(TMat3D& m, QByteArray xml, const QString& id = QString()) {
    QBuffer in(&xml);
    in.open(QIODevice::ReadOnly);
    return m.ReadFromXMLStream(&in, id);
}

} // namespace

TEST(Mat3DLife, NewMatrixAccessAndSizes) {
    TMat3D m;
    int changes = 0;
    m.OnChange = [&changes](TObject*) { ++changes; };
    EXPECT_EQ(m.NrOfColumns() * m.NrOfRows() * m.NrOfLayers(), 1);
    EXPECT_EQ(m.Elem(1, 1, 1), 0);
    EXPECT_EQ(m.Elem(2, 1, 1), 0);
    m.SetElem(0, 1, 1, 5);
    m.SetElem(1, 1, 1, 5); // SetVal never fires
    EXPECT_EQ(m.Elem(1, 1, 1), 5);
    EXPECT_EQ(m.CRCofData().size(), 64);
    EXPECT_EQ(changes, 0);

    for (const int bad : {0, -5}) {
        m.SetNrOfLayers(bad);
        EXPECT_EQ(m.NrOfLayers(), 1);
    }
    EXPECT_TRUE(m.Resize(3, 0, 2));
    EXPECT_EQ(m.NrOfColumns() * m.NrOfRows() * m.NrOfLayers(), 1);
    EXPECT_EQ(changes, 0);

    FillPattern(m, 2, 2, 2);
    changes = 0;
    m.Resize(3, 3, 3);
    EXPECT_EQ(changes, 1);
    for (int x = 1; x <= 3; ++x)
        for (int y = 1; y <= 3; ++y)
            for (int z = 1; z <= 3; ++z)
                EXPECT_EQ(m.GetVal(x, y, z),
                          x <= 2 && y <= 2 && z <= 2 ? 100.0 * x + 10 * y + z : 0.0);
    m.Resize(2, 3, 1); // shrinking keeps what is inside both
    EXPECT_EQ(m.GetVal(2, 2, 1), 221);
    EXPECT_EQ(m.GetVal(2, 3, 1), 0);
}

TEST(Mat3DLife, AllocationFailureRaisesAndKeepsTheMatrix) {
    TMat3D m;
    m.SetName(QStringLiteral("Cube"));
    FillPattern(m, 2, 2, 2);
    int changes = 0;
    m.OnChange = [&changes](TObject*) { ++changes; };
    EXPECT_EQ(ErrorOf([&] { m.Resize(INT_MAX, INT_MAX, INT_MAX); }),
              "Component \"Cube\": not enough memory on heap");
    EXPECT_THROW(m.ResizeAndClear(1 << 20, 1 << 20, 1 << 10), EDudMatrixError);
    EXPECT_EQ(m.NrOfColumns() + m.NrOfRows() + m.NrOfLayers(), 6);
    EXPECT_EQ(m.GetVal(2, 2, 2), 222);
    EXPECT_EQ(changes, 0);
    // Not assignable: Clone copies.
    TMat3D other;
    EXPECT_THROW(other.Assign(&m), EConvertError);
}

TEST(Mat3DFill, FillsAndClone) {
    TMat3D m;
    m.Resize(3, 2, 4);
    int changes = 0;
    m.OnChange = [&changes](TObject*) { ++changes; };
    m.Fill(2.5);
    EXPECT_EQ(m.GetVal(3, 2, 4), 2.5);
    m.Fill(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(m.GetVal(3, 2, 4), 0);
    EXPECT_EQ(changes, 0); // Fill fires nothing
    m.FillDiag(7);
    EXPECT_EQ(m.GetVal(2, 2, 2), 7);
    EXPECT_EQ(m.GetVal(3, 3, 3), 0);
    EXPECT_EQ(m.GetVal(2, 1, 2), 0);
    EXPECT_EQ(changes, 1);
    SetRandSeed(99);
    m.FillRandomUniform(-1, 1);
    SetRandSeed(99);
    for (int x = 1; x <= 3; ++x) // columns, then rows, then layers
        for (int y = 1; y <= 2; ++y)
            for (int z = 1; z <= 4; ++z)
                EXPECT_EQ(m.GetVal(x, y, z), -1 + Random() * 2);
    m.FillRandomGauss(3, 0);
    EXPECT_EQ(m.GetVal(1, 2, 3), 3);
    EXPECT_EQ(changes, 3);

    TMat3D copy;
    copy.SetDataID(QStringLiteral("mine"));
    FillPattern(m, 2, 3, 2);
    copy.Clone(&m);
    EXPECT_EQ(copy.NrOfRows(), 3);
    EXPECT_EQ(copy.CRCofData(), m.CRCofData());
    EXPECT_EQ(copy.DataID(), "mine");
}

TEST(Mat3DStats, FindMinMaxAndPercentiles) {
    TMat3D m;
    m.Resize(2, 1, 2);
    m.SetVal(1, 1, 1, 1);
    m.SetVal(1, 1, 2, 2);
    m.SetVal(2, 1, 1, 3);
    m.SetVal(2, 1, 2, 4);
    struct Case {
        double prob, expected;
        const char* why;
    };
    const Case cases[] = {{90, 4, "round(3.6) = 4, limited to 3"},
                          {50, 3, "position 2"},
                          {100, 4, "the largest"},
                          {0, 1, "the smallest"},
                          {150, 4, "as 100"},
                          {-3, 1, "as 0"}};
    for (const Case& k : cases) {
        EXPECT_EQ(m.Percentile(k.prob, 0, 0, 0, 0, 0, 0), k.expected) << k.why;
        EXPECT_EQ(m.Percentile(k.prob, 0, 0, 0, 0, 0, 0, 0), k.expected) << k.why;
    }
    EXPECT_EQ(m.Percentile(50, 2, 2, 0, 0, 0, 0), 4); // cells 3 and 4
    EXPECT_EQ(ErrorOf([&] { m.Percentile(50, 0, 0, 0, 0, 0, 0, -1); }),
              "Component \"\": not enough memory on heap");
    TMat3D flat;
    flat.Resize(10, 10, 10);
    flat.Fill(6.5);
    EXPECT_EQ(flat.Percentile(30, 0, 0, 0, 0, 0, 0, 50), 6.5);

    // 5 and 7 are equally near 6: the one met first, column 1 before 2.
    TMat3D t;
    t.Resize(2, 2, 2);
    t.SetVal(2, 1, 1, 5);
    t.SetVal(1, 2, 2, 7);
    int cx, cy, cz;
    t.Find(0, 0, 0, 0, 0, 0, 6, cx, cy, cz);
    EXPECT_EQ(std::make_tuple(cx, cy, cz), std::make_tuple(1, 2, 2));
    t.Find(2, 2, 0, 0, 0, 0, 6, cx, cy, cz);
    EXPECT_EQ(std::make_tuple(cx, cy, cz), std::make_tuple(2, 1, 1));

    double lo, hi;
    t.Fill(1e300);
    t.MinMax(0, 0, 0, 0, 0, 0, lo, hi);
    EXPECT_EQ(lo, 1e300);
    EXPECT_EQ(hi, 1e300);
    t.SetVal(2, 2, 1, -4);
    t.MinMax(0, 0, 0, 0, 2, 2, lo, hi); // layer 2 only
    EXPECT_EQ(lo, 1e300);
    t.MinMax(0, 0, 0, 0, 0, 0, lo, hi);
    EXPECT_EQ(lo, -4);
}

TEST(Mat3DLayers, CopiesToAndFromMatrices) {
    TMat3D m;
    m.SetName(QStringLiteral("Cube"));
    FillPattern(m, 3, 2, 2);
    TMatrix dest;
    dest.Resize(1, 1);
    dest.SetVal(1, 1, 9);
    int destChanges = 0;
    dest.OnChange = [&destChanges](TObject*) { ++destChanges; };
    for (const int layer : {0, 3})
        EXPECT_EQ(ErrorOf([&] { m.CopyLayerToMatrix(&dest, 0, 0, 0, 0, layer); }),
                  "Component \"Cube\": specified layer beyond data range");
    EXPECT_EQ(dest.GetVal(1, 1), 9);
    EXPECT_EQ(destChanges, 0);
    m.CopyLayerToMatrix(&dest, 3, 2, 0, 0, 2);
    ASSERT_EQ(dest.NrOfColumns(), 2);
    ASSERT_EQ(dest.NrOfRows(), 2);
    EXPECT_EQ(dest.GetVal(1, 1), 212);
    EXPECT_EQ(dest.GetVal(2, 2), 322);

    TMatrix src;
    src.Resize(2, 2);
    src.SetVal(1, 1, -11);
    src.SetVal(2, 1, -21);
    src.SetVal(2, 2, -22);
    int changes = 0;
    m.OnChange = [&changes](TObject*) { ++changes; };
    EXPECT_EQ(ErrorOf([&] { m.CopyMatrixToLayer(&src, 1, 2, 1, 2, 0, 1, 1); }),
              "Component \"Cube\": specified layer beyond data range");
    // Column 1 of the source would land in column 0: dropped; column 2 goes
    // to column 1. Source cells beyond the source read 0.
    m.CopyMatrixToLayer(&src, 1, 3, 1, 1, 1, 0, 2);
    EXPECT_EQ(m.GetVal(1, 2, 1), -21);
    EXPECT_EQ(m.GetVal(2, 2, 1), 0);
    EXPECT_EQ(m.GetVal(3, 2, 1), 321);
    EXPECT_EQ(m.GetVal(1, 1, 1), 111);
    // Huge bounds cost only the cells that land in the layer.
    m.CopyMatrixToLayer(&src, INT_MIN, INT_MAX, INT_MIN, INT_MAX, 2, INT_MIN, INT_MIN);
    EXPECT_EQ(changes, 0);
}

TEST(Mat3DChecksum, ZeroCellsAndChanges) {
    TMat3D m;
    EXPECT_EQ(m.CRCofData(), ZeroCrc);
    FillPattern(m, 2, 3, 4);
    const QString before = m.CRCofData();
    m.SetVal(2, 3, 4, -m.GetVal(2, 3, 4));
    EXPECT_NE(m.CRCofData(), before);
}

class Mat3DXml : public TTempDirTest {};

TEST_F(Mat3DXml, WrittenLinesAndRoundTrip) {
    TMat3D m;
    m.Resize(2, 1, 1);
    m.SetVal(2, 1, 1, 1.5);
    m.SetDataID(QStringLiteral("Cube"));
    EXPECT_EQ(XmlOf(m, true), "<?xml version=\"1.0\"?>\r\n"
                              "\r\n"
                              "<!-- TMat3D / DUD Component Suite -->\r\n"
                              "<matrix sig=\"DORAVadir\" vers=\"6.0\" dim=\"3\" id=\"Cube\">\r\n"
                              "<numcols>2</numcols>\r\n"
                              "<numrows>1</numrows>\r\n"
                              "<numplanes>1</numplanes>\r\n"
                              "<cell ix=\"2\" iy=\"1\" iz=\"1\">1.5</cell>\r\n"
                              "</matrix>\r\n");
    EXPECT_TRUE(XmlOf(m, false, QStringLiteral("given")).startsWith("\r\n<!-- TMat3D"));
    EXPECT_TRUE(XmlOf(m, false, QStringLiteral("given")).contains("id=\"given\""));

    TMat3D back;
    int changes = 0;
    back.OnChange = [&changes](TObject*) { ++changes; };
    EXPECT_TRUE(ReadXml(back, XmlOf(m, true), QStringLiteral("CUBE")));
    EXPECT_EQ(back.DataID(), "cube");
    EXPECT_EQ(back.NrOfColumns(), 2);
    EXPECT_EQ(back.GetVal(1, 1, 1), 0);
    EXPECT_EQ(back.GetVal(2, 1, 1), 1.5);
    EXPECT_EQ(changes, 2); // the resize and the end of the read

    // Layers outer, columns inner; the file forms.
    FillPattern(m, 3, 2, 2);
    m.SetVal(2, 1, 1, std::numeric_limits<double>::infinity());
    const QByteArray lines = XmlOf(m, false);
    EXPECT_LT(lines.indexOf("ix=\"3\" iy=\"2\" iz=\"1\""),
              lines.indexOf("ix=\"1\" iy=\"1\" iz=\"2\""));
    EXPECT_LT(lines.indexOf("ix=\"3\" iy=\"1\" iz=\"1\""),
              lines.indexOf("ix=\"1\" iy=\"2\" iz=\"1\""));
    m.SaveAsXMLFile(Path("m.xml"), QString());
    TMat3D file;
    EXPECT_TRUE(file.LoadFromXMLFile(Path("m.xml"), QString()));
    EXPECT_EQ(file.CRCofData(), m.CRCofData());
    EXPECT_FALSE(file.LoadFromXMLFile(Path("missing.xml"), QString()));

    TMat3D zeros;
    zeros.Resize(4, 3, 2);
    EXPECT_FALSE(XmlOf(zeros, false).contains("<cell"));
    TMat3D z2;
    EXPECT_TRUE(ReadXml(z2, XmlOf(zeros, false)));
    EXPECT_EQ(z2.NrOfColumns() * 100 + z2.NrOfRows() * 10 + z2.NrOfLayers(), 432);
    EXPECT_EQ(z2.CRCofData(), zeros.CRCofData());
}

TEST_F(Mat3DXml, MostlyZeroElementsOfAnyShapeReadBack) {
    // Zero cells are not written, so a long run of zeros makes an element of
    // a few hundred bytes; up to 1024 x 1024 cells, of any shape, it reads
    // back at its size (a 1 x 1 x 2048 one was refused for want of bytes).
    for (const auto& [x, y, z] : {std::array{1, 1, 2048},
                                  {1, 2048, 1},
                                  {2048, 1, 1},
                                  {2, 1, 512 * 1024},
                                  {1, 1024 * 1024, 1}}) {
        SCOPED_TRACE(testing::Message() << x << " x " << y << " x " << z);
        TMat3D m;
        m.Resize(x, y, z);
        m.SetVal(x, y, z, 2.5);
        m.SetVal(1, 1, 1, -7);
        const QByteArray xml = XmlOf(m, true);
        EXPECT_LT(xml.size(), 400);
        TMat3D back;
        EXPECT_TRUE(ReadXml(back, xml));
        EXPECT_EQ(back.NrOfColumns(), x);
        EXPECT_EQ(back.NrOfRows(), y);
        EXPECT_EQ(back.NrOfLayers(), z);
        EXPECT_EQ(back.CRCofData(), m.CRCofData());
        EXPECT_EQ(back.GetVal(x, y, z), 2.5);
    }
}

TEST_F(Mat3DXml, ReaderSkipsOtherElementsAndStopsAtBadTags) {
    TMatrix flat;
    flat.SetVal(1, 1, 4);
    QBuffer two;
    two.open(QIODevice::ReadWrite);
    flat.WriteToXMLStream(&two, true, QStringLiteral("a"));
    TMat3D m;
    FillPattern(m, 1, 1, 2);
    int changes = 0;
    m.OnChange = [&changes](TObject*) { ++changes; };
    EXPECT_FALSE(ReadXml(m, two.data()));
    EXPECT_EQ(m.NrOfLayers(), 2);
    EXPECT_EQ(changes, 0);

    // A dim-2 element, then the wanted one by its id.
    TMat3D src;
    FillPattern(src, 2, 2, 1);
    const QByteArray both = two.data() + XmlOf(src, false, QStringLiteral("x")) +
                            XmlOf(src, false, QStringLiteral("Wanted"));
    TMat3D picked;
    EXPECT_TRUE(ReadXml(picked, both, QStringLiteral("wanted")));
    EXPECT_EQ(picked.DataID(), "wanted");
    EXPECT_EQ(picked.GetVal(2, 2, 1), 221);

    // An invalid tag stops the read: false, the cells read kept, one event;
    // a cell whose contents are no number keeps its value.
    const QByteArray broken =
        "<matrix sig=\"DORAVadir\" dim=\"3\" id=\"b\">\n"
        "<numcols>2</numcols><numrows>1</numrows><numplanes>2</numplanes>\n"
        "<cell ix=\"1\" iy=\"1\" iz=\"2\">8.5</cell>\n"
        "<cell ix=\"2\" iy=\"1\" iz=\"2\">abc</cell>\n"
        "<cell ix=\"9\" iy=\"1\" iz=\"1\">3</cell>\n"
        "<bogus>1</bogus>\n<cell ix=\"1\" iy=\"1\" iz=\"1\">5</cell>\n</matrix>\n";
    TMat3D b;
    changes = 0;
    b.OnChange = [&changes](TObject*) { ++changes; };
    EXPECT_FALSE(ReadXml(b, broken));
    EXPECT_EQ(b.NrOfColumns() * 100 + b.NrOfRows() * 10 + b.NrOfLayers(), 212);
    EXPECT_EQ(b.GetVal(1, 1, 2), 8.5);
    EXPECT_EQ(b.GetVal(2, 1, 2), 0);
    EXPECT_EQ(b.GetVal(1, 1, 1), 0);
    EXPECT_EQ(changes, 2);
    // The end of the input stops it the same way.
    TMat3D cut;
    EXPECT_FALSE(ReadXml(cut, broken.left(broken.indexOf("<cell ix=\"2\""))));
    EXPECT_EQ(cut.GetVal(1, 1, 2), 8.5);
}

TEST_F(Mat3DXml, AnnouncedSizesAreCountedIn64BitsAndCheckedBeforeAnyChange) {
    TMat3D m;
    m.SetName(QStringLiteral("Cube"));
    FillPattern(m, 2, 1, 1);
    m.SetDataID(QStringLiteral("kept"));
    const auto element = [](const char* cols, const char* rows, const char* planes) {
        return QByteArray("<matrix sig=\"DORAVadir\" dim=\"3\" id=\"big\">\n<numcols>") + cols +
               "</numcols><numrows>" + rows + "</numrows><numplanes>" + planes +
               "</numplanes>\n<cell ix=\"1\" iy=\"1\" iz=\"1\">1</cell>\n</matrix>\n";
    };
    // 2048^3 cells wrap to 0 in 32 bits; a count beyond the element's bytes
    // and 1,024 x 1,024; more cells than 1,024 x 1,024 from a short element; more
    // cells than bytes from a longer one (3 KB standing for 9e6 cells).
    for (const QByteArray& xml :
         {element("2048", "2048", "2048"), element("1048577", "1", "1"),
          element("1024", "1024", "2"), element("3000", "3000", "1") + QByteArray(3100, ' ')}) {
        SCOPED_TRACE(xml.constData());
        EXPECT_FALSE(ReadXml(m, xml));
        EXPECT_EQ(m.NrOfColumns() * 100 + m.NrOfRows() * 10 + m.NrOfLayers(), 211);
        EXPECT_EQ(m.GetVal(2, 1, 1), 211);
        EXPECT_EQ(m.DataID(), "kept");
    }
    // The largest size a short element may stand for is read.
    EXPECT_TRUE(ReadXml(m, element("1024", "1024", "1")));
    EXPECT_EQ(m.GetVal(1, 1, 1), 1);
    EXPECT_EQ(m.GetVal(1024, 1024, 1), 0);
    // A file of 4 GB (sparse on disk) stands for no more cells than it has
    // bytes: 4e18 are refused before any change, from an open file and by name.
    const QString name =
        Write(QStringLiteral("huge.xml"), element("2000000000", "2000000000", "1"));
    ASSERT_TRUE(QFile::resize(name, 4'000'000'000LL));
    m.SetDataID(QStringLiteral("kept"));
    TTextFile file(name);
    file.Reset();
    EXPECT_FALSE(m.ReadFromOpenXMLFile(file, QString()));
    file.Close();
    EXPECT_EQ(m.NrOfColumns(), 1024);
    EXPECT_EQ(m.DataID(), "kept");
    EXPECT_FALSE(m.LoadFromXMLFile(name, QString()));
    EXPECT_EQ(m.NrOfColumns(), 1024);
    EXPECT_EQ(m.DataID(), "kept");
}
