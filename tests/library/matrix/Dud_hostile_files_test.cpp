// Hostile matrix and vector files that once froze a reader or made it allocate
// gigabytes: each now loads at once with a clear result, and a refused file
// leaves the object as it was. (The same inputs are kept in the fuzz corpora.)

#include "Dud_matrix.h"
#include "Dud_vector.h"

#include "Dud_streams.h"
#include "MatrixValuesTestSupport.h"
#include "RtlExceptions.h"
#include "TempDirTest.h"
#include "VectorTestSupport.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace {

using namespace matrix_values;

class HostileFiles : public TTempDirTest {
protected:
    // A 1 x 1 matrix holding 9 whose changes are counted.
    std::unique_ptr<TMatrix> Watched() {
        auto m = MatrixOfRows({{9}});
        m->SetDataID(QStringLiteral("kept"));
        m->OnChange = [this](TObject*) { ++changes; };
        return m;
    }
    static void ExpectUnchanged(const TMatrix& m) {
        EXPECT_EQ(m.NrOfColumns(), 1);
        EXPECT_EQ(m.NrOfRows(), 1);
        EXPECT_EQ(m.GetVal(1, 1), 9);
        EXPECT_EQ(m.DataID(), QStringLiteral("kept"));
    }
    int changes = 0;
};

QByteArray ExtendedBlock(std::initializer_list<double> values) {
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    for (const double v : values)
        WriteExtendedToStream(out, static_cast<::Extended>(v));
    return out.data();
}

// A binary matrix file of a header record announcing columns x rows and one
// data record of zeros.
QByteArray BinaryFile(std::int32_t columns, std::int32_t rows) {
    QByteArray file(2 * 4096, '\0');
    std::memcpy(file.data(), &columns, 4);
    std::memcpy(file.data() + 4, &rows, 4);
    return file;
}

TEST_F(HostileFiles, MatrixTextHeadersThatTheFileCannotHoldAreRefused) {
    // 25 bytes announcing 46,340 x 46,340 cells (17 GB), and rows -2^31..2^31-1
    // with the empty column range 5..0.
    for (const char* text :
         {"1 46340\r\n1 46340\r\n1 2 3\r\n", "-2147483648 2147483647\r\n5 0\r\n"}) {
        auto m = Watched();
        changes = 0;
        EXPECT_FALSE(m->LoadFromFile(Write("m.txt", text), true)) << text;
        ExpectUnchanged(*m);
        EXPECT_EQ(changes, 0);
        EXPECT_FALSE(m->LoadFromFile(Path("m.txt"), false)); // the matrix is too small
    }
    // An empty column range over 2^31 rows reads nothing, at once: true, as
    // for any block that fits.
    auto m = MatrixOfRows({{1}, {2}});
    EXPECT_TRUE(m->LoadFromFile(Write("e.txt", "-2147483648 2\r\n5 0\r\n"), false));
    EXPECT_EQ(Cells(*m), (std::vector<double>{1, 2}));
}

