// A chart's full paint: a 1000 x 700 chart holding MoveTo and 99,999 DrawTo items on layer 1
// (linear axes with numeric labels, no grid), against the bare work of the same picture:
// 100,000 world points through a double affine map and std::lrint, drawn as one QPainter
// polyline (antialiasing off, width 1) on a QImage of the data area's size.

#include "Dud_rchart.h"

#include "support/BenchApplication.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {
constexpr int W = 1000;
constexpr int H = 700;
constexpr int N = 100000;

double Y(int i) {
    return std::sin(0.001 * i) + 0.3 * std::sin(0.37 * i);
}

class TBenchChart : public TCustomRChart {
public:
    void PaintNow() { Paint(); }
};

void ChartPaint_Ours(benchmark::State& state) {
    EnsureOffscreenApplication<QApplication>();
    TBenchChart chart;
    chart.SetBounds(0, 0, W, H);
    chart.GetScalePropsX(1)->SetRangeHigh(N);
    chart.GetScalePropsX(1)->SetRangeLow(0);
    chart.GetScalePropsX(1)->SetVisible(true);
    chart.GetScalePropsY(1)->SetRangeHigh(1.5);
    chart.GetScalePropsY(1)->SetRangeLow(-1.5);
    chart.GetScalePropsY(1)->SetVisible(true);
    chart.MoveTo(0.0, Y(0));
    for (int i = 1; i < N; ++i)
        chart.DrawTo(double(i), Y(i));
    chart.SetSuppressPaint(false);
    for (auto _ : state) {
        chart.PaintNow();
        benchmark::DoNotOptimize(chart.GrafBmp()->ScanLine(0));
    }
}

void ChartPaint_Ref(benchmark::State& state) {
    EnsureOffscreenApplication<QApplication>();
    // The data area of the chart above: margins 50/10/16/32.
    const int w = W - 50 - 10 + 1;
    const int h = H - 16 - 32 + 1;
    std::vector<double> xs(N), ys(N);
    for (int i = 0; i < N; ++i) {
        xs[std::size_t(i)] = i;
        ys[std::size_t(i)] = Y(i);
    }
    const double kx = (w - 1) / double(N), dx = 0;
    const double ky = -(h - 1) / 3.0, dy = (h - 1) / 2.0;
    QImage image(w, h, QImage::Format_RGB32);
    std::vector<QPoint> points(N);
    for (auto _ : state) {
        for (int i = 0; i < N; ++i)
            points[std::size_t(i)] = QPoint(int(std::lrint(kx * xs[std::size_t(i)] + dx)),
                                            int(std::lrint(ky * ys[std::size_t(i)] + dy)));
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(QPen(Qt::black, 1));
        painter.drawPolyline(points.data(), N);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}

BENCHMARK(ChartPaint_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(ChartPaint_Ref)->Unit(benchmark::kMillisecond);
} // namespace
