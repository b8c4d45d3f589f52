// Setting an explanation picture's page: running text with formulas is broken into lines
// greedily at blanks, blocks are stacked with gaps in proportion to the font, and the font
// shrinks a pixel at a time until the page fits.

#include "PicturePage.h"

#include "MathFormula.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

const QColor FormulaInk(0, 0, 0);
const QColor TextInk(0x1c, 0x1c, 0x1c);
const QColor ReferenceInk(0x55, 0x55, 0x55);

// A word of running text, or a formula inside it.
struct TPiece {
    QString Word;
    std::shared_ptr<const TMathFormula> Formula;
    bool SpaceBefore = false;
    double Width = 0;
    double Ascent = 0;
    double Descent = 0;
};

std::vector<TPiece> SplitRunningText(const QString& text, const QFont& font, double mathSize) {
    const QFontMetricsF metrics(font);
    std::vector<TPiece> pieces;
    bool pendingSpace = false;
    auto addWord = [&](QString& word) {
        if (word.isEmpty())
            return;
        TPiece piece;
        piece.Word = word;
        piece.SpaceBefore = pendingSpace;
        piece.Width = metrics.horizontalAdvance(word);
        piece.Ascent = metrics.ascent();
        piece.Descent = metrics.descent();
        pieces.push_back(std::move(piece));
        pendingSpace = false;
        word.clear();
    };
    const QStringList parts = text.split(QLatin1Char('$'));
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (i % 2 == 1) {
            TPiece piece;
            auto formula = std::make_shared<const TMathFormula>(parts[i], mathSize);
            piece.SpaceBefore = pendingSpace;
            piece.Width = formula->Width();
            piece.Ascent = std::max(formula->Ascent(), metrics.ascent());
            piece.Descent = std::max(formula->Descent(), metrics.descent());
            piece.Formula = std::move(formula);
            pieces.push_back(std::move(piece));
            pendingSpace = false;
            continue;
        }
        QString word;
        for (const QChar c : parts[i]) {
            if (c.isSpace()) {
                addWord(word);
                pendingSpace = true;
            } else {
                word += c;
            }
        }
        addWord(word);
    }
    return pieces;
}

// Running text broken into lines.
class TParagraph {
public:
    TParagraph(const QString& text, const QFont& font, const QColor& ink, double mathSize,
               double width, bool centred)
        : FFont(font), FInk(ink), FWidth(width), FCentred(centred) {
        const QFontMetricsF metrics(font);
        FPieces = SplitRunningText(text, font, mathSize);
        FSpace = metrics.horizontalAdvance(QLatin1Char(' '));
        BreakLines(metrics);
    }

    double Height() const { return FHeight; }
    double FirstAscent() const { return FLines.empty() ? 0 : FLines.front().Ascent; }
    // Width of the longest line.
    double NaturalWidth() const { return FNaturalWidth; }
    // A word or formula wider than the paragraph.
    bool Overflows() const { return FOverflow; }

    void Draw(QPainter& painter, double left, double top) const {
        double baseline = top;
        for (size_t i = 0; i < FLines.size(); ++i) {
            const TLine& line = FLines[i];
            baseline += i == 0 ? line.Ascent : Pitch(FLines[i - 1], line);
            const double shift = FCentred ? (FWidth - line.Width) / 2 : 0;
            for (const auto& [x, index] : line.Pieces) {
                const TPiece& piece = FPieces[index];
                const QPointF origin(left + shift + x, baseline);
                painter.setPen(piece.Formula ? FormulaInk : FInk);
                if (piece.Formula) {
                    piece.Formula->Draw(painter, origin);
                } else {
                    painter.setFont(FFont);
                    painter.drawText(origin, piece.Word);
                }
            }
        }
    }

private:
    struct TLine {
        std::vector<std::pair<double, size_t>> Pieces; // x and piece index
        double Width = 0;
        double Ascent = 0;
        double Descent = 0;
    };

    double Pitch(const TLine& above, const TLine& below) const {
        return std::max(1.2 * FFont.pixelSize(), above.Descent + below.Ascent + 1);
    }

    void BreakLines(const QFontMetricsF& metrics) {
        // Pieces with no blank between them (a formula and its comma) stay together.
        std::vector<std::pair<size_t, size_t>> chunks; // [first, last)
        for (size_t i = 0; i < FPieces.size(); ++i) {
            if (i == 0 || FPieces[i].SpaceBefore)
                chunks.emplace_back(i, i + 1);
            else
                chunks.back().second = i + 1;
        }
        TLine line;
        auto finishLine = [&] {
            if (line.Pieces.empty())
                return;
            line.Ascent = std::max(line.Ascent, metrics.ascent());
            line.Descent = std::max(line.Descent, metrics.descent());
            FNaturalWidth = std::max(FNaturalWidth, line.Width);
            FLines.push_back(std::move(line));
            line = TLine();
        };
        for (const auto& [first, last] : chunks) {
            double width = 0;
            for (size_t i = first; i < last; ++i)
                width += FPieces[i].Width;
            if (width > FWidth)
                FOverflow = true;
            const double space = line.Pieces.empty() ? 0 : FSpace;
            if (!line.Pieces.empty() && line.Width + space + width > FWidth)
                finishLine();
            double x = line.Pieces.empty() ? 0 : line.Width + FSpace;
            for (size_t i = first; i < last; ++i) {
                line.Pieces.emplace_back(x, i);
                x += FPieces[i].Width;
                line.Ascent = std::max(line.Ascent, FPieces[i].Ascent);
                line.Descent = std::max(line.Descent, FPieces[i].Descent);
            }
            line.Width = x;
        }
        finishLine();
        FHeight = 0;
        for (size_t i = 0; i < FLines.size(); ++i)
            FHeight += i == 0 ? FLines[i].Ascent : Pitch(FLines[i - 1], FLines[i]);
        if (!FLines.empty())
            FHeight += FLines.back().Descent;
    }

