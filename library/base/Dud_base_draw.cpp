// Dud_base: the drawing routines of the chart controls: frames, rectangles, point marks,
// printing a bitmap and the font helpers.

#include "Dud_base.h"

#include "GraphicsBitmap.h"
#include "GraphicsCanvas.h"
#include "GraphicsPrinter.h"
#include "GraphicsScreen.h"

#include <QRawFont>

#include <algorithm>
#include <initializer_list>

// ---------------------------------------------------------------------------
// Frames and rectangles

void DrawRectangle(TCanvas* Canvas, int x1, int y1, int x2, int y2) {
    if (!Canvas)
        return;
    Canvas->MoveTo(x1, y1);
    Canvas->LineTo(x1, y2);
    Canvas->LineTo(x2, y2);
    Canvas->LineTo(x2, y1);
    Canvas->LineTo(x1, y1);
}

void DrawFrame(TCanvas* Canvas, TFrameStyle FrameStyle, int Left, int Top, int Right, int Bottom,
               TColor C1, TColor C2, TColor C3, TColor C4, TColor C5) {
    if (!Canvas || FrameStyle == fsNone)
        return;
    TPen* pen = Canvas->Pen();
    if (FrameStyle == fsSimple) {
        pen->SetColor(C5);
        DrawRectangle(Canvas, Left, Top, Right, Bottom);
        return;
    }
    // Outer upper-left, outer lower-right, inner upper-left, inner lower-right.
    TColor edge[4];
    switch (FrameStyle) {
    case fsLowered:
        edge[0] = C3, edge[1] = C1, edge[2] = C4, edge[3] = C2;
        break;
    case fsRaised:
        edge[0] = C1, edge[1] = C4, edge[2] = C2, edge[3] = C3;
        break;
    case fsEmbossed:
        edge[0] = C1, edge[1] = C3, edge[2] = C3, edge[3] = C1;
        break;
    default:
        edge[0] = C3, edge[1] = C1, edge[2] = C1, edge[3] = C3;
        break; // fsEngraved
    }
    const int L = Left, T = Top, R = Right, B = Bottom;
    pen->SetColor(edge[0]);
    Canvas->MoveTo(L, B);
    Canvas->LineTo(L, T);
    Canvas->LineTo(R + 1, T);
    Canvas->MoveTo(R, T + 1);
    pen->SetColor(edge[1]);
    Canvas->LineTo(R, B);
    Canvas->LineTo(L - 1, B);
    pen->SetColor(edge[2]);
    Canvas->MoveTo(L + 1, B - 1);
    Canvas->LineTo(L + 1, T + 1);
    Canvas->LineTo(R, T + 1);
    Canvas->MoveTo(R - 1, T + 2);
    pen->SetColor(edge[3]);
    Canvas->LineTo(R - 1, B - 1);
    Canvas->LineTo(L, B - 1);
}

// ---------------------------------------------------------------------------
// Point marks

namespace {

// The 7 x 7 pixel patterns of the marks on screens and bitmaps, top row first; bit 6 of a
// row is its left column (x - 3).
struct TMarkPattern {
    std::uint8_t Rows[7];
};
constexpr TMarkPattern Pattern1 = {{0x00, 0x00, 0x08, 0x1C, 0x08, 0x00, 0x00}};
constexpr TMarkPattern Pattern2 = {{0x00, 0x08, 0x08, 0x3E, 0x08, 0x08, 0x00}};
constexpr TMarkPattern Pattern3 = {{0x08, 0x08, 0x08, 0x7F, 0x08, 0x08, 0x08}};
constexpr TMarkPattern Pattern4 = {{0x00, 0x00, 0x14, 0x08, 0x14, 0x00, 0x00}};
constexpr TMarkPattern Pattern5 = {{0x00, 0x22, 0x14, 0x08, 0x14, 0x22, 0x00}};
constexpr TMarkPattern Pattern6 = {{0x41, 0x22, 0x14, 0x08, 0x14, 0x22, 0x41}};
constexpr TMarkPattern Pattern18 = {{0x55, 0x2A, 0x55, 0x2A, 0x55, 0x2A, 0x55}};

enum class TFill { Outline, Filled, Hollow };

// Draws the figures of one mark around its centre (X, Y) in the pen colour P, by the
// canvas's operations, with coordinates relative to the centre.
struct TMarkPainter {
    TCanvas* Canvas;
    int X, Y;
    TColor P;

