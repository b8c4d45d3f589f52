// The formula typesetter and the picture page, by the geometry of what they set.

#include "MathFormula.h"
#include "PicturePage.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

TMathFormula Set(const char* tex) {
    return TMathFormula(QString::fromUtf8(tex), 20);
}

} // namespace

TEST(MathFormula, FractionsRadicalsAndScriptsTakeTheirPlaces) {
    const TMathFormula x = Set("x");
    const TMathFormula fraction = Set(R"(\frac{x}{x})");
    // Numerator above the baseline, denominator below it, a bar in between.
    EXPECT_GT(fraction.Ascent(), x.Ascent() + x.Height() * 0.5);
    EXPECT_GT(fraction.Descent(), x.Height() * 0.5);
    EXPECT_GE(fraction.Width(), x.Width());

    const TMathFormula root = Set(R"(\sqrt{x})");
    EXPECT_GT(root.Width(), x.Width() * 1.5);
    EXPECT_GT(root.Ascent(), x.Ascent());

    EXPECT_GT(Set("x^2").Ascent(), x.Ascent());
    EXPECT_GT(Set("x_2").Descent(), x.Descent());
    // Both scripts stack instead of following one another.
    EXPECT_LT(Set("x_2^2").Width(), Set("x_2{}^2").Width());

    // Parentheses grow with what they enclose; the font's own serve a single line.
    EXPECT_GT(Set(R"(\left(\frac{x}{x}\right))").Height(), fraction.Height());
    EXPECT_NEAR(Set(R"(\left(x\right))").Height(), Set("(x)").Height(), 1.0);
}

TEST(MathFormula, BinaryOperatorsAreSpacedAndSignsAreNot) {
    const double a = Set("a").Width();
    const double binary = Set("a-b").Width() - a;
    const double sign = Set("-b").Width();
    EXPECT_GT(binary, sign + 4); // two medium spaces of 4/18 em at 20 px
    // In a script the medium spaces are dropped: the operator adds only its own width.
    const double scriptMinus = Set("x^{-}").Width() - Set("x^{}").Width();
    EXPECT_NEAR(Set("x^{a-b}").Width() - Set("x^{ab}").Width(), scriptMinus, 1.0);
}

TEST(MathFormula, MalformedInputIsSetAsItStands) {
    for (const char* tex : {R"(\frac{a)", "}{", R"(\left(a)", "x^", R"(\nosuchcommand)", "{{{",
                            R"(\sqrt)", R"(a\right) b)", "_"}) {
        const TMathFormula formula = Set(tex);
        EXPECT_GE(formula.Width(), 0) << tex;
        EXPECT_GE(formula.Height(), 0) << tex;
    }
    EXPECT_GT(Set(R"(\nosuchcommand)").Width(), Set("n").Width() * 5);
}

TEST(PicturePage, ShrinksToFitOrReportsThatNothingFits) {
    const TPicturePage page =
        TPicturePage()
            .Formula(R"(G = k\left(\frac{\pi D}{\lambda}\right)^2)")
            .Text("A paragraph long enough to be broken into several lines when the picture is "
                  "narrow, with a formula $A_\\mathrm{e}$ inside it.")
            .FontSizes(18, 9);
    const int roomy = page.FittedPixelSize(QSize(600, 200));
    const int tight = page.FittedPixelSize(QSize(260, 110));
    EXPECT_EQ(roomy, 18);
    EXPECT_GT(tight, 0);
    EXPECT_LT(tight, roomy);
    EXPECT_EQ(page.FittedPixelSize(QSize(120, 30)), 0);
    // The picture has the asked size even when its content does not fit.
    EXPECT_EQ(page.Render(QSize(120, 30)).size(), QSize(120, 30));
}
