// Plane geometry on point lists, the correlation of two image areas and the
// parenthesis balance of an expression text.

#include "Dud_math2.h"

#include "Dud_colors.h"
#include "Dud_combsort.h"
#include "Dud_math1.h"
#include "GraphicsBitmap.h"
#include "GraphicsTypes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double Deg2Rad = std::numbers::pi / 180;

// Highest index of a non-empty polygon.
int HighIx(const TPDblArray& Poly) {
    return static_cast<int>(Poly.size()) - 1;
}

// The sign factor of one edge U -> V in the crossing test of Q: 0 when Q lies
// on the edge, -1 when the upward ray test crosses it, 1 otherwise.
int EdgeCrossFactor(const TPointDouble& Q, TPointDouble U, TPointDouble V) {
    if (Q.Y == U.Y && U.Y == V.Y) {
        const bool between = (U.X <= Q.X && Q.X <= V.X) || (V.X <= Q.X && Q.X <= U.X);
        return between ? 0 : 1;
    }
    if (U.Y > V.Y)
        std::swap(U, V);
    if (Q.X == U.X && Q.Y == U.Y)
        return 0;
    if (Q.Y <= U.Y || Q.Y > V.Y)
        return 1;
    const double delta = (U.X - Q.X) * (V.Y - Q.Y) - (U.Y - Q.Y) * (V.X - Q.X);
    if (delta > 0)
        return -1;
    return delta < 0 ? 1 : 0;
}

} // namespace

double SphereGreatCircleDist(double Radius, double Lat1, double Long1, double Lat2, double Long2) {
    const double la1 = Lat1 * Deg2Rad, la2 = Lat2 * Deg2Rad;
    const double c = std::cos(la1) * std::cos(la2) * std::cos((Long1 - Long2) * Deg2Rad) +
                     std::sin(la1) * std::sin(la2);
    // Rounding can push c just past 1 for equal points.
    return Radius * std::acos(std::clamp(c, -1.0, 1.0));
}

bool PointIsInsidePolygon(double X, double Y, const TPDblArray& Poly) {
    if (Poly.empty())
        return false;
    const TPointDouble q{X, Y};
    const int h = HighIx(Poly);
    int t = -EdgeCrossFactor(q, Poly[h], Poly[0]);
    for (int i = 0; i < h && t != 0; ++i)
        t *= EdgeCrossFactor(q, Poly[i], Poly[i + 1]);
    return t == 1;
}

double PolygonArea(const TPDblArray& Poly) {
    if (Poly.empty())
        return 0;
    const int h = HighIx(Poly);
    double sum = (Poly[h].X - Poly[0].X) * (Poly[h].Y + Poly[0].Y);
    for (int i = 0; i < h; ++i)
        sum += (Poly[i].X - Poly[i + 1].X) * (Poly[i].Y + Poly[i + 1].Y);
    return sum / 2;
}

double PolygonArea(const TPDblArray& Poly, int& NumIntersects) {
    NumIntersects = -static_cast<int>(Poly.size());
    if (!Poly.empty()) {
        const int h = HighIx(Poly);
        for (int i = 0; i < h; ++i) {
            for (int j = i + 1; j < h; ++j)
                if (SegmentsIntersect(Poly[i], Poly[i + 1], Poly[j], Poly[j + 1]))
                    ++NumIntersects;
            if (SegmentsIntersect(Poly[i], Poly[i + 1], Poly[h], Poly[0]))
                ++NumIntersects;
        }
    }
    return PolygonArea(Poly);
}

double PolygonLength(const TPDblArray& Poly, bool Closed) {
    if (Poly.empty())
        return 0;
    const int h = HighIx(Poly);
    double len = 0;
    for (int i = 0; i < h; ++i)
        len += std::hypot(Poly[i + 1].X - Poly[i].X, Poly[i + 1].Y - Poly[i].Y);
    if (Closed)
        len += std::hypot(Poly[0].X - Poly[h].X, Poly[0].Y - Poly[h].Y);
    return len;
}

