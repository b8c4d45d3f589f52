// The formula typesetter: a parser that builds boxes, and the boxes, which measure themselves
// when built and draw themselves at a baseline origin (y grows downwards, as on the canvas).

#include "MathFormula.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <vector>

namespace math_formula {

// TeX's atom classes, which decide the spaces between neighbours.
enum class TAtom { Ord, Op, Bin, Rel, Open, Close, Punct };

namespace {

QFont MakeFont(double pixelSize, bool italic) {
    QFont font(MathFontFamily());
    font.setStyleHint(QFont::Serif, QFont::PreferAntialias);
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(pixelSize))));
    font.setItalic(italic);
    return font;
}

// What the layout needs to know of the upright font at a size: the height of the math axis
// (the middle of a minus sign) and the x-height, both above the baseline. Kept per size, as
// the pictures ask for a handful of sizes many times over (one user-interface thread).
struct TFontFacts {
    double Axis;
    double XHeight;
};

const TFontFacts& FontFacts(double pixelSize) {
    static QHash<int, TFontFacts> cache;
    const int key = static_cast<int>(std::lround(pixelSize));
    auto found = cache.constFind(key);
    if (found == cache.constEnd()) {
        const QFontMetricsF metrics(MakeFont(pixelSize, false));
        const QRectF minus = metrics.tightBoundingRect(QString(QChar(0x2212)));
        const double axis = minus.isEmpty() ? 0.25 * pixelSize : -minus.center().y();
        found = cache.insert(key, {axis, metrics.xHeight()});
    }
    return *found;
}

double AxisHeight(double pixelSize) {
    return FontFacts(pixelSize).Axis;
}

double XHeight(double pixelSize) {
    return FontFacts(pixelSize).XHeight;
}

// Fraction bars, radicals and accents: about 1/18 em, never thinner than a pixel.
double RuleThickness(double pixelSize) {
    return std::max(1.0, std::round(pixelSize * 0.055));
}

void FillRule(QPainter& painter, double x, double yCentre, double width, double thickness) {
    // Whole pixels keep a thin bar sharp.
    const double top = std::round(yCentre - thickness / 2);
    painter.fillRect(QRectF(x, top, width, thickness), painter.pen().color());
}

} // namespace

class TBox {
public:
    virtual ~TBox() = default;
    virtual void Draw(QPainter& painter, QPointF origin) const = 0;
    // A single glyph: scripts attach to it at fixed heights rather than to its outline.
    virtual bool IsGlyph() const { return false; }

    double W = 0; // advance width
    double A = 0; // height above the baseline
    double D = 0; // depth below the baseline
    TAtom Atom = TAtom::Ord;
    bool Italic = false;         // begins with an italic letter
    double ItalicCorrection = 0; // overhang of a final italic letter past its advance
    double SubscriptKern = 0;    // a subscript moves left by this much (under a slanted sign)
};

