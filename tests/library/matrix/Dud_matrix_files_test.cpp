// TMatrix external forms: the XML element, the binary file, the text file
// and the stream block.

#include "Dud_matrix.h"

#include "Dud_formats_detail.h"
#include "MatrixValuesTestSupport.h"
#include "RtlExceptions.h"
#include "RtlTextFile.h"
#include "TempDirTest.h"
#include "TestSupport.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

namespace {

using namespace matrix_values;

constexpr double Inf = std::numeric_limits<double>::infinity();

class MatrixFiles : public TTempDirTest {
protected:
    void Count(TMatrix& m) {
        m.OnChange = [this](TObject*) { ++changes; };
    }
    int changes = 0;
};

// ---------------------------------------------------------------------------
// XML element

// The 2 x 3 matrix "Spectra" whose only non-zero cell is (2, 3) = 1.5.
std::unique_ptr<TMatrix> Spectra() {
    auto m = std::make_unique<TMatrix>();
    m->Resize(2, 3);
    m->SetDataID(QStringLiteral("Spectra"));
    m->SetElem(2, 3, 1.5);
    return m;
}

QByteArray XmlOf(const TMatrix& m, bool createHeader, const QString& id = {}) {
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    m.WriteToXMLStream(&out, createHeader, id);
    return out.data();
}

TEST_F(MatrixFiles, XmlElementHasItsEightLines) {
    EXPECT_EQ(XmlOf(*Spectra(), true),
              "<?xml version=\"1.0\"?>\r\n"
              "\r\n"
              "<!-- TMatrix / DUD Component Suite -->\r\n"
              "<matrix sig=\"DORAVadir\" vers=\"6.0\" dim=\"2\" id=\"Spectra\">\r\n"
              "<numcols>2</numcols>\r\n"
              "<numrows>3</numrows>\r\n"
              "<cell ix=\"2\" iy=\"3\">1.5</cell>\r\n"
              "</matrix>\r\n");
    // Without the declaration, under another id (escaped), NaN left out.
    auto m = Spectra();
    m->SetElem(1, 1, std::nan(""));
    m->SetElem(1, 2, -Inf);
    EXPECT_EQ(XmlOf(*m, false, QStringLiteral("a<\"b")),
              "\r\n"
              "<!-- TMatrix / DUD Component Suite -->\r\n"
              "<matrix sig=\"DORAVadir\" vers=\"6.0\" dim=\"2\" id=\"a&lt;&quot;b\">\r\n"
              "<numcols>2</numcols>\r\n"
              "<numrows>3</numrows>\r\n"
              "<cell ix=\"1\" iy=\"2\">-INF</cell>\r\n"
              "<cell ix=\"2\" iy=\"3\">1.5</cell>\r\n"
              "</matrix>\r\n");
}

TEST(MatrixXmlNumber, GeneralNumberText) {
    const struct {
        double x;
        const char* text;
    } cases[] = {
        {0.0025, "0.0025"},
        {1.5e-7, "1.5E-7"},
        {2e20, "2E20"},
        {-3.25, "-3.25"},
        {1.0 / 3, "0.333333333333333"},
        {0.1 + 0.2, "0.3"},
        {123456789012345.0, "123456789012345"},
        {1e15, "1E15"},
        {0.0001, "0.0001"},
        {0.00001, "1E-5"},
        {-1e-300, "-1E-300"},
        {Inf, "INF"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(dud_detail::XmlCellText(c.x), QString::fromLatin1(c.text)) << c.text;
        double back = 0;
        ASSERT_TRUE(dud_detail::ScanXmlCellText(dud_detail::XmlCellText(c.x), back)) << c.text;
        // 15 digits: the last bits may differ.
        if (std::isinf(c.x))
            EXPECT_EQ(back, c.x);
        else
            EXPECT_NEAR(back, c.x, 1e-14 * std::fabs(c.x)) << c.text;
    }
    double keep = 7;
    EXPECT_FALSE(dud_detail::ScanXmlCellText(QStringLiteral("abc"), keep));
    EXPECT_EQ(keep, 7);
}

TEST_F(MatrixFiles, XmlElementIsFoundByIdWithoutRegardToCase) {
    QBuffer in;
    in.setData(XmlOf(*Spectra(), true));
    in.open(QIODevice::ReadOnly);
    TMatrix m;
    Count(m);
    EXPECT_TRUE(m.ReadFromXMLStream(&in, QStringLiteral("SPECTRA")));
    EXPECT_EQ(m.NrOfColumns(), 2);
    EXPECT_EQ(m.NrOfRows(), 3);
    EXPECT_EQ(Cells(m), (std::vector<double>{0, 0, 0, 0, 0, 1.5}));
    EXPECT_EQ(m.DataID(), "spectra");
    EXPECT_EQ(changes, 1 + 1 + 1); // the resize, the cell, the end

    // An id that no element carries: false, nothing changed, no event.
    auto other = MatrixOfRows({{7}});
    other->SetDataID(QStringLiteral("keep"));
    changes = 0;
    Count(*other);
    in.seek(0);
    EXPECT_FALSE(other->ReadFromXMLStream(&in, QStringLiteral("absent")));
    EXPECT_EQ(Cells(*other), std::vector<double>{7});
    EXPECT_EQ(other->DataID(), "keep");
    EXPECT_EQ(changes, 0);
    EXPECT_FALSE(other->ReadFromXMLStream(nullptr, {}));
}

TEST_F(MatrixFiles, XmlElementsShareAFile) {
    TMatrix zeros;
    zeros.Resize(3, 4);
    zeros.SetDataID(QStringLiteral("Zeros"));
    auto second = MatrixOfRows({{1, -2.5}, {1e-9, 4e30}});
    {
        TTextFile out(Path("two.xml"));
        out.Rewrite();
        zeros.WriteToOpenXMLFile(out, true, {});
        second->WriteToOpenXMLFile(out, false, QStringLiteral("x&y"));
        out.Close();
    }
    // The all-zero element comes back at its size.
    auto m = MatrixOfRows({{5}});
    EXPECT_TRUE(m->LoadFromXMLFile(Path("two.xml"), {}));
    EXPECT_EQ(m->NrOfColumns(), 3);
    EXPECT_EQ(m->NrOfRows(), 4);
    EXPECT_EQ(m->Sum(0, 0, 0, 0), 5); // cell (1, 1) was not listed and kept its value
    EXPECT_EQ(m->DataID(), "zeros");

    TMatrix found;
    EXPECT_TRUE(found.LoadFromXMLFile(Path("two.xml"), QStringLiteral("X&Y")));
    EXPECT_EQ(Cells(found), Cells(*second));
    EXPECT_EQ(found.DataID(), "x&y");

    // The same through one stream, and through SaveAsXMLFile.
    QBuffer stream;
    stream.open(QIODevice::ReadWrite);
    zeros.WriteToXMLStream(&stream, true, {});
    second->WriteToXMLStream(&stream, false, QStringLiteral("two"));
    stream.seek(0);
    EXPECT_TRUE(found.ReadFromXMLStream(&stream, QStringLiteral("two")));
    EXPECT_EQ(Cells(found), Cells(*second));

    second->SetDataID(QStringLiteral("Saved"));
    second->SaveAsXMLFile(Path("one.xml"), {});
    EXPECT_TRUE(Content("one.xml").startsWith("<?xml version=\"1.0\"?>\r\n\r\n<!-- TMatrix"));
    EXPECT_TRUE(found.LoadFromXMLFile(Path("one.xml"), QStringLiteral("saved")));
    EXPECT_THROW(second->SaveAsXMLFile(Path("no/such/dir.xml"), {}), EInOutError);
}

TEST_F(MatrixFiles, MostlyZeroElementsOfAnyShapeReadBack) {
    // Zero cells are not written, so a long row or column of zeros makes an
    // element of a few hundred bytes; up to 1024 x 1024 cells, of any shape,
    // it reads back at its size (a 1 x 2048 one was refused for want of bytes).
    for (const auto& [cols, rows] :
         {std::pair{1, 2048}, {2048, 1}, {1, 1024 * 1024}, {0, 1024 * 1024}}) {
        SCOPED_TRACE(testing::Message() << cols << " x " << rows);
        TMatrix m;
        m.Resize(cols, rows);
        if (cols > 0) {
            m.SetVal(1, rows, 2.5);
            m.SetVal(cols, 1, -7);
        }
        QByteArray xml = XmlOf(m, true);
        EXPECT_LT(xml.size(), 400);
        QBuffer in(&xml);
        in.open(QIODevice::ReadOnly);
        TMatrix back;
        EXPECT_TRUE(back.ReadFromXMLStream(&in, {}));
        EXPECT_EQ(back.NrOfColumns(), cols);
        EXPECT_EQ(back.NrOfRows(), rows);
        EXPECT_EQ(Cells(back), Cells(m));
    }
}

TEST_F(MatrixFiles, XmlReaderRefusesBrokenElements) {
    const auto read = [this](const QByteArray& text, TMatrix& m) {
        return m.LoadFromXMLFile(Write("in.xml", text), {});
    };
    auto m = MatrixOfRows({{1, 2}, {3, 4}});
    // An element ending on a tag outside the list: false; the cells read stay.
    EXPECT_FALSE(read("<matrix sig=\"DORAVadir\" dim=\"2\">\n<numcols>2</numcols>"
                      "<cell ix=\"1\" iy=\"1\">9</cell><foo>1</foo></matrix>",
                      *m));
    EXPECT_EQ(Cells(*m), (std::vector<double>{9, 3, 2, 4}));
    // Without cells the counts still apply.
    EXPECT_FALSE(read("<matrix sig=\"DORAVadir\" dim=\"2\">\n<numrows>3</numrows><foo/>", *m));
    EXPECT_EQ(Cells(*m), (std::vector<double>{9, 3, 0, 2, 4, 0}));
    m->Resize(2, 2);
    // An element that ends with the data: false.
    EXPECT_FALSE(
        read("<matrix sig=\"DORAVadir\" dim=\"2\">\n<cell ix=\"2\" iy=\"2\">8</cell>", *m));
    EXPECT_EQ(m->Elem(2, 2), 8);
    // An invalid number keeps the cell; a cell outside the matrix is dropped;
    // elements of another dimension count are passed over.
    EXPECT_TRUE(read("<matrix sig=\"DORAVadir\" dim=\"3\" id=\"x\">\n</matrix>\n"
                     "<MATRIX SIG=\"doravadir\" DIM=\"2\" ID=\" x \">\n"
                     "<cell ix=\"1\" iy=\"2\">abc</cell><cell ix=\"5\" iy=\"1\">1</cell>"
                     "<cell ix=\"2\" iy=\"1\">1.5e3</cell></matrix>",
                     *m));
    EXPECT_EQ(Cells(*m), (std::vector<double>{9, 3, 1500, 8}));
    EXPECT_FALSE(m->LoadFromXMLFile(Path("missing.xml"), {}));
}

// ---------------------------------------------------------------------------
// Binary file

TEST_F(MatrixFiles, BinaryFileHasWholeRecords) {
    const struct {
        int nc, nr;
        qsizetype bytes;
    } cases[] = {{3, 200, 12288}, {1, 1, 8192}, {0, 0, 8192}, {512, 1, 8192}, {513, 1, 12288}};
    for (const auto& c : cases) {
        TMatrix m;
        m.Resize(c.nc, c.nr);
        m.SaveBinary(Path("m.bin"));
        EXPECT_EQ(Content("m.bin").size(), c.bytes) << c.nc << " x " << c.nr;
    }
    auto m = MatrixOfRows({{1, 2}});
    m->SetDataID(QStringLiteral("Obs\u00e9"));
    m->SaveBinary(Path("m.bin"));
    const QByteArray bytes = Content("m.bin");
    EXPECT_EQ(bytes.left(22).toHex(' '),
              "02 00 00 00 01 00 00 00 00 00 00 00 00 00 00 00 04 4f 62 73 e9 00");
    double first = 0;
    std::memcpy(&first, bytes.constData() + 4096 + 8, sizeof first);
    EXPECT_EQ(first, 2.0); // column 2, row 1
}

TEST_F(MatrixFiles, BinaryFileRoundTripsEveryBit) {
    auto m = MatrixOfRows({{1.0 / 3, -0.0, std::nan("")}, {Inf, -Inf, 5e-324}});
    m->SetDataID(QString(300, u'x'));
    m->SaveBinary(Path("m.bin"));
    TMatrix back;
    Count(back);
    back.LoadBinary(Path("m.bin"));
    EXPECT_EQ(back.NrOfColumns(), 3);
    EXPECT_EQ(back.NrOfRows(), 2);
    EXPECT_EQ(back.DataID(), QString(255, u'x')); // identifiers are cut at 255
    const std::vector<double> a = Cells(*m), b = Cells(back);
    EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(double)), 0);
    EXPECT_EQ(changes, 1 + 6); // the resize, then every cell through SetVal

