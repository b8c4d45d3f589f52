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
//   Dud_matrix_products.cpp  products, element-wise product, sums and scalar forms
//   Dud_matrix_square.cpp    the cross-product of the columns (Square) and its workers
//   Dud_matrix_linalg.cpp    transposition, norms, determinant, LU, Cholesky, inversion,
//                            balancing and row differencing
//   Dud_matrix_svd.cpp       the singular value decomposition (MatrixSingValDecomp)
//
// Failures. The unit (TMatrix, TIntMatrix, TMat3D, TMat4D) raises
// EDudMatrixError, its text after the component's name ("Component "Name":
// ...") unless the operation's comment gives a plain message; each comment
// says which texts and when, and which file failures raise EInOutError.
// Storage, copies and work arrays that cannot be had raise "not enough memory
// on heap" through one channel (Dud_matrix_error_detail.h: MatrixAlloc,
// WorkArray). Where the unit turns a caught failure into its own text, that
// failure stays nested beneath it (std::rethrow_if_nested), error code
// included. TMat4D's Cut and Resample raise EOutOfMemory instead, as their
// comments say.

#include "Dud_base.h"

#include <QString>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

// ---------------------------------------------------------------------------
// File formats and statistics: the tags of the XML readers, the aggregates of
// EdgeVector and the classes the operations take.

class QBuffer;
class QIODevice;
class TTextFile;
class TVector;
class TIntVector;
class TIntMatrix;
class TMat3D;
namespace dud_detail {
class TXmlSource;

// The state of a two-dimensional XML matrix element being read
// (Dud_matrix_formats_detail.h): true until its first cell, the counts it has
// announced, at most what it can still hold, and whether it announced a
// count larger than that.
struct TMatrixXmlState {
    bool FirstCell = true;
    int Cols = 0;
    int Rows = 0;
    std::uint64_t BytesLeft = 0;
    bool Refused = false;
};
} // namespace dud_detail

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
// Operands of the matrix-vector products (Dud_vector.h).

class TVector;

// ---------------------------------------------------------------------------
// Linear algebra: the norm of TMatrix::Norm.

// ntColwise: largest absolute column sum; ntRowwise: largest absolute row sum;
// ntSpectral: largest singular value; ntFrobenius: square root of the sum of
// the squares of the cells.
enum TNormType { ntColwise, ntRowwise, ntSpectral, ntFrobenius };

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
    // The same for columns: room for NrCols columns, so that the column count
    // can grow up to it without moving the cells (columns that shrink to no
    // less than half of the room stay in place too). NrCols up to the present
    // column count gives back the room beyond it.
    void ReserveColumns(int NrCols);

    // --- Cells ------------------------------------------------------------

    // The cell (Nc, Nr); 0 outside the matrix.
    double GetVal(int Nc, int Nr) const { return IsCell(Nc, Nr) ? Mat[CellIndex(Nc, Nr)] : 0.0; }
    // Stores Value and fires OnChange; a cell outside the matrix is ignored
    // (no store, no event).
    void SetVal(int Nc, int Nr, double Value) {
        if (!IsCell(Nc, Nr))
            return;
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
        if (OnChange)
            OnChange(this);
    }
    void SortExchange(std::uint8_t ExchgWhat, int index1, int index2, int first, int last) {
        if (OnSortExchange)
            OnSortExchange(this, ExchgWhat, index1, index2, first, last);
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
    // readers.
    void WriteXmlLines(const std::function<void(const QString&)>& WriteLine, bool CreateHeader,
                       const QString& DataID) const;
    bool ReadXmlElement(dud_detail::TXmlSource& Source, const QString& DataID);
    void ClearUnreadCells(long long r, long long c, long long rows, long long cols, int KeptCols,
                          int KeptRows);
    dud_detail::TMatrixXmlState FXml;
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

    // =======================================================================
    // Products, sums and squaring (Dud_matrix_products.cpp, Dud_matrix_square.cpp).
    // A is this matrix, A(r, c) its cell in row r and column c. Every sum of
    // products is accumulated in double precision in ascending index order.
    // A missing operand or an unfitting size gives false and changes nothing.
    // A result may be A itself or the second operand: it is computed aside and
    // then stored. A result that cannot be sized raises EDudMatrixError
    // "not enough memory on heap" with nothing changed.

    // The products store each result cell or element with SetVal (the result
    // fires OnChange per cell, rows outer and columns inner, after its resize)
    // and then call A's own Changed once, though A is not modified.
    // A x MatB: needs NrOfColumns = MatB.NrOfRows; MatRes becomes
    // MatB.NrOfColumns x NrOfRows.
    bool Multiply(const TMatrix* MatB, TMatrix* MatRes);
    // A x transposed MatB: needs NrOfColumns = MatB.NrOfColumns; MatRes becomes
    // MatB.NrOfRows x NrOfRows.
    bool MultiplyTransposed(const TMatrix* MatB, TMatrix* MatRes);
    // transposed A x MatB: needs NrOfRows = MatB.NrOfRows; MatRes becomes
    // MatB.NrOfColumns x NrOfColumns.
    bool TransposeAndMultiply(const TMatrix* MatB, TMatrix* MatRes);
    // Cell by cell A(r, c) x MatB(r, c): needs MatB of A's size; MatRes takes it.
    bool EMult(const TMatrix* MatB, TMatrix* MatRes);
    // A x VecB: needs NrOfColumns = VecB.NrOfElem; VecRes gets NrOfRows
    // elements (false when that is 0: a vector has at least one element).
    bool Multiply(const TVector* VecB, TVector* VecRes);
    // transposed A x VecB: needs NrOfRows = VecB.NrOfElem; VecRes gets
    // NrOfColumns elements (false when that is 0).
    bool TransposeAndMultiply(const TVector* VecB, TVector* VecRes);

    // A := A + MatB and A := A - MatB, MatB of A's size; Changed once.
    bool Add(const TMatrix* MatB);
    bool Subtract(const TMatrix* MatB);
    // Every cell multiplied by Scalar, or Scalar added to it; Changed once.
    void SMult(double Scalar);
    void SAdd(double Scalar);

    // MatRes := transposed A x A / Norm, NrOfColumns x NrOfColumns: cells (i, j)
    // and (j, i) are the dot product of columns i and j divided by Norm (a Norm
    // of 0 gives IEEE infinities or NaN). The cells are written directly; only
    // the resize of MatRes may fire its OnChange. NThreads 1 computes on the
    // calling thread; more spread blocks of adjacent columns, started in
    // ascending order and each shared out in tasks, over min(NThreads,
    // NrOfColumns) TMatSq1ColThread workers while the calling thread waits,
    // calling MathFeedBackProc as they progress; NThreads <= 0 means the
    // processor count. The result is identical for every thread count.
    // ProcStat grows by 1 per finished column. AbortMathProc is polled before
    // each block of columns (one thread) or at each wake-up of the waiting
    // thread: once set, no further block is started, the blocks already
    // started are finished and every worker is waited for, and the result is
    // false; MatRes then holds the finished columns and zeros or earlier
    // contents elsewhere. False also when MatRes is null.
    bool Square(TMatrix* MatRes, double Norm, int NThreads);
    // Square with the number of processors of the computer.
    bool Square(TMatrix* MatRes, double Norm);

private:
    // Products: Compute fills a new block of Nc x Nr cells (column-major, with
    // the given stride between columns), which then becomes this matrix's size
    // and cells: through Resize and SetVal when OnChange is attached, else by
    // taking the block over. Nothing changes when the block cannot be had.
    void StoreProduct(int Nc, int Nr,
                      const std::function<void(double* Cells, std::ptrdiff_t Stride)>& Compute);
    // Square's parts (columns from 1): SquareTile writes the dot products of
    // columns c0..c1 with columns p0..p1 (p0 >= c0), divided by Norm, into Res
    // at row i, column j for the pairs with j >= i (other cells of rows c0..c1
    // in columns p0..p1 may be overwritten with scratch values);
    // MirrorSquare copies those cells of rows c0..c1 to column i, row j.
    // SquareThreaded coordinates the workers.
    void SquareTile(TMatrix& Res, double Norm, int c0, int c1, int p0, int p1) const;
    static void MirrorSquare(TMatrix& Res, int c0, int c1);
    bool SquareThreaded(TMatrix& Res, double Norm, int NThreads) const;
    friend class TMatSq1ColThread;

    // =======================================================================
    // Linear algebra (Dud_matrix_linalg.cpp).
public:
    // Row i, column j is Elem(j, i).
    // Operations that need a square matrix return false (0 for Determinant)
    // and change nothing for any other. Work storage that cannot be had
    // raises EDudMatrixError "not enough memory on heap" with nothing changed.

    // Swaps rows and columns: cell (c, r) becomes cell (r, c) and the counts
    // are exchanged; Changed once. Always true.
    bool Transpose();
    // The norm nt of the matrix; 0 for a matrix without cells and for an
    // unknown nt. ntSpectral decomposes a copy (the transposed copy when there
    // are fewer rows than columns; the singular values are the same) and
    // raises EDudMatrixError with the plain message "near singular covariance
    // matrix" when the decomposition fails or is aborted.
    double Norm(TNormType nt);
    // NumPerm x the product of U's diagonal of the LU decomposition; 0 when
    // the decomposition fails (not square, a zero row, a pivot below 1e-100).
    double Determinant();
    // Crout's LU decomposition with scaled partial pivoting: the row scales
    // are computed once, a pivot candidate at least as large as the best so
    // far replaces it (the later row wins a tie). MatL becomes N x N unit lower
    // triangular and MatU (a Clone of this matrix, worked on in place) upper
    // triangular with MatL x MatU = this matrix with its rows permuted;
    // NumPerm (+1 or -1) is the sign of the permutation. False with nothing
    // changed when the matrix is not square or MatL or MatU is null (or both
    // are the same matrix). False also for a row entirely 0 (MatL 0, MatU the
    // copy) and for a pivot below 1e-100 in magnitude, which is replaced by
    // 1e-100 (MatL 0, MatU the combined factors). The matrix itself is read
    // only and may be MatU.
    bool LUdecomposition(TMatrix* MatL, TMatrix* MatU, int& NumPerm);
    // Cholesky factor of the symmetric matrix given by its diagonal and lower
    // triangle: MatL becomes N x N lower triangular with MatL x transposed MatL
    // = this matrix. The cells above this matrix's diagonal are overwritten
    // with the transposed factor (no event). False when the matrix is not
    // positive definite (MatL then unchanged, this matrix's upper triangle
    // partly written), when it is not square or MatL is null.
    bool CholeskyDecomp(TMatrix* MatL);
    // Replaces the matrix by its inverse, through the LU decomposition above
    // and one forward and back substitution per column of the identity.
    // ProcStat grows by 1 per column of the decomposition and 1 per column of
    // the solve (MathFeedBackProc called each time); AbortMathProc is polled
    // before each row scale and each column. The cells change only on success;
    // a singular matrix (a zero row or a pivot below 1e-100) or an abort gives
    // false and leaves them as they were. Changed fires on every path past the
    // argument check. False without Changed when not square or without columns.
    bool Invert();
    // Balances a square matrix: passes over the indices make the absolute sums
    // of each row and its column (diagonal excluded) equal, dividing the row by
    // and multiplying the column with sqrt(row sum / column sum), until no
    // factor of a pass reaches 1.05 (at most 1000 passes). An index with a zero
    // row or column sum is skipped. The diagonal is untouched; no event.
    bool Balance();
    // Order times replaces, in every column, cell r by cell r + 1 - cell r,
    // then drops the last Order rows (Resize, which fires OnChange). Nothing
    // for Order < 1, Order > 10 or Order >= NrOfRows.
    void Diff(int Order);

private:
    friend bool MatrixSingValDecomp(TMatrix* MatA, TMatrix* MatV, TVector* VecW);

    // =======================================================================
    // Block copies, random fill and checksum (Dud_matrix_copy.cpp).
public:
    // The source block to (DestCol, DestRow) on, through SetVal (cells outside
    // this matrix dropped), then Changed once; nothing for no source. Each
    // corner is clamped into the source (0 or less is 1, not the whole range)
    // and the pairs are put in order. The source may be this matrix: the
    // block is read before anything is written. The TIntMatrix form converts
    // to double; the TMat3D form reads layer SourceLayer, clamped likewise.
    void CopyFrom(const TMatrix* MatSource, int SourceColLo, int SourceRowLo, int SourceColHi,
                  int SourceRowHi, int DestCol, int DestRow);
    void CopyFrom(const TIntMatrix* MatSource, int SourceColLo, int SourceRowLo, int SourceColHi,
                  int SourceRowHi, int DestCol, int DestRow);
    void CopyFrom(const TMat3D* MatSource, int SourceColLo, int SourceRowLo, int SourceColHi,
                  int SourceRowHi, int SourceLayer, int DestCol, int DestRow);
    // The elements Source1stElem..SourceLastElem (validated by the vector's
    // MakeValidElemRange) along row DestRow from DestCol on (dimX) or down
    // column DestCol from DestRow on (dimY), through SetVal; any other Dim
    // copies nothing. Changed once (for every Dim); nothing for no vector.
    // The form without Dim is dimY.
    void CopyFromVec(TDims Dim, const TVector* VecSource, int Source1stElem, int SourceLastElem,
                     int DestCol, int DestRow);
    void CopyFromVec(const TVector* VecSource, int Source1stElem, int SourceLastElem, int DestCol,
                     int DestRow);
    // A validated column (row) range of row Row (column Col, clamped into the
    // matrix) into DestVec from element 1, cut to the vector's length; the
    // vector is cleared first. Nothing for no vector; this matrix fires nothing.
    void CopyRowToVec(TVector* DestVec, int Row, int FirstCol, int LastCol) const;
    void CopyColToVec(TVector* DestVec, int Col, int FirstRow, int LastRow) const;
    // The validated block into DestArray[c - LowCol][r - LowRow]. No event.
    void CopyToArray(TDouble2DArray& DestArray, int LowCol, int HighCol, int LowRow,
                     int HighRow) const;
    // SrcArray[i][j] to (Col + i, Row + j) through SetVal for j below the
    // length of the first inner array; a shorter inner array gives the cells
    // it has. No final event.
    void CopyFromArray(const TDouble2DArray& SrcArray, int Col, int Row);
    // Every cell RangeLow + u (RangeHigh - RangeLow), u = Random(), or
    // GRandom() StdDev + Mean, drawn columns outer, rows inner; Changed once.
    void FillRandomUniform(double RangeLow, double RangeHigh);
    void FillRandomGauss(double Mean, double StdDev);
    // Eight CRC-32 lanes over the cells' bytes, columns outer: 64 upper-case
    // hex digits.
    QString CRCofData() const;

    // =======================================================================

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
    // colRoom above Nc keeps room for more columns (see ReserveColumns).
    void AdoptCells(TCellBlock cells, int Nc, int Nr, std::ptrdiff_t stride = 0,
                    int colRoom = 0) noexcept;
    // Moves the cells into a new block of max(Nc, colRoom) columns of
    // `stride` cells each.
    void Reallocate(int Nc, int Nr, std::ptrdiff_t stride, int colRoom = 0);
    // Reallocate for a block that keeps its stride: resized in place.
    void ResizeBlock(int Nc, int Nr, int colRoom);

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
    int FColRoom = 1;                   // columns the block holds: max(FNCol, 1) or more
};

