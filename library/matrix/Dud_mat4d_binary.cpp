// TMat4D: the binary file of 4096-byte records (header, then the values of
// the stored time slots, columns fastest).

#include "Dud_formats_detail.h"
#include "Dud_matnd_detail.h"
#include "Dud_matrix.h"
#include "Dud_matrix_error_detail.h"

#include "RtlExceptions.h"
#include "RtlFileGate.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using dud_detail::BinaryRecordSize;

namespace {

constexpr std::uint64_t ValuesPerRecord = BinaryRecordSize / sizeof(double);

[[noreturn]] void Raise(const TMat4D& m, const char* Text) {
    throw EDudMatrixError(m.ComponentMessage(QString::fromLatin1(Text)));
}

// The selected slots Start..End of N; see the class.
void SelectSlots(const TMat4D& m, int N, int& Start, int& End) {
    if (Start > N || (Start >= 1 && End >= 1 && End < Start))
        Raise(m, "specified time slot beyond data range");
    if (Start < 1 || End < 1) {
        Start = 1;
        End = N;
    } else {
        End = std::min(End, N);
    }
}

// Calls Move(first, count) for consecutive runs of Total values, at most
// MaxRun long, and reports OnPercentDone after each value i that is a
// multiple of max(1, Total div 100), with the nearest integer to
// i x 100 / Total.
template <class TMove>
void ForEachRun(const TMat4D& m, std::uint64_t Total, std::uint64_t MaxRun, TMove&& Move) {
    const std::uint64_t every = std::max<std::uint64_t>(1, Total / 100);
    for (std::uint64_t i = 0; i < Total;) {
        const std::uint64_t n = std::min({every - i % every, Total - i, MaxRun});
        Move(i, static_cast<std::size_t>(n));
        i += n;
        if (i % every == 0)
            m.PercDone(nullptr, static_cast<int>(std::nearbyint(static_cast<double>(i) * 100.0 /
                                                                static_cast<double>(Total))));
    }
}

// The header's counts, refused when one is 0 or less.
struct TCounts {
    std::uint64_t X, Y, Z, T;
    QString DataID;
    std::uint64_t SlotValues() const { return X * Y * Z; }
    // No file holds more than 2^60 values: counts beyond that are a file too
    // short for them, found before any count is multiplied in 64 bits.
    void RequireHoldable(const QString& FName) const {
        if (static_cast<unsigned __int128>(X * Y) * Z * T > (std::uint64_t{1} << 60))
            dud_detail::RaiseReadBeyondEnd(FName);
    }
};
TCounts CheckedCounts(const TMat4D& m, const dud_detail::TBinaryHeader& Header) {
    for (const std::int32_t w : Header.Words)
        if (w <= 0)
            Raise(m, "binary matrix data has wrong format");
    return {static_cast<std::uint64_t>(Header.Words[0]),
            static_cast<std::uint64_t>(Header.Words[1]),
            static_cast<std::uint64_t>(Header.Words[2]),
            static_cast<std::uint64_t>(Header.Words[3]), Header.DataID};
}

// A file opened for reading and writing in place, read and written at
// offsets; every failure raises EInOutError naming it. It is opened through
// the file gate: only an existing regular file, and in a shared sticky folder
// only one of the user's or of the folder's owner.
class TInPlaceFile {
public:
    explicit TInPlaceFile(const QString& FileName) : FName(FileName) {
        TGateFile file = OpenFile(FileName, TFileUse::Update);
        if (!file)
            file.Raise(FileName);
        FHandle = file.Take();
    }
    ~TInPlaceFile() {
        if (FHandle >= 0)
            ::close(FHandle);
    }
    TInPlaceFile(const TInPlaceFile&) = delete;
    TInPlaceFile& operator=(const TInPlaceFile&) = delete;

