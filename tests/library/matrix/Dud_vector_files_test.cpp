#include "Dud_vector.h"

#include "Dud_streams.h"
#include "TempDirTest.h"
#include "TestSupport.h"
#include "VectorTestSupport.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <vector>

namespace {

class VectorFiles : public TTempDirTest {
protected:
    // Attaches a counter of OnChange events to v.
    template <class V> void Count(V& v) {
        v.OnChange = [this](TObject*) { ++changes; };
    }

    int changes = 0;
};

// ---------------------------------------------------------------------------
// Stream block

// The stream block of elements 2..4 of (1, 2, 3, 4, 5).
QByteArray BlockOfTwoToFour() {
    TVector v;
    SetValues(v, {1, 2, 3, 4, 5});
    QBuffer* stream = nullptr;
    v.SaveToStream(stream, 2, 4);
    std::unique_ptr<QBuffer> owned(stream);
    return stream ? stream->data() : QByteArray();
}

TEST_F(VectorFiles, StreamBlockHoldsBoundsAndElementsAsExtendedReals) {
    const QByteArray block = BlockOfTwoToFour();
    ASSERT_EQ(block.size(), 50);
    EXPECT_EQ(block.left(10).toHex(' '), "00 00 00 00 00 00 00 80 00 40");
    EXPECT_EQ(block.mid(10, 10).toHex(' '), "00 00 00 00 00 00 00 80 01 40");
    EXPECT_EQ(block.mid(20, 10).toHex(' '), "00 00 00 00 00 00 00 80 00 40"); // element 2

    // An existing stream is written at its position.
    TVector one;
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    buffer.write("xy");
    QBuffer* stream = &buffer;
    one.SaveToStream(stream, 0, 0);
    EXPECT_EQ(stream, &buffer);
    EXPECT_EQ(buffer.data().size(), 2 + 30);
}

TEST_F(VectorFiles, StreamBlockLoadsOnlyIntoAVectorLongEnough) {
    QBuffer in;
    in.setData(BlockOfTwoToFour());
    in.open(QIODevice::ReadOnly);
    TVector v;
    SetValues(v, {9, 9, 9});
    Count(v);
    EXPECT_FALSE(v.LoadFromStream(&in, false));
    EXPECT_EQ(Values(v), (std::vector<double>{9, 9, 9}));
    EXPECT_EQ(changes, 1);

    in.seek(0);
    EXPECT_TRUE(v.LoadFromStream(&in, true));
    EXPECT_EQ(Values(v), (std::vector<double>{9, 2, 3, 4}));
    EXPECT_EQ(changes, 1 + 1 + 3 + 1); // resize, three elements, the end
}

TEST_F(VectorFiles, ShortStreamBlockKeepsWhatWasRead) {
    QBuffer in;
    in.setData(BlockOfTwoToFour().left(35));
    in.open(QIODevice::ReadOnly);
    TVector v;
    v.Resize(4);
    Count(v);
    EXPECT_FALSE(v.LoadFromStream(&in, false));
    EXPECT_EQ(Values(v), (std::vector<double>{0, 2, 0, 0}));
    EXPECT_EQ(changes, 2);

    // Bounds that cannot be read change nothing and fire nothing.
    QBuffer shortBounds;
    shortBounds.setData(BlockOfTwoToFour().left(15));
    shortBounds.open(QIODevice::ReadOnly);
    changes = 0;
    EXPECT_FALSE(v.LoadFromStream(&shortBounds, true));
    EXPECT_FALSE(v.LoadFromStream(nullptr, true));
    EXPECT_EQ(changes, 0);
}

TEST_F(VectorFiles, IntegerStreamBlockIsLittleEndianInt32) {
    TIntVector v;
    SetValues(v, {1, -2, 3});
    QBuffer out;
    out.open(QIODevice::ReadWrite);
    v.SaveToStream(static_cast<QIODevice*>(&out), 0, 0);
    EXPECT_EQ(out.data().toHex(' '), "01 00 00 00 03 00 00 00 01 00 00 00 fe ff ff ff 03 00 00 00");

    out.seek(0);
    TIntVector w;
    EXPECT_TRUE(w.LoadFromStream(&out, true));
    EXPECT_EQ(Values(w), (std::vector<std::int32_t>{1, -2, 3}));
}

TEST_F(VectorFiles, CorruptCountEndsAtTheFirstFailedRead) {
    // A block announcing elements -2^31 .. 1 but holding only two values.
    QBuffer in;
    in.open(QIODevice::ReadWrite);
    WriteLongintToStream(in, INT_MIN);
    WriteLongintToStream(in, 1);
    WriteLongintToStream(in, 5);
    WriteLongintToStream(in, 6);
    in.seek(0);
    TIntVector v;
    EXPECT_FALSE(v.LoadFromStream(&in, false));
    EXPECT_EQ(v.Elem(1), 0);
}

// ---------------------------------------------------------------------------
// Text file

TEST_F(VectorFiles, StoreOnFileWritesBoundsAndValueLines) {
    TVector v;
    SetValues(v, {1.5, -2, 1000});
    ASSERT_TRUE(v.StoreOnFile(1, 3, -1, Path("e.txt")));
    EXPECT_EQ(Content("e.txt"), "1 3\r\n 1.5000E+0000\r\n-2.0000E+0000\r\n 1.0000E+0003\r\n");
    ASSERT_TRUE(v.StoreOnFile(3, 1, 2, Path("f.txt")));
    EXPECT_EQ(Content("f.txt"), "1 3\r\n1.50\r\n-2.00\r\n1000.00\r\n");
    ASSERT_TRUE(v.StoreOnFile(-4, 2, -7, Path("low.txt")));
    EXPECT_EQ(Content("low.txt"), "1 2\r\n1.50\r\n-2.00\r\n");
    ASSERT_TRUE(v.StoreOnFile(2, 99, 30, Path("high.txt")));
    EXPECT_EQ(Content("high.txt"),
              "2 3\r\n-2.00000000000000000000\r\n1000.00000000000000000000\r\n");

    TVector w;
    SetValues(w, {123.456});
    ASSERT_TRUE(w.StoreOnFile(1, 1, -2, Path("wide.txt")));
    EXPECT_TRUE(Content("wide.txt").startsWith("1 1\r\n 1.23456000000000"));
    EXPECT_EQ(Content("wide.txt").size(), 5 + 26 + 2);

    TIntVector iv;
    SetValues(iv, {7, -12});
    ASSERT_TRUE(iv.StoreOnFile(2, -1, Path("i.txt")));
    EXPECT_EQ(Content("i.txt"), "1 2\r\n7\r\n-12\r\n");
}

TEST_F(VectorFiles, StoreOnFileReportsFailedWrites) {
    TVector v;
    EXPECT_FALSE(v.StoreOnFile(1, 1, 2, Path("no/such/dir/v.txt")));
    EXPECT_FALSE(v.StoreOnFile(1, 1, 2, dir.path())); // a directory
    TIntVector iv;
    EXPECT_FALSE(iv.StoreOnFile(1, 1, "/dev/full"));
    // A failed write leaves the older file whole.
    Write("keep.txt", "1 1\r\n5\r\n");
    QFile::setPermissions(Path("keep.txt"), QFile::ReadOwner);
    EXPECT_FALSE(iv.StoreOnFile(1, 1, Path("keep.txt")));
    EXPECT_EQ(Content("keep.txt"), "1 1\r\n5\r\n");
}

TEST_F(VectorFiles, LoadFromFileRestoresWhatStoreOnFileWrote) {
    TVector v;
    SetValues(v, {1.5, -2, 1000});
    ASSERT_TRUE(v.StoreOnFile(1, 3, -1, Path("e.txt")));

    TVector w;
    Count(w);
    EXPECT_FALSE(w.LoadFromFile(Path("e.txt"), false));
    EXPECT_EQ(Values(w), (std::vector<double>{0}));
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(w.LoadFromFile(Path("e.txt"), true));
    EXPECT_EQ(Values(w), (std::vector<double>{1.5, -2, 1000}));
    EXPECT_FALSE(w.IsEmpty());

    // Integers read reals and round halves to even.
    TIntVector iv;
    iv.Resize(2);
    EXPECT_TRUE(iv.LoadFromFile(Write("i.txt", "1 2\r\n2.5\r\n3.5\r\n"), false));
    EXPECT_EQ(Values(iv), (std::vector<std::int32_t>{2, 4}));
}

TEST_F(VectorFiles, LoadFromFileSkipsBadTokensAndReportsAnEarlyEnd) {
    TVector v;
    SetValues(v, {9, 9, 9, 9});
    EXPECT_TRUE(v.LoadFromFile(Write("bad.txt", "1 3\n1\nabc\n3\n"), false));
    EXPECT_EQ(Values(v), (std::vector<double>{1, 9, 3, 9}));

    SetValues(v, {9, 9, 9, 9});
    changes = 0;
    Count(v);
    EXPECT_FALSE(v.LoadFromFile(Write("short.txt", "2 4\r\n5\r\n6\r\n\r\n"), false));
    EXPECT_EQ(Values(v), (std::vector<double>{9, 5, 6, 9}));
    EXPECT_EQ(changes, 3);

    changes = 0;
    EXPECT_FALSE(v.LoadFromFile(Path("missing.txt"), true));
    EXPECT_FALSE(v.LoadFromFile(Write("empty.txt", ""), true));
    EXPECT_FALSE(v.LoadFromFile(Write("nobounds.txt", "x y\n1\n"), true));
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(Values(v), (std::vector<double>{9, 5, 6, 9}));
}

TEST_F(VectorFiles, AutoDetectReadsAPlainListOfNumbers) {
    const QString file = Write("plain.txt", "1.5\r\n\r\nabc\r\n2\r\n");
    TVector v;
    EXPECT_TRUE(v.LoadFromFile(file, true, true));
    EXPECT_EQ(Values(v), (std::vector<double>{1.5, 2}));

    SetValues(v, {9, 9, 9, 9});
    EXPECT_TRUE(v.LoadFromFile(file, false, true));
    EXPECT_EQ(Values(v), (std::vector<double>{1.5, 2, 0, 0}));

    EXPECT_FALSE(v.LoadFromFile(Path("missing.txt"), true, true));
    // Without AutoDetect the first line is the bounds line.
    EXPECT_TRUE(v.LoadFromFile(Write("bounds.txt", "1 1\n4\n"), false, false));
    EXPECT_EQ(v.Elem(1), 4);
}

} // namespace
