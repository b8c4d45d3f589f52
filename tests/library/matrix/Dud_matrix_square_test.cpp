#include "Dud_matrix.h"
#include "MatrixTestSupport.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <latch>
#include <set>
#include <system_error>
#include <thread>
#include <vector>

using matrix_test::AscendingSum;
using matrix_test::FillRandom;
using matrix_test::SameBits;

namespace {

// Resets the process-wide hooks around each test.
class MatrixSquare : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    static void Reset() {
        ResetHooksOnly();
        TMatSq1ColThread::OnStartHook = nullptr;
        TMatSq1ColThread::OnRunHook = nullptr;
    }
    static void ResetHooksOnly() {
        ProcStat = 0.0;
        MathFeedBackProc = nullptr;
        AbortMathProc = false;
    }
};

// The columns (1, 2) and (3, 4).
void SmallMatrix(TMatrix& a) {
    a.Resize(2, 2);
    a.SetVal(1, 1, 1);
    a.SetVal(1, 2, 2);
    a.SetVal(2, 1, 3);
    a.SetVal(2, 2, 4);
}

// The dot product of columns i and j of a in ascending row order, over Norm.
double ColumnDot(const TMatrix& a, int i, int j, double Norm) {
    return AscendingSum(a.NrOfRows(), [&](int r) { return a.GetVal(i, r) * a.GetVal(j, r); }) /
           Norm;
}

// Holds every worker of the next threaded Square at its start until the
// first progress call on the calling thread has run OnFirst, so that a test,
// not the scheduler, decides what happens before the work. Records the last
// column of the blocks handed out before the workers run (BegunColumns) and
// every progress value (Seen) with the thread it came on (FeedBackThreads).
class THeldWorkers {
public:
    explicit THeldWorkers(std::function<void()> OnFirst) {
        TMatSq1ColThread::OnStartHook = [this](const TMatSq1ColThread& worker, int) {
            BegunColumns = std::max(BegunColumns, worker.LastColumn);
        };
        TMatSq1ColThread::OnRunHook = [this](const TMatSq1ColThread&) { FRelease.wait(); };
        MathFeedBackProc = [this, OnFirst](double stat) {
            Seen.push_back(stat);
            FeedBackThreads.insert(std::this_thread::get_id());
            if (Seen.size() == 1) {
                OnFirst();
                FRelease.count_down();
            }
        };
    }

    int BegunColumns = 0;
    std::vector<double> Seen;
    std::set<std::thread::id> FeedBackThreads;

private:
    std::latch FRelease{1};
};

TEST_F(MatrixSquare, SmallExampleAndHalfNorm) {
    TMatrix a, r;
    SmallMatrix(a);
    int changes = 0;
    r.OnChange = [&](TObject*) { ++changes; };
    ASSERT_TRUE(a.Square(&r, 1));
    const double full[2][2] = {{5, 11}, {11, 25}};
    EXPECT_TRUE(SameBits(r, 2, 2, [&](int c, int row) { return full[row - 1][c - 1]; }));
    EXPECT_EQ(changes, 1); // the resize only
    ASSERT_TRUE(a.Square(&r, 2, 1));
    EXPECT_TRUE(SameBits(r, 2, 2, [&](int c, int row) { return full[row - 1][c - 1] / 2; }));
    EXPECT_EQ(changes, 1); // same size: no event at all
}

TEST_F(MatrixSquare, NullResultGivesFalse) {
    TMatrix a;
    SmallMatrix(a);
    EXPECT_FALSE(a.Square(nullptr, 1, 1));
    EXPECT_FALSE(a.Square(nullptr, 1));
}

