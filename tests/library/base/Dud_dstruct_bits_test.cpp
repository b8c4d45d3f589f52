#include "Dud_dstruct.h"

#include "RtlRandom.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <climits>

TEST(TBitFld, NewFieldAndBitBounds) {
    TBitFld f;
    EXPECT_EQ(f.Size(), 1000);
    EXPECT_EQ(f.CountTrueBits(), 0);
    EXPECT_EQ(f.FirstTrueBit(), -1);
    f.SetBit(1000, true);
    f.SetBit(1001, true);
    f.SetBit(-1, true);
    EXPECT_TRUE(f.Bit(1000));
    EXPECT_FALSE(f.GetBit(1001));
    EXPECT_EQ(f.CountTrueBits(), 1);
    EXPECT_EQ(f.FirstTrueBit(), 1000);
    f.SetBit(13, true);
    EXPECT_EQ(f.FirstTrueBit(), 13);
    f.ToggleBit(13);
    f.ToggleBit(1001);
    EXPECT_EQ(f.FirstTrueBit(), 1000);
}

TEST(TBitFld, SetSizeKeepsBitsAndIgnoresBadValues) {
    TBitFld f;
    f.SetBit(5, true);
    for (int bad : {0, -3, 1000}) {
        f.SetSize(bad);
        EXPECT_EQ(f.Size(), 1000);
        EXPECT_TRUE(f.Bit(5));
    }
    f.SetSize(9);
    EXPECT_EQ(f.CountTrueBits(), 1);
    // Bits above Size stay outside the field after a whole-byte operation.
    f.Invert();
    EXPECT_EQ(f.CountTrueBits(), 9);
    f.Clear();
    EXPECT_EQ(f.CountTrueBits(), 0);
    f.Invert();
    EXPECT_EQ(f.CountTrueBits(), 10);
    // Growth shows no bits stored above the old Size: the added ones start clear.
    f.SetSize(15);
    EXPECT_EQ(f.CountTrueBits(), 10);
    f.SetSize(16);
    EXPECT_EQ(f.CountTrueBits(), 10);
    EXPECT_FALSE(f.Bit(16));
}

TEST(TBitFld, GrowthAddsClearBits) {
    TBitFld f;
    f.SetSize(9);
    f.Invert();
    f.SetSize(20);
    for (int i = 10; i <= 20; ++i)
        EXPECT_FALSE(f.Bit(i)) << i;
    EXPECT_EQ(f.CountTrueBits(), 10);

    // Across byte boundaries, after a shrink that left set bits in storage.
    SetRandSeed(7);
    f.SetSize(40);
    f.RandomFill(41);
    f.SetSize(13);
    f.SetSize(64);
    EXPECT_EQ(f.CountTrueBits(), 14);
    EXPECT_EQ(f.FirstTrueBit(), 0);
    for (int i = 14; i <= 64; ++i)
        EXPECT_FALSE(f.Bit(i)) << i;
}

TEST(TBitFld, CombineWithByOperation) {
    struct Case {
        TLogicOp op;
        bool expect[4]; // own/other = 00, 01, 10, 11
    };
    const Case cases[] = {
        {loAND, {false, false, false, true}}, {loOR, {false, true, true, true}},
        {loXOR, {false, true, true, false}},  {loANDNot, {false, false, true, false}},
        {loORNot, {true, false, true, true}}, {loXORNot, {true, false, false, true}},
    };
    for (const auto& c : cases) {
        TBitFld a, b;
        a.SetSize(3);
        b.SetSize(3);
        a.SetBit(2, true);
        a.SetBit(3, true);
        b.SetBit(1, true);
        b.SetBit(3, true);
        a.CombineWith(&b, c.op);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(a.Bit(i), c.expect[i]) << "op " << c.op << " bit " << i;
    }
    TBitFld a, other;
    a.SetBit(7, true);
    other.SetSize(999);
    a.CombineWith(&other, loXORNot);
    EXPECT_EQ(a.CountTrueBits(), 1);
}

