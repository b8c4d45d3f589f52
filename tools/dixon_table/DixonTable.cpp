// Offline generator of the two critical-value tables of Dud_statis.
//
//   sorvan_dixon_table dixon [vectors per n] [threads]
//     Monte Carlo of the specified-end Dixon ratio of standard normal samples
//     (r10 for n 3-7, r11 8-10, r21 11-13, r22 14-100). Each sample gives two
//     draws, its upper-end ratio and that of its mirror image (the lower end),
//     which have the same distribution. The critical value at level a is the
//     upper-tail point, the (1 - a) quantile, to three decimals. Every n has
//     its own fixed seed, so the result does not depend on the threads.
//     Prints the agreement with the published rows, then the table as C++
//     rows: the published rows (and the one published value of n = 5)
//     verbatim, the others from the simulation, made non-increasing in n inside
//     each ratio's block.
//
//   sorvan_dixon_table wilcoxon
//     Exact enumeration of the signed-rank distribution for n = 8..100: the
//     largest T with 2 P(T' <= T) <= level (0 when none), at the two-sided
//     levels 0.10, 0.05, 0.02, 0.01, 0.001, as C++ rows.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <thread>
#include <vector>

namespace {

constexpr std::array<double, 9> kLevels{0.001, 0.002, 0.005, 0.01, 0.02, 0.05, 0.1, 0.2, 0.5};
using Row = std::array<double, 9>;

const std::map<int, Row> kPublished{
    {3, {0.999, 0.998, 0.994, 0.988, 0.976, 0.941, 0.886, 0.782, 0.501}},
    {4, {0.964, 0.949, 0.921, 0.889, 0.847, 0.766, 0.679, 0.561, 0.324}},
    {7, {0.763, 0.731, 0.681, 0.636, 0.587, 0.507, 0.433, 0.344, 0.184}},
    {8, {0.799, 0.769, 0.724, 0.682, 0.633, 0.554, 0.480, 0.386, 0.211}},
    {10, {0.713, 0.683, 0.637, 0.597, 0.551, 0.477, 0.409, 0.325, 0.174}},
    {11, {0.770, 0.746, 0.708, 0.674, 0.636, 0.575, 0.518, 0.445, 0.304}},
    {13, {0.713, 0.687, 0.649, 0.617, 0.580, 0.522, 0.467, 0.399, 0.269}},
    {14, {0.732, 0.708, 0.672, 0.640, 0.603, 0.546, 0.491, 0.422, 0.287}},
    {20, {0.627, 0.604, 0.568, 0.538, 0.503, 0.450, 0.401, 0.339, 0.224}},
    {30, {0.539, 0.517, 0.484, 0.456, 0.425, 0.376, 0.332, 0.278, 0.179}},
    {50, {0.460, 0.439, 0.410, 0.384, 0.355, 0.312, 0.272, 0.226, 0.143}},
    {100, {0.387, 0.368, 0.341, 0.317, 0.292, 0.253, 0.219, 0.179, 0.111}},
};

// Single published values outside those rows: n = 5 at 0.05 (the worked example
// of the test's documentation; the simulation gives 0.642).
struct Pinned {
    int n;
    std::size_t column;
    double value;
};
constexpr Pinned kPinned[] = {{5, 5, 0.643}};

// xoshiro256** seeded through splitmix64.
class Rng {
public:
    explicit Rng(std::uint64_t seed) {
        for (auto& s : state_) {
            seed += 0x9E3779B97F4A7C15ULL;
            std::uint64_t z = seed;
            z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
            z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
            s = z ^ (z >> 31);
        }
    }
    std::uint64_t Next() {
        const std::uint64_t result = Rotl(state_[1] * 5, 7) * 9;
        const std::uint64_t t = state_[1] << 17;
        state_[2] ^= state_[0];
        state_[3] ^= state_[1];
        state_[1] ^= state_[2];
        state_[0] ^= state_[3];
        state_[2] ^= t;
        state_[3] = Rotl(state_[3], 45);
        return result;
    }
    // Uniform in (-1, 1).
    double Uniform11() { return (double(Next() >> 11) + 0.5) * 0x1.0p-52 - 1.0; }
    // Standard normal by Marsaglia's polar method (the spare value is kept).
    double Normal() {
        if (haveSpare_) {
            haveSpare_ = false;
            return spare_;
        }
        double u, v, s;
        do {
            u = Uniform11();
            v = Uniform11();
            s = u * u + v * v;
        } while (s >= 1.0 || s == 0.0);
        const double f = std::sqrt(-2.0 * std::log(s) / s);
        spare_ = v * f;
        haveSpare_ = true;
        return u * f;
    }

private:
    static std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
    std::array<std::uint64_t, 4> state_{};
    double spare_ = 0;
    bool haveSpare_ = false;
};

// Inserts v into the ascending three smallest values seen so far.
void KeepThreeSmallest(double (&low)[3], double v) {
    if (!(v < low[2]))
        return;
    if (v < low[1]) {
        low[2] = low[1];
        if (v < low[0]) {
            low[1] = low[0];
            low[0] = v;
        } else
            low[1] = v;
    } else
        low[2] = v;
}

// Gaps of the Dixon ratio for n: numerator xn - x(n-g), denominator xn - x(1+d).
void RatioShape(int n, int& g, int& d) {
    g = n <= 10 ? 1 : 2;
    d = n <= 7 ? 0 : (n <= 13 ? 1 : 2);
}

// Critical values of the specified-end ratio for n from `vectors` samples.
Row SimulateRow(int n, long vectors) {
    int g, d;
    RatioShape(n, g, d);
    Rng rng(20261213ULL * 1000003ULL + std::uint64_t(n));
    std::vector<float> ratios;
    ratios.reserve(std::size_t(2 * vectors));
    for (long s = 0; s < vectors; ++s) {
        // The three smallest values (lo[0] <= lo[1] <= lo[2]) and the three
        // smallest negated ones, so hi[k] = -negHi[k] are the largest.
        double lo[3] = {HUGE_VAL, HUGE_VAL, HUGE_VAL}, negHi[3] = {HUGE_VAL, HUGE_VAL, HUGE_VAL};
        for (int i = 0; i < n; ++i) {
            const double v = rng.Normal();
            KeepThreeSmallest(lo, v);
            KeepThreeSmallest(negHi, -v);
        }
        const double hi[3] = {-negHi[0], -negHi[1], -negHi[2]};
        // For n = 3 the order statistics overlap; the arrays still hold them.
        ratios.push_back(float((hi[0] - hi[g]) / (hi[0] - lo[d])));
        ratios.push_back(float((lo[g] - lo[0]) / (hi[d] - lo[0])));
    }
    Row row{};
    for (std::size_t c = 0; c < kLevels.size(); ++c) {
        const auto k = std::size_t(std::floor((1.0 - kLevels[c]) * double(ratios.size())));
        std::nth_element(ratios.begin(), ratios.begin() + long(k), ratios.end());
        row[c] = ratios[k];
    }
    return row;
}

int Dixon(long vectors, int threads) {
    std::vector<Row> sim(101);
    {
        // Joined at the end of the block, also when starting a later one fails.
        std::vector<std::jthread> pool;
        for (int t = 0; t < threads; ++t)
            pool.emplace_back([&, t] {
                for (int n = 100 - t; n >= 3; n -= threads)
                    sim[std::size_t(n)] = SimulateRow(n, vectors);
            });
    }

    std::printf("// %ld samples a row (%ld draws); published rows against the simulation:\n",
                vectors, 2 * vectors);
    double worst = 0;
    for (const auto& [n, row] : kPublished) {
        double rowWorst = 0;
        for (std::size_t c = 0; c < 9; ++c)
            rowWorst = std::max(rowWorst, std::fabs(sim[std::size_t(n)][c] - row[c]));
        worst = std::max(worst, rowWorst);
        std::printf("//   n %3d  largest difference %.4f\n", n, rowWorst);
    }
    std::printf("//   overall largest difference %.4f\n", worst);

    // Three decimals, published rows verbatim, non-increasing in n inside a block.
    std::vector<Row> table(101);
    for (int n = 3; n <= 100; ++n)
        for (std::size_t c = 0; c < 9; ++c)
            table[std::size_t(n)][c] = std::round(sim[std::size_t(n)][c] * 1000.0) / 1000.0;
    for (const auto& [n, row] : kPublished)
        table[std::size_t(n)] = row;
    for (const Pinned& pin : kPinned)
        table[std::size_t(pin.n)][pin.column] = pin.value;
    const int blocks[4][2] = {{3, 7}, {8, 10}, {11, 13}, {14, 100}};
    for (const auto& b : blocks)
        for (std::size_t c = 0; c < 9; ++c) {
            for (int n = b[0] + 1; n <= b[1]; ++n)
                if (!kPublished.count(n))
                    table[std::size_t(n)][c] =
                        std::min(table[std::size_t(n)][c], table[std::size_t(n - 1)][c]);
            for (int n = b[1] - 1; n >= b[0]; --n)
                if (!kPublished.count(n))
                    table[std::size_t(n)][c] =
                        std::max(table[std::size_t(n)][c], table[std::size_t(n + 1)][c]);
        }
    for (int n = 3; n <= 100; ++n) {
        std::printf("    {");
        for (std::size_t c = 0; c < 9; ++c)
            std::printf("%.3f%s", table[std::size_t(n)][c], c < 8 ? ", " : "");
        std::printf("}, // %d\n", n);
    }
    return 0;
}

int Wilcoxon() {
    using Count = unsigned __int128;
    constexpr std::array<double, 5> levels{0.10, 0.05, 0.02, 0.01, 0.001};
    for (int n = 8; n <= 100; ++n) {
        const int maxT = n * (n + 1) / 2;
        std::vector<Count> f(std::size_t(maxT) + 1, 0);
        f[0] = 1;
        for (int r = 1; r <= n; ++r)
            for (int t = maxT; t >= r; --t)
                f[std::size_t(t)] += f[std::size_t(t - r)];
        const Count total = Count(1) << n;
        std::printf("    {");
        for (std::size_t c = 0; c < levels.size(); ++c) {
            // 2 cum / 2^n <= level, decided in long double on exact counts.
            int best = 0;
            Count cum = 0;
            for (int t = 0; t <= maxT; ++t) {
                cum += f[std::size_t(t)];
                if (2.0L * (long double)cum / (long double)total <= (long double)levels[c])
                    best = t;
                else
                    break;
            }
            std::printf("%d%s", best, c + 1 < levels.size() ? ", " : "");
        }
        std::printf("}, // %d\n", n);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && std::strcmp(argv[1], "dixon") == 0) {
        const long vectors = argc >= 3 ? std::atol(argv[2]) : 4000000;
        const int threads = argc >= 4 ? std::max(1, std::atoi(argv[3])) : 2;
        return Dixon(std::max(1000L, vectors), threads);
    }
    if (argc >= 2 && std::strcmp(argv[1], "wilcoxon") == 0)
        return Wilcoxon();
    std::fprintf(stderr, "usage: %s dixon [vectors per n] [threads] | wilcoxon\n", argv[0]);
    return 2;
}
