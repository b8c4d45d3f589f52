#pragma once
// The readers that TMatrix and TIntMatrix share: the two-dimensional XML
// element, the text file and the stream block, each over the class's own cell
// type. Not part of the unit's interface.

#include "Dud_formats_detail.h"
#include "Dud_matrix.h"

#include "Dud_math1.h"
#include "Dud_streams.h"
#include "RtlExceptions.h"
#include "RtlTextFile.h"

#include <QIODevice>

#include <algorithm>
#include <type_traits>

namespace dud_detail {

// Before the first cell: Matrix resized to the counts announced so far, when
// the rest of the element can hold them (XmlCellsFit; a sparse matrix stores
// only the cells listed, so any size is taken). False (Refused, nothing
// resized) when it cannot.
template <class TMat> bool StartMatrixXmlCells(TMat& Matrix, TMatrixXmlState& State) {
    if (!State.FirstCell)
        return true;
    bool sparse = false;
    if constexpr (requires { Matrix.IsSparse(); })
        sparse = Matrix.IsSparse();
    if (!sparse && !XmlCellsFit(CellsOf(State.Cols, State.Rows), State.BytesLeft)) {
        State.Refused = true;
        return false;
    }
    State.FirstCell = false;
    Matrix.Resize(State.Cols, State.Rows);
    return true;
}

// One tag of the element being read into Matrix: a count beyond what the rest
// of the element may announce (XmlCountFits) is refused before anything is
// resized; the first cell resizes the matrix to the counts announced so far
// (StartMatrixXmlCells); StoreCell(c, r, Contents) stores a cell. 0 go on,
// 1 the element has ended, 255 stop.
template <class TMat, class TStoreCell>
std::uint8_t ProcessMatrixXmlTag(TMat& Matrix, TMatrixXmlState& State, TMatXmlTag Tag,
                                 const QString& Attributes, const QString& Contents,
                                 TStoreCell&& StoreCell) {
    const auto number = [](const QString& text) {
        int pos = 1;
        return ScanDecimal(text, pos);
    };
    switch (Tag) {
    case xmlMatNumCols:
    case xmlMatNumRows: {
        const int count = number(Contents);
        if (!XmlCountFits(count, State.BytesLeft)) {
            State.Refused = true;
            return 255;
        }
        (Tag == xmlMatNumCols ? State.Cols : State.Rows) = count;
        return 0;
    }
    case xmlMatCell:
        if (!StartMatrixXmlCells(Matrix, State))
            return 255;
        StoreCell(number(ScanForXMLAttrib(Attributes, QStringLiteral("ix"))),
                  number(ScanForXMLAttrib(Attributes, QStringLiteral("iy"))), Contents);
        return 0;
    case xmlMatNumLayers:
    case xmlMatNumTimeSlots:
    case xmlMatBegin:
        return 0;
    case xmlMatEnd:
        return 1;
    case xmlInvalid:
        break;
    }
    return 255;
}

// Reads the next element whose id is DataID (any when empty) into Matrix,
// each tag through Matrix.ProcessXmlTag. Not found: false, nothing changed.
// Found: MatrixDataID := its id, the counts start from the matrix's own; an
// impossible count or size before any cell gives false with the matrix as it
// was;
// otherwise an element without cells still resizes, Changed fires, and the
// result is true when the element ended with its end tag.
template <class TMat>
bool ReadMatrixXmlElement(TMat& Matrix, TMatrixXmlState& State, QString& MatrixDataID,
                          TXmlSource& Source, const QString& DataID) {
    QString id;
    if (!FindMatrixXmlElement(Source, 2, DataID, id))
        return false;
    const QString oldId = MatrixDataID;
    MatrixDataID = id;
    State = {true, Matrix.NrOfColumns(), Matrix.NrOfRows(), Source.BytesLeft(), false};
    std::uint8_t state = 0;
    QString attributes, contents;
    while (state == 0) {
        const int tag = Source.ReadTag(attributes, contents);
        state = Matrix.ProcessXmlTag(static_cast<TMatXmlTag>(tag), attributes, contents);
    }
    if ((State.Refused && State.FirstCell) || !StartMatrixXmlCells(Matrix, State)) {
        MatrixDataID = oldId;
        return false;
    }
    Matrix.Changed();
    return state == 1;
}

// Matrix.ReadFromOpenXMLFile on the named file; false also when the file
// cannot be opened or read, and for any other failure of type TCaught.
template <class TCaught = EInOutError, class TMat>
bool LoadMatrixXmlFile(TMat& Matrix, const QString& FName, const QString& DataID) {
    TTextFile file(FName);
    try {
        file.Reset();
        const bool result = Matrix.ReadFromOpenXMLFile(file, DataID);
        file.Close();
        return result;
    } catch (const TCaught&) {
        return false;
    }
}

// The cells of a block, rows LoR..HiR outer and columns LoC..HiC inner,
// counted in 64 bits (a bound may be the largest int): Next(c, r) takes one
// and answers false when the input has ended, which ends the block with
// false. An empty column range reads nothing at all.
template <class TNext> bool ReadBlockCells(int LoR, int HiR, int LoC, int HiC, TNext&& Next) {
    for (long long r = LoR; LoC <= HiC && r <= HiR; ++r)
        for (long long c = LoC; c <= HiC; ++c)
            if (!Next(static_cast<int>(c), static_cast<int>(r)))
                return false;
    return true;
}

// Reads a text file of the matrix's StoreOnFile: the bounds "LoR HiR",
// "LoC HiC", then the cells. AdjustMatrixSize resizes to HiC x HiR first,
// only as far as the file can hold it. A matrix smaller than the block:
// false, no cell read. ReadValue(File, Value) answers false for a token that
// is no number (consumed, the cell kept); a file that ends early gives false
// and keeps what was read. Changed fires at the end; a file that cannot be
// opened or whose bounds cannot be read gives false without an event.
template <class TMat, class TValue, class TReadValue>
bool LoadMatrixTextFile(TMat& Matrix, const QString& FileName, bool AdjustMatrixSize,
                        TReadValue&& ReadValue) {
    TTextFile file(FileName);
    int bounds[4] = {}; // LoR, HiR, LoC, HiC
    try {
        file.Reset();
        for (int& b : bounds) {
            if (file.SeekEof())
                return false;
            b = file.ReadInteger();
        }
    } catch (const Exception&) {
        return false;
    }
    const auto [loR, hiR, loC, hiC] = bounds;
    if (AdjustMatrixSize) {
        if (!BlockFits(loR, hiR, loC, hiC, 1, FileBytes(FileName)))
            return false;
        Matrix.Resize(hiC, hiR);
    }
    bool result = Matrix.NrOfRows() >= hiR && Matrix.NrOfColumns() >= hiC;
    try {
        // Every step reads a token, so corrupt bounds end with the file.
        result = result && ReadBlockCells(loR, hiR, loC, hiC, [&](int c, int r) {
                     if (file.SeekEof())
                         return false;
                     TValue value{};
                     if (ReadValue(file, value))
                         Matrix.SetVal(c, r, value);
                     return true;
                 });
    } catch (const Exception&) {
        result = false;
    }
    Matrix.Changed();
    return result;
}

// Reads a stream block: LoR, HiR, LoC, HiC and the cells (rows outer), each
// of BytesPerValue bytes, by ReadValue(Error). A null stream or unreadable
// bounds: false, nothing changed, no event. AdjustMatrixSize resizes to
// HiC x HiR, only as far as the stream can hold it; a matrix smaller than
// that gives false without reading cells. The first value that cannot be
// read ends the block with false. Changed fires once the bounds were read.
template <class TMat, class TReadValue>
bool LoadMatrixStreamBlock(TMat& Matrix, QIODevice* InStream, bool AdjustMatrixSize,
                           std::uint64_t BytesPerValue, TReadValue&& ReadValue) {
    if (InStream == nullptr)
        return false;
    bool readError = false;
    int bounds[4] = {};
    for (int& b : bounds) {
        const auto value = ReadValue(readError);
        if (readError)
            return false;
        if constexpr (std::is_integral_v<decltype(value)>)
            b = value;
        else
            b = RoundToInt32(value);
    }
    const auto [loR, hiR, loC, hiC] = bounds;
    if (AdjustMatrixSize) {
        const std::uint64_t bytes =
            static_cast<std::uint64_t>(std::max<qint64>(InStream->bytesAvailable(), 0));
        if (!BlockFits(loR, hiR, loC, hiC, BytesPerValue, bytes))
            return false;
        Matrix.Resize(hiC, hiR);
    }
    const bool result = Matrix.NrOfRows() >= hiR && Matrix.NrOfColumns() >= hiC &&
                        ReadBlockCells(loR, hiR, loC, hiC, [&](int c, int r) {
                            const auto value = ReadValue(readError);
                            if (readError)
                                return false;
                            Matrix.SetVal(c, r, value);
                            return true;
                        });
    Matrix.Changed();
    return result;
}

// The counts and identifier of a two-dimensional binary matrix file's header
// (set in any case); true when its reserved words are 0. Raises EInOutError
// when the file is missing or shorter than a header.
inline bool ReadBinaryMatrixHeader(const QString& FName, int& NrColumns, int& NrRows,
                                   QString& DataID) {
    TBinaryFileReader in(FName);
    const TBinaryHeader header = in.ReadHeader();
    NrColumns = header.Words[0];
    NrRows = header.Words[1];
    DataID = header.DataID;
    return header.Words[2] == 0 && header.Words[3] == 0;
}

// Reads the header record of a two-dimensional binary matrix file of values
// of Width bytes and checks the file before the matrix changes: WrongFormat()
// is thrown for reserved words other than 0, and EInOutError unless the file
// holds every announced cell and a byte for every column and row (so that a
// size without cells, 0 x 2^31-1, cannot claim storage the file does not pay
// for either). Negative counts become 0; Cells is their product.
struct TBinaryMatrixHead {
    int Cols = 0;
    int Rows = 0;
    std::uint64_t Cells = 0;
    QString DataID;
};
template <class TWrongFormat>
TBinaryMatrixHead ReadBinaryMatrixHead(TBinaryFileReader& In, std::size_t Width,
                                       TWrongFormat&& WrongFormat) {
    const TBinaryHeader header = In.ReadHeader();
    if (header.Words[2] != 0 || header.Words[3] != 0)
        throw WrongFormat();
    TBinaryMatrixHead head;
    head.Cols = std::max(header.Words[0], 0);
    head.Rows = std::max(header.Words[1], 0);
    head.Cells = static_cast<std::uint64_t>(head.Cols) * static_cast<std::uint64_t>(head.Rows);
    head.DataID = header.DataID;
    In.RequireDataRecords(BinaryDataRecords(head.Cells, Width));
    In.RequireBytes(static_cast<std::uint64_t>(std::max(head.Cols, head.Rows)));
    return head;
}

} // namespace dud_detail
