// The chart's 30 text labels: handing out free labels, filling from a template, the index
// error, hiding and freeing.

#include "RChartTestChart.h"

#include <gtest/gtest.h>

TEST(RChartLabels, AddTextLabelHandsOutTheLowestFreeLabel) {
    TTestChart c;
    EXPECT_EQ(c.AddTextLabel(1, 2, 0, QStringLiteral("one"), 0), 1);
    EXPECT_EQ(c.AddTextLabel(1, 2, 0, QStringLiteral("two"), 0), 2);
    c.GetFTextLabel(1)->SetTxtLblMode(tlOff);
    EXPECT_EQ(c.AddTextLabel(1, 2, 0, QStringLiteral("again"), 0), 1);
    c.ClearAllTextLabels();
    EXPECT_EQ(c.AddTextLabel(1, 2, 0, QStringLiteral("after clear"), 0), 1);
    for (int n = 2; n <= 30; ++n)
        EXPECT_EQ(c.AddTextLabel(n, 0, 0, QStringLiteral("x"), 0), n);
    EXPECT_EQ(c.AddTextLabel(99, 99, 0xFF, QStringLiteral("full"), 0), 0);
    for (int n = 1; n <= 30; ++n)
        EXPECT_NE(c.GetFTextLabel(n)->Caption(), QStringLiteral("full"));
}

TEST(RChartLabels, WithoutATemplateALabelTakesTheDefaultsAndTheChartsColours) {
    TTestChart c;
    c.SetActiveLayer(6);
    c.SetChartCol(0x102030);
    c.SetScaleCol(0x405060);
    ASSERT_EQ(c.AddTextLabel(2.5, -3.5, 0x0000FF, QStringLiteral("Sun"), 0), 1);
    const TTextLabel& tl = *c.GetFTextLabel(1);
    EXPECT_EQ(tl.PosX(), 2.5);
    EXPECT_EQ(tl.PosY(), -3.5);
    EXPECT_EQ(tl.Layer(), 6);
    EXPECT_EQ(tl.AttachToData(), tlamBoth);
    EXPECT_EQ(tl.Alignment(), taCenter);
    EXPECT_EQ(tl.ShadowDx(), 0);
    EXPECT_EQ(tl.ShadowDy(), 0);
    EXPECT_EQ(tl.ColorShadow(), 0x808080);
    EXPECT_EQ(tl.ColorBkg(), 0x102030);
    EXPECT_EQ(tl.ColorBorder(), 0x405060);
    EXPECT_FALSE(tl.Transparent());
    EXPECT_EQ(tl.Caption(), QStringLiteral("Sun"));
    EXPECT_EQ(tl.Font()->Color(), 0x0000FF);
    EXPECT_EQ(tl.Mode(), tlsimple);
    EXPECT_TRUE(tl.Visible());
    // Template numbers outside 1..30 mean no template.
    for (const int tpl : {-1, 31}) {
        c.SetTextLabel(3, 0, 0, 0, QStringLiteral("t"), tpl);
        EXPECT_EQ(c.GetFTextLabel(3)->ShadowDx(), 0) << tpl;
        EXPECT_EQ(c.GetFTextLabel(3)->Mode(), tlsimple) << tpl;
    }
}

TEST(RChartLabels, ATemplateGivesItsSettingsButNotItsFontLayerOrVerticalAlignment) {
    TTestChart c;
    TTextLabel& tpl = *c.GetFTextLabel(5);
    tpl.SetTxtLblScreenPos(tlamXOnly);
    tpl.SetTxtLblAlignment(taLeftJustify);
    tpl.SetTxtLblShadowDx(7);
    tpl.SetTxtLblShadowDy(-2);
    tpl.SetTxtLblColorShadow(0x111111);
    tpl.SetTxtLblColorBkg(0x222222);
    tpl.SetTxtLblColorBrd(0x333333);
    tpl.SetTxtLblTranspar(true);
    tpl.SetTxtLblVertAlignment(vaTop);
    tpl.SetTxtLblLayer(9);
    tpl.Font()->SetSize(20);
    tpl.Font()->SetName(QStringLiteral("DejaVu Serif"));
    ASSERT_EQ(tpl.Mode(), tlOff); // a free label still serves as template

    c.SetActiveLayer(4);
    const int fontSize = c.GetFTextLabel(1)->Font()->Size();
    const QString fontName = c.GetFTextLabel(1)->Font()->Name();
    ASSERT_EQ(c.AddTextLabel(1, 2, 0x00FF00, QStringLiteral("Moon"), 5), 1);
    const TTextLabel& tl = *c.GetFTextLabel(1);
    EXPECT_EQ(tl.AttachToData(), tlamXOnly);
    EXPECT_EQ(tl.Alignment(), taLeftJustify);
    EXPECT_EQ(tl.ShadowDx(), 7);
    EXPECT_EQ(tl.ShadowDy(), -2);
    EXPECT_EQ(tl.ColorShadow(), 0x111111);
    EXPECT_EQ(tl.ColorBkg(), 0x222222);
    EXPECT_EQ(tl.ColorBorder(), 0x333333);
    EXPECT_TRUE(tl.Transparent());
    EXPECT_EQ(tl.Mode(), tlsimple);
    EXPECT_EQ(tl.VerticalAlignment(), vaBottom);
    EXPECT_EQ(tl.Layer(), 4);
    EXPECT_EQ(tl.Font()->Size(), fontSize);
    EXPECT_EQ(tl.Font()->Name(), fontName);
    EXPECT_EQ(tl.Font()->Color(), 0x00FF00);

    tpl.SetTxtLblMode(tlShadow);
    c.SetTextLabel(1, 0, 0, 0, QStringLiteral("Moon"), 5);
    EXPECT_EQ(c.GetFTextLabel(1)->Mode(), tlShadow);
}