TEST_F(MatrixSquare, StartsNoMoreWorkersThanColumns) {
    TMatrix a, one, eight;
    FillRandom(a, 3, 40, 21);
    std::vector<int> started;
    std::set<std::thread::id> hookThreads;
    TMatSq1ColThread::OnStartHook = [&](const TMatSq1ColThread& w, int slot) {
        started.push_back(slot);
        hookThreads.insert(std::this_thread::get_id());
        EXPECT_EQ(w.Column, w.LastColumn); // one column each
    };
    ASSERT_TRUE(a.Square(&one, 1, 1));
    EXPECT_TRUE(started.empty()); // one thread: the caller computes
    ASSERT_TRUE(a.Square(&eight, 1, 8));
    EXPECT_EQ(started, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(hookThreads, std::set<std::thread::id>{std::this_thread::get_id()});
    EXPECT_TRUE(SameBits(eight, 3, 3, [&](int c, int r) { return one.GetVal(c, r); }));
}

// Every thread count gives the same cells, equal to the ascending dot products.
TEST_F(MatrixSquare, EveryThreadCountGivesTheSameBits) {
    TMatrix a;
    FillRandom(a, 200, 5000, 22);
    const double norm = 3.0;
    TMatrix expected;
    expected.Resize(200, 200);
    for (int i = 1; i <= 200; ++i)
        for (int j = i; j <= 200; ++j) {
            const double v = ColumnDot(a, i, j, norm);
            expected.SetVal(i, j, v);
            expected.SetVal(j, i, v);
        }
    for (int threads : {1, 2, 3, 8, 0, -1}) {
        TMatrix r;
        int maxSlot = -1;
        TMatSq1ColThread::OnStartHook = [&](const TMatSq1ColThread&, int slot) {
            maxSlot = std::max(maxSlot, slot);
        };
        ASSERT_TRUE(a.Square(&r, norm, threads)) << threads;
        EXPECT_TRUE(SameBits(r, 200, 200, [&](int c, int row) { return expected.GetVal(c, row); }))
            << threads << " threads";
        if (threads > 0) {
            EXPECT_LT(maxSlot, threads);
        }
    }
    TMatSq1ColThread::OnStartHook = nullptr;
    TMatrix r;
    ASSERT_TRUE(a.Square(&r, norm)); // the processor count
    EXPECT_TRUE(SameBits(r, 200, 200, [&](int c, int row) { return expected.GetVal(c, row); }));
}

TEST_F(MatrixSquare, ResultMayBeTheMatrixItself) {
    TMatrix a, expected;
    FillRandom(a, 9, 30, 23);
    ASSERT_TRUE(a.Square(&expected, 1, 1));
    for (int threads : {1, 4}) {
        TMatrix b;
        b.Assign(&a);
        int changes = 0;
        b.OnChange = [&](TObject*) { ++changes; };
        ASSERT_TRUE(b.Square(&b, 1, threads));
        EXPECT_TRUE(SameBits(b, 9, 9, [&](int c, int r) { return expected.GetVal(c, r); }));
        EXPECT_EQ(changes, 1); // the resize only
    }
}

TEST_F(MatrixSquare, NormZeroGivesInfinitiesAndNaN) {
    TMatrix a, r;
    a.Resize(2, 2);
    a.SetVal(1, 1, 1); // the second column stays 0
    ASSERT_TRUE(a.Square(&r, 0, 1));
    EXPECT_EQ(r.GetVal(1, 1), INFINITY);
    EXPECT_TRUE(std::isnan(r.GetVal(2, 2)));
    EXPECT_TRUE(std::isnan(r.GetVal(1, 2)));
}

TEST_F(MatrixSquare, ResultThatCannotBeSizedRaisesBeforeAnyWorkerStarts) {
    TMatrix a, r;
    r.SetName(QStringLiteral("R"));
    a.Resize(1 << 23, 0); // a 2^23 x 2^23 result: more than any address space
    int started = 0;
    TMatSq1ColThread::OnStartHook = [&](const TMatSq1ColThread&, int) { ++started; };
    try {
        a.Square(&r, 1, 4);
        FAIL() << "no exception";
    } catch (const EDudMatrixError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Component \"R\": not enough memory on heap"));
    }
    EXPECT_EQ(started, 0);
    EXPECT_EQ(r.NrOfColumns(), 1);
}

TEST_F(MatrixSquare, ProcStatGrowsByTheColumnCountForEveryThreadCount) {
    TMatrix a, r;
    FillRandom(a, 37, 50, 24);
    for (int threads : {1, 2, 8, 0}) {
        ProcStat = 10.0;
        ASSERT_TRUE(a.Square(&r, 1, threads));
        EXPECT_EQ(ProcStat.load(), 47.0) << threads;
    }
}

