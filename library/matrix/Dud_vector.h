#pragma once
// Dud_vector: TVector and TIntVector, the library's one-dimensional containers
// of doubles and of 32-bit integers, with elements numbered from 1.
//
// Both classes share one implementation, TVectorBase<T>: storage, element
// access, events, copies, checksum, stream block, text file, arithmetic,
// search, statistics and sorting. What differs between the two is explicit in
// the derived classes and in the element-type rules of TVectorBase:
//   - integer sums and products (Sum, DotProduct, Correlate, SMult and the
//     squares inside Leng, EuclideanDistance and PearsonCorrCoeff) wrap in
//     32 bits; statistics convert the elements to double;
//   - TVector's stream block holds 10-byte extended reals, TIntVector's 4-byte
//     integers; TVector's text file has a Precision, TIntVector's plain
//     decimals (and reads reals, rounding halves to even);
//   - Histogram: TVector refuses a bad bin count with false, TIntVector raises.
//
// Common rules. Indices outside 1..NrOfElem read 0 and ignore writes. A range
// (LowElem, HighElem) is made valid by MakeValidElemRange: (0, 0) is the whole
// vector, otherwise each bound is clamped into 1..NrOfElem and the two are
// swapped when reversed. A missing operand (null pointer) makes an operation
// do nothing or give 0. File operations never raise: they answer false.
// Every mutating operation ends with Changed() unless its comment says
// otherwise.
//
// Implementation by concern:
//   Dud_vector_core.cpp    storage, size, element access, events, copies, filling, checksum
//   Dud_vector_files.cpp   stream block and text file
//   Dud_vector_arith.cpp   element-wise arithmetic, products, lengths, searches
//   Dud_vector_stats.cpp   extremes, moments, quantiles, sorting, histogram, integration

#include "Dud_base.h"

#include <QString>

#include <cstdint>
#include <cstdlib>
#include <memory>

class QBuffer;
class QIODevice;
class TIntVector;

// Rules of TVector::Integrate.
enum TIntegMethod : std::uint8_t { imSimple, imTrapezoidal, imSimpson };

// ---------------------------------------------------------------------------