// ===========================================================================
// Singular value decomposition (Dud_matrix_svd.cpp): the routine behind
// SingValDecomp of the analysis unit and the spectral norm.

// Householder reduction to bidiagonal form and implicitly shifted QR: MatA
// (m rows, n columns, m >= n) = U x diag(W) x transposed V. MatA is overwritten
// with U (columns orthonormal), MatV (sized n x n by the caller) receives V and
// VecW (n elements, sized by the caller) the n singular values, unsorted;
// outputs that are too small keep only the cells that fit. Each output fires
// its Changed once. ProcStat grows by 1 per step of the four phases (4n
// steps), MathFeedBackProc is called after each, and AbortMathProc is polled
// after it. False on abort (MatA, MatV and VecW then unchanged), when a
// singular value has not converged within 30 rounds (the outputs then hold the
// result as it stands), for fewer rows than columns (nothing changed) and for
// a null argument.
bool MatrixSingValDecomp(TMatrix* MatA, TMatrix* MatV, TVector* VecW);

// ===========================================================================
// Products and threaded squaring: worker of TMatrix::Square.

// One worker of Square: computes tasks of ResMat := transposed SrcMat x
// SrcMat / Norm on a thread of its own. A task pairs a block of adjacent
// columns Column..LastColumn with the partner columns
// FirstPartner..LastPartner (FirstPartner >= Column): it writes the cells
// (c, i) with c in the block and i among the partners, i >= c; the tasks of a
// block together cover every i >= c, and no two tasks write the same cell.
// After each task the worker calls NextTask, which completes the shared
// bookkeeping (the worker that finishes a block's last task copies the block's
// cells to (i, c) and adds 1 per column of the block to ProcStat) and either
// loads the next task's fields and returns true or returns false. The worker
// owns neither matrix. Made idle ("suspended"), given its fields, then
// started with Start; when no task is left for it, it sets its finished flag
// (Terminated) and calls OnDone on its own thread. Square waits for every
// worker it started before it destroys any; the destructor's wait is the last
// resort for a worker nobody waited for.
class TMatSq1ColThread {
public:
    TMatSq1ColThread() = default;
    virtual ~TMatSq1ColThread();
    TMatSq1ColThread(const TMatSq1ColThread&) = delete;
    TMatSq1ColThread& operator=(const TMatSq1ColThread&) = delete;

    int Column = 1;                  // first column of the task's block, from 1
    double Norm = 1.0;               // divisor of every result cell
    const TMatrix* SrcMat = nullptr; // A, only read
    TMatrix* ResMat = nullptr;       // NrOfColumns x NrOfColumns of A; cells written
    int LastColumn = 1;              // last column of the block (adjacent)
    int FirstPartner = 1;            // partner columns of the task, from Column on
    int LastPartner = 1;
    std::function<bool(TMatSq1ColThread&)> NextTask; // after each task, on the worker's thread
    std::function<void()> OnDone;                    // called on the worker's thread when finished

    // Runs Execute on a new thread; a worker is started once.
    void Start();
    // Waits until the worker's thread has ended (at once when never started).
    void WaitFor();
    // True once the worker has finished its columns.
    bool Terminated() const { return FTerminated.load(std::memory_order_acquire); }

