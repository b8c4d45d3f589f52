// Colour conversions, colour text and colour names.

#include "Dud_colors.h"

#include "Dud_math1.h"
#include "Dud_stringl.h"
#include "RtlRandom.h"

#include <algorithm>
#include <cmath>

namespace {

int RedOf(TColor c) {
    return static_cast<int>(c & 0xFFu);
}
int GreenOf(TColor c) {
    return static_cast<int>((c >> 8) & 0xFFu);
}
int BlueOf(TColor c) {
    return static_cast<int>((c >> 16) & 0xFFu);
}

TColor MakeColor(int R, int G, int B) {
    return static_cast<TColor>(R & 0xFF) | (static_cast<TColor>(G & 0xFF) << 8) |
           (static_cast<TColor>(B & 0xFF) << 16);
}

// Nearest integer, halves to the even neighbour.
int RoundEven(double x) {
    return static_cast<int>(std::nearbyint(x));
}

int InterpolateChannel(int a, int b, double x) {
    return static_cast<int>(std::trunc(a + (b - a) * x));
}

} // namespace

TColor InterpolateColor(TColor Color1, TColor Color2, double Fraction) {
    const double x = std::clamp(Fraction, 0.0, 1.0);
    return MakeColor(InterpolateChannel(RedOf(Color1), RedOf(Color2), x),
                     InterpolateChannel(GreenOf(Color1), GreenOf(Color2), x),
                     InterpolateChannel(BlueOf(Color1), BlueOf(Color2), x));
}

TColor Interpolate3Colors(TColor Color1, TColor Color2, TColor Color3, double Fraction) {
    const double x = std::clamp(Fraction, 0.0, 1.0);
    if (x <= 0.5)
        return InterpolateColor(Color1, Color2, 2 * x);
    return InterpolateColor(Color2, Color3, (x - 0.5) * 2);
}

TColor MeanColor(TColor Color1, TColor Color2) {
    return InterpolateColor(Color1, Color2, 0.5);
}

void HSItoRGB(double H, double S, double I, int& R, int& G, int& B) {
    S = std::clamp(S, 0.0, 1.0);
    I = std::clamp(I, 0.0, 1.0);
    if (H < 0 || H >= 360)
        H = 0;
    const double V = 255 * I;
    if (S == 0) {
        R = G = B = RoundEven(V);
        return;
    }
    const double h = H / 60;
    const int k = static_cast<int>(std::trunc(h));
    const double f = h - k;
    const double p = V * (1 - S);
    const double q = V * (1 - S * f);
    const double t = V * (1 - S * (1 - f));
    double r = V, g = t, b = p;
    switch (k) {
    case 0:
        r = V, g = t, b = p;
        break;
    case 1:
        r = q, g = V, b = p;
        break;
    case 2:
        r = p, g = V, b = t;
        break;
    case 3:
        r = p, g = q, b = V;
        break;
    case 4:
        r = t, g = p, b = V;
        break;
    default:
        r = V, g = p, b = q;
        break;
    }
    R = RoundEven(r);
    G = RoundEven(g);
    B = RoundEven(b);
}

void RGBtoHSI(int R, int G, int B, double& H, double& S, double& I) {
    const int mx = std::max({R, G, B});
    const int mn = std::min({R, G, B});
    I = mx / 255.0;
    if (mx == 0) {
        S = 0;
        H = 0;
        return;
    }
    S = static_cast<double>(mx - mn) / mx;
    if (S == 0) {
        H = -1;
        return;
    }
    const double d = mx - mn;
    if (R == mx)
        H = (G - B) / d;
    else if (G == mx)
        H = (B - R) / d + 2;
    else
        H = (R - G) / d + 4;
    H *= 60;
    if (H < 0)
        H += 360;
}

void CMYtoRGB(double c, double m, double y, std::uint8_t& R, std::uint8_t& G, std::uint8_t& B) {
    R = static_cast<std::uint8_t>(RoundEven((1 - std::clamp(c, 0.0, 1.0)) * 255));
    G = static_cast<std::uint8_t>(RoundEven((1 - std::clamp(m, 0.0, 1.0)) * 255));
    B = static_cast<std::uint8_t>(RoundEven((1 - std::clamp(y, 0.0, 1.0)) * 255));
}

void RGBtoCMY(std::uint8_t R, std::uint8_t G, std::uint8_t B, double& c, double& m, double& y) {
    c = 1 - R / 255.0;
    m = 1 - G / 255.0;
    y = 1 - B / 255.0;
}