    QFont FFont;
    QColor FInk;
    double FWidth;
    bool FCentred;
    double FSpace = 0;
    std::vector<TPiece> FPieces;
    std::vector<TLine> FLines;
    double FHeight = 0;
    double FNaturalWidth = 0;
    bool FOverflow = false;
};

// A block set at one font size: its height, the gap above it, and how to draw it.
struct TSetBlock {
    double Height = 0;
    double GapBefore = 0;
    bool Fill = false;
    std::function<void(QPainter&, const QRectF&)> Draw;
};

} // namespace

struct TPicturePage::TLayout {
    std::vector<TSetBlock> Blocks;
    QRectF TextArea;
    QRectF SideArea;
    double ContentHeight = 0;
    bool Fits = true;
};

TPicturePage& TPicturePage::Heading(const QString& text) {
    FBlocks.push_back({TKind::Heading, text, {}, 0, {}});
    return *this;
}

TPicturePage& TPicturePage::Formula(const QString& tex) {
    FBlocks.push_back({TKind::Formula, tex, {}, 0, {}});
    return *this;
}

TPicturePage& TPicturePage::Text(const QString& text) {
    FBlocks.push_back({TKind::Text, text, {}, 0, {}});
    return *this;
}

TPicturePage& TPicturePage::CentredText(const QString& text) {
    FBlocks.push_back({TKind::CentredText, text, {}, 0, {}});
    return *this;
}

TPicturePage& TPicturePage::Legend(std::vector<TLegendRow> rows) {
    FBlocks.push_back({TKind::Legend, {}, std::move(rows), 0, {}});
    return *this;
}

TPicturePage& TPicturePage::Figure(double heightEm, TFigure draw) {
    FBlocks.push_back({TKind::Figure, {}, {}, heightEm, std::move(draw)});
    return *this;
}

TPicturePage& TPicturePage::Reference(const QString& text) {
    FBlocks.push_back({TKind::Reference, text, {}, 0, {}});
    return *this;
}

TPicturePage& TPicturePage::SideFigure(double widthFraction, TFigure draw) {
    FSideFraction = std::clamp(widthFraction, 0.0, 0.8);
    FSideFigure = std::move(draw);
    return *this;
}

TPicturePage& TPicturePage::FontSizes(int largest, int smallest) {
    FLargest = std::max(largest, 1);
    FSmallest = std::clamp(smallest, 1, FLargest);
    return *this;
}

