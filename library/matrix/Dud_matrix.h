#pragma once
// Dud_matrix: TMatrix, the library's dense matrix of doubles, addressed as
// Elem(column, row) with both indices from 1.
//
// Storage is one contiguous column-major block: column c starts at cell
// (c - 1) * stride and its rows follow one another, so column-wise loops walk
// consecutive doubles. The block always holds at least one column of at least
// one row, so a matrix of 0 columns or 0 rows still has storage; cells beyond
// NrOfColumns x NrOfRows are never visible through the interface.
//
// The class's operations are implemented by concern:
//   Dud_matrix_core.cpp   storage, size, element access, ranges, events, copies, filling
//   Dud_matrix_xml.cpp    the XML element "matrix"
//   Dud_matrix_files.cpp  binary file, text file and stream block
//   Dud_matrix_stats.cpp  statistics, centring and normalisation, searches
//   Dud_matrix_sort.cpp   row and column sorts, exchanges and mirrors
//   Dud_matrix_dist.cpp   distances of rows and distance matrices

#include "Dud_base.h"

#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

// ---------------------------------------------------------------------------
// File formats and statistics: the tags of the XML readers, the aggregates of
// EdgeVector and the classes the operations take.

class QBuffer;
class QIODevice;
class TTextFile;
class TVector;
class TIntVector;
namespace dud_detail {
class TXmlSource;
}

// The tags the matrix XML readers know, in the order of their tag list
// ("numcols", "numrows", "numplanes", "numtimeslots", "cell", "matrix",
// "/matrix", "invalidtag"); xmlInvalid is any other tag and the end of the data.
enum TMatXmlTag : std::uint8_t {
    xmlMatNumCols,
    xmlMatNumRows,
    xmlMatNumLayers,
    xmlMatNumTimeSlots,
    xmlMatCell,
    xmlMatBegin,
    xmlMatEnd,
    xmlInvalid
};

// What EdgeVector computes over each row or column.
enum TEdgeOp : std::uint8_t { eopMin, eopMax, eopSum, eopMean };

// ---------------------------------------------------------------------------
// Distances between the rows of a matrix.

enum TDistMode { dmJaccard, dmManhattan, dmEuclid, dmEuclidSqr, dmDice, dmUserDef };

// Display names of the distance modes, indexed by TDistMode.
extern const QString DistModeId[dmUserDef + 1];

// The distance of rows Row1 and Row2 for dmUserDef; Distance is 0 on entry.
using TOnCalcDistanceEvent =
    std::function<void(TObject* Sender, int Row1, int Row2, double& Distance)>;

// ---------------------------------------------------------------------------

class TMatrix : public TComponent {
    Q_OBJECT
public:
    // A 1 x 1 matrix holding 0, with Precision 15 / -1 and no handlers.
    explicit TMatrix(QObject* AOwner = nullptr);
    ~TMatrix() override;

    // Events. OnChange fires through Changed; OnSortExchange reports each
    // exchange of the sorts; OnCalcDistance computes dmUserDef distances.
    TNotifyEvent OnChange;
    TSortExchgEvent OnSortExchange;
    TOnCalcDistanceEvent OnCalcDistance;

    // --- Size -------------------------------------------------------------

    int NrOfColumns() const { return FNCol; }
    int NrOfRows() const { return FNRow; }
    void SetNCols(int value);
    void SetNRows(int value);
    void SetNrOfColumns(int value) { SetNCols(value); }
    void SetNrOfRows(int value) { SetNRows(value); }

    // Sets the size to Nc x Nr (negative counts as 0), keeping the cells inside
    // both sizes and zeroing new ones; fires OnChange unless the size is
    // unchanged. Raises EDudMatrixError "not enough memory on heap" and keeps
    // the old size when the storage cannot be allocated. Always true.
    bool Resize(int Nc, int Nr);
    // Resize, then every cell 0 (OnChange fires even when the size was kept).
    bool ResizeAndClear(int Nc, int Nr);
    // Makes room for NrRows rows in every column, so that the row count can
    // grow up to it (Resize) without moving the cells; a matrix that grows row
    // block by row block calls it once. Rows that shrink to no less than half
    // of the room stay in place as well. NrRows up to the present row count
    // gives back the room beyond it. Size, cells and events are unaffected;
    // raises EDudMatrixError "not enough memory on heap" like Resize.
    void ReserveRows(int NrRows);