    int nc = 0, nr = 0;
    QString id;
    EXPECT_TRUE(back.ReadBinaryHeader(Path("m.bin"), nc, nr, id));
    EXPECT_EQ(nc, 3);
    EXPECT_EQ(nr, 2);
    EXPECT_EQ(id.size(), 255);
}

TEST_F(MatrixFiles, BinaryReaderLeavesTheMatrixAloneOnBadFiles) {
    MatrixOfRows({{1, 2}, {3, 4}})->SaveBinary(Path("good.bin"));
    QByteArray bytes = Content("good.bin");
    QByteArray reserved = bytes;
    reserved[12] = 1;
    Write("reserved.bin", reserved);
    Write("short.bin", bytes.left(4096 + 100));
    QByteArray huge = bytes;
    huge[0] = huge[4] = '\xff';
    huge[3] = huge[7] = '\x7f'; // 2^31 - 1 columns and rows
    Write("huge.bin", huge);

    auto m = MatrixOfRows({{7}});
    m->SetDataID(QStringLiteral("keep"));
    Count(*m);
    try {
        m->LoadBinary(Path("reserved.bin"));
        ADD_FAILURE() << "no exception";
    } catch (const EDudMatrixError& e) {
        EXPECT_EQ(QString::fromStdString(e.what()),
                  "Component \"M\": binary matrix data has wrong format");
    }
    EXPECT_THROW(m->LoadBinary(Path("short.bin")), EInOutError);
    EXPECT_THROW(m->LoadBinary(Path("huge.bin")), EInOutError);
    EXPECT_THROW(m->LoadBinary(Path("missing.bin")), EInOutError);
    EXPECT_EQ(Cells(*m), std::vector<double>{7});
    EXPECT_EQ(m->DataID(), "keep");
    EXPECT_EQ(changes, 0);

    int nc = 0, nr = 0;
    QString id;
    EXPECT_FALSE(m->ReadBinaryHeader(Path("reserved.bin"), nc, nr, id));
    EXPECT_EQ(nc, 2);
    EXPECT_EQ(nr, 2);
    EXPECT_THROW(m->SaveBinary(Path("no/such/dir.bin")), EInOutError);
}