    void ReadAt(std::uint64_t Offset, char* Bytes, std::size_t Count) {
        while (Count > 0) {
            const ssize_t n = ::pread(FHandle, Bytes, Count, static_cast<off_t>(Offset));
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                RaiseInOutError(errno, FName);
            }
            if (n == 0)
                dud_detail::RaiseReadBeyondEnd(FName);
            Bytes += n;
            Offset += static_cast<std::uint64_t>(n);
            Count -= static_cast<std::size_t>(n);
        }
    }
    void WriteAt(std::uint64_t Offset, const char* Bytes, std::size_t Count) {
        while (Count > 0) {
            const ssize_t n = ::pwrite(FHandle, Bytes, Count, static_cast<off_t>(Offset));
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                RaiseInOutError(errno, FName);
            }
            Bytes += n;
            Offset += static_cast<std::uint64_t>(n);
            Count -= static_cast<std::size_t>(n);
        }
    }
    std::uint64_t Size() const {
        struct stat st {};
        if (::fstat(FHandle, &st) != 0)
            RaiseInOutError(errno, FName);
        return static_cast<std::uint64_t>(st.st_size);
    }
    void Close() {
        const int fd = FHandle;
        FHandle = -1;
        if (::close(fd) != 0)
            RaiseInOutError(errno, FName);
    }

private:
    QString FName;
    int FHandle = -1;
};

} // namespace

void TMat4D::SaveBinary(const QString& FName, int TSlotStart, int TSlotEnd) const {
    SelectSlots(*this, FNumT, TSlotStart, TSlotEnd);
    dud_detail::TBinaryFileWriter out(FName);
    out.WriteHeader({{FNumX, FNumY, FNumZ, TSlotEnd - TSlotStart + 1}, FDataID});
    // The selected slots are one run of the cells.
    const double* first = Row(1, 1, TSlotStart);
    const std::uint64_t total = static_cast<std::uint64_t>(FNumX) * FNumY * FNumZ *
                                static_cast<std::uint64_t>(TSlotEnd - TSlotStart + 1);
    ForEachRun(*this, total, UINT64_MAX,
               [&](std::uint64_t from, std::size_t n) { out.WriteValues(first + from, n); });
    out.FinishRecords();
    out.Commit();
}

void TMat4D::AppendToBinaryFile(const QString& FName, int TSlotStart, int TSlotEnd) const {
    TInPlaceFile file(FName);
    std::vector<char> header(BinaryRecordSize);
    file.ReadAt(0, header.data(), header.size());
    std::int32_t words[4];
    std::memcpy(words, header.data(), sizeof words);
    if (words[0] != FNumX || words[1] != FNumY || words[2] != FNumZ)
        Raise(*this, "X,Y,Z of matrices do not match");
    if (words[3] < 0)
        Raise(*this, "binary matrix data has wrong format");
    SelectSlots(*this, FNumT, TSlotStart, TSlotEnd);
    const int added = TSlotEnd - TSlotStart + 1;
    if (words[3] > INT_MAX - added)
        Raise(*this, "specified time slot beyond data range");

    // The data records from the one holding the file's last values on; that
    // record's values are read first so that they are written back with it.
    const std::uint64_t slotValues = static_cast<std::uint64_t>(FNumX) * FNumY * FNumZ;
    const std::uint64_t stored = slotValues * static_cast<std::uint64_t>(words[3]);
    // The file must hold the header and the full records of its values.
    if (static_cast<unsigned __int128>(slotValues) * static_cast<std::uint64_t>(words[3]) /
            ValuesPerRecord >=
        file.Size() / BinaryRecordSize)
        dud_detail::RaiseReadBeyondEnd(FName);
    std::uint64_t offset = (stored / ValuesPerRecord + 1) * BinaryRecordSize;
    const std::size_t kept = static_cast<std::size_t>(stored % ValuesPerRecord) * sizeof(double);
    constexpr std::size_t Chunk = 64 * BinaryRecordSize;
    std::vector<char> buffer;
    buffer.reserve(Chunk);
    if (kept > 0) {
        buffer.resize(BinaryRecordSize);
        file.ReadAt(offset, buffer.data(), BinaryRecordSize);
        buffer.resize(kept);
    }
    const auto flushWhole = [&] {
        const std::size_t whole = buffer.size() / BinaryRecordSize * BinaryRecordSize;
        file.WriteAt(offset, buffer.data(), whole);
        offset += whole;
        buffer.erase(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(whole));
    };
    const char* first = reinterpret_cast<const char*>(Row(1, 1, TSlotStart));
    const std::uint64_t total = slotValues * static_cast<std::uint64_t>(added);
    ForEachRun(*this, total, ValuesPerRecord, [&](std::uint64_t from, std::size_t n) {
        const char* p = first + from * sizeof(double);
        buffer.insert(buffer.end(), p, p + n * sizeof(double));
        if (buffer.size() >= Chunk)
            flushWhole();
    });
    // The last record, padded with zeros (at least one data record).
    if (buffer.size() % BinaryRecordSize != 0 || (buffer.empty() && offset == BinaryRecordSize))
        buffer.resize((buffer.size() / BinaryRecordSize + 1) * BinaryRecordSize);
    flushWhole();
    // The header last, so that it never announces values not yet written.
    words[3] += added;
    std::memcpy(header.data(), words, sizeof words);
    file.WriteAt(0, header.data(), header.size());
    file.Close();
}

