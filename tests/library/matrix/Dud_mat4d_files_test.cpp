// TMat4D: copies to and from arrays, matrices and 3-D matrices, the XML
// element, the binary file, reshaping and the layer aggregates.

#include "Dud_matrix.h"
#include "MatrixTestSupport.h"
#include "TempDirTest.h"

#include "RtlExceptions.h"

#include <QFile>

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <exception>
#include <limits>
#include <system_error>
#include <thread>
#include <vector>

using matrix_test::ErrorOf;
using matrix_test::FillPattern;
using matrix_test::Size;

namespace {

double Pattern(int x, int y, int z, int t) {
    return 1000.0 * x + 100 * y + 10 * z + t;
}

QString Msg(const char* text) {
    return QStringLiteral("Component \"m\": ") + QString::fromLatin1(text);
}

const char* const SlotMsg = "specified time slot beyond data range";
const char* const LayerMsg = "specified layer beyond data range";

} // namespace

// ---------------------------------------------------------------------------
// Copies

TEST(Mat4DCopy, OutOfTheMatrix) {
    TMat4D m;
    m.SetName(QStringLiteral("m"));
    FillPattern(m, 4, 2, 3, 1);
    TDouble3DArray a;
    m.CopyTimeSlotToArray(a, 2, 3, 1, 1, 0, 0, 1);
    ASSERT_EQ(a.size(), 2u);
    ASSERT_EQ(a[0].size(), 1u);
    ASSERT_EQ(a[0][0].size(), 3u);
    EXPECT_EQ(a[0][0][2], Pattern(2, 1, 3, 1));
    EXPECT_EQ(a[1][0][0], Pattern(3, 1, 1, 1));

    TMat3D cube;
    int cubeChanges = 0;
    cube.OnChange = [&cubeChanges](TObject*) { ++cubeChanges; };
    m.CopyTimeSlotToMat3D(&cube, 2, 3, 0, 0, 2, 3, 1);
    EXPECT_EQ(cube.NrOfColumns() * 100 + cube.NrOfRows() * 10 + cube.NrOfLayers(), 222);
    EXPECT_EQ(cube.GetVal(2, 2, 1), Pattern(3, 2, 2, 1));
    EXPECT_EQ(cubeChanges, 1);

    TMatrix layer;
    int changes = 0;
    layer.OnChange = [&changes](TObject*) { ++changes; };
    m.CopyLayerToMatrix(&layer, 3, 4, 0, 0, 2, 1);
    EXPECT_EQ(layer.NrOfColumns() * 10 + layer.NrOfRows(), 22);
    EXPECT_EQ(layer.GetVal(2, 1), Pattern(4, 1, 2, 1));
    EXPECT_EQ(changes, 1 + 4); // the resize and each cell
    TDouble2DArray flat;
    m.CopyLayerToArray(flat, 0, 0, 2, 2, 3, 1);
    ASSERT_EQ(flat.size(), 4u);
    EXPECT_EQ(flat[3][0], Pattern(4, 2, 3, 1));

    // The layer is tested before the time slot; nothing changes on an error.
    EXPECT_EQ(ErrorOf([&] { m.CopyLayerToMatrix(&layer, 0, 0, 0, 0, 1, 0); }), Msg(SlotMsg));
    EXPECT_EQ(ErrorOf([&] { m.CopyLayerToMatrix(&layer, 0, 0, 0, 0, 9, 0); }), Msg(LayerMsg));
    EXPECT_EQ(ErrorOf([&] { m.CopyLayerToArray(flat, 0, 0, 0, 0, 1, 2); }), Msg(SlotMsg));
    EXPECT_EQ(ErrorOf([&] { m.CopyTimeSlotToArray(a, 0, 0, 0, 0, 0, 0, 2); }), Msg(SlotMsg));
    EXPECT_EQ(ErrorOf([&] { m.CopyTimeSlotToMat3D(&cube, 0, 0, 0, 0, 0, 0, -1); }), Msg(SlotMsg));
    EXPECT_EQ(layer.NrOfColumns(), 2);
    EXPECT_EQ(flat.size(), 4u);
    EXPECT_EQ(a.size(), 2u);
}

