// The analysis unit's plane geometry and kernel filter against references on
// the same data: Convex2DHull of 100,000 random points against
// boost::geometry::convex_hull; PointIsInsidePolygon on a 10,000-vertex
// star-shaped polygon, 10,000 queries, against boost::geometry::within;
// MovingKernelFilter of 1,000,000 samples with a 255-element kernel against a
// plain std::vector loop with the same edge rule (indices held in the range).
// Boost.Geometry (Debian libboost-dev) serves only as the reference here.

#include "Dud_math2.h"

#include <benchmark/benchmark.h>
#include <boost/geometry.hpp>
#include <boost/geometry/geometries/multi_point.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

namespace {

namespace bg = boost::geometry;
using BPoint = bg::model::d2::point_xy<double>;
using BPolygon = bg::model::polygon<BPoint, /*ClockWise=*/false>;
using BMultiPoint = bg::model::multi_point<BPoint>;

const TPDblArray& HullPoints() {
    static const TPDblArray pts = [] {
        std::mt19937 rng(2024);
        std::uniform_real_distribution<double> u(-1000, 1000);
        TPDblArray p(100000);
        for (auto& q : p)
            q = {u(rng), u(rng)};
        return p;
    }();
    return pts;
}

void BM_ConvexHull_Ours(benchmark::State& state) {
    for (auto _ : state) {
        TPDblArray hull = Convex2DHull(HullPoints());
        benchmark::DoNotOptimize(hull.data());
    }
}
BENCHMARK(BM_ConvexHull_Ours)->Unit(benchmark::kMillisecond);

void BM_ConvexHull_Ref(benchmark::State& state) {
    BMultiPoint mp;
    for (const auto& p : HullPoints())
        mp.emplace_back(p.X, p.Y);
    for (auto _ : state) {
        BPolygon hull;
        bg::convex_hull(mp, hull);
        benchmark::DoNotOptimize(hull.outer().data());
    }
}
BENCHMARK(BM_ConvexHull_Ref)->Unit(benchmark::kMillisecond);

// A star-shaped polygon of 10,000 vertices (radius varying at random) and
// 10,000 query points spread over its bounding box.
struct TPolygonCase {
    TPDblArray poly;
    std::vector<TPointDouble> queries;
};

const TPolygonCase& PolygonCase() {
    static const TPolygonCase c = [] {
        TPolygonCase r;
        std::mt19937 rng(7);
        std::uniform_real_distribution<double> radius(50, 100), u(-100, 100);
        const int n = 10000;
        for (int i = 0; i < n; ++i) {
            const double a = 2 * std::numbers::pi * i / n, rr = radius(rng);
            r.poly.push_back({rr * std::cos(a), rr * std::sin(a)});
        }
        for (int i = 0; i < 10000; ++i)
            r.queries.push_back({u(rng), u(rng)});
        return r;
    }();
    return c;
}

void BM_PointInPolygon_Ours(benchmark::State& state) {
    const TPolygonCase& c = PolygonCase();
    for (auto _ : state) {
        int inside = 0;
        for (const auto& q : c.queries)
            inside += PointIsInsidePolygon(q.X, q.Y, c.poly);
        benchmark::DoNotOptimize(inside);
    }
}
BENCHMARK(BM_PointInPolygon_Ours)->Unit(benchmark::kMillisecond);

void BM_PointInPolygon_Ref(benchmark::State& state) {
    const TPolygonCase& c = PolygonCase();
    BPolygon poly;
    for (const auto& p : c.poly)
        poly.outer().emplace_back(p.X, p.Y);
    bg::correct(poly);
    std::vector<BPoint> queries;
    for (const auto& q : c.queries)
        queries.emplace_back(q.X, q.Y);
    for (auto _ : state) {
        int inside = 0;
        for (const auto& q : queries)
            inside += bg::within(q, poly);
        benchmark::DoNotOptimize(inside);
    }
}
BENCHMARK(BM_PointInPolygon_Ref)->Unit(benchmark::kMillisecond);

constexpr int kSamples = 1000000;
constexpr int kTaps = 255;

const std::vector<double>& Signal() {
    static const std::vector<double> s = [] {
        std::mt19937 rng(11);
        std::normal_distribution<double> noise(0, 1);
        std::vector<double> v(kSamples);
        for (int i = 0; i < kSamples; ++i)
            v[i] = std::sin(i * 0.01) + 0.3 * noise(rng);
        return v;
    }();
    return s;
}

std::vector<double> Kernel() {
    TDoubleArray k;
    CalcSincLPKernel(kTaps, 0.05, 2, k);
    return k;
}

void BM_KernelFilter_Ours(benchmark::State& state) {
    TVector src(nullptr), kern(nullptr), dst(nullptr);
    src.Resize(kSamples);
    src.CopyFromArray(Signal(), 1);
    const std::vector<double> k = Kernel();
    kern.Resize(kTaps);
    kern.CopyFromArray(k, 1);
    for (auto _ : state) {
        MovingKernelFilter(&src, 1, kSamples, &dst, &kern);
        benchmark::DoNotOptimize(dst.Elem(kSamples / 2));
    }
}
BENCHMARK(BM_KernelFilter_Ours)->Unit(benchmark::kMillisecond);

void BM_KernelFilter_Ref(benchmark::State& state) {
    const std::vector<double>& x = Signal();
    const std::vector<double> k = Kernel();
    const int n = kSamples, h = kTaps / 2;
    std::vector<double> y(n);
    for (auto _ : state) {
        for (int e = 0; e < n; ++e) {
            double s = 0;
            for (int j = 0; j < kTaps; ++j)
                s += k[j] * x[std::clamp(e - h + j, 0, n - 1)];
            y[e] = s;
        }
        benchmark::DoNotOptimize(y.data());
    }
}
BENCHMARK(BM_KernelFilter_Ref)->Unit(benchmark::kMillisecond);

} // namespace