void TMat4D::LoadBinary(const QString& FName, int TSlotStart, int TSlotEnd) {
    dud_detail::TBinaryFileReader in(FName);
    const TCounts c = CheckedCounts(*this, in.ReadHeader());
    SelectSlots(*this, static_cast<int>(c.T), TSlotStart, TSlotEnd);
    try {
        c.RequireHoldable(FName);
    } catch (const EInOutError&) {
        dud_detail::RaiseMatrixErrorFrom(*this, "cannot resize, memory low");
    }
    const int nt = TSlotEnd - TSlotStart + 1;
    const std::uint64_t first = c.SlotValues() * static_cast<std::uint64_t>(TSlotStart - 1);
    const std::uint64_t total = c.SlotValues() * static_cast<std::uint64_t>(nt);
    dud_detail::TNDCells cells;
    try {
        // The file must hold every record the selection reaches before any
        // cell is had.
        const unsigned __int128 lastRecord =
            (static_cast<unsigned __int128>(first) + total - 1) / ValuesPerRecord + 1;
        const unsigned __int128 bytes = (lastRecord + 1) * BinaryRecordSize;
        if (bytes > static_cast<unsigned __int128>(INT64_MAX))
            dud_detail::RaiseReadBeyondEnd(FName);
        in.RequireBytes(static_cast<std::uint64_t>(bytes));
        cells = AllocCells(static_cast<int>(c.X), static_cast<int>(c.Y), static_cast<int>(c.Z), nt);
        in.SeekValue(first, sizeof(double));
        double* to = cells.get();
        ForEachRun(*this, total, UINT64_MAX,
                   [&](std::uint64_t from, std::size_t n) { in.ReadValues(to + from, n); });
    } catch (const EInOutError&) {
        dud_detail::RaiseMatrixErrorFrom(*this, "cannot resize, memory low");
    } catch (const EDudMatrixError&) {
        dud_detail::RaiseMatrixErrorFrom(*this, "cannot resize, memory low");
    }
    const bool resized = static_cast<int>(c.X) != FNumX || static_cast<int>(c.Y) != FNumY ||
                         static_cast<int>(c.Z) != FNumZ || nt != FNumT;
    AdoptCells(std::move(cells), static_cast<int>(c.X), static_cast<int>(c.Y),
               static_cast<int>(c.Z), nt);
    FDataID = c.DataID;
    if (resized)
        Changed();
}

