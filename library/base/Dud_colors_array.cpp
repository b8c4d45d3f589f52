// TColorArray: the resizable palette component and its text file.

#include "Dud_colors.h"

#include "Dud_math1.h"
#include "OsFiles.h"
#include "RtlExceptions.h"
#include "RtlTextFile.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <new>
#include <optional>
#include <stdexcept>

TColorArray::TColorArray(QObject* AOwner) : TComponent(AOwner) {
    try {
        FColArray.assign(1000, 0);
    } catch (const std::bad_alloc&) {
        throw EDudColArrayError(ComponentMessage(QStringLiteral("not enough memory on heap")));
    }
    FNColors = 1000;
    FillByInterpolation(0, ColorArray_Rainbow);
}

TColorArray::~TColorArray() = default;

void TColorArray::SetSize(int Value) {
    if (Value > 0 && Value != FNColors)
        Resize(Value);
}

TColor TColorArray::ColorElem(int ix) const {
    if (FColArray.empty())
        return 0;
    ix = std::clamp(ix, 1, static_cast<int>(FColArray.size()));
    return FColArray[static_cast<std::size_t>(ix - 1)];
}

void TColorArray::SetColorElem(int ix, TColor Value) {
    if (ix < 1 || ix > FNColors)
        return;
    FColArray[static_cast<std::size_t>(ix - 1)] = Value;
    Changed();
}

bool TColorArray::Resize(int n) {
    if (n == FNColors)
        return true;
    if (n < 1)
        return false;
    SetLength(n);
    Changed();
    return true;
}

void TColorArray::SetLength(int n) {
    try {
        FColArray.resize(static_cast<std::size_t>(n), 0);
    } catch (const std::bad_alloc&) {
        throw EDudColArrayError(ComponentMessage(QStringLiteral("not enough memory")));
    } catch (const std::length_error&) {
        throw EDudColArrayError(ComponentMessage(QStringLiteral("not enough memory")));
    }
    FNColors = n;
}

void TColorArray::Changed() {
    if (OnChange)
        OnChange(this);
}

void TColorArray::Fill(TColor Color) {
    std::fill(FColArray.begin(), FColArray.end(), Color);
    Changed();
}

void TColorArray::FillByInterpolation(int DiscreteLevels, std::span<const TColor> Colors) {
    // An empty colour list leaves the entries as they are.
    if (Colors.empty())
        return;
    const int n = FNColors;
    const int h = static_cast<int>(Colors.size()) - 1;
    const double L = DiscreteLevels;
    for (int i = 1; i <= n; ++i) {
        TColor c = Colors[0];
        if (h > 0) {
            int b = i;
            if (DiscreteLevels > 0)
                b = static_cast<int>(std::nearbyint(std::nearbyint(double(i) / n * L) * n / L));
            // Integer division truncates towards zero, as the band index needs.
            // Band 0 (with discrete levels) would give a negative index when the
            // list is longer than the array: index and weight stay within the list.
            const long long j = std::clamp(static_cast<long long>(h) * (b - 1) / n, 0LL, h - 1LL);
            const double t =
                std::clamp(static_cast<double>(h) * b / n - static_cast<double>(j), 0.0, 1.0);
            c = InterpolateColor(Colors[static_cast<std::size_t>(j)],
                                 Colors[static_cast<std::size_t>(j + 1)], t);
        }
        FColArray[static_cast<std::size_t>(i - 1)] = c;
    }
    Changed();
}

int TColorArray::ColorToIndex(TColor cl, double& distance) const {
    distance = 1.0;
    int result = 1;
    for (int i = 1; i <= FNColors; ++i) {
        const double d = RGBColorDistance(FColArray[static_cast<std::size_t>(i - 1)], cl);
        if (d < distance) {
            distance = d;
            result = i;
        }
    }
    return result;
}

void TColorArray::CopyFrom(const TColorArray* ColArraySource, int SourceElemLo, int SourceElemHi,
                           int DestElem) {
    if (ColArraySource == nullptr)
        return;
    const int srcSize = std::max(ColArraySource->Size(), 1);
    int lo = std::clamp(SourceElemLo, 1, srcSize);
    int hi = std::clamp(SourceElemHi, 1, srcSize);
    if (hi < lo)
        std::swap(lo, hi);
    // Take the colours first, so that copying within one array cannot read
    // entries it has already overwritten.
    std::vector<TColor> colours;
    colours.reserve(static_cast<std::size_t>(hi - lo + 1));
    for (int k = lo; k <= hi; ++k)
        colours.push_back(ColArraySource->ColorElem(k));
    for (int k = lo; k <= hi; ++k) {
        const long long dest = static_cast<long long>(DestElem) + (k - lo);
        if (dest >= 1 && dest <= FNColors)
            FColArray[static_cast<std::size_t>(dest - 1)] =
                colours[static_cast<std::size_t>(k - lo)];
    }
    Changed();
}