template <class T> class TVectorBase : public TComponent {
public:
    // The elements' type: double for TVector, std::int32_t for TIntVector.
    using TElem = T;
    using TElemArray = std::vector<T>;

    // One element holding 0; IsEmpty true; no handlers. Raises EDudVectorError
    // "not enough memory on heap" when the element cannot be allocated.
    explicit TVectorBase(QObject* AOwner = nullptr);
    ~TVectorBase() override;

    // Events. OnChange fires through Changed; OnSortExchange reports each
    // exchange of SortElems as (0, i, j, 0, 0).
    TNotifyEvent OnChange;
    TSortExchgEvent OnSortExchange;

    // --- Size and elements -------------------------------------------------

    // The number of elements, 1 or more.
    int NrOfElem() const { return FNElem; }
    // Resize(NE) when NE > 0 and NE differs from NrOfElem; anything else is ignored.
    void SetNrOfElem(int NE);
    // NE equal to NrOfElem: true, nothing happens. NE < 1: false, nothing
    // changes. Otherwise keeps the first min(old, NE) elements, new ones hold 0,
    // fires OnChange and returns true; IsEmpty is left alone. Raises
    // EDudVectorError "not enough memory" (size unchanged) when the storage
    // cannot be had.
    bool Resize(int NE);

    // Element i; 0 outside 1..NrOfElem.
    T GetVal(int Elem) const { return IsElem(Elem) ? FVec[Elem - 1] : T(0); }
    // Stores, clears IsEmpty and fires OnChange; an index outside 1..NrOfElem
    // is ignored (no store, no event).
    void SetVal(int Elem, T Value) {
        if (!IsElem(Elem))
            return;
        FVec[Elem - 1] = Value;
        FIsEmpty = false;
        Changed();
    }
    T Elem(int i) const { return GetVal(i); }
    void SetElem(int i, T Value) { SetVal(i, Value); }

    // True after construction and Clear, false once a value was stored
    // (SetVal, Fill, the random fills, Clone, loads); a plain flag otherwise.
    bool IsEmpty() const { return FIsEmpty; }
    void SetIsEmpty(bool value) { FIsEmpty = value; }

    // (0, 0) becomes (1, NrOfElem); otherwise each bound is clamped into
    // 1..NrOfElem and the two are swapped when HighElem < LowElem. The result
    // covers at least one element.
    void MakeValidElemRange(int& LowElem, int& HighElem) const;

    // --- Events ------------------------------------------------------------

    void Changed() {
        if (OnChange)
            OnChange(this);
    }
    void SortExchange(std::uint8_t ExchgWhat, int index1, int index2, int first, int last) {
        if (OnSortExchange)
            OnSortExchange(this, ExchgWhat, index1, index2, first, last);
    }

    // --- Copies and filling --------------------------------------------------

    // From a vector of the same class: size, IsEmpty, elements and both event
    // handlers; fires nothing. Other sources raise EConvertError.
    void Assign(const TPersistent* Source) override;
    // Takes the size and the elements of VecSource, each through SetVal (so
    // OnChange fires per element), then Changed once more; handlers are kept.
    void Clone(const TVectorBase* VecSource);
    // Copies source elements SourceElemLo..SourceElemHi (each clamped into the
    // source, swapped when reversed; (0, 0) is element 1 alone) through SetVal
    // to DestElem onwards; positions beyond this vector are dropped. Changed.
    void CopyFrom(const TVectorBase* VecSource, int SourceElemLo, int SourceElemHi, int DestElem);
    // DestArray := the elements of the validated range (0-based). No event.
    void CopyToArray(TElemArray& DestArray, int LowElem, int HighElem) const;
    // SetVal(Elem + i, SrcArray[i]) for every i: OnChange fires per stored
    // element, positions outside the vector are dropped; no final event.
    void CopyFromArray(const TElemArray& SrcArray, int Elem);
    // Every element := value; IsEmpty false; Changed.
    void Fill(T value);
    // Every element := 0; IsEmpty true; Changed.
    void Clear();

    // CRC-32 of each byte lane of the elements' little-endian images: byte k of
    // every element advances register k (start $FFFFFFFF, final inversion);
    // the registers in order as 8 upper-case hex digits each (64 characters for
    // TVector, 32 for TIntVector). Equal contents give equal texts.
    QString CRCofData() const;

    // --- Stream block (Dud_vector_files.cpp) -------------------------------

    // Writes LowElem, HighElem (validated) and the elements of that range at
    // the stream's position: TVector as 10-byte extended reals, TIntVector as
    // 4-byte little-endian integers; no header, no trailer. The memory-stream
    // form creates an open QBuffer (owned by the caller) when OutStream is
    // null; the device form does nothing without a stream. A failing write
    // raises EWriteError "Stream write error".
    void SaveToStream(QBuffer*& OutStream, int LowElem, int HighElem) const;
    void SaveToStream(QIODevice* OutStream, int LowElem, int HighElem) const;
    // Reads such a block. No stream or a bound that cannot be read: false,
    // nothing changes, no event. Otherwise resizes to HighElem when
    // AdjustVectorSize (a HighElem below 1 keeps the size); a vector shorter
    // than HighElem reads no element and answers false; else the elements are
    // stored through SetVal (indices below 1 skipped) until the first read that
    // fails, which makes the result false. OnChange fires once at the end in
    // every case where both bounds were read.
    bool LoadFromStream(QIODevice* InStream, bool AdjustVectorSize);

    // --- Text file (Dud_vector_files.cpp) ----------------------------------

    // Reads a text file of the form "low high" followed by the values (any
    // blanks and line ends between numbers). AdjustVectorSize resizes to high
    // first. A vector shorter than high stays unchanged and the result is
    // false; otherwise the values low..high are stored through SetVal, a token
    // that is no number is skipped (its element keeps its value), and a file
    // that ends early answers false, keeping what was read. OnChange fires
    // once when the bounds were read; a missing file or unreadable bounds give
    // false without event. TIntVector rounds each value, halves to even.
    bool LoadFromFile(const QString& FileName, bool AdjustVectorSize);

    // --- Arithmetic and search (Dud_vector_arith.cpp) ------------------------

    // Element-wise sum and difference, in place. Raises EDudVectorError
    // "vectors have different dimensions" (this vector unchanged) when the
    // lengths differ. Changed.
    void Add(const TVectorBase* OtherVec);
    void Subtract(const TVectorBase* OtherVec);
    // Every element times scalar; Changed.
    void SMult(T scalar);
    // Every element := its absolute value (an integer -2^31 stays); Changed.
    void AbsVal();
    // Sum of the products in index order; raises "vectors have different
    // dimensions" when the lengths differ.
    T DotProduct(const TVectorBase* OtherVec) const;
    // The Euclidean length: the square root of the sum of squares.
    double CalcVecLeng() const;
    double Leng() const { return CalcVecLeng(); }
    // Raises EDudVectorError "EuclideanDistance: dimensions of vectors do not
    // match" when the lengths differ.
    double EuclideanDistance(const TVectorBase* OtherVec) const;
    // Sum over i = 1..NrOfElem of element i times OtherVec's element
    // i + ElemShift (0 outside the other vector); not normalised.
    T Correlate(const TVectorBase* OtherVec, int ElemShift) const;
    // Index of the element nearest to value in the validated range, the first
    // of equally near ones; 0 when none is nearer than 1.7e308.
    int Find(int LowElem, int HighElem, T value) const;
    // Bisection over a vector sorted ascending (or descending): the index of an
    // element equal to Value, else of the nearer of the two last bracketing
    // elements (a tie goes to the higher index).
    int FindInSortedVector(bool Ascending, T Value) const;

    // --- Statistics (Dud_vector_stats.cpp) -----------------------------------

    // Extremes of the validated range and the index of their first
    // occurrence; the range's first element starts both.
    void MinMax(int LowElem, int HighElem, T& Minimum, T& Maximum) const;
    void MinMax(int LowElem, int HighElem, T& Minimum, T& Maximum, int& MinIx, int& MaxIx) const;
    // Sum of the validated range in index order.
    T Sum(int LowElem, int HighElem) const;
    // Mean and sample variance of the validated range; the variance is 1 for
    // fewer than three values and never negative.
    void MeanVar(int LowElem, int HighElem, double& Mean, double& Variance) const;
    // exp of the mean logarithm; 0 when a value is 0. Raises EDudVectorError
    // "negative argument passed to GeometricMean" on a negative value.
    double GeometricMean(int LowElem, int HighElem) const;
    // n / sum(1/x). Raises EDudVectorError "negative or zero argument passed
    // to HarmonicMean" on a value <= 0.
    double HarmonicMean(int LowElem, int HighElem) const;
    // Skewness and excess kurtosis of the validated range (0 and 0 for fewer
    // than four values); SkewKurtSample with the small-sample corrections.
    // SkewKurtIntern is their common step and also returns the number of values.
    void SkewKurt(int LowElem, int HighElem, double& Skewness, double& Kurtosis) const;
    void SkewKurtSample(int LowElem, int HighElem, double& Skewness, double& Kurtosis) const;
    void SkewKurtIntern(int LowElem, int HighElem, double& Skewness, double& Kurtosis,
                        int& NumData) const;
    // The value of the longest run of equal values in sorted order; among runs
    // of equal length the smallest value.
    T Mode(int LowElem, int HighElem) const;
    // Quartiles of the validated range at the positions (n + 1) / 4, (n + 1) / 2
    // and 3 (n + 1) / 4 of the sorted values, interpolated linearly and clamped
    // to the extremes. Always true. Raises EDudVectorError "not enough memory
    // on heap" when the working copy cannot be allocated.
    bool Quartiles(int LowElem, int HighElem, double& Q1, double& Q2, double& Q3) const;
    // The prob-th percentile (prob clamped into 0..100) of the validated range,
    // interpolated at prob (n - 1) / 100 of the sorted values (0-based).
    double Percentile(double prob, int LowElem, int HighElem) const;
    // Pearson correlation with OtherVec; 0 when the lengths differ, for fewer
    // than two elements, or when either vector is constant.
    double PearsonCorrCoeff(const TVectorBase* OtherVec) const;

    // --- Ordering (Dud_vector_stats.cpp) -------------------------------------

    // Comb sort of elements RangeFirst..RangeLast ((0, 0) is the whole vector;
    // reversed bounds are swapped, then clamped). Every exchange of elements i
    // and j is reported as SortExchange(0, i, j, 0, 0). A range of one element
    // returns at once without event; otherwise Changed at the end.
    void SortElems(bool Ascending, int RangeFirst, int RangeLast);
    // Reverses the order of the elements; Changed.
    void Mirror();
    // Reseeds the run time's random generator from the clock and makes
    // NrOfElem random exchanges. No OnChange, no exchange reports.
    void ShuffleElems();

protected:
    void AssignTo(TPersistent* Dest) const override;

    bool IsElem(int i) const noexcept {
        return static_cast<unsigned>(i) - 1u < static_cast<unsigned>(FNElem);
    }
    T* Data() noexcept { return FVec.get(); }
    const T* Data() const noexcept { return FVec.get(); }

    // Writes the text file: "FirstElem LastElem" (reversed bounds swapped,
    // then clamped into 1..NrOfElem), then one line per element as Format
    // gives it. The file is written under a temporary name and replaces
    // FileName only when complete; false when anything failed.
    bool StoreLines(int FirstElem, int LastElem, const QString& FileName,
                    const std::function<QString(T)>& Format) const;
    // The working copy of the validated range for the quantiles; raises
    // "not enough memory on heap" when it cannot be had.
    std::vector<double> RangeAsDoubles(int LowElem, int HighElem) const;

private:
    // this := op(this, OtherVec) element by element, with the null and length
    // rules of Add and Subtract.
    template <class Op> void CombineWith(const TVectorBase* OtherVec, Op op);

    struct TFree {
        void operator()(T* p) const noexcept { std::free(p); }
    };
    using TStore = std::unique_ptr<T[], TFree>;
    // A zeroed block of n elements, or null when it cannot be had.
    static TStore Allocate(int n);

    int FNElem = 0;
    bool FIsEmpty = true;
    TStore FVec;
};

