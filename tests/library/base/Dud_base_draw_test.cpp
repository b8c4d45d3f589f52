// Frames, rectangles, point marks, mark bitmaps, printing a bitmap and the font helpers,
// checked pixel by pixel on offscreen bitmaps and on the raster test printer.

#include "Dud_base.h"

#include "GraphicsBitmap.h"
#include "GraphicsPrinter.h"
#include "TestSupport.h"

#include <QDir>

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <utility>

namespace {

constexpr TColor Pen = clRed;
constexpr TColor Paper = clWhite;

std::unique_ptr<TBitmap> Paper_(int width, int height, TColor color = Paper) {
    auto bitmap = std::make_unique<TBitmap>(width, height);
    bitmap->Canvas()->Brush()->SetColor(color);
    bitmap->Canvas()->FillRect({0, 0, width, height});
    return bitmap;
}

// The positions of the pixels that differ from the colour.
std::set<std::pair<int, int>> Marked(const QImage& image, TColor background = Paper) {
    std::set<std::pair<int, int>> marked;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (QRgbToColor(image.pixel(x, y)) != background)
                marked.insert({x, y});
    return marked;
}

std::set<std::pair<int, int>> Square(int l, int t, int r, int b) {
    std::set<std::pair<int, int>> s;
    for (int y = t; y <= b; ++y)
        for (int x = l; x <= r; ++x)
            s.insert({x, y});
    return s;
}

// Writes a picture for a reviewer into $SORVAN_GRAB_DIR (nothing when it is not set).
void SavePicture(const TBitmap& bitmap, const QString& name) {
    const QString dir = qEnvironmentVariable("SORVAN_GRAB_DIR");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    bitmap.Image().save(dir + "/" + name + ".png");
}

// Installs a raster printer for one test and puts the previous one back.
class TRasterPrinterScope {
public:
    explicit TRasterPrinterScope(int resolution)
        : FPrinter(new TRasterPrinter(resolution, 2.0, 2.0)),
          FPrevious(SetPrinter(std::unique_ptr<TPrinter>(FPrinter))) {}
    ~TRasterPrinterScope() { SetPrinter(std::move(FPrevious)); }
    TRasterPrinter* operator->() const { return FPrinter; }

private:
    TRasterPrinter* FPrinter;
    std::unique_ptr<TPrinter> FPrevious;
};

// ---------------------------------------------------------------------------
// Frames and rectangles

TEST(DrawFrame, NoneDrawsNothing) {
    auto b = Paper_(30, 30);
    DrawFrame(b->Canvas(), fsNone, 10, 10, 20, 20, clRed, clLime, clBlue, clBlack, clYellow);
    EXPECT_TRUE(Marked(b->Image()).empty());
}

TEST(DrawFrame, RaisedDrawsBothEdgesPixelByPixel) {
    constexpr TColor C1 = 0x111111, C2 = 0x222222, C3 = 0x333333, C4 = 0x444444;
    auto b = Paper_(30, 30);
    DrawFrame(b->Canvas(), fsRaised, 10, 10, 20, 20, C1, C2, C3, C4, clYellow);
    // Outer edge: top row and left column in C1, right column and bottom row in C4; the
    // lower-right part is drawn last and takes the corner (10, 20). Inner edge the same one
    // pixel in, in C2 and C3.
    const auto expected = [&](int x, int y) -> TColor {
        if (y == 20 && x >= 10 && x <= 20)
            return C4;
        if (x == 20 && y >= 11 && y <= 19)
            return C4;
        if ((y == 10 && x >= 10 && x <= 20) || (x == 10 && y >= 11 && y <= 19))
            return C1;
        if (y == 19 && x >= 11 && x <= 19)
            return C3;
        if (x == 19 && y >= 12 && y <= 18)
            return C3;
        if ((y == 11 && x >= 11 && x <= 19) || (x == 11 && y >= 12 && y <= 18))
            return C2;
        return Paper;
    };
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x)
            ASSERT_EQ(b->Canvas()->Pixels(x, y), expected(x, y)) << x << ", " << y;
}