namespace {

using TBoxPtr = std::unique_ptr<TBox>;

class TGlyphBox : public TBox {
public:
    TGlyphBox(const QString& text, const QFont& font, TAtom atom, double shift = 0)
        : FText(text), FFont(font), FShift(shift) {
        const QFontMetricsF metrics(font);
        W = metrics.horizontalAdvance(text);
        const QRectF ink = metrics.tightBoundingRect(text);
        if (!ink.isEmpty()) {
            A = std::max(0.0, -ink.top() - shift);
            D = std::max(0.0, ink.bottom() + shift);
            if (font.italic())
                ItalicCorrection = std::max(0.0, ink.right() - W);
        }
        Atom = atom;
        Italic = font.italic();
    }
    void Draw(QPainter& painter, QPointF origin) const override {
        painter.setFont(FFont);
        painter.drawText(origin + QPointF(0, FShift), FText);
    }
    // A glyph moved off the baseline (a large operator) takes its scripts at its outline.
    bool IsGlyph() const override { return FShift == 0; }

private:
    QString FText;
    QFont FFont;
    double FShift; // baseline moved down by this much
};

class TSpaceBox : public TBox {
public:
    explicit TSpaceBox(double width) { W = width; }
    void Draw(QPainter&, QPointF) const override {}
};

// Spaces between neighbouring atoms in eighteenths of an em (TeX's table); negative values
// apply only outside scripts.
int AtomSpace(TAtom left, TAtom right) {
    using enum TAtom;
    static const int table[7][7] = {
        //  Ord Op  Bin Rel Open Close Punct
        {0, 3, -4, -5, 0, 0, 0},     // Ord
        {3, 3, 0, -5, 0, 0, 0},      // Op
        {-4, -4, 0, 0, -4, 0, 0},    // Bin
        {-5, -5, 0, 0, -5, 0, 0},    // Rel
        {0, 0, 0, 0, 0, 0, 0},       // Open
        {0, 3, -4, -5, 0, 0, 0},     // Close
        {-3, -3, 0, -3, -3, -3, -3}, // Punct
    };
    return table[static_cast<int>(left)][static_cast<int>(right)];
}

class TRowBox : public TBox {
public:
    TRowBox(std::vector<TBoxPtr> items, double pixelSize, bool script) : FItems(std::move(items)) {
        // A binary operator with nothing to its left (or after another operator, a
        // relation, an opening bracket or punctuation) is a sign: it takes no spaces.
        std::vector<TAtom> atoms;
        for (const TBoxPtr& item : FItems)
            atoms.push_back(item->Atom);
        for (size_t i = 0; i < atoms.size(); ++i) {
            if (atoms[i] != TAtom::Bin)
                continue;
            const bool leftSign = i == 0 || atoms[i - 1] == TAtom::Bin ||
                                  atoms[i - 1] == TAtom::Op || atoms[i - 1] == TAtom::Rel ||
                                  atoms[i - 1] == TAtom::Open || atoms[i - 1] == TAtom::Punct;
            const bool rightEnd = i + 1 == atoms.size() || atoms[i + 1] == TAtom::Rel ||
                                  atoms[i + 1] == TAtom::Close || atoms[i + 1] == TAtom::Punct;
            if (leftSign || rightEnd)
                atoms[i] = TAtom::Ord;
        }

        const double mu = pixelSize / 18.0;
        double x = 0;
        for (size_t i = 0; i < FItems.size(); ++i) {
            const TBox& item = *FItems[i];
            if (i > 0) {
                const TBox& previous = *FItems[i - 1];
                const int space = AtomSpace(atoms[i - 1], atoms[i]);
                if (space > 0 || !script)
                    x += std::abs(space) * mu;
                if (!item.Italic)
                    x += previous.ItalicCorrection;
            }
            FOffsets.push_back(x);
            x += item.W;
            A = std::max(A, item.A);
            D = std::max(D, item.D);
        }
        W = x;
        if (!FItems.empty()) {
            Italic = FItems.front()->Italic;
            ItalicCorrection = FItems.back()->ItalicCorrection;
        }
    }
    void Draw(QPainter& painter, QPointF origin) const override {
        for (size_t i = 0; i < FItems.size(); ++i)
            FItems[i]->Draw(painter, origin + QPointF(FOffsets[i], 0));
    }

private:
    std::vector<TBoxPtr> FItems;
    std::vector<double> FOffsets;
};

class TFractionBox : public TBox {
public:
    TFractionBox(TBoxPtr numerator, TBoxPtr denominator, double pixelSize)
        : FNum(std::move(numerator)), FDen(std::move(denominator)) {
        FAxis = AxisHeight(pixelSize);
        FRule = RuleThickness(pixelSize);
        const double gap = 0.16 * pixelSize;
        const double pad = 0.12 * pixelSize;
        W = std::max(FNum->W, FDen->W) + 2 * pad;
        FNumRaise = FAxis + FRule / 2 + gap + FNum->D;
        FDenDrop = -FAxis + FRule / 2 + gap + FDen->A;
        A = FNumRaise + FNum->A;
        D = FDenDrop + FDen->D;
        FPad = pad;
    }
    void Draw(QPainter& painter, QPointF origin) const override {
        FNum->Draw(painter, origin + QPointF((W - FNum->W) / 2, -FNumRaise));
        FDen->Draw(painter, origin + QPointF((W - FDen->W) / 2, FDenDrop));
        FillRule(painter, origin.x() + FPad * 0.4, origin.y() - FAxis, W - FPad * 0.8, FRule);
    }

private:
    TBoxPtr FNum, FDen;
    double FAxis = 0, FRule = 1, FNumRaise = 0, FDenDrop = 0, FPad = 0;
};

class TRadicalBox : public TBox {
public:
    TRadicalBox(TBoxPtr body, double pixelSize) : FBody(std::move(body)), FPx(pixelSize) {
        FRule = RuleThickness(pixelSize);
        const double clearance = 0.14 * pixelSize;
        FTop = std::max(FBody->A, XHeight(pixelSize)) + clearance + FRule / 2;
        const double height = FTop + FBody->D;
        FSign = 0.5 * pixelSize + 0.06 * height;
        W = FSign + FBody->W + 0.14 * pixelSize;
        A = FTop + FRule / 2;
        D = FBody->D + 0.08 * pixelSize;
    }
    void Draw(QPainter& painter, QPointF origin) const override {
        FBody->Draw(painter, origin + QPointF(FSign + 0.04 * FPx, 0));
        const double x = origin.x();
        const double y = origin.y();
        const double xh = XHeight(FPx);
        const QPointF hookStart(x + 0.02 * FPx, y - 0.38 * xh);
        const QPointF hookTop(x + 0.13 * FPx, y - 0.52 * xh);
        const QPointF vertex(x + 0.34 * FPx, y + FBody->D + 0.04 * FPx);
        const QPointF top(x + FSign, y - FTop);
        const QPointF end(x + W, y - FTop);
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing, true);
        QPen pen(painter.pen().color(), FRule, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
        painter.setPen(pen);
        painter.drawLine(hookStart, hookTop);
        pen.setWidthF(FRule * 1.9);
        painter.setPen(pen);
        painter.drawLine(hookTop, vertex);
        pen.setWidthF(FRule);
        painter.setPen(pen);
        painter.drawLine(vertex, top);
        painter.restore();
        FillRule(painter, top.x() - FRule * 0.3, end.y(), end.x() - top.x() + FRule * 0.3, FRule);
    }

private:
    TBoxPtr FBody;
    double FPx, FRule = 1, FTop = 0, FSign = 0;
};

class TScriptsBox : public TBox {
public:
    TScriptsBox(TBoxPtr base, TBoxPtr sup, TBoxPtr sub, double pixelSize, double scriptSize)
        : FBase(std::move(base)), FSup(std::move(sup)), FSub(std::move(sub)) {
        const bool glyph = FBase->IsGlyph();
        const double xh = XHeight(pixelSize);
        FCorrection = FBase->ItalicCorrection;
        if (FSup) {
            FRaise = std::max(
                {glyph ? 0.0 : FBase->A - 0.386 * scriptSize, 0.38 * pixelSize, FSup->D + xh / 4});
        }
        if (FSub) {
            FDrop = std::max(
                {glyph ? 0.0 : FBase->D + 0.05 * scriptSize, 0.15 * pixelSize, FSub->A - 0.8 * xh});
            if (FSup) {
                const double gap = (FRaise - FSup->D) - (FSub->A - FDrop);
                const double wanted = 0.16 * pixelSize;
                if (gap < wanted)
                    FDrop += wanted - gap;
            }
        }
        const double supWidth = FSup ? FSup->W + FCorrection : 0;
        const double subWidth = FSub ? FSub->W - FBase->SubscriptKern : 0;
        W = FBase->W + std::max(supWidth, subWidth) + 0.05 * pixelSize;
        A = std::max(FBase->A, FSup ? FRaise + FSup->A : 0);
        D = std::max(FBase->D, FSub ? FDrop + FSub->D : 0);
        Atom = FBase->Atom;
        Italic = FBase->Italic;
    }
    void Draw(QPainter& painter, QPointF origin) const override {
        FBase->Draw(painter, origin);
        if (FSup)
            FSup->Draw(painter, origin + QPointF(FBase->W + FCorrection, -FRaise));
        if (FSub)
            FSub->Draw(painter, origin + QPointF(FBase->W - FBase->SubscriptKern, FDrop));
    }

private:
    TBoxPtr FBase, FSup, FSub;
    double FRaise = 0, FDrop = 0, FCorrection = 0;
};

// Parentheses, brackets or bars around a body: the font's glyphs while the body is no taller
// than a line, drawn to the body's height otherwise.
class TDelimitedBox : public TBox {
public:
    TDelimitedBox(QChar left, TBoxPtr body, QChar right, double pixelSize)
        : FLeft(left), FRight(right), FBody(std::move(body)), FPx(pixelSize) {
        const QFont font = MakeFont(pixelSize, false);
        const QRectF paren = QFontMetricsF(font).tightBoundingRect(QStringLiteral("("));
        const double axis = AxisHeight(pixelSize);
        FDrawn = FBody->A + FBody->D > paren.height() * 1.08;
        if (FDrawn) {
            FHalf = std::max(FBody->A - axis, FBody->D + axis) + 0.1 * pixelSize;
            FAxis = axis;
            FDelimWidth = 0.26 * pixelSize + 0.06 * FHalf;
        } else {
            FLeftGlyph = std::make_unique<TGlyphBox>(QString(left), font, TAtom::Open);
            FRightGlyph = std::make_unique<TGlyphBox>(QString(right), font, TAtom::Close);
        }
        const double leftWidth = Width(FLeft, FLeftGlyph.get());
        const double rightWidth = Width(FRight, FRightGlyph.get());
        FBodyX = leftWidth;
        W = leftWidth + FBody->W + FBody->ItalicCorrection + rightWidth;
        A = FBody->A;
        D = FBody->D;
        if (FDrawn) {
            A = std::max(A, FAxis + FHalf);
            D = std::max(D, FHalf - FAxis);
        } else {
            A = std::max({A, FLeftGlyph->A, FRightGlyph->A});
            D = std::max({D, FLeftGlyph->D, FRightGlyph->D});
        }
    }
    void Draw(QPainter& painter, QPointF origin) const override {
        FBody->Draw(painter, origin + QPointF(FBodyX, 0));
        const double rightX = FBodyX + FBody->W + FBody->ItalicCorrection;
        if (!FDrawn) {
            if (FLeft != QLatin1Char('.'))
                FLeftGlyph->Draw(painter, origin);
            if (FRight != QLatin1Char('.'))
                FRightGlyph->Draw(painter, origin + QPointF(rightX, 0));
            return;
        }
        DrawDelimiter(painter, FLeft, origin.x(), origin.y(), false);
        DrawDelimiter(painter, FRight, origin.x() + rightX, origin.y(), true);
    }

private:
    double Width(QChar delimiter, const TBox* glyph) const {
        if (delimiter == QLatin1Char('.'))
            return 0.08 * FPx;
        return glyph ? glyph->W : FDelimWidth;
    }

