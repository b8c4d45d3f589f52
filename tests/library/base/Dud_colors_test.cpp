#include "Dud_colors.h"
#include "Dud_math1.h"

#include "FileSizeLimit.h"
#include "RtlExceptions.h"
#include "RtlRandom.h"
#include "RtlTextFile.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>

namespace {

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

void WriteAll(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}
} // namespace

TEST(Colors, Interpolation) {
    const struct {
        TColor c1, c2;
        double x;
        TColor expected;
    } cases[] = {{clBlack, clWhite, 0.5, 0x7F7F7F},
                 {0x102030, 0x302010, -1, 0x102030},
                 {0x102030, 0x302010, 2, 0x302010},
                 {0xFF000000 | clWhite, clBlack, 0, clWhite}, // top byte ignored
                 {clRed, clBlue, 1.0 / 3, 0x5500AA}};
    for (const auto& c : cases)
        EXPECT_EQ(InterpolateColor(c.c1, c.c2, c.x), c.expected) << c.x;
    EXPECT_EQ(Interpolate3Colors(clBlack, clRed, clWhite, 0.75), 0x7F7FFFu);
    EXPECT_EQ(Interpolate3Colors(clBlack, clRed, clWhite, 0.5), clRed);
    EXPECT_EQ(Interpolate3Colors(clBlack, clRed, clWhite, -3), clBlack);
    EXPECT_EQ(MeanColor(clBlack, clWhite), 0x7F7F7Fu);
}

TEST(Colors, RGBtoHSI) {
    const struct {
        int r, g, b;
        double h, s, i;
    } cases[] = {{255, 0, 0, 0, 1, 1},
                 {0, 0, 255, 240, 1, 1},
                 {128, 128, 128, -1, 0, 128 / 255.0},
                 {0, 0, 0, 0, 0, 0},
                 {255, 0, 255, 300, 1, 1},
                 {255, 255, 0, 60, 1, 1},
                 {0, 255, 255, 180, 1, 1},
                 {255, 0, 128, 360 - 60 * 128 / 255.0, 1, 1}};
    for (const auto& c : cases) {
        double h = 99, s = 99, i = 99;
        RGBtoHSI(c.r, c.g, c.b, h, s, i);
        EXPECT_DOUBLE_EQ(h, c.h) << c.r << ' ' << c.g << ' ' << c.b;
        EXPECT_DOUBLE_EQ(s, c.s) << c.r << ' ' << c.g << ' ' << c.b;
        EXPECT_DOUBLE_EQ(i, c.i) << c.r << ' ' << c.g << ' ' << c.b;
    }
}

TEST(Colors, HSItoRGB) {
    const struct {
        double h, s, i;
        int r, g, b;
    } cases[] = {
        {120, 1, 1, 0, 255, 0},     {400, 1, 1, 255, 0, 0},      {-5, 1, 1, 255, 0, 0},
        {240, 1, 1, 0, 0, 255},     {300, 1, 1, 255, 0, 255},    {30, 1, 1, 255, 128, 0},
        {0, 0, 0.5, 128, 128, 128}, {200, -1, 2, 255, 255, 255}, {180, 0.5, 1, 128, 255, 255}};
    for (const auto& c : cases) {
        int r = -1, g = -1, b = -1;
        HSItoRGB(c.h, c.s, c.i, r, g, b);
        EXPECT_EQ(r, c.r) << c.h << ' ' << c.s << ' ' << c.i;
        EXPECT_EQ(g, c.g) << c.h << ' ' << c.s << ' ' << c.i;
        EXPECT_EQ(b, c.b) << c.h << ' ' << c.s << ' ' << c.i;
    }
}