TEST(DrawFrame, EachStyleArrangesItsColours) {
    constexpr TColor C1 = 0x111111, C2 = 0x222222, C3 = 0x333333, C4 = 0x444444;
    const struct {
        TFrameStyle style;
        TColor outerUL, outerLR, innerUL, innerLR;
    } cases[] = {
        {fsLowered, C3, C1, C4, C2},
        {fsRaised, C1, C4, C2, C3},
        {fsEmbossed, C1, C3, C3, C1},
        {fsEngraved, C3, C1, C1, C3},
    };
    for (const auto& c : cases) {
        auto b = Paper_(30, 30);
        TCanvas* cv = b->Canvas();
        DrawFrame(cv, c.style, 5, 5, 25, 25, C1, C2, C3, C4, clYellow);
        EXPECT_EQ(cv->Pixels(5, 5), c.outerUL) << xmlFrameStyle[c.style].toStdString();
        EXPECT_EQ(cv->Pixels(25, 25), c.outerLR) << xmlFrameStyle[c.style].toStdString();
        EXPECT_EQ(cv->Pixels(6, 6), c.innerUL) << xmlFrameStyle[c.style].toStdString();
        EXPECT_EQ(cv->Pixels(24, 24), c.innerLR) << xmlFrameStyle[c.style].toStdString();
        EXPECT_EQ(cv->Pixels(7, 7), Paper);
    }
}

TEST(DrawFrame, SimpleAndDrawRectangleDrawTheClosedOutline) {
    std::set<std::pair<int, int>> outline;
    for (int i = 3; i <= 12; ++i) {
        outline.insert({i, 4});
        outline.insert({i, 9});
    }
    for (int j = 4; j <= 9; ++j) {
        outline.insert({3, j});
        outline.insert({12, j});
    }
    auto simple = Paper_(20, 20);
    DrawFrame(simple->Canvas(), fsSimple, 3, 4, 12, 9, clRed, clLime, clBlue, clBlack, clNavy);
    EXPECT_EQ(Marked(simple->Image()), outline);
    EXPECT_EQ(simple->Canvas()->Pixels(12, 9), clNavy);

    // The corners may come in any order.
    auto rect = Paper_(20, 20);
    rect->Canvas()->Pen()->SetColor(Pen);
    DrawRectangle(rect->Canvas(), 12, 9, 3, 4);
    EXPECT_EQ(Marked(rect->Image()), outline);
    EXPECT_EQ(rect->Canvas()->Pixels(3, 4), Pen);
}

// ---------------------------------------------------------------------------
// Point marks

TEST(DrawMarkOnCanvas, FilledSquareInThePenColourKeepsTheBrushColour) {
    auto b = Paper_(21, 21);
    TCanvas* cv = b->Canvas();
    cv->Pen()->SetColor(Pen);
    cv->Brush()->SetColor(clBlue);
    DrawMarkOnCanvas(cv, 7, 10, 10);
    EXPECT_EQ(Marked(b->Image()), Square(9, 9, 11, 11));
    EXPECT_EQ(cv->Pixels(9, 9), Pen);
    EXPECT_EQ(cv->Pixels(11, 11), Pen);
    EXPECT_EQ(cv->Brush()->Color(), clBlue);

    // A wide pen outlines the square beyond its box, as Rectangle does.
    cv->Pen()->SetWidth(3);
    DrawMarkOnCanvas(cv, 7, 10, 10);
    EXPECT_EQ(cv->Pixels(8, 10), Pen);
    EXPECT_EQ(cv->Brush()->Color(), clBlue);
}

TEST(DrawMarkOnCanvas, PatternsSetTheirPixelsOnBitmaps) {
    const struct {
        int mark, pixels;
    } cases[] = {{0, 1}, {1, 5}, {2, 9}, {3, 13}, {4, 5}, {5, 9}, {6, 13}, {18, 25}};
    for (const auto& c : cases) {
        auto b = Paper_(21, 21);
        b->Canvas()->Pen()->SetColor(Pen);
        DrawMarkOnCanvas(b->Canvas(), std::uint8_t(c.mark), 10, 10);
        const auto marked = Marked(b->Image());
        EXPECT_EQ(int(marked.size()), c.pixels) << "mark " << c.mark;
        for (const auto& [x, y] : marked) {
            EXPECT_LE(std::abs(x - 10), 3) << "mark " << c.mark;
            EXPECT_LE(std::abs(y - 10), 3) << "mark " << c.mark;
        }
    }
    // The plus of mark 2.
    auto b = Paper_(21, 21);
    DrawMarkOnCanvas(b->Canvas(), 2, 10, 10);
    std::set<std::pair<int, int>> plus;
    for (int d = -2; d <= 2; ++d) {
        plus.insert({10 + d, 10});
        plus.insert({10, 10 + d});
    }
    EXPECT_EQ(Marked(b->Image()), plus);
}

