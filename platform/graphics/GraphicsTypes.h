#pragma once
// Value types of the drawing layer: colours ($00BBGGRR, system colours resolved through one
// fixed table), points, rectangles, font styles, pen, brush and copy modes, and its exceptions.

#include "RtlExceptions.h"
#include "RtlTypes.h"

#include <QPoint>
#include <QRgb>

#include <cstdint>

// ---------------------------------------------------------------------------
// Colours: 32-bit, red in the low byte, then green, then blue. A top byte of $FF marks a
// system colour whose low byte indexes the system colour table (SystemColorTable below).
using TColor = std::uint32_t;

constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGreen = 0x008000;
constexpr TColor clOlive = 0x008080;
constexpr TColor clNavy = 0x800000;
constexpr TColor clPurple = 0x800080;
constexpr TColor clTeal = 0x808000;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clFuchsia = 0xFF00FF;
constexpr TColor clAqua = 0xFFFF00;
constexpr TColor clWhite = 0xFFFFFF;
// "No colour" and "the default colour": resolve to their low 24 bits like any non-system value.
constexpr TColor clNone = 0x1FFFFFFF;
constexpr TColor clDefault = 0x20000000;

// System colours: $FF000000 + the index of the colour in the system colour table.
constexpr TColor clSystemColor = 0xFF000000;
constexpr TColor clScrollBar = clSystemColor | 0;
constexpr TColor clBackground = clSystemColor | 1;
constexpr TColor clActiveCaption = clSystemColor | 2;
constexpr TColor clInactiveCaption = clSystemColor | 3;
constexpr TColor clMenu = clSystemColor | 4;
constexpr TColor clWindow = clSystemColor | 5;
constexpr TColor clWindowFrame = clSystemColor | 6;
constexpr TColor clMenuText = clSystemColor | 7;
constexpr TColor clWindowText = clSystemColor | 8;
constexpr TColor clCaptionText = clSystemColor | 9;
constexpr TColor clActiveBorder = clSystemColor | 10;
constexpr TColor clInactiveBorder = clSystemColor | 11;
constexpr TColor clAppWorkSpace = clSystemColor | 12;
constexpr TColor clHighlight = clSystemColor | 13;
constexpr TColor clHighlightText = clSystemColor | 14;
constexpr TColor clBtnFace = clSystemColor | 15;
constexpr TColor clBtnShadow = clSystemColor | 16;
constexpr TColor clGrayText = clSystemColor | 17;
constexpr TColor clBtnText = clSystemColor | 18;
constexpr TColor clInactiveCaptionText = clSystemColor | 19;
constexpr TColor clBtnHighlight = clSystemColor | 20;
constexpr TColor cl3DDkShadow = clSystemColor | 21;
constexpr TColor cl3DLight = clSystemColor | 22;
constexpr TColor clInfoText = clSystemColor | 23;
constexpr TColor clInfoBk = clSystemColor | 24;
constexpr TColor clHotLight = clSystemColor | 26;
constexpr TColor clGradientActiveCaption = clSystemColor | 27;
constexpr TColor clGradientInactiveCaption = clSystemColor | 28;
constexpr TColor clMenuHighlight = clSystemColor | 29;
constexpr TColor clMenuBar = clSystemColor | 30;

// The fixed system colour table ($00BBGGRR), indexed by the low byte of a system colour. It
// never follows the desktop theme, so pictures are the same on every machine.
constexpr int SystemColorCount = 31;
extern const TColor SystemColorTable[SystemColorCount];

// The plain $00BBGGRR colour of any TColor: a system colour through the table (indices beyond
// it give black), any other value its low 24 bits.
TColor ColorToRGB(TColor color);
// The colour as an opaque Qt colour value (0xFFRRGGBB), and back (alpha ignored).
QRgb ColorToQRgb(TColor color);
constexpr TColor QRgbToColor(QRgb rgb) {
    return ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
}
constexpr TColor RGBColor(int r, int g, int b) {
    return TColor(r & 0xFF) | (TColor(g & 0xFF) << 8) | (TColor(b & 0xFF) << 16);
}

// ---------------------------------------------------------------------------
// Geometry: integer pixels, y pointing down.
using TPoint = QPoint;

// The framework's integer rectangle: the corner coordinates as stored; Right and Bottom lie
// just outside the area it covers.
struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;

    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    TPoint TopLeft() const { return TPoint(Left, Top); }
    TPoint BottomRight() const { return TPoint(Right, Bottom); }
    bool operator==(const TRect&) const = default;
};

inline TRect Rect(int left, int top, int right, int bottom) {
    return {left, top, right, bottom};
}

// ---------------------------------------------------------------------------
// Drawing attributes.

// Font style flags, named as the XML files store them; a font's Style is a set of them.
enum TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using TFontStyles = TSet<TFontStyle>;

enum TPenStyle {
    psSolid,
    psDash,
    psDot,
    psDashDot,
    psDashDotDot,
    psClear,
    psInsideFrame,
    psUserStyle,
    psAlternate
};
// How a pen combines with the picture: pmCopy paints the colour, pmXor exclusive-ors it into
// every pixel of the figure once.
enum TPenMode { pmCopy, pmXor };
enum TBrushStyle { bsSolid, bsClear };
// How CopyRect, Draw and StretchDraw combine the source with the picture (colour channels
// only; the picture stays opaque).
enum TCopyMode { cmSrcCopy, cmSrcAnd, cmSrcPaint, cmSrcInvert };

// Pixel format of a bitmap: always 32 bits a pixel; other values are accepted and ignored.
enum TPixelFormat { pfDevice, pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit };

// ---------------------------------------------------------------------------
// Exceptions of the drawing layer.

// A picture could not be read (the message names the file) or has an unknown format.
class EInvalidGraphic : public Exception {
public:
    using Exception::Exception;
};

// An operation a picture cannot do (a scan line outside its rows).
class EInvalidGraphicOperation : public Exception {
public:
    using Exception::Exception;
};

// A print job could not be started, or an operation needs a job that is not running.
class EPrinter : public Exception {
public:
    using Exception::Exception;
};
