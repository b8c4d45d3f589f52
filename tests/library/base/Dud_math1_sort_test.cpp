#include "Dud_math1.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <random>

namespace {

// Resets the progress hooks around each test.
class Math1Sort : public ::testing::Test {
protected:
    void SetUp() override { ProcStat = 0; }
    void TearDown() override {
        ProcStat = 0;
        MathFeedBackProc = nullptr;
    }
};

template <class T> std::vector<T> RandomValues(size_t n, unsigned seed) {
    std::mt19937 gen(seed);
    std::uniform_int_distribution<int> dist(-500, 500); // with many repeated keys
    std::vector<T> v(n);
    for (T& x : v)
        x = static_cast<T>(dist(gen)) / T(4);
    return v;
}

template <class T> void ExpectSortsLikeStdSort(size_t n) {
    for (const bool ascending : {true, false}) {
        std::vector<T> v = RandomValues<T>(n, static_cast<unsigned>(n));
        std::vector<T> expected = v;
        if (ascending)
            std::sort(expected.begin(), expected.end());
        else
            std::sort(expected.begin(), expected.end(), std::greater<>());
        SortArray(v, ascending);
        EXPECT_EQ(v, expected) << n << (ascending ? " ascending" : " descending");
    }
}

} // namespace

TEST_F(Math1Sort, TypedFormsSortLikeStdSort) {
    for (const size_t n : {0, 1, 2, 3, 10, 100, 1001}) {
        ExpectSortsLikeStdSort<double>(n);
        ExpectSortsLikeStdSort<float>(n);
        ExpectSortsLikeStdSort<std::int32_t>(n);
    }
    std::vector<double> v{3, 1, 2};
    SortArray(v, false);
    EXPECT_EQ(v, (std::vector<double>{3, 2, 1}));
}

TEST_F(Math1Sort, PassesFollowTheGapSequence) {
    // Ordered data still takes every gap of the sequence 76, 58, ..., 2, 1:
    // 13 passes, each reported once.
    std::vector<double> reported;
    MathFeedBackProc = [&](double state) { reported.push_back(state); };
    std::vector<double> v(100);
    for (size_t i = 0; i < v.size(); ++i)
        v[i] = static_cast<double>(i);
    SortArray(v, true);
    EXPECT_EQ(ProcStat.load(), 13);
    EXPECT_EQ(reported, (std::vector<double>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}));

    ProcStat = 0;
    std::vector<std::int32_t> one{5};
    SortArray(one, true);
    EXPECT_EQ(ProcStat.load(), 0);

    std::vector<std::int32_t> two{2, 1}; // an exchanging pass, then a clean one
    SortArray(two, true);
    EXPECT_EQ(two, (std::vector<std::int32_t>{1, 2}));
    EXPECT_EQ(ProcStat.load(), 2);
}

TEST_F(Math1Sort, EqualKeysAreNeverExchanged) {
    // 0 and -0 compare equal, so their signs show whether any was moved.
    for (const bool ascending : {true, false}) {
        std::vector<double> v{0.0, -0.0, -0.0, 0.0, 0.0, -0.0, 0.0};
        SortArray(v, ascending);
        std::vector<bool> signs;
        for (const double x : v)
            signs.push_back(std::signbit(x));
        EXPECT_EQ(signs, (std::vector<bool>{false, true, true, false, false, true, false}));
    }
}

TEST_F(Math1Sort, UntypedFormSortsEachKind) {
    for (const TVarKind kind : {rnum, dnum}) {
        std::vector<double> d{2.5, -1, 7};
        SortArray(d.data(), 3, kind, true);
        EXPECT_EQ(d, (std::vector<double>{-1, 2.5, 7}));
    }
    std::vector<float> f{2.5f, -1, 7};
    SortArray(f.data(), 3, snum, false);
    EXPECT_EQ(f, (std::vector<float>{7, 2.5f, -1}));
    for (const TVarKind kind : {inum, lnum}) {
        std::vector<std::int32_t> i{3, 1, 2};
        SortArray(i.data(), 2, kind, true); // only the first two
        EXPECT_EQ(i, (std::vector<std::int32_t>{1, 3, 2}));
    }
    for (const TVarKind kind : {Bool, strg}) {
        std::vector<std::int32_t> i{3, 1, 2};
        SortArray(i.data(), 3, kind, true);
        EXPECT_EQ(i, (std::vector<std::int32_t>{3, 1, 2}));
    }
    SortArray(nullptr, 5, rnum, true); // nothing to sort
}