// ---------------------------------------------------------------------------
// Text file

TEST_F(MatrixFiles, TextFileWritesBoundsAndFields) {
    auto m = MatrixOfRows({{1, 2}, {3, 4}});
    EXPECT_TRUE(m->StoreOnFile(0, 0, 0, 0, Path("m.txt")));
    EXPECT_EQ(Content("m.txt"), "1 2\r\n1 2\r\n"
                                " 1.000000E+0000  2.000000E+0000 \r\n"
                                " 3.000000E+0000  4.000000E+0000 \r\n");
    auto f = MatrixOfRows({{2.5, -1}});
    f->SetPrecision(1, 8);
    f->SetPrecision(2, 3);
    EXPECT_TRUE(f->StoreOnFile(1, 1, 1, 1, Path("f.txt")));
    EXPECT_EQ(Content("f.txt"), "1 1\r\n1 1\r\n   2.500 \r\n");
    // A range is validated: reversed and beyond the matrix.
    EXPECT_TRUE(m->StoreOnFile(5, 2, 2, 9, Path("r.txt")));
    EXPECT_EQ(Content("r.txt"), "2 2\r\n2 2\r\n 4.000000E+0000 \r\n");
}

TEST_F(MatrixFiles, TextFileWriteFailuresAnswerFalse) {
    auto m = MatrixOfRows({{1}});
    EXPECT_FALSE(m->StoreOnFile(0, 0, 0, 0, Path("no/such/dir.txt")));
    EXPECT_FALSE(m->StoreOnFile(0, 0, 0, 0, QStringLiteral("/dev/full")));
}