    struct TRel {
        int dx, dy;
    };

    void Line(int x1, int y1, int x2, int y2) const {
        Canvas->MoveTo(X + x1, Y + y1);
        Canvas->LineTo(X + x2, Y + y2);
    }
    // Lines given as x1, y1, x2, y2 each.
    void Lines(std::initializer_list<std::array<int, 4>> lines) const {
        for (const auto& l : lines)
            Line(l[0], l[1], l[2], l[3]);
    }
    void PolyLine(std::initializer_list<TRel> points) const {
        const TRel* p = points.begin();
        Canvas->MoveTo(X + p->dx, Y + p->dy);
        for (++p; p != points.end(); ++p)
            Canvas->LineTo(X + p->dx, Y + p->dy);
    }
    void Pattern(const TMarkPattern& pattern) const {
        for (int row = 0; row < 7; ++row)
            for (int col = 0; col < 7; ++col)
                if (pattern.Rows[row] & (0x40 >> col))
                    Canvas->SetPixels(X + col - 3, Y + row - 3, P);
    }
    // Runs a figure with the brush set as Fill says: Filled paints it in P (the caller
    // restores the colour), Hollow clears the brush for the figure and leaves it solid.
    template <class Figure> void Fill(TFill fill, Figure figure) const {
        TBrush* brush = Canvas->Brush();
        if (fill == TFill::Filled && brush->Color() != P)
            brush->SetColor(P);
        if (fill == TFill::Hollow)
            brush->SetStyle(bsClear);
        figure();
        if (fill == TFill::Hollow)
            brush->SetStyle(bsSolid);
    }
    void Rectangle(TFill fill, int x1, int y1, int x2, int y2) const {
        // A filled square outlined in its own colour by a plain one-pixel pen covers exactly
        // its box: one fill does it, much faster than outline and fill (a chart's scatter
        // plot draws many thousands).
        const TPen* pen = Canvas->Pen();
        if (fill == TFill::Filled && pen->Width() == 1 && pen->Mode() == pmCopy &&
            (pen->Style() == psSolid || pen->Style() == psInsideFrame) &&
            Canvas->Brush()->Style() == bsSolid) {
            Fill(fill, [&] { Canvas->FillRect(Rect(X + x1, Y + y1, X + x2, Y + y2)); });
            return;
        }
        Fill(fill, [&] { Canvas->Rectangle(X + x1, Y + y1, X + x2, Y + y2); });
    }
    void Ellipse(TFill fill, int x1, int y1, int x2, int y2) const {
        Fill(fill, [&] { Canvas->Ellipse(X + x1, Y + y1, X + x2, Y + y2); });
    }
    void Polygon(TFill fill, std::initializer_list<TRel> points) const {
        TPoint corners[4];
        int n = 0;
        for (const TRel& p : points)
            corners[n++] = TPoint(X + p.dx, Y + p.dy);
        Fill(fill, [&] { Canvas->Polygon(corners, n); });
    }
};

// Marks 0 .. 51.
void DrawFigureMark(const TMarkPainter& m, int mark, bool printer) {
    switch (mark) {
    case 0:
        m.Canvas->SetPixels(m.X, m.Y, m.P);
        break;
    case 1:
    case 2:
    case 3:
        if (printer) {
            const int k = mark + 1;
            m.Lines({{-k, 0, k, 0}, {0, -k, 0, k}});
        } else {
            m.Pattern(mark == 1 ? Pattern1 : mark == 2 ? Pattern2 : Pattern3);
        }
        break;
    case 4:
    case 5:
    case 6:
        if (printer) {
            const int k = mark - 2;
            m.Lines({{-k, -k, k, k}, {-k, k, k, -k}});
        } else {
            m.Pattern(mark == 4 ? Pattern4 : mark == 5 ? Pattern5 : Pattern6);
        }
        break;
    case 7:
    case 8:
    case 9: {
        const int k = mark - 6;
        m.Rectangle(TFill::Filled, -k, -k, k + 1, k + 1);
        break;
    }
    case 10:
    case 11:
    case 12: {
        const int k = mark - 9;
        m.PolyLine({{-k, -k}, {-k, k}, {k, k}, {k, -k}, {-k, -k}});
        break;
    }
    case 13:
    case 19:
        m.PolyLine({{-3, 0}, {0, 3}, {3, 0}, {0, -3}, {-3, 0}});
        if (mark == 13)
            m.Canvas->SetPixels(m.X, m.Y, m.P);
        break;
    case 14:
    case 15: {
        const int k = mark - 12;
        m.Polygon(TFill::Filled, {{-k, 0}, {0, k}, {k, 0}, {0, -k}});
        break;
    }
    case 16:
    case 17: {
        const int k = mark - 14;
        m.Ellipse(TFill::Hollow, -k, -k, k + 1, k + 1);
        break;
    }
    case 18:
        if (printer) {
            // A dot wherever the checkerboard has one: zero-length lines, column by column.
            for (int dx = -3; dx <= 3; ++dx)
                for (int dy = -3; dy <= 3; ++dy)
                    if ((dx + dy) % 2 == 0)
                        m.Line(dx, dy, dx, dy);
        } else {
            m.Pattern(Pattern18);
        }
        break;
    case 20:
    case 21: {
        const int k = mark - 17;
        m.Lines({{0, 0, -k, k}, {0, 0, k, k}});
        break;
    }
    case 22:
    case 23: {
        const int k = mark - 19;
        m.Lines({{0, 0, -k, -k}, {0, 0, k, -k}});
        break;
    }
    case 24:
        m.Ellipse(TFill::Filled, -3, -3, 4, 4);
        break;
    case 25:
        if (printer)
            m.Lines({{-3, -3, 3, 3},
                     {-3, -2, 2, 3},
                     {-2, -3, 3, 2},
                     {-3, 3, 3, -3},
                     {-3, 2, 2, -3},
                     {-2, 3, 3, -2}});
        else
            m.Lines({{-3, -3, 4, 4},
                     {-3, -2, 3, 4},
                     {-2, -3, 4, 3},
                     {-3, 3, 4, -4},
                     {-3, 2, 3, -4},
                     {-2, 3, 4, -3}});
        break;
    case 26:
        m.Ellipse(TFill::Filled, -2, -2, 3, 3);
        break;
    case 27:
        m.Ellipse(TFill::Hollow, -2, -2, 2, 2);
        break;
    case 28:
        m.Ellipse(TFill::Filled, -2, -2, 2, 2);
        break;
    case 29:
    case 30:
    case 31:
    case 32: {
        const int k = mark == 29 || mark == 31 ? 2 : 3;
        m.Polygon(mark <= 30 ? TFill::Filled : TFill::Hollow, {{-k, 0}, {0, k}, {k, 0}});
        break;
    }
    case 33:
    case 34:
        m.Polygon(mark == 33 ? TFill::Hollow : TFill::Filled, {{-4, -3}, {0, 4}, {4, -3}});
        break;
    case 35:
    case 36:
        m.Polygon(mark == 35 ? TFill::Hollow : TFill::Filled, {{-4, 3}, {0, -4}, {4, 3}});
        break;
    case 37:
        m.Lines({{-3, 0, 4, 0}, {0, 0, 0, -8}});
        break;
    case 38:
        m.Lines({{-3, -2, 4, -2}, {-3, 2, 4, 2}, {0, -2, 0, 2}});
        break;
    case 39:
        m.Ellipse(TFill::Hollow, -3, -3, 4, 4);
        m.Lines({{-3, 0, 4, 0}, {0, -3, 0, 4}});
        break;
    case 40:
    case 41:
        m.Polygon(mark == 40 ? TFill::Hollow : TFill::Filled, {{3, -2}, {-2, 0}, {3, 2}});
        break;
    case 42:
    case 43:
        m.Polygon(mark == 42 ? TFill::Hollow : TFill::Filled, {{4, -3}, {-3, 0}, {4, 3}});
        break;
    case 44:
    case 45:
        m.Polygon(mark == 44 ? TFill::Hollow : TFill::Filled, {{-3, -2}, {2, 0}, {-3, 2}});
        break;
    case 46:
    case 47:
        m.Polygon(mark == 46 ? TFill::Hollow : TFill::Filled, {{-4, -3}, {3, 0}, {-4, 3}});
        break;
    case 48:
        m.Rectangle(TFill::Hollow, -3, -3, 4, 4);
        m.Lines({{-3, 0, 4, 0}, {0, -3, 0, 4}});
        break;
    case 49:
        m.Rectangle(TFill::Hollow, -2, -2, 3, 3);
        m.Lines({{-4, 0, 5, 0}, {0, -4, 0, 5}});
        break;
    case 50:
        m.Canvas->Brush()->SetStyle(bsSolid);
        m.Lines({{-4, 0, 5, 0}, {0, -4, 0, 5}, {-3, -3, 4, 4}, {-3, 3, 4, -4}});
        break;
    case 51:
        m.Canvas->Brush()->SetStyle(bsSolid);
        m.Lines({{-4, 0, 5, 0},
                 {0, -4, 0, 5},
                 {-1, -3, 2, -3},
                 {-1, 3, 2, 3},
                 {-3, -1, -3, 2},
                 {3, -1, 3, 2}});
        break;
    default:
        break;
    }
}

// Marks 52 .. 255: the character of the code, 200 .. 209 the digits.
void DrawCharacterMark(TCanvas* Canvas, int mark, int x, int y, TColor P) {
    const QString text(QChar(mark >= 200 && mark <= 209 ? u'0' + (mark - 200) : mark));
    TFont* font = Canvas->Font();
    if (font->Color() != P)
        font->SetColor(P);
    Canvas->Brush()->SetStyle(bsClear);
    Canvas->TextOut(x - Canvas->TextWidth(text) / 2, y - Canvas->TextHeight(text) / 2, text);
}

} // namespace