    // Test hook: called on the thread of Square each time it starts a worker,
    // with the worker slot (0 .. min(NThreads, NrOfColumns) - 1).
    static std::function<void(const TMatSq1ColThread& Worker, int Slot)> OnStartHook;
    // Test hook: called on the worker's own thread as it begins to run, before
    // its first task (a test holds the workers there to decide the order).
    static std::function<void(const TMatSq1ColThread& Worker)> OnRunHook;

protected:
    // The work: computes tasks into ResMat until NextTask returns false.
    virtual void Execute();

private:
    std::thread FThread;
    std::atomic<bool> FTerminated{false};
};

// ===========================================================================
// TIntMatrix: the matrix of 32-bit signed integers, addressed as Elem(column,
// row) from 1, dense or sparse from its construction on (only SparseToArray
// and ArrayToSparse change the form).
//
// Dense: one column-major block like TMatrix's, at least 1 x 1 cells even for
// 0 columns or rows. Sparse: the stored cells as (column, row, value) triples
// sorted by column, then row; a cell not stored reads 0, a stored one may hold
// 0. The bounding box encloses every stored cell (empty: low 2147483647, high
// 1) and every insertion sets the size to its upper corner. The list grows by
// AllocBy entries (its capacity as reported; the storage itself grows
// geometrically, so a list filled one cell at a time costs no copy per cell).
//
// Operations that read a dense matrix cell by cell read the stored cells of a
// sparse one and count the others as zeros; operations that write a dense
// matrix in place (Subtract, SMult, SAdd, the sorts, exchanges and mirrors,
// FillDiag) leave a sparse one alone and answer false where they answer.
// Integer sums and products wrap in 32 bits.
//
//   Dud_intmatrix_core.cpp   storage, access, size, forms, copies, filling,
//                            transposition, checksum
//   Dud_intmatrix_ops.cpp    statistics, searches, arithmetic, products, sorts
//   Dud_intmatrix_files.cpp  sparse file, XML element, binary file, text file,
//                            stream block

// One stored cell of the sparse form.
struct TSpMatElemInt {
    std::int32_t colidx;
    std::int32_t rowidx;
    std::int32_t value;
};
static_assert(sizeof(TSpMatElemInt) == 12);

class TIntMatrix : public TComponent {
    Q_OBJECT
public:
    // A dense 1 x 1 matrix holding 0.
    explicit TIntMatrix(QObject* AOwner = nullptr);
    // An empty sparse matrix (0 x 0) whose list grows by AllocBy entries (at
    // least 1).
    static TIntMatrix* CreateSparse(QObject* AOwner, int AllocBy);
    ~TIntMatrix() override;

    TNotifyEvent OnChange;
    TSortExchgEvent OnSortExchange;
    TOnPercentDoneEvent OnPercentDone;

    // --- Size and form ------------------------------------------------------

    int NrOfColumns() const { return FNCol; }
    int NrOfRows() const { return FNRow; }
    void SetNCols(int value);
    void SetNRows(int value);
    void SetNrOfColumns(int value) { SetNCols(value); }
    void SetNrOfRows(int value) { SetNRows(value); }
    bool IsSparse() const { return FIsSparse; }
    const QString& DataID() const { return FDataID; }
    void SetDataID(const QString& value) { FDataID = value; }

    // The same size: false, nothing happens. Dense: reallocated to Nc x Nr
    // (negative counts 0), cells inside both sizes kept, new ones 0, Changed,
    // true ("not enough memory on heap" with the size kept when the storage
    // cannot be had). Sparse: the size is set, the box clipped to it, the
    // cells beyond it removed; false and no event.
    bool Resize(int Nc, int Nr);
    // Resize, then Fill(0) only when Resize answered true.
    bool ResizeAndClear(int Nc, int Nr);
    void MakeValidColRange(int& LowCol, int& HighCol) const;
    void MakeValidRowRange(int& LowRow, int& HighRow) const;

    // Sparse to dense (size := the box's upper corner) and dense to sparse
    // (the non-zero cells, size kept); no event, nothing for the other form.
    void SparseToArray();
    void ArrayToSparse(int AllocBy);

    // --- Cells --------------------------------------------------------------

    // The cell (Nc, Nr); 0 outside a dense matrix and for cells a sparse one
    // does not store.
    std::int32_t GetVal(int Nc, int Nr) const;
    // Dense: stores and fires OnChange inside the size, ignores the rest.
    // Sparse: stores (or overwrites) any cell from (1, 1) on, 0 included,
    // widening the box and the size; fires OnChange.
    void SetVal(int Nc, int Nr, std::int32_t Value);
    std::int32_t Elem(int Nc, int Nr) const { return GetVal(Nc, Nr); }
    void SetElem(int Nc, int Nr, std::int32_t Value) { SetVal(Nc, Nr, Value); }

    // Sparse only: the stored cells in list order, their count, and the box.
    int SparseNumElem() const { return FSparseNumElem; }
    int SparseAllocated() const { return FNumAllocated; }
    int SparseAllocBy() const { return FAllocBy; }
    const TSpMatElemInt* SparseElems() const { return SpMat.data(); }
    int SparseLowCol() const { return FSparseLowCol; }
    int SparseHighCol() const { return FSparseHighCol; }
    int SparseLowRow() const { return FSparseLowRow; }
    int SparseHighRow() const { return FSparseHighRow; }

    // --- Events -------------------------------------------------------------

    void Changed() {
        if (OnChange)
            OnChange(this);
    }
    void SortExchange(std::uint8_t ExchgWhat, int index1, int index2, int first, int last) {
        if (OnSortExchange)
            OnSortExchange(this, ExchgWhat, index1, index2, first, last);
    }
    // Fires OnPercentDone with this matrix as the sender (Sender is ignored).
    void PercDone(TObject* Sender, int Percent) {
        (void)Sender;
        if (OnPercentDone)
            OnPercentDone(this, Percent);
    }

    // --- Copies, filling, transposition, checksum ---------------------------

    // A copy of a source of the same form (sparse: list, box, size, growth
    // step; dense: size and cells through SetVal); Changed. Nothing for no
    // source or one of the other form. DataID and handlers stay.
    void Clone(const TIntMatrix* MatSource);
    // The source block (bounds clamped into the source, put in order) to
    // DestCol, DestRow on through SetVal; Changed.
    void CopyFrom(const TIntMatrix* MatSource, int SourceColLo, int SourceRowLo, int SourceColHi,
                  int SourceRowHi, int DestCol, int DestRow);
    // SrcArray[i][j] to (Col + i, Row + j) through SetVal, j below the length
    // of the first inner array (a shorter inner array gives what it has).
    void CopyFromArray(const TInt2DArray& SrcArray, int Col, int Row);
    // The validated block into DestArray[c - LowCol][r - LowRow].
    void CopyToArray(TInt2DArray& DestArray, int LowCol, int HighCol, int LowRow,
                     int HighRow) const;
    // A row (column) range into DestVec from element 1, cut to its length
    // (the vector is cleared first). Nothing for no vector.
    void CopyRowToVec(TIntVector* DestVec, int Row, int FirstCol, int LastCol) const;
    void CopyColToVec(TIntVector* DestVec, int Col, int FirstRow, int LastRow) const;
    // Dense: every cell := value. Sparse: every stored cell := value, or for
    // 0 the list emptied (size kept). Changed.
    void Fill(std::int32_t value);
    // Dense: Elem(k, k) := value for k = 1..min(columns, rows), Changed.
    void FillDiag(std::int32_t value);
    // Exchanges columns and rows (sparse: list re-sorted by comb sort, no
    // reports); Changed; true.
    bool Transpose();
    // Four CRC-32 lanes over the cells in column-major order: 32 upper-case
    // hex digits (a sparse matrix: over its NrOfColumns x NrOfRows cells).
    QString CRCofData() const;

    // =======================================================================
    // Files and streams (Dud_intmatrix_files.cpp)

    // The sparse text file: "DUD_sparse_matrix", the cell count, the box's
    // columns and rows, then "[c,r]=v" per stored cell. A dense matrix writes
    // "this matrix is not a sparse matrix" and answers false; false too when
    // the file cannot be written (an older one stays).
    bool StoreSparseMat(const QString& FileName) const;
    // Adds the file's cells with SetVal (nothing is cleared). True when the
    // head is right and exactly the announced number of "[c,r]=v" lines
    // follow; false otherwise, the cells read kept.
    bool LoadSparseMat(const QString& FileName);

    // The XML element "matrix" as TMatrix's, cells as plain integers; a cell
    // is read with ScanDecimal (a fraction cut off).
    void WriteToXMLStream(QIODevice* OutStream, bool CreateHeader, const QString& DataID) const;
    void WriteToOpenXMLFile(TTextFile& F, bool CreateHeader, const QString& DataID) const;
    void SaveAsXMLFile(const QString& FName, const QString& DataID) const;
    bool ReadFromXMLStream(QIODevice* InStream, const QString& DataID);
    bool ReadFromOpenXMLFile(TTextFile& F, const QString& DataID);
    bool LoadFromXMLFile(const QString& FName, const QString& DataID);
    std::uint8_t ProcessXmlTag(TMatXmlTag Tag, const QString& Attributes, const QString& Contents);