void OuterRectOfPolygon(const TPDblArray& Poly, double& MinX, double& MinY, double& MaxX,
                        double& MaxY) {
    MinX = MinY = MaxX = MaxY = 0;
    if (Poly.empty())
        return;
    MinX = MaxX = Poly[0].X;
    MinY = MaxY = Poly[0].Y;
    for (const TPointDouble& p : Poly) {
        if (p.X < MinX)
            MinX = p.X;
        if (p.X > MaxX)
            MaxX = p.X;
        if (p.Y < MinY)
            MinY = p.Y;
        if (p.Y > MaxY)
            MaxY = p.Y;
    }
}

double DistanceToPolygon(const TPointDouble& Point, const TPDblArray& Poly, bool Closed) {
    double best = static_cast<double>(uc_MaxDouble);
    if (Poly.empty())
        return best;
    const int h = HighIx(Poly);
    for (int i = 0; i < h; ++i)
        best = std::min(best, DistanceToSegment(Point, Poly[i], Poly[i + 1]));
    if (Closed)
        best = std::min(best, DistanceToSegment(Point, Poly[h], Poly[0]));
    return best;
}

bool PointIsInsideConvexHull(double X, double Y, const TPDblArray& Hull) {
    if (Hull.empty())
        return false;
    auto leftOf = [X, Y](const TPointDouble& a, const TPointDouble& e) {
        return (e.X - a.X) * (Y - a.Y) - (e.Y - a.Y) * (X - a.X) > 0;
    };
    const int h = HighIx(Hull);
    if (!leftOf(Hull[h], Hull[0]))
        return false;
    for (int i = 0; i < h; ++i)
        if (!leftOf(Hull[i], Hull[i + 1]))
            return false;
    return true;
}

// ---------------------------------------------------------------------------
// Convex hull: sort the points by their direction from the centroid, drop all
// but the farthest point of each direction, then walk the ring and drop every
// point that does not stick out beyond the line through its neighbours.

namespace {

struct THullRow {
    double x, y;  // relative to the centroid
    double theta; // direction key
};

constexpr double SameDirection = 0.0001;

// The distinct extremes of points that lie on one line (or all on one spot),
// or an empty list when they span an area.
TPDblArray CollinearExtremes(const TPDblArray& Points) {
    // The point farthest from the first, then the one farthest from that: the
    // two ends when the points are collinear.
    auto farthestFrom = [&Points](const TPointDouble& a) {
        std::size_t best = 0;
        double bestD = -1;
        for (std::size_t i = 0; i < Points.size(); ++i) {
            const double dx = Points[i].X - a.X, dy = Points[i].Y - a.Y;
            const double d = dx * dx + dy * dy;
            if (d > bestD) {
                bestD = d;
                best = i;
            }
        }
        return Points[best];
    };
    const TPointDouble e1 = farthestFrom(Points[0]);
    const TPointDouble e2 = farthestFrom(e1);
    const double len = std::hypot(e2.X - e1.X, e2.Y - e1.Y);
    if (len == 0)
        return {e1};
    // Distances from the line e1-e2 relative to its length; rounding of the
    // coordinates alone leaves a few ulps.
    for (const TPointDouble& p : Points) {
        const double cross = (e2.X - e1.X) * (p.Y - e1.Y) - (e2.Y - e1.Y) * (p.X - e1.X);
        if (std::fabs(cross) > 1e-12 * len * len)
            return {};
    }
    return {e1, e2};
}

} // namespace