TEST(Mat4DCopy, IntoTheMatrix) {
    TMat4D m;
    m.SetName(QStringLiteral("m"));
    m.Resize(4, 2, 6, 2);
    int changes = 0;
    m.OnChange = [&changes](TObject*) { ++changes; };

    m.Copy1DArrayToPixel({1, 2, 3, 4, 5}, 2, 1, 3, 2);
    for (int z = 1; z <= 6; ++z)
        EXPECT_EQ(m.GetVal(2, 1, z, 2), z < 3 ? 0 : z - 2) << z;
    struct TCase {
        int Col, Row, Layer, Slot;
        const char* Text;
    };
    for (const TCase& c : {TCase{0, 0, 0, 0, "specified column beyond data range"},
                           TCase{1, 3, 0, 0, "specified row beyond data range"},
                           TCase{1, 1, 7, 0, LayerMsg}, TCase{1, 1, 1, 3, SlotMsg}})
        EXPECT_EQ(ErrorOf([&] { m.Copy1DArrayToPixel({9}, c.Col, c.Row, c.Layer, c.Slot); }),
                  Msg(c.Text));

    // Columns 3 and 4 of the layer; the array's third column and an absent
    // element of a ragged row are dropped.
    m.CopyArrayToLayer({{1, 2}, {3}, {5, 6}}, 3, 1, 1, 1);
    EXPECT_EQ(m.GetVal(3, 1, 1, 1), 1);
    EXPECT_EQ(m.GetVal(3, 2, 1, 1), 2);
    EXPECT_EQ(m.GetVal(4, 1, 1, 1), 3);
    EXPECT_EQ(m.GetVal(4, 2, 1, 1), 0);
    EXPECT_EQ(ErrorOf([&] { m.CopyArrayToLayer({{1}}, 1, 1, 7, 1); }), Msg(LayerMsg));

    // The source block is validated against this matrix; cells beyond the
    // source read 0.
    TMatrix src;
    src.Resize(2, 1);
    src.Fill(7);
    m.Fill(1);
    changes = 0;
    m.CopyMatrixToLayer(&src, 0, 0, 0, 0, 2, 1, 1, 1);
    EXPECT_EQ(m.GetVal(2, 1, 2, 1), 7);
    EXPECT_EQ(m.GetVal(3, 1, 2, 1), 0);
    EXPECT_EQ(m.GetVal(4, 2, 2, 1), 0);
    EXPECT_EQ(m.GetVal(4, 2, 1, 1), 1);
    m.CopyMatrixToLayer(&src, 1, 2, 1, 1, 2, 2, 4, 2); // only (4, 2) lands inside
    EXPECT_EQ(m.GetVal(4, 2, 2, 2), 7);
    EXPECT_EQ(m.GetVal(4, 1, 2, 2), 1);

    TMat3D cube;
    cube.Resize(2, 2, 2);
    cube.Fill(5);
    m.CopyMat3DToTimeSlot(&cube, 0, 0, 0, 0, 0, 0, 2, 4, 2, 6);
    EXPECT_EQ(m.GetVal(4, 2, 6, 2), 5);
    EXPECT_EQ(m.GetVal(3, 2, 6, 2), 1);
    EXPECT_EQ(ErrorOf([&] { m.CopyMat3DToTimeSlot(&cube, 0, 0, 0, 0, 0, 0, 3, 1, 1, 1); }),
              Msg(SlotMsg));

    // 1-based positions minus one address the array; absent elements skip.
    const TDouble3DArray block = {{{0, 0}, {0, 8}}, {{0, 0}}};
    m.CopyArrayToTimeSlot(block, 1, 2, 1, 2, 1, 2, 1, 1, 1, 1);
    EXPECT_EQ(m.GetVal(1, 2, 2, 1), 8);
    EXPECT_EQ(m.GetVal(2, 2, 1, 1), 1); // [1][1] is absent
    EXPECT_EQ(changes, 0);
}

TEST(Mat4DCopy, CopyFromDropsWhatFallsOutsideAndReadsItselfFirst) {
    TMat4D src;
    FillPattern(src, 2, 2, 1, 1);
    TMat4D m;
    m.Resize(4, 2, 1, 1);
    int changes = 0;
    m.OnChange = [&changes](TObject*) { ++changes; };
    const double before = ProcStat;
    m.CopyFrom(&src, 0, 0, 0, 0, 0, 0, 0, 0, 4, 1, 1, 1);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(ProcStat - before, 4); // one step per source (column, row) pair
    EXPECT_EQ(m.GetVal(4, 1, 1, 1), Pattern(1, 1, 1, 1));
    EXPECT_EQ(m.GetVal(4, 2, 1, 1), Pattern(1, 2, 1, 1));
    EXPECT_EQ(m.GetVal(3, 1, 1, 1), 0);
    m.CopyFrom(nullptr, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1);
    EXPECT_EQ(changes, 1);

    // An overlapping block of itself arrives as it was.
    FillPattern(m, 4, 1, 1, 1);
    m.CopyFrom(&m, 1, 3, 0, 0, 0, 0, 0, 0, 2, 1, 1, 1);
    for (int x = 2; x <= 4; ++x)
        EXPECT_EQ(m.GetVal(x, 1, 1, 1), Pattern(x - 1, 1, 1, 1));
}

TEST(Mat4DCopy, FreeArrayLayerCopies) {
    const TDouble3DArray a = {{{1, 2}, {3, 4}}, {{5, 6}}};
    TMatrix m;
    CopyArr3DLayerToMatrix(a, &m, 0, 1, 0, 1, 1);
    EXPECT_EQ(m.NrOfColumns() * 10 + m.NrOfRows(), 22);
    EXPECT_EQ(m.GetVal(1, 2), 4);
    EXPECT_EQ(m.GetVal(2, 1), 6);
    EXPECT_EQ(m.GetVal(2, 2), 0); // a[1][1] is absent

    TDouble2DArray b;
    CopyArr3DLayerToArr2D(a, b, 1, 2, 0, 0, 0);
    ASSERT_EQ(b.size(), 2u);
    EXPECT_EQ(b[0][0], 5);
    EXPECT_EQ(b[1][0], 0);
    CopyArr3DLayerToArr2D(a, b, 1, 0, 0, 0, 0);
    EXPECT_TRUE(b.empty());

    m.SetVal(1, 1, 9);
    CopyMatrixToArray(&m, b, 1, 3, 1, 1);
    ASSERT_EQ(b.size(), 3u);
    EXPECT_EQ(b[0][0], 9);
    EXPECT_EQ(b[2][0], 0);
}

// ---------------------------------------------------------------------------
// XML

class Mat4DXml : public TTempDirTest {};