    void DrawDelimiter(QPainter& painter, QChar which, double x, double baseline,
                       bool closing) const {
        if (which == QLatin1Char('.'))
            return;
        const double top = baseline - FAxis - FHalf;
        const double bottom = baseline - FAxis + FHalf;
        const double w = FDelimWidth;
        const double stroke = std::max(1.3, 0.1 * FPx);
        const QColor ink = painter.pen().color();
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing, true);
        if (which == QLatin1Char('(') || which == QLatin1Char(')')) {
            // A crescent: thin at the ends, a stroke wide in the middle.
            const double tip = closing ? x + 0.18 * w : x + 0.82 * w;
            const double bow = closing ? x + 0.95 * w : x + 0.05 * w;
            const double inner = closing ? bow - 1.4 * stroke : bow + 1.4 * stroke;
            const double h = bottom - top;
            QPainterPath path(QPointF(tip, top));
            path.cubicTo(QPointF(bow, top + 0.22 * h), QPointF(bow, bottom - 0.22 * h),
                         QPointF(tip, bottom));
            path.cubicTo(QPointF(inner, bottom - 0.24 * h), QPointF(inner, top + 0.24 * h),
                         QPointF(tip, top));
            painter.fillPath(path, ink);
        } else {
            QPen pen(ink, stroke, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
            painter.setPen(pen);
            const double stem = closing ? x + 0.6 * w : x + 0.4 * w;
            if (which == QLatin1Char('|')) {
                painter.drawLine(QPointF(stem, top), QPointF(stem, bottom));
            } else {
                const double arm = closing ? stem - 0.35 * w : stem + 0.35 * w;
                QPolygonF bracket;
                bracket << QPointF(arm, top) << QPointF(stem, top) << QPointF(stem, bottom)
                        << QPointF(arm, bottom);
                painter.drawPolyline(bracket);
            }
        }
        painter.restore();
    }