TEST(Colors, CMYAndGrey) {
    std::uint8_t r = 0, g = 0, b = 0;
    CMYtoRGB(-1, 0.5, 2, r, g, b);
    EXPECT_EQ(r, 255);
    EXPECT_EQ(g, 128); // 127.5 rounds to the even neighbour
    EXPECT_EQ(b, 0);
    double c = 0, m = 0, y = 0, k = 0;
    RGBtoCMY(255, 0, 51, c, m, y);
    EXPECT_DOUBLE_EQ(c, 0);
    EXPECT_DOUBLE_EQ(m, 1);
    EXPECT_DOUBLE_EQ(y, 0.8);
    c = 0.5, m = 0.25, y = 0.75;
    CMYtoCMYK(c, m, y, k);
    EXPECT_DOUBLE_EQ(k, 0.25);
    EXPECT_DOUBLE_EQ(c, 0.25);
    EXPECT_DOUBLE_EQ(m, 0);
    EXPECT_DOUBLE_EQ(y, 0.5);
    CMYKtoCMY(c, m, y, 0.6);
    EXPECT_DOUBLE_EQ(c, 0.85);
    EXPECT_DOUBLE_EQ(m, 0.6);
    EXPECT_DOUBLE_EQ(y, 1);

    EXPECT_EQ(RGBtoGray(255, 255, 255), 255);
    EXPECT_EQ(RGBtoGray(100, 200, 50), 154); // 30 + 118 + 5.5
    EXPECT_EQ(RGBtoGrayColor(100, 200, 50), 0x9A9A9Au);
    EXPECT_EQ(ColorToGray(0x0032C864), 154);
    EXPECT_EQ(ColorToGrayColor(0xFF32C864), 0x9A9A9Au);
}

TEST(Colors, DistanceReverseInvert) {
    EXPECT_DOUBLE_EQ(RGBColorDistance(clBlack, clWhite), 1);
    EXPECT_DOUBLE_EQ(RGBColorDistance(0x123456, 0x123456), 0);
    EXPECT_DOUBLE_EQ(RGBColorDistance(clBlack, clRed), std::sqrt(1.0 / 3));
    EXPECT_EQ(ReverseRGBColor(0xFF123456), 0x563412u);
    EXPECT_EQ(InvertColor(0xFF123456), 0xEDCBA9u);
}

TEST(Colors, WavelengthToColor) {
    const struct {
        int w;
        double gamma;
        TColor expected;
    } cases[] = {{550, 1, 0x00FF92}, {300, 1, 0},         {800, 1, 0},        {780, 1, 0},
                 {380, 1, 0x4C004C}, {460, 1, 0xFF6600},  {500, 1, 0x80FF00}, {700, 1, 0x0000FF},
                 {740, 1, 0x0000A6}, {550, 0.5, 0x00FFC1}};
    for (const auto& c : cases)
        EXPECT_EQ(WavelengthToColor(c.w, c.gamma), c.expected) << c.w << ' ' << c.gamma;
}

TEST(Colors, RandomColorDrawOrder) {
    SetRandSeed(12345);
    const int b = Random(256), g = Random(256), r = Random(256);
    SetRandSeed(12345);
    EXPECT_EQ(RandomColor(), TColor(r | g << 8 | b << 16));

    SetRandSeed(777);
    const int b2 = 10 + Random(11), g2 = Random(256), r2 = 200 + Random(1);
    SetRandSeed(777);
    EXPECT_EQ(RandomColor(200, 200, 0, 255, 10, 20), TColor(r2 | g2 << 8 | b2 << 16));
    // Reversed bounds still keep the channel within them.
    for (int i = 0; i < 50; ++i) {
        const TColor c = RandomColor(90, 80, 255, 255, 0, 0);
        EXPECT_GE(c & 0xFF, 80u);
        EXPECT_LE(c & 0xFF, 90u);
        EXPECT_EQ(c >> 8, 0xFFu);
    }
}