TPicturePage::TLayout TPicturePage::LayoutAt(QSize size, int pixelSize) const {
    const double px = pixelSize;
    const double marginX = std::max(6.0, std::round(0.75 * px));
    const double marginY = std::max(5.0, std::round(0.55 * px));
    TLayout layout;
    QRectF inner(marginX, marginY, size.width() - 2 * marginX, size.height() - 2 * marginY);
    layout.TextArea = inner;
    if (FSideFigure) {
        const double sideWidth = inner.width() * FSideFraction;
        layout.SideArea = QRectF(inner.right() - sideWidth, inner.top(), sideWidth, inner.height());
        layout.TextArea.setWidth(inner.width() - sideWidth - 0.8 * px);
    }
    const double width = layout.TextArea.width();
    const double mathSize = px;

    TKind previous = TKind::Heading;
    bool first = true;
    for (const TBlock& block : FBlocks) {
        TSetBlock set;
        if (!first) {
            set.GapBefore = 0.5 * px;
            if (previous == TKind::Heading)
                set.GapBefore = 0.3 * px;
            if (block.Kind == TKind::Reference)
                set.GapBefore = 0.65 * px;
            if (block.Kind == TKind::Legend && previous != TKind::Formula)
                set.GapBefore = 0.3 * px;
            if (block.Kind == TKind::Formula || previous == TKind::Formula)
                set.GapBefore = 0.6 * px;
        }
        switch (block.Kind) {
        case TKind::Heading:
        case TKind::Text:
        case TKind::CentredText:
        case TKind::Reference: {
            const bool heading = block.Kind == TKind::Heading;
            const bool reference = block.Kind == TKind::Reference;
            const double size = reference ? 0.8 * px : heading ? 1.05 * px : px;
            const QFont font = MathTextFont(size, reference, heading);
            const QColor ink = reference ? ReferenceInk : heading ? FormulaInk : TextInk;
            auto paragraph =
                std::make_shared<TParagraph>(block.Text, font, ink, reference ? size : mathSize,
                                             width, block.Kind == TKind::CentredText);
            if (paragraph->Overflows())
                layout.Fits = false;
            set.Height = paragraph->Height();
            set.Draw = [paragraph](QPainter& painter, const QRectF& area) {
                paragraph->Draw(painter, area.left(), area.top());
            };
            break;
        }
        case TKind::Formula: {
            auto formula = std::make_shared<const TMathFormula>(block.Text, 1.12 * px);
            if (formula->Width() > width)
                layout.Fits = false;
            set.Height = formula->Height();
            set.Draw = [formula](QPainter& painter, const QRectF& area) {
                painter.setPen(FormulaInk);
                formula->Draw(painter, QPointF(area.center().x() - formula->Width() / 2,
                                               area.top() + formula->Ascent()));
            };
            break;
        }
        case TKind::Legend: {
            std::vector<std::shared_ptr<TParagraph>> terms;
            double termWidth = 0;
            for (const TLegendRow& row : block.Rows) {
                terms.push_back(std::make_shared<TParagraph>(row.first, MathTextFont(px), TextInk,
                                                             mathSize, 1e9, false));
                termWidth = std::max(termWidth, terms.back()->NaturalWidth());
            }
            const double gap = 0.7 * px;
            const double meaningWidth = width - termWidth - gap;
            if (meaningWidth < 4 * px)
                layout.Fits = false;
            struct TRow {
                std::shared_ptr<TParagraph> Term, Meaning;
                double Top, Baseline;
            };
            std::vector<TRow> rows;
            double y = 0;
            for (size_t i = 0; i < block.Rows.size(); ++i) {
                auto meaning =
                    std::make_shared<TParagraph>(block.Rows[i].second, MathTextFont(px), TextInk,
                                                 mathSize, std::max(meaningWidth, 1.0), false);
                if (meaning->Overflows())
                    layout.Fits = false;
                if (i > 0)
                    y += 0.12 * px;
                const double ascent = std::max(terms[i]->FirstAscent(), meaning->FirstAscent());
                const double below = std::max(terms[i]->Height() - terms[i]->FirstAscent(),
                                              meaning->Height() - meaning->FirstAscent());
                rows.push_back({terms[i], meaning, y, y + ascent});
                y += ascent + below;
            }
            set.Height = y;
            set.Draw = [rows, termWidth, gap](QPainter& painter, const QRectF& area) {
                for (const TRow& row : rows) {
                    const double baseline = area.top() + row.Baseline;
                    row.Term->Draw(painter, area.left(), baseline - row.Term->FirstAscent());
                    row.Meaning->Draw(painter, area.left() + termWidth + gap,
                                      baseline - row.Meaning->FirstAscent());
                }
            };
            break;
        }
        case TKind::Figure: {
            set.Fill = block.HeightEm <= 0;
            set.Height = set.Fill ? 4 * px : block.HeightEm * px;
            TFigure draw = block.Draw;
            set.Draw = [draw, px](QPainter& painter, const QRectF& area) {
                painter.save();
                draw(painter, area, px);
                painter.restore();
            };
            break;
        }
        }
        layout.ContentHeight += set.GapBefore + set.Height;
        layout.Blocks.push_back(std::move(set));
        previous = block.Kind;
        first = false;
    }
    if (layout.ContentHeight > layout.TextArea.height())
        layout.Fits = false;
    // A filling figure takes what the others leave.
    const auto fill = std::find_if(layout.Blocks.begin(), layout.Blocks.end(),
                                   [](const TSetBlock& b) { return b.Fill; });
    if (fill != layout.Blocks.end() && layout.Fits) {
        fill->Height += layout.TextArea.height() - layout.ContentHeight;
        layout.ContentHeight = layout.TextArea.height();
    }
    return layout;
}

int TPicturePage::FittedPixelSize(QSize size) const {
    for (int px = FLargest; px >= FSmallest; --px) {
        if (LayoutAt(size, px).Fits)
            return px;
    }
    return 0;
}

QImage TPicturePage::Render(QSize size) const {
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::white);
    const int fitted = FittedPixelSize(size);
    const int px = fitted > 0 ? fitted : FSmallest;
    const TLayout layout = LayoutAt(size, px);

    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    double y = layout.TextArea.top() +
               std::max(0.0, (layout.TextArea.height() - layout.ContentHeight) / 2);
    for (const TSetBlock& block : layout.Blocks) {
        y += block.GapBefore;
        const QRectF area(layout.TextArea.left(), y, layout.TextArea.width(), block.Height);
        painter.save();
        block.Draw(painter, area);
        painter.restore();
        y += block.Height;
    }
    if (FSideFigure) {
        painter.save();
        FSideFigure(painter, layout.SideArea, px);
        painter.restore();
    }
    return picture;
}