TEST(RChartLabels, LabelNumbersOutside1To30RaiseNamingTheChart) {
    TTestChart c;
    c.setObjectName(QStringLiteral("NoiseChart"));
    for (const int ix : {0, 31, -1}) {
        try {
            c.GetFTextLabel(ix);
            ADD_FAILURE() << "no error for " << ix;
        } catch (const EDudRChartError& e) {
            EXPECT_STREQ(e.what(), "Component \"NoiseChart\": invalid index into TextLabel array");
        }
        EXPECT_THROW(c.SetFTextLabel(ix, c.GetFTextLabel(1)), EDudRChartError);
    }
    EXPECT_NO_THROW(c.GetFTextLabel(30));
    // SetTextLabel ignores a bad number.
    c.SetTextLabel(0, 1, 1, 0, QStringLiteral("x"), 0);
    c.SetTextLabel(31, 1, 1, 0, QStringLiteral("x"), 0);
    EXPECT_EQ(c.AddTextLabel(0, 0, 0, QString(), 0), 1);
}

TEST(RChartLabels, HiddenLabelsStayInUseClearedOnesAreFree) {
    TTestChart c;
    c.AddTextLabel(0, 0, 0, QStringLiteral("a"), 0);
    c.GetFTextLabel(2)->SetTxtLblMode(tlBox);
    c.HideAllTextLabels();
    EXPECT_FALSE(c.GetFTextLabel(1)->Visible());
    EXPECT_EQ(c.GetFTextLabel(1)->Mode(), tlsimple);
    EXPECT_EQ(c.GetFTextLabel(2)->Mode(), tlBox);
    EXPECT_EQ(c.AddTextLabel(0, 0, 0, QStringLiteral("b"), 0), 3);
    c.ClearAllTextLabels();
    for (int n = 1; n <= 30; ++n)
        EXPECT_EQ(c.GetFTextLabel(n)->Mode(), tlOff) << n;
    EXPECT_EQ(c.AddTextLabel(0, 0, 0, QStringLiteral("c"), 0), 1);
}

TEST(RChartLabels, HidingAndClearingPaintOnceWhenPaintingIsAllowed) {
    TTestChart c;
    c.SetAutoRedraw(false); // label changes alone do not paint
    c.SetSuppressPaint(false);
    int before = c.Paints;
    c.HideAllTextLabels();
    EXPECT_EQ(c.Paints - before, 1);
    EXPECT_FALSE(c.SuppressPaint());
    before = c.Paints;
    c.ClearAllTextLabels();
    EXPECT_EQ(c.Paints - before, 1);
    // While painting is suppressed it stays suppressed and nothing paints.
    c.SetSuppressPaint(true);
    before = c.Paints;
    c.HideAllTextLabels();
    EXPECT_EQ(c.Paints, before);
    EXPECT_TRUE(c.SuppressPaint());
}

TEST(RChartLabels, SetFTextLabelCopiesSettingsAndTheLabelKeepsReportingToTheChart) {
    TTestChart c;
    TTextLabel source;
    source.SetTxtLblCaption(QStringLiteral("copied"));
    source.SetTxtLblMode(tlUnderline);
    int foreignCalls = 0;
    source.OnChange = [&foreignCalls](TObject*) { ++foreignCalls; };
    int before = c.Paints;
    c.SetFTextLabel(4, &source);
    EXPECT_EQ(c.Paints - before, 1); // AutoRedraw is on after reset
    EXPECT_EQ(c.GetFTextLabel(4)->Caption(), QStringLiteral("copied"));
    EXPECT_EQ(c.GetFTextLabel(4)->Mode(), tlUnderline);
    before = c.Paints;
    c.GetFTextLabel(4)->SetTxtLblPosX(3);
    EXPECT_EQ(c.Paints - before, 1);
    EXPECT_EQ(foreignCalls, 0);
}