    QChar FLeft, FRight;
    TBoxPtr FBody;
    std::unique_ptr<TGlyphBox> FLeftGlyph, FRightGlyph;
    double FPx;
    bool FDrawn = false;
    double FHalf = 0, FAxis = 0, FDelimWidth = 0, FBodyX = 0;
};

// A dot over its base (the time derivative).
class TDotBox : public TBox {
public:
    TDotBox(TBoxPtr base, double pixelSize) : FBase(std::move(base)), FPx(pixelSize) {
        W = FBase->W;
        A = FBase->A + 0.24 * pixelSize;
        D = FBase->D;
        Atom = FBase->Atom;
        Italic = FBase->Italic;
        ItalicCorrection = FBase->ItalicCorrection;
    }
    void Draw(QPainter& painter, QPointF origin) const override {
        FBase->Draw(painter, origin);
        const double radius = std::max(0.9, 0.065 * FPx);
        const QPointF centre(origin.x() + FBase->W / 2 + FBase->ItalicCorrection * 0.8,
                             origin.y() - FBase->A - 0.13 * FPx);
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing, true);
        QPainterPath dot;
        dot.addEllipse(centre, radius, radius);
        painter.fillPath(dot, painter.pen().color());
        painter.restore();
    }

private:
    TBoxPtr FBase;
    double FPx;
};