TPDblArray Convex2DHull(const TPDblArray& Points) {
    if (!std::all_of(Points.begin(), Points.end(), [](const TPointDouble& p) {
            return std::isfinite(p.X) && std::isfinite(p.Y);
        }))
        return {};
    const int n = static_cast<int>(Points.size());
    if (n <= 3)
        return Points;

    double cx = 0, cy = 0;
    for (const TPointDouble& p : Points) {
        cx += p.X;
        cy += p.Y;
    }
    cx /= n;
    cy /= n;
    auto keyOf = [](double x, double y) {
        double theta = AngleToXAxis(x, y) + std::numbers::pi / 2;
        if (theta > 2 * std::numbers::pi)
            theta -= 2 * std::numbers::pi;
        return theta;
    };

    // The centroid lies inside the hull only when the points span an area; a
    // line or a single spot has only its ends.
    if (TPDblArray ends = CollinearExtremes(Points); !ends.empty()) {
        if (ends.size() == 2 &&
            keyOf(ends[1].X - cx, ends[1].Y - cy) < keyOf(ends[0].X - cx, ends[0].Y - cy))
            std::swap(ends[0], ends[1]);
        return ends;
    }

    // Rows 1..n (index 0 unused), sorted by direction with the library's comb sort.
    std::vector<THullRow> rows(n + 1);
    for (int i = 0; i < n; ++i) {
        const double x = Points[i].X - cx, y = Points[i].Y - cy;
        rows[i + 1] = {x, y, keyOf(x, y)};
    }
    CombSort(
        1, n, n - 1, [&rows](long long i, long long j) { return rows[i].theta > rows[j].theta; },
        [&rows](long long i, long long j) { std::swap(rows[i], rows[j]); });

    std::vector<char> removed(n + 1, 0);
    auto nextRow = [n](int r) { return r == n ? 1 : r + 1; };
    auto prevRow = [n](int r) { return r == 1 ? n : r - 1; };

    // Equal directions: only the point farthest from the centroid can be on
    // the hull. Each row is compared with at most n - 1 followers.
    for (int i = 1; i <= n; ++i) {
        if (removed[i])
            continue;
        const double ri = rows[i].x * rows[i].x + rows[i].y * rows[i].y;
        for (int j = nextRow(i), k = 1;
             k < n && std::fabs(rows[i].theta - rows[j].theta) < SameDirection;
             j = nextRow(j), ++k) {
            const double rj = rows[j].x * rows[j].x + rows[j].y * rows[j].y;
            removed[ri >= rj ? j : i] = 1;
        }
    }

    // Elimination around the ring, 2n steps; each step either drops the
    // current row and steps back, or moves on. The unremoved rows form a
    // ring of links, so stepping past removed rows costs nothing; a row that
    // was already removed when the walk started (the first three may be) is
    // left by a plain search.
    int remaining = 0;
    std::vector<int> up(n + 1), down(n + 1);
    {
        int first = 0, last = 0;
        for (int r = 1; r <= n; ++r) {
            if (removed[r])
                continue;
            if (last) {
                up[last] = r;
                down[r] = last;
            } else {
                first = r;
            }
            last = r;
            ++remaining;
        }
        if (last) {
            up[last] = first;
            down[first] = last;
        }
    }
    auto search = [&](int r, auto step) {
        for (int k = 0; k < n; ++k) {
            r = step(r);
            if (!removed[r])
                break;
        }
        return r;
    };
    auto stepUp = [&](int r) { return removed[r] ? search(r, nextRow) : up[r]; };
    auto stepDown = [&](int r) { return removed[r] ? search(r, prevRow) : down[r]; };
    int prev = 1, cur = 2, next = 3;
    for (long long step = 0; step < 2LL * n && remaining >= 3; ++step) {
        const THullRow &P = rows[prev], &C = rows[cur], &N = rows[next];
        const double dx = P.x - N.x;
        bool inner;
        if (dx != 0) {
            const double s = (P.y - N.y) / dx;
            inner = std::fabs(C.y - s * C.x) <= std::fabs(P.y - s * P.x);
        } else {
            inner = (P.x - C.x) * (P.y - N.y) <= 0;
        }
        if (inner) {
            if (!removed[cur]) {
                removed[cur] = 1;
                --remaining;
                up[down[cur]] = up[cur];
                down[up[cur]] = down[cur];
            }
            cur = prev;
            prev = stepDown(prev);
        } else {
            prev = cur;
            cur = next;
            next = stepUp(next);
        }
    }

    TPDblArray hull;
    hull.reserve(remaining);
    for (int r = 1; r <= n; ++r)
        if (!removed[r])
            hull.push_back({rows[r].x + cx, rows[r].y + cy});
    return hull;
}