// ---------------------------------------------------------------------------

class TVector : public TVectorBase<double> {
    Q_OBJECT
public:
    explicit TVector(QObject* AOwner = nullptr);
    ~TVector() override;

    // The writer of NrOfElem.
    void SetVecSize(int NE) { SetNrOfElem(NE); }

    // Rescales to the Euclidean length L; Changed. Raises EDudVectorError
    // "vector has zero length" when the vector is all zeros.
    void SetVecLeng(double L);
    void SetLeng(double L) { SetVecLeng(L); }

    // element := RangeLow + r (RangeHigh - RangeLow), r uniform in [0, 1) from
    // the run time's generator (not reseeded); IsEmpty false; Changed.
    void FillRandomUniform(double RangeLow, double RangeHigh);
    // element := GRandom() * StdDev + Mean; IsEmpty false; Changed.
    void FillRandomGauss(double Mean, double StdDev);

    // --- Text file (Dud_vector_files.cpp) ----------------------------------

    // Writes "FirstElem LastElem" and one value a line (CR LF). Precision
    // below -2 acts as 2, above 20 as 20; 0..20 are that many decimals without
    // padding, -1 and -2 the exponent forms of width 13 and 26. False when the
    // file could not be written completely (the previous file is then kept).
    bool StoreOnFile(int FirstElem, int LastElem, int Precision, const QString& FileName) const;
    using TVectorBase<double>::LoadFromFile;
    // AutoDetect false: LoadFromFile(FileName, AdjustVectorSize). AutoDetect
    // true reads a plain list of numbers: the number of lines holding a digit
    // is the count (resized to when AdjustVectorSize), then NrOfElem numbers
    // are read into elements 1, 2, ... in order; tokens that are no number are
    // passed over, and elements left when the file ends receive 0. True once
    // the file was read; OnChange fires at the end.
    bool LoadFromFile(const QString& FileName, bool AdjustVectorSize, bool AutoDetect);

