// TMatrix binary file, text file and stream block, and the binary record
// files the other matrix classes share.

#include "Dud_formats_detail.h"
#include "Dud_matrix.h"
#include "Dud_matrix_formats_detail.h"

#include "Dud_filesys.h"
#include "Dud_numtext_detail.h"
#include "Dud_streams.h"
#include "RtlExceptions.h"
#include "RtlFileGate.h"
#include "RtlTextFile.h"

#include <QBuffer>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>

static_assert(std::endian::native == std::endian::little,
              "the binary files hold their values in the machine's little-endian layout");

namespace dud_detail {

std::uint64_t FileBytes(const QString& FileName) {
    return static_cast<std::uint64_t>(std::max<qint64>(QFileInfo(FileName).size(), 0));
}

void EnsureMemoryStream(QBuffer*& Stream) {
    if (Stream == nullptr)
        Stream = new QBuffer();
    // A memory stream is always ready for writing.
    if (!Stream->isOpen())
        Stream->open(QIODevice::ReadWrite);
}

// ---------------------------------------------------------------------------
// Binary record files

namespace {
constexpr std::size_t WriteChunk = 64 * BinaryRecordSize;
constexpr int HeaderIdLengthAt = 16;
constexpr int MaxIdLength = 255;
} // namespace

TBinaryFileWriter::TBinaryFileWriter(const QString& FileName) : FName(FileName), FTarget(FileName) {
    FHandle = FTarget.Open();
    if (FHandle < 0)
        Fail(errno);
    FBuffer.reserve(WriteChunk);
}

TBinaryFileWriter::~TBinaryFileWriter() {
    if (FHandle >= 0)
        ::close(FHandle);
}

void TBinaryFileWriter::Fail(int Error) const {
    RaiseInOutError(Error, FName);
}

void TBinaryFileWriter::WriteAll(const char* p, std::size_t left) {
    while (left > 0) {
        const ssize_t n = ::write(FHandle, p, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            Fail(errno);
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
}

void TBinaryFileWriter::FlushBuffer() {
    WriteAll(FBuffer.data(), FBuffer.size());
    FBuffer.clear();
}

void TBinaryFileWriter::Put(const void* Bytes, std::size_t Count) {
    const char* p = static_cast<const char*>(Bytes);
    // A long run goes out in place, not through the buffer.
    if (Count >= WriteChunk) {
        FlushBuffer();
        WriteAll(p, Count);
        return;
    }
    while (Count > 0) {
        const std::size_t n = std::min(Count, WriteChunk - FBuffer.size());
        FBuffer.insert(FBuffer.end(), p, p + n);
        p += n;
        Count -= n;
        if (FBuffer.size() == WriteChunk)
            FlushBuffer();
    }
}

void TBinaryFileWriter::WriteHeader(const TBinaryHeader& Header) {
    char record[BinaryRecordSize] = {};
    std::memcpy(record, Header.Words.data(), sizeof Header.Words);
    const QByteArray id = EncodeCodePage(Header.DataID).left(MaxIdLength);
    record[HeaderIdLengthAt] = static_cast<char>(id.size());
    std::memcpy(record + HeaderIdLengthAt + 1, id.constData(), static_cast<std::size_t>(id.size()));
    Put(record, sizeof record);
}

void TBinaryFileWriter::WriteValues(const double* Values, std::size_t Count) {
    Put(Values, Count * sizeof(double));
    FDataBytes += Count * sizeof(double);
}

void TBinaryFileWriter::WriteValues(const std::int32_t* Values, std::size_t Count) {
    Put(Values, Count * sizeof(std::int32_t));
    FDataBytes += Count * sizeof(std::int32_t);
}

void TBinaryFileWriter::FinishRecords() {
    // The last data record is always written, full or not, zeros in its tail.
    const std::uint64_t used = FDataBytes % BinaryRecordSize;
    std::uint64_t pad = used == 0 ? 0 : BinaryRecordSize - used;
    if (FDataBytes == 0)
        pad = BinaryRecordSize;
    static constexpr char zeros[BinaryRecordSize] = {};
    Put(zeros, static_cast<std::size_t>(pad));
    FDataBytes += pad;
}

void TBinaryFileWriter::Commit() {
    FlushBuffer();
    const int fd = FHandle;
    FHandle = -1;
    if (::close(fd) != 0)
        Fail(errno);
    if (!FTarget.Commit())
        Fail(errno);
}

TBinaryFileReader::TBinaryFileReader(const QString& FileName) : FName(FileName) {
    TGateFile file = OpenFile(FileName, TFileUse::Read);
    if (!file)
        file.Raise(FileName);
    FHandle = file.Take();
}

TBinaryFileReader::~TBinaryFileReader() {
    if (FHandle >= 0)
        ::close(FHandle);
}

void RaiseReadBeyondEnd(const QString& name) {
    RaiseInOutError(rteReadBeyondEnd, name);
}

void TBinaryFileReader::ReadExactly(void* Bytes, std::size_t Count) {
    char* p = static_cast<char*>(Bytes);
    while (Count > 0) {
        const ssize_t n = ::read(FHandle, p, Count);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            RaiseInOutError(errno, FName);
        }
        if (n == 0)
            RaiseReadBeyondEnd(FName);
        p += n;
        Count -= static_cast<std::size_t>(n);
    }
}

TBinaryHeader TBinaryFileReader::ReadHeader() {
    char record[BinaryRecordSize];
    ReadExactly(record, sizeof record);
    TBinaryHeader header;
    std::memcpy(header.Words.data(), record, sizeof header.Words);
    const int length = static_cast<unsigned char>(record[HeaderIdLengthAt]);
    header.DataID = DecodeCodePage(record + HeaderIdLengthAt + 1, length);
    return header;
}

void TBinaryFileReader::RequireDataRecords(std::uint64_t DataRecords) const {
    struct stat st {};
    if (::fstat(FHandle, &st) != 0)
        RaiseInOutError(errno, FName);
    const std::uint64_t records = static_cast<std::uint64_t>(st.st_size) / BinaryRecordSize;
    if (records < 1 || records - 1 < DataRecords)
        RaiseReadBeyondEnd(FName);
}

void TBinaryFileReader::RequireBytes(std::uint64_t Bytes) const {
    struct stat st {};
    if (::fstat(FHandle, &st) != 0)
        RaiseInOutError(errno, FName);
    if (static_cast<std::uint64_t>(st.st_size) < Bytes)
        RaiseReadBeyondEnd(FName);
}

void TBinaryFileReader::ReadRecordValues(char* Out, std::size_t Count, std::size_t Width) {
    std::size_t bytes = Count * Width;
    while (bytes > 0) {
        if (FRecordPos == FRecord.size()) {
            // Whole records straight into place; a part of one through FRecord.
            const std::size_t whole = bytes / BinaryRecordSize * BinaryRecordSize;
            if (whole > 0) {
                ReadExactly(Out, whole);
                Out += whole;
                bytes -= whole;
                continue;
            }
            FRecord.resize(BinaryRecordSize);
            ReadExactly(FRecord.data(), BinaryRecordSize);
            FRecordPos = 0;
        }
        const std::size_t n = std::min(bytes, FRecord.size() - FRecordPos);
        std::memcpy(Out, FRecord.data() + FRecordPos, n);
        FRecordPos += n;
        Out += n;
        bytes -= n;
    }
}

void TBinaryFileReader::SeekValue(std::uint64_t Index, std::size_t Width) {
    const std::uint64_t byte = Index * Width;
    const std::uint64_t record = byte / BinaryRecordSize + 1;
    if (record > static_cast<std::uint64_t>(std::numeric_limits<off_t>::max()) / BinaryRecordSize)
        RaiseReadBeyondEnd(FName);
    if (::lseek(FHandle, static_cast<off_t>(record * BinaryRecordSize), SEEK_SET) < 0)
        RaiseInOutError(errno, FName);
    FRecord.clear();
    FRecordPos = 0;
    if (const std::size_t within = byte % BinaryRecordSize; within > 0) {
        FRecord.resize(BinaryRecordSize);
        ReadExactly(FRecord.data(), BinaryRecordSize);
        FRecordPos = within;
    }
}

void TBinaryFileReader::ReadValues(double* Values, std::size_t Count) {
    ReadRecordValues(reinterpret_cast<char*>(Values), Count, sizeof(double));
}

void TBinaryFileReader::ReadValues(std::int32_t* Values, std::size_t Count) {
    ReadRecordValues(reinterpret_cast<char*>(Values), Count, sizeof(std::int32_t));
}

} // namespace dud_detail

using dud_detail::ReadTextNumber;

// ---------------------------------------------------------------------------
// Binary file

void TMatrix::SaveBinary(const QString& FName) const {
    dud_detail::TBinaryFileWriter out(FName);
    out.WriteHeader({{FNCol, FNRow, 0, 0}, FDataID});
    for (int c = 1; c <= FNCol && FNRow > 0; ++c)
        out.WriteValues(Column(c), static_cast<std::size_t>(FNRow));
    out.FinishRecords();
    out.Commit();
}

bool TMatrix::ReadBinaryHeader(const QString& FName, int& NrColumns, int& NrRows,
                               QString& DataID) const {
    return dud_detail::ReadBinaryMatrixHeader(FName, NrColumns, NrRows, DataID);
}

void TMatrix::LoadBinary(const QString& FName) {
    dud_detail::TBinaryFileReader in(FName);
    const dud_detail::TBinaryMatrixHead head =
        dud_detail::ReadBinaryMatrixHead(in, sizeof(double), [this] {
            return EDudMatrixError(
                ComponentMessage(QStringLiteral("binary matrix data has wrong format")));
        });
    const int nc = head.Cols;
    const int nr = head.Rows;
    TCellBlock block = AllocCells(nc, nr);
    in.ReadValues(block.get(), static_cast<std::size_t>(head.Cells));
    if (OnChange) {
        // The cells go in one by one, each announced as it is stored.
        Resize(nc, nr);
        FDataID = head.DataID;
        for (int c = 1; c <= nc; ++c)
            for (int r = 1; r <= nr; ++r)
                SetVal(c, r, block[static_cast<std::ptrdiff_t>(c - 1) * nr + (r - 1)]);
    } else {
        AdoptCells(std::move(block), nc, nr);
        FDataID = head.DataID;
    }
}

// ---------------------------------------------------------------------------
// Text file

bool TMatrix::StoreOnFile(int LoC, int LoR, int HiC, int HiR, const QString& FileName) const {
    MakeValidColRange(LoC, HiC);
    MakeValidRowRange(LoR, HiR);
    const int width = FPrecis[0];
    const int decimals = FPrecis[1];
    return dud_detail::TryWriteTextFileReplacing(FileName, [&](TTextFile& out) {
        out.WriteLn(QStringLiteral("%1 %2").arg(LoR).arg(HiR));
        out.WriteLn(QStringLiteral("%1 %2").arg(LoC).arg(HiC));
        QString line;
        for (int r = LoR; r <= HiR; ++r) {
            line.clear();
            for (int c = LoC; c <= HiC; ++c) {
                const double x = Cell(c, r);
                line += decimals >= 0 ? dud_detail::FixedConversion(x, width, decimals)
                                      : dud_detail::ExponentConversion(x, width);
                line += u' ';
            }
            out.WriteLn(line);
        }
    });
}

bool TMatrix::LoadFromFile(const QString& FileName, bool AdjustMatrixSize) {
    return dud_detail::LoadMatrixTextFile<TMatrix, double>(*this, FileName, AdjustMatrixSize,
                                                           ReadTextNumber);
}

bool TMatrix::LoadFromFile(const QString& FileName, bool AdjustMatrixSize, bool AutoDetect) {
    if (!AutoDetect)
        return LoadFromFile(FileName, AdjustMatrixSize);
    TTextFile file(FileName);
    long long cols = 0;
    long long rows = 0;
    long long tokens = 0;
    try {
        file.Reset();
        static const QRegularExpression separators(QStringLiteral("[ \t]+"));
        for (; !file.Eof(); ++rows) {
            const QString line = file.ReadLn();
            if (rows == 0)
                cols = line.split(separators, Qt::SkipEmptyParts).size();
            // The reader's tokens: runs of characters above the blank.
            bool inToken = false;
            for (const QChar ch : line) {
                const bool above = ch.unicode() > 32;
                tokens += above && !inToken;
                inToken = above;
            }
        }
    } catch (const Exception&) {
        return false;
    }
    // The table has a row for every line, but a new size takes only the rows
    // its tokens can reach: a long first line over many empty lines does not
    // make cols x lines cells (at most one cell per token, plus a row).
    const int keptCols = std::min(FNCol, static_cast<int>(std::min<long long>(cols, INT_MAX)));
    int keptRows = FNRow;
    if (AdjustMatrixSize) {
        const long long reached = cols == 0 ? rows : std::min(rows, (tokens + cols - 1) / cols);
        Resize(static_cast<int>(std::min<long long>(cols, INT_MAX)),
               static_cast<int>(std::min<long long>(reached, INT_MAX)));
        keptRows = std::min(keptRows, FNRow);
    }
    // The cells the file holds, row by row; (r, c) ends at the first cell the
    // file has no token for.
    long long r = 1;
    long long c = 1;
    try {
        file.Reset();
        bool ended = rows == 0 || cols == 0;
        for (; !ended && r <= rows; ++r) {
            for (c = 1; c <= cols; ++c) {
                if (file.SeekEof()) {
                    ended = true;
                    break;
                }
                double value = 0;
                if (ReadTextNumber(file, value)) // no number: the cell is kept
                    SetVal(static_cast<int>(c), static_cast<int>(r), value);
            }
            if (ended)
                break;
        }
        file.Close();
    } catch (const Exception&) {
        Changed();
        return false;
    }
    ClearUnreadCells(r, c, rows, cols, keptCols, keptRows);
    Changed();
    return true;
}

// The cells of a detected table of rows x cols after the file ended at row r,
// column c become 0 (those inside the matrix). Each goes through SetVal when a
// handler listens; otherwise only the cells that may still hold values from
// before the resize (columns 1..KeptCols, rows 1..KeptRows) are written: the
// rest are the resize's own zeros and stay untouched.
void TMatrix::ClearUnreadCells(long long r, long long c, long long rows, long long cols,
                               int KeptCols, int KeptRows) {
    const long long lastRow = std::min<long long>(rows, FNRow);
    const long long lastCol = std::min<long long>(cols, FNCol);
    if (r > lastRow)
        return;
    if (OnChange) {
        for (long long rr = r; rr <= lastRow; ++rr)
            for (long long cc = rr == r ? c : 1; cc <= lastCol; ++cc)
                SetVal(static_cast<int>(cc), static_cast<int>(rr), 0.0);
        return;
    }
    const long long keptRows = std::min<long long>(lastRow, KeptRows);
    for (long long cc = 1; cc <= std::min<long long>(lastCol, KeptCols); ++cc) {
        double* column = Column(static_cast<int>(cc));
        const long long from = cc >= c ? r - 1 : r;
        if (from < keptRows)
            std::fill(column + from, column + keptRows, 0.0);
    }
}

// ---------------------------------------------------------------------------
// Stream block

void TMatrix::SaveToStream(QBuffer*& OutStream, int LoC, int LoR, int HiC, int HiR) const {
    dud_detail::EnsureMemoryStream(OutStream);
    SaveToStream(static_cast<QIODevice*>(OutStream), LoC, LoR, HiC, HiR);
}

void TMatrix::SaveToStream(QIODevice* OutStream, int LoC, int LoR, int HiC, int HiR) const {
    if (OutStream == nullptr)
        return;
    MakeValidColRange(LoC, HiC);
    MakeValidRowRange(LoR, HiR);
    for (const int bound : {LoR, HiR, LoC, HiC})
        WriteExtendedToStream(*OutStream, static_cast<Extended>(bound));
    for (int r = LoR; r <= HiR; ++r)
        for (int c = LoC; c <= HiC; ++c)
            WriteExtendedToStream(*OutStream, static_cast<Extended>(Cell(c, r)));
}

bool TMatrix::LoadFromStream(QIODevice* InStream, bool AdjustMatrixSize) {
    return dud_detail::LoadMatrixStreamBlock(
        *this, InStream, AdjustMatrixSize, dud_detail::ExtendedStreamBytes,
        [InStream](bool& Error) {
            return static_cast<double>(ReadExtendedFromStream(*InStream, Error));
        });
}
