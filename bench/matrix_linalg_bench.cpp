// TMatrix products and squaring against Eigen on one thread (same build
// flags, same run): A x B, A x transposed B, transposed A x B, the two
// matrix-vector products, and the cross-product of the columns against
// Eigen's symmetric rank update; then the wall-time speedup of the threaded
// Square over its one-thread run. Then the linear algebra against Eigen:
// LU decomposition, determinant, inversion, Cholesky, transposition and the
// singular value decomposition.

#include "Dud_matrix.h"
#include "Dud_vector.h"
#include "support/EigenRef.h"

#include <Eigen/Dense>
#include <benchmark/benchmark.h>

#include <ctime>
#include <functional>
#include <random>

namespace {

// A Nc x Nr matrix of reproducible values in [-1, 1), and the same in Eigen.
void Fill(TMatrix& m, int Nc, int Nr, unsigned seed) {
    m.Resize(Nc, Nr);
    std::mt19937_64 gen(seed);
    std::uniform_real_distribution<double> dist(-1.0, 1.0);
    for (int c = 1; c <= Nc; ++c)
        for (int r = 1; r <= Nr; ++r)
            m.SetVal(c, r, dist(gen));
}

// Multiply-adds of an m x k by k x n product, for the rate counter.
void CountFlops(benchmark::State& state, double m, double k, double n) {
    state.counters["GFlop/s"] = benchmark::Counter(2.0 * m * k * n * state.iterations() * 1e-9,
                                                   benchmark::Counter::kIsRate);
}

// --- The three matrix products, n x n ---------------------------------------

using TMatProduct = bool (TMatrix::*)(const TMatrix*, TMatrix*);
using TEigenMatProduct =
    std::function<void(const Eigen::MatrixXd&, const Eigen::MatrixXd&, Eigen::MatrixXd&)>;

void BM_Product_Ours(benchmark::State& state, TMatProduct product) {
    const int n = static_cast<int>(state.range(0));
    TMatrix a, b, res;
    Fill(a, n, n, 1);
    Fill(b, n, n, 2);
    for (auto _ : state) {
        (a.*product)(&b, &res);
        benchmark::DoNotOptimize(res.GetVal(1, 1));
    }
    CountFlops(state, n, n, n);
}

void BM_Product_Ref(benchmark::State& state, const TEigenMatProduct& product) {
    const int n = static_cast<int>(state.range(0));
    TMatrix a, b;
    Fill(a, n, n, 1);
    Fill(b, n, n, 2);
    const Eigen::MatrixXd A = ToEigen(a), B = ToEigen(b);
    Eigen::MatrixXd C(n, n);
    for (auto _ : state) {
        product(A, B, C);
        benchmark::DoNotOptimize(C.data());
    }
    CountFlops(state, n, n, n);
}

BENCHMARK_CAPTURE(BM_Product_Ours, Multiply, static_cast<TMatProduct>(&TMatrix::Multiply))
    ->Arg(512)
    ->Arg(1024)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Product_Ref, Multiply, [](const auto& A, const auto& B, auto& C) {
    C.noalias() = A * B;
}) -> Arg(512) -> Arg(1024) -> Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Product_Ours, MultiplyTransposed, &TMatrix::MultiplyTransposed)
    ->Arg(512)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Product_Ref, MultiplyTransposed, [](const auto& A, const auto& B, auto& C) {
    C.noalias() = A * B.transpose();
}) -> Arg(512) -> Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Product_Ours, TransposeAndMultiply, &TMatrix::TransposeAndMultiply)
    ->Arg(512)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Product_Ref, TransposeAndMultiply, [](const auto& A, const auto& B, auto& C) {
    C.noalias() = A.transpose() * B;
}) -> Arg(512) -> Unit(benchmark::kMillisecond);

// --- Matrix x vector and transposed matrix x vector, n x n ------------------------

using TVecProduct = bool (TMatrix::*)(const TVector*, TVector*);
using TEigenVecProduct =
    std::function<void(const Eigen::MatrixXd&, const Eigen::VectorXd&, Eigen::VectorXd&)>;

void FillVector(TVector& v, int n) {
    TMatrix column;
    Fill(column, 1, n, 4);
    v.Resize(n);
    for (int i = 1; i <= n; ++i)
        v.SetVal(i, column.GetVal(1, i));
}

void BM_VectorProduct_Ours(benchmark::State& state, TVecProduct product) {
    const int n = static_cast<int>(state.range(0));
    TMatrix a;
    TVector x, y;
    Fill(a, n, n, 1);
    FillVector(x, n);
    for (auto _ : state) {
        (a.*product)(&x, &y);
        benchmark::DoNotOptimize(y.GetVal(1));
    }
    CountFlops(state, n, n, 1);
}

