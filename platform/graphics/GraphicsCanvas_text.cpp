// Text on the canvas: TextOut with its background box, and text extents in the canvas's font.

#include "GraphicsCanvas.h"
#include "GraphicsCanvasCut.h"

#include <algorithm>
#include <climits>

// A copy (the metrics are implicitly shared, so it is cheap): starting the painter resets the
// cache, and a reference into it would then point at freed metrics.
QFontMetrics TCanvas::Metrics() {
    if (!FMetrics || FMetricsGen != FFont.Generation()) {
        if (FDev.Device)
            FMetrics.emplace(FFont.ToQFont(), FDev.Device);
        else
            FMetrics.emplace(FFont.ToQFont());
        FMetricsGen = FFont.Generation();
    }
    return *FMetrics;
}

int TCanvas::TextWidth(const QString& text) {
    return Metrics().horizontalAdvance(text);
}

int TCanvas::TextHeight(const QString&) {
    return Metrics().height();
}

void TCanvas::TextOut(int x, int y, const QString& text) {
    const QFontMetrics fm = Metrics();
    const int w = fm.horizontalAdvance(text);
    FPenPos = TPoint(int(std::min<qint64>(qint64(x) + w, INT_MAX)), y);
    if (text.isEmpty() || !Safe(x, y) || !Prepare(TUse::Text))
        return;
    if (const auto cut = CutArea()) {
        const std::optional<QColor> background =
            FBrush.Style() == bsSolid ? std::optional(QColor(ColorToQRgb(FBrush.Color())))
                                      : std::nullopt;
        if (CanvasCut::Text(FPainter, *cut, QRectF(x, y, w, fm.height()), fm.ascent(), background,
                            QColor(ColorToQRgb(FFont.Color())), text)) {
            Changed();
            return;
        }
    }
    if (FBrush.Style() == bsSolid)
        FPainter.fillRect(QRect(x, y, w, fm.height()), QColor(ColorToQRgb(FBrush.Color())));
    FPainter.setPen(QColor(ColorToQRgb(FFont.Color())));
    FPenGen = ~0u; // the next line takes the canvas pen again
    FPainter.drawText(x, y + fm.ascent(), text);
    Changed();
}
