// TMat4D: life cycle, fills, checksum, addressing, copies as a whole,
// statistics and percentiles.

#include "Dud_matrix.h"
#include "MatrixTestSupport.h"

#include "RtlExceptions.h"
#include "RtlRandom.h"

#include <gtest/gtest.h>

#include <climits>
#include <limits>
#include <tuple>
#include <vector>

namespace {

using matrix_test::ZeroCrc;

using matrix_test::FillPattern;
using matrix_test::Size;

// A 1 x 1 x 1 x n matrix holding the values.
void Hold(TMat4D& m, const std::vector<double>& values) {
    m.Resize(1, 1, 1, static_cast<int>(values.size()));
    for (int t = 1; t <= static_cast<int>(values.size()); ++t)
        m.SetVal(1, 1, 1, t, values[static_cast<std::size_t>(t - 1)]);
}

} // namespace

TEST(Mat4DLife, NewMatrixSizesAndFills) {
    TMat4D m;
    int changes = 0;
    m.OnChange = [&changes](TObject*) { ++changes; };
    EXPECT_EQ(Size(m), 1111);
    EXPECT_EQ(m.Elem(1, 1, 1, 1), 0);
    EXPECT_EQ(m.Elem(1, 1, 1, 2), 0);
    EXPECT_EQ(m.CRCofData(), ZeroCrc);
    EXPECT_EQ(m.MemoryConsumed(), 8.0 / 1048576);
    m.SetElem(1, 1, 1, 1, 3);
    m.SetElem(1, 1, 1, 0, 3);
    EXPECT_EQ(m.Elem(1, 1, 1, 1), 3);
    m.SetNrOfTimeSlots(0);
    EXPECT_TRUE(m.Resize(1, 1, 1, 1));
    EXPECT_TRUE(m.Resize(2, 0, 1, 1));
    EXPECT_EQ(Size(m), 1111);
    EXPECT_EQ(changes, 0);

    FillPattern(m, 2, 2, 2, 2);
    changes = 0;
    m.Resize(3, 2, 3, 3);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(m.GetVal(2, 2, 2, 2), 2222);
    EXPECT_EQ(m.GetVal(2, 1, 2, 1), 2121);
    EXPECT_EQ(m.GetVal(3, 2, 2, 2), 0);
    EXPECT_EQ(m.GetVal(2, 2, 3, 2), 0);
    EXPECT_EQ(m.GetVal(2, 2, 2, 3), 0);
    EXPECT_EQ(m.MemoryConsumed(), 3.0 * 2 * 3 * 3 * 8 / 1048576);

    changes = 0;
    m.Fill(4);
    EXPECT_EQ(m.GetVal(3, 2, 3, 3), 4);
    m.Fill(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(m.GetVal(3, 2, 3, 3), 0);
    EXPECT_EQ(changes, 2); // Fill fires, unlike TMat3D's
    m.FillLayer(0, 5);
    m.FillLayer(4, 5);
    EXPECT_EQ(m.CRCofData(), [] {
        TMat4D z;
        z.Resize(3, 2, 3, 3);
        return z.CRCofData();
    }());
    m.FillLayer(2, 5);
    EXPECT_EQ(m.GetVal(3, 2, 2, 3), 5);
    EXPECT_EQ(m.GetVal(1, 1, 2, 1), 5);
    EXPECT_EQ(m.GetVal(1, 1, 1, 1), 0);
    EXPECT_EQ(changes, 2); // FillLayer fires nothing
    m.FillDiag(-1);
    EXPECT_EQ(m.GetVal(2, 2, 2, 2), -1);
    EXPECT_EQ(m.GetVal(3, 3, 3, 3), 0);
    EXPECT_EQ(changes, 3);

    SetRandSeed(7);
    m.FillRandomUniform(2, 4);
    SetRandSeed(7);
    for (int x = 1; x <= 3; ++x) // columns outer, time slots inner
        for (int y = 1; y <= 2; ++y)
            for (int z = 1; z <= 3; ++z)
                for (int t = 1; t <= 3; ++t)
                    EXPECT_EQ(m.GetVal(x, y, z, t), 2 + Random() * 2);
    m.FillRandomGauss(1, 0);
    EXPECT_EQ(m.GetVal(3, 2, 3, 3), 1);
    EXPECT_EQ(changes, 5);
}

TEST(Mat4DLife, AllocationFailureRaisesAndKeepsTheMatrix) {
    TMat4D m;
    m.SetName(QStringLiteral("Series"));
    FillPattern(m, 2, 1, 1, 2);
    int changes = 0;
    m.OnChange = [&changes](TObject*) { ++changes; };
    for (const int n : {INT_MAX, 1 << 16}) {
        try {
            m.Resize(n, n, n, n);
            ADD_FAILURE() << n;
        } catch (const EDudMatrixError& e) {
            EXPECT_EQ(e.Message(), "Component \"Series\": not enough memory on heap");
        }
    }
    EXPECT_EQ(Size(m), 2112);
    EXPECT_EQ(m.GetVal(2, 1, 1, 2), 2112);
    EXPECT_EQ(changes, 0);
}

TEST(Mat4DChecksum, SampledLayersAndProgress) {
    // The checksum of every third layer of ten is that of a matrix holding
    // only layers 3, 6 and 9.
    TMat4D m;
    FillPattern(m, 3, 2, 10, 2);
    TMat4D picked;
    picked.Resize(3, 2, 3, 2);
    for (int x = 1; x <= 3; ++x)
        for (int y = 1; y <= 2; ++y)
            for (int k = 1; k <= 3; ++k)
                for (int t = 1; t <= 2; ++t)
                    picked.SetVal(x, y, k, t, m.GetVal(x, y, 3 * k, t));
    std::vector<int> percents;
    m.OnPercentDone = [&percents](TObject*, int p) { percents.push_back(p); };
    EXPECT_EQ(m.CRCofData(3), picked.CRCofData());
    EXPECT_EQ(percents, (std::vector<int>{17, 33, 50, 67, 83, 100}));
    EXPECT_NE(m.CRCofData(3), m.CRCofData());

    // Five on three layers is limited to 1: every layer.
    TMat4D three;
    FillPattern(three, 2, 2, 3, 1);
    EXPECT_EQ(three.CRCofData(5), three.CRCofData(1));
    // With one time slot the cells are met as TMat3D meets them.
    TMat3D cube;
    cube.Resize(2, 2, 3);
    for (int x = 1; x <= 2; ++x)
        for (int y = 1; y <= 2; ++y)
            for (int z = 1; z <= 3; ++z)
                cube.SetVal(x, y, z, three.GetVal(x, y, z, 1));
    EXPECT_EQ(three.CRCofData(), cube.CRCofData());
}

TEST(Mat4DAddressing, LinearAddressesOfOneTimeSlot) {
    TMat4D m;
    m.Resize(4, 3, 5, 1);
    struct Case {
        int ix, iy, il, addr;
    };
    for (const Case k : {Case{1, 1, 1, 0}, Case{1, 1, 2, 1}, Case{2, 1, 1, 5}, Case{1, 2, 1, 20},
                         Case{4, 3, 5, 59}, Case{5, 1, 1, -1}, Case{1, 1, 0, -1}}) {
        EXPECT_EQ(m.Lin3DAddr(k.ix, k.iy, k.il), k.addr) << k.ix << k.iy << k.il;
        int x = 0, y = 0, l = 0;
        if (k.addr >= 0) {
            EXPECT_TRUE(m.ConvertLinTo3DAddr(k.addr, x, y, l));
            EXPECT_EQ(std::make_tuple(x, y, l), std::make_tuple(k.ix, k.iy, k.il));
        }
    }
    int x = 9, y = 9, l = 9;
    EXPECT_FALSE(m.ConvertLinTo3DAddr(60, x, y, l));
    EXPECT_FALSE(m.ConvertLinTo3DAddr(-1, x, y, l));
    EXPECT_EQ(std::make_tuple(x, y, l), std::make_tuple(9, 9, 9));
}

TEST(Mat4DCopies, AssignTakesTheHandlersCloneDoesNot) {
    TMat4D src;
    FillPattern(src, 2, 3, 1, 2);
    src.SetDataID(QStringLiteral("src"));
    int srcChanges = 0;
    src.OnChange = [&srcChanges](TObject*) { ++srcChanges; };
    src.OnPercentDone = [](TObject*, int) {};

    TMat4D a;
    a.Assign(&src);
    EXPECT_EQ(Size(a), 2312);
    EXPECT_EQ(a.CRCofData(), src.CRCofData());
    EXPECT_EQ(a.DataID(), "src");
    EXPECT_EQ(srcChanges, 0);
    a.Fill(1); // fires src's handler, now a's too
    EXPECT_EQ(srcChanges, 1);
    EXPECT_TRUE(static_cast<bool>(a.OnPercentDone));

    TMat4D c;
    c.SetDataID(QStringLiteral("own"));
    c.Clone(&src);
    EXPECT_EQ(c.CRCofData(), src.CRCofData());
    EXPECT_EQ(c.DataID(), "own");
    EXPECT_FALSE(static_cast<bool>(c.OnChange));
    c.Fill(1);
    EXPECT_EQ(srcChanges, 1);

    TMat3D cube;
    EXPECT_THROW(c.Assign(&cube), EConvertError);
    EXPECT_THROW(cube.Assign(&c), EConvertError);
}

class Mat4DStats : public matrix_test::MathHooksTest {};

TEST_F(Mat4DStats, MomentsSumsAndCounts) {
    struct Case {
        std::vector<double> values;
        double mean, variance;
    };
    TMat4D m;
    for (const Case& k :
         {Case{{1, 3}, 2, 1}, Case{{1, 2, 3}, 2, 1}, Case{{1, 2, 3, 4}, 2.5, 5.0 / 3}}) {
        Hold(m, k.values);
        double mean = 0, variance = 0;
        m.MeanVar(0, 0, 0, 0, 0, 0, 0, 0, mean, variance);
        EXPECT_EQ(mean, k.mean);
        EXPECT_DOUBLE_EQ(variance, k.variance);
    }
    EXPECT_EQ(m.CountValues(0, 0, 0, 0, 0, 0, 0, 0, 2, 3), 2);
    EXPECT_EQ(m.Sum(0, 0, 0, 0, 0, 0, 2, 3), 5);
    EXPECT_EQ(m.SquaredSum(0, 0, 0, 0, 0, 0, 0, 0), 30);

    // Values far from zero keep their spread.
    Hold(m, {1e9 + 1, 1e9 + 2, 1e9 + 3});
    double mean = 0, variance = 0;
    m.MeanVar(0, 0, 0, 0, 0, 0, 0, 0, mean, variance);
    EXPECT_EQ(variance, 1);

    // Blocks: the sum of a block equals the sum of its cells; ProcStat steps
    // once per Trunc(c r / 100) + 1 (column, row) pairs.
    FillPattern(m, 10, 12, 3, 2);
    double ref = 0;
    for (int t = 1; t <= 2; ++t)
        for (int z = 2; z <= 3; ++z)
            for (int y = 1; y <= 12; ++y)
                for (int x = 3; x <= 7; ++x)
                    ref += m.GetVal(x, y, z, t);
    ProcStat = 0;
    EXPECT_EQ(m.Sum(7, 3, 0, 0, 3, 2, 0, 0), ref);
    EXPECT_EQ(ProcStat.load(), 60);
    ProcStat = 0;
    double lo = 0, hi = 0;
    m.MinMax(0, 0, 0, 0, 0, 0, 0, 0, lo, hi);
    EXPECT_EQ(ProcStat.load(), 60); // 120 pairs, a step every 2
    EXPECT_EQ(lo, 1111);
    EXPECT_EQ(hi, 10000 + 1200 + 32);
    m.Fill(1e300);
    m.MinMax(0, 0, 0, 0, 0, 0, 0, 0, lo, hi);
    EXPECT_EQ(lo, 1e300);
}

TEST_F(Mat4DStats, FindTakesTheFirstCellColumnsOuter) {
    TMat4D m;
    m.Resize(2, 2, 2, 2);
    m.SetVal(2, 1, 1, 1, 5);
    m.SetVal(1, 2, 2, 2, 7); // met first: column 1 before column 2
    int x, y, z, t;
    m.Find(0, 0, 0, 0, 0, 0, 0, 0, 6, x, y, z, t);
    EXPECT_EQ(std::make_tuple(x, y, z, t), std::make_tuple(1, 2, 2, 2));
    m.SetVal(1, 1, 1, 2, 5); // the same column: row 1 first
    m.Find(0, 0, 0, 0, 0, 0, 0, 0, 6, x, y, z, t);
    EXPECT_EQ(std::make_tuple(x, y, z, t), std::make_tuple(1, 1, 1, 2));
    m.Find(0, 0, 0, 0, 0, 0, 0, 0, 6.5, x, y, z, t);
    EXPECT_EQ(std::make_tuple(x, y, z, t), std::make_tuple(1, 2, 2, 2));
}

TEST_F(Mat4DStats, PercentilesWhateverTheDraws) {
    TMat4D m;
    m.SetName(QStringLiteral("Series"));
    std::vector<double> four{4, 2, 1, 3};
    Hold(m, four);
    for (const auto& [prob, expected] : std::vector<std::pair<double, double>>{
             {90, 4}, {50, 3}, {100, 4}, {0, 1}, {150, 4}, {-3, 1}})
        EXPECT_EQ(m.Percentile(prob, 0, 0, 0, 0, 0, 0, 0, 0), expected) << prob;

    // 90 cells 0 and 10 cells 5, and the other way round, in a 4-D block.
    m.Resize(5, 4, 5, 1);
    for (const bool fivesFirst : {false, true}) {
        for (int i = 0; i < 100; ++i)
            m.SetVal(1 + i % 5, 1 + i / 5 % 4, 1 + i / 20, 1, (i < 90) == fivesFirst ? 5.0 : 0.0);
        for (std::uint32_t seed = 1; seed <= 40; ++seed) {
            SetRandSeed(seed);
            if (fivesFirst) {
                EXPECT_EQ(m.Percentile(5, 0, 0, 0, 0, 0, 0, 0, 0), 0) << seed;
                EXPECT_EQ(m.Percentile(50, 0, 0, 0, 0, 0, 0, 0, 0), 5) << seed;
            } else {
                EXPECT_EQ(m.Percentile(50, 0, 0, 0, 0, 0, 0, 0, 0), 0) << seed;
                EXPECT_EQ(m.Percentile(95, 0, 0, 0, 0, 0, 0, 0, 0), 5) << seed;
            }
        }
    }
    EXPECT_EQ(m.Percentile(50, 0, 0, 0, 0, 0, 0, 0, 0, 500),
              m.Percentile(50, 0, 0, 0, 0, 0, 0, 0, 0));
    m.Fill(2);
    EXPECT_EQ(m.Percentile(50, 0, 0, 0, 0, 0, 0, 0, 0, 30), 2);
    try {
        m.Percentile(50, 0, 0, 0, 0, 0, 0, 0, 0, -4);
        ADD_FAILURE();
    } catch (const EDudMatrixError& e) {
        EXPECT_EQ(e.Message(), "Component \"Series\": not enough memory on heap");
    }
}
