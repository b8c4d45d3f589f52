// TVector and TIntVector file formats: the binary stream block and the text
// file ("low high" and one value a line).

#include "Dud_vector.h"

#include "Dud_formats_detail.h"
#include "Dud_numtext_detail.h"
#include "Dud_streams.h"
#include "Dud_stringl.h"
#include "RtlExceptions.h"
#include "RtlTextFile.h"

#include <QBuffer>

namespace {

using dud_detail::ReadTextNumber;
using dud_detail::RoundToInt32;

// One item of the stream block: an extended real for TVector, a 4-byte
// integer for TIntVector. Bounds are items too (integers held by the item).
void WriteItem(QIODevice& stream, double value) {
    WriteExtendedToStream(stream, static_cast<Extended>(value));
}
void WriteItem(QIODevice& stream, std::int32_t value) {
    WriteLongintToStream(stream, value);
}

template <class T> T ReadItem(QIODevice& stream, bool& readError);
template <> double ReadItem<double>(QIODevice& stream, bool& readError) {
    return static_cast<double>(ReadExtendedFromStream(stream, readError));
}
template <> std::int32_t ReadItem<std::int32_t>(QIODevice& stream, bool& readError) {
    return ReadLongintFromStream(stream, readError);
}

template <class T> int ReadBound(QIODevice& stream, bool& readError) {
    if constexpr (std::is_same_v<T, double>)
        return RoundToInt32(ReadExtendedFromStream(stream, readError));
    else
        return ReadLongintFromStream(stream, readError);
}

// The bytes of one item of the stream block.
template <class T>
constexpr std::uint64_t ItemBytes = std::is_same_v<T, double> ? dud_detail::ExtendedStreamBytes
                                                              : sizeof(std::int32_t);

// Whether a source of Bytes bytes can hold the block Low..High of items of
// ItemSize bytes and a byte for every element of a vector of High elements.
bool BlockFits(int Low, int High, std::uint64_t ItemSize, std::uint64_t Bytes) {
    return dud_detail::CountFits(High, Bytes) &&
           dud_detail::CellsFit(dud_detail::Span(Low, High), ItemSize, Bytes);
}

// A value of the text file as the element type stores it.
template <class T> T FromReal(double x) {
    if constexpr (std::is_same_v<T, double>)
        return x;
    else
        return RoundToInt32(x);
}

} // namespace

// ---------------------------------------------------------------------------
// Stream block

template <class T>
void TVectorBase<T>::SaveToStream(QBuffer*& OutStream, int LowElem, int HighElem) const {
    dud_detail::EnsureMemoryStream(OutStream);
    SaveToStream(static_cast<QIODevice*>(OutStream), LowElem, HighElem);
}

template <class T>
void TVectorBase<T>::SaveToStream(QIODevice* OutStream, int LowElem, int HighElem) const {
    if (OutStream == nullptr)
        return;
    MakeValidElemRange(LowElem, HighElem);
    WriteItem(*OutStream, static_cast<T>(LowElem));
    WriteItem(*OutStream, static_cast<T>(HighElem));
    for (int k = LowElem; k <= HighElem; ++k)
        WriteItem(*OutStream, FVec[k - 1]);
}

template <class T> bool TVectorBase<T>::LoadFromStream(QIODevice* InStream, bool AdjustVectorSize) {
    if (InStream == nullptr)
        return false;
    bool readError = false;
    const int low = ReadBound<T>(*InStream, readError);
    if (readError)
        return false;
    const int high = ReadBound<T>(*InStream, readError);
    if (readError)
        return false;
    if (AdjustVectorSize) {
        // Resized only to what the stream can still hold.
        if (!BlockFits(low, high, ItemBytes<T>,
                       static_cast<std::uint64_t>(std::max<qint64>(InStream->bytesAvailable(), 0))))
            return false;
        Resize(high);
    }
    bool result = FNElem >= high;
    if (result) {
        // 64-bit counting: high may be the largest int. The first failed read
        // ends the block, so a corrupt count cannot make the loop spin.
        for (long long k = low; k <= high; ++k) {
            const T value = ReadItem<T>(*InStream, readError);
            if (readError) {
                result = false;
                break;
            }
            if (k >= 1)
                SetVal(static_cast<int>(k), value);
        }
    }
    Changed();
    return result;
}

// ---------------------------------------------------------------------------
// Text file