struct TSymbol {
    const char16_t* Text;
    TAtom Atom;
    bool Italic;
};

const QHash<QString, TSymbol>& Symbols() {
    using enum TAtom;
    static const QHash<QString, TSymbol> symbols = {
        {"alpha", {u"\u03B1", Ord, true}},   {"beta", {u"\u03B2", Ord, true}},
        {"gamma", {u"\u03B3", Ord, true}},   {"delta", {u"\u03B4", Ord, true}},
        {"epsilon", {u"\u03B5", Ord, true}}, {"eta", {u"\u03B7", Ord, true}},
        {"theta", {u"\u03B8", Ord, true}},   {"lambda", {u"\u03BB", Ord, true}},
        {"mu", {u"\u03BC", Ord, true}},      {"nu", {u"\u03BD", Ord, true}},
        {"pi", {u"\u03C0", Ord, true}},      {"rho", {u"\u03C1", Ord, true}},
        {"sigma", {u"\u03C3", Ord, true}},   {"tau", {u"\u03C4", Ord, true}},
        {"phi", {u"\u03C6", Ord, true}},     {"omega", {u"\u03C9", Ord, true}},
        {"Gamma", {u"\u0393", Ord, false}},  {"Delta", {u"\u0394", Ord, false}},
        {"Theta", {u"\u0398", Ord, false}},  {"Lambda", {u"\u039B", Ord, false}},
        {"Pi", {u"\u03A0", Ord, false}},     {"Sigma", {u"\u03A3", Ord, false}},
        {"Phi", {u"\u03A6", Ord, false}},    {"Omega", {u"\u03A9", Ord, false}},
        {"times", {u"\u00D7", Bin, false}},  {"cdot", {u"\u00B7", Bin, false}},
        {"pm", {u"\u00B1", Bin, false}},     {"approx", {u"\u2248", Rel, false}},
        {"le", {u"\u2264", Rel, false}},     {"ge", {u"\u2265", Rel, false}},
        {"ne", {u"\u2260", Rel, false}},     {"to", {u"\u2192", Rel, false}},
        {"ldots", {u"\u2026", Ord, false}},  {"cdots", {u"\u00B7\u00B7\u00B7", Ord, false}},
        {"infty", {u"\u221E", Ord, false}},  {"degree", {u"\u00B0", Ord, false}},
        {"log", {u"log", Op, false}},        {"ln", {u"ln", Op, false}},
        {"exp", {u"exp", Op, false}},        {"min", {u"min", Op, false}},
        {"max", {u"max", Op, false}},
    };
    return symbols;
}