TEST(DrawMarkOnCanvas, OnThePrinterCanvasPatternsBecomeLines) {
    TRasterPrinter printer(96, 1.0, 1.0);
    printer.BeginDoc("marks");
    printer.Canvas()->Pen()->SetColor(Pen);
    DrawMarkOnCanvas(printer.Canvas(), 2, 10, 10);
    printer.EndDoc();
    // Two lines of six pixels each: (-3, 0) to (3, 0) and (0, -3) to (0, 3), ends left out.
    std::set<std::pair<int, int>> lines;
    for (int d = -3; d <= 2; ++d) {
        lines.insert({10 + d, 10});
        lines.insert({10, 10 + d});
    }
    EXPECT_EQ(Marked(printer.Pages().at(0)), lines);
}

TEST(DrawMarkOnCanvas, EveryFigureStaysAroundItsPointAndKeepsTheBrushColour) {
    for (int mark = 0; mark <= 51; ++mark) {
        auto b = Paper_(31, 31);
        TCanvas* cv = b->Canvas();
        cv->Pen()->SetColor(Pen);
        cv->Brush()->SetColor(clYellow);
        DrawMarkOnCanvas(cv, std::uint8_t(mark), 15, 15);
        const auto marked = Marked(b->Image());
        EXPECT_FALSE(marked.empty()) << "mark " << mark;
        for (const auto& [x, y] : marked) {
            ASSERT_TRUE(x >= 11 && x <= 19 && y >= 7 && y <= 19)
                << "mark " << mark << " at " << x << ", " << y;
        }
        EXPECT_EQ(cv->Brush()->Color(), clYellow) << "mark " << mark;
    }
}

TEST(DrawMarkOnCanvas, HollowFiguresLeaveTheInsideAndTheBrushSolid) {
    auto b = Paper_(21, 21);
    TCanvas* cv = b->Canvas();
    cv->Pen()->SetColor(Pen);
    cv->Brush()->SetColor(clBlue);
    DrawMarkOnCanvas(cv, 17, 10, 10); // circle in the box (7, 7) .. (13, 13)
    EXPECT_EQ(cv->Pixels(10, 10), Paper);
    EXPECT_EQ(cv->Pixels(10, 7), Pen);
    EXPECT_EQ(cv->Brush()->Style(), bsSolid);
    DrawMarkOnCanvas(cv, 24, 10, 10); // the filled circle: inside in the pen colour
    EXPECT_EQ(cv->Pixels(10, 10), Pen);
}

// The character drawn as the canvas itself writes it with a clear brush, centred.
QImage ReferenceCharacter(const QString& text, int x, int y) {
    auto b = Paper_(40, 40);
    TCanvas* cv = b->Canvas();
    cv->Font()->SetColor(Pen);
    cv->Brush()->SetStyle(bsClear);
    cv->TextOut(x - cv->TextWidth(text) / 2, y - cv->TextHeight(text) / 2, text);
    return b->Image();
}

TEST(DrawMarkOnCanvas, CharacterMarksWriteTheirCharacterCentred) {
    const struct {
        int mark;
        const char* text;
    } cases[] = {{65, "A"}, {203, "3"}, {200, "0"}, {52, "4"}, {126, "~"}};
    for (const auto& c : cases) {
        auto b = Paper_(40, 40);
        TCanvas* cv = b->Canvas();
        cv->Pen()->SetColor(Pen);
        cv->Brush()->SetColor(clBlue);
        DrawMarkOnCanvas(cv, std::uint8_t(c.mark), 20, 20);
        EXPECT_EQ(b->Image(), ReferenceCharacter(c.text, 20, 20)) << "mark " << c.mark;
        EXPECT_FALSE(Marked(b->Image()).empty());
        EXPECT_EQ(cv->Brush()->Style(), bsClear);
        EXPECT_EQ(cv->Font()->Color(), Pen);
    }
}

TEST(CreateMarkAsBitmap, SizeIsLimitedAndTheMarkSitsInTheMiddle) {
    const struct { int size, side; } sizes[] = {{-5, 7}, {0, 7}, {4, 15}, {255, 517}, {1000, 517}};
    for (const auto& s : sizes) {
        const auto b = CreateMarkAsBitmap(7, clRed, clYellow, s.size);
        EXPECT_EQ(b->Width(), s.side) << "size " << s.size;
        EXPECT_EQ(b->Height(), s.side) << "size " << s.size;
        const int c = std::clamp(s.size, 0, 255) + 3;
        EXPECT_EQ(Marked(b->Image(), clYellow), Square(c - 1, c - 1, c + 1, c + 1))
            << "size " << s.size;
        EXPECT_EQ(b->Canvas()->Pixels(c, c), clRed);
    }
}

// ---------------------------------------------------------------------------
// Printing and fonts