TEST_F(Mat4DXml, WrittenLinesAndRoundTrip) {
    TMat4D m;
    m.Resize(1, 1, 1, 2);
    m.SetVal(1, 1, 1, 2, 2.5);
    m.SetDataID(QStringLiteral("Hyper"));
    m.SaveAsXMLFile(Path("m.xml"), QString());
    EXPECT_EQ(Content("m.xml"), "<?xml version=\"1.0\"?>\r\n"
                                "\r\n"
                                "<!-- TMat4D / DUD Component Suite -->\r\n"
                                "<matrix sig=\"DORAVadir\" vers=\"1.0\" dim=\"4\" id=\"Hyper\">\r\n"
                                "<numcols>1</numcols>\r\n"
                                "<numrows>1</numrows>\r\n"
                                "<numplanes>1</numplanes>\r\n"
                                "<numtimeslots>2</numtimeslots>\r\n"
                                "<cell ix=\"1\" iy=\"1\" il=\"1\" it=\"2\">2.5</cell>\r\n"
                                "</matrix>\r\n");
    TMat4D back;
    back.Fill(3);
    int changes = 0;
    back.OnChange = [&changes](TObject*) { ++changes; };
    EXPECT_TRUE(back.LoadFromXMLFile(Path("m.xml"), QStringLiteral("HYPER")));
    EXPECT_EQ(back.DataID(), "hyper");
    EXPECT_EQ(Size(back), 1112);
    EXPECT_EQ(back.GetVal(1, 1, 1, 1), 3); // unlisted cells keep their values
    EXPECT_EQ(back.GetVal(1, 1, 1, 2), 2.5);
    EXPECT_EQ(changes, 2);

    // Time slots outer, columns inner; a whole round trip.
    FillPattern(m, 3, 2, 2, 2);
    m.SaveAsXMLFile(Path("p.xml"), QStringLiteral("p"));
    const QByteArray text = Content("p.xml");
    EXPECT_LT(text.indexOf("ix=\"3\" iy=\"2\" il=\"2\" it=\"1\""),
              text.indexOf("ix=\"1\" iy=\"1\" il=\"1\" it=\"2\""));
    EXPECT_LT(text.indexOf("ix=\"3\" iy=\"1\" il=\"1\""),
              text.indexOf("ix=\"1\" iy=\"2\" il=\"1\""));
    TMat4D p;
    EXPECT_TRUE(p.LoadFromXMLFile(Path("p.xml"), QString()));
    EXPECT_EQ(p.CRCofData(), m.CRCofData());
    EXPECT_FALSE(p.LoadFromXMLFile(Path("missing.xml"), QString()));
}

TEST_F(Mat4DXml, MostlyZeroElementsOfAnyShapeReadBack) {
    // Zero cells are not written, so a long run of zeros makes an element of
    // a few hundred bytes; up to 1024 x 1024 cells, of any shape, it reads
    // back at its size.
    for (const auto& [x, y, z, t] :
         {std::array{1, 1, 1, 2048}, {2048, 1, 1, 1}, {1, 2, 1, 512 * 1024}}) {
        SCOPED_TRACE(testing::Message() << x << " x " << y << " x " << z << " x " << t);
        TMat4D m;
        m.Resize(x, y, z, t);
        m.SetVal(x, y, z, t, 2.5);
        m.SetVal(1, 1, 1, 1, -7);
        m.SaveAsXMLFile(Path("m.xml"), QString());
        EXPECT_LT(Content("m.xml").size(), 400);
        TMat4D back;
        EXPECT_TRUE(back.LoadFromXMLFile(Path("m.xml"), QString()));
        const std::array counts{back.NrOfColumns(), back.NrOfRows(), back.NrOfLayers(),
                                back.NrOfTimeSlots()};
        EXPECT_EQ(counts, (std::array{x, y, z, t}));
        EXPECT_EQ(back.CRCofData(), m.CRCofData());
        EXPECT_EQ(back.GetVal(x, y, z, t), 2.5);
    }
}

TEST_F(Mat4DXml, ReaderSkipsOtherElementsAndRefusesUnbelievableCounts) {
    // A dim-3 element before the 4-D one is skipped.
    TMat3D cube;
    cube.SetVal(1, 1, 1, 4);
    cube.SaveAsXMLFile(Path("c.xml"), QStringLiteral("c"));
    TMat4D m;
    m.SetVal(1, 1, 1, 1, 6);
    m.SaveAsXMLFile(Path("m.xml"), QStringLiteral("d"));
    Write(QStringLiteral("both.xml"), Content("c.xml") + Content("m.xml"));
    TMat4D back;
    EXPECT_TRUE(back.LoadFromXMLFile(Path("both.xml"), QString()));
    EXPECT_EQ(back.DataID(), "d");
    EXPECT_EQ(back.GetVal(1, 1, 1, 1), 6);
    EXPECT_FALSE(back.LoadFromXMLFile(Path("c.xml"), QString()));

    // Counts beyond what the element can stand for: false, matrix unchanged.
    Write(
        QStringLiteral("big.xml"),
        "<matrix sig=\"DORAVadir\" vers=\"1.0\" dim=\"4\" id=\"x\">\n<numcols>1000</numcols>\n"
        "<numrows>1000</numrows>\n<numplanes>1000</numplanes>\n<numtimeslots>1000</numtimeslots>\n"
        "<cell ix=\"1\" iy=\"1\" il=\"1\" it=\"1\">1</cell>\n</matrix>\n");
    EXPECT_FALSE(back.LoadFromXMLFile(Path("big.xml"), QString()));
    EXPECT_EQ(Size(back), 1111);
    EXPECT_EQ(back.DataID(), "d");
    // An unknown tag stops the reading: false, the cells read so far kept.
    Write(QStringLiteral("bad.xml"),
          "<matrix sig=\"DORAVadir\" vers=\"1.0\" dim=\"4\" id=\"x\">\n<numcols>2</numcols>\n"
          "<cell ix=\"2\" iy=\"1\" il=\"1\" it=\"1\">5</cell>\n<bogus>1</bogus>\n</matrix>\n");
    EXPECT_FALSE(back.LoadFromXMLFile(Path("bad.xml"), QString()));
    EXPECT_EQ(back.GetVal(2, 1, 1, 1), 5);
}