void TMat4D::ReadBinary(const QString& FName, int TSlotStart, int TSlotEnd) {
    dud_detail::TBinaryFileReader in(FName);
    const TCounts c = CheckedCounts(*this, in.ReadHeader());
    SelectSlots(*this, static_cast<int>(c.T), TSlotStart, TSlotEnd);
    c.RequireHoldable(FName);
    in.SeekValue(c.SlotValues() * static_cast<std::uint64_t>(TSlotStart - 1), sizeof(double));
    const std::uint64_t total =
        c.SlotValues() * static_cast<std::uint64_t>(TSlotEnd - TSlotStart + 1);
    double values[ValuesPerRecord];
    int x = 1, y = 1, z = 1, t = 1;
    ForEachRun(*this, total, ValuesPerRecord, [&](std::uint64_t, std::size_t n) {
        in.ReadValues(values, n);
        for (std::size_t i = 0; i < n; ++i) {
            ReadElement(this, x, y, z, t, values[i]);
            if (++x <= static_cast<int>(c.X))
                continue;
            x = 1;
            if (++y <= static_cast<int>(c.Y))
                continue;
            y = 1;
            if (++z <= static_cast<int>(c.Z))
                continue;
            z = 1;
            ++t;
        }
    });
}

bool TMat4D::ReadBinaryHeader(const QString& FName, int& NrColumns, int& NrRows, int& NrLayers,
                              int& NrTimeSlots, QString& DataID) const {
    dud_detail::TBinaryFileReader in(FName);
    const dud_detail::TBinaryHeader header = in.ReadHeader();
    NrColumns = header.Words[0];
    NrRows = header.Words[1];
    NrLayers = header.Words[2];
    NrTimeSlots = header.Words[3];
    DataID = header.DataID;
    return NrLayers > 0 && NrTimeSlots > 0;
}

namespace {

// Opens the file and places it at layer Layer of slot TSlot, checked against
// the file's counts (and MaxLayers); Values is the layer's value count.
TCounts SeekLayer(const TMat4D& m, const QString& FName, dud_detail::TBinaryFileReader& In,
                  int Layer, int TSlot, int MaxLayers) {
    const TCounts c = CheckedCounts(m, In.ReadHeader());
    c.RequireHoldable(FName);
    if (TSlot < 1 || static_cast<std::uint64_t>(TSlot) > c.T)
        Raise(m, "specified time slot beyond data range");
    if (Layer < 1 || static_cast<std::uint64_t>(Layer) > c.Z || Layer > MaxLayers)
        Raise(m, "specified layer beyond data range");
    const std::uint64_t layerValues = c.X * c.Y;
    const std::uint64_t first =
        (static_cast<std::uint64_t>(TSlot - 1) * c.Z + static_cast<std::uint64_t>(Layer - 1)) *
        layerValues;
    // The whole layer must be there before anything is read or had.
    In.RequireBytes((first + layerValues + ValuesPerRecord - 1) / ValuesPerRecord *
                        BinaryRecordSize +
                    BinaryRecordSize);
    In.SeekValue(first, sizeof(double));
    return c;
}

} // namespace

void TMat4D::ReadLayer(const QString& FName, int Layer, int TSlot) {
    dud_detail::TBinaryFileReader in(FName);
    const TCounts c = SeekLayer(*this, FName, in, Layer, TSlot, FNumZ);
    double values[ValuesPerRecord];
    std::uint64_t x = 1, y = 1;
    ForEachRun(*this, c.X * c.Y, ValuesPerRecord, [&](std::uint64_t, std::size_t n) {
        in.ReadValues(values, n);
        for (std::size_t i = 0; i < n; ++i) {
            SetVal(static_cast<int>(x), static_cast<int>(y), Layer, TSlot, values[i]);
            if (++x > c.X) {
                x = 1;
                ++y;
            }
        }
    });
}

void TMat4D::ReadLayer(const QString& FName, int Layer, int TSlot, TDouble2DArray& Data) const {
    dud_detail::TBinaryFileReader in(FName);
    const TCounts c = SeekLayer(*this, FName, in, Layer, TSlot, INT_MAX);
    TDouble2DArray out(c.X, TDoubleArray(c.Y));
    double values[ValuesPerRecord];
    std::uint64_t x = 0, y = 0;
    ForEachRun(*this, c.X * c.Y, ValuesPerRecord, [&](std::uint64_t, std::size_t n) {
        in.ReadValues(values, n);
        for (std::size_t i = 0; i < n; ++i) {
            out[x][y] = values[i];
            if (++x == c.X) {
                x = 0;
                ++y;
            }
        }
    });
    Data = std::move(out);
}