    // The binary file of 4096-byte records, 1024 integers a data record;
    // OnPercentDone reports the cells written or read. LoadBinary checks the
    // header and the file's length before it changes the matrix and stores
    // every cell with SetVal; "binary matrix data has wrong format" for
    // reserved words other than 0, EInOutError for missing or short files.
    void SaveBinary(const QString& FName) const;
    void LoadBinary(const QString& FName);
    bool ReadBinaryHeader(const QString& FName, int& NrColumns, int& NrRows, QString& DataID) const;

    // The text file: "LoR HiR", "LoC HiC", then a line per row of "v " cells.
    bool StoreOnFile(int LoC, int LoR, int HiC, int HiR, const QString& FileName) const;
    bool LoadFromFile(const QString& FileName, bool AdjustMatrixSize);

    // The stream block: LoR, HiR, LoC, HiC and the cells (rows outer), each a
    // 4-byte little-endian integer.
    void SaveToStream(QBuffer*& OutStream, int LoC, int LoR, int HiC, int HiR) const;
    void SaveToStream(QIODevice* OutStream, int LoC, int LoR, int HiC, int HiR) const;
    bool LoadFromStream(QIODevice* InStream, bool AdjustMatrixSize);

    // =======================================================================
    // Operations (Dud_intmatrix_ops.cpp). Ranges: LowCol, LowRow, HighCol,
    // HighRow, except CountValues, CountMaskedZeros and Find (LowCol, HighCol,
    // LowRow, HighRow); validated with MakeValidColRange / MakeValidRowRange.

    int CountValues(int LowCol, int HighCol, int LowRow, int HighRow, int RangeLow,
                    int RangeHigh) const;
    int CountMaskedZeros(int LowCol, int HighCol, int LowRow, int HighRow,
                         std::uint32_t Bitmask) const;
    int Dichotomize(int Threshold, TBool2DArray& ResultArray) const;
    void MeanVec(TDims Dim, TVector* Means) const;
    std::int32_t Sum(int LoC, int LoR, int HiC, int HiR) const;
    std::int32_t Trace() const;
    void MeanVar(int LowCol, int LowRow, int HighCol, int HighRow, double& Mean,
                 double& Variance) const;
    double GeometricMean(int LowCol, int LowRow, int HighCol, int HighRow) const;
    double HarmonicMean(int LowCol, int LowRow, int HighCol, int HighRow) const;
    void SkewKurt(int LowCol, int LowRow, int HighCol, int HighRow, double& Skewness,
                  double& Kurtosis) const;
    void SkewKurtSample(int LowCol, int LowRow, int HighCol, int HighRow, double& Skewness,
                        double& Kurtosis) const;
    bool Quartiles(int LowCol, int LowRow, int HighCol, int HighRow, double& Q1, double& Q2,
                   double& Q3) const;
    double Percentile(double prob, int LowCol, int LowRow, int HighCol, int HighRow) const;
    double Percentile(double prob, int LowCol, int LowRow, int HighCol, int HighRow,
                      int SampleSize) const;
    // The first cell considered starts both; no cell: 2147483647 and
    // -2147483647. A sparse matrix considers only its stored cells.
    void MinMax(int LowCol, int LowRow, int HighCol, int HighRow, std::int32_t& Minimum,
                std::int32_t& Maximum) const;
    void Find(int LowCol, int HighCol, int LowRow, int HighRow, std::int32_t Value, int& ColIx,
              int& RowIx) const;
    // 0 when Col is not a column of the matrix.
    int FindInSortedColumn(int Col, bool ColIsAscending, std::int32_t Value) const;

    bool Add(const TIntMatrix* MatB);
    bool Subtract(const TIntMatrix* MatB);
    // False (nothing done) for a sparse matrix.
    bool SMult(std::int32_t Scalar);
    bool SAdd(std::int32_t Scalar);
    bool Multiply(const TIntMatrix* MatB, TIntMatrix* MatRes);
    bool MultiplyTransposed(const TIntMatrix* MatB, TIntMatrix* MatRes);
    bool TransposeAndMultiply(const TIntMatrix* MatB, TIntMatrix* MatRes);
    bool EMult(const TIntMatrix* MatB, TIntMatrix* MatRes);
    bool Multiply(const TIntVector* VecB, TIntVector* VecRes);
    bool TransposeAndMultiply(const TIntVector* VecB, TIntVector* VecRes);

    // As TMatrix's; an index outside the matrix (or a sparse matrix) does
    // nothing.
    void SortRows(int SortColIx, bool Ascending, int LowCol, int LowRow, int HighCol, int HighRow);
    void SortCols(int SortRowIx, bool Ascending, int LowCol, int LowRow, int HighCol, int HighRow);
    void ExchangeColumns(int c1, int c2);
    void ExchangeRows(int r1, int r2);
    void MirrorColumns();
    void MirrorRows();
    void EdgeVector(TOrientation Orient, TEdgeOp EdgeOp, TVector* DestVec) const;

private:
    TIntMatrix(QObject* AOwner, int AllocBy); // sparse

    // Dense storage helpers; indices from 1, no checks.
    std::int32_t* Column(int c) noexcept {
        return Mat.data() + static_cast<std::ptrdiff_t>(c - 1) * std::max(FNRow, 1);
    }
    const std::int32_t* Column(int c) const noexcept {
        return Mat.data() + static_cast<std::ptrdiff_t>(c - 1) * std::max(FNRow, 1);
    }
    std::int32_t& Cell(int c, int r) noexcept { return Column(c)[r - 1]; }
    std::int32_t Cell(int c, int r) const noexcept { return Column(c)[r - 1]; }
    bool IsCol(int c) const noexcept {
        return static_cast<unsigned>(c) - 1u < static_cast<unsigned>(FNCol);
    }
    bool IsRow(int r) const noexcept {
        return static_cast<unsigned>(r) - 1u < static_cast<unsigned>(FNRow);
    }
    bool Dense() const noexcept { return !FIsSparse && !Mat.empty(); }
    // A zeroed block of max(Nc, 1) x max(Nr, 1) cells ("not enough memory on
    // heap" when it cannot be had).
    std::vector<std::int32_t> AllocCells(int Nc, int Nr) const;
    // Sparse helpers: the first entry not below (Nc, Nr), or n; the list's
    // capacity made at least Count entries; the empty box.
    int SparseLookup(int Nc, int Nr) const noexcept;
    void SparseReserve(int Count);
    void ResetSparseBox() noexcept;
    // The stored cells of a validated block of a sparse matrix.
    template <class Visit>
    void ForStoredIn(int LowCol, int LowRow, int HighCol, int HighRow, Visit&& visit) const;
    // The cells of a validated block, columns outer (sparse: through GetVal's
    // rule, unstored cells 0), as doubles; and a dense copy of all cells.
    std::vector<double> BlockValues(int LowCol, int LowRow, int HighCol, int HighRow) const;
    std::vector<std::int32_t> DenseCopy() const;
    template <bool Ascending>
    void SortRowsBy(int SortColIx, int LowCol, int LowRow, int HighCol, int HighRow);
    template <bool Ascending>
    void SortColsBy(int SortRowIx, int LowCol, int LowRow, int HighCol, int HighRow);
    void WriteXmlLines(const std::function<void(const QString&)>& WriteLine, bool CreateHeader,
                       const QString& DataID) const;
    bool ReadXmlElement(dud_detail::TXmlSource& Source, const QString& DataID);
    template <class Cells> bool StoreProduct(TIntMatrix* MatRes, int Nc, int Nr, Cells&& cell);

    int FNCol = 1;
    int FNRow = 1;
    QString FDataID;
    bool FIsSparse = false;
    int FNumAllocated = 0;
    int FAllocBy = 1;
    int FSparseNumElem = 0;
    int FSparseLowCol = 2147483647;
    int FSparseHighCol = 1;
    int FSparseLowRow = 2147483647;
    int FSparseHighRow = 1;
    std::vector<TSpMatElemInt> SpMat; // sparse: entries 0..FSparseNumElem-1 in use
    std::vector<std::int32_t> Mat;    // dense: column-major, column stride max(FNRow, 1)
    dud_detail::TMatrixXmlState FXml; // XML reader state
};

// ===========================================================================
// TMat3D and TMat4D: three- and four-dimensional matrices of doubles.

namespace dud_detail {
// The cells of TMat3D and TMat4D: one zeroed block from the C heap.
struct TFreeCells {
    void operator()(double* p) const noexcept { std::free(p); }
};
using TNDCells = std::unique_ptr<double[], TFreeCells>;

// The counts announced by a TMat3D or TMat4D XML element being read (Dims of
// them: columns, rows, layers, time slots), whether its first cell has been
// met, and what the rest of the element can still stand for.
struct TMatNDXmlState {
    int Dims = 3;
    bool FirstCell = false;
    std::array<int, 4> Counts{1, 1, 1, 1};
    std::uint64_t BytesLeft = 0;
    bool Refused = false;
};
} // namespace dud_detail

// TMat3D: NrOfColumns x NrOfRows x NrOfLayers doubles, addressed as
// Elem(column, row, layer) from 1; every count is at least 1. The cells are
// one block with the layers innermost: the layers of a (column, row) pair
// are contiguous, the rows of a column follow one another, columns outermost.
// Reads outside give 0, writes outside are dropped. A range pair is validated
// by the rule of TMatrix ((0, 0) the whole axis, else clamped, then ordered;
// never empty). Not assignable (Assign raises EConvertError): Clone copies.
//
//   Dud_mat3d.cpp      storage, size, access, fills, search, statistics,
//                      layer copies, checksum
//   Dud_mat3d_xml.cpp  the XML element "matrix" of dim 3
class TMat3D : public TComponent {
    Q_OBJECT
public:
    // A 1 x 1 x 1 matrix holding 0, DataID empty.
    explicit TMat3D(QObject* AOwner = nullptr);
    ~TMat3D() override;