// ---------------------------------------------------------------------------
// Binary file

namespace {

std::int32_t WordAt(const QByteArray& bytes, int offset) {
    std::int32_t w = 0;
    std::memcpy(&w, bytes.constData() + offset, sizeof w);
    return w;
}

double ValueAt(const QByteArray& bytes, long long v) {
    double d = 0;
    std::memcpy(&d, bytes.constData() + 4096 + v * 8, sizeof d);
    return d;
}

// Cells numbered 0, 1, 2, ... in file order.
void FillCounting(TMat4D& m, int Nx, int Ny, int Nz, int Nt, double From = 0) {
    m.Resize(Nx, Ny, Nz, Nt);
    double v = From;
    for (int t = 1; t <= Nt; ++t)
        for (int z = 1; z <= Nz; ++z)
            for (int y = 1; y <= Ny; ++y)
                for (int x = 1; x <= Nx; ++x)
                    m.SetVal(x, y, z, t, v++);
}

} // namespace

class Mat4DBinary : public TTempDirTest {};

TEST_F(Mat4DBinary, LayoutOfTheWrittenFile) {
    TMat4D m;
    m.SetName(QStringLiteral("m"));
    m.SetVal(1, 1, 1, 1, 2.5);
    m.SetDataID(QStringLiteral("id"));
    m.SaveBinary(Path("one.bin"), 0, 0);
    const QByteArray one = Content("one.bin");
    ASSERT_EQ(one.size(), 8192);
    for (int w = 0; w < 4; ++w)
        EXPECT_EQ(WordAt(one, 4 * w), 1);
    EXPECT_EQ(one.mid(16, 3), QByteArray("\x02id"));
    EXPECT_EQ(ValueAt(one, 0), 2.5);

    std::vector<int> percents;
    m.OnPercentDone = [&percents](TObject*, int p) { percents.push_back(p); };
    FillCounting(m, 512, 1, 1, 1);
    m.SaveBinary(Path("512.bin"), 0, 0);
    EXPECT_EQ(Content("512.bin").size(), 8192);
    EXPECT_EQ(percents.size(), 102u); // every 5th value of 512
    EXPECT_EQ(percents.back(), 100);
    FillCounting(m, 513, 1, 1, 1);
    m.SaveBinary(Path("513.bin"), 0, 0);
    const QByteArray big = Content("513.bin");
    ASSERT_EQ(big.size(), 3 * 4096);
    EXPECT_EQ(ValueAt(big, 512), 512);

    // Longer than the writer's buffer: the values go out in place.
    FillCounting(m, 70000, 1, 1, 1);
    m.SaveBinary(Path("long.bin"), 0, 0);
    const QByteArray longFile = Content("long.bin");
    ASSERT_EQ(longFile.size(), (1 + 137) * 4096);
    EXPECT_EQ(ValueAt(longFile, 69999), 69999);
    EXPECT_EQ(ValueAt(longFile, 70000), 0);

    FillCounting(m, 2, 1, 1, 4);
    EXPECT_EQ(ErrorOf([&] { m.SaveBinary(Path("x.bin"), 5, 3); }), Msg(SlotMsg));
    EXPECT_EQ(ErrorOf([&] { m.SaveBinary(Path("x.bin"), 3, 2); }), Msg(SlotMsg));
    EXPECT_FALSE(QFile::exists(Path("x.bin")));
    m.SaveBinary(Path("slots.bin"), 2, 9);
    const QByteArray tail = Content("slots.bin");
    EXPECT_EQ(WordAt(tail, 12), 3);
    EXPECT_EQ(ValueAt(tail, 0), 2);
    EXPECT_EQ(ValueAt(tail, 5), 7);
    EXPECT_THROW(m.SaveBinary(Path("no/such/folder.bin"), 0, 0), EInOutError);
}