TEST_F(MatrixFiles, TextFileLoadsIntoAMatrixLargeEnough) {
    MatrixOfRows({{1, 2}, {3, 4}})->StoreOnFile(0, 0, 0, 0, Path("m.txt"));
    auto m = MatrixOfRows({{9}});
    Count(*m);
    EXPECT_FALSE(m->LoadFromFile(Path("m.txt"), false));
    EXPECT_EQ(Cells(*m), std::vector<double>{9});
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(m->LoadFromFile(Path("m.txt"), true));
    EXPECT_EQ(Cells(*m), (std::vector<double>{1, 3, 2, 4}));

    // A token that is no number keeps its cell; an early end gives false.
    Write("bad.txt", "1 2\n1 2\n5 x\n6");
    EXPECT_FALSE(m->LoadFromFile(Path("bad.txt"), false));
    EXPECT_EQ(Cells(*m), (std::vector<double>{5, 6, 2, 4}));
    changes = 0;
    EXPECT_FALSE(m->LoadFromFile(Path("missing.txt"), true));
    EXPECT_FALSE(m->LoadFromFile(Write("nobounds.txt", "1 2\n1"), true));
    EXPECT_EQ(changes, 0);
}

TEST_F(MatrixFiles, TextFileWithAnImpossibleSizeLeavesTheMatrix) {
    Write("huge.txt", "1 2000000000\n1 2000000000\n1 2 3\n");
    auto m = MatrixOfRows({{9}});
    int changes = 0;
    m->OnChange = [&](TObject*) { ++changes; };
    // The file cannot hold a byte for each announced row: refused, nothing resized.
    EXPECT_FALSE(m->LoadFromFile(Path("huge.txt"), true));
    EXPECT_EQ(Cells(*m), std::vector<double>{9});
    EXPECT_EQ(changes, 0);
    // A block that lies beyond the first rows and columns is read into the size it asks.
    EXPECT_TRUE(m->LoadFromFile(Write("corner.txt", "3 3\n2 2\n7\n"), true));
    EXPECT_EQ(m->NrOfColumns(), 2);
    EXPECT_EQ(m->NrOfRows(), 3);
    EXPECT_EQ(m->GetVal(2, 3), 7);
    m->OnChange = nullptr;
    // Without adjusting nothing is read and nothing hangs.
    EXPECT_FALSE(m->LoadFromFile(Path("huge.txt"), false));
}