    TNotifyEvent OnChange;

    int NrOfColumns() const { return FNumX; }
    int NrOfRows() const { return FNumY; }
    int NrOfLayers() const { return FNumZ; }
    // Resize with the other counts kept; 0 or less is taken as 1.
    void SetNrOfColumns(int value) { Resize(std::max(value, 1), FNumY, FNumZ); }
    void SetNrOfRows(int value) { Resize(FNumX, std::max(value, 1), FNumZ); }
    void SetNrOfLayers(int value) { Resize(FNumX, FNumY, std::max(value, 1)); }
    const QString& DataID() const { return FDataID; }
    void SetDataID(const QString& value) { FDataID = value; }

    // The cell; 0 when an index lies outside its count.
    double GetVal(int Nx, int Ny, int Nz) const {
        return IsCell(Nx, Ny, Nz) ? Mat[CellIndex(Nx, Ny, Nz)] : 0.0;
    }
    // Stores the cell when inside, else nothing; never fires OnChange.
    void SetVal(int Nx, int Ny, int Nz, double Value) {
        if (IsCell(Nx, Ny, Nz))
            Mat[CellIndex(Nx, Ny, Nz)] = Value;
    }
    double Elem(int Nx, int Ny, int Nz) const { return GetVal(Nx, Ny, Nz); }
    void SetElem(int Nx, int Ny, int Nz, double Value) { SetVal(Nx, Ny, Nz, Value); }

    void Changed() {
        if (OnChange)
            OnChange(this);
    }
    void MakeValidColRange(int& LowCol, int& HighCol) const;
    void MakeValidRowRange(int& LowRow, int& HighRow) const;
    void MakeValidLayerRange(int& LowLayer, int& HighLayer) const;

    // Reshapes to Nc x Nr x Nl, keeping the cells inside both sizes, new ones
    // 0, then fires OnChange. Nothing for the same size or a count of 0 or
    // less. Raises EDudMatrixError "not enough memory on heap" with the size
    // kept when the cells cannot be had. Always true.
    bool Resize(int Nc, int Nr, int Nl);
    // Resize, then Fill(0).
    bool ResizeAndClear(int Nc, int Nr, int Nl);

    // Every cell := value (0 for NaN); fires nothing.
    void Fill(double value);
    // Cells (i, i, i) := value for i up to the smallest count; OnChange.
    void FillDiag(double value);
    // RangeLow + Random() (RangeHigh - RangeLow), or GRandom() StdDev + Mean,
    // drawn columns outer, then rows, layers inner; OnChange.
    void FillRandomUniform(double RangeLow, double RangeHigh);
    void FillRandomGauss(double Mean, double StdDev);

    // The cell of the block nearest to Value, the first met (columns outer,
    // rows, layers inner) on a tie.
    void Find(int LowCol, int HighCol, int LowRow, int HighRow, int LowLayer, int HighLayer,
              double Value, int& ColIx, int& RowIx, int& LayerIx) const;
    // The smallest and largest cell of the block (the first cell starts
    // both, so any value can win).
    void MinMax(int LowCol, int HighCol, int LowRow, int HighRow, int LowLayer, int HighLayer,
                double& Minimum, double& Maximum) const;
    // The cell at 0-based rank round(n prob / 100) (halves to even, at most
    // n - 1) of the ordered block; prob clamped into 0..100.
    double Percentile(double prob, int LowCol, int HighCol, int LowRow, int HighRow, int LowLayer,
                      int HighLayer) const;
    // The same from SampleSize cells drawn with replacement (the generator
    // reseeded from the clock); SampleSize 0 or at least the block's cells
    // gives the exact one. "not enough memory on heap" for a negative size.
    double Percentile(double prob, int LowCol, int HighCol, int LowRow, int HighRow, int LowLayer,
                      int HighLayer, int SampleSize) const;

    // Size and cells of MatSource (nothing for none); OnChange once. DataID
    // and handler stay.
    void Clone(const TMat3D* MatSource);
    // The validated block of one layer into DestMat, resized to the block,
    // through its SetVal. "specified layer beyond data range" for a layer
    // outside, before anything changes.
    void CopyLayerToMatrix(TMatrix* DestMat, int LowCol, int HighCol, int LowRow, int HighRow,
                           int Layer) const;
    // SrcMat's cells (c, r), c in SrcLowCol..SrcHighCol and r in
    // SrcLowRow..SrcHighRow (0 outside SrcMat), to column c - SrcLowCol +
    // LayLowCol, row r - SrcLowRow + LayLowRow of the layer, dropped outside.
    // Fires nothing; the layer error as above.
    void CopyMatrixToLayer(const TMatrix* SrcMat, int SrcLowCol, int SrcHighCol, int SrcLowRow,
                           int SrcHighRow, int Layer, int LayLowCol, int LayLowRow);
    // Eight CRC-32 lanes over the cells' bytes (columns outer, layers inner).
    QString CRCofData() const;

    // The XML element: the frame with dim 3, <numcols>, <numrows>,
    // <numplanes>, then <cell ix="X" iy="Y" iz="Z">V</cell> for every cell
    // unequal to 0 (layers outer, columns inner) and </matrix>; the id is
    // DataID, or this matrix's when empty. Nothing to a null stream.
    void WriteToXMLStream(QIODevice* OutStream, bool CreateHeader, const QString& DataID) const;
    void WriteToOpenXMLFile(TTextFile& F, bool CreateHeader, const QString& DataID) const;
    // Creates or replaces the file (declaration included); EInOutError when
    // it cannot be written.
    void SaveAsXMLFile(const QString& FName, const QString& DataID) const;
    // Reads the next element of dim 3 whose id is DataID (any when empty).
    // Not found: false, nothing changed. Found: DataID := its id in lower
    // case, the first cell (or the end of an element without cells) resizes
    // to the counts announced, listed cells are stored, and OnChange fires
    // once; true when </matrix> ends it, false at another tag or the end of
    // the data, keeping the cells read. A count the rest of the element
    // cannot stand for (more than its bytes or 1,024 for one count, or more
    // cells than the square of that) is refused before any cell: false, the
    // matrix as it was. Counts the element stands for but the heap cannot
    // hold raise "not enough memory on heap", the matrix as it was.
    bool ReadFromXMLStream(QIODevice* InStream, const QString& DataID);
    bool ReadFromOpenXMLFile(TTextFile& F, const QString& DataID);
    // ReadFromOpenXMLFile on the named file; every failure gives false.
    bool LoadFromXMLFile(const QString& FName, const QString& DataID);
    // One tag of an element being read: 0 go on, 1 the element has ended,
    // -1 stop.
    int ProcessXmlTag(TMatXmlTag Tag, const QString& Attributes, const QString& Contents);

private:
    bool IsCell(int Nx, int Ny, int Nz) const noexcept {
        return static_cast<unsigned>(Nx) - 1u < static_cast<unsigned>(FNumX) &&
               static_cast<unsigned>(Ny) - 1u < static_cast<unsigned>(FNumY) &&
               static_cast<unsigned>(Nz) - 1u < static_cast<unsigned>(FNumZ);
    }
    // Indices from 1, not checked.
    std::ptrdiff_t CellIndex(int Nx, int Ny, int Nz) const noexcept {
        return (static_cast<std::ptrdiff_t>(Nx - 1) * FNumY + (Ny - 1)) * FNumZ + (Nz - 1);
    }
    std::size_t CellCount() const noexcept {
        return static_cast<std::size_t>(FNumX) * static_cast<std::size_t>(FNumY) *
               static_cast<std::size_t>(FNumZ);
    }
    // The cells of a validated block, columns outer, layers inner.
    std::vector<double> BlockCells(int LowCol, int HighCol, int LowRow, int HighRow, int LowLayer,
                                   int HighLayer) const;
    void WriteXmlLines(const std::function<void(const QString&)>& WriteLine, bool CreateHeader,
                       const QString& DataID) const;
    bool ReadXmlElement(dud_detail::TXmlSource& Source, const QString& DataID);

    int FNumX = 1;
    int FNumY = 1;
    int FNumZ = 1;
    QString FDataID;
    dud_detail::TNDCells Mat; // FNumX x FNumY x FNumZ cells, layers innermost
    dud_detail::TMatNDXmlState FXml;
};

// The aggregates of TMat4D's layer aggregates.
enum TLayerAggregate : std::uint8_t { laMean, laMaximum, laMinimum, laStdDev };

// Fired by the 4-D binary file reader for every value it reads.
using TOnReadMat4DElementEvent =
    std::function<void(TObject* Sender, int ix, int iy, int il, int it, double Value)>;