void BM_VectorProduct_Ref(benchmark::State& state, const TEigenVecProduct& product) {
    const int n = static_cast<int>(state.range(0));
    TMatrix a;
    TVector x;
    Fill(a, n, n, 1);
    FillVector(x, n);
    const Eigen::MatrixXd A = ToEigen(a);
    Eigen::VectorXd X(n), Y(n);
    for (int i = 1; i <= n; ++i)
        X(i - 1) = x.GetVal(i);
    for (auto _ : state) {
        product(A, X, Y);
        benchmark::DoNotOptimize(Y.data());
    }
    CountFlops(state, n, n, 1);
}

BENCHMARK_CAPTURE(BM_VectorProduct_Ours, Multiply, static_cast<TVecProduct>(&TMatrix::Multiply))
    ->Arg(2000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_VectorProduct_Ref, Multiply, [](const auto& A, const auto& X, auto& Y) {
    Y.noalias() = A * X;
}) -> Arg(2000) -> Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_VectorProduct_Ours, TransposeAndMultiply,
                  static_cast<TVecProduct>(&TMatrix::TransposeAndMultiply))
    ->Arg(2000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_VectorProduct_Ref, TransposeAndMultiply,
                  [](const auto& A, const auto& X, auto& Y) { Y.noalias() = A.transpose() * X; })
    -> Arg(2000) -> Unit(benchmark::kMicrosecond);

// --- Square: transposed A x A, one thread --------------------------------------
// Arguments: rows, columns.

void BM_Square_Ours(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0)), cols = static_cast<int>(state.range(1));
    TMatrix a, r;
    Fill(a, cols, rows, 3);
    for (auto _ : state) {
        a.Square(&r, 1, 1);
        benchmark::DoNotOptimize(r.GetVal(1, 1));
    }
    CountFlops(state, cols / 2.0, rows, cols);
    ProcStat = 0;
}
BENCHMARK(BM_Square_Ours)->Args({10000, 200})->Args({2000, 500})->Unit(benchmark::kMillisecond);

void BM_Square_Ref(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0)), cols = static_cast<int>(state.range(1));
    TMatrix a;
    Fill(a, cols, rows, 3);
    const Eigen::MatrixXd A = ToEigen(a);
    Eigen::MatrixXd R(cols, cols);
    for (auto _ : state) {
        R.setZero();
        R.selfadjointView<Eigen::Lower>().rankUpdate(A.transpose());
        benchmark::DoNotOptimize(R.data());
    }
    CountFlops(state, cols / 2.0, rows, cols);
}
BENCHMARK(BM_Square_Ref)->Args({10000, 200})->Args({2000, 500})->Unit(benchmark::kMillisecond);

// --- Square on several threads, wall time ----------------------------------------
// Arguments: rows, columns, threads. The main prints each thread count's
// speedup over the one-thread run of the same matrix.

// CPU time of the whole process (every thread) in seconds.
double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

void BM_SquareScaling_Threads(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0)), cols = static_cast<int>(state.range(1));
    const int threads = static_cast<int>(state.range(2));
    TMatrix a, r;
    Fill(a, cols, rows, 3);
    const double cpuStart = ProcessCpuSeconds();
    for (auto _ : state) {
        a.Square(&r, 1, threads);
        benchmark::DoNotOptimize(r.GetVal(1, 1));
    }
    // The CPU time of all threads per run: against the one-thread run it shows
    // the cost of spreading the work, whatever else the machine is doing.
    state.counters["cpu_all_threads_ms"] =
        1e3 * (ProcessCpuSeconds() - cpuStart) / static_cast<double>(state.iterations());
    ProcStat = 0;
}
BENCHMARK(BM_SquareScaling_Threads)
    ->ArgsProduct({{10000}, {200}, {1, 2, 4, 8}})
    ->ArgsProduct({{2000}, {500}, {1, 2, 4, 8}})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// --- Linear algebra against Eigen, one thread ------------------------------------

// A well-conditioned n x n matrix: random cells plus n on the diagonal.
void FillDominant(TMatrix& m, int n, unsigned seed) {
    Fill(m, n, n, seed);
    for (int k = 1; k <= n; ++k)
        m.SetVal(k, k, m.GetVal(k, k) + n);
}