    // --- Cells ------------------------------------------------------------

    // The cell (Nc, Nr); 0 outside the matrix.
    double GetVal(int Nc, int Nr) const { return IsCell(Nc, Nr) ? Mat[CellIndex(Nc, Nr)] : 0.0; }
    // Stores Value and fires OnChange; a cell outside the matrix is ignored
    // (no store, no event).
    void SetVal(int Nc, int Nr, double Value) {
        if (!IsCell(Nc, Nr)) return;
        Mat[CellIndex(Nc, Nr)] = Value;
        Changed();
    }
    double Elem(int Nc, int Nr) const { return GetVal(Nc, Nr); }
    void SetElem(int Nc, int Nr, double Value) { SetVal(Nc, Nr, Value); }

    // --- Other properties -------------------------------------------------

    const QString& DataID() const { return FDataID; }
    void SetDataID(const QString& value) { FDataID = value; }

    // Field width (ix <= 1) and number of decimals (ix > 1) of the text file
    // writer, each in -1..25; setting clamps and fires nothing.
    int GetFPrecis(int ix) const { return FPrecis[ix > 1 ? 1 : 0]; }
    void SetFPrecis(int ix, int value);
    int Precision(int ix) const { return GetFPrecis(ix); }
    void SetPrecision(int ix, int value) { SetFPrecis(ix, value); }

    // --- Ranges -----------------------------------------------------------

    // Validate a range in place: (0, 0) is the whole dimension; otherwise each
    // bound is clamped into 1..size and the two are swapped when reversed. Over
    // a dimension of size 0 the range is always empty (1..0).
    void MakeValidColRange(int& LowCol, int& HighCol) const;
    void MakeValidRowRange(int& LowRow, int& HighRow) const;

    // --- Events -----------------------------------------------------------

    void Changed() {
        if (OnChange) OnChange(this);
    }
    void SortExchange(std::uint8_t ExchgWhat, int index1, int index2, int first, int last) {
        if (OnSortExchange) OnSortExchange(this, ExchgWhat, index1, index2, first, last);
    }

    // --- Copies and filling -----------------------------------------------

    // From another TMatrix: size, cells, DataID, Precision and the three event
    // handlers; fires nothing. Other sources raise EConvertError.
    void Assign(const TPersistent* Source) override;
    // Takes the size and the cells of MatSource (cell by cell through SetVal,
    // then Changed), keeping this matrix's DataID, Precision and handlers.
    // Nothing when MatSource is null.
    void Clone(const TMatrix* MatSource);
    // Every cell := value, then Changed.
    void Fill(double value);
    // Elem(k, k) := value for k = 1..min(columns, rows), then Changed.
    void FillDiag(double value);

    // =======================================================================
    // File and stream formats (Dud_matrix_xml.cpp, Dud_matrix_files.cpp).
    // A range LoC..HiC x LoR..HiR is validated with MakeValidColRange and
    // MakeValidRowRange, so 0, 0 is a whole dimension. Sizes announced by a
    // file or stream that cannot be allocated raise EDudMatrixError "not enough
    // memory on heap" with the matrix unchanged.

    // The XML element "matrix": the frame lines, <numcols>, <numrows>, then
    // <cell ix="C" iy="R">V</cell> for every cell that compares unequal to 0
    // (rows outer, columns inner; V has at most 15 significant digits, no
    // trailing zeros, fixed notation from 0.0001 to below 1E15 and otherwise
    // an exponent, as in 1.5E-7 and 2E20; infinities are INF and -INF) and
    // </matrix>, each line ended by CR LF. The declaration line only with
    // CreateHeader; the id is DataID, or this matrix's DataID when empty.
    // Several elements can share a stream or file (CreateHeader false).
    // Nothing is written to a null stream.
    void WriteToXMLStream(QIODevice* OutStream, bool CreateHeader, const QString& DataID) const;
    void WriteToOpenXMLFile(TTextFile& F, bool CreateHeader, const QString& DataID) const;
    // Creates or replaces the file with one element (declaration included);
    // raises EInOutError when it cannot be written.
    void SaveAsXMLFile(const QString& FName, const QString& DataID) const;