TEST(Colors, HexTextAndNames) {
    EXPECT_EQ(ColorToHexStr(0x0000FF), "000000FF");
    EXPECT_EQ(ColorToHexStr(0xFF00000A), "FF00000A");
    const struct {
        const char* text;
        TColor expected;
    } cases[] = {{"", 0},          {"   ", 0},     {" $00ff ", 0xFF},
                 {"1a2B", 0x1A2B}, {"12G4", 0x12}, {"FF00000A", 0xFF00000A},
                 {"xyz", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(HexStrToColor(QString::fromLatin1(c.text)), c.expected) << c.text;

    EXPECT_EQ(ObtainColorName(0x0000FF), "Red");
    EXPECT_EQ(ObtainColorName(0x0A0B0C), "000A0B0C");
    EXPECT_EQ(ObtainColorName(0x808080), "Gray"); // first of Gray, WebGray
    EXPECT_EQ(ObtainColorName(0x778899), "Bronze");
    EXPECT_EQ(ObtainColorName(0xF0CAA6), "SkyBlue");
    EXPECT_EQ(ObtainColorName(0xFF0000FF), "FF0000FF"); // the whole value counts
}

TEST(Colors, NamedColourTables) {
    EXPECT_STREQ(AllDUDColorNames.front(), "Black");
    EXPECT_STREQ(AllDUDColorNames.back(), "YellowGreen");
    EXPECT_EQ(AllDUDColors.back(), 0x32CD9Au);
    EXPECT_TRUE(
        std::equal(AllDUDColors.begin(), AllDUDColors.begin() + 16, PredefinedColors.begin()));
    // Each X11 colour is the colour of a name of the big table, in the
    // alphabetical order of those names.
    std::vector<std::size_t> unnumbered;
    for (std::size_t i = 0; i < AllDUDColorNames.size(); ++i) {
        const QString name = QString::fromLatin1(AllDUDColorNames[i]);
        const bool firstOfName =
            std::none_of(AllDUDColorNames.begin(), AllDUDColorNames.begin() + static_cast<long>(i),
                         [&](const char* n) { return name == QString::fromLatin1(n); });
        if (!name.back().isDigit() && firstOfName)
            unnumbered.push_back(i);
    }
    std::sort(unnumbered.begin(), unnumbered.end(), [](std::size_t a, std::size_t b) {
        return QString::fromLatin1(AllDUDColorNames[a])
                   .compare(QString::fromLatin1(AllDUDColorNames[b]), Qt::CaseInsensitive) < 0;
    });
    std::size_t j = 0;
    for (const TColor c : X11Colors) {
        while (j < unnumbered.size() && AllDUDColors[unnumbered[j]] != c)
            ++j;
        ASSERT_LT(j, unnumbered.size()) << std::hex << c;
        ++j;
    }
}

// ---------------------------------------------------------------------------
// TColorArray

TEST(ColorArray, NewArrayAndElementAccess) {
    TColorArray a;
    EXPECT_EQ(a.Size(), 1000);
    EXPECT_EQ(a.ColorElem(1000), 0x000040u);
    EXPECT_EQ(a.ColorElem(0), a.ColorElem(1));
    EXPECT_EQ(a.ColorElem(5000), 0x000040u);
    EXPECT_EQ(a.ColorElem(1), InterpolateColor(0x400020, 0x800060, 10.0 / 1000));

    int events = 0;
    a.OnChange = [&](TObject* sender) {
        EXPECT_EQ(sender, &a);
        ++events;
    };
    const TColor first = a.ColorElem(1);
    a.SetColorElem(0, clWhite);
    a.SetColorElem(1001, clWhite);
    EXPECT_EQ(a.ColorElem(1), first);
    EXPECT_EQ(events, 0);
    a.SetColorElem(3, clWhite);
    EXPECT_EQ(a.ColorElem(3), clWhite);
    EXPECT_EQ(events, 1);
}

TEST(ColorArray, Resize) {
    TColorArray a;
    int events = 0;
    a.OnChange = [&](TObject*) { ++events; };
    a.Fill(clRed);
    EXPECT_FALSE(a.Resize(0));
    EXPECT_TRUE(a.Resize(1000));
    a.SetSize(-3);
    EXPECT_EQ(a.Size(), 1000);
    EXPECT_EQ(events, 1);
    EXPECT_TRUE(a.Resize(1002));
    EXPECT_EQ(a.ColorElem(1000), clRed);
    EXPECT_EQ(a.ColorElem(1001), clBlack);
    a.SetSize(5);
    EXPECT_EQ(a.Size(), 5);
    EXPECT_EQ(a.ColorElem(5), clRed);
    EXPECT_EQ(events, 3);
}

TEST(ColorArray, FillByInterpolation) {
    TColorArray a;
    a.SetSize(3);
    const TColor redBlue[] = {clRed, clBlue};
    a.FillByInterpolation(0, redBlue);
    EXPECT_EQ(a.ColorElem(1), 0x5500AAu);
    EXPECT_EQ(a.ColorElem(2), 0xAA0055u);
    EXPECT_EQ(a.ColorElem(3), clBlue);

    // Two bands over four entries: round(round(i / 4 * 2) * 2) = 0, 2, 4, 4
    // (halves round to even).
    a.SetSize(4);
    const TColor blackWhite[] = {clBlack, clWhite};
    a.FillByInterpolation(2, blackWhite);
    const TColor banded[] = {clBlack, 0x7F7F7F, clWhite, clWhite};
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(a.ColorElem(i), banded[i - 1]) << i;

    const TColor single[] = {0x123456};
    a.FillByInterpolation(0, single);
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(a.ColorElem(i), 0x123456u);
    a.FillByInterpolation(0, {}); // nothing to spread: unchanged
    EXPECT_EQ(a.ColorElem(2), 0x123456u);
}

TEST(ColorArray, FillByInterpolationStaysWithinTheList) {
    std::vector<TColor> list(16);
    for (std::size_t k = 0; k < list.size(); ++k)
        list[k] = static_cast<TColor>(0x010101 * (k + 1));
    TColorArray a;
    a.SetSize(3);
    a.FillByInterpolation(1, list); // band 0 of entry 1
    EXPECT_EQ(a.ColorElem(1), list.front());

    // The sanitizer build catches any read outside the list.
    for (int size : {1, 2, 3, 7, 40})
        for (int levels : {1, 2, 3, 5, 100})
            for (std::size_t len : {2u, 3u, 16u}) {
                a.SetSize(size);
                a.FillByInterpolation(levels, std::span(list.data(), len));
                for (int i = 1; i <= size; ++i) {
                    const TColor c = a.ColorElem(i);
                    EXPECT_GE(c & 0xFF, list.front() & 0xFF);
                    EXPECT_LE(c & 0xFF, list[len - 1] & 0xFF);
                }
            }
}

TEST(ColorArray, ColorToIndex) {
    TColorArray a;
    a.SetSize(4);
    const TColor colours[] = {0x101010, 0x808080, 0x202020, 0x808080};
    for (int i = 1; i <= 4; ++i)
        a.SetColorElem(i, colours[i - 1]);
    double d = -1;
    EXPECT_EQ(a.ColorToIndex(0x7F8080, d), 2);
    EXPECT_DOUBLE_EQ(d, RGBColorDistance(0x7F8080, 0x808080));
    EXPECT_EQ(a.ColorToIndex(0x1F2020, d), 3);
    a.SetSize(1);
    a.SetColorElem(1, clBlack);
    EXPECT_EQ(a.ColorToIndex(clWhite, d), 1);
    EXPECT_DOUBLE_EQ(d, 1.0);
}

TEST(ColorArray, CopyFrom) {
    TColorArray src, dst;
    src.SetSize(5);
    dst.SetSize(5);
    for (int i = 1; i <= 5; ++i)
        src.SetColorElem(i, TColor(i));
    dst.Fill(clWhite);
    int events = 0;
    dst.OnChange = [&](TObject*) { ++events; };

    dst.CopyFrom(&src, 4, 2, 4); // 2..4 to 4..6, the last one skipped
    const TColor expected[] = {clWhite, clWhite, clWhite, 2, 3};
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(dst.ColorElem(i), expected[i - 1]) << i;
    EXPECT_EQ(events, 1);

    dst.CopyFrom(&src, 1, 5, 6);
    EXPECT_EQ(dst.ColorElem(5), 3u);
    EXPECT_EQ(events, 2);
    dst.CopyFrom(nullptr, 1, 5, 1);
    EXPECT_EQ(events, 2);

    dst.CopyFrom(&src, -7, 99, -1); // 1..5 to -1..3
    const TColor clipped[] = {3, 4, 5, 2, 3};
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(dst.ColorElem(i), clipped[i - 1]) << i;

    // Within one array the entries moved are those before the copy.
    src.CopyFrom(&src, 1, 4, 2);
    const TColor shifted[] = {1, 1, 2, 3, 4};
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(src.ColorElem(i), shifted[i - 1]) << i;
}

TEST(ColorArray, MirrorInvertAssign) {
    TColorArray a, b;
    a.SetSize(3);
    a.SetColorElem(1, clRed);
    a.SetColorElem(2, 0x123456);
    a.SetColorElem(3, clBlack);
    a.MirrorColors();
    EXPECT_EQ(a.ColorElem(1), clBlack);
    EXPECT_EQ(a.ColorElem(3), clRed);
    a.InvertColors();
    EXPECT_EQ(a.ColorElem(1), clWhite);
    EXPECT_EQ(a.ColorElem(2), 0xEDCBA9u);

    EXPECT_FALSE(b.IsEqual(&a));
    int events = 0;
    b.OnChange = [&](TObject*) { ++events; };
    b.Assign(&a);
    EXPECT_EQ(events, 0);
    EXPECT_EQ(b.Size(), 3);
    EXPECT_TRUE(b.IsEqual(&a));
    b.SetColorElem(2, 0);
    EXPECT_FALSE(b.IsEqual(&a));

    TKahanSum other;
    EXPECT_THROW(b.Assign(&other), EConvertError);
}

TEST(ColorArray, TextFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath("pal.txt");
    TColorArray a;
    a.SetSize(4);
    const TColor colours[] = {0x0000FF, 0xABCDEF, 0x000001, 0x00FF00};
    for (int i = 1; i <= 4; ++i)
        a.SetColorElem(i, colours[i - 1]);

    ASSERT_TRUE(a.StoreOnFile(3, 1, path));
    EXPECT_EQ(ReadAll(path), "1 3\r\n000000FF\r\n00ABCDEF\r\n00000001\r\n");
    ASSERT_TRUE(a.StoreOnFile(-2, 9, path));
    EXPECT_EQ(ReadAll(path), "1 4\r\n000000FF\r\n00ABCDEF\r\n00000001\r\n0000FF00\r\n");

    TColorArray b;
    int events = 0;
    b.OnChange = [&](TObject*) { ++events; };
    b.SetSize(2);
    events = 0;
    EXPECT_FALSE(b.LoadFromFile(path, false)); // too small: nothing stored
    EXPECT_EQ(events, 1);
    EXPECT_NE(b.ColorElem(1), 0x0000FFu);
    EXPECT_TRUE(b.LoadFromFile(path, true));
    EXPECT_EQ(events, 2); // one event, also when the array grows
    EXPECT_TRUE(b.IsEqual(&a));

    // A line without digits stores black; a missing line leaves its entry.
    WriteAll(path, "2 4\nzz\n$00FF00 rest\n");
    b.Fill(clWhite);
    EXPECT_TRUE(b.LoadFromFile(path, false));
    const TColor expected[] = {clWhite, clBlack, 0x00FF00, clWhite};
    for (int i = 1; i <= 4; ++i)
        EXPECT_EQ(b.ColorElem(i), expected[i - 1]) << i;

    WriteAll(path, "one two\n");
    EXPECT_FALSE(b.LoadFromFile(path, true));

    // A count the file cannot hold is a bad header, not an 8 GB array.
    b.SetSize(4);
    for (const char* text : {"1 2147483647\n00FF0000\n", "-2147483648 2147483647\n1\n",
                             "1 6\n1\n2\n3\n4\n5\n", "2147483647 2147483646\n"}) {
        WriteAll(path, text);
        EXPECT_FALSE(b.LoadFromFile(path, true)) << text;
        EXPECT_EQ(b.Size(), 4);
    }
    WriteAll(path, "3 6\n1\n2\n3\n4\n");
    EXPECT_TRUE(b.LoadFromFile(path, true));
    EXPECT_EQ(b.Size(), 6);
    EXPECT_EQ(b.ColorElem(6), 4u);

    // Past 65,536 entries the array grows only as far as the file's entry
    // lines: a 30-byte header and one line asked for 2^28 entries (1 GB).
    struct Case {
        const char* Why;
        const char* Text;
        bool Loads;
        int Size;
    };
    for (const Case& k : {Case{"2^28 from one line", "268435456 268435456\n00FF0000\n", false, 6},
                          Case{"2^31 - 16 from one line", "2147483632 2147483632\n1\n", false, 6},
                          Case{"one line past the allowance", "65537 65537\n1\n", true, 65537},
                          Case{"two lines, three entries past it", "65538 65539\n1\n2\n", false, 6},
                          Case{"the allowance from one line", "65536 65536\n7\n", true, 65536}}) {
        SCOPED_TRACE(k.Why);
        b.SetSize(6);
        b.SetColorElem(6, 4);
        WriteAll(path, k.Text);
        EXPECT_EQ(b.LoadFromFile(path, true), k.Loads);
        EXPECT_EQ(b.Size(), k.Size);
        EXPECT_EQ(b.ColorElem(6), 4u);
    }
    EXPECT_FALSE(b.LoadFromFile(dir.filePath("missing.txt"), false));
    EXPECT_FALSE(a.StoreOnFile(1, 4, dir.filePath("no/such/dir/pal.txt")));
}

// A palette that cannot be written whole (a full disk, a file-size limit) is reported, and the
// earlier file stays as it was.
TEST(ColorArray, AFailedStoreKeepsTheEarlierFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath("pal.txt");
    TColorArray a;
    a.SetSize(100);
    a.Fill(0xABCDEF);
    ASSERT_TRUE(a.StoreOnFile(1, 100, path));
    const QByteArray earlier = ReadAll(path);
    ASSERT_GT(earlier.size(), 1000);
    a.Fill(0x123456);
    {
        const TFileSizeLimit limit(500);
        EXPECT_FALSE(a.StoreOnFile(1, 100, path));
    }
    EXPECT_EQ(ReadAll(path), earlier);
}
