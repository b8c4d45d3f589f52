#pragma once
// The canvas: pen, brush and font, and drawing on a picture (bitmap, control, metafile or
// printer page) with the original framework's pixel rules, on QPainter.
//
// Rules every drawing operation keeps:
// - Integer pixels, y pointing down, no antialiasing (lines, figures and text).
// - LineTo draws from PenPos to (x, y) without the end pixel and moves PenPos there; Polyline
//   draws all its points but the last, and neither uses nor moves PenPos.
// - Rectangle, FillRect and Ellipse cover columns Left .. Right - 1 and rows Top .. Bottom - 1;
//   figures are outlined in the pen and filled in the brush (a clear brush leaves the inside).
//   Polygon closes the figure. Arc and Pie take the bounding box and two radial points and run
//   counter-clockwise on the screen from the first radial line to the second.
// - Pen widths above 1 draw solid lines with round ends and joins, whatever the style.
// - Pen mode pmXor exclusive-ors the pen (and brush) colour into every pixel of a figure once,
//   joins and corners included, so drawing a figure twice gives the picture back. On a vector
//   device (metafile, PDF printer) XOR figures are drawn in copy mode.
// - On a vector device a line runs from point to point and keeps both end pixels, and a
//   polyline is one path. Strokes lie on the pixel centres (half a logical unit right and
//   down), so that a one-pixel pen covers whole pixels as on a raster device: a line or outline
//   at k covers pixel k, and a filled Rectangle covers exactly the pixels the raster fills.
// - Coordinates are logical; the anisotropic mapping turns them into device pixels:
//   device = logical * ViewportExt / WindowExt + ViewportOrg (1:1 and origin 0 at first). The
//   clip rectangle is in device pixels and is not affected by later mapping changes.
// - Any 32-bit coordinate is accepted: lines are clipped exactly, figures far beyond the
//   device are pulled in to a bound no device reaches, so nothing overflows or hangs.
// - A canvas without a device, or over an empty picture, draws nothing.

#include "GraphicsTypes.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QSize>
#include <QString>
#include <QTransform>

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>

class TBitmap;

// Dash patterns of the styled pens (pixels on, off, ...), drawn with width-1 pens.
namespace PenDashes {
inline constexpr std::initializer_list<int> Dash = {18, 6};
inline constexpr std::initializer_list<int> Dot = {3, 3};
inline constexpr std::initializer_list<int> DashDot = {9, 6, 3, 6};
inline constexpr std::initializer_list<int> DashDotDot = {9, 3, 3, 3, 3, 3};
inline constexpr std::initializer_list<int> Alternate = {1, 1};
} // namespace PenDashes

// The pen of a canvas. Width is at least 1. psInsideFrame and psUserStyle draw solid.
class TPen {
public:
    TColor Color() const { return FColor; }
    void SetColor(TColor value);
    int Width() const { return FWidth; }
    void SetWidth(int value); // values below 1 count as 1
    TPenStyle Style() const { return FStyle; }
    void SetStyle(TPenStyle value);
    TPenMode Mode() const { return FMode; }
    void SetMode(TPenMode value);
    void Assign(const TPen& source);

    std::function<void(TPen* Sender)> OnChange;         // after every change
    unsigned Generation() const { return FGeneration; } // grows with every change

private:
    void Changed();
    TColor FColor = clBlack;
    int FWidth = 1;
    TPenStyle FStyle = psSolid;
    TPenMode FMode = pmCopy;
    unsigned FGeneration = 0;
};

// The brush of a canvas: the fill of figures and of the text background.
class TBrush {
public:
    TColor Color() const { return FColor; }
    void SetColor(TColor value);
    TBrushStyle Style() const { return FStyle; }
    void SetStyle(TBrushStyle value);
    void Assign(const TBrush& source);

    std::function<void(TBrush* Sender)> OnChange;
    unsigned Generation() const { return FGeneration; }

private:
    void Changed();
    TColor FColor = clWhite;
    TBrushStyle FStyle = bsSolid;
    unsigned FGeneration = 0;
};

// The largest font height in pixels (either sign). Qt's metrics of much larger fonts
// overflow: a 32,767-pixel font reports a negative line height.
inline constexpr int MaxFontHeight = 16383;

// A font: DejaVu Sans, 8 points, black, no style, at 96 pixels per inch when new.
// Size (points) and Height (pixels) are kept together: setting one sets the other through
// Height = Round(Size x PixelsPerInch / 72) (or Size = Round(Height x 72 / PixelsPerInch));
// changing PixelsPerInch changes neither. Qt draws the font at Height pixels.
// Both are cut to what Qt can draw and measure: a Height within +-MaxFontHeight (and a Size
// whose Height stays within it).
class TFont {
public:
    TFont();

