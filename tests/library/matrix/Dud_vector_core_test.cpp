#include "Dud_vector.h"
#include "Dud_vector_detail.h"

#include "TestSupport.h"
#include "VectorTestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace {

// Counts the OnChange events of a vector.
struct ChangeCounter {
    int count = 0;
    template <class V> void Attach(V& v) {
        v.OnChange = [this](TObject*) { ++count; };
    }
};

template <class V> class VectorBoth : public ::testing::Test {};
using BothKinds = ::testing::Types<TVector, TIntVector>;
TYPED_TEST_SUITE(VectorBoth, BothKinds);

// ---------------------------------------------------------------------------
// Construction, elements and size

TYPED_TEST(VectorBoth, NewVectorHasOneZeroElementAndIgnoresOutsideIndices) {
    TypeParam v;
    ChangeCounter changes;
    changes.Attach(v);
    EXPECT_EQ(v.NrOfElem(), 1);
    EXPECT_EQ(v.Elem(1), 0);
    EXPECT_TRUE(v.IsEmpty());
    EXPECT_EQ(v.Elem(0), 0);
    EXPECT_EQ(v.Elem(2), 0);
    v.SetElem(2, 7);
    v.SetElem(0, 7);
    v.SetElem(INT_MIN, 7);
    EXPECT_EQ(v.Elem(1), 0);
    EXPECT_EQ(v.NrOfElem(), 1);
    EXPECT_TRUE(v.IsEmpty());
    EXPECT_EQ(changes.count, 0);
    v.SetElem(1, 7);
    EXPECT_EQ(v.Elem(1), 7);
    EXPECT_FALSE(v.IsEmpty());
    EXPECT_EQ(changes.count, 1);
}

TYPED_TEST(VectorBoth, SizeChangesKeepTheFirstElementsAndZeroNewOnes) {
    With<TypeParam> v{1, 2, 3};
    ChangeCounter changes;
    changes.Attach(v);
    v.SetNrOfElem(0);
    v.SetNrOfElem(-5);
    EXPECT_FALSE(v.Resize(0));
    EXPECT_TRUE(v.Resize(3));
    EXPECT_EQ(v.NrOfElem(), 3);
    EXPECT_EQ(changes.count, 0);
    EXPECT_TRUE(v.Resize(5));
    EXPECT_EQ(Values(v), (std::vector<typename TypeParam::TElem>{1, 2, 3, 0, 0}));
    v.SetNrOfElem(2);
    EXPECT_EQ(Values(v), (std::vector<typename TypeParam::TElem>{1, 2}));
    EXPECT_EQ(changes.count, 2);
}

TEST(Vector, MakeValidElemRange) {
    TVector v;
    v.Resize(8);
    const struct {
        int lo, hi, wantLo, wantHi;
    } cases[] = {{0, 0, 1, 8}, {7, 2, 2, 7}, {-3, 99, 1, 8},
                 {0, 3, 1, 3}, {5, 0, 1, 5}, {9, 9, 8, 8}};
    for (const auto& c : cases) {
        int lo = c.lo, hi = c.hi;
        v.MakeValidElemRange(lo, hi);
        EXPECT_EQ(lo, c.wantLo) << c.lo << ", " << c.hi;
        EXPECT_EQ(hi, c.wantHi) << c.lo << ", " << c.hi;
    }
}

// ---------------------------------------------------------------------------
// Memory

struct FailingAllocator {
    FailingAllocator() {
        dud_detail::VectorCalloc = [](std::size_t, std::size_t) -> void* { return nullptr; };
    }
    ~FailingAllocator() { dud_detail::VectorCalloc = std::calloc; }
};

TEST(Vector, ExhaustedHeapRaisesAndKeepsTheVector) {
    TVector v;
    v.SetName("V");
    v.Resize(3);
    v.Fill(2);
    {
        FailingAllocator failing;
        try {
            v.Resize(10);
            FAIL() << "no exception";
        } catch (const EDudVectorError& e) {
            EXPECT_EQ(e.Message(), "Component \"V\": not enough memory");
        }
        try {
            TIntVector w;
            FAIL() << "no exception";
        } catch (const EDudVectorError& e) {
            EXPECT_EQ(e.Message(), "Component \"\": not enough memory on heap");
        }
    }
    EXPECT_EQ(Values(v), (std::vector<double>{2, 2, 2}));
}

// ---------------------------------------------------------------------------
// Copies

