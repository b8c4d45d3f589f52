// Font sizes beyond what Qt can draw and measure are cut to MaxFontHeight pixels.

#include "GraphicsCanvas.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QGuiApplication>

#include <climits>

TEST(GraphicsFont, SizesAndHeightsAreCutToWhatCanBeDrawn) {
    TFont font;
    font.SetSize(INT_MAX); // at 96 pixels per inch, 16383 x 72 / 96 points
    EXPECT_EQ(font.Size(), 12287);
    EXPECT_EQ(font.Height(), 16383);
    font.SetSize(INT_MIN);
    EXPECT_EQ(font.Size(), -12287);
    EXPECT_EQ(font.Height(), -16383);
    font.SetHeight(INT_MAX);
    EXPECT_EQ(font.Height(), MaxFontHeight);
    font.SetHeight(-20);
    EXPECT_EQ(font.Height(), -20);
    EXPECT_EQ(font.Size(), -15);

    font.SetPixelsPerInch(600);
    font.SetSize(INT_MAX);
    EXPECT_EQ(font.Size(), 1965);
    EXPECT_LE(font.Height(), MaxFontHeight);

    // The largest font still has sane metrics.
    font.SetHeight(MaxFontHeight);
    const QFontMetrics metrics(font.ToQFont());
    EXPECT_GE(metrics.height(), MaxFontHeight);
}
