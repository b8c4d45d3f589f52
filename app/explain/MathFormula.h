#pragma once
// A small typesetter for the formulas of the explanation pictures. A formula is written in a
// subset of TeX's math notation and laid out with TeX's rules of thumb: letters are italic
// variables, digits and names upright, binary operators and relations get their spaces,
// scripts shrink, fraction bars sit on the math axis, radicals and tall parentheses are drawn
// to the height of what they enclose.
//
//     TMathFormula f(R"(A_\mathrm{e} = \frac{G\,\lambda^2}{4\pi})", 18);
//     f.Draw(painter, QPointF(x, baseline));
//
// Notation:
//   x^2  x_{\mathrm{sys}}  x_a^b      scripts (one character or a {group})
//   \frac{a}{b}  \sqrt{x}  \dot{P}   fraction, square root, dot accent
//   \left( ... \right)               parentheses or brackets as tall as their content
//   \mathrm{dB}  \text{if any}       upright text (\text keeps its blanks)
//   \log  \int                       upright operator name, integral sign
//   \lambda \pi \Delta \nu \tau ...  Greek letters; \times \cdot \approx \le \ge \pm
//   \ldots \cdots \infty \circ \%    further symbols; \_ an underscore
//   \,  \:  \;  \quad  \qquad  \!  ~ spaces (thin, medium, thick, 1 em, 2 em, -thin, word)
// Anything else (an unknown command, an unbalanced brace) is set as it stands: a typo shows
// in the picture instead of failing.

#include <QColor>
#include <QFont>
#include <QPointF>
#include <QString>

#include <memory>

class QPainter;

namespace math_formula {
class TBox;
}

// The family of the formulas and of the explanation texts.
QString MathFontFamily();
// A font of that family at a pixel size (rounded, at least 1), for the texts around formulas.
QFont MathTextFont(double pixelSize, bool italic = false, bool bold = false);

class TMathFormula {
public:
    // Lays out the formula at the given font size in pixels.
    TMathFormula(const QString& tex, double pixelSize);
    ~TMathFormula();
    TMathFormula(TMathFormula&&) noexcept;
    TMathFormula& operator=(TMathFormula&&) noexcept;

    double Width() const;
    // Height above and depth below the baseline.
    double Ascent() const;
    double Descent() const;
    double Height() const { return Ascent() + Descent(); }

    // Draws with the painter's pen colour, the baseline's left end at `origin`.
    void Draw(QPainter& painter, QPointF origin) const;

private:
    std::unique_ptr<math_formula::TBox> FBox;
};

// Draws a formula anchored at `anchor` by `alignment` (horizontally left, centre or right;
// vertically top, centre, bottom or baseline). Returns the box it occupies.
QRectF DrawMath(QPainter& painter, const QString& tex, double pixelSize, QPointF anchor,
                Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignBaseline);