TEST_F(Mat4DBinary, LoadAndStreamSelectedSlots) {
    TMat4D m;
    m.SetName(QStringLiteral("m"));
    FillCounting(m, 2, 2, 1, 4);
    m.SetDataID(QStringLiteral("four"));
    m.SaveBinary(Path("f.bin"), 0, 0);

    TMat4D back;
    back.SetName(QStringLiteral("m"));
    int changes = 0;
    back.OnChange = [&changes](TObject*) { ++changes; };
    back.LoadBinary(Path("f.bin"), 2, 3);
    EXPECT_EQ(Size(back), 2212);
    EXPECT_EQ(back.DataID(), "four");
    EXPECT_EQ(back.GetVal(1, 1, 1, 1), 4);
    EXPECT_EQ(back.GetVal(2, 2, 1, 2), 11);
    EXPECT_EQ(changes, 1);
    back.LoadBinary(Path("f.bin"), 3, 4); // the same size: no event
    EXPECT_EQ(back.GetVal(1, 1, 1, 1), 8);
    EXPECT_EQ(changes, 1);

    struct TRead {
        int x, y, z, t;
        double v;
    };
    std::vector<TRead> read;
    TMat4D reader;
    reader.OnReadElement = [&read](TObject*, int x, int y, int z, int t, double v) {
        read.push_back({x, y, z, t, v});
    };
    reader.ReadBinary(Path("f.bin"), 3, 4);
    ASSERT_EQ(read.size(), 8u);
    EXPECT_EQ(read[0].v, 8);
    EXPECT_EQ(read[0].t, 1);
    EXPECT_EQ(read[3].x * 100 + read[3].y * 10 + read[3].t, 221);
    EXPECT_EQ(read[7].t, 2);
    EXPECT_EQ(read[7].v, 15);
    EXPECT_EQ(Size(reader), 1111);

    int nx, ny, nz, nt;
    QString id;
    EXPECT_TRUE(reader.ReadBinaryHeader(Path("f.bin"), nx, ny, nz, nt, id));
    EXPECT_EQ(nx * 1000 + ny * 100 + nz * 10 + nt, 2214);
    EXPECT_EQ(id, "four");
    TMatrix flat;
    flat.Resize(3, 2);
    flat.SaveBinary(Path("flat.bin"));
    EXPECT_FALSE(reader.ReadBinaryHeader(Path("flat.bin"), nx, ny, nz, nt, id));
    EXPECT_EQ(nx, 3);

    // Failures leave the matrix as it was.
    const QString wrong = QStringLiteral("Component \"m\": binary matrix data has wrong format");
    EXPECT_EQ(ErrorOf([&] { back.LoadBinary(Path("flat.bin"), 0, 0); }), wrong);
    EXPECT_EQ(ErrorOf([&] { back.LoadBinary(Path("f.bin"), 5, 0); }), Msg(SlotMsg));
    EXPECT_EQ(ErrorOf([&] { back.LoadBinary(Path("f.bin"), 3, 2); }), Msg(SlotMsg));
    const QByteArray whole = Content("f.bin");
    Write(QStringLiteral("short.bin"), whole.left(4096 + 40));
    EXPECT_EQ(ErrorOf([&] { back.LoadBinary(Path("short.bin"), 0, 0); }),
              Msg("cannot resize, memory low"));
    QByteArray huge = whole;
    const std::int32_t many = 1 << 30;
    std::memcpy(huge.data(), &many, 4);
    std::memcpy(huge.data() + 4, &many, 4);
    Write(QStringLiteral("huge.bin"), huge);
    EXPECT_EQ(ErrorOf([&] { back.LoadBinary(Path("huge.bin"), 0, 0); }),
              Msg("cannot resize, memory low"));
    EXPECT_THROW(reader.ReadBinary(Path("huge.bin"), 0, 0), EInOutError);
    EXPECT_EQ(Size(back), 2212);
    EXPECT_EQ(back.GetVal(1, 1, 1, 1), 8);
    EXPECT_EQ(changes, 1);
    EXPECT_THROW(back.LoadBinary(Path("missing.bin"), 0, 0), EInOutError);
}

TEST_F(Mat4DBinary, ALoadFailureKeepsItsCauseUnderTheUnitsMessage) {
    TMat4D m;
    m.SetName(QStringLiteral("m"));
    FillCounting(m, 2, 2, 1, 4);
    m.SaveBinary(Path("f.bin"), 0, 0);
    Write(QStringLiteral("short.bin"), Content("f.bin").left(4096 + 40));

    TMat4D back;
    back.SetName(QStringLiteral("m"));
    try {
        back.LoadBinary(Path("short.bin"), 0, 0);
        FAIL() << "a file shorter than its header announces loaded";
    } catch (const EDudMatrixError& e) {
        EXPECT_EQ(e.Message(), Msg("cannot resize, memory low"));
        // The read error beneath it, with its code.
        try {
            std::rethrow_if_nested(e);
            ADD_FAILURE() << "no cause under the matrix error";
        } catch (const EInOutError& cause) {
            EXPECT_EQ(cause.ErrorCode, rteReadBeyondEnd);
        }
    }
}

TEST_F(Mat4DBinary, AppendCompletesTheLastRecordAndWritesTheHeaderLast) {
    TMat4D m;
    m.SetName(QStringLiteral("m"));
    FillCounting(m, 300, 1, 1, 1);
    m.SaveBinary(Path("a.bin"), 0, 0);
    FillCounting(m, 300, 1, 1, 1, 300);
    m.AppendToBinaryFile(Path("a.bin"), 0, 0);
    const QByteArray a = Content("a.bin");
    ASSERT_EQ(a.size(), 3 * 4096);
    EXPECT_EQ(WordAt(a, 12), 2);
    for (int v : {0, 299, 300, 511, 512, 599})
        EXPECT_EQ(ValueAt(a, v), v) << v;
    TMat4D back;
    back.LoadBinary(Path("a.bin"), 0, 0);
    EXPECT_EQ(back.NrOfColumns(), 300);
    EXPECT_EQ(back.NrOfTimeSlots(), 2);
    EXPECT_EQ(back.GetVal(300, 1, 1, 2), 599);

    // A record boundary: 512 values, then one more slot of 512.
    FillCounting(m, 512, 1, 1, 1);
    m.SaveBinary(Path("b.bin"), 0, 0);
    m.AppendToBinaryFile(Path("b.bin"), 1, 1);
    const QByteArray b = Content("b.bin");
    ASSERT_EQ(b.size(), 3 * 4096);
    EXPECT_EQ(ValueAt(b, 513), 1);

    TMat4D other;
    other.SetName(QStringLiteral("m"));
    other.Resize(300, 1, 2, 1);
    EXPECT_EQ(ErrorOf([&] { other.AppendToBinaryFile(Path("a.bin"), 0, 0); }),
              Msg("X,Y,Z of matrices do not match"));
    EXPECT_EQ(Content("a.bin"), a);
    EXPECT_THROW(m.AppendToBinaryFile(Path("missing.bin"), 0, 0), EInOutError);
}