void CMYKtoCMY(double& c, double& m, double& y, double k) {
    c = std::clamp(c + k, 0.0, 1.0);
    m = std::clamp(m + k, 0.0, 1.0);
    y = std::clamp(y + k, 0.0, 1.0);
}

void CMYtoCMYK(double& c, double& m, double& y, double& k) {
    k = std::min({c, m, y});
    c -= k;
    m -= k;
    y -= k;
}

int RGBtoGray(int R, int G, int B) {
    return RoundEven(0.3 * R + 0.59 * G + 0.11 * B);
}

TColor RGBtoGrayColor(int R, int G, int B) {
    const int g = RGBtoGray(R, G, B);
    return MakeColor(g, g, g);
}

int ColorToGray(TColor Color) {
    return RGBtoGray(RedOf(Color), GreenOf(Color), BlueOf(Color));
}

TColor ColorToGrayColor(TColor Color) {
    return RGBtoGrayColor(RedOf(Color), GreenOf(Color), BlueOf(Color));
}

double RGBColorDistance(TColor Color1, TColor Color2) {
    const double dr = RedOf(Color1) - RedOf(Color2);
    const double dg = GreenOf(Color1) - GreenOf(Color2);
    const double db = BlueOf(Color1) - BlueOf(Color2);
    return std::sqrt((dr * dr + dg * dg + db * db) / 195075.0);
}

TColor ReverseRGBColor(TColor Color) {
    return MakeColor(BlueOf(Color), GreenOf(Color), RedOf(Color));
}

TColor InvertColor(TColor Color) {
    return MakeColor(255 - RedOf(Color), 255 - GreenOf(Color), 255 - BlueOf(Color));
}

TColor RandomColor() {
    const int b = Random(256);
    const int g = Random(256);
    const int r = Random(256);
    return MakeColor(r, g, b);
}

namespace {
// low + a draw below (high - low + 1); the draw's count is taken in full, so
// that 0..255 covers every value, and reversed bounds are exchanged.
int RandomChannel(std::uint8_t lo, std::uint8_t hi) {
    if (hi < lo)
        std::swap(lo, hi);
    return static_cast<std::uint8_t>(lo + Random(hi - lo + 1));
}
} // namespace

TColor RandomColor(std::uint8_t RedLo, std::uint8_t RedHi, std::uint8_t GreenLo,
                   std::uint8_t GreenHi, std::uint8_t BlueLo, std::uint8_t BlueHi) {
    const int b = RandomChannel(BlueLo, BlueHi);
    const int g = RandomChannel(GreenLo, GreenHi);
    const int r = RandomChannel(RedLo, RedHi);
    return MakeColor(r, g, b);
}

TColor WavelengthToColor(int Wavelength, double Gamma) {
    const double w = Wavelength;
    double r = 0, g = 0, b = 0;
    if (w >= 380 && w < 440) {
        r = (440 - w) / 60;
        b = 1;
    } else if (w >= 440 && w < 490) {
        g = (w - 440) / 50;
        b = 1;
    } else if (w >= 490 && w < 510) {
        g = 1;
        b = (510 - w) / 20;
    } else if (w >= 510 && w < 580) {
        r = (w - 510) / 70;
        g = 1;
    } else if (w >= 580 && w < 645) {
        r = 1;
        g = (645 - w) / 65;
    } else if (w >= 645 && w < 780) {
        r = 1;
    }
    double factor = 1;
    if (w > 700)
        factor = 0.3 + 0.7 * (780 - w) / 80;
    else if (w < 420)
        factor = 0.3 + 0.7 * (w - 380) / 40;
    if (factor < 0)
        factor = 0;
    auto channel = [&](double c) {
        if (c == 0 || factor == 0)
            return 0;
        return RoundEven(255 * std::pow(c * factor, Gamma));
    };
    return MakeColor(channel(r), channel(g), channel(b));
}

QString ColorToHexStr(TColor Color) {
    return Hex(static_cast<int>(Color), 8);
}

TColor HexStrToColor(const QString& Text) {
    const QString s = StripLTBlanks(Text);
    if (s.isEmpty())
        return 0;
    int position = 1;
    return static_cast<TColor>(ScanHex(s, position));
}

QString ObtainColorName(TColor Color) {
    const auto it = std::find(AllDUDColors.begin(), AllDUDColors.end(), Color);
    if (it == AllDUDColors.end())
        return ColorToHexStr(Color);
    return QString::fromLatin1(
        AllDUDColorNames[static_cast<std::size_t>(it - AllDUDColors.begin())]);
}