void BM_LU_Ours(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    TMatrix a, L, U;
    FillDominant(a, n, 5);
    int numPerm = 0;
    for (auto _ : state) {
        a.LUdecomposition(&L, &U, numPerm);
        benchmark::DoNotOptimize(U.GetVal(1, 1));
    }
}
BENCHMARK(BM_LU_Ours)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_LU_Ref(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    TMatrix a;
    FillDominant(a, n, 5);
    const Eigen::MatrixXd A = ToEigen(a);
    for (auto _ : state) {
        Eigen::PartialPivLU<Eigen::MatrixXd> lu(A);
        benchmark::DoNotOptimize(lu.matrixLU().data());
    }
}
BENCHMARK(BM_LU_Ref)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_Determinant_Ours(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    TMatrix a;
    FillDominant(a, n, 5);
    for (auto _ : state)
        benchmark::DoNotOptimize(a.Determinant());
}
BENCHMARK(BM_Determinant_Ours)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_Determinant_Ref(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    TMatrix a;
    FillDominant(a, n, 5);
    const Eigen::MatrixXd A = ToEigen(a);
    for (auto _ : state)
        benchmark::DoNotOptimize(Eigen::PartialPivLU<Eigen::MatrixXd>(A).determinant());
}
BENCHMARK(BM_Determinant_Ref)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_Invert_Ours(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    TMatrix a, work;
    FillDominant(a, n, 6);
    for (auto _ : state) {
        state.PauseTiming();
        work.Assign(&a);
        state.ResumeTiming();
        work.Invert();
        benchmark::DoNotOptimize(work.GetVal(1, 1));
    }
    ProcStat = 0;
}
BENCHMARK(BM_Invert_Ours)->Arg(300)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_Invert_Ref(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    TMatrix a;
    FillDominant(a, n, 6);
    const Eigen::MatrixXd A = ToEigen(a);
    Eigen::MatrixXd R(n, n);
    for (auto _ : state) {
        R = A.inverse();
        benchmark::DoNotOptimize(R.data());
    }
}
BENCHMARK(BM_Invert_Ref)->Arg(300)->Arg(1000)->Unit(benchmark::kMillisecond);

// A symmetric positive definite n x n matrix: transposed B x B / n plus the identity.
void FillSpd(TMatrix& m, int n) {
    TMatrix b;
    Fill(b, n, n, 7);
    b.Square(&m, n, 1);
    for (int k = 1; k <= n; ++k)
        m.SetVal(k, k, m.GetVal(k, k) + 1.0);
    ProcStat = 0;
}

void BM_Cholesky_Ours(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    TMatrix a, L;
    FillSpd(a, n);
    for (auto _ : state) {
        a.CholeskyDecomp(&L);
        benchmark::DoNotOptimize(L.GetVal(1, 1));
    }
}
BENCHMARK(BM_Cholesky_Ours)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_Cholesky_Ref(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    TMatrix a;
    FillSpd(a, n);
    const Eigen::MatrixXd A = ToEigen(a);
    for (auto _ : state) {
        Eigen::LLT<Eigen::MatrixXd> llt(A);
        benchmark::DoNotOptimize(llt.matrixLLT().data());
    }
}
BENCHMARK(BM_Cholesky_Ref)->Arg(1000)->Unit(benchmark::kMillisecond);

// Arguments: rows, columns.
void BM_Transpose_Ours(benchmark::State& state) {
    TMatrix a;
    Fill(a, static_cast<int>(state.range(1)), static_cast<int>(state.range(0)), 8);
    for (auto _ : state) {
        a.Transpose();
        benchmark::DoNotOptimize(a.GetVal(1, 1));
    }
}
BENCHMARK(BM_Transpose_Ours)->Args({2000, 1000})->Unit(benchmark::kMillisecond);

void BM_Transpose_Ref(benchmark::State& state) {
    TMatrix a;
    Fill(a, static_cast<int>(state.range(1)), static_cast<int>(state.range(0)), 8);
    const Eigen::MatrixXd A = ToEigen(a);
    for (auto _ : state) {
        Eigen::MatrixXd T = A.transpose();
        benchmark::DoNotOptimize(T.data());
    }
}
BENCHMARK(BM_Transpose_Ref)->Args({2000, 1000})->Unit(benchmark::kMillisecond);

// Arguments: rows, columns.
void BM_Svd_Ours(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0)), cols = static_cast<int>(state.range(1));
    TMatrix a, work, v;
    TVector w;
    Fill(a, cols, rows, 9);
    v.Resize(cols, cols);
    w.Resize(cols);
    for (auto _ : state) {
        state.PauseTiming();
        work.Assign(&a);
        state.ResumeTiming();
        MatrixSingValDecomp(&work, &v, &w);
        benchmark::DoNotOptimize(w.GetVal(1));
    }
    ProcStat = 0;
}
BENCHMARK(BM_Svd_Ours)
    ->Args({2000, 200})
    ->Args({500, 500})
    ->Args({1000, 50})
    ->Unit(benchmark::kMillisecond);

void BM_Svd_Ref(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0)), cols = static_cast<int>(state.range(1));
    TMatrix a;
    Fill(a, cols, rows, 9);
    const Eigen::MatrixXd A = ToEigen(a);
    for (auto _ : state) {
        Eigen::BDCSVD<Eigen::MatrixXd> svd(A, Eigen::ComputeThinU | Eigen::ComputeThinV);
        benchmark::DoNotOptimize(svd.singularValues().data());
    }
}
BENCHMARK(BM_Svd_Ref)
    ->Args({2000, 200})
    ->Args({500, 500})
    ->Args({1000, 50})
    ->Unit(benchmark::kMillisecond);

void BM_SpectralNorm_Ours(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    TMatrix a;
    Fill(a, n, n, 10);
    for (auto _ : state)
        benchmark::DoNotOptimize(a.Norm(ntSpectral));
    ProcStat = 0;
}
BENCHMARK(BM_SpectralNorm_Ours)->Arg(300)->Unit(benchmark::kMillisecond);

} // namespace