void DrawMarkOnCanvas(TCanvas* Canvas, std::uint8_t MarkType, int x, int y) {
    if (!Canvas)
        return;
    const TColor P = Canvas->Pen()->Color();
    if (MarkType >= 52) {
        DrawCharacterMark(Canvas, MarkType, x, y, P);
        return;
    }
    TBrush* brush = Canvas->Brush();
    const TColor brushColor = brush->Color();
    DrawFigureMark(TMarkPainter{Canvas, x, y, P}, MarkType, Canvas->IsPrinterCanvas());
    if (brush->Color() != brushColor)
        brush->SetColor(brushColor);
}

std::unique_ptr<TBitmap> CreateMarkAsBitmap(std::uint8_t MarkType, TColor MarkColor,
                                            TColor Background, int Size) {
    const int size = std::clamp(Size, 0, 255);
    const int side = 2 * size + 7;
    auto bitmap = std::make_unique<TBitmap>(side, side);
    TCanvas* canvas = bitmap->Canvas();
    canvas->Pen()->SetColor(Background);
    canvas->Brush()->SetColor(Background);
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Rectangle(0, 0, side, side);
    canvas->Pen()->SetColor(MarkColor);
    DrawMarkOnCanvas(canvas, MarkType, size + 3, size + 3);
    return bitmap;
}