TEST(Vector, CopyFromPlacesTheSourceRangeAndDropsWhatFallsBeyond) {
    const With<TVector> src{1, 2, 3, 4, 5, 6};
    TVector dest;
    dest.Resize(12);
    ChangeCounter changes;
    changes.Attach(dest);
    dest.CopyFrom(&src, 5, 2, 10);
    EXPECT_EQ(Values(dest), (std::vector<double>{0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 3, 4}));
    EXPECT_EQ(changes.count, 4);  // three stores and the final event
    dest.CopyFrom(&src, 0, 0, 1); // (0, 0) is element 1 alone here
    EXPECT_EQ(dest.Elem(1), 1);
    EXPECT_EQ(dest.Elem(2), 0);
    dest.CopyFrom(nullptr, 1, 6, 1);
    EXPECT_EQ(changes.count, 6);
}

TEST(Vector, AssignCopiesHandlersAndIsEmptyButCloneDoesNot) {
    With<TVector> src{1, 2, 3};
    int srcChanges = 0;
    src.OnChange = [&](TObject*) { ++srcChanges; };
    src.SetIsEmpty(true);

    TVector assigned;
    assigned.Assign(&src);
    EXPECT_EQ(Values(assigned), (std::vector<double>{1, 2, 3}));
    EXPECT_TRUE(assigned.IsEmpty());
    EXPECT_EQ(srcChanges, 0); // Assign fires nothing
    assigned.SetVal(1, 9);
    EXPECT_EQ(srcChanges, 1); // but the copied handler now serves the copy

    TVector cloned;
    ChangeCounter changes;
    changes.Attach(cloned);
    srcChanges = 0;
    cloned.Clone(&src);
    EXPECT_EQ(Values(cloned), (std::vector<double>{1, 2, 3}));
    EXPECT_FALSE(cloned.IsEmpty());
    EXPECT_EQ(changes.count, 1 + 3 + 1); // resize, one per element, the end
    EXPECT_EQ(srcChanges, 0);

    TIntVector other;
    EXPECT_THROW(other.Assign(&src), EConvertError);
}

TEST(Vector, ArraysAndFilling) {
    With<TVector> v{1, 2, 3, 4};
    TDoubleArray a;
    v.CopyToArray(a, 3, 9);
    EXPECT_EQ(a, (TDoubleArray{3, 4}));
    ChangeCounter changes;
    changes.Attach(v);
    v.CopyFromArray({7, 8, 9}, 3);
    EXPECT_EQ(Values(v), (std::vector<double>{1, 2, 7, 8}));
    EXPECT_EQ(changes.count, 2); // per stored element, no final event
    v.Clear();
    EXPECT_TRUE(v.IsEmpty());
    EXPECT_EQ(Values(v), (std::vector<double>{0, 0, 0, 0}));
    v.Fill(2.5);
    EXPECT_FALSE(v.IsEmpty());
    EXPECT_EQ(Values(v), (std::vector<double>{2.5, 2.5, 2.5, 2.5}));
    v.FillRandomUniform(-1, 3);
    for (const double x : Values(v)) {
        EXPECT_GE(x, -1);
        EXPECT_LT(x, 3);
    }
    EXPECT_EQ(changes.count, 5);
}

// ---------------------------------------------------------------------------
// Checksum

TEST(Vector, CRCofDataHasOneRegisterPerByteLane) {
    TVector v;
    EXPECT_EQ(v.CRCofData(), QString("D202EF8D").repeated(8));
    TIntVector iv;
    EXPECT_EQ(iv.CRCofData(), QString("D202EF8D").repeated(4));

    // Element 1.0 is 00 .. 00 F0 3F: lanes 0..5 see a zero byte, lane 6 0xF0, lane 7 0x3F.
    v.SetVal(1, 1.0);
    const QString crc = v.CRCofData();
    EXPECT_EQ(crc.left(48), QString("D202EF8D").repeated(6));
    EXPECT_NE(crc.mid(48, 8), "D202EF8D");
    EXPECT_EQ(crc.size(), 64);

    const With<TVector> a{1, 2, 3};
    With<TVector> b{1, 2, 3};
    EXPECT_EQ(a.CRCofData(), b.CRCofData());
    b.SetVal(3, 3.0000001);
    EXPECT_NE(a.CRCofData(), b.CRCofData());
}

// ---------------------------------------------------------------------------
// Arithmetic and messages