    // Reads the next element of two dimensions whose id equals DataID without
    // regard to case (any element when DataID is empty). Not found: false,
    // nothing changed, no event. Found: DataID := the element's id in lower
    // case, then its tags go to ProcessXmlTag; true when the element ends
    // with </matrix>, false when it ends on another tag or with the data.
    // The first cell (or the end of an element without cells) resizes the
    // matrix to the counts read so far, keeping the cells inside both sizes;
    // listed cells are stored with SetVal, unlisted ones keep their values.
    // Changed fires once at the end. False for a null stream.
    bool ReadFromXMLStream(QIODevice* InStream, const QString& DataID);
    bool ReadFromOpenXMLFile(TTextFile& F, const QString& DataID);
    // ReadFromOpenXMLFile on the named file; false also when it cannot be
    // opened or read.
    bool LoadFromXMLFile(const QString& FName, const QString& DataID);
    // One tag of an element being read: 0 go on, 1 the element has ended
    // (</matrix>), 255 stop (a tag the matrix does not know). A cell whose
    // contents are no number keeps its value.
    std::uint8_t ProcessXmlTag(TMatXmlTag Tag, const QString& Attributes, const QString& Contents);

    // The binary file: a 4096-byte header record (columns, rows, two zero
    // words, identifier length and identifier) and the cells as doubles in
    // column-major order, 512 a record, at least one data record. Raises
    // EInOutError when the file cannot be written.
    void SaveBinary(const QString& FName) const;
    // Reads a file of SaveBinary: size, cells (through SetVal) and DataID.
    // Raises EDudMatrixError "binary matrix data has wrong format" when a
    // reserved header word is not 0, and EInOutError when the file is
    // missing or shorter than its header announces; either way the matrix
    // is left as it was.
    void LoadBinary(const QString& FName);
    // The counts and identifier of the header (set in any case); true when
    // the reserved words are 0. Raises EInOutError as LoadBinary.
    bool ReadBinaryHeader(const QString& FName, int& NrColumns, int& NrRows, QString& DataID) const;

    // The text file: "LoR HiR", "LoC HiC", then one line per row, each cell in
    // Precision's field form followed by a blank (fixed form with
    // Precision(2) decimals, or the exponent form when it is -1, in a field
    // of Precision(1) characters). False when the file cannot be written; a
    // file that existed stays as it was.
    bool StoreOnFile(int LoC, int LoR, int HiC, int HiR, const QString& FileName) const;
    // Reads a file of StoreOnFile. AdjustMatrixSize resizes to HiC x HiR
    // first. A matrix smaller than that: false, no cell read. Otherwise the
    // values are stored with SetVal; a token that is no number keeps its
    // cell; a file that ends early gives false and keeps what was read.
    // Changed fires at the end; a file that cannot be opened or whose bounds
    // cannot be read gives false without an event.
    bool LoadFromFile(const QString& FileName, bool AdjustMatrixSize);
    // With AutoDetect the file is a bare table: the words of its first line
    // (separated by blanks or tabs) are the columns, its lines the rows.
    // AdjustMatrixSize resizes to that; then the values are stored row by
    // row (cells outside the matrix dropped, tokens that are no number
    // keeping their cells, cells the file has no value for receiving 0).
    // True unless the file cannot be read; Changed fires at the end.
    bool LoadFromFile(const QString& FileName, bool AdjustMatrixSize, bool AutoDetect);