class TParser {
public:
    TParser(const QString& tex, double pixelSize) : FTex(tex), FPx(pixelSize) {}

    TBoxPtr Parse() { return ParseRow(0, TStop::End); }

private:
    enum class TStop { End, Brace, Right };

    double Size(int level) const {
        const double factor = level == 0 ? 1.0 : level == 1 ? 0.7 : 0.55;
        return std::max(6.0, FPx * factor);
    }

    bool AtEnd() const { return FPos >= FTex.size(); }
    QChar Peek() const { return AtEnd() ? QChar() : FTex[FPos]; }
    void SkipBlanks() {
        while (!AtEnd() && FTex[FPos].isSpace())
            ++FPos;
    }

    TBoxPtr Glyph(const QString& text, int level, TAtom atom, bool italic) const {
        return std::make_unique<TGlyphBox>(text, MakeFont(Size(level), italic), atom);
    }

    TBoxPtr ParseRow(int level, TStop stop) {
        std::vector<TBoxPtr> items;
        while (!AtEnd()) {
            const QChar c = Peek();
            if (c == QLatin1Char('}')) {
                ++FPos;
                if (stop == TStop::Brace)
                    break;
                items.push_back(Glyph(QStringLiteral("}"), level, TAtom::Close, false));
                continue;
            }
            if (stop == TStop::Right && FTex.mid(FPos).startsWith(QLatin1String("\\right")))
                break;
            if (c.isSpace()) {
                ++FPos;
                continue;
            }
            if (c == QLatin1Char('^') || c == QLatin1Char('_')) {
                TBoxPtr base = items.empty() ? std::make_unique<TSpaceBox>(0) : nullptr;
                if (!base) {
                    base = std::move(items.back());
                    items.pop_back();
                }
                items.push_back(ParseScripts(std::move(base), level));
                continue;
            }
            items.push_back(ParseAtom(level));
        }
        if (items.size() == 1)
            return std::move(items.front());
        return std::make_unique<TRowBox>(std::move(items), Size(level), level > 0);
    }

    TBoxPtr ParseScripts(TBoxPtr base, int level) {
        TBoxPtr sup, sub;
        for (int i = 0; i < 2; ++i) {
            SkipBlanks();
            const QChar c = Peek();
            if (c == QLatin1Char('^') && !sup) {
                ++FPos;
                sup = ParseArgument(level + 1);
            } else if (c == QLatin1Char('_') && !sub) {
                ++FPos;
                sub = ParseArgument(level + 1);
            } else {
                break;
            }
        }
        return std::make_unique<TScriptsBox>(std::move(base), std::move(sup), std::move(sub),
                                             Size(level), Size(level + 1));
    }

    // A {group} or a single atom.
    TBoxPtr ParseArgument(int level) {
        SkipBlanks();
        if (AtEnd())
            return std::make_unique<TSpaceBox>(0);
        if (Peek() == QLatin1Char('{')) {
            ++FPos;
            return ParseRow(level, TStop::Brace);
        }
        return ParseAtom(level);
    }

