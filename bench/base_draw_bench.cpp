// A chart's scatter paint: 100,000 point marks (2, 7 and 16 in turn: the plus pattern, the
// filled square, the hollow circle) through DrawMarkOnCanvas on a 1920 x 1080 bitmap, against
// raw QPainter drawing the same figures on the same kind of picture (drawPoints of the plus,
// fillRect, drawEllipse), antialiasing off, a one-pixel pen.

#include "Dud_base.h"

#include "GraphicsBitmap.h"
#include "support/BenchApplication.h"

#include <QPainter>

#include <benchmark/benchmark.h>

#include <vector>

namespace {
constexpr int W = 1920;
constexpr int H = 1080;
constexpr int N = 100000;
constexpr std::uint8_t Marks[3] = {2, 7, 16};

// Deterministic points spread over the picture, away from its edges.
const std::vector<QPoint>& Points() {
    static const std::vector<QPoint> points = [] {
        std::vector<QPoint> p(N);
        unsigned s = 12345;
        for (auto& q : p) {
            s = s * 134775813u + 1u;
            const int x = 8 + int((s >> 8) % (W - 16));
            s = s * 134775813u + 1u;
            q = QPoint(x, 8 + int((s >> 8) % (H - 16)));
        }
        return p;
    }();
    return points;
}

void Marks_Ours(benchmark::State& state) {
    EnsureOffscreenApplication();
    TBitmap bitmap(W, H);
    TCanvas* canvas = bitmap.Canvas();
    canvas->Pen()->SetColor(clNavy);
    canvas->Brush()->SetColor(clWhite);
    const auto& p = Points();
    for (auto _ : state) {
        for (int i = 0; i < N; ++i)
            DrawMarkOnCanvas(canvas, Marks[i % 3], p[i].x(), p[i].y());
        benchmark::DoNotOptimize(bitmap.ScanLine(0));
    }
}

void Marks_Ref(benchmark::State& state) {
    EnsureOffscreenApplication();
    QImage image(W, H, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QColor navy(0, 0, 0x80);
    QPen pen(navy);
    pen.setWidth(1);
    pen.setCapStyle(Qt::FlatCap);
    painter.setPen(pen);
    const auto& p = Points();
    for (auto _ : state) {
        for (int i = 0; i < N; ++i) {
            const int x = p[i].x(), y = p[i].y();
            switch (i % 3) {
            case 0: {
                const QPoint plus[9] = {{x, y - 2}, {x, y - 1}, {x - 2, y}, {x - 1, y}, {x, y},
                                        {x + 1, y}, {x + 2, y}, {x, y + 1}, {x, y + 2}};
                painter.drawPoints(plus, 9);
                break;
            }
            case 1:
                painter.fillRect(QRect(x - 1, y - 1, 3, 3), navy);
                break;
            default:
                painter.setBrush(Qt::NoBrush);
                painter.drawEllipse(QRect(x - 2, y - 2, 4, 4));
                break;
            }
        }
        benchmark::DoNotOptimize(image.constBits());
    }
}
} // namespace

BENCHMARK(Marks_Ours)->Unit(benchmark::kMillisecond);
BENCHMARK(Marks_Ref)->Unit(benchmark::kMillisecond);
