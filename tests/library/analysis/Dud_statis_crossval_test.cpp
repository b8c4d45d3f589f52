// Tests of TCrossValidator: argument checks, test-set sizes and rounds,
// classification rates, RMSEP, aborts and failing models.

#include "Dud_matrix.h"
#include "Dud_statis.h"
#include "Dud_vector.h"
#include "Math2TestSupport.h"

#include "RtlRandom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <stdexcept>
#include <vector>

namespace {

using math2_test::RaisedMessage;

// N objects whose single predictor is their own number, with the responses
// given per object (one vector per response column).
class CrossValidatorTest : public ::testing::Test {
protected:
    void SetUp() override { SetRandSeed(12345); }

    void SetData(int N, const std::vector<std::vector<double>>& Responses = {}) {
        X.Resize(1, N);
        for (int o = 1; o <= N; ++o)
            X.SetVal(1, o, o);
        Y.Resize(std::max<int>(1, static_cast<int>(Responses.size())), N);
        Y.Fill(0);
        for (std::size_t c = 0; c < Responses.size(); ++c)
            for (int o = 1; o <= N; ++o)
                Y.SetVal(static_cast<int>(c) + 1, o, Responses[c][std::size_t(o) - 1]);
        CV.SetXMat(&X);
        CV.SetYMat(&Y);
    }

    // Records the rounds: the objects each successful round tested. The
    // default model predicts every response exactly.
    void RecordRounds() {
        CV.OnModelCreateRequest = [this](TObject*, int, const TIntArray& training, bool& success) {
            Training.push_back(training);
            Rounds.emplace_back();
            success = true;
        };
        CV.OnModelApplyRequest = [this](TObject*, int, const TDoubleArray& x, TDoubleArray& y) {
            const int o = static_cast<int>(x[0]);
            Rounds.back().push_back(o);
            for (std::size_t c = 0; c < y.size(); ++c)
                y[c] = Y.GetVal(static_cast<int>(c) + 1, o);
        };
    }