    TBoxPtr ParseAtom(int level) {
        const QChar c = Peek();
        if (c == QLatin1Char('{')) {
            ++FPos;
            return ParseRow(level, TStop::Brace);
        }
        if (c == QLatin1Char('\\'))
            return ParseCommand(level);
        if (c.isDigit() ||
            (c == QLatin1Char('.') && FPos + 1 < FTex.size() && FTex[FPos + 1].isDigit())) {
            const qsizetype start = FPos;
            while (!AtEnd() && (Peek().isDigit() || Peek() == QLatin1Char('.')))
                ++FPos;
            return Glyph(FTex.mid(start, FPos - start), level, TAtom::Ord, false);
        }
        ++FPos;
        if (c.isLetter())
            return Glyph(QString(c), level, TAtom::Ord, true);
        switch (c.unicode()) {
        case '+':
        case 0x00D7:
        case 0x00B7:
        case 0x00B1:
            return Glyph(QString(c), level, TAtom::Bin, false);
        case '-':
        case 0x2212:
            return Glyph(QString(QChar(0x2212)), level, TAtom::Bin, false);
        case '=':
        case '<':
        case '>':
        case 0x2248:
        case 0x2264:
        case 0x2265:
            return Glyph(QString(c), level, TAtom::Rel, false);
        case '(':
        case '[':
            return Glyph(QString(c), level, TAtom::Open, false);
        case ')':
        case ']':
            return Glyph(QString(c), level, TAtom::Close, false);
        case ',':
        case ';':
            return Glyph(QString(c), level, TAtom::Punct, false);
        case '~':
            return std::make_unique<TSpaceBox>(0.3 * Size(level));
        default:
            return Glyph(QString(c), level, TAtom::Ord, false);
        }
    }

    QString ReadName() {
        ++FPos; // the backslash
        const qsizetype start = FPos;
        while (!AtEnd() && Peek().isLetter())
            ++FPos;
        if (FPos == start && !AtEnd())
            ++FPos; // a one-character command: \, \; \{ \_ ...
        return FTex.mid(start, FPos - start);
    }

    // The raw text of a {group} (for \text and \mathrm), with \_ \% \{ \} unescaped.
    QString ReadRawGroup() {
        SkipBlanks();
        if (Peek() != QLatin1Char('{'))
            return AtEnd() ? QString() : QString(FTex[FPos++]);
        ++FPos;
        QString text;
        int depth = 1;
        while (!AtEnd()) {
            QChar c = FTex[FPos++];
            if (c == QLatin1Char('\\') && !AtEnd()) {
                text += FTex[FPos++];
                continue;
            }
            if (c == QLatin1Char('{'))
                ++depth;
            if (c == QLatin1Char('}') && --depth == 0)
                break;
            text += c;
        }
        return text;
    }

    QChar ReadDelimiter() {
        SkipBlanks();
        if (AtEnd())
            return QLatin1Char('.');
        if (Peek() == QLatin1Char('\\')) {
            const QString name = ReadName();
            return name == QLatin1String("{") || name == QLatin1String("}") ? name[0]
                                                                            : QLatin1Char('.');
        }
        return FTex[FPos++];
    }