    // The stream block at the stream's position: LoR, HiR, LoC, HiC and the
    // cells (rows outer, columns inner), each a 10-byte extended real. The
    // first form creates an open QBuffer (the caller's) when given none.
    void SaveToStream(QBuffer*& OutStream, int LoC, int LoR, int HiC, int HiR) const;
    void SaveToStream(QIODevice* OutStream, int LoC, int LoR, int HiC, int HiR) const;
    // Reads a block. A null stream or unreadable bounds: false, nothing
    // changed, no event. AdjustMatrixSize resizes to HiC x HiR; a matrix
    // smaller than that gives false without reading cells. Cells are stored
    // with SetVal; the first value that cannot be read ends the block with
    // false. Changed fires once the bounds were read.
    bool LoadFromStream(QIODevice* InStream, bool AdjustMatrixSize);

    // =======================================================================
    // Statistics (Dud_matrix_stats.cpp). A range is LowCol, LowRow, HighCol,
    // HighRow (CountValues and Find: LowCol, HighCol, LowRow, HighRow),
    // validated like the file ranges; cells are visited columns outer, rows
    // inner. Over a range without cells every mean, variance and percentile
    // is 0. Operations that only read fire nothing; those that change cells
    // call Changed once at the end.

    // The smallest and largest cell (the first cell starts both; strict
    // comparisons). Without cells: 1.7e38 and -1.7e38.
    void MinMax(int LowCol, int LowRow, int HighCol, int HighRow, double& Minimum,
                double& Maximum) const;
    double Sum(int LoC, int LoR, int HiC, int HiR) const;
    // The sum of the diagonal of a square matrix, else 0.
    double Trace() const;
    // Mean and variance (n - 1 in the denominator; 1 for fewer than three
    // cells, never negative).
    void MeanVar(int LowCol, int LowRow, int HighCol, int HighRow, double& Mean,
                 double& Variance) const;
    // 0 when a cell is 0. Raises EDudMatrixError "negative argument passed to
    // GeometricMean" for a cell below 0.
    double GeometricMean(int LowCol, int LowRow, int HighCol, int HighRow) const;
    // Raises EDudMatrixError "negative or zero argument passed to
    // HarmonicMean" for a cell of 0 or below.
    double HarmonicMean(int LowCol, int LowRow, int HighCol, int HighRow) const;
    // Skewness and excess kurtosis with the sample deviation; 0 for fewer than
    // two cells or no spread. NumData is the number of cells.
    void SkewKurtIntern(int LowCol, int LowRow, int HighCol, int HighRow, double& Skewness,
                        double& Kurtosis, int& NumData) const;
    void SkewKurt(int LowCol, int LowRow, int HighCol, int HighRow, double& Skewness,
                  double& Kurtosis) const;
    // The bias-corrected sample forms; 0 for fewer than four cells.
    void SkewKurtSample(int LowCol, int LowRow, int HighCol, int HighRow, double& Skewness,
                        double& Kurtosis) const;
    // Quartiles at the positions (n + 1) q of the ordered cells, interpolated
    // linearly, the ends taking the extremes. False (all three 0) without
    // cells. Raises EDudMatrixError "not enough memory on heap" when the work
    // copy cannot be had, as the percentiles do.
    bool Quartiles(int LowCol, int LowRow, int HighCol, int HighRow, double& Q1, double& Q2,
                   double& Q3) const;
    // The cell at 0-based rank round(n prob / 100) (halves to even, at most
    // n - 1) of the ordered cells, without interpolation; prob clamped into
    // 0..100.
    double Percentile(double prob, int LowCol, int LowRow, int HighCol, int HighRow) const;
    // The same estimated from SampleSize cells drawn with replacement (the
    // random generator reseeded from the clock); when prob falls among the
    // drawn zeros the result is 0. SampleSize 0 or at least the number of
    // cells gives the exact percentile.
    double Percentile(double prob, int LowCol, int LowRow, int HighCol, int HighRow,
                      int SampleSize) const;
    // Counts the cells of the range (X columns, Y rows) into Histo's
    // round(|LastBin - FirstBin| / BinWidth) + 1 bins of BinWidth from
    // FirstBin: below FirstBin is Underflow, beyond the last bin Overflow;
    // MaxCnt is the largest bin count. False, outputs untouched, for more
    // than 500 bins, a BinWidth not above 0 or no Histo.
    bool Histogram(int LoX, int LoY, int HiX, int HiY, double FirstBin, double LastBin,
                   double BinWidth, TIntVector* Histo, int& Underflow, int& Overflow,
                   int& MaxCnt) const;
    // ResultArray[c - 1][r - 1] := 1 when cell (c, r) > Threshold, else 0;
    // returns the number of ones.
    int Dichotomize(double Threshold, TBool2DArray& ResultArray) const;
    // The number of cells with RangeLow <= value <= RangeHigh.
    int CountValues(int LowCol, int HighCol, int LowRow, int HighRow, double RangeLow,
                    double RangeHigh) const;
    // Pearson's coefficient of the cells of both matrices; 0 for fewer than
    // three cells or no spread (or no OtherMat). Raises EDudMatrixError
    // "matrices do not match" when the sizes differ.
    double Correlate(const TMatrix* OtherMat) const;
    // One value per row (orVert) or per column (orHoriz) into DestVec, resized
    // to the count (a count of 0 leaves it as it is).
    void EdgeVector(TOrientation Orient, TEdgeOp EdgeOp, TVector* DestVec) const;
    // Column means (dimX) or row means (dimY) into Means, resized to the count.
    void MeanVec(TDims Dim, TVector* Means) const;
    // Subtract each column's (row's) mean from its cells; Means (may be null)
    // is resized and receives the means.
    void MeanCenterColumns(TVector* Means);
    void MeanCenterRows(TVector* Means);
    // Centre each column (row) and divide it by its standard deviation when
    // that is above 0; Means and StdDevs (each may be null) receive them
    // without being resized.
    void StandardizeColumns(TVector* Means, TVector* StdDevs);
    void StandardizeRows(TVector* Means, TVector* StdDevs);
    // x := (x - median) / |median - Percentile(RefQuant)| per column (row)
    // when that difference is above 0; Medians and QuantDiffs (each may be
    // null) receive them without being resized.
    void QNormalizeColumns(double RefQuant, TVector* Medians, TVector* QuantDiffs);
    void QNormalizeRows(double RefQuant, TVector* Medians, TVector* QuantDiffs);
    // The cell nearest to Value (the first in column-major order on a tie);
    // 0, 0 without cells.
    void Find(int LowCol, int HighCol, int LowRow, int HighRow, double Value, int& ColIx,
              int& RowIx) const;
    // Binary search in column Col, sorted in the stated direction: the row of
    // a cell equal to Value met on the way, else of the nearer of the two
    // cells the search ended between (the later one on a tie). 0 when Col is
    // not a column of the matrix.
    int FindInSortedColumn(int Col, bool ColIsAscending, double Value) const;

private:
    // XML: the element's lines to any line writer, and the tag loop of the
    // readers. FirstCell is true until the first cell of the element being
    // read; FXmlCols and FXmlRows are the counts it has announced.
    void WriteXmlLines(const std::function<void(const QString&)>& WriteLine, bool CreateHeader,
                       const QString& DataID) const;
    bool ReadXmlElement(dud_detail::TXmlSource& Source, const QString& DataID);
    bool FirstCell = true;
    int FXmlCols = 0;
    int FXmlRows = 0;
    // Statistics: the cells of a validated range as one array (raises "not
    // enough memory on heap" when it cannot be had).
    std::vector<double> RangeCells(int LowCol, int LowRow, int HighCol, int HighRow) const;

public:
    // =======================================================================

