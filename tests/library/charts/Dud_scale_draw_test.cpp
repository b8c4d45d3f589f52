// The scale's picture: base line, tick lengths, label and caption placement, frame, drawing on
// a foreign canvas and when nothing is painted; checked pixel by pixel on offscreen pictures
// with a pinned font (DejaVu Sans, 13 pixels).

#include "Dud_scale.h"

#include "GraphicsBitmap.h"
#include "ScaleTestPictures.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

using namespace scaletest;

// A 400 x 400 opaque black-on-white scale without frame, margins 20, range 0..100.
std::unique_ptr<TScale> PlainScale(TScaleType type = sctXB) {
    auto scale = std::make_unique<TScale>();
    scale->Font()->SetName(QStringLiteral("DejaVu Sans"));
    scale->Font()->SetHeight(13);
    scale->SetScaleType(type);
    scale->SetColorBackGnd(clWhite);
    scale->SetColorScale(clBlack);
    scale->SetFrameStyle(fsNone);
    return scale;
}

std::unique_ptr<TBitmap> WhitePaper(int w, int h) {
    auto bitmap = std::make_unique<TBitmap>(w, h);
    bitmap->Canvas()->Brush()->SetColor(clWhite);
    bitmap->Canvas()->FillRect({0, 0, w, h});
    return bitmap;
}

TColor At(const QImage& image, int x, int y) {
    return QRgbToColor(image.pixel(x, y));
}

TEST(ScaleDrawing, BaseLineAndTickLengthsOfABottomScale) {
    auto scale = PlainScale();
    scale->ForcePaint();
    const QImage& image = scale->Picture().Image();
    for (int x = 20; x <= 379; ++x)
        ASSERT_EQ(At(image, x, 379), clBlack) << x;
    EXPECT_EQ(At(image, 19, 379), clWhite);
    EXPECT_EQ(At(image, 380, 379), clWhite);
    // Long tick at 0 (column 20): rows 373..379, end pixel 372 left out.
    for (int y = 373; y <= 379; ++y)
        EXPECT_EQ(At(image, 20, y), clBlack) << y;
    EXPECT_EQ(At(image, 20, 372), clWhite);
    // Short tick at 5 (column 38): four pixels.
    ASSERT_EQ(scale->ConvertToPixelCoords(5), 38);
    for (int y = 376; y <= 379; ++y)
        EXPECT_EQ(At(image, 38, y), clBlack) << y;
    EXPECT_EQ(At(image, 38, 375), clWhite);
    // Labels end 7 pixels above the line: row 372 (above the long ticks) stays empty.
    EXPECT_GE(Ink(image, 0, 0, 399, 371).Bottom, 371 - 4);
    EXPECT_EQ(Ink(image, 0, 372, 399, 372).Bottom, -1);
    SavePicture(image, "scale_xb");
}

TEST(ScaleDrawing, HorizontalLabelsStayInsideTheControl) {
    auto scale = PlainScale();
    TCanvas* cv = scale->Canvas();
    cv->SetFont(*scale->Font());
    ASSERT_EQ(cv->TextWidth(Block4), 40);
    const int h = cv->TextHeight(Block4);
    scale->SetShortTicks(false);
    scale->SetMarginLeft(10);
    scale->SetMarginRight(9);
    ASSERT_EQ(scale->ConvertToPixelCoords(0), 10);
    ASSERT_EQ(scale->ConvertToPixelCoords(100), 390);
    // Only the labels of 0 and 100 are written, as four blocks; the handler's text is drawn.
    scale->OnBeforeTickLabel = [](TObject*, TScaleType, double v, QString& text) {
        text = v == 0 || v == 100 ? Block4 : QString();
    };
    scale->ForcePaint();
    const QImage& image = scale->Picture().Image();
    const TBox right = Ink(image, 200, 0, 399, 371);
    EXPECT_EQ(right.Left, 358);
    EXPECT_EQ(right.Right, 397);
    const TBox left = Ink(image, 0, 0, 199, 371);
    EXPECT_EQ(left.Left, 2);
    EXPECT_EQ(left.Right, 41);
    // Top of the text box: 379 - 7 - h; its bottom row 371.
    EXPECT_GE(right.Top, 379 - 7 - h);
    EXPECT_LE(right.Bottom, 371);
    EXPECT_GE(right.Bottom, 371 - 4);
    // Nothing else was written: the middle labels were emptied.
    EXPECT_EQ(Ink(image, 60, 0, 340, 371).Bottom, -1);
}

TEST(ScaleDrawing, CaptionAnchoredAtTheCentre) {
    auto scale = PlainScale();
    scale->SetCaptionAnchor(uaSclCenter);
    scale->SetCaptionAlignment(taCenter);
    scale->SetCaptionPosX(0);
    scale->SetCaption(Block4);
    scale->SetLabelType(ftNoFigs);
    scale->ForcePaint();
    const QImage& image = scale->Picture().Image();
    // Below the base line (row 379 + CaptionPosY 4) and centred on column 200.
    const TBox caption = Ink(image, 0, 380, 399, 399);
    EXPECT_EQ(caption.Left, 180);
    EXPECT_EQ(caption.Right, 219);
    EXPECT_GE(caption.Top, 383);

    scale->SetCaptionAnchor(uaSclBotRgt);
    scale->SetCaptionAlignment(taRightJustify);
    scale->ForcePaint();
    EXPECT_EQ(Ink(scale->Picture().Image(), 0, 380, 399, 399).Right, 379);
}