TEST_F(Mat4DBinary, ReadLayer) {
    TMat4D m;
    m.SetName(QStringLiteral("m"));
    FillCounting(m, 3, 2, 3, 2);
    m.SaveBinary(Path("l.bin"), 0, 0);
    TDouble2DArray data;
    m.ReadLayer(Path("l.bin"), 2, 1, data);
    ASSERT_EQ(data.size(), 3u);
    EXPECT_EQ(data[0][0], 6);  // NumX NumY
    EXPECT_EQ(data[2][1], 11); // 2 NumX NumY - 1
    m.ReadLayer(Path("l.bin"), 1, 2, data);
    EXPECT_EQ(data[0][0], 18); // 3 NumX NumY

    TMat4D small;
    small.SetName(QStringLiteral("m"));
    small.Resize(2, 2, 3, 1);
    int changes = 0;
    small.OnChange = [&changes](TObject*) { ++changes; };
    small.ReadLayer(Path("l.bin"), 3, 1); // the third column is dropped
    EXPECT_EQ(small.GetVal(1, 1, 3, 1), 12);
    EXPECT_EQ(small.GetVal(2, 2, 3, 1), 16);
    EXPECT_EQ(small.GetVal(1, 1, 2, 1), 0);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(ErrorOf([&] { small.ReadLayer(Path("l.bin"), 1, 3); }), Msg(SlotMsg));
    EXPECT_EQ(ErrorOf([&] { small.ReadLayer(Path("l.bin"), 4, 1, data); }), Msg(LayerMsg));
    small.Resize(2, 2, 1, 1);
    EXPECT_EQ(ErrorOf([&] { small.ReadLayer(Path("l.bin"), 2, 1); }), Msg(LayerMsg));
    Write(QStringLiteral("cut.bin"), Content("l.bin").left(4096));
    EXPECT_THROW(small.ReadLayer(Path("cut.bin"), 1, 1, data), EInOutError);
}

// ---------------------------------------------------------------------------
// Reshaping

namespace {
std::vector<double> Columns(const TMat4D& m) {
    std::vector<double> v;
    for (int x = 1; x <= m.NrOfColumns(); ++x)
        v.push_back(m.GetVal(x, 1, 1, 1));
    return v;
}
} // namespace