TEST_F(MatrixFiles, BareTableIsDetected) {
    Write("t.txt", "1 2 3\n4\t5 6\r\n7 8 9\n");
    TMatrix m;
    EXPECT_TRUE(m.LoadFromFile(Path("t.txt"), true, true));
    EXPECT_EQ(m.NrOfColumns(), 3);
    EXPECT_EQ(m.NrOfRows(), 3);
    EXPECT_EQ(m.Elem(3, 1), 3);
    EXPECT_EQ(Cells(m), (std::vector<double>{1, 4, 7, 2, 5, 8, 3, 6, 9}));

    // Missing values read 0; cells beyond a smaller matrix are dropped.
    Write("ragged.txt", "1 2 3\n4 x\n");
    auto small = MatrixOfRows({{-1, -1}, {-1, -1}});
    EXPECT_TRUE(small->LoadFromFile(Path("ragged.txt"), false, true));
    EXPECT_EQ(Cells(*small), (std::vector<double>{1, 4, 2, -1}));
    EXPECT_TRUE(small->LoadFromFile(Path("ragged.txt"), true, true));
    EXPECT_EQ(Cells(*small), (std::vector<double>{1, 4, 2, -1, 3, 0}));
    EXPECT_FALSE(small->LoadFromFile(Path("missing.txt"), true, true));
}