    // --- Sorting and reordering (Dud_matrix_sort.cpp) -----------------------

    // Comb sort of the rows LowRow..HighRow by the key column SortColIx, moving
    // the cells of columns LowCol..HighCol (and the key column, always). Each
    // exchange is reported as SortExchange(2, i, j, LowCol, HighCol); Changed
    // fires once when at least two rows were in the range. NaN keys order
    // after every number.
    void SortRows(int SortColIx, bool Ascending, int LowCol, int LowRow, int HighCol, int HighRow);
    // The same for columns LowCol..HighCol keyed by row SortRowIx, moving rows
    // LowRow..HighRow; exchanges reported as SortExchange(1, i, j, LowRow, HighRow).
    void SortCols(int SortRowIx, bool Ascending, int LowCol, int LowRow, int HighCol, int HighRow);
    // Whole-column and whole-row swaps and reversals; Changed once, no exchange
    // reports. An index outside the matrix makes the exchange do nothing.
    void ExchangeColumns(int c1, int c2);
    void ExchangeRows(int r1, int r2);
    void MirrorColumns();
    void MirrorRows();

    // --- Distances (Dud_matrix_dist.cpp) ------------------------------------

    // Distance or similarity of rows obj1 and obj2 over all columns; a row
    // outside the matrix reads as zeros.
    double DistanceOfObjects(TDistMode Mode, int obj1, int obj2);
    // Fills DMat (sized NrOfRows x NrOfRows by the caller) with the distances of
    // all row pairs through its SetVal. 0 on success, -2 when DMat's column
    // count is not NrOfRows (or DMat is null), -1 when DMat is not square.
    int CalcDistMat(TDistMode Mode, TMatrix* DMat);

protected:
    void AssignTo(TPersistent* Dest) const override;

private:
    // Storage helpers shared by the class's operations. Column(c) and Cell(c, r)
    // take indices from 1 and do no range check; call them only for cells
    // inside the matrix and when HasStorage().
    bool HasStorage() const noexcept { return Mat != nullptr; }
    bool IsCol(int c) const noexcept {
        return static_cast<unsigned>(c) - 1u < static_cast<unsigned>(FNCol);
    }
    bool IsRow(int r) const noexcept {
        return static_cast<unsigned>(r) - 1u < static_cast<unsigned>(FNRow);
    }
    // Storage exists whenever both counts are positive (see AdoptCells).
    bool IsCell(int Nc, int Nr) const noexcept { return IsCol(Nc) && IsRow(Nr); }
    std::ptrdiff_t CellIndex(int Nc, int Nr) const noexcept {
        return static_cast<std::ptrdiff_t>(Nc - 1) * FStride + (Nr - 1);
    }
    double* Column(int c) noexcept {
        return Mat.get() + static_cast<std::ptrdiff_t>(c - 1) * FStride;
    }
    const double* Column(int c) const noexcept {
        return Mat.get() + static_cast<std::ptrdiff_t>(c - 1) * FStride;
    }
    double& Cell(int c, int r) noexcept { return Mat[CellIndex(c, r)]; }
    double Cell(int c, int r) const noexcept { return Mat[CellIndex(c, r)]; }