// ---------------------------------------------------------------------------
// Printing and fonts

void PrintBitmap(const TBitmap* Bitmap, int x, int y) {
    if (!Bitmap || Bitmap->Empty())
        return;
    TCanvas* canvas = Printer()->Canvas();
    const TCopyMode mode = canvas->CopyMode();
    canvas->SetCopyMode(cmSrcCopy);
    canvas->StretchDraw(Rect(x, y, x + Bitmap->Width(), y + Bitmap->Height()), Bitmap);
    canvas->SetCopyMode(mode);
}

void SetCanvasFontSizeScaled(TCanvas* Canvas, int Size) {
    if (!Canvas)
        return;
    TFont* font = Canvas->Font();
    const int screen = Screen()->PixelsPerInch();
    const int own = font->PixelsPerInch();
    if (own == screen) {
        font->SetSize(Size);
        return;
    }
    font->SetPixelsPerInch(screen);
    font->SetSize(Size);
    font->SetPixelsPerInch(own);
}

bool FontIsTrueType(const QString& FontName) {
    if (!Screen()->Fonts().contains(FontName, Qt::CaseInsensitive))
        throw EDudError(
            QStringLiteral("FontIsTrueType: font \"%1\" is not installed").arg(FontName));
    // TrueType outlines live in the font's "glyf" table (PostScript outlines in "CFF ").
    const QRawFont raw = QRawFont::fromFont(QFont(FontName));
    return raw.isValid() && !raw.fontTable("glyf").isEmpty();
}