    TBoxPtr ParseCommand(int level) {
        const qsizetype start = FPos;
        const QString name = ReadName();
        const double size = Size(level);
        if (name == QLatin1String("frac")) {
            TBoxPtr numerator = ParseArgument(level);
            TBoxPtr denominator = ParseArgument(level);
            return std::make_unique<TFractionBox>(std::move(numerator), std::move(denominator),
                                                  size);
        }
        if (name == QLatin1String("sqrt"))
            return std::make_unique<TRadicalBox>(ParseArgument(level), size);
        if (name == QLatin1String("dot"))
            return std::make_unique<TDotBox>(ParseArgument(level), size);
        if (name == QLatin1String("text") || name == QLatin1String("mathrm"))
            return Glyph(ReadRawGroup(), level, TAtom::Ord, false);
        if (name == QLatin1String("left")) {
            const QChar left = ReadDelimiter();
            TBoxPtr body = ParseRow(level, TStop::Right);
            QChar right = QLatin1Char('.');
            if (FTex.mid(FPos).startsWith(QLatin1String("\\right"))) {
                FPos += 6;
                right = ReadDelimiter();
            }
            return std::make_unique<TDelimitedBox>(left, std::move(body), right, size);
        }
        if (name == QLatin1String("right")) {
            const QChar right = ReadDelimiter();
            return Glyph(QString(right), level, TAtom::Close, false);
        }
        if (name == QLatin1String("int")) {
            // A larger sign, centred on the math axis.
            const QFont font = MakeFont(size * 1.75, false);
            const QRectF ink = QFontMetricsF(font).tightBoundingRect(QString(QChar(0x222B)));
            const double shift = -AxisHeight(size) - ink.center().y();
            auto sign = std::make_unique<TGlyphBox>(QString(QChar(0x222B)), font, TAtom::Op, shift);
            sign->SubscriptKern = 0.45 * sign->W;
            return sign;
        }
        const double em = size;
        if (name == QLatin1String(","))
            return std::make_unique<TSpaceBox>(em * 3 / 18);
        if (name == QLatin1String(":"))
            return std::make_unique<TSpaceBox>(em * 4 / 18);
        if (name == QLatin1String(";"))
            return std::make_unique<TSpaceBox>(em * 5 / 18);
        if (name == QLatin1String("!"))
            return std::make_unique<TSpaceBox>(-em * 3 / 18);
        if (name == QLatin1String(" "))
            return std::make_unique<TSpaceBox>(em * 0.3);
        if (name == QLatin1String("quad"))
            return std::make_unique<TSpaceBox>(em);
        if (name == QLatin1String("qquad"))
            return std::make_unique<TSpaceBox>(2 * em);
        if (name.size() == 1 && QStringLiteral("{}_%#&$\\").contains(name[0]))
            return Glyph(name, level, TAtom::Ord, false);
        const auto symbol = Symbols().constFind(name);
        if (symbol != Symbols().constEnd()) {
            const QString text = QString::fromUtf16(symbol->Text);
            return Glyph(text, level, symbol->Atom, symbol->Italic);
        }
        // Unknown: set the command as written.
        return Glyph(FTex.mid(start, FPos - start), level, TAtom::Ord, false);
    }

    QString FTex;
    double FPx;
    qsizetype FPos = 0;
};

} // namespace
} // namespace math_formula

QString MathFontFamily() {
    return QStringLiteral("Liberation Serif");
}

QFont MathTextFont(double pixelSize, bool italic, bool bold) {
    QFont font(MathFontFamily());
    font.setStyleHint(QFont::Serif, QFont::PreferAntialias);
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(pixelSize))));
    font.setItalic(italic);
    font.setBold(bold);
    return font;
}

TMathFormula::TMathFormula(const QString& tex, double pixelSize)
    : FBox(math_formula::TParser(tex, pixelSize).Parse()) {}

TMathFormula::~TMathFormula() = default;
TMathFormula::TMathFormula(TMathFormula&&) noexcept = default;
TMathFormula& TMathFormula::operator=(TMathFormula&&) noexcept = default;

double TMathFormula::Width() const {
    return FBox->W + FBox->ItalicCorrection;
}

double TMathFormula::Ascent() const {
    return FBox->A;
}

double TMathFormula::Descent() const {
    return FBox->D;
}

void TMathFormula::Draw(QPainter& painter, QPointF origin) const {
    painter.save();
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    FBox->Draw(painter, origin);
    painter.restore();
}

QRectF DrawMath(QPainter& painter, const QString& tex, double pixelSize, QPointF anchor,
                Qt::Alignment alignment) {
    const TMathFormula formula(tex, pixelSize);
    double x = anchor.x();
    if (alignment & Qt::AlignHCenter)
        x -= formula.Width() / 2;
    else if (alignment & Qt::AlignRight)
        x -= formula.Width();
    double baseline = anchor.y();
    if (alignment & Qt::AlignTop)
        baseline += formula.Ascent();
    else if (alignment & Qt::AlignVCenter)
        baseline += (formula.Ascent() - formula.Descent()) / 2;
    else if (alignment & Qt::AlignBottom)
        baseline -= formula.Descent();
    formula.Draw(painter, QPointF(x, baseline));
    return QRectF(x, baseline - formula.Ascent(), formula.Width(), formula.Height());
}