void TColorArray::MirrorColors() {
    if (FColArray.empty())
        return;
    std::reverse(FColArray.begin(), FColArray.end());
    Changed();
}

void TColorArray::InvertColors() {
    if (FColArray.empty())
        return;
    for (TColor& c : FColArray)
        c = InvertColor(c);
    Changed();
}

bool TColorArray::IsEqual(const TColorArray* OtherColorArray) const {
    if (OtherColorArray == nullptr)
        return false;
    return FNColors == OtherColorArray->FNColors && FColArray == OtherColorArray->FColArray;
}

void TColorArray::CopyContents(const TColorArray& Source) {
    if (&Source == this)
        return;
    FColArray = Source.FColArray;
    FNColors = Source.FNColors;
}

void TColorArray::Assign(const TPersistent* Source) {
    if (const auto* src = dynamic_cast<const TColorArray*>(Source)) {
        CopyContents(*src);
        return;
    }
    TComponent::Assign(Source);
}

void TColorArray::AssignTo(TPersistent* Dest) const {
    if (auto* dst = dynamic_cast<TColorArray*>(Dest)) {
        dst->CopyContents(*this);
        return;
    }
    TComponent::AssignTo(Dest);
}

// ---------------------------------------------------------------------------
// Text file

bool TColorArray::WriteToOpenTextFile(TTextFile& File, int First, int Last) const {
    if (Last < First)
        std::swap(First, Last);
    if (First < 1)
        First = 1;
    if (Last > FNColors)
        Last = FNColors;
    try {
        File.WriteLn(QStringLiteral("%1 %2").arg(First).arg(Last));
        for (int i = First; i <= Last; ++i)
            File.WriteLn(Hex(static_cast<int>(ColorElem(i)), 8));
    } catch (const Exception&) {
        // A failed write is reported, never passed off as a stored palette.
        return false;
    }
    return true;
}

bool TColorArray::StoreOnFile(int FirstElem, int LastElem, const QString& FileName) const {
    return TryWriteTextFileReplacing(FileName, [&](TTextFile& file) {
        if (!WriteToOpenTextFile(file, FirstElem, LastElem))
            RaiseInOutError(EIO, FileName); // the earlier file stays
    });
}

bool TColorArray::ReadFromOpenTextFile(TTextFile& File, bool Adjust) {
    bool result = false;
    try {
        const int first = File.ReadInteger();
        const int last = File.ReadInteger();
        File.ReadLn();
        const bool resize = Adjust && last >= 1 && last != FNColors;
        if (resize || FNColors >= last) {
            // The entry lines come first, as many as the file holds (at most
            // the announced ones), so that the count in the header cannot
            // claim more memory than the file itself takes.
            const long long announced = std::max(0LL, static_cast<long long>(last) - first + 1);
            std::vector<std::optional<TColor>> entries;
            while (static_cast<long long>(entries.size()) < announced && !File.Eof()) {
                try {
                    const QString line = File.ReadLn();
                    int position = 1;
                    entries.emplace_back(static_cast<TColor>(ScanHex(line, position)));
                } catch (const Exception&) {
                    entries.emplace_back(); // a line whose reading fails is skipped
                }
            }
            // Growing to an entry the file does not hold is a bad header, and
            // so is growing past the allowance further than the file's entry
            // lines reach (a header "268435456 268435456" and one line asked
            // for a gigabyte).
            const long long held = static_cast<long long>(entries.size());
            const long long lastHeld = first - 1LL + held;
            const bool fits = last <= FNColors || (first <= last && lastHeld >= last &&
                                                   last <= ColorArrayGrowthAllowance + held);
            if (resize && fits)
                SetLength(last); // the one change event comes at the end
            if (FNColors >= last) {
                // A missing line leaves its entry and the following ones as they are.
                result = true;
                for (std::size_t k = 0; k < entries.size(); ++k) {
                    const long long i = first + static_cast<long long>(k);
                    if (entries[k] && i >= 1 && i <= FNColors)
                        FColArray[static_cast<std::size_t>(i - 1)] = *entries[k];
                }
            }
        }
    } catch (const EDudError&) {
        throw;
    } catch (const Exception&) {
        result = false;
    }
    Changed();
    return result;
}

bool TColorArray::LoadFromFile(const QString& FileName, bool AdjustSize) {
    TTextFile file(FileName);
    try {
        file.Reset();
    } catch (const Exception&) {
        return false;
    }
    const bool result = ReadFromOpenTextFile(file, AdjustSize);
    try {
        file.Close();
    } catch (const Exception&) {
    }
    return result;
}