TEST(ScaleDrawing, FrameUsesTheSchemeColours) {
    auto scale = PlainScale();
    scale->SetFrameStyle(fsLowered);
    scale->ForcePaint();
    auto reference = WhitePaper(400, 400);
    DrawFrame(reference->Canvas(), fsLowered, 0, 0, 399, 399, 0xFFFFFF, clSilver, 0x808080, clBlack,
              clBlack);
    const QImage& image = scale->Picture().Image();
    const QImage& ref = reference->Image();
    for (int i = 0; i < 400; ++i)
        for (int d : {0, 1, 398, 399}) {
            ASSERT_EQ(At(image, i, d), At(ref, i, d)) << i << "," << d;
            ASSERT_EQ(At(image, d, i), At(ref, d, i)) << d << "," << i;
        }
}

TEST(ScaleDrawing, TransparentScaleOnAForeignCanvas) {
    auto paper = WhitePaper(600, 600);
    auto scale = PlainScale(sctYL);
    scale->SetTransparent(true);
    scale->SetLabelType(ftNoFigs);
    scale->UseForeignCanvas(paper->Canvas(), 100, 50);
    scale->SetSuppressPaint(false); // a transparent scale of its own only invalidates
    scale->Paint();
    const QImage& image = paper->Image();
    // Across the axis the line is offset, along it not.
    for (int y = 20; y <= 379; ++y)
        ASSERT_EQ(At(image, 120, y), clBlack) << y;
    EXPECT_EQ(At(image, 120, 19), clWhite);
    EXPECT_EQ(At(image, 120, 380), clWhite);
    // A long tick at 100 (row 20) runs to the right: columns 120..125.
    EXPECT_EQ(At(image, 125, 20), clBlack);
    EXPECT_EQ(At(image, 126, 20), clWhite);
    // Nothing else: no background, no frame.
    EXPECT_EQ(Ink(image, 0, 0, 599, 599).Left, 120);
    EXPECT_EQ(Ink(image, 0, 0, 599, 599).Right, 125);
    EXPECT_GT(scale->NumTicks(), 0);
}

TEST(ScaleDrawing, NothingIsPaintedWhileHeldBackOrHidden) {
    auto paper = WhitePaper(500, 500);
    auto scale = PlainScale();
    scale->UseForeignCanvas(paper->Canvas(), 0, 0);
    scale->SetIsHelperComponent(true);
    scale->SetSuppressPaint(true);
    scale->Paint();
    EXPECT_EQ(Ink(paper->Image(), 0, 0, 499, 499).Right, -1);
    EXPECT_EQ(scale->NumTicks(), 0);

    // ForcePaint paints and holds painting back again.
    scale->ForcePaint();
    EXPECT_GT(Ink(paper->Image(), 0, 0, 499, 499).Right, 0);
    EXPECT_TRUE(scale->SuppressPaint());
    const int ticks = scale->NumTicks();
    EXPECT_EQ(ticks, 21);

    auto clean = WhitePaper(500, 500);
    scale->UseForeignCanvas(clean->Canvas(), 0, 0);
    scale->setVisible(false);
    EXPECT_FALSE(scale->Visible());
    scale->SetRange(0, 1);
    scale->ForcePaint();
    EXPECT_EQ(Ink(clean->Image(), 0, 0, 499, 499).Right, -1);
    EXPECT_EQ(scale->NumTicks(), ticks);
}

TEST(ScaleDrawing, OpaqueScaleIsCopiedToTheForeignCanvasOffset) {
    auto paper = WhitePaper(600, 600);
    auto scale = PlainScale(sctYR);
    scale->SetColorBackGnd(clYellow);
    scale->SetIsHelperComponent(true);
    scale->SetBounds(0, 0, 100, 300);
    scale->UseForeignCanvas(paper->Canvas(), 150, 200);
    scale->ForcePaint();
    const QImage& image = paper->Image();
    EXPECT_EQ(At(image, 150, 200), clYellow);
    EXPECT_EQ(At(image, 249, 499), clYellow);
    EXPECT_EQ(At(image, 149, 200), clWhite);
    EXPECT_EQ(At(image, 250, 499), clWhite);
    // The base line of a right scale: column Width - MarginRight - 1 of the scale.
    EXPECT_EQ(At(image, 150 + 79, 200 + 150), clBlack);
}

// Pictures for a reviewer (written when SORVAN_GRAB_DIR is set).
TEST(ScaleDrawing, RendersTheKindsOfScale) {
    auto y = PlainScale(sctYL);
    y->SetBounds(0, 0, 120, 400);
    y->SetRange(-2.5, 7.5);
    y->SetMinTicks(5);
    y->SetCaption("mV");
    y->SetCaptionPosY(-18);
    y->SetFrameStyle(fsLowered);
    y->SetColorBackGnd(0xF0F0F0);
    y->ForcePaint();
    SavePicture(y->Picture().Image(), "scale_yl");

    auto log = PlainScale(sctXB);
    log->SetBounds(0, 0, 760, 80);
    log->SetRange(0.01, 1000);
    log->SetLogarithmic(true);
    log->SetMinTicks(8);
    log->SetCaption("Jy");
    log->SetCaptionAnchor(uaSclBotRgt);
    log->SetCaptionAlignment(taRightJustify);
    log->SetCaptionPosY(-60);
    log->ForcePaint();
    SavePicture(log->Picture().Image(), "scale_log");

    auto time = PlainScale(sctXT);
    time->SetBounds(0, 0, 500, 80);
    time->SetRange(0, 3 * 3600);
    time->SetLabelType(ftTime);
    time->SetMinTicks(5);
    time->ForcePaint();
    SavePicture(time->Picture().Image(), "scale_time");
    EXPECT_GT(time->NumTicks(), 0);
}

} // namespace
