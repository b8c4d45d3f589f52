// The multivariate analysis against Eigen on one thread (same build flags,
// same run): the Jacobi eigen-analysis, eigenvectors included, against
// SelfAdjointEigenSolver at n 100 and 300, and the covariance (mode 1) of
// 100,000 objects x 50 variables against Eigen's centred transposed X x X /
// (N - 1).

#include "Dud_math2.h"
#include "support/EigenRef.h"

#include <Eigen/Dense>
#include <benchmark/benchmark.h>

#include <random>

namespace {

// A symmetric n x n matrix of reproducible values in [-1, 1).
void FillSymmetric(TMatrix& m, int n, unsigned seed) {
    std::mt19937_64 gen(seed);
    std::uniform_real_distribution<double> dist(-1.0, 1.0);
    m.Resize(n, n);
    for (int r = 1; r <= n; ++r)
        for (int c = r; c <= n; ++c) {
            const double v = dist(gen);
            m.SetVal(c, r, v);
            m.SetVal(r, c, v);
        }
}

void BM_EigVec_Ours(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    TMatrix src, work;
    FillSymmetric(src, n, 42);
    for (auto _ : state) {
        state.PauseTiming();
        work.Clone(&src);
        state.ResumeTiming();
        benchmark::DoNotOptimize(CalcEigVec(&work));
    }
    RemoveEigenMatrix();
}
BENCHMARK(BM_EigVec_Ours)->Arg(100)->Arg(300)->Unit(benchmark::kMillisecond);

void BM_EigVec_Ref(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    TMatrix src;
    FillSymmetric(src, n, 42);
    const Eigen::MatrixXd a = ToEigen(src);
    for (auto _ : state) {
        Eigen::SelfAdjointEigenSolver<Eigen::MatrixXd> es(a, Eigen::ComputeEigenvectors);
        benchmark::DoNotOptimize(es.eigenvectors().data());
    }
}
BENCHMARK(BM_EigVec_Ref)->Arg(100)->Arg(300)->Unit(benchmark::kMillisecond);

constexpr int CovarRows = 100000;
constexpr int CovarCols = 50;

const TMatrix& CovarData() {
    static TMatrix d;
    if (d.NrOfRows() != CovarRows) {
        d.Resize(CovarCols, CovarRows);
        std::mt19937_64 gen(7);
        std::normal_distribution<double> dist(3.0, 2.0);
        for (int c = 1; c <= CovarCols; ++c)
            for (int r = 1; r <= CovarRows; ++r)
                d.SetVal(c, r, dist(gen));
    }
    return d;
}

void BM_Covar_Ours(benchmark::State& state) {
    const TMatrix& data = CovarData();
    TMatrix cov;
    cov.Resize(CovarCols, CovarCols);
    for (auto _ : state)
        benchmark::DoNotOptimize(CalcCovar(&data, &cov, 0, 0, 0, 0, 1));
}
BENCHMARK(BM_Covar_Ours)->Unit(benchmark::kMillisecond);

void BM_Covar_Ref(benchmark::State& state) {
    const Eigen::MatrixXd x = ToEigen(CovarData());
    Eigen::MatrixXd cov;
    for (auto _ : state) {
        const Eigen::MatrixXd centred = x.rowwise() - x.colwise().mean();
        cov = (centred.adjoint() * centred) / double(x.rows() - 1);
        benchmark::DoNotOptimize(cov.data());
    }
}
BENCHMARK(BM_Covar_Ref)->Unit(benchmark::kMillisecond);

} // namespace