// ---------------------------------------------------------------------------
// Stream block

QByteArray BlockOfRowsTwoToThree() {
    auto m = MatrixOfRows({{1, 2}, {3, 4}, {5, 6}});
    QBuffer* stream = nullptr;
    m->SaveToStream(stream, 1, 2, 2, 3);
    std::unique_ptr<QBuffer> owned(stream);
    return stream ? stream->data() : QByteArray();
}

TEST_F(MatrixFiles, StreamBlockHoldsBoundsAndCellsAsExtendedReals) {
    const QByteArray block = BlockOfRowsTwoToThree();
    ASSERT_EQ(block.size(), 80);
    EXPECT_EQ(block.left(10).toHex(' '), "00 00 00 00 00 00 00 80 00 40");    // LoR 2
    EXPECT_EQ(block.mid(30, 10).toHex(' '), "00 00 00 00 00 00 00 80 00 40"); // HiC 2
    EXPECT_EQ(block.mid(20, 10).toHex(' '), "00 00 00 00 00 00 00 80 ff 3f"); // LoC 1

    QBuffer in;
    in.setData(block);
    in.open(QIODevice::ReadOnly);
    TMatrix m;
    EXPECT_TRUE(m.LoadFromStream(&in, true));
    EXPECT_EQ(m.NrOfColumns(), 2);
    EXPECT_EQ(m.NrOfRows(), 3);
    EXPECT_EQ(Cells(m), (std::vector<double>{0, 3, 5, 0, 4, 6}));
}

TEST_F(MatrixFiles, StreamBlockReaderStopsAtTheFirstFailedRead) {
    const QByteArray block = BlockOfRowsTwoToThree();
    auto m = MatrixOfRows({{9, 9}, {9, 9}, {9, 9}});
    Count(*m);
    EXPECT_FALSE(m->LoadFromStream(nullptr, true));
    QBuffer in;
    in.setData(block.left(35)); // the bounds cut
    in.open(QIODevice::ReadOnly);
    EXPECT_FALSE(m->LoadFromStream(&in, true));
    EXPECT_EQ(changes, 0);

    QBuffer cut;
    cut.setData(block.left(65)); // bounds and two and a half cells
    cut.open(QIODevice::ReadOnly);
    EXPECT_FALSE(m->LoadFromStream(&cut, false));
    EXPECT_EQ(Cells(*m), (std::vector<double>{9, 3, 9, 9, 4, 9}));
    EXPECT_EQ(changes, 2 + 1);

    // Too small a matrix without adjusting: false, no cell read, an event.
    auto small = MatrixOfRows({{9}});
    changes = 0;
    Count(*small);
    QBuffer full;
    full.setData(block);
    full.open(QIODevice::ReadOnly);
    EXPECT_FALSE(small->LoadFromStream(&full, false));
    EXPECT_EQ(Cells(*small), std::vector<double>{9});
    EXPECT_EQ(changes, 1);
}

} // namespace
