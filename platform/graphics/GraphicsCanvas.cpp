// Pen, brush and font, and the canvas's binding to its device and to QPainter.

#include "GraphicsCanvas.h"
#include "GraphicsCanvasCut.h"

#include <QPaintDevice>

#include <algorithm>
#include <cmath>

// ---------------------------------------------------------------------------
// TPen, TBrush

void TPen::Changed() {
    ++FGeneration;
    if (OnChange)
        OnChange(this);
}
void TPen::SetColor(TColor value) {
    FColor = value;
    Changed();
}
void TPen::SetWidth(int value) {
    FWidth = value < 1 ? 1 : value;
    Changed();
}
void TPen::SetStyle(TPenStyle value) {
    FStyle = value;
    Changed();
}
void TPen::SetMode(TPenMode value) {
    FMode = value;
    Changed();
}
void TPen::Assign(const TPen& source) {
    FColor = source.FColor;
    FWidth = source.FWidth;
    FStyle = source.FStyle;
    FMode = source.FMode;
    Changed();
}

void TBrush::Changed() {
    ++FGeneration;
    if (OnChange)
        OnChange(this);
}
void TBrush::SetColor(TColor value) {
    FColor = value;
    Changed();
}
void TBrush::SetStyle(TBrushStyle value) {
    FStyle = value;
    Changed();
}
void TBrush::Assign(const TBrush& source) {
    FColor = source.FColor;
    FStyle = source.FStyle;
    Changed();
}

// ---------------------------------------------------------------------------
// TFont

TFont::TFont() = default;

void TFont::Changed() {
    ++FGeneration;
    if (OnChange)
        OnChange(this);
}
void TFont::SetName(const QString& value) {
    FName = value;
    Changed();
}
void TFont::SetSize(int value) {
    const double limit = std::floor(double(MaxFontHeight) * 72.0 / FPixelsPerInch);
    FSize = int(std::clamp(double(value), -limit, limit));
    FHeight = int(std::lround(double(FSize) * FPixelsPerInch / 72.0));
    Changed();
}
void TFont::SetHeight(int value) {
    FHeight = std::clamp(value, -MaxFontHeight, MaxFontHeight);
    FSize = int(std::lround(double(FHeight) * 72.0 / FPixelsPerInch));
    Changed();
}
void TFont::SetPixelsPerInch(int value) {
    if (value < 1)
        return;
    FPixelsPerInch = value;
}
void TFont::SetColor(TColor value) {
    FColor = value;
    Changed();
}
void TFont::SetStyle(TFontStyles value) {
    FStyle = value;
    Changed();
}

void TFont::Assign(const TFont& source) {
    FName = source.FName;
    FStyle = source.FStyle;
    FColor = source.FColor;
    if (FPixelsPerInch == source.FPixelsPerInch) {
        FSize = source.FSize;
        FHeight = source.FHeight;
        Changed();
    } else {
        SetSize(source.FSize);
    }
}

