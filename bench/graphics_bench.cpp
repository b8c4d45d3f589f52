// Drawing through the canvas against raw QPainter on the same kind of picture: 100,000 line
// segments (MoveTo/LineTo against drawLine) and one 100,000-point polyline, on a 1920 x 1080
// 32-bit picture, antialiasing off, the same one-pixel pen.

#include "GraphicsBitmap.h"
#include "support/BenchApplication.h"

#include <QPainter>

#include <benchmark/benchmark.h>

#include <vector>

namespace {
constexpr int W = 1920;
constexpr int H = 1080;
constexpr int N = 100000;

// Deterministic points spread over the picture (a small linear congruential walk).
const std::vector<QPoint>& Points() {
    static const std::vector<QPoint> points = [] {
        std::vector<QPoint> p(N + 1);
        unsigned s = 12345;
        for (auto& q : p) {
            s = s * 134775813u + 1u;
            const int x = int((s >> 8) % W);
            s = s * 134775813u + 1u;
            q = QPoint(x, int((s >> 8) % H));
        }
        return p;
    }();
    return points;
}

// The reference: a white picture of the same format with a painter and the same pen.
struct TReference {
    QImage Image{W, H, QImage::Format_RGB32};
    QPainter Painter;
    TReference() {
        Image.fill(Qt::white);
        Painter.begin(&Image);
        Painter.setRenderHint(QPainter::Antialiasing, false);
        QPen pen(Qt::black);
        pen.setWidth(1);
        pen.setCapStyle(Qt::FlatCap);
        Painter.setPen(pen);
    }
};

void Segments_Ours(benchmark::State& state) {
    EnsureOffscreenApplication();
    TBitmap bitmap(W, H);
    TCanvas* canvas = bitmap.Canvas();
    const auto& p = Points();
    for (auto _ : state) {
        for (int i = 0; i < N; ++i) {
            canvas->MoveTo(p[i].x(), p[i].y());
            canvas->LineTo(p[i + 1].x(), p[i + 1].y());
        }
        benchmark::DoNotOptimize(bitmap.ScanLine(0));
    }
}

void Segments_Ref(benchmark::State& state) {
    EnsureOffscreenApplication();
    TReference ref;
    const auto& p = Points();
    for (auto _ : state) {
        for (int i = 0; i < N; ++i)
            ref.Painter.drawLine(p[i], p[i + 1]);
        benchmark::DoNotOptimize(ref.Image.constBits());
    }
}

void Polyline_Ours(benchmark::State& state) {
    EnsureOffscreenApplication();
    TBitmap bitmap(W, H);
    TCanvas* canvas = bitmap.Canvas();
    const auto& p = Points();
    for (auto _ : state) {
        canvas->Polyline(p.data(), N);
        benchmark::DoNotOptimize(bitmap.ScanLine(0));
    }
}

void Polyline_Ref(benchmark::State& state) {
    EnsureOffscreenApplication();
    TReference ref;
    const auto& p = Points();
    for (auto _ : state) {
        ref.Painter.drawPolyline(p.data(), N);
        benchmark::DoNotOptimize(ref.Image.constBits());
    }
}
} // namespace

BENCHMARK(Segments_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(Segments_Ref)->Unit(benchmark::kMillisecond);
BENCHMARK(Polyline_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(Polyline_Ref)->Unit(benchmark::kMillisecond);