    QString Name() const { return FName; }
    void SetName(const QString& value);
    int Size() const { return FSize; }
    void SetSize(int value);
    int Height() const { return FHeight; }
    void SetHeight(int value);
    int PixelsPerInch() const { return FPixelsPerInch; }
    void SetPixelsPerInch(int value); // values below 1 are ignored
    TColor Color() const { return FColor; }
    void SetColor(TColor value);
    TFontStyles Style() const { return FStyle; }
    void SetStyle(TFontStyles value);

    // Copies name, style, colour and size. A font at another resolution takes the source's
    // Size (its Height follows its own resolution); at the same resolution it takes Height.
    // PixelsPerInch and OnChange stay.
    void Assign(const TFont& source);

    QFont ToQFont() const; // pixel size Height (at least 1), no antialiasing

    std::function<void(TFont* Sender)> OnChange;
    unsigned Generation() const { return FGeneration; }

private:
    void Changed();
    QString FName = QStringLiteral("DejaVu Sans");
    int FSize = 8;
    int FHeight = 11;
    int FPixelsPerInch = 96;
    TColor FColor = clBlack;
    TFontStyles FStyle;
    unsigned FGeneration = 0;
};

// What a canvas draws on. Image is set for raster pictures (reads and raster operations go
// straight to it); Device alone for vector devices (metafile, PDF or desktop printer).
struct TCanvasDevice {
    QPaintDevice* Device = nullptr;
    QImage* Image = nullptr;
    int PixelsPerInchX = 96;
    int PixelsPerInchY = 96;
    bool Printer = false;
    QSize PhysicalPage; // device pixels; the picture's size when empty
};

class TCanvas {
public:
    TCanvas();
    virtual ~TCanvas();
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    // Attributes. SetPen/SetBrush/SetFont copy the given object's settings (Assign).
    TPen* Pen() { return &FPen; }
    TBrush* Brush() { return &FBrush; }
    TFont* Font() { return &FFont; }
    void SetPen(const TPen& pen) { FPen.Assign(pen); }
    void SetBrush(const TBrush& brush) { FBrush.Assign(brush); }
    void SetFont(const TFont& font) { FFont.Assign(font); }
    TPoint PenPos() const { return FPenPos; }
    void SetPenPos(TPoint p) { FPenPos = p; }
    TCopyMode CopyMode() const { return FCopyMode; }
    void SetCopyMode(TCopyMode mode) { FCopyMode = mode; }