// TMat4D: NrOfColumns x NrOfRows x NrOfLayers x NrOfTimeSlots doubles,
// addressed as Elem(column, row, layer, time slot) from 1; every count is at
// least 1. The cells are one block with the columns innermost: a row of one
// layer of one time slot is a contiguous run, then the rows of the layer, the
// layers of the time slot, the time slots outermost. Access and ranges follow
// TMat3D. Operations that walk the block for a value (statistics, searches)
// walk it in storage order; where the order of the cells matters (ties,
// random draws, checksums) the result is that of the order columns outer,
// then rows, layers, time slots inner.
//
//   Dud_mat4d_core.cpp   storage, size, access, fills, checksum, addressing,
//                        Assign and Clone
//   Dud_mat4d_stats.cpp  search, extremes, sums, moments, counts, percentiles
//   Dud_mat4d_copy.cpp   copies to and from arrays, matrices and 3-D matrices
//   Dud_mat4d_xml.cpp    the XML element "matrix" of dim 4
//   Dud_mat4d_binary.cpp the binary file of 4096-byte records
//   Dud_mat4d_reshape.cpp cut, resample, transpose and mirrors
//   Dud_mat4d_layers.cpp the layer aggregates, on worker threads
class TMat4D : public TComponent {
    Q_OBJECT
public:
    // A 1 x 1 x 1 x 1 matrix holding 0, DataID empty, no handlers.
    explicit TMat4D(QObject* AOwner = nullptr);
    ~TMat4D() override;

    TNotifyEvent OnChange;
    TOnPercentDoneEvent OnPercentDone;
    TOnReadMat4DElementEvent OnReadElement;

    int NrOfColumns() const { return FNumX; }
    int NrOfRows() const { return FNumY; }
    int NrOfLayers() const { return FNumZ; }
    int NrOfTimeSlots() const { return FNumT; }
    // Resize with the other counts kept; 0 or less is taken as 1.
    void SetNrOfColumns(int value) { Resize(std::max(value, 1), FNumY, FNumZ, FNumT); }
    void SetNrOfRows(int value) { Resize(FNumX, std::max(value, 1), FNumZ, FNumT); }
    void SetNrOfLayers(int value) { Resize(FNumX, FNumY, std::max(value, 1), FNumT); }
    void SetNrOfTimeSlots(int value) { Resize(FNumX, FNumY, FNumZ, std::max(value, 1)); }
    const QString& DataID() const { return FDataID; }
    void SetDataID(const QString& value) { FDataID = value; }

    double GetVal(int Nx, int Ny, int Nz, int Nt) const {
        return IsCell(Nx, Ny, Nz, Nt) ? Mat[CellIndex(Nx, Ny, Nz, Nt)] : 0.0;
    }
    // Stores the cell when inside, else nothing; never fires OnChange.
    void SetVal(int Nx, int Ny, int Nz, int Nt, double Value) {
        if (IsCell(Nx, Ny, Nz, Nt))
            Mat[CellIndex(Nx, Ny, Nz, Nt)] = Value;
    }
    double Elem(int Nx, int Ny, int Nz, int Nt) const { return GetVal(Nx, Ny, Nz, Nt); }
    void SetElem(int Nx, int Ny, int Nz, int Nt, double Value) { SetVal(Nx, Ny, Nz, Nt, Value); }

    void Changed() {
        if (OnChange)
            OnChange(this);
    }
    // OnPercentDone(this, Percent); Sender is not used. Reading operations
    // report through it too.
    void PercDone(TObject* Sender, int Percent) const {
        (void)Sender;
        if (OnPercentDone)
            OnPercentDone(const_cast<TMat4D*>(this), Percent);
    }
    // OnReadElement(this, ...); Sender is not used.
    void ReadElement(TObject* Sender, int ix, int iy, int il, int it, double Value) {
        (void)Sender;
        if (OnReadElement)
            OnReadElement(this, ix, iy, il, it, Value);
    }
    void MakeValidColRange(int& LowCol, int& HighCol) const;
    void MakeValidRowRange(int& LowRow, int& HighRow) const;
    void MakeValidLayerRange(int& LowLayer, int& HighLayer) const;
    void MakeValidTSlotRange(int& LowTimeSlot, int& HighTimeSlot) const;

    // Reshapes to Nc x Nr x Nl x Nt as TMat3D::Resize does; OnChange.
    bool Resize(int Nc, int Nr, int Nl, int Nt);
    bool ResizeAndClear(int Nc, int Nr, int Nl, int Nt);

    // Every cell := value (0 for NaN); OnChange.
    void Fill(double value);
    // Cells (i, i, i, i) up to the smallest count; OnChange.
    void FillDiag(double value);
    // Every cell of one layer in every time slot; nothing for a layer
    // outside; fires nothing.
    void FillLayer(int Layer, double value);
    // Drawn columns outer, then rows, layers, time slots inner; OnChange.
    void FillRandomUniform(double RangeLow, double RangeHigh);
    void FillRandomGauss(double Mean, double StdDev);

    // Block arguments: LowCol, HighCol, LowRow, HighRow, LowLayer, HighLayer,
    // LowTimeSlot, HighTimeSlot, each pair validated. MinMax, MeanVar, Sum and
    // SquaredSum advance ProcStat once per Trunc(c r / 100) + 1 (column,
    // row) pairs of the block.

    // The nearest cell, the first (columns outer ... time slots inner) on a tie.
    void Find(int LowCol, int HighCol, int LowRow, int HighRow, int LowLayer, int HighLayer,
              int LowTimeSlot, int HighTimeSlot, double Value, int& ColIx, int& RowIx, int& LayerIx,
              int& TimeSlotIx) const;
    // The first cell of the block starts both extremes.
    void MinMax(int LowCol, int HighCol, int LowRow, int HighRow, int LowLayer, int HighLayer,
                int LowTimeSlot, int HighTimeSlot, double& Minimum, double& Maximum) const;
    // Variance with n - 1 (1 for fewer than three cells, never negative).
    void MeanVar(int LowCol, int HighCol, int LowRow, int HighRow, int LowLayer, int HighLayer,
                 int LowTimeSlot, int HighTimeSlot, double& Mean, double& Variance) const;
    double Sum(int LowCol, int HighCol, int LowRow, int HighRow, int LowLayer, int HighLayer,
               int LowTimeSlot, int HighTimeSlot) const;
    double SquaredSum(int LowCol, int HighCol, int LowRow, int HighRow, int LowLayer, int HighLayer,
                      int LowTimeSlot, int HighTimeSlot) const;
    // The cells with RangeLow <= cell <= RangeHigh.
    int CountValues(int LowCol, int HighCol, int LowRow, int HighRow, int LowLayer, int HighLayer,
                    int LowTimeslot, int HighTimeslot, double RangeLow, double RangeHigh) const;
    // The cell at 0-based rank round(n prob / 100) (halves to even, at most
    // n - 1) of the ordered block, prob clamped into 0..100. A value met at
    // least 7 times among 15 random draws (else the smallest drawn) is
    // returned at once when the rank falls among its copies; otherwise the
    // rank is selected. "not enough memory on heap" when the work copy
    // cannot be had.
    double Percentile(double prob, int LowCol, int HighCol, int LowRow, int HighRow, int LowLayer,
                      int HighLayer, int LowTimeSlot, int HighTimeSlot) const;
    // From SampleSize cells drawn with replacement (the generator reseeded
    // from the clock); 0 or at least the block's cells gives the exact one;
    // a negative size raises "not enough memory on heap".
    double Percentile(double prob, int LowCol, int HighCol, int LowRow, int HighRow, int LowLayer,
                      int HighLayer, int LowTimeSlot, int HighTimeSlot, int SampleSize) const;

    // Eight CRC-32 lanes over the cells of the layers whose number is a
    // multiple of Sample (limited to NrOfLayers div 2, at least 1), columns
    // outer, then rows, layers, time slots inner; OnPercentDone reports the
    // (column, row) pairs done.
    QString CRCofData() const { return CRCofData(1); }
    QString CRCofData(int Sample) const;

    // The 0-based address of (ix, iy, il) in one time slot's block, layers
    // fastest, then columns, then rows; -1 for an index outside, -2 when
    // that block holds more than 2147483647 cells.
    int Lin3DAddr(int ix, int iy, int il) const;
    // The inverse of Lin3DAddr; false (outputs untouched) outside.
    bool ConvertLinTo3DAddr(int LinAddr, int& ix, int& iy, int& il) const;
    // The cells' size in mebibytes.
    double MemoryConsumed() const;

    // From a TMat4D: counts, DataID, cells and the three handlers; fires
    // nothing. Other sources raise EConvertError.
    void Assign(const TPersistent* Source) override;
    // Size and cells of MatSource (nothing for none), ProcStat per (column,
    // row) pair; OnChange once. DataID and handlers stay.
    void Clone(const TMat4D* MatSource);

    // =======================================================================
    // Copies and XML (Dud_mat4d_copy.cpp, Dud_mat4d_xml.cpp). Arrays are
    // indexed [column][row][layer] from 0. A TimeSlot outside 1..NrOfTimeSlots
    // raises "specified time slot beyond data range", a Layer outside
    // 1..NrOfLayers "specified layer beyond data range" (the layer is tested
    // first), before anything changes. Cells landing outside a destination
    // are dropped; array elements that are absent (a short or ragged array)
    // are skipped.