    // --- Statistics that change the vector (Dud_vector_stats.cpp) -----------

    // Subtracts the mean of the whole vector and returns it; no event.
    double MeanCenter();
    // mean and stddev (the square root of MeanVar's variance) of the whole
    // vector; when stddev > 0 every x becomes (x - mean) / stddev. No event.
    void Standardize(double& mean, double& stddev);
    // Median and QuantDiff = |Median - Percentile(RefQuant)|; when QuantDiff > 0
    // every x becomes (x - Median) / QuantDiff. No event.
    void QNormalize(double RefQuant, double& Median, double& QuantDiff);

    // Counts elements FirstElem..LastElem (not validated: indices outside
    // read 0) into bins of BinWidth from FirstBin: bin b covers
    // [FirstBin + (b-1) BinWidth, FirstBin + b BinWidth), there are
    // round(|LastBin - FirstBin| / BinWidth) + 1 of them. Values below FirstBin
    // count as Underflow, values beyond the last bin or at or above
    // LastBin + BinWidth as Overflow; NaN counts nowhere. Histo is resized and
    // cleared (its OnChange fires), each count is stored through its SetVal;
    // MaxCnt is the largest count. False, and nothing changes, when
    // BinWidth <= 0, the bin count exceeds 500 or Histo is null.
    bool Histogram(int FirstElem, int LastElem, double FirstBin, double LastBin, double BinWidth,
                   TIntVector* Histo, int& Underflow, int& Overflow, int& MaxCnt) const;

