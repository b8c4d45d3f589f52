#pragma once
// Dud_colors: colour conversions, colour names, predefined palettes and the
// colour array component.
//
// Every function reads the three low bytes of a TColor only (red, green,
// blue; the framework's system colours are not resolved) and returns colours
// with a zero top byte.

#include "Dud_base.h"

#include <QString>

#include <array>
#include <cstdint>
#include <span>
#include <vector>

class TTextFile;

// ===========================================================================
// Palettes and colour names
// ===========================================================================

extern const std::array<TColor, 11> ColorArray_Rainbow;
extern const std::array<TColor, 11> ColorArray_Geo1;
extern const std::array<TColor, 11> ColorArray_Geo2;
extern const std::array<TColor, 11> ColorArray_Geo3;
extern const std::array<TColor, 7> ColorArray_Circle;
extern const std::array<TColor, 7> ColorArray_MorgenStemning;
extern const std::array<TColor, 16> ColorArray_Contrast;
// The 16 basic colours, four extra colours and the framework's system,
// default and no-colour values.
extern const std::array<TColor, 47> PredefinedColors;
// The X11 colours of AllDUDColors for 145 names in alphabetical order.
extern const std::array<TColor, 145> X11Colors;

constexpr int NumDUDColors = 466;
// Named colours and their names, in the same order (entry i of the list is
// element i - 1).
extern const std::array<TColor, NumDUDColors> AllDUDColors;
extern const std::array<const char*, NumDUDColors> AllDUDColorNames;

// ===========================================================================
// Conversions
// ===========================================================================

// Channel by channel trunc(c1 + (c2 - c1) * Fraction), Fraction limited to 0..1.
TColor InterpolateColor(TColor Color1, TColor Color2, double Fraction);
// From Color1 to Color2 over the first half of 0..1, then on to Color3.
TColor Interpolate3Colors(TColor Color1, TColor Color2, TColor Color3, double Fraction);
TColor MeanColor(TColor Color1, TColor Color2);

// H in degrees 0..<360, S and I in 0..1; R, G and B in 0..255.
void HSItoRGB(double H, double S, double I, int& R, int& G, int& B);
// H is -1 for a grey other than black.
void RGBtoHSI(int R, int G, int B, double& H, double& S, double& I);
void CMYtoRGB(double c, double m, double y, std::uint8_t& R, std::uint8_t& G, std::uint8_t& B);
void RGBtoCMY(std::uint8_t R, std::uint8_t G, std::uint8_t B, double& c, double& m, double& y);
void CMYKtoCMY(double& c, double& m, double& y, double k);
void CMYtoCMYK(double& c, double& m, double& y, double& k);

// Luminance round(0.3 R + 0.59 G + 0.11 B), as a value or as a grey colour.
int RGBtoGray(int R, int G, int B);
TColor RGBtoGrayColor(int R, int G, int B);
int ColorToGray(TColor Color);
TColor ColorToGrayColor(TColor Color);

// Euclidean RGB distance scaled so that black to white is 1.
double RGBColorDistance(TColor Color1, TColor Color2);
// Red and blue exchanged.
TColor ReverseRGBColor(TColor Color);
// (255 - R, 255 - G, 255 - B).
TColor InvertColor(TColor Color);

// Draws blue, then green, then red from the run time's generator.
TColor RandomColor();
// Each channel drawn from low..high (the bounds exchanged when high < low).
TColor RandomColor(std::uint8_t RedLo, std::uint8_t RedHi, std::uint8_t GreenLo,
                   std::uint8_t GreenHi, std::uint8_t BlueLo, std::uint8_t BlueHi);

// The colour of light of the given wavelength in nm (black outside 380..779).
TColor WavelengthToColor(int Wavelength, double Gamma);

// All 32 bits as eight upper-case hexadecimal digits, no prefix.
QString ColorToHexStr(TColor Color);
// Blanks stripped, an optional leading '$', then hexadecimal digits up to the
// first other character; an empty text gives 0.
TColor HexStrToColor(const QString& Text);
// The first name in AllDUDColorNames whose colour is the whole value Color;
// otherwise ColorToHexStr(Color).
QString ObtainColorName(TColor Color);

// ===========================================================================
// Colour array
// ===========================================================================

// The entries a palette file may grow an array to whatever its length; beyond
// them every entry needs a line of the file.
constexpr long long ColorArrayGrowthAllowance = 65536;

// A resizable palette addressed from 1.
class TColorArray : public TComponent {
public:
    // 1000 entries filled with the rainbow palette.
    explicit TColorArray(QObject* AOwner = nullptr);
    ~TColorArray() override;

    int Size() const { return FNColors; }
    // A positive value different from the size resizes; others are ignored.
    void SetSize(int Value);
    // Below 1 gives the first colour, beyond the size the last; 0 without storage.
    TColor ColorElem(int ix) const;
    // Out-of-range indices are ignored.
    void SetColorElem(int ix, TColor Value);

    // Keeps the existing colours; new entries are black. False for n < 1.
    bool Resize(int n);
    void Changed();
    void Fill(TColor Color);
    // Spreads Colors over the array; DiscreteLevels > 0 quantises it into
    // that many bands.
    void FillByInterpolation(int DiscreteLevels, std::span<const TColor> Colors);
    // The index of the first nearest entry and its distance; 1 with
    // distance 1.0 when no entry is nearer than 1.0.
    int ColorToIndex(TColor cl, double& distance) const;
    // Entries SourceElemLo..SourceElemHi of the source to DestElem onwards;
    // destinations outside the array are skipped.
    void CopyFrom(const TColorArray* ColArraySource, int SourceElemLo, int SourceElemHi,
                  int DestElem);
    void MirrorColors();
    void InvertColors();
    bool IsEqual(const TColorArray* OtherColorArray) const;

    void Assign(const TPersistent* Source) override;

    // Text format: a line "first last", then one line of eight hexadecimal
    // digits per entry. Failures to create, write or read give false. With
    // Adjust the array takes the size the header names, but only when the
    // file holds the entry lines up to it and, beyond
    // ColorArrayGrowthAllowance, a line for every entry the array grows by;
    // otherwise the header is bad (false, nothing stored).
    bool WriteToOpenTextFile(TTextFile& File, int First, int Last) const;
    bool StoreOnFile(int FirstElem, int LastElem, const QString& FileName) const;
    bool ReadFromOpenTextFile(TTextFile& File, bool Adjust);
    bool LoadFromFile(const QString& FileName, bool AdjustSize);

    TNotifyEvent OnChange;

protected:
    void AssignTo(TPersistent* Dest) const override;

private:
    void CopyContents(const TColorArray& Source);
    // Resizes to n > 0 entries, keeping the colours, without the change event.
    void SetLength(int n);

    int FNColors = 0;
    std::vector<TColor> FColArray;
};