template <class T>
bool TVectorBase<T>::StoreLines(int FirstElem, int LastElem, const QString& FileName,
                                const std::function<QString(T)>& Format) const {
    if (LastElem < FirstElem)
        std::swap(FirstElem, LastElem);
    FirstElem = std::max(FirstElem, 1);
    LastElem = std::min(LastElem, FNElem);
    return dud_detail::TryWriteTextFileReplacing(FileName, [&](TTextFile& out) {
        out.WriteLn(QStringLiteral("%1 %2").arg(FirstElem).arg(LastElem));
        for (int k = FirstElem; k <= LastElem; ++k)
            out.WriteLn(Format(FVec[k - 1]));
    });
}

template <class T>
bool TVectorBase<T>::LoadFromFile(const QString& FileName, bool AdjustVectorSize) {
    TTextFile file(FileName);
    int low = 0;
    int high = 0;
    try {
        file.Reset();
        if (file.SeekEof())
            return false;
        low = file.ReadInteger();
        if (file.SeekEof())
            return false;
        high = file.ReadInteger();
    } catch (const Exception&) {
        return false; // a missing file or unreadable bounds
    }
    if (AdjustVectorSize) {
        // Resized only to what the file can hold: a byte for every element.
        if (!BlockFits(low, high, 1, dud_detail::FileBytes(FileName)))
            return false;
        Resize(high);
    }
    bool result = FNElem >= high;
    if (result) {
        try {
            for (long long k = low; k <= high; ++k) {
                // A file that ends before its last value keeps what was read.
                if (file.SeekEof()) {
                    result = false;
                    break;
                }
                double value = 0;
                if (ReadTextNumber(file, value) && k >= 1)
                    SetVal(static_cast<int>(k), FromReal<T>(value));
            }
        } catch (const Exception&) {
            result = false;
        }
    }
    Changed();
    return result;
}

bool TVector::StoreOnFile(int FirstElem, int LastElem, int Precision,
                          const QString& FileName) const {
    if (Precision < -2)
        Precision = 2;
    if (Precision > 20)
        Precision = 20;
    const auto format = [Precision](double x) {
        if (Precision >= 0)
            return dud_detail::FixedConversion(x, 1, Precision);
        return dud_detail::ExponentConversion(x, Precision == -1 ? 13 : 26);
    };
    return StoreLines(FirstElem, LastElem, FileName, format);
}

bool TIntVector::StoreOnFile(int FirstElem, int LastElem, const QString& FileName) const {
    return StoreLines(FirstElem, LastElem, FileName,
                      [](std::int32_t x) { return QString::number(x); });
}

bool TVector::LoadFromFile(const QString& FileName, bool AdjustVectorSize, bool AutoDetect) {
    if (!AutoDetect)
        return LoadFromFile(FileName, AdjustVectorSize);
    TTextFile file(FileName);
    int count = 0;
    try {
        file.Reset();
        while (!file.Eof())
            if (StringContains(file.ReadLn(), QStringLiteral("//dig")))
                ++count;
    } catch (const Exception&) {
        return false;
    }
    if (AdjustVectorSize)
        Resize(count);
    bool result = true;
    int j = 1;
    try {
        file.Reset();
        while (j <= NrOfElem() && !file.SeekEof()) {
            // A token that is no number is passed over and uses up no element.
            double value = 0;
            if (ReadTextNumber(file, value))
                SetVal(j++, value);
        }
    } catch (const Exception&) {
        result = false;
    }
    // Elements the file has no number for receive 0.
    for (; result && j <= NrOfElem(); ++j)
        SetVal(j, 0.0);
    Changed();
    return result;
}

#define DUD_VECTOR_FILES(T)                                                                        \
    template void TVectorBase<T>::SaveToStream(QBuffer*&, int, int) const;                         \
    template void TVectorBase<T>::SaveToStream(QIODevice*, int, int) const;                        \
    template bool TVectorBase<T>::LoadFromStream(QIODevice*, bool);                                \
    template bool TVectorBase<T>::StoreLines(int, int, const QString&,                             \
                                             const std::function<QString(T)>&) const;              \
    template bool TVectorBase<T>::LoadFromFile(const QString&, bool);
DUD_VECTOR_FILES(double)
DUD_VECTOR_FILES(std::int32_t)
#undef DUD_VECTOR_FILES