QFont TFont::ToQFont() const {
    QFont font(FName);
    font.setPixelSize(FHeight < 1 ? 1 : FHeight);
    font.setBold(FStyle.Contains(fsBold));
    font.setItalic(FStyle.Contains(fsItalic));
    font.setUnderline(FStyle.Contains(fsUnderline));
    font.setStrikeOut(FStyle.Contains(fsStrikeOut));
    font.setStyleStrategy(QFont::NoAntialias);
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

// ---------------------------------------------------------------------------
// TCanvas: device and painter

TCanvas::TCanvas() = default;

TCanvas::~TCanvas() {
    ReleasePainter();
}

void TCanvas::AttachDevice(const TCanvasDevice& device) {
    ReleasePainter();
    FDev = device;
    FFont.SetPixelsPerInch(device.PixelsPerInchY);
    FMetrics.reset();
}

void TCanvas::ReleasePainter() {
    if (FPainter.isActive())
        FPainter.end();
}

QPainter* TCanvas::ActivePainter() {
    if (FPainter.isActive())
        return &FPainter;
    if (!FDev.Device)
        return nullptr;
    if (FDev.Image && FDev.Image->isNull())
        return nullptr;
    if (!FDev.Image && (FDev.Device->width() <= 0 || FDev.Device->height() <= 0))
        return nullptr;
    if (!FPainter.begin(FDev.Device))
        return nullptr;
    FPainter.setRenderHint(QPainter::Antialiasing, false);
    FPainter.setRenderHint(QPainter::TextAntialiasing, false);
    FPainter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    FPenGen = FBrushGen = FFontGen = ~0u;
    FMetrics.reset();
    ApplyTransformAndClip();
    return &FPainter;
}

QPen TCanvas::MakePen() const {
    if (FPen.Style() == psClear)
        return QPen(Qt::NoPen);
    QPen pen{QColor(ColorToQRgb(FPen.Color()))};
    if (FPen.Width() > 1) {
        pen.setWidth(FPen.Width());
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        return pen;
    }
    pen.setWidth(1);
    // A solid line on a vector device covers both end pixels; dashes keep their lengths.
    pen.setCapStyle(!FDev.Image && (FPen.Style() == psSolid || FPen.Style() == psInsideFrame ||
                                    FPen.Style() == psUserStyle)
                        ? Qt::SquareCap
                        : Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    std::initializer_list<int> dashes;
    switch (FPen.Style()) {
    case psDash:
        dashes = PenDashes::Dash;
        break;
    case psDot:
        dashes = PenDashes::Dot;
        break;
    case psDashDot:
        dashes = PenDashes::DashDot;
        break;
    case psDashDotDot:
        dashes = PenDashes::DashDotDot;
        break;
    case psAlternate:
        dashes = PenDashes::Alternate;
        break;
    default:
        return pen;
    }
    pen.setDashPattern(QList<qreal>(dashes.begin(), dashes.end()));
    return pen;
}

bool TCanvas::Prepare(TUse use) {
    QPainter* p = ActivePainter();
    if (!p)
        return false;
    CentreStrokes(use == TUse::Line || (use == TUse::Figure && FPen.Style() != psClear));
    if ((use == TUse::Line || use == TUse::Figure) && FPenGen != FPen.Generation()) {
        p->setPen(MakePen());
        FPenGen = FPen.Generation();
    }
    if (use == TUse::Figure && FBrushGen != FBrush.Generation()) {
        if (FBrush.Style() == bsClear)
            p->setBrush(Qt::NoBrush);
        else
            p->setBrush(QColor(ColorToQRgb(FBrush.Color())));
        FBrushGen = FBrush.Generation();
    }
    if (use == TUse::Text && FFontGen != FFont.Generation()) {
        p->setFont(FFont.ToQFont());
        FFontGen = FFont.Generation();
    }
    return true;
}

// A vector device strokes a one-pixel line at coordinate k over [k - 0.5, k + 0.5], half of two
// pixels, where a raster device sets pixel k; it fills [a, b) where the raster sets a .. b - 1.
// So lines and outlines go half a logical unit right and down there, fills stay.
void TCanvas::CentreStrokes(bool on) {
    if (FDev.Image || FStrokesCentred == on || !FPainter.isActive())
        return;
    FStrokesCentred = on;
    FPainter.setWorldTransform(on ? QTransform::fromTranslate(0.5, 0.5) * FTransform : FTransform);
}

std::optional<QRectF> TCanvas::CutArea() const {
    return CanvasCut::Area(FDev, FHasClip, FClip, FPainter.worldTransform());
}

QRect TCanvas::DeviceBounds() const {
    QRect r = FDev.Image ? FDev.Image->rect() : QRect(QPoint(0, 0), FDev.PhysicalPage);
    if (FHasClip)
        r &= FClip;
    return r;
}