TEST(Vector, LengthMismatchesRaiseTheirMessages) {
    With<TVector> a{1, 2, 3};
    const With<TVector> b{1, 2, 3, 4};
    const QString dims = "Component \"V\": vectors have different dimensions";
    const auto message = [](auto f) {
        try {
            f();
        } catch (const EDudVectorError& e) {
            return e.Message();
        }
        return QString("no exception");
    };
    EXPECT_EQ(message([&] { a.Add(&b); }), dims);
    EXPECT_EQ(message([&] { a.Subtract(&b); }), dims);
    EXPECT_EQ(message([&] { a.DotProduct(&b); }), dims);
    EXPECT_EQ(message([&] { a.EuclideanDistance(&b); }),
              "EuclideanDistance: dimensions of vectors do not match");
    EXPECT_EQ(Values(a), (std::vector<double>{1, 2, 3}));

    TVector zero;
    zero.Resize(2);
    EXPECT_EQ(message([&] { zero.SetLeng(10); }), "vector has zero length");
    With<TVector> v{3, 4};
    v.SetLeng(10);
    EXPECT_EQ(Values(v), (std::vector<double>{6, 8}));
    EXPECT_DOUBLE_EQ(v.Leng(), 10);

    With<TIntVector> ia{1, 2};
    const With<TIntVector> ib{1, 2, 3};
    EXPECT_EQ(message([&] { ia.Add(&ib); }), dims);
}

TEST(Vector, ElementWiseArithmeticAndProducts) {
    With<TVector> a{1, 2, 3};
    const With<TVector> b{4, 5, 6};
    EXPECT_EQ(a.DotProduct(&b), 32);
    EXPECT_EQ(a.DotProduct(nullptr), 0);
    const With<TVector> origin{0, 0};
    const With<TVector> p34{3, 4};
    EXPECT_DOUBLE_EQ(origin.EuclideanDistance(&p34), 5);
    EXPECT_EQ((With<TVector>{1, 1, 1}.Correlate(&a, 1)), 5);
    EXPECT_EQ((With<TVector>{1, 1, 1}.Correlate(&a, -1)), 3);
    EXPECT_EQ((With<TVector>{1, 1, 1}.Correlate(&a, INT_MAX)), 0);
    a.Add(&b);
    EXPECT_EQ(Values(a), (std::vector<double>{5, 7, 9}));
    a.Subtract(&b);
    a.SMult(-2);
    EXPECT_EQ(Values(a), (std::vector<double>{-2, -4, -6}));
    a.AbsVal();
    EXPECT_EQ(Values(a), (std::vector<double>{2, 4, 6}));
}

TEST(IntVector, SumsAndProductsWrapInThirtyTwoBits) {
    With<TIntVector> a{INT_MAX, INT_MIN, 65536};
    const With<TIntVector> one{1, -1, 65536};
    EXPECT_EQ(a.Sum(1, 2), -1);
    EXPECT_EQ(a.DotProduct(&one), INT_MIN + INT_MAX + 0); // 65536 * 65536 wraps to 0
    a.Add(&one);
    EXPECT_EQ(Values(a), (std::vector<std::int32_t>{INT_MIN, INT_MAX, 131072}));
    a.AbsVal();
    EXPECT_EQ(a.Elem(1), INT_MIN);
    a.SMult(2);
    EXPECT_EQ(Values(a), (std::vector<std::int32_t>{0, -2, 262144}));
    EXPECT_EQ((With<TIntVector>{3, 4}.Leng()), 5);
}

TEST(Vector, FindAndSortedSearch) {
    EXPECT_EQ((With<TVector>{1, 2, 3, 2}.Find(0, 0, 2.5)), 2);
    EXPECT_EQ((With<TVector>{1, 2, 3, 2}.Find(3, 4, 2.5)), 3);
    EXPECT_EQ((With<TVector>{1, 2, 3}.FindInSortedVector(true, 2.5)), 3);
    EXPECT_EQ((With<TVector>{1, 2, 3, 4, 5}.FindInSortedVector(true, 4)), 4);
    EXPECT_EQ((With<TVector>{1, 2, 3, 4, 5}.FindInSortedVector(true, 99)), 5);
    EXPECT_EQ((With<TVector>{5, 4, 3, 2, 1}.FindInSortedVector(false, 1.2)), 5);
    EXPECT_EQ((With<TVector>{7}.FindInSortedVector(true, -3)), 1);

    const With<TIntVector> iv{3, 7, 7};
    EXPECT_EQ(iv.FindExact(0, 0, 7), 2);
    EXPECT_EQ(iv.FindExact(0, 0, 8), 0);
    EXPECT_EQ((With<TIntVector>{3, 7, 9}.Find(0, 0, 8)), 2);
    EXPECT_EQ((With<TIntVector>{INT_MIN, INT_MAX}.Find(0, 0, INT_MAX - 1)), 2);
    EXPECT_EQ((With<TIntVector>{1, 2, 3}.FindInSortedVector(true, 2)), 2);
}

} // namespace