TEST_F(HostileFiles, ABareTableIsSizedByTheRowsItsTokensReach) {
    // 10,000 words on line 1 and 9,999 empty lines: the size takes one row,
    // not 10,000 (it took 780 MB to 3 GB and seconds, zeros nobody wrote).
    QByteArray text;
    for (int c = 0; c < 10000; ++c)
        text += "1 ";
    text += QByteArray(10000, '\n');
    TMatrix m;
    m.SetElem(1, 1, 5);
    EXPECT_TRUE(m.LoadFromFile(Write("t.txt", text), true, true));
    EXPECT_EQ(m.NrOfColumns(), 10000);
    EXPECT_EQ(m.NrOfRows(), 1);
    EXPECT_EQ(m.GetVal(10000, 1), 1);

    // Every value the table's rows hold is kept, whatever lines it takes;
    // only trailing rows no token reaches are left out. A matrix that is not
    // resized keeps the table's row count (unread cells inside become 0).
    struct Case {
        const char* text;
        int cols, rows;
        std::vector<double> cells;
    };
    for (const Case& k : std::vector<Case>{{"1 2 3\n4\n5\n6\n", 3, 2, {1, 4, 2, 5, 3, 6}},
                                           {"1\n\n\n2 3 4\n", 1, 4, {1, 2, 3, 4}},
                                           {"1 2\n3\n\n\n", 2, 2, {1, 3, 2, 0}},
                                           {"\n1 2\n", 0, 2, {}}}) {
        TMatrix t;
        t.SetElem(1, 1, 9);
        EXPECT_TRUE(t.LoadFromFile(Write("k.txt", k.text), true, true)) << k.text;
        EXPECT_EQ(t.NrOfColumns(), k.cols) << k.text;
        EXPECT_EQ(t.NrOfRows(), k.rows) << k.text;
        EXPECT_EQ(Cells(t), k.cells) << k.text;
    }

    // The unread cells of a matrix that already had values are cleared, with
    // or without a handler (which then hears of every cell).
    for (const bool handler : {false, true}) {
        auto small = MatrixOfRows({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
        int changes = 0;
        if (handler)
            small->OnChange = [&](TObject*) { ++changes; };
        EXPECT_TRUE(small->LoadFromFile(Write("s.txt", "7 x 8\n\n\n"), false, true));
        EXPECT_EQ(Cells(*small), (std::vector<double>{7, 0, 0, 2, 0, 0, 8, 0, 0}));
        EXPECT_EQ(changes, handler ? 2 + 6 + 1 : 0); // two values, six zeros, the end
    }
}

TEST_F(HostileFiles, MatrixStreamBlocksThatTheStreamCannotHoldAreRefused) {
    QByteArray block = ExtendedBlock({-2147483648.0, 2147483647.0, 5, 0});
    QBuffer stream(&block);
    stream.open(QIODevice::ReadOnly);
    auto m = Watched();
    EXPECT_FALSE(m->LoadFromStream(&stream, true));
    ExpectUnchanged(*m);
    EXPECT_EQ(changes, 0);

    QByteArray low = ExtendedBlock({-2147483648.0, 2, 5, 0});
    QBuffer lowStream(&low);
    lowStream.open(QIODevice::ReadOnly);
    auto two = MatrixOfRows({{1}, {2}});
    EXPECT_TRUE(two->LoadFromStream(&lowStream, false));
    EXPECT_EQ(Cells(*two), (std::vector<double>{1, 2}));
}

TEST_F(HostileFiles, MatrixXmlCountsTheElementCannotHoldAreRefused) {
    const QByteArray head = "<matrix sig=\"DORAVadir\" vers=\"6.0\" dim=\"2\" id=\"m1\">\r\n";
    for (const QByteArray& body :
         {QByteArray("<numcols>46340</numcols>\r\n<numrows>46340</numrows>\r\n"
                     "<cell ix=\"1\" iy=\"1\">1</cell>\r\n</matrix>\r\n"),
          QByteArray("<numcols>0</numcols>\r\n<numrows>2147483647</numrows>\r\n</matrix>\r\n")}) {
        auto m = Watched();
        EXPECT_FALSE(m->LoadFromXMLFile(Write("m.xml", head + body), QString()));
        ExpectUnchanged(*m);
        EXPECT_EQ(changes, 0);
    }
    // A sparse element stands for a larger matrix: a count up to 1,024 x 1,024
    // needs no byte each.
    TMatrix m;
    EXPECT_TRUE(m.LoadFromXMLFile(
        Write("z.xml", head + "<numcols>1024</numcols>\r\n<numrows>3</numrows>\r\n</matrix>\r\n"),
        QString()));
    EXPECT_EQ(m.NrOfColumns(), 1024);
    EXPECT_EQ(m.NrOfRows(), 3);
}

TEST_F(HostileFiles, MatrixXmlSizesOfMoreCellsThanTheElementHasBytesAreRefused) {
    // 3.1 KB announcing 3,000 x 3,000 cells (each count fits the bytes, the
    // product does not): an 8 KB element once took 550 MB. Up to 1,024 x 1,024
    // cells are taken from any element; a sparse integer matrix takes any size.
    const auto element = [](int cols, int rows) {
        return QByteArray("<matrix sig=\"DORAVadir\" vers=\"6.0\" dim=\"2\" id=\"big\">\r\n") +
               "<numcols>" + QByteArray::number(cols) + "</numcols>\r\n<numrows>" +
               QByteArray::number(rows) + "</numrows>\r\n<cell ix=\"2\" iy=\"2\">7</cell>\r\n" +
               QByteArray(3100, ' ') + "</matrix>\r\n";
    };
    const QString big = Write("big.xml", element(3000, 3000));
    auto m = Watched();
    EXPECT_FALSE(m->LoadFromXMLFile(big, QString()));
    ExpectUnchanged(*m);
    EXPECT_EQ(changes, 0);
    TIntMatrix dense;
    EXPECT_FALSE(dense.LoadFromXMLFile(big, QString()));
    EXPECT_EQ(dense.NrOfColumns() * dense.NrOfRows(), 1);
    std::unique_ptr<TIntMatrix> sparse(TIntMatrix::CreateSparse(nullptr, 4));
    EXPECT_TRUE(sparse->LoadFromXMLFile(big, QString()));
    EXPECT_EQ(sparse->GetVal(2, 2), 7);

    const QString square = Write("square.xml", element(1024, 1024));
    EXPECT_TRUE(m->LoadFromXMLFile(square, QString()));
    EXPECT_EQ(m->NrOfColumns() * m->NrOfRows(), 1024 * 1024);
    EXPECT_TRUE(dense.LoadFromXMLFile(square, QString()));
    EXPECT_EQ(dense.GetVal(2, 2), 7);
}

TEST_F(HostileFiles, BinaryHeadersWithoutCellsCannotClaimStorage) {
    // 0 x 2^31-1 and 2,026,831,360 x 0 (this one with a handler, which took
    // two 16 GB allocations and a 2e9-step loop): the file is too short.
    for (const auto& [columns, rows] : {std::pair{0, 2147483647}, {2026831360, 0}}) {
        auto m = Watched();
        EXPECT_THROW(m->LoadBinary(Write("m.bin", BinaryFile(columns, rows))), EInOutError);
        ExpectUnchanged(*m);
        EXPECT_EQ(changes, 0);
    }
    // A saved matrix without cells still loads.
    TMatrix empty;
    empty.Resize(0, 100);
    empty.SaveBinary(Path("e.bin"));
    auto m = Watched();
    m->LoadBinary(Path("e.bin"));
    EXPECT_EQ(m->NrOfColumns(), 0);
    EXPECT_EQ(m->NrOfRows(), 100);
}

template <class V> void ExpectHugeVectorRefused(const QString& file, const QByteArray& block) {
    V v;
    v.Resize(2);
    v.SetVal(1, 4);
    int changes = 0;
    v.OnChange = [&](TObject*) { ++changes; };
    // "1 2147483647": resized to 2^31-1 elements before.
    EXPECT_FALSE(v.LoadFromFile(file, true));
    QByteArray bytes = block;
    QBuffer stream(&bytes);
    stream.open(QIODevice::ReadOnly);
    EXPECT_FALSE(v.LoadFromStream(&stream, true));
    EXPECT_EQ(Values(v), (std::vector<typename V::TElem>{4, 0}));
    EXPECT_EQ(changes, 0);
}

TEST_F(HostileFiles, VectorSizesTheFileOrBlockCannotHoldAreRefused) {
    const QString file = Write("v.txt", "1 2147483647\r\n1\r\n");
    ExpectHugeVectorRefused<TVector>(file, ExtendedBlock({1, 2147483647.0, 1}));
    QByteArray ints(12, '\0');
    const std::int32_t bounds[3] = {1, 2147483647, 1};
    std::memcpy(ints.data(), bounds, sizeof bounds);
    ExpectHugeVectorRefused<TIntVector>(file, ints);
}

} // namespace