    // A block of cells from the C heap (calloc, so fresh large blocks cost no
    // clearing pass).
    struct TCellsDeleter {
        void operator()(double* p) const noexcept;
    };
    using TCellBlock = std::unique_ptr<double[], TCellsDeleter>;

    // A zeroed block for Nc x Nr cells (at least 1 x 1); raises EDudMatrixError
    // "not enough memory on heap" when it cannot be had. Install it with
    // AdoptCells (which sets the size fields but fires nothing); a null block
    // may only be adopted with a count of 0. A stride above Nr keeps room for
    // more rows in every column (see ReserveRows).
    TCellBlock AllocCells(int Nc, int Nr) const;
    void AdoptCells(TCellBlock cells, int Nc, int Nr, std::ptrdiff_t stride = 0) noexcept;
    // Moves the cells into a new block of Nc columns of `stride` cells each.
    void Reallocate(int Nc, int Nr, std::ptrdiff_t stride);

    template <bool Ascending>
    void SortRowsBy(int SortColIx, int LowCol, int LowRow, int HighCol, int HighRow);
    template <bool Ascending>
    void SortColsBy(int SortRowIx, int LowCol, int LowRow, int HighCol, int HighRow);

    int FNCol = 1;                      // number of columns, 0 or more
    int FNRow = 1;                      // number of rows, 0 or more
    QString FDataID;                    // free identifier of the data
    std::array<int, 2> FPrecis{15, -1}; // field width, decimals of the text writer
    TCellBlock Mat;                     // the cells, column-major
    std::ptrdiff_t FStride = 1;         // cells per stored column: max(FNRow, 1) or more
};