TEST_F(Math1Sort, SortIntoArray) {
    const struct {
        std::vector<double> data;
        double value;
        bool ascending, duplicates;
        int index;
        std::vector<double> after;
    } cases[] = {
        {{1, 3, 5, 7}, 4, true, false, 2, {1, 3, 4, 5}},
        {{1, 3, 5, 7}, 9, true, true, -1, {1, 3, 5, 7}},
        {{1, 3, 5, 7}, 3, true, false, -1, {1, 3, 5, 7}},
        {{1, 3, 5, 7}, 3, true, true, 1, {1, 3, 3, 5}},
        {{1, 3, 5, 7}, 0, true, false, 0, {0, 1, 3, 5}},
        {{1, 3, 5, 7}, 7, true, true, 3, {1, 3, 5, 7}},
        {{7, 5, 3, 1}, 4, false, false, 2, {7, 5, 4, 3}},
        {{7, 5, 3, 1}, 0, false, false, -1, {7, 5, 3, 1}},
        {{7, 5, 3, 1}, 5, false, true, 1, {7, 5, 5, 3}},
        {{}, 1, true, true, -1, {}},
    };
    for (const auto& c : cases) {
        std::vector<double> d = c.data;
        EXPECT_EQ(SortIntoArray(d, c.value, c.ascending, c.duplicates), c.index) << c.value;
        EXPECT_EQ(d, c.after) << c.value;
        // The untyped form, 1-based, on the other kinds.
        std::vector<std::int32_t> i(c.data.begin(), c.data.end());
        const std::int32_t iv = static_cast<std::int32_t>(c.value);
        EXPECT_EQ(SortIntoArray(i.data(), static_cast<int>(i.size()), lnum, &iv, c.ascending,
                                c.duplicates),
                  c.index + 1)
            << c.value;
        EXPECT_EQ(i, std::vector<std::int32_t>(c.after.begin(), c.after.end())) << c.value;
        std::vector<float> f(c.data.begin(), c.data.end());
        EXPECT_EQ(SortIntoArray(f, static_cast<float>(c.value), c.ascending, c.duplicates), c.index)
            << c.value;
    }
    // A value that compares with nothing lies beyond every element.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (const bool ascending : {true, false}) {
        std::vector<double> n{1, 3, 5};
        if (!ascending)
            std::reverse(n.begin(), n.end());
        const std::vector<double> before = n;
        EXPECT_EQ(SortIntoArray(n, nan, ascending, true), -1) << ascending;
        EXPECT_EQ(n, before) << ascending;
        EXPECT_EQ(SortIntoArray(n.data(), 3, dnum, &nan, ascending, true), 0) << ascending;
        EXPECT_EQ(n, before) << ascending;
    }
    std::vector<double> d{1, 2};
    const double value = 0;
    EXPECT_EQ(SortIntoArray(d.data(), 2, strg, &value, true, true), 0);
    EXPECT_EQ(d, (std::vector<double>{1, 2}));
}