TEST(Mat4DReshape, CutKeepsTheBlock) {
    TMat4D m;
    FillPattern(m, 4, 2, 1, 1);
    int changes = 0;
    m.OnChange = [&changes](TObject*) { ++changes; };
    std::vector<int> percents;
    m.OnPercentDone = [&percents](TObject*, int p) { percents.push_back(p); };
    m.Cut(2, 3, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(Size(m), 2211);
    EXPECT_EQ(m.GetVal(1, 2, 1, 1), Pattern(2, 2, 1, 1));
    EXPECT_EQ(m.GetVal(2, 1, 1, 1), Pattern(3, 1, 1, 1));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(percents, (std::vector<int>{50, 100}));

    FillPattern(m, 3, 2, 4, 5);
    const QString crc = m.CRCofData();
    m.Cut(0, 0, 0, 0, 0, 0, 0, 0);
    EXPECT_EQ(m.CRCofData(), crc);
    m.Cut(0, 0, 2, 2, 3, 4, 5, 4);
    EXPECT_EQ(Size(m), 3122);
    EXPECT_EQ(m.GetVal(3, 1, 2, 2), Pattern(3, 2, 4, 5));
}

TEST(Mat4DReshape, Resample) {
    TMat4D m;
    m.SetName(QStringLiteral("m"));
    struct TCase {
        int XDiv, XOffset;
        bool Average;
        std::vector<double> Expected;
    };
    for (const TCase& c :
         {TCase{2, 0, false, {1, 3, 5}}, TCase{2, 0, true, {1.5, 3.5, 2.5}},
          TCase{2, 3, false, {2, 4}}, TCase{2, -1, false, {2, 4}}, TCase{3, -4, true, {4}},
          TCase{1, 0, false, {1, 2, 3, 4, 5}}, TCase{7, 6, false, {0}}}) {
        m.Resize(5, 1, 1, 1);
        for (int x = 1; x <= 5; ++x)
            m.SetVal(x, 1, 1, 1, x);
        m.Resample(c.XDiv, c.XOffset, 1, 0, 1, 0, 1, 0, c.Average);
        EXPECT_EQ(Columns(m), c.Expected) << c.XDiv << " " << c.XOffset << " " << c.Average;
    }
    // All four axes at once.
    FillPattern(m, 4, 4, 4, 4);
    m.Resample(2, 1, 3, 0, 1, 2, 4, 0, false);
    EXPECT_EQ(Size(m), 2241); // columns 2, 4; rows 1, 4; layers 3, 4; slot 1
    EXPECT_EQ(m.GetVal(2, 2, 2, 1), Pattern(4, 4, 2, 1));

    const int before = Size(m);
    EXPECT_EQ(ErrorOf([&] { m.Resample(1, 0, 0, 0, 1, 0, 1, 0, false); }),
              Msg("Resample: divisor below 1"));
    EXPECT_EQ(Size(m), before);
}

TEST(Mat4DReshape, TransposeAndItsAbort) {
    TMat4D m;
    FillPattern(m, 3, 2, 2, 2);
    int changes = 0;
    m.OnChange = [&changes](TObject*) { ++changes; };
    EXPECT_TRUE(m.Transpose());
    EXPECT_EQ(Size(m), 2322);
    EXPECT_EQ(changes, 1);
    for (int x = 1; x <= 2; ++x)
        for (int y = 1; y <= 3; ++y)
            for (int z = 1; z <= 2; ++z)
                for (int t = 1; t <= 2; ++t)
                    EXPECT_EQ(m.GetVal(x, y, z, t), Pattern(y, x, z, t));

    const QString crc = m.CRCofData();
    AbortMathProc = true;
    EXPECT_FALSE(m.Transpose());
    AbortMathProc = false;
    EXPECT_EQ(Size(m), 2322);
    EXPECT_EQ(m.CRCofData(), crc);
    EXPECT_EQ(changes, 1);
}

TEST(Mat4DReshape, Mirrors) {
    TMat4D m;
    int changes = 0;
    m.OnChange = [&changes](TObject*) { ++changes; };
    FillPattern(m, 3, 5, 2, 4);
    m.MirrorRows();
    EXPECT_EQ(m.GetVal(2, 3, 1, 1), Pattern(2, 3, 1, 1));
    EXPECT_EQ(m.GetVal(2, 1, 2, 4), Pattern(2, 5, 2, 4));
    EXPECT_EQ(m.GetVal(3, 4, 1, 2), Pattern(3, 2, 1, 2));
    FillPattern(m, 3, 5, 2, 4);
    m.MirrorColumns();
    EXPECT_EQ(m.GetVal(1, 2, 2, 3), Pattern(3, 2, 2, 3));
    EXPECT_EQ(m.GetVal(2, 2, 2, 3), Pattern(2, 2, 2, 3));
    m.MirrorLayers();
    EXPECT_EQ(m.GetVal(1, 2, 1, 3), Pattern(3, 2, 2, 3));
    m.MirrorTimeSlots();
    EXPECT_EQ(m.GetVal(1, 2, 1, 2), Pattern(3, 2, 2, 3));
    EXPECT_EQ(m.GetVal(1, 2, 1, 4), Pattern(3, 2, 2, 1));

    // ProcStat: one step per Trunc(3 0.005 5 2) + 1 = 1 counted exchange.
    const double before = ProcStat;
    m.MirrorRows(); // 2 pairs x 3 columns x 2 layers
    EXPECT_EQ(ProcStat - before, 12);
    m.Resize(1, 1, 1, 1);
    changes = 0;
    m.MirrorTimeSlots();
    EXPECT_EQ(changes, 1);
}

// ---------------------------------------------------------------------------
// Layer aggregates

namespace {

using TAggregate = void (TMat4D::*)(TMatrix*, int, int, int, int, int, int, int, int, int);

std::vector<double> CellsOf(const TMatrix& m) {
    std::vector<double> v;
    for (int c = 1; c <= m.NrOfColumns(); ++c)
        for (int r = 1; r <= m.NrOfRows(); ++r)
            v.push_back(m.GetVal(c, r));
    return v;
}

} // namespace

TEST(Mat4DLayers, SameResultForEveryThreadCount) {
    TMat4D m;
    // Few rows (the workers take columns) and many (they take bands of rows).
    for (const int rows : {2, 40}) {
        m.Resize(3, rows, 4, 5);
        m.FillRandomGauss(3, 10);
        for (const TAggregate op : std::initializer_list<TAggregate>{
                 &TMat4D::MeanOfLayersToMatrix, &TMat4D::MaximumOfLayersToMatrix,
                 &TMat4D::MinimumOfLayersToMatrix, &TMat4D::StdDevOfLayersToMatrix}) {
            TMatrix one, two, eight, all;
            (m.*op)(&one, 0, 0, 0, 0, 0, 0, 0, 0, 1);
            (m.*op)(&two, 0, 0, 0, 0, 0, 0, 0, 0, 2);
            (m.*op)(&eight, 0, 0, 0, 0, 0, 0, 0, 0, 8);
            (m.*op)(&all, 0, 0, 0, 0, 0, 0, 0, 0, 0);
            EXPECT_EQ(one.NrOfColumns() * 100 + one.NrOfRows(), 300 + rows);
            EXPECT_EQ(CellsOf(one), CellsOf(two));
            EXPECT_EQ(CellsOf(one), CellsOf(eight));
            EXPECT_EQ(CellsOf(one), CellsOf(all));
        }
    }
    m.Resize(3, 2, 4, 5);
    m.FillRandomGauss(3, 10);
    // The mean is that of the 20 cells, summed layer by layer.
    TMatrix mean;
    m.MeanOfLayersToMatrix(&mean, 0, 0, 0, 0, 0, 0, 0, 0, 3);
    double s = 0;
    for (int z = 1; z <= 4; ++z)
        for (int t = 1; t <= 5; ++t)
            s += m.GetVal(2, 1, z, t);
    EXPECT_EQ(mean.GetVal(2, 1), s / 20);
}

TEST(Mat4DLayers, WorkersProgressAndEvents) {
    TMat4D m;
    FillPattern(m, 3, 2, 4, 5);
    std::vector<int> started;
    TLayerAggregateThread::OnStartHook = [&started](const TLayerAggregateThread&, int slot) {
        started.push_back(slot);
    };
    TMatrix dest;
    const std::thread::id caller = std::this_thread::get_id();
    int changes = 0, elsewhere = 0;
    dest.OnChange = [&](TObject*) {
        ++changes;
        if (std::this_thread::get_id() != caller)
            ++elsewhere;
    };
    int feedbacks = 0;
    MathFeedBackProc = [&feedbacks](double) { ++feedbacks; };
    const double before = ProcStat;
    m.MeanOfLayersToMatrix(&dest, 0, 100, 0, 0, 0, 0, 0, 0, 8); // HighCol clamped to 3
    MathFeedBackProc = nullptr;
    TLayerAggregateThread::OnStartHook = nullptr;
    EXPECT_EQ(started, (std::vector<int>{0, 1, 2}));
    EXPECT_NEAR(ProcStat - before, 100, 1e-9);
    EXPECT_GE(feedbacks, 1);
    EXPECT_EQ(changes, 2 + 6); // resize, fill, then each cell
    EXPECT_EQ(elsewhere, 0);
    EXPECT_EQ(dest.NrOfColumns(), 3);
    EXPECT_EQ(dest.GetVal(3, 2), Pattern(3, 2, 0, 0) + 25 + 3);

    // One thread: ProcStat once per position here (6 / 100 + 1 = 1).
    const double serial = ProcStat;
    m.MeanOfLayersToMatrix(&dest, 0, 0, 0, 0, 0, 0, 0, 0, 1);
    EXPECT_EQ(ProcStat - serial, 6);
    m.MeanOfLayersToMatrix(nullptr, 0, 0, 0, 0, 0, 0, 0, 0, 2);
}

// The system may refuse a thread: the call passes the failure on only after
// the workers it had started have ended, for every kind of worker.
TEST(Mat4DLayers, AFailedWorkerStartWaitsForTheStartedWorkers) {
    TMat4D m;
    FillPattern(m, 8, 40, 4, 5);
    struct TResetHook {
        ~TResetHook() { TLayerAggregateThread::OnStartHook = nullptr; }
    } resetHook;
    TLayerAggregateThread::OnStartHook = [](const TLayerAggregateThread&, int slot) {
        if (slot > 0)
            throw std::system_error(
                std::make_error_code(std::errc::resource_unavailable_try_again));
    };
    for (const TAggregate op : std::initializer_list<TAggregate>{
             &TMat4D::MeanOfLayersToMatrix, &TMat4D::MaximumOfLayersToMatrix,
             &TMat4D::MinimumOfLayersToMatrix, &TMat4D::StdDevOfLayersToMatrix}) {
        TMatrix d;
        EXPECT_THROW((m.*op)(&d, 0, 0, 0, 0, 0, 0, 0, 0, 4), std::system_error);
    }
    TLayerAggregateThread::OnStartHook = nullptr;
    TMatrix threaded, serial;
    m.MeanOfLayersToMatrix(&threaded, 0, 0, 0, 0, 0, 0, 0, 0, 4);
    m.MeanOfLayersToMatrix(&serial, 0, 0, 0, 0, 0, 0, 0, 0, 1);
    EXPECT_EQ(CellsOf(threaded), CellsOf(serial));
}

TEST(Mat4DLayers, ExtremesDeviationAndSingleLayer) {
    TMat4D m;
    m.Resize(2, 1, 2, 1);
    for (const int threads : {1, 2}) {
        m.SetVal(1, 1, 1, 1, 1);
        m.SetVal(1, 1, 2, 1, 3);
        m.SetVal(2, 1, 1, 1, -1e300);
        m.SetVal(2, 1, 2, 1, -1e300);
        TMatrix d;
        m.StdDevOfLayersToMatrix(&d, 0, 0, 0, 0, 0, 0, 0, 0, threads);
        EXPECT_EQ(d.GetVal(1, 1), 1);
        m.MaximumOfLayersToMatrix(&d, 0, 0, 0, 0, 0, 0, 0, 0, threads);
        EXPECT_EQ(d.GetVal(2, 1), -1e300);
        m.Fill(1e300);
        m.MinimumOfLayersToMatrix(&d, 0, 0, 0, 0, 0, 0, 0, 0, threads);
        EXPECT_EQ(d.GetVal(1, 1), 1e300);
        m.Fill(5);
        m.StdDevOfLayersToMatrix(&d, 0, 0, 0, 0, 0, 0, 0, 0, threads);
        EXPECT_EQ(d.GetVal(2, 1), 0);
    }
    FillPattern(m, 3, 2, 4, 5);
    for (const TAggregate op : std::initializer_list<TAggregate>{
             &TMat4D::MeanOfLayersToMatrix, &TMat4D::MaximumOfLayersToMatrix,
             &TMat4D::MinimumOfLayersToMatrix}) {
        TMatrix d;
        (m.*op)(&d, 2, 3, 0, 0, 2, 2, 1, 1, 2);
        EXPECT_EQ(CellsOf(d), (std::vector<double>{Pattern(2, 1, 2, 1), Pattern(2, 2, 2, 1),
                                                   Pattern(3, 1, 2, 1), Pattern(3, 2, 2, 1)}));
    }
    TMatrix d;
    m.StdDevOfLayersToMatrix(&d, 0, 0, 0, 0, 2, 2, 1, 1, 1);
    EXPECT_EQ(CellsOf(d), std::vector<double>(6, 0.0));
}