TEST(PrintBitmap, PutsTheBitmapAtItsPlaceOnThePageInItsSize) {
    TRasterPrinterScope printer(96);
    auto b = Paper_(5, 4, clBlue);
    b->Canvas()->SetPixels(0, 0, clRed);
    b->Canvas()->SetPixels(4, 3, clLime);
    printer->BeginDoc("bitmap");
    printer->Canvas()->SetCopyMode(cmSrcAnd);
    PrintBitmap(b.get(), 30, 40);
    EXPECT_EQ(printer->Canvas()->CopyMode(), cmSrcAnd);
    printer->EndDoc();
    const QImage& page = printer->Pages().at(0);
    EXPECT_EQ(Marked(page), Square(30, 40, 34, 43));
    EXPECT_EQ(QRgbToColor(page.pixel(30, 40)), clRed);
    EXPECT_EQ(QRgbToColor(page.pixel(34, 43)), clLime);
    EXPECT_EQ(QRgbToColor(page.pixel(32, 41)), clBlue);
}

TEST(SetCanvasFontSizeScaled, GivesTheScreenHeightAndKeepsTheFontResolution) {
    TRasterPrinter printer(600, 1.0, 1.0);
    TCanvas* cv = printer.Canvas();
    ASSERT_EQ(cv->Font()->PixelsPerInch(), 600);
    SetCanvasFontSizeScaled(cv, 12);
    EXPECT_EQ(cv->Font()->Size(), 12);
    EXPECT_EQ(cv->Font()->Height(), 16); // 12 points at 96 pixels per inch
    EXPECT_EQ(cv->Font()->PixelsPerInch(), 600);

    TBitmap b(4, 4);
    SetCanvasFontSizeScaled(b.Canvas(), 9);
    EXPECT_EQ(b.Canvas()->Font()->Size(), 9);
    EXPECT_EQ(b.Canvas()->Font()->Height(), 12);
}

TEST(FontIsTrueType, TrueTypeFontsAnswerTrueMissingFontsRaise) {
    EXPECT_TRUE(FontIsTrueType("DejaVu Sans"));
    EXPECT_TRUE(FontIsTrueType("dejavu sans"));
    try {
        FontIsTrueType("No Such Font 42");
        FAIL() << "no exception";
    } catch (const EDudError& e) {
        EXPECT_EQ(e.Message(), "FontIsTrueType: font \"No Such Font 42\" is not installed");
    }
}

// A sheet of every figure mark, a few character marks, the frame styles and a label-like
// box for a reviewer to look at.
TEST(DrawMarkOnCanvas, SheetForReview) {
    auto b = Paper_(560, 260);
    TCanvas* cv = b->Canvas();
    cv->Pen()->SetColor(clNavy);
    cv->Brush()->SetColor(clYellow);
    for (int mark = 0; mark <= 51; ++mark) {
        const int x = 20 + (mark % 13) * 40, y = 20 + (mark / 13) * 30;
        DrawMarkOnCanvas(cv, std::uint8_t(mark), x, y);
        cv->Brush()->SetStyle(bsSolid);
    }
    cv->Font()->SetSize(10);
    const int chars[] = {65, 66, 120, 200, 203, 209, 169, 64};
    for (int i = 0; i < 8; ++i)
        DrawMarkOnCanvas(cv, std::uint8_t(chars[i]), 20 + i * 40, 140);
    const TFrameStyle styles[] = {fsSimple, fsLowered, fsRaised, fsEmbossed, fsEngraved};
    for (int i = 0; i < 5; ++i)
        DrawFrame(cv, styles[i], 10 + i * 80, 170, 80 + i * 80, 210, clWhite, clSilver, clGray,
                  clBlack, clMaroon);
    cv->Draw(420, 170, CreateMarkAsBitmap(39, clRed, clAqua, 6).get());

    TCustomTextLabel label;
    label.SetTxtLblCaption("PSR B0329+54");
    cv->Brush()->SetStyle(bsSolid);
    cv->Brush()->SetColor(label.ColorBkg());
    cv->Pen()->SetColor(label.ColorBorder());
    cv->SetFont(*label.Font());
    const int w = cv->TextWidth(label.Caption()), h = cv->TextHeight(label.Caption());
    cv->Rectangle(10, 220, 10 + w + 8, 220 + h + 6);
    cv->TextOut(14, 223, label.Caption());
    SavePicture(*b, "base_marks");
    TBitmap zoom(4 * 540, 4 * 160);
    zoom.Canvas()->CopyRect(Rect(0, 0, 4 * 540, 4 * 160), cv, Rect(0, 0, 540, 160));
    SavePicture(zoom, "base_marks_zoom");
    EXPECT_FALSE(Marked(b->Image()).empty());
}

} // namespace