TEST_F(Math1Sort, InsertIntoArray) {
    const struct {
        int index;
        std::vector<double> after;
    } cases[] = {
        {0, {0, 1, 2}}, {1, {1, 0, 2}},  {2, {1, 2, 0}},
        {3, {1, 2, 3}}, {-1, {1, 2, 3}}, {std::numeric_limits<int>::min(), {1, 2, 3}},
    };
    for (const auto& c : cases) {
        std::vector<double> d{1, 2, 3};
        InsertIntoArray(d, 0.0, c.index);
        EXPECT_EQ(d, c.after) << c.index;
        std::vector<float> f{1, 2, 3};
        const float zero = 0;
        // The untyped form counts positions from 1.
        InsertIntoArray(f.data(), 3, snum, &zero,
                        c.index == std::numeric_limits<int>::min() ? c.index : c.index + 1);
        EXPECT_EQ(f, std::vector<float>(c.after.begin(), c.after.end())) << c.index;
    }
    std::vector<std::int32_t> i{1, 2, 3};
    const std::int32_t zero = 0;
    InsertIntoArray(i.data(), 3, inum, &zero, 0);
    EXPECT_EQ(i, (std::vector<std::int32_t>{1, 2, 3}));
    InsertIntoArray(std::span<std::int32_t>(), 5, 0); // empty: nothing written
}

TEST_F(Math1Sort, QuickSelect) {
    const struct {
        std::vector<double> data;
        int k, low, high;
        double expected;
    } cases[] = {
        {{5, 1, 4, 2, 3}, 0, 0, 4, 1},
        {{5, 1, 4, 2, 3}, 2, 0, 4, 3},
        {{5, 1, 4, 2, 3}, 4, 0, 4, 5},
        {{0, 1, 9, 2, 3}, 3, 0, 4, 3},
        {{0, 1, 9, 2, 3}, 4, 0, 4, 9},
        {{7, 7, 7}, 0, 0, 2, 7},
        {{7, 7, 7}, 2, 0, 2, 7},
        {{9, 5, 1, 4, 8}, 2, 1, 3, 4}, // within the range 5, 1, 4
        {{9, 5, 1, 4, 8}, 4, 1, 3, 5}, // k above the range: Data[Low]
        {{9, 5, 1, 4, 8}, 0, 1, 3, 5}, // k below the range: Data[Low], no endless loop
        {{9, 5, 1, 4, 8}, 2, 3, 1, 0}, // empty range
        {{}, 0, 0, -1, 0},             // empty array: nothing read
        {{3, 1, 2}, 2, 0, 10, 3},      // the range is cut to the array
        {{3, 1, 2}, 0, -5, 2, 1},
    };
    for (const auto& c : cases) {
        std::vector<double> d = c.data;
        EXPECT_EQ(QuickSelect(d, c.k, c.low, c.high), c.expected)
            << "k " << c.k << " range " << c.low << ".." << c.high;
        std::vector<double> sortedBefore = c.data, sortedAfter = d;
        std::sort(sortedBefore.begin(), sortedBefore.end());
        std::sort(sortedAfter.begin(), sortedAfter.end());
        EXPECT_EQ(sortedAfter, sortedBefore); // reordered, nothing lost
    }
}

TEST_F(Math1Sort, QuickSelectAgreesWithNthElement) {
    for (const size_t n : {1, 2, 5, 17, 200}) {
        const std::vector<double> data = RandomValues<double>(n, static_cast<unsigned>(n) + 7);
        for (size_t k = 0; k < n; ++k) {
            std::vector<double> d = data, ref = data;
            std::nth_element(ref.begin(), ref.begin() + k, ref.end());
            ASSERT_EQ(QuickSelect(d, static_cast<int>(k), 0, static_cast<int>(n) - 1), ref[k])
                << n << ' ' << k;
        }
    }
}

TEST_F(Math1Sort, SortSwap) {
    const struct {
        double a, b;
        bool ascending, swapped;
    } cases[] = {{2, 1, true, true},  {1, 1, true, true},   {1, 2, true, false},
                 {1, 2, false, true}, {1, 1, false, false}, {2, 1, false, false}};
    for (const auto& c : cases) {
        double a = c.a, b = c.b;
        EXPECT_EQ(SortSwap(a, b, c.ascending), c.swapped)
            << c.a << ' ' << c.b << ' ' << c.ascending;
        EXPECT_EQ(a, c.swapped ? c.b : c.a);
        EXPECT_EQ(b, c.swapped ? c.a : c.b);
    }
}