TEST_F(MatrixSquare, FeedBackRunsOnTheCallingThreadWhileWorkersRun) {
    TMatrix a, r;
    FillRandom(a, 120, 3000, 25);
    THeldWorkers held([] {});
    ASSERT_TRUE(a.Square(&r, 1, 4));
    EXPECT_EQ(held.FeedBackThreads, std::set<std::thread::id>{std::this_thread::get_id()});
    ASSERT_GE(held.Seen.size(), 2u);
    EXPECT_EQ(held.Seen.front(), 0.0);  // called while the workers waited
    EXPECT_EQ(held.Seen.back(), 120.0); // and once more at the end
}

TEST_F(MatrixSquare, AbortSetBeforehandGivesFalse) {
    TMatrix a;
    FillRandom(a, 10, 10, 26);
    int started = 0;
    TMatSq1ColThread::OnStartHook = [&](const TMatSq1ColThread&, int) { ++started; };
    for (int threads : {1, 4}) {
        TMatrix r;
        AbortMathProc = true;
        EXPECT_FALSE(a.Square(&r, 1, threads)) << threads;
        EXPECT_EQ(r.NrOfColumns(), 10); // resized, nothing further
        EXPECT_EQ(r.GetVal(1, 1), 0.0);
    }
    EXPECT_EQ(started, 0);
    EXPECT_EQ(ProcStat.load(), 0.0);
}

// An abort from the progress callback stops the threaded run: the blocks
// begun are finished, no further one begins, and Square returns false only
// after its workers have ended.
TEST_F(MatrixSquare, AbortDuringThreadedRunWaitsForTheWorkers) {
    TMatrix a, r;
    FillRandom(a, 160, 2000, 27);
    THeldWorkers held([] { AbortMathProc = true; });
    ASSERT_FALSE(a.Square(&r, 1, 4));
    ASSERT_LT(held.BegunColumns, 160); // stopped early
    EXPECT_EQ(ProcStat.load(), held.BegunColumns);
    for (int c = 1; c <= 160; ++c)
        EXPECT_EQ(r.GetVal(c, 160), c <= held.BegunColumns ? ColumnDot(a, c, 160, 1) : 0.0) << c;
}

// After an abort every column c holds either all its cells (c, i) and (i, c),
// i >= c, or none of them: a result of the same size keeps its earlier
// contents wherever the work did not finish.
TEST_F(MatrixSquare, AbortLeavesEveryColumnWholeOrUntouched) {
    const int n = 160;
    TMatrix a, r;
    FillRandom(a, n, 2000, 28);
    for (int threads : {2, 4, 8}) {
        const double earlier = -7.5;
        r.Resize(n, n);
        for (int c = 1; c <= n; ++c)
            for (int row = 1; row <= n; ++row)
                r.SetVal(c, row, earlier);
        ResetHooksOnly();
        THeldWorkers held([] { AbortMathProc = true; });
        ASSERT_FALSE(a.Square(&r, 1, threads)) << threads;
        int finished = 0;
        for (int c = 1; c <= n; ++c) {
            const bool done = r.GetVal(c, c) != earlier;
            finished += done;
            for (int i = c; i <= n; ++i) {
                const double want = done ? ColumnDot(a, c, i, 1) : earlier;
                ASSERT_EQ(r.GetVal(i, c), want) << threads << " threads, column " << c << ", " << i;
                ASSERT_EQ(r.GetVal(c, i), want) << threads << " threads, column " << c << ", " << i;
            }
        }
        EXPECT_EQ(finished, held.BegunColumns) << threads;
        EXPECT_LT(finished, n) << threads;
        EXPECT_EQ(ProcStat.load(), finished) << threads;
    }
}

// The system may refuse a thread: Square passes the failure on only after the
// workers it had started have ended, and the next run is whole.
TEST_F(MatrixSquare, AFailedWorkerStartWaitsForTheStartedWorkers) {
    TMatrix a, r;
    FillRandom(a, 60, 500, 29);
    TMatSq1ColThread::OnStartHook = [](const TMatSq1ColThread&, int slot) {
        if (slot > 0)
            throw std::system_error(
                std::make_error_code(std::errc::resource_unavailable_try_again));
    };
    EXPECT_THROW(a.Square(&r, 1, 4), std::system_error);
    TMatSq1ColThread::OnStartHook = nullptr;
    TMatrix serial;
    ASSERT_TRUE(a.Square(&r, 1, 4));
    ASSERT_TRUE(a.Square(&serial, 1, 1));
    EXPECT_TRUE(SameBits(r, 60, 60, [&](int c, int row) { return serial.GetVal(c, row); }));
}

} // namespace