    TMatrix X, Y;
    TCrossValidator CV;
    std::vector<TIntArray> Training;
    std::vector<std::vector<int>> Rounds;
};

TEST_F(CrossValidatorTest, ArgumentChecksComeInOrderBeforeAnythingChanges) {
    TMatrix shortY;
    shortY.Resize(1, 3);
    X.Resize(1, 10);
    const auto noCreate = [](TObject*, int, const TIntArray&, bool&) {};
    const auto noApply = [](TObject*, int, const TDoubleArray&, TDoubleArray&) {};
    struct Case {
        TMatrix* XMat;
        TMatrix* YMat;
        bool Apply, Create;
        const char* Message;
    } const cases[] = {
        {nullptr, nullptr, true, true, "TCrossValidator.Execute: data matrix not assigned"},
        {&X, nullptr, false, false, "TCrossValidator.Execute: data matrix not assigned"},
        {&X, &shortY, false, false,
         "TCrossValidator.Execute: number of rows of XMat and YMat not equal"},
        {&X, &X, false, false, "TCrossValidator: OnModelApplyRequest event is not assigned"},
        {&X, &X, true, false, "TCrossValidator: OnModelCreateRequest event is not assigned"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Message);
        TCrossValidator cv;
        cv.SetXMat(c.XMat);
        cv.SetYMat(c.YMat);
        if (c.Apply)
            cv.OnModelApplyRequest = noApply;
        if (c.Create)
            cv.OnModelCreateRequest = noCreate;
        cv.SetTestSize(8);
        EXPECT_EQ(RaisedMessage<EDudStatisError>([&] { cv.Execute(); }),
                  QString::fromLatin1(c.Message));
        EXPECT_EQ(cv.SizeTestSet(), 8);
        EXPECT_EQ(cv.RMSEP(1), -1);
        EXPECT_FALSE(cv.IsExecuting());
    }
}

TEST_F(CrossValidatorTest, TestSetsCoverEveryObjectOnceInRoundsOfTheTestSize) {
    struct Case {
        int N, Size, Stored;
        std::vector<std::size_t> RoundSizes;
        const char* Why;
    } const cases[] = {
        {10, 8, 6, {6, 4}, "larger than N div 2 + 1: lowered, and kept"},
        {5, 2, 2, {2, 2, 1}, "the last round takes what is left"},
        {4, 0, 1, {1, 1, 1, 1}, "0 stores 1: leave-one-out"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Why);
        SetData(c.N);
        Training.clear();
        Rounds.clear();
        RecordRounds();
        CV.SetTestSize(c.Size);
        ASSERT_TRUE(CV.Execute());
        EXPECT_EQ(CV.SizeTestSet(), c.Stored);
        std::vector<std::size_t> sizes;
        std::vector<int> tested;
        for (std::size_t k = 0; k < Rounds.size(); ++k) {
            sizes.push_back(Rounds[k].size());
            EXPECT_TRUE(std::is_sorted(Rounds[k].begin(), Rounds[k].end()));
            // The training list is every other object, ascending.
            std::vector<int> all(static_cast<std::size_t>(c.N));
            std::iota(all.begin(), all.end(), 1);
            TIntArray rest;
            std::set_difference(all.begin(), all.end(), Rounds[k].begin(), Rounds[k].end(),
                                std::back_inserter(rest));
            EXPECT_EQ(Training[k], rest);
            tested.insert(tested.end(), Rounds[k].begin(), Rounds[k].end());
        }
        EXPECT_EQ(sizes, c.RoundSizes);
        std::sort(tested.begin(), tested.end());
        std::vector<int> expected(static_cast<std::size_t>(c.N));
        std::iota(expected.begin(), expected.end(), 1);
        EXPECT_EQ(tested, expected);
    }
}

TEST_F(CrossValidatorTest, ExactClassPredictionsGiveTheRates) {
    // Column 1: members and non-members; column 2: members only.
    SetData(6, {{1, -1, 1, -1, -1, 1}, {1, 1, 1, 1, 1, 1}});
    RecordRounds();
    CV.SetTestSize(2);
    ASSERT_TRUE(CV.Execute());
    EXPECT_EQ(CV.TPRate(1), 1.0);
    EXPECT_EQ(CV.FPRate(1), 0.0);
    EXPECT_EQ(CV.RMSEP(1), 0.0);
    EXPECT_EQ(CV.TPRate(2), 1.0);
    EXPECT_EQ(CV.FPRate(2), 1.0);
}

TEST_F(CrossValidatorTest, WrongPredictionsCountAsFalseClassifications) {
    SetData(4, {{1, -1, 1, -1}});
    RecordRounds();
    // Every prediction 0.5: no member recognised, every non-member taken for one.
    CV.OnModelApplyRequest = [](TObject*, int, const TDoubleArray&, TDoubleArray& y) {
        y[0] = 0.5;
    };
    ASSERT_TRUE(CV.Execute());
    EXPECT_EQ(CV.TPRate(1), 0.0);
    EXPECT_EQ(CV.FPRate(1), 1.0);
    EXPECT_DOUBLE_EQ(CV.RMSEP(1), std::sqrt((2 * 0.25 + 2 * 2.25) / 4));
}

TEST_F(CrossValidatorTest, MeanOfTrainingModelGivesTheLeaveOneOutError) {
    const std::vector<double> y = {3, 7, 1, 4, 9, 2, 6};
    const int N = static_cast<int>(y.size());
    const double total = std::accumulate(y.begin(), y.end(), 0.0);
    double press = 0;
    for (const double v : y) {
        const double mean = (total - v) / (N - 1);
        press += (mean - v) * (mean - v);
    }
    const double expected = std::sqrt(press / N);
    for (const std::uint32_t seed : {1u, 99u, 31337u}) {
        SCOPED_TRACE(seed);
        SetRandSeed(seed);
        SetData(N, {y});
        double mean = 0;
        CV.OnModelCreateRequest = [&](TObject*, int, const TIntArray& training, bool& success) {
            mean = 0;
            for (const int o : training)
                mean += Y.GetVal(1, o);
            mean /= static_cast<double>(training.size());
            success = true;
        };
        CV.OnModelApplyRequest = [&](TObject*, int, const TDoubleArray&, TDoubleArray& r) {
            r[0] = mean;
        };
        CV.SetTestSize(1);
        ASSERT_TRUE(CV.Execute());
        EXPECT_NEAR(CV.RMSEP(1), expected, 1e-12);
    }
}

TEST_F(CrossValidatorTest, AbortEndsWithMinusOneEverywhere) {
    SetData(8, {{1, -1, 1, -1, 1, -1, 1, -1}, {1, 2, 3, 4, 5, 6, 7, 8}});
    RecordRounds();
    int applied = 0;
    CV.OnCheckAbort = [&](TObject* sender, bool& abort) {
        EXPECT_EQ(sender, &CV);
        EXPECT_TRUE(CV.IsExecuting());
        abort = ++applied == 3;
    };
    CV.SetTestSize(2);
    EXPECT_FALSE(CV.Execute());
    EXPECT_EQ(applied, 3);
    EXPECT_FALSE(CV.IsExecuting());
    for (int c = 1; c <= 2; ++c) {
        EXPECT_EQ(CV.RMSEP(c), -1);
        EXPECT_EQ(CV.TPRate(c), -1);
        EXPECT_EQ(CV.FPRate(c), -1);
    }
}

TEST_F(CrossValidatorTest, FailedModelsReturnTheirObjectsAndEndTheRunWhenNoneSucceeds) {
    SetData(5, {{1, 2, 3, 4, 5}});
    RecordRounds();
    // Every other create request fails: the objects are drawn again and every
    // object is still tested once.
    int requests = 0;
    CV.OnModelCreateRequest = [&](TObject*, int, const TIntArray&, bool& success) {
        success = ++requests % 2 == 0;
        if (success)
            Rounds.emplace_back();
    };
    CV.SetTestSize(2);
    ASSERT_TRUE(CV.Execute());
    std::vector<int> tested;
    for (const auto& r : Rounds)
        tested.insert(tested.end(), r.begin(), r.end());
    std::sort(tested.begin(), tested.end());
    EXPECT_EQ(tested, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(CV.RMSEP(1), 0.0);

    // A model that can never be built ends the run as aborted after N rounds.
    requests = 0;
    CV.OnModelCreateRequest = [&](TObject*, int, const TIntArray&, bool& success) {
        ++requests;
        success = false;
    };
    EXPECT_FALSE(CV.Execute());
    EXPECT_EQ(requests, 5);
    EXPECT_EQ(CV.RMSEP(1), -1);
}

TEST_F(CrossValidatorTest, HandlerExceptionsPassAndTheRunStops) {
    SetData(4);
    RecordRounds();
    CV.OnModelApplyRequest = [](TObject*, int, const TDoubleArray&, TDoubleArray&) {
        throw std::runtime_error("model failed");
    };
    EXPECT_THROW(CV.Execute(), std::runtime_error);
    EXPECT_FALSE(CV.IsExecuting());
}

TEST_F(CrossValidatorTest, ProgressRunsFromZeroToOneHundred) {
    SetData(4);
    RecordRounds();
    std::vector<int> created, applied;
    const auto create = CV.OnModelCreateRequest;
    const auto apply = CV.OnModelApplyRequest;
    CV.OnModelCreateRequest = [&](TObject* s, int p, const TIntArray& l, bool& ok) {
        created.push_back(p);
        create(s, p, l, ok);
    };
    CV.OnModelApplyRequest = [&](TObject* s, int p, const TDoubleArray& x, TDoubleArray& y) {
        applied.push_back(p);
        apply(s, p, x, y);
    };
    CV.SetTestSize(1);
    ASSERT_TRUE(CV.Execute());
    EXPECT_EQ(created, (std::vector<int>{0, 25, 50, 75}));
    EXPECT_EQ(applied, (std::vector<int>{25, 50, 75, 100}));
}

} // namespace
