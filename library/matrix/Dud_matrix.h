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
//   Dud_matrix_sort.cpp   row and column sorts, exchanges and mirrors
//   Dud_matrix_dist.cpp   distances of rows and distance matrices
//   Dud_matrix_products.cpp  products, element-wise product, sums and scalar forms
//   Dud_matrix_square.cpp    the cross-product of the columns (Square) and its workers

#include "Dud_base.h"

#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>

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
    // calling thread; more spread blocks of adjacent columns, handed out in
    // ascending order, over min(NThreads, NrOfColumns) TMatSq1ColThread
    // workers while the calling thread waits, calling MathFeedBackProc as they
    // progress; NThreads <= 0 means the processor count. The result is
    // identical for every thread count. ProcStat grows by 1 per column.
    // AbortMathProc is polled before each block of columns (one thread) or at
    // each wake-up of the waiting thread: once set, no further column is
    // started, every started worker is waited for, and the result is false;
    // MatRes then holds the finished columns and zeros or earlier contents
    // elsewhere. False also when MatRes is null.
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
    // Square's parts: the cells of columns c0..c1 (from 1) into Res, and the
    // coordination of the workers.
    void SquareColumns(TMatrix& Res, double Norm, int c0, int c1) const;
    bool SquareThreaded(TMatrix& Res, double Norm, int NThreads) const;
    friend class TMatSq1ColThread;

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

// ===========================================================================
// Products and threaded squaring: worker of TMatrix::Square.

// One worker of Square: computes the columns Column..LastColumn of
// ResMat := transposed SrcMat x SrcMat / Norm on a thread of its own, that is,
// for every such column c the cells (c, i) and (i, c) for i >= c, which no other
// worker writes. It owns neither matrix. Made idle ("suspended"), given its
// fields, then started with Start; when its columns are done it adds 1 per
// column to ProcStat, sets its finished flag (Terminated) and calls OnDone on
// its own thread. The destructor waits for a started worker to end.
class TMatSq1ColThread {
public:
    TMatSq1ColThread() = default;
    virtual ~TMatSq1ColThread();
    TMatSq1ColThread(const TMatSq1ColThread&) = delete;
    TMatSq1ColThread& operator=(const TMatSq1ColThread&) = delete;

    int Column = 1;                  // first column of the worker, from 1
    double Norm = 1.0;               // divisor of every result cell
    const TMatrix* SrcMat = nullptr; // A, only read
    TMatrix* ResMat = nullptr;       // NrOfColumns x NrOfColumns of A; cells written
    int LastColumn = 1;              // last column of the worker (adjacent block)
    std::function<void()> OnDone;    // called on the worker's thread when finished

    // Runs Execute on a new thread; a worker is started once.
    void Start();
    // Waits until the worker's thread has ended (at once when never started).
    void WaitFor();
    // True once the worker has finished its columns.
    bool Terminated() const { return FTerminated.load(std::memory_order_acquire); }

    // Test hook: called on the thread of Square each time it starts a worker,
    // with the worker slot (0 .. min(NThreads, NrOfColumns) - 1).
    static std::function<void(const TMatSq1ColThread& Worker, int Slot)> OnStartHook;

protected:
    // The work: computes the worker's columns into ResMat.
    virtual void Execute();

private:
    std::thread FThread;
    std::atomic<bool> FTerminated{false};
};
