#pragma once
// Pieces of the file formats that the vectors and the matrix classes share:
// the bounds and numbers of text files and stream blocks, the XML element
// frame and cell number text of the matrices, and the binary matrix file's
// 4096-byte records with their header. Not part of any unit's interface.

#include "OsFiles.h"
#include "RtlExceptions.h"
#include "RtlTextFile.h"

#include <QString>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

class QBuffer;
class QIODevice;

namespace dud_detail {

// ---------------------------------------------------------------------------
// Bounds and numbers

// A real rounded to the nearest integer (halves to even) and saturated to the
// 32-bit range; NaN gives 0. Bounds of the stream blocks are reals.
template <class R> std::int32_t RoundToInt32(R x) {
    if (std::isnan(x))
        return 0;
    const R r = std::nearbyint(x);
    if (r <= R(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    if (r >= R(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(r);
}

// The next number of a text file. False when the token is no number (it is
// consumed); other input/output errors pass.
inline bool ReadTextNumber(TTextFile& File, double& Value) {
    try {
        Value = File.ReadReal();
        return true;
    } catch (const EInOutError& e) {
        if (e.ErrorCode != rteInvalidNumericFormat)
            throw;
        return false;
    }
}

// The safe text-file writers live in platform/os (OsFiles.h); the matrix
// formats keep calling them by these names.
using ::TryWriteTextFileReplacing;
using ::WriteTextFileReplacing;

// The memory stream of a stream-block writer: a new QBuffer when Stream is
// null (the caller owns it), opened for reading and writing when closed.
void EnsureMemoryStream(QBuffer*& Stream);

// ---------------------------------------------------------------------------
// Sizes announced by a file or stream

// The size of the file FileName in bytes (0 when it cannot be read): an upper
// bound of what a reader can still find in it.
std::uint64_t FileBytes(const QString& FileName);

// What a reader may believe of an announced size: its text needs at least a
// byte for every row and column it announces (zero and negative counts need
// none), and its data at least BytesPerCell bytes for every cell it lists
// (Cells, a 128-bit product, so no pair of 32-bit counts overflows).
inline bool CountFits(long long Count, std::uint64_t Bytes) {
    return Count <= 0 || static_cast<std::uint64_t>(Count) <= Bytes;
}
inline bool CellsFit(unsigned __int128 Cells, std::uint64_t BytesPerCell, std::uint64_t Bytes) {
    return Cells * BytesPerCell <= Bytes;
}
// The bytes of one extended real of a stream block.
constexpr std::uint64_t ExtendedStreamBytes = 10;

// The cells of Cols x Rows (0 when either is 0 or less).
inline unsigned __int128 CellsOf(long long Cols, long long Rows) {
    return Cols <= 0 || Rows <= 0
               ? 0
               : static_cast<unsigned __int128>(Cols) * static_cast<unsigned __int128>(Rows);
}

// The cells an XML element may size a matrix or table to: as many as a
// 1,024 x 1,024 matrix has from any element, beyond that no more than the
// input has bytes. So what a reader allocates stays within a fixed multiple of
// its input plus a constant, whatever the counts announce.
constexpr std::uint64_t XmlCellAllowance = std::uint64_t{1024} * 1024;
inline bool XmlCellsFit(unsigned __int128 Cells, std::uint64_t Bytes) {
    return Cells <= XmlCellAllowance || CellsFit(Cells, 1, Bytes);
}

// The columns and rows a data table's XML element may announce whatever its
// length (names and zero cells are left out). A table keeps a name for every
// column and row and level slots for every column (some 150 bytes a column at
// most), so beyond this a count needs a byte each.
constexpr std::uint64_t DataTableXmlCountAllowance = 65536;
// Whether a data table's element of Bytes bytes (after its opening line) may
// announce Cols x Rows: the counts within DataTableXmlCountAllowance or the
// bytes, the cells within XmlCellsFit.
inline bool DataTableXmlSizeFits(long long Cols, long long Rows, std::uint64_t Bytes) {
    const std::uint64_t bound = std::max(Bytes, DataTableXmlCountAllowance);
    return CountFits(Cols, bound) && CountFits(Rows, bound) &&
           XmlCellsFit(CellsOf(Cols, Rows), Bytes);
}

// Whether a matrix's XML element may announce Count columns, rows, layers or
// time slots from the Bytes left of it. Its zero cells are left out, so an
// element of a few hundred bytes can stand for any matrix of up to
// XmlCellAllowance cells, whatever its shape (1 x 1,048,576 included): a
// count up to that is taken from any element, a larger one needs a byte each.
// The cells of all counts together are bounded by XmlCellsFit; a matrix
// stores at most one count's worth of cells when another count is 0.
inline bool XmlCountFits(long long Count, std::uint64_t Bytes) {
    return CountFits(Count, std::max(Bytes, XmlCellAllowance));
}

// The number of indices Lo..Hi (0 when Hi < Lo), without overflow.
inline long long Span(int Lo, int Hi) {
    return Hi < Lo ? 0 : static_cast<long long>(Hi) - Lo + 1;
}

// Whether a text file or stream block of rows LoR..HiR and columns LoC..HiC
// may size a matrix to HiC x HiR from an input of Bytes bytes: a byte at least
// for every row and column of the new size, BytesPerCell for every cell.
inline bool BlockFits(int LoR, int HiR, int LoC, int HiC, std::uint64_t BytesPerCell,
                      std::uint64_t Bytes) {
    const unsigned __int128 cells = static_cast<unsigned __int128>(Span(LoR, HiR)) * Span(LoC, HiC);
    return CountFits(HiR, Bytes) && CountFits(HiC, Bytes) && CellsFit(cells, BytesPerCell, Bytes);
}

// ---------------------------------------------------------------------------
// XML element

// The tag list of the matrix readers, in the order of TMatXmlTag.
extern const std::vector<QString> MatXmlTagList;

// The general number text of a cell: at most 15 significant digits without
// trailing zeros, fixed notation from 0.0001 up to below 1E15, otherwise a
// mantissa, "E" and the exponent ("0.0025", "1.5E-7", "2E20", "-3");
// infinities as "INF" and "-INF".
QString XmlCellText(double x);
// The value at the start of a cell's contents: a number of ScanFPNum's grammar
// with exponent and '.', or "INF" / "-INF". False (Value untouched) when the
// contents hold neither.
bool ScanXmlCellText(const QString& Contents, double& Value);

// Writes the lines of the element's head: the declaration (only when
// CreateHeader), an empty line, "<!-- ClassName / DUD Component Suite -->"
// and the start tag <matrix sig="DORAVadir" vers="Vers" dim="Dim" id="Id">
// (Id escaped as an attribute value).
void WriteMatrixXmlHead(const std::function<void(const QString&)>& WriteLine, bool CreateHeader,
                        const QString& ClassName, const QString& Vers, int Dim, const QString& Id);

// Where a matrix element is read from: a stream (lines end at a line feed) or
// an open text file.
class TXmlSource {
public:
    virtual ~TXmlSource() = default;
    // The next line; false at the end of the data.
    virtual bool ReadLine(QString& Line) = 0;
    // The next tag of MatXmlTagList (ReadNextTagInStream / ReadNextTagInTextFile).
    virtual int ReadTag(QString& Attributes, QString& Contents) = 0;
    // At most the number of bytes still to come.
    virtual std::uint64_t BytesLeft() const = 0;
};

class TXmlStreamSource final : public TXmlSource {
public:
    explicit TXmlStreamSource(QIODevice& Stream) : FStream(Stream) {}
    bool ReadLine(QString& Line) override;
    int ReadTag(QString& Attributes, QString& Contents) override;
    std::uint64_t BytesLeft() const override;

private:
    QIODevice& FStream;
    bool FEnded = false;
};

class TXmlTextFileSource final : public TXmlSource {
public:
    explicit TXmlTextFileSource(TTextFile& File) : FFile(File) {}
    bool ReadLine(QString& Line) override;
    int ReadTag(QString& Attributes, QString& Contents) override;
    std::uint64_t BytesLeft() const override;

private:
    TTextFile& FFile;
};

// Reads lines up to the start line of a matrix element of Dim dimensions: a
// line that, lower-cased, contains "<matrix" and "doravadir", whose dim
// attribute is Dim and, when DataID is not empty, whose id attribute equals
// DataID without regard to the case of A-Z. FoundId is that line's id,
// lower-cased, blanks trimmed, entities decoded. False when the data end first.
bool FindMatrixXmlElement(TXmlSource& Source, int Dim, const QString& DataID, QString& FoundId);

// ---------------------------------------------------------------------------
// Binary files of 4096-byte records

constexpr int BinaryRecordSize = 4096;

// The header record: four 32-bit words (a two-dimensional matrix: columns,
// rows and two reserved zeros) and the data identifier, at most 255 bytes of
// Latin-1 (longer identifiers are cut).
struct TBinaryHeader {
    std::array<std::int32_t, 4> Words{};
    QString DataID;
};

// A file written through a temporary name that replaces the target only when
// Commit succeeds; every failure raises EInOutError naming the target.
class TBinaryFileWriter {
public:
    explicit TBinaryFileWriter(const QString& FileName);
    ~TBinaryFileWriter();
    TBinaryFileWriter(const TBinaryFileWriter&) = delete;
    TBinaryFileWriter& operator=(const TBinaryFileWriter&) = delete;

    void WriteHeader(const TBinaryHeader& Header);
    // Data records: values are gathered into 4096-byte records; FinishRecords
    // pads the last record with zeros and writes at least one data record.
    void WriteValues(const double* Values, std::size_t Count);
    void WriteValues(const std::int32_t* Values, std::size_t Count);
    void FinishRecords();
    void Commit();

private:
    void Put(const void* Bytes, std::size_t Count);
    void WriteAll(const char* Bytes, std::size_t Count);
    void FlushBuffer();
    [[noreturn]] void Fail(int Error) const;

    QString FName;
    TReplacementFile FTarget;
    int FHandle = -1;
    std::vector<char> FBuffer;    // bytes not yet written
    std::uint64_t FDataBytes = 0; // bytes of data records put so far
};

// Raises the short-file error: EInOutError rteReadBeyondEnd "Read beyond end
// of file" naming the file.
[[noreturn]] void RaiseReadBeyondEnd(const QString& FName);

// A binary file opened for reading through the file gate (RtlFileGate.h);
// every failure raises EInOutError naming the file (a file too short: "Read
// beyond end of file"; a pipe or a device: "Not a regular file").
class TBinaryFileReader {
public:
    explicit TBinaryFileReader(const QString& FileName);
    ~TBinaryFileReader();
    TBinaryFileReader(const TBinaryFileReader&) = delete;
    TBinaryFileReader& operator=(const TBinaryFileReader&) = delete;

    TBinaryHeader ReadHeader();
    // Raises the short-file error unless the file holds the header and
    // DataRecords whole records after it.
    void RequireDataRecords(std::uint64_t DataRecords) const;
    // Raises the short-file error unless the file holds at least Bytes bytes.
    void RequireBytes(std::uint64_t Bytes) const;
    // Places the reading at value Index (from 0) of the data records, values
    // being Width bytes.
    void SeekValue(std::uint64_t Index, std::size_t Width);
    // Reads Count values of the data records in order (records are read whole).
    void ReadValues(double* Values, std::size_t Count);
    void ReadValues(std::int32_t* Values, std::size_t Count);

private:
    void ReadExactly(void* Bytes, std::size_t Count);
    void ReadRecordValues(char* Out, std::size_t Count, std::size_t Width);

    QString FName;
    int FHandle = -1;
    std::vector<char> FRecord;
    std::size_t FRecordPos = 0; // next unread byte of FRecord
};

// The number of data records of Cells values of Width bytes: at least 1.
inline std::uint64_t BinaryDataRecords(std::uint64_t Cells, std::size_t Width) {
    const std::uint64_t perRecord = BinaryRecordSize / Width;
    return Cells == 0 ? 1 : (Cells + perRecord - 1) / perRecord;
}

} // namespace dud_detail