// ---------------------------------------------------------------------------
// Image correlation

namespace {

// The value of one pixel colour ($00BBGGRR) that the mode compares; false for
// a mode that compares nothing.
bool PixelValue(TColor c, TImgCompareMode Mode, double& v) {
    const int r = c & 0xFF, g = (c >> 8) & 0xFF, b = (c >> 16) & 0xFF;
    double h, s, i;
    switch (Mode) {
    case icmRed:
        v = r;
        return true;
    case icmGreen:
        v = g;
        return true;
    case icmBlue:
        v = b;
        return true;
    // The two names cross over, as callers have them: icmHue compares intensities and
    // icmLightness hues.
    case icmHue:
        RGBtoHSI(r, g, b, h, s, i);
        v = i;
        return true;
    case icmLightness:
        RGBtoHSI(r, g, b, h, s, i);
        v = h;
        return true;
    case icmSaturation:
        RGBtoHSI(r, g, b, h, s, i);
        v = s;
        return true;
    case icmGrayValues:
        v = RGBtoGray(r, g, b);
        return true;
    }
    return false;
}

bool AreaInside(const TRect& a, const TBitmap& img) {
    if (a.Right < a.Left || a.Bottom < a.Top)
        return true; // no pixel is read
    return a.Left >= 0 && a.Top >= 0 && a.Right < img.Width() && a.Bottom < img.Height() &&
           !img.Empty();
}

} // namespace

double CalcImgCorrelation(const TBitmap& Img1, const TBitmap& Img2, const TRect& Area1,
                          const TRect& Area2, TImgCompareMode Mode) {
    if (Area1.Width() != Area2.Width() || Area1.Height() != Area2.Height())
        throw EDudMath2Error("CalcImgCorrelation: image ranges to compare are not of equal size");
    if (!AreaInside(Area1, Img1) || !AreaInside(Area2, Img2))
        throw EDudMath2Error("CalcImgCorrelation: image ranges to compare exceed the image");

    const int dx = Area2.Left - Area1.Left, dy = Area2.Top - Area1.Top;
    const QImage& im1 = Img1.Image();
    const QImage& im2 = Img2.Image();
    TCurveFit fit;
    for (int y = Area1.Top; y <= Area1.Bottom; ++y) {
        const auto* line1 = reinterpret_cast<const QRgb*>(im1.constScanLine(y));
        const auto* line2 = reinterpret_cast<const QRgb*>(im2.constScanLine(y + dy));
        for (int x = Area1.Left; x <= Area1.Right; ++x) {
            double v1, v2;
            if (PixelValue(QRgbToColor(line1[x]), Mode, v1) &&
                PixelValue(QRgbToColor(line2[x + dx]), Mode, v2))
                fit.EnterStatValue(v1, v2);
        }
    }
    int num;
    double mx, my, sx, sy, md, sd, rxy;
    fit.CalcStatistics(num, mx, my, sx, sy, md, sd, rxy);
    return rxy;
}

// ---------------------------------------------------------------------------

int CheckParanthInExp(const QString& Expr) {
    int c = 0;
    for (qsizetype k = 0; k < Expr.size(); ++k) {
        if (Expr[k] == u'(')
            ++c;
        else if (Expr[k] == u')' && --c < 0)
            return -static_cast<int>(k + 1);
    }
    return c;
}