    // The integral of the samples (element i at abscissa i) from BoundLow to
    // BoundHigh (each clamped into [1, NrOfElem], swapped when reversed), by
    // the mean of the inside samples times the width (imSimple), trapezoids,
    // or Simpson-type rules by the number of inside samples; the partial
    // intervals at the ends are trapezoids on interpolated values.
    double Integrate(double BoundLow, double BoundHigh, TIntegMethod Method) const;
};

// ---------------------------------------------------------------------------

class TIntVector : public TVectorBase<std::int32_t> {
    Q_OBJECT
public:
    explicit TIntVector(QObject* AOwner = nullptr);
    ~TIntVector() override;

    // The writer of NrOfElem.
    void SetIntVecSize(int NE) { SetNrOfElem(NE); }

    // The first index of the validated range whose element equals value; 0
    // when there is none.
    int FindExact(int LowElem, int HighElem, std::int32_t value) const;

    // Writes "FirstElem LastElem" and one plain decimal a line (CR LF); false
    // when the file could not be written completely (the previous file is
    // then kept).
    bool StoreOnFile(int FirstElem, int LastElem, const QString& FileName) const;

    // Counts elements FirstElem..LastElem (not validated) into
    // |LastBin - FirstBin| div BinWidth + 1 bins of BinWidth from FirstBin
    // (BinWidth <= 0 acts as 1). Values below FirstBin count as Underflow,
    // values beyond the last bin as Overflow. Histo is resized and cleared,
    // counts stored through its SetVal; MaxCnt is the largest count. Raises
    // EDudVectorError with the name "<Name>.Histogram" and "invalid number of
    // bins" when there would be more than 500 bins; false without Histo.
    bool Histogram(int FirstElem, int LastElem, std::int32_t FirstBin, std::int32_t LastBin,
                   std::int32_t BinWidth, TIntVector* Histo, int& Underflow, int& Overflow,
                   int& MaxCnt) const;
};

extern template class TVectorBase<double>;
extern template class TVectorBase<std::int32_t>;