    // The validated source block of MatSource to (DestCol, DestRow,
    // DestLayer, DestTSlot) on; ProcStat per source (column, row) pair,
    // OnChange once. Nothing for no source. A block of this matrix itself is
    // read before it is written.
    void CopyFrom(const TMat4D* MatSource, int SrcLowCol, int SrcHighCol, int SrcLowRow,
                  int SrcHighRow, int SrcLowLayer, int SrcHighLayer, int SrcLowTSlot,
                  int SrcHighTSlot, int DestCol, int DestRow, int DestLayer, int DestTSlot);
    // The validated block of one time slot, block-relative from 0.
    void CopyTimeSlotToArray(TDouble3DArray& DestMat, int LowCol, int HighCol, int LowRow,
                             int HighRow, int LowLay, int HighLay, int TimeSlot) const;
    // The same into DestMat, resized to the block (its only event).
    void CopyTimeSlotToMat3D(TMat3D* DestMat, int LowCol, int HighCol, int LowRow, int HighRow,
                             int LowLay, int HighLay, int TimeSlot) const;
    // One layer's block into DestMat, resized to it, through its SetVal.
    void CopyLayerToMatrix(TMatrix* DestMat, int LowCol, int HighCol, int LowRow, int HighRow,
                           int Layer, int TimeSlot) const;
    void CopyLayerToArray(TDouble2DArray& DestArray, int LowCol, int HighCol, int LowRow,
                          int HighRow, int Layer, int TimeSlot) const;
    // SrcArray[i][j] to (Col + i, Row + j) of the layer. Fires nothing.
    void CopyArrayToLayer(const TDouble2DArray& SrcArray, int Col, int Row, int Layer,
                          int TimeSlot);
    // Src[i] to layer FirstLayer + i of (Col, Row), up to the last layer.
    // Raises, in this order, "specified column beyond data range", "specified
    // row beyond data range", the layer and the time-slot message.
    void Copy1DArrayToPixel(const TDoubleArray& Src, int Col, int Row, int FirstLayer,
                            int TimeSlot);
    // SrcMat's cells (c, r) of the block validated against this matrix's
    // counts (0 outside SrcMat) to column c - SrcLowCol + LayLowCol, row r -
    // SrcLowRow + LayLowRow of the layer. Fires nothing.
    void CopyMatrixToLayer(const TMatrix* SrcMat, int SrcLowCol, int SrcHighCol, int SrcLowRow,
                           int SrcHighRow, int Layer, int TimeSlot, int LayLowCol, int LayLowRow);
    // SrcMat's validated block to (DestCol, DestRow, DestLayer) on of the
    // time slot. Fires nothing.
    void CopyMat3DToTimeSlot(const TMat3D* SrcMat, int SrcLowCol, int SrcHighCol, int SrcLowRow,
                             int SrcHighRow, int SrcLowLay, int SrcHighLay, int TimeSlot,
                             int DestCol, int DestRow, int DestLayer);
    // For (i, j, k) of the block validated against this matrix's counts,
    // SrcMat[i - 1][j - 1][k - 1] to (i - SrcLowCol + DestCol, ...) of the
    // time slot. Fires nothing.
    void CopyArrayToTimeSlot(const TDouble3DArray& SrcMat, int SrcLowCol, int SrcHighCol,
                             int SrcLowRow, int SrcHighRow, int SrcLowLay, int SrcHighLay,
                             int TimeSlot, int DestCol, int DestRow, int DestLayer);

    // The XML element: the frame with dim 4 and vers 1.0, <numcols>,
    // <numrows>, <numplanes>, <numtimeslots>, then <cell ix="X" iy="Y" il="Z"
    // it="T">V</cell> for every cell unequal to 0 (time slots outer, columns
    // inner) and </matrix>; the id is DataID, or this matrix's when empty.
    void WriteToOpenXMLFile(TTextFile& F, bool CreateHeader, const QString& DataID) const;
    // Creates or replaces the file (declaration included); EInOutError when
    // it cannot be written.
    void SaveAsXMLFile(const QString& FName, const QString& DataID) const;
    // Reads the next element of dim 4 as TMat3D::ReadFromOpenXMLFile reads
    // one of dim 3 (the same bounds on the counts it believes).
    bool ReadFromOpenXMLFile(TTextFile& F, const QString& DataID);
    // ReadFromOpenXMLFile on the named file; every failure gives false.
    bool LoadFromXMLFile(const QString& FName, const QString& DataID);
    // One tag of an element being read: 0 go on, 1 the element has ended,
    // -1 stop.
    int ProcessXmlTag(TMatXmlTag Tag, const QString& Attributes, const QString& Contents);

    // =======================================================================
    // Binary file (Dud_mat4d_binary.cpp): a 4096-byte header record (NumX,
    // NumY, NumZ, NumT as 32-bit integers, then the identifier as a length
    // byte and 255 bytes), then the values of the stored time slots, columns
    // fastest, then rows, layers and slots, 512 to a 4096-byte record.
    // A selection TSlotStart..TSlotEnd of N slots (the matrix's for the
    // writers, the file's for the readers): a start beyond N, or an end below
    // a positive start, raises "specified time slot beyond data range";
    // otherwise a bound below 1 selects every slot, and the end is cut to N.
    // Files that cannot be created, opened, read or written raise EInOutError
    // (LoadBinary: see there). OnPercentDone reports the values moved.

    // Creates or replaces the file with the selected slots.
    void SaveBinary(const QString& FName, int TSlotStart, int TSlotEnd) const;
    // Appends the selected slots to a file of the same columns, rows and
    // layers ("X,Y,Z of matrices do not match" otherwise): the data records
    // first, the header's NumT last. Only an existing regular file is opened,
    // and in a shared sticky folder only the user's or the folder owner's
    // (the file gate's Update, RtlFileGate.h).
    void AppendToBinaryFile(const QString& FName, int TSlotStart, int TSlotEnd) const;
    // Resizes to the file's NumX x NumY x NumZ x the selected slots and reads
    // them; DataID := the file's identifier. A header count of 0 or less
    // raises "binary matrix data has wrong format"; a file too short for the
    // selection, or cells that cannot be had, "cannot resize, memory low"
    // (the read or memory failure nested beneath it); the matrix is unchanged
    // by any failure. OnChange fires when the size changed.
    void LoadBinary(const QString& FName, int TSlotStart, int TSlotEnd);
    // Passes every value of the selected slots to OnReadElement, it counted
    // from 1 at the first selected slot; the matrix is not changed.
    void ReadBinary(const QString& FName, int TSlotStart, int TSlotEnd);
    // The header's counts and identifier; false when NrLayers or NrTimeSlots
    // is 0 or less (a TMatrix file).
    bool ReadBinaryHeader(const QString& FName, int& NrColumns, int& NrRows, int& NrLayers,
                          int& NrTimeSlots, QString& DataID) const;
    // Layer Layer of file slot TSlot into the same layer and slot of this
    // matrix (not resized: values outside it are dropped; no event). A TSlot
    // outside the file's slots raises the time-slot message, then a Layer
    // outside the file's or this matrix's layers the layer message.
    void ReadLayer(const QString& FName, int Layer, int TSlot);
    // The same into Data, made NumX x NumY ([column - 1][row - 1]); Layer is
    // checked against the file only.
    void ReadLayer(const QString& FName, int Layer, int TSlot, TDouble2DArray& Data) const;

    // =======================================================================
    // Reshaping in place (Dud_mat4d_reshape.cpp); each ends with OnChange.

    // Keeps the validated block only. Cells that cannot be had raise
    // EOutOfMemory with the matrix unchanged. OnPercentDone reports.
    void Cut(int LowCol, int HighCol, int LowRow, int HighRow, int LowLayer, int HighLayer,
             int LowTimeslot, int HighTimeslot);
    // Every Div-th cell of each axis from Offset (taken modulo Div into
    // 0..Div - 1), or with Average the mean of each Div-long block (missing
    // cells past an axis' end count as 0). A Div below 1 raises
    // EDudMatrixError naming Resample; cells that cannot be had EOutOfMemory;
    // either with the matrix unchanged. OnPercentDone reports.
    void Resample(int XDiv, int XOffset, int YDiv, int YOffset, int ZDiv, int ZOffset, int TDiv,
                  int TOffset, bool Average);
    // Exchanges the column and row axes in every layer and time slot: true.
    // AbortMathProc, polled before each column, stops it: false, the matrix
    // unchanged and no event. "not enough memory on heap" when the work
    // cells cannot be had. OnPercentDone reports.
    bool Transpose();
    // Reverse one axis; ProcStat advances as the exchanges go.
    void MirrorColumns();
    void MirrorRows();
    void MirrorLayers();
    void MirrorTimeSlots();

