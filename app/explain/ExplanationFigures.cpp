// The drawn figures of the explanation pictures.

#include "ExplanationFigures.h"

#include "MathFormula.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <array>
#include <cmath>
#include <numbers>
#include <utility>

namespace {

const QColor Ink(0x20, 0x20, 0x20);
const QColor Accent(0x1f, 0x4e, 0x9a);
const QColor AccentFill(0xdc, 0xe6, 0xf5);
const QColor Warm(0xb0, 0x32, 0x2a);
const QColor GridMajor(0xc8, 0xc8, 0xc8);
const QColor GridMinor(0xec, 0xec, 0xec);

// Text anchored at a point by the alignment (baseline when no vertical flag is given).
void DrawLabel(QPainter& painter, const QString& text, QPointF anchor, Qt::Alignment alignment,
               const QFont& font, const QColor& ink) {
    const QFontMetricsF metrics(font);
    double x = anchor.x();
    const double width = metrics.horizontalAdvance(text);
    if (alignment & Qt::AlignHCenter)
        x -= width / 2;
    else if (alignment & Qt::AlignRight)
        x -= width;
    double y = anchor.y();
    if (alignment & Qt::AlignTop)
        y += metrics.ascent();
    else if (alignment & Qt::AlignVCenter)
        y += (metrics.ascent() - metrics.descent()) / 2;
    else if (alignment & Qt::AlignBottom)
        y -= metrics.descent();
    painter.setFont(font);
    painter.setPen(ink);
    painter.drawText(QPointF(x, y), text);
}

void DrawMathLabel(QPainter& painter, const QString& tex, double pixelSize, QPointF anchor,
                   Qt::Alignment alignment, const QColor& ink) {
    painter.setPen(ink);
    DrawMath(painter, tex, pixelSize, anchor, alignment);
}

void DrawArrowHead(QPainter& painter, QPointF tip, QPointF from, double size, const QColor& ink) {
    const QPointF d = tip - from;
    const double length = std::hypot(d.x(), d.y());
    if (length <= 0)
        return;
    const QPointF u = d / length;
    const QPointF n(-u.y(), u.x());
    QPainterPath head(tip);
    head.lineTo(tip - u * size + n * size * 0.38);
    head.lineTo(tip - u * size * 0.8);
    head.lineTo(tip - u * size - n * size * 0.38);
    head.closeSubpath();
    painter.fillPath(head, ink);
}

// A line with arrow heads at both ends, as on a dimensioned drawing.
void DrawDimension(QPainter& painter, QPointF a, QPointF b, double head, const QColor& ink,
                   double width) {
    painter.setPen(QPen(ink, width));
    const QPointF d = b - a;
    const double length = std::hypot(d.x(), d.y());
    if (length > 2 * head) {
        const QPointF u = d / length;
        painter.drawLine(a + u * head * 0.7, b - u * head * 0.7);
    }
    DrawArrowHead(painter, a, b, head, ink);
    DrawArrowHead(painter, b, a, head, ink);
}

// A sampled curve drawn over its shaded area, which reaches down to the baseline at height
// baseY.
void DrawShadedCurve(QPainter& painter, const QPolygonF& curve, double baseY, double px) {
    QPolygonF filled = curve;
    filled << QPointF(curve.last().x(), baseY) << QPointF(curve.first().x(), baseY);
    painter.setPen(Qt::NoPen);
    painter.setBrush(AccentFill);
    painter.drawPolygon(filled);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Accent, std::max(1.3, 0.11 * px)));
    painter.drawPolyline(curve);
}

double Lerp(double a, double b, double t) {
    return a + (b - a) * t;
}

} // namespace