TEST(TBitFld, MakeListOfBits) {
    TBitFld f;
    f.SetSize(9);
    TIntArray list{42};
    f.MakeListOfBits(list, false);
    EXPECT_EQ(list, (TIntArray{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    f.SetBit(3, true);
    f.SetBit(9, true);
    f.MakeListOfBits(list, true);
    EXPECT_EQ(list, (TIntArray{3, 9}));
}

TEST(TBitFld, RandomFill) {
    SetRandSeed(1234);
    TBitFld f;
    f.SetSize(100);
    f.RandomFill(100.0);
    EXPECT_EQ(f.CountTrueBits(), 101);
    f.RandomFill(0.0);
    EXPECT_EQ(f.CountTrueBits(), 0);
    f.RandomFill(250.0);
    EXPECT_EQ(f.CountTrueBits(), 101);
    for (int n : {1, 30, 50}) {
        f.RandomFill(n);
        EXPECT_EQ(f.CountTrueBits(), n);
    }
    f.RandomFill(80);
    EXPECT_EQ(f.CountTrueBits(), 80);
    f.RandomFill(-5);
    EXPECT_EQ(f.CountTrueBits(), 0);
    f.RandomFill(50.0); // round(0.5 * 101), halves to even
    EXPECT_EQ(f.CountTrueBits(), 50);
}

TEST(TBitFld, RandomFillSetsExactlyNBits) {
    SetRandSeed(99);
    TBitFld f; // Size 1000: 1001 bits
    const std::pair<int, int> cases[] = {{0, 0},       {1, 1},       {499, 499},
                                         {500, 500},   {501, 501},   {700, 700},
                                         {1000, 1000}, {1001, 1001}, {5000, 1001}};
    for (const auto& [n, expected] : cases) {
        f.RandomFill(n);
        EXPECT_EQ(f.CountTrueBits(), expected) << n;
    }
}

TEST(TBitFld, AssignAndClone) {
    TBitFld a, b;
    a.SetSize(20);
    a.SetBit(20, true);
    b.Assign(&a);
    EXPECT_EQ(b.Size(), 20);
    EXPECT_TRUE(b.Bit(20));
    TBitFld c;
    c.Clone(nullptr);
    EXPECT_EQ(c.Size(), 1000);
    c.Clone(&a);
    EXPECT_EQ(c.Size(), 20);
    EXPECT_EQ(c.CountTrueBits(), 1);
    TByteMatrix m;
    EXPECT_THROW(c.Assign(&m), EConvertError);
}

TEST(TByteMatrix, ResizeAndAccess) {
    TByteMatrix m;
    int changes = 0;
    m.OnChange = [&](TObject*) { ++changes; };
    EXPECT_EQ(m.NrOfColumns(), 1);
    EXPECT_EQ(m.NrOfRows(), 1);
    EXPECT_EQ(m.Byte(1, 1), 0);
    EXPECT_FALSE(m.Resize(0, 5));
    EXPECT_FALSE(m.Resize(1, 1));
    EXPECT_EQ(changes, 0);
    m.SetByte(1, 1, 7);
    EXPECT_EQ(changes, 1);
    EXPECT_TRUE(m.Resize(3, 2));
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(m.Byte(1, 1), 7);
    EXPECT_EQ(m.Byte(3, 2), 0);
    m.SetByte(3, 2, 9);
    m.SetNrRows(0);
    EXPECT_EQ(m.NrOfRows(), 1);
    EXPECT_EQ(m.Byte(1, 1), 7);
    changes = 0;
    for (auto [c, r] : {std::pair{0, 1}, {1, 0}, {4, 1}, {1, 2}}) {
        m.SetByte(c, r, 1);
        m.SetBit(c, r, 0, true);
        m.ToggleBit(c, r, 0);
        EXPECT_EQ(m.GetByte(c, r), 0);
    }
    EXPECT_EQ(changes, 0);
}

TEST(TByteMatrix, Bits) {
    TByteMatrix m;
    m.SetBit(1, 1, 7, true);
    EXPECT_EQ(m.GetByte(1, 1), 128);
    EXPECT_TRUE(m.Bit(1, 1, 7));
    EXPECT_FALSE(m.GetBit(1, 1, 8));
    m.SetBit(1, 1, 8, true);
    m.SetBit(1, 1, -1, true);
    m.ToggleBit(1, 1, 0);
    EXPECT_EQ(m.GetByte(1, 1), 129);
    m.SetBit(1, 1, 7, false);
    EXPECT_EQ(m.GetByte(1, 1), 1);
}

TEST(TByteMatrix, MirrorAndFill) {
    TByteMatrix m;
    m.Resize(3, 3);
    for (int c = 1; c <= 3; ++c)
        for (int r = 1; r <= 3; ++r)
            m.SetByte(c, r, static_cast<std::uint8_t>(10 * c + r));
    m.MirrorRows();
    EXPECT_EQ(m.Byte(1, 1), 13);
    EXPECT_EQ(m.Byte(2, 2), 22);
    EXPECT_EQ(m.Byte(3, 3), 31);
    m.MirrorRows();
    m.MirrorColumns();
    EXPECT_EQ(m.Byte(1, 1), 31);
    EXPECT_EQ(m.Byte(2, 3), 23);
    EXPECT_EQ(m.Byte(3, 2), 12);
    int changes = 0;
    m.OnChange = [&](TObject*) { ++changes; };
    m.Resize(1, 3);
    m.MirrorColumns();
    m.Fill(5);
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(m.Byte(1, 3), 5);
}

TEST(TByteMatrix, CombineWithAndAssign) {
    TByteMatrix a, b;
    a.Resize(2, 1);
    b.Resize(2, 1);
    a.Fill(0xFF);
    b.SetByte(2, 1, 0x0F);
    int changes = 0;
    a.OnChange = [&](TObject*) { ++changes; };
    a.CombineWith(&b, loANDNot);
    EXPECT_EQ(a.Byte(1, 1), 0xFF);
    EXPECT_EQ(a.Byte(2, 1), 0xF0);
    EXPECT_EQ(changes, 0);
    TByteMatrix other;
    a.CombineWith(&other, loAND);
    EXPECT_EQ(a.Byte(1, 1), 0xFF);

    TByteMatrix c;
    c.Assign(&a);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(c.NrOfColumns(), 2);
    EXPECT_EQ(c.Byte(2, 1), 0xF0);
    c.SetByte(1, 1, 0); // the handler was taken along
    EXPECT_EQ(changes, 1);
}

TEST(TByteMatrix, ResizeBeyondMemoryKeepsMatrix) {
    TByteMatrix m;
    m.SetName(QStringLiteral("mask"));
    m.SetByte(1, 1, 3);
    try {
        m.Resize(INT_MAX, INT_MAX);
        FAIL() << "no error";
    } catch (const EDudDStructError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Component \"mask\": not enough memory on heap"));
    }
    EXPECT_EQ(m.NrOfColumns(), 1);
    EXPECT_EQ(m.Byte(1, 1), 3);
}