    // =======================================================================
    // Layer aggregates (Dud_mat4d_layers.cpp): for every (column, row) of the
    // validated block, the mean, maximum, minimum or population standard
    // deviation of its cells over the selected layers and time slots (layer
    // by layer, slot by slot within a layer; sums in double), stored with
    // DestMat->SetVal at the block-relative position after DestMat is
    // resized to the block and filled with 0. Nothing for no DestMat.
    // NThreads 1 computes on the calling thread, advancing ProcStat once per
    // Trunc(c r / 100) + 1 positions; more share tiles (bands of whole rows,
    // or blocks of adjacent columns when there are few rows) among
    // min(NThreads, columns) TLayerAggregateThread workers, which compute
    // into buffers of their own and add to ProcStat their tiles' share of
    // 100; the calling thread stores each finished tile (so DestMat's
    // OnChange runs on it only) and calls MathFeedBackProc as they finish.
    // NThreads <= 0, and the overloads without it, use the processor count.
    // Results do not depend on the thread count.
    void MeanOfLayersToMatrix(TMatrix* DestMat, int LowCol, int HighCol, int LowRow, int HighRow,
                              int LowLayer, int HighLayer, int LowTimeSlot, int HighTimeSlot,
                              int NThreads);
    void MeanOfLayersToMatrix(TMatrix* DestMat, int LowCol, int HighCol, int LowRow, int HighRow,
                              int LowLayer, int HighLayer, int LowTimeSlot, int HighTimeSlot);
    // The extremes start from the first cell of each position.
    void MaximumOfLayersToMatrix(TMatrix* DestMat, int LowCol, int HighCol, int LowRow, int HighRow,
                                 int LowLayer, int HighLayer, int LowTimeSlot, int HighTimeSlot,
                                 int NThreads);
    void MaximumOfLayersToMatrix(TMatrix* DestMat, int LowCol, int HighCol, int LowRow, int HighRow,
                                 int LowLayer, int HighLayer, int LowTimeSlot, int HighTimeSlot);
    void MinimumOfLayersToMatrix(TMatrix* DestMat, int LowCol, int HighCol, int LowRow, int HighRow,
                                 int LowLayer, int HighLayer, int LowTimeSlot, int HighTimeSlot,
                                 int NThreads);
    void MinimumOfLayersToMatrix(TMatrix* DestMat, int LowCol, int HighCol, int LowRow, int HighRow,
                                 int LowLayer, int HighLayer, int LowTimeSlot, int HighTimeSlot);
    // Square root of max(0, q / n - (s / n)^2), s the sum and q the sum of
    // squares of the n cells.
    void StdDevOfLayersToMatrix(TMatrix* DestMat, int LowCol, int HighCol, int LowRow, int HighRow,
                                int LowLayer, int HighLayer, int LowTimeSlot, int HighTimeSlot,
                                int NThreads);
    void StdDevOfLayersToMatrix(TMatrix* DestMat, int LowCol, int HighCol, int LowRow, int HighRow,
                                int LowLayer, int HighLayer, int LowTimeSlot, int HighTimeSlot);

protected:
    void AssignTo(TPersistent* Dest) const override;

private:
    bool IsCell(int Nx, int Ny, int Nz, int Nt) const noexcept {
        return static_cast<unsigned>(Nx) - 1u < static_cast<unsigned>(FNumX) &&
               static_cast<unsigned>(Ny) - 1u < static_cast<unsigned>(FNumY) &&
               static_cast<unsigned>(Nz) - 1u < static_cast<unsigned>(FNumZ) &&
               static_cast<unsigned>(Nt) - 1u < static_cast<unsigned>(FNumT);
    }
    // Indices from 1, not checked. Row(y, z, t) is the first cell of that
    // row (column 1).
    std::ptrdiff_t RowIndex(int Ny, int Nz, int Nt) const noexcept {
        return ((static_cast<std::ptrdiff_t>(Nt - 1) * FNumZ + (Nz - 1)) * FNumY + (Ny - 1)) *
               FNumX;
    }
    std::ptrdiff_t CellIndex(int Nx, int Ny, int Nz, int Nt) const noexcept {
        return RowIndex(Ny, Nz, Nt) + (Nx - 1);
    }
    double* Row(int Ny, int Nz, int Nt) noexcept { return Mat.get() + RowIndex(Ny, Nz, Nt); }
    const double* Row(int Ny, int Nz, int Nt) const noexcept {
        return Mat.get() + RowIndex(Ny, Nz, Nt);
    }
    std::size_t CellCount() const noexcept {
        return static_cast<std::size_t>(FNumX) * static_cast<std::size_t>(FNumY) *
               static_cast<std::size_t>(FNumZ) * static_cast<std::size_t>(FNumT);
    }
    // A zeroed block of Nc x Nr x Nl x Nt cells ("not enough memory on heap"
    // when it cannot be had); AdoptCells installs it with its counts.
    dud_detail::TNDCells AllocCells(int Nc, int Nr, int Nl, int Nt) const;
    void AdoptCells(dud_detail::TNDCells Cells, int Nc, int Nr, int Nl, int Nt) noexcept;
    // Calls Visit(row pointer, first column, columns) for each row run of the
    // validated block in storage order, advancing ProcStat as the (column,
    // row) pairs of the block would.
    template <class TVisit>
    void ForBlockRows(int LowCol, int HighCol, int LowRow, int HighRow, int LowLayer, int HighLayer,
                      int LowTimeSlot, int HighTimeSlot, TVisit&& Visit) const;

    int FNumX = 1;
    int FNumY = 1;
    int FNumZ = 1;
    int FNumT = 1;
    QString FDataID;
    dud_detail::TNDCells Mat;        // FNumT x FNumZ x FNumY x FNumX cells, columns innermost
    dud_detail::TMatNDXmlState FXml; // the element being read
    bool ReadXmlElement(dud_detail::TXmlSource& Source, const QString& DataID);

    // The layer aggregates: the common frame, and the aggregates of columns
    // c0..c1 and rows LowRow..HighRow (validated) into Out, row by row, the
    // columns c0..c1 within a row.
    void LayersToMatrix(TLayerAggregate Kind, TMatrix* DestMat, int LowCol, int HighCol, int LowRow,
                        int HighRow, int LowLayer, int HighLayer, int LowTimeSlot, int HighTimeSlot,
                        int NThreads) const;
    void AggregateLayers(TLayerAggregate Kind, int c0, int c1, int LowRow, int HighRow,
                         int LowLayer, int HighLayer, int LowTimeSlot, int HighTimeSlot,
                         double* Out) const;
    friend class TLayerAggregateThread;
};

// One worker of the layer aggregates: computes tiles Column..LastColumn x
// FirstRow..LastRow of Mat's validated block (the bounds of the call) into
// Result (row by row, the tile's columns within a row) on a thread of its
// own. After each tile it calls NextTask, which hands Result in and either
// loads the next tile and returns true or returns false. Made idle, given
// its fields, then started with Start; when no block is left it sets its
// finished flag (Terminated) and calls OnDone on its own thread. The routine
// that starts workers waits for all it started before it destroys any; the
// destructor's wait is the last resort for a worker nobody waited for. The
// four aggregates have a class each.
class TLayerAggregateThread {
public:
    explicit TLayerAggregateThread(TLayerAggregate AKind) : Kind(AKind) {}
    virtual ~TLayerAggregateThread();
    TLayerAggregateThread(const TLayerAggregateThread&) = delete;
    TLayerAggregateThread& operator=(const TLayerAggregateThread&) = delete;

    const TLayerAggregate Kind;
    int Column = 1;     // first column of the tile, from 1
    int LastColumn = 1; // last column of the tile
    int FirstRow = 1;   // rows of the tile
    int LastRow = 1;
    const TMat4D* Mat = nullptr; // only read
    int LowCol = 1, HighCol = 1, LowRow = 1, HighRow = 1, LowLayer = 1, HighLayer = 1,
        LowTimeSlot = 1, HighTimeSlot = 1;
    std::vector<double> Result;
    std::function<bool(TLayerAggregateThread&)> NextTask; // on the worker's thread
    std::function<void()> OnDone;                         // on the worker's thread

    void Start();
    void WaitFor();
    bool Terminated() const { return FTerminated.load(std::memory_order_acquire); }

    // Test hook: called on the calling thread each time a worker is started,
    // with its slot (0 .. min(NThreads, columns) - 1).
    static std::function<void(const TLayerAggregateThread& Worker, int Slot)> OnStartHook;

protected:
    virtual void Execute();

private:
    std::thread FThread;
    std::atomic<bool> FTerminated{false};
};

class TMeanOfLayersThread : public TLayerAggregateThread {
public:
    TMeanOfLayersThread() : TLayerAggregateThread(laMean) {}
};
class TMaximumOfLayersThread : public TLayerAggregateThread {
public:
    TMaximumOfLayersThread() : TLayerAggregateThread(laMaximum) {}
};
class TMinimumOfLayersThread : public TLayerAggregateThread {
public:
    TMinimumOfLayersThread() : TLayerAggregateThread(laMinimum) {}
};
class TStdDevOfLayersThread : public TLayerAggregateThread {
public:
    TStdDevOfLayersThread() : TLayerAggregateThread(laStdDev) {}
};

// Layers of a TDouble3DArray and blocks of a TMatrix as two-level arrays. The
// bounds are 0-based array indices (1-based cells for CopyMatrixToArray) and
// are not validated: elements the arrays do not hold are skipped, and a high
// bound below its low bound gives an empty block.

// Src[i][j][k] to cell (i - LowFirst + 1, j - LowSecond + 1) of Dest, resized
// to the block, through its SetVal.
void CopyArr3DLayerToMatrix(const TDouble3DArray& Src, TMatrix* Dest, int LowFirst, int HighFirst,
                            int LowSecond, int HighSecond, int k);
// Dest[c - LowCol][r - LowRow] := Src.GetVal(c, r) (0 outside Src).
void CopyMatrixToArray(const TMatrix* Src, TDouble2DArray& Dest, int LowCol, int HighCol,
                       int LowRow, int HighRow);
// Dest[i - LowFirst][j - LowSecond] := Src[i][j][k] (0 where absent).
void CopyArr3DLayerToArr2D(const TDouble3DArray& Src, TDouble2DArray& Dest, int LowFirst,
                           int HighFirst, int LowSecond, int HighSecond, int k);