void DrawSkyNoiseDiagram(QPainter& painter, const QRectF& area, double px) {
    const double small = std::max(8.0, 0.8 * px);
    const QFont tickFont = MathTextFont(small);
    const QFontMetricsF tick(tickFont);
    const QFont titleFont = MathTextFont(px, false, true);

    // Frequencies in MHz from 10 MHz to 100 GHz, temperatures from 1 K to 10^6 K.
    const double axisTitle = 1.15 * small;
    const double left = area.left() + axisTitle + 0.3 * small +
                        TMathFormula(QStringLiteral("10^6"), small).Width() + 0.45 * small;
    const double right = area.right() - tick.horizontalAdvance(QStringLiteral("100 GHz")) / 2;
    const double top = area.top() + 1.55 * px;
    const double bottom = area.bottom() - 2.5 * small;
    const QRectF plot(left, top, right - left, bottom - top);
    auto X = [&](double megahertz) {
        return plot.left() + (std::log10(megahertz) - 1) / 4 * plot.width();
    };
    auto Y = [&](double kelvin) { return plot.bottom() - std::log10(kelvin) / 6 * plot.height(); };

    DrawLabel(painter, QStringLiteral("Sky noise temperature"),
              QPointF(plot.center().x(), area.top()), Qt::AlignHCenter | Qt::AlignTop, titleFont,
              Ink);

    // Grid: decades and their multiples.
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (int decade = 1; decade < 5; ++decade) {
        for (int m = 2; m < 10; ++m) {
            const double x = std::round(X(m * std::pow(10.0, decade)));
            painter.setPen(GridMinor);
            painter.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
        }
    }
    for (int decade = 0; decade < 6; ++decade) {
        for (int m = 2; m < 10; ++m) {
            const double y = std::round(Y(m * std::pow(10.0, decade)));
            painter.setPen(GridMinor);
            painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        }
    }
    for (int decade = 1; decade <= 5; ++decade) {
        const double x = std::round(X(std::pow(10.0, decade)));
        painter.setPen(GridMajor);
        painter.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
    }
    for (int decade = 0; decade <= 6; ++decade) {
        const double y = std::round(Y(std::pow(10.0, decade)));
        painter.setPen(GridMajor);
        painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
    }
    painter.setRenderHint(QPainter::Antialiasing, true);

    painter.save();
    painter.setClipRect(plot);
    // Galactic background: a power law of index -2.55 through 15 K (towards the galactic
    // poles) and 400 K (towards the galactic centre) at 408 MHz.
    auto galactic = [](double megahertz, double at408) {
        return at408 * std::pow(megahertz / 408.0, -2.55);
    };
    QPolygonF band;
    constexpr int steps = 80;
    for (int i = 0; i <= steps; ++i) {
        const double f = std::pow(10.0, 1 + 4.0 * i / steps);
        band << QPointF(X(f), Y(galactic(f, 400)));
    }
    for (int i = steps; i >= 0; --i) {
        const double f = std::pow(10.0, 1 + 4.0 * i / steps);
        band << QPointF(X(f), Y(galactic(f, 15)));
    }
    QColor bandFill = AccentFill;
    painter.setPen(Qt::NoPen);
    painter.setBrush(bandFill);
    painter.drawPolygon(band);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Accent, std::max(1.2, 0.1 * px)));
    painter.drawPolyline(band.mid(0, steps + 1));
    painter.drawPolyline(band.mid(steps + 1));

    // Cosmic background.
    painter.setPen(QPen(Ink, std::max(1.0, 0.08 * px), Qt::DashLine));
    painter.drawLine(QPointF(plot.left(), Y(2.725)), QPointF(plot.right(), Y(2.725)));

    // Atmosphere at the zenith in dry to moderate air: the water-vapour line at 22 GHz and
    // the oxygen band around 60 GHz.
    static const std::array<std::pair<double, double>, 22> atmosphere = {{
        {1000, 1.9},  {2000, 2.0},  {5000, 2.4},   {10000, 3.2}, {15000, 5.5}, {19000, 11},
        {22200, 19},  {25000, 14},  {30000, 10.5}, {40000, 14},  {47000, 28},  {52000, 70},
        {55000, 160}, {58000, 255}, {60000, 275},  {62000, 262}, {65000, 160}, {68000, 70},
        {72000, 42},  {80000, 30},  {90000, 29},   {100000, 33},
    }};
    QPolygonF air;
    for (const auto& [f, t] : atmosphere)
        air << QPointF(X(f), Y(t));
    painter.setPen(
        QPen(Warm, std::max(1.4, 0.12 * px), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPolyline(air);
    painter.restore();

    // Curve labels.
    const QFont curveFont = MathTextFont(small, true);
    {
        // Along the galactic band, at its middle around 60 MHz.
        const double f = 60;
        const QPointF centre(X(f), Y(std::sqrt(galactic(f, 15) * galactic(f, 400))));
        const QPointF slope =
            QPointF(X(f * 2), Y(galactic(f * 2, 60))) - QPointF(X(f), Y(galactic(f, 60)));
        painter.save();
        painter.translate(centre);
        painter.rotate(std::atan2(slope.y(), slope.x()) * 180 / std::numbers::pi);
        DrawLabel(painter, QStringLiteral("galactic noise"), QPointF(0, 0),
                  Qt::AlignHCenter | Qt::AlignVCenter, curveFont, Accent);
        const QFont edgeFont = MathTextFont(0.85 * small, true);
        const double half = 0.5 * (Y(galactic(f, 15)) - Y(galactic(f, 400))) *
                            std::cos(std::atan2(slope.y(), slope.x()));
        DrawLabel(painter, QStringLiteral("galactic centre"),
                  QPointF(0.4 * small, -half - 0.25 * small), Qt::AlignHCenter | Qt::AlignBottom,
                  edgeFont, Accent);
        DrawLabel(painter, QStringLiteral("galactic poles"),
                  QPointF(-0.4 * small, half + 0.2 * small), Qt::AlignHCenter | Qt::AlignTop,
                  edgeFont, Accent);
        painter.restore();
    }
    DrawLabel(painter, QStringLiteral("cosmic background 2.7 K"),
              QPointF(X(14), Y(2.725) + 0.3 * small), Qt::AlignLeft | Qt::AlignTop, curveFont, Ink);
    DrawLabel(painter, QStringLiteral("atmosphere"), QPointF(X(36000), Y(40)),
              Qt::AlignRight | Qt::AlignBottom, curveFont, Warm);
    DrawLabel(painter, QStringLiteral("(zenith)"), QPointF(X(36000), Y(40)),
              Qt::AlignRight | Qt::AlignTop, curveFont, Warm);

    // Frame, ticks and axis titles.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(Ink, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(plot.toRect());
    painter.setRenderHint(QPainter::Antialiasing, true);
    static const char* const frequencies[] = {"10 MHz", "100 MHz", "1 GHz", "10 GHz", "100 GHz"};
    for (int decade = 1; decade <= 5; ++decade) {
        DrawLabel(painter, QString::fromLatin1(frequencies[decade - 1]),
                  QPointF(X(std::pow(10.0, decade)), plot.bottom() + 0.25 * small),
                  Qt::AlignHCenter | Qt::AlignTop, tickFont, Ink);
    }
    for (int decade = 0; decade <= 6; ++decade) {
        const QString tex = decade == 0   ? QStringLiteral("1")
                            : decade == 1 ? QStringLiteral("10")
                                          : QStringLiteral("10^%1").arg(decade);
        DrawMathLabel(painter, tex, small,
                      QPointF(plot.left() - 0.35 * small, Y(std::pow(10.0, decade))),
                      Qt::AlignRight | Qt::AlignVCenter, Ink);
    }
    DrawLabel(painter, QStringLiteral("frequency"), QPointF(plot.center().x(), area.bottom()),
              Qt::AlignHCenter | Qt::AlignBottom, MathTextFont(small, true), Ink);
    painter.save();
    painter.translate(area.left(), plot.center().y());
    painter.rotate(-90);
    DrawMathLabel(painter, QStringLiteral(R"(T_\mathrm{sky}\ (\mathrm{K}))"), small, QPointF(0, 0),
                  Qt::AlignHCenter | Qt::AlignTop, Ink);
    painter.restore();
}

void DrawAmplifierChain(QPainter& painter, const QRectF& area, double px) {
    const double label = 0.9 * px;
    const double h = std::min(area.height() - 1.7 * label, 2.0 * px);
    const double w = 1.05 * h;
    const double gap = 1.35 * px;
    const double lead = 1.3 * px;
    const double dots = 1.6 * px;
    const double total = lead + 3 * w + 3 * gap + dots;
    const double x0 = area.center().x() - total / 2;
    const double y = area.top() + h / 2 + 0.1 * px;
    const double stroke = std::max(1.2, 0.09 * px);

    // Input terminal and the line through the stages; dots stand for the stages that follow.
    painter.setPen(QPen(Ink, stroke));
    painter.setBrush(Qt::white);
    const double dotsStart = x0 + lead + 3 * (w + gap) - gap + 0.25 * px;
    painter.drawLine(QPointF(x0, y), QPointF(dotsStart, y));
    painter.drawLine(QPointF(dotsStart + 1.15 * px, y), QPointF(x0 + total - 0.3 * px, y));
    painter.drawEllipse(QPointF(x0, y), 0.16 * px, 0.16 * px);
    DrawLabel(painter, QStringLiteral("in"), QPointF(x0, y - 0.35 * px),
              Qt::AlignLeft | Qt::AlignBottom, MathTextFont(0.8 * px, true), Ink);
    double x = x0 + lead;
    for (int stage = 1; stage <= 3; ++stage) {
        QPolygonF triangle;
        triangle << QPointF(x, y - h / 2) << QPointF(x + w, y) << QPointF(x, y + h / 2);
        painter.setPen(QPen(Accent, stroke));
        painter.setBrush(AccentFill);
        painter.drawPolygon(triangle);
        DrawMathLabel(painter, QStringLiteral("T_%1,\\ G_%1").arg(stage), label,
                      QPointF(x + w * 0.45, y + h / 2 + 0.3 * px), Qt::AlignHCenter | Qt::AlignTop,
                      Ink);
        x += w + gap;
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(Ink);
    for (int i = 0; i < 3; ++i)
        painter.drawEllipse(QPointF(dotsStart + 0.2 * px + i * 0.37 * px, y), 0.085 * px,
                            0.085 * px);
    const QPointF end(x0 + total, y);
    DrawArrowHead(painter, end, end - QPointF(px, 0), 0.55 * px, Ink);
}

void DrawBeamPattern(QPainter& painter, const QRectF& area, double px) {
    const double small = 0.8 * px;
    const QRectF plot(area.left() + 0.2 * px, area.top() + 1.2 * px, area.width() - 0.4 * px,
                      area.height() - 2.7 * px);
    // Power pattern of a uniformly lit circular aperture, (2 J1(u) / u)^2, with the angle
    // in half-power beam widths: the power halves at u = 1.6163.
    auto power = [](double theta) {
        const double u = 3.2326 * theta;
        if (std::abs(u) < 1e-9)
            return 1.0;
        const double a = 2 * std::cyl_bessel_j(1.0, std::abs(u)) / std::abs(u);
        return a * a;
    };
    const double span = 1.9;
    auto X = [&](double theta) { return plot.center().x() + theta / span * plot.width() / 2; };
    auto Y = [&](double p) { return plot.bottom() - p / 1.05 * plot.height(); };

    QPolygonF curve;
    for (int i = 0; i <= 160; ++i) {
        const double theta = -span + 2 * span * i / 160;
        curve << QPointF(X(theta), Y(power(theta)));
    }
    DrawShadedCurve(painter, curve, Y(0), px);

    // Axes: the angle off the beam's axis, and the axis itself.
    painter.setPen(QPen(Ink, 1));
    painter.drawLine(QPointF(plot.left(), Y(0)), QPointF(plot.right(), Y(0)));
    painter.setPen(QPen(Ink, 1, Qt::DotLine));
    painter.drawLine(QPointF(X(0), Y(0)), QPointF(X(0), plot.top() - 0.3 * px));
    DrawMathLabel(painter, QStringLiteral(R"(\theta)"), small,
                  QPointF(plot.right(), Y(0) + 0.25 * px), Qt::AlignRight | Qt::AlignTop, Ink);

    // Half power and the width between its two points.
    painter.setPen(QPen(Warm, 1, Qt::DashLine));
    painter.drawLine(QPointF(plot.left(), Y(0.5)), QPointF(X(-0.5), Y(0.5)));
    painter.drawLine(QPointF(X(0.5), Y(0.5)), QPointF(plot.right(), Y(0.5)));
    DrawLabel(painter, QStringLiteral("\u2212 3 dB"), QPointF(plot.right(), Y(0.5) - 0.2 * px),
              Qt::AlignRight | Qt::AlignBottom, MathTextFont(small, true), Warm);
    DrawLabel(painter, QStringLiteral("peak"), QPointF(X(0.25), Y(1.0)),
              Qt::AlignLeft | Qt::AlignVCenter, MathTextFont(small, true), Ink);
    DrawDimension(painter, QPointF(X(-0.5), Y(0.5)), QPointF(X(0.5), Y(0.5)), 0.5 * px, Warm,
                  std::max(1.0, 0.08 * px));
    painter.setPen(QPen(Warm, 1, Qt::DotLine));
    painter.drawLine(QPointF(X(-0.5), Y(0.5)), QPointF(X(-0.5), Y(0)));
    painter.drawLine(QPointF(X(0.5), Y(0.5)), QPointF(X(0.5), Y(0)));
    DrawLabel(painter, QStringLiteral("HPBW"), QPointF(X(0), Y(0) + 1.2 * px),
              Qt::AlignHCenter | Qt::AlignTop, MathTextFont(small, false, true), Warm);
    DrawDimension(painter, QPointF(X(-0.5), Y(0) + 0.85 * px), QPointF(X(0.5), Y(0) + 0.85 * px),
                  0.45 * px, Warm, 1);
}

void DrawSpillover(QPainter& painter, const QRectF& area, double px) {
    const double stroke = std::max(1.3, 0.1 * px);
    const double ground = area.bottom() - 0.7 * px;
    // A dish of focal ratio 0.45, its feed at the focus, tilted 45 degrees from the zenith
    // towards the right: the feed's pattern spills past the lower rim onto the ground.
    const double radius = std::min(area.width() * 0.27, area.height() * 0.3);
    const double focal = 0.9 * radius;
    const double depth = radius * radius / (4 * focal);
    const QPointF pivot(area.left() + 0.3 * area.width(), ground - 0.4 * area.height());
    const double tilt = 45 * std::numbers::pi / 180;
    // Dish coordinates: the vertex at the origin, the axis pointing up (y grows downwards).
    auto place = [&](double x, double y) {
        return pivot + QPointF(x * std::cos(tilt) - y * std::sin(tilt),
                               x * std::sin(tilt) + y * std::cos(tilt));
    };
    const QPointF upperRim = place(-radius, -depth);
    const QPointF lowerRim = place(radius, -depth);
    const QPointF feed = place(0, -focal);

    // Ground, hatched.
    painter.setPen(QPen(Ink, stroke));
    painter.drawLine(QPointF(area.left(), ground), QPointF(area.right(), ground));
    painter.setPen(QPen(Ink, 1));
    for (double x = area.left() + 0.4 * px; x < area.right(); x += 0.55 * px)
        painter.drawLine(QPointF(x, ground), QPointF(x - 0.4 * px, ground + 0.45 * px));

    // The feed's rays onto the rim and, past the lower rim, down to the ground.
    painter.setPen(QPen(Accent, 1, Qt::DashLine));
    painter.drawLine(feed, upperRim);
    painter.drawLine(feed, lowerRim);
    const QPointF down = lowerRim - feed;
    const double t = std::min((ground - feed.y()) / down.y(),
                              down.x() > 0 ? (area.right() - feed.x()) / down.x() : 1e9);
    const QPointF hit = feed + down * t;
    painter.setPen(QPen(Warm, std::max(1.0, 0.09 * px)));
    painter.drawLine(lowerRim + (hit - lowerRim) * 0.06, hit);
    DrawArrowHead(painter, hit, lowerRim, 0.55 * px, Warm);

    // The mount, the dish, the feed on its legs.
    painter.setPen(QPen(Ink, stroke));
    painter.drawLine(pivot, QPointF(pivot.x(), ground));
    QPainterPath dish(upperRim);
    dish.quadTo(place(0, depth), lowerRim);
    painter.setPen(QPen(Ink, stroke * 1.6, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(dish);
    painter.setPen(QPen(Ink, 1));
    painter.drawLine(feed, place(-radius * 0.6, -depth * 0.36));
    painter.drawLine(feed, place(radius * 0.6, -depth * 0.36));
    QPolygonF horn;
    for (const QPointF& corner :
         {QPointF(-0.3, -0.4), QPointF(0.3, -0.4), QPointF(0.17, 0.1), QPointF(-0.17, 0.1)})
        horn << place(corner.x() * px, -focal + corner.y() * px);
    painter.setBrush(Ink);
    painter.drawPolygon(horn);
    DrawLabel(painter, QStringLiteral("feed"), feed + QPointF(0.35 * px, 0.1 * px),
              Qt::AlignLeft | Qt::AlignTop, MathTextFont(0.8 * px, true), Ink);
    DrawLabel(painter, QStringLiteral("spillover"),
              QPointF(hit.x() + 0.35 * px, (lowerRim.y() + ground) / 2 + 0.3 * px),
              Qt::AlignLeft | Qt::AlignVCenter, MathTextFont(0.8 * px, true), Warm);
}

void DrawPulseProfile(QPainter& painter, const QRectF& area, double px) {
    const double small = 0.8 * px;
    const QRectF plot(area.left() + 2.4 * px, area.top() + 0.4 * px, area.width() - 2.6 * px,
                      area.height() - 1.6 * px);
    // A main pulse with a weaker leading component.
    auto profile = [](double t) {
        return std::exp(-t * t / (2 * 0.8 * 0.8)) +
               0.3 * std::exp(-(t + 2.0) * (t + 2.0) / (2 * 0.45 * 0.45));
    };
    const double span = 4.5;
    auto X = [&](double t) { return plot.center().x() + t / span * plot.width() / 2; };
    auto Y = [&](double p) { return plot.bottom() - p / 1.08 * plot.height(); };
    // The half-maximum points of the main pulse.
    auto crossing = [&](double step) {
        double t = 0;
        while (profile(t + step) > 0.5 * profile(0) && std::abs(t) < span)
            t += step;
        return t;
    };
    const double peak = profile(0);
    const double leftHalf = crossing(-0.001);
    const double rightHalf = crossing(0.001);

    QPolygonF curve;
    for (int i = 0; i <= 200; ++i) {
        const double t = -span + 2 * span * i / 200;
        curve << QPointF(X(t), Y(profile(t)));
    }
    DrawShadedCurve(painter, curve, Y(0), px);
    painter.setPen(QPen(Ink, 1));
    painter.drawLine(QPointF(plot.left(), Y(0)), QPointF(plot.right(), Y(0)));
    DrawLabel(painter, QStringLiteral("time"), QPointF(plot.right(), Y(0) + 0.2 * px),
              Qt::AlignRight | Qt::AlignTop, MathTextFont(small, true), Ink);

    // 100 % and 50 % of the peak, and the width between the half-peak points.
    painter.setPen(QPen(Ink, 1, Qt::DotLine));
    painter.drawLine(QPointF(plot.left(), Y(peak)), QPointF(X(0), Y(peak)));
    painter.setPen(QPen(Warm, 1, Qt::DashLine));
    painter.drawLine(QPointF(plot.left(), Y(0.5 * peak)), QPointF(X(leftHalf), Y(0.5 * peak)));
    DrawLabel(painter, QStringLiteral("100 %"), QPointF(plot.left() - 0.25 * px, Y(peak)),
              Qt::AlignRight | Qt::AlignVCenter, MathTextFont(small), Ink);
    DrawLabel(painter, QStringLiteral("50 %"), QPointF(plot.left() - 0.25 * px, Y(0.5 * peak)),
              Qt::AlignRight | Qt::AlignVCenter, MathTextFont(small), Warm);
    DrawDimension(painter, QPointF(X(leftHalf), Y(0.5 * peak)),
                  QPointF(X(rightHalf), Y(0.5 * peak)), 0.45 * px, Warm, std::max(1.0, 0.08 * px));
    DrawMathLabel(painter, QStringLiteral("W_{50}"), px, QPointF(X(rightHalf + 1.4), Y(0.5 * peak)),
                  Qt::AlignLeft | Qt::AlignVCenter, Warm);
}

void DrawDispersedPulses(QPainter& painter, const QRectF& area, double px) {
    const double labelWidth = 1.6 * px;
    const double x0 = area.left() + labelWidth;
    const double x1 = area.right() - 0.2 * px;
    const double rowHeight = (area.height() - 1.6 * px) / 2;
    const double pulseHeight = rowHeight * 0.78;
    const double sigma = (x1 - x0) * 0.035;
    const double early = Lerp(x0, x1, 0.3);
    const double late = Lerp(x0, x1, 0.68);
    const double rows[2] = {area.top() + rowHeight, area.top() + 2 * rowHeight};
    const double arrivals[2] = {early, late};
    const char* const names[2] = {"f_2", "f_1"};

    for (int row = 0; row < 2; ++row) {
        const double base = rows[row];
        QPolygonF trace;
        for (int i = 0; i <= 200; ++i) {
            const double x = Lerp(x0, x1, i / 200.0);
            const double d = (x - arrivals[row]) / sigma;
            trace << QPointF(x, base - pulseHeight * std::exp(-d * d / 2));
        }
        painter.setPen(QPen(Accent, std::max(1.3, 0.11 * px)));
        painter.drawPolyline(trace);
        DrawMathLabel(painter, QString::fromLatin1(names[row]), px,
                      QPointF(area.left() + 0.2 * px, base - 0.15 * px),
                      Qt::AlignLeft | Qt::AlignBaseline, Ink);
        painter.setPen(QPen(Ink, 1, Qt::DotLine));
        painter.drawLine(QPointF(arrivals[row], area.top() + rowHeight - pulseHeight - 0.2 * px),
                         QPointF(arrivals[row], rows[1] + 0.5 * px));
    }
    const double y = rows[1] + 0.6 * px;
    DrawDimension(painter, QPointF(early, y), QPointF(late, y), 0.5 * px, Warm,
                  std::max(1.0, 0.08 * px));
    DrawMathLabel(painter, QStringLiteral(R"(\Delta t)"), px,
                  QPointF((early + late) / 2, y + 0.2 * px), Qt::AlignHCenter | Qt::AlignTop, Warm);
    DrawLabel(painter, QStringLiteral("time"), QPointF(x1, y + 0.2 * px),
              Qt::AlignRight | Qt::AlignTop, MathTextFont(0.8 * px, true), Ink);
}
