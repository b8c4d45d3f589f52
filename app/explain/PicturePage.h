#pragma once
// The page of an explanation picture: blocks set from top to bottom (a heading, displayed
// formulas, paragraphs, a legend of symbols, figures, a reference line at the foot), with an
// optional figure beside them on the right. Texts may hold formulas between dollar signs
// ("$G$ antenna gain, $\lambda$ wavelength"), in the notation of MathFormula.h.
//
// A picture has a fixed size, so the page is set at the largest font size, between the
// page's largest and smallest, at which every block fits its width and the blocks together
// fit its height; they are centred vertically in the space they leave.

#include <QImage>
#include <QRectF>
#include <QSize>
#include <QString>

#include <functional>
#include <utility>
#include <vector>

class QPainter;

class TPicturePage {
public:
    // Draws a figure into its rectangle; pixelSize is the font size the page is set at.
    using TFigure = std::function<void(QPainter& painter, const QRectF& area, double pixelSize)>;
    using TLegendRow = std::pair<QString, QString>;

    TPicturePage& Heading(const QString& text);
    TPicturePage& Formula(const QString& tex);
    TPicturePage& Text(const QString& text);
    TPicturePage& CentredText(const QString& text);
    // Rows of a symbol (or a number) and its meaning, the meanings aligned.
    TPicturePage& Legend(std::vector<TLegendRow> rows);
    // A figure of the given height in ems of the page's font; 0 takes the height left over
    // (at least four ems).
    TPicturePage& Figure(double heightEm, TFigure draw);
    TPicturePage& Reference(const QString& text);
    // A figure beside the blocks, on the right, taking this fraction of the width.
    TPicturePage& SideFigure(double widthFraction, TFigure draw);
    TPicturePage& FontSizes(int largest, int smallest);

    // The picture: white, the blocks in black ink.
    QImage Render(QSize size) const;
    // The font size in pixels that Render sets the page at; 0 when the blocks do not fit even
    // at the smallest size (Render then uses the smallest and cuts what overflows).
    int FittedPixelSize(QSize size) const;

private:
    enum class TKind { Heading, Formula, Text, CentredText, Legend, Figure, Reference };
    struct TBlock {
        TKind Kind;
        QString Text;
        std::vector<TLegendRow> Rows;
        double HeightEm = 0;
        TFigure Draw;
    };
    struct TLayout;
    TLayout LayoutAt(QSize size, int pixelSize) const;

    std::vector<TBlock> FBlocks;
    TFigure FSideFigure;
    double FSideFraction = 0;
    int FLargest = 17;
    int FSmallest = 10;
};