    // Lines and figures (GraphicsCanvas_shapes.cpp).
    void MoveTo(int x, int y) { FPenPos = TPoint(x, y); }
    void LineTo(int x, int y);
    void Polyline(const TPoint* points, int count);
    void Polyline(const std::vector<TPoint>& points) {
        Polyline(points.data(), int(points.size()));
    }
    void Polyline(std::initializer_list<TPoint> points) {
        Polyline(points.begin(), int(points.size()));
    }
    void Polygon(const TPoint* points, int count);
    void Polygon(const std::vector<TPoint>& points) { Polygon(points.data(), int(points.size())); }
    void Polygon(std::initializer_list<TPoint> points) {
        Polygon(points.begin(), int(points.size()));
    }
    void Rectangle(int x1, int y1, int x2, int y2);
    void Rectangle(const TRect& r) { Rectangle(r.Left, r.Top, r.Right, r.Bottom); }
    void FillRect(const TRect& r); // the brush only (nothing with a clear brush)
    void Ellipse(int x1, int y1, int x2, int y2);
    void Ellipse(const TRect& r) { Ellipse(r.Left, r.Top, r.Right, r.Bottom); }
    // Equal radial points give the whole ellipse.
    void Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
    void Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);

    // Pixels in $00BBGGRR at a logical position. Reading outside the picture, the clip, or on
    // a vector device gives $FFFFFFFF; writing there does nothing.
    TColor Pixels(int x, int y);
    void SetPixels(int x, int y, TColor color);

    // Text (GraphicsCanvas_text.cpp): the top-left of the text at (x, y) in the font's colour;
    // a solid brush first fills the TextWidth x TextHeight box, a clear one leaves it.
    void TextOut(int x, int y, const QString& text);
    int TextWidth(const QString& text);
    int TextHeight(const QString& text);

    // Transfers (GraphicsCanvas_transfer.cpp), by CopyMode, nearest pixel when stretched. An
    // absent or empty source draws nothing. Vector devices take plain copies.
    void Draw(int x, int y, const TBitmap* bitmap);
    void StretchDraw(const TRect& dest, const TBitmap* bitmap);
    void CopyRect(const TRect& dest, TCanvas* source, const TRect& sourceRect);

    // Mapping and clip (GraphicsCanvas_mapping.cpp). Extents with a zero component are ignored.
    void SetWindowExt(int cx, int cy);
    QSize WindowExt() const { return FWindowExt; }
    void SetViewportExt(int cx, int cy);
    QSize ViewportExt() const { return FViewportExt; }
    void SetViewportOrg(int x, int y);
    TPoint ViewportOrg() const { return FViewportOrg; }
    void ResetMapping(); // extents 1:1, origin 0
    TPoint LogicalToDevice(TPoint p) const;
    void SetClipRect(const TRect& deviceRect);
    void RemoveClipRect();
    bool HasClipRect() const { return FHasClip; }
    TRect ClipRect() const;

    // Device capabilities.
    int PixelsPerInchX() const { return FDev.PixelsPerInchX; }
    int PixelsPerInchY() const { return FDev.PixelsPerInchY; }
    int AspectX() const { return 1; }
    int AspectY() const { return 1; }
    int PhysicalPageWidth() const { return FDev.PhysicalPage.width(); }
    int PhysicalPageHeight() const { return FDev.PhysicalPage.height(); }
    bool IsPrinterCanvas() const { return FDev.Printer; }

    // The raster picture behind the canvas, or null (vector device, none).
    const QImage* Image() const { return FDev.Image; }

    // Runs after every drawing operation (a control shows its picture).
    std::function<void()> OnChange;

    // Binds the canvas to a device (ends painting on the previous one); the font takes the
    // device's vertical resolution. The owner of the picture calls it.
    void AttachDevice(const TCanvasDevice& device);
    // Ends painting: needed before the picture is resized, printed or recorded.
    void ReleasePainter();
    // Starts painting when needed; null when there is nothing to paint on.
    QPainter* ActivePainter();

private:
    // What an operation draws: pen, brush and font are set for it, and on a vector device the
    // strokes are moved onto the pixel centres (Fill: fills, pictures and pixels, not moved).
    enum class TUse { Line, Figure, Text, Fill };
    bool Prepare(TUse use);
    void CentreStrokes(bool on);
    // The clip in the painter's current coordinates when the device records none.
    std::optional<QRectF> CutArea() const;
    void ApplyTransformAndClip();
    QPen MakePen() const;
    void Changed() {
        if (OnChange)
            OnChange();
    }
    void Figure(QRectF logicalBounds, const std::function<void(QPainter&)>& draw);
    // Where the device records no clip: draws the figure (made by Outline) cut to the clip
    // area and returns true; false when it is to be drawn the usual way.
    bool CutFigure(const std::function<QPainterPath()>& Outline, bool filled);
    void XorFigure(QRectF logicalBounds, const std::function<void(QPainter&)>& draw);
    bool Safe(int x, int y) const { return x >= -FSafe && x <= FSafe && y >= -FSafe && y <= FSafe; }
    int Clamp(int v) const { return v < -FSafe ? -FSafe : (v > FSafe ? FSafe : v); }
    bool FigureBox(int& x1, int& y1, int& x2, int& y2, QRect& outline) const;
    void ArcFigure(bool pie, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
    QRect DeviceBounds() const; // picture rectangle cut by the clip
    void Transfer(const QImage& source, QRect sourceRect, const TRect& dest);
    QFontMetrics Metrics();

    TPen FPen;
    TBrush FBrush;
    TFont FFont;
    TPoint FPenPos;
    TCopyMode FCopyMode = cmSrcCopy;

    TCanvasDevice FDev;
    QPainter FPainter;
    unsigned FPenGen = ~0u, FBrushGen = ~0u, FFontGen = ~0u;
    std::optional<QFontMetrics> FMetrics;
    unsigned FMetricsGen = ~0u;

    QSize FWindowExt{1, 1};
    QSize FViewportExt{1, 1};
    TPoint FViewportOrg;
    QTransform FTransform;
    bool FIdentity = true;
    int FSafe = 1 << 22; // logical bound that keeps device coordinates within 2^22
    bool FHasClip = false;
    QRect FClip;
    bool FStrokesCentred = false; // the painter's transform has the half-unit shift
};
