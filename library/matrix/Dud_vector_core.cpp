// TVector and TIntVector core: storage, size, element access, ranges, copies,
// filling and the data checksum.

#include "Dud_vector.h"
#include "Dud_vector_detail.h"

#include "Dud_crc_detail.h"
#include "Dud_range_detail.h"

#include "Dud_dstruct.h"
#include "Dud_math1.h"
#include "RtlRandom.h"

#include <algorithm>
#include <array>
#include <cstring>

void* (*dud_detail::VectorCalloc)(std::size_t count, std::size_t size) = std::calloc;

// ---------------------------------------------------------------------------
// Storage and size

template <class T> typename TVectorBase<T>::TStore TVectorBase<T>::Allocate(int n) {
    return TStore(
        static_cast<T*>(dud_detail::VectorCalloc(static_cast<std::size_t>(n), sizeof(T))));
}

template <class T> TVectorBase<T>::TVectorBase(QObject* AOwner) : TComponent(AOwner) {
    FVec = Allocate(1);
    if (!FVec)
        throw EDudVectorError(ComponentMessage(QStringLiteral("not enough memory on heap")));
    FNElem = 1;
}

template <class T> TVectorBase<T>::~TVectorBase() = default;

template <class T> void TVectorBase<T>::SetNrOfElem(int NE) {
    if (NE > 0 && NE != FNElem)
        Resize(NE);
}

template <class T> bool TVectorBase<T>::Resize(int NE) {
    if (NE == FNElem)
        return true;
    if (NE < 1)
        return false;
    // A fresh zeroed block: new elements cost no clearing pass.
    TStore block = Allocate(NE);
    if (!block)
        throw EDudVectorError(ComponentMessage(QStringLiteral("not enough memory")));
    std::memcpy(block.get(), FVec.get(),
                sizeof(T) * static_cast<std::size_t>(std::min(NE, FNElem)));
    FVec = std::move(block);
    FNElem = NE;
    Changed();
    return true;
}

template <class T> void TVectorBase<T>::MakeValidElemRange(int& LowElem, int& HighElem) const {
    dud_detail::ValidateRange(LowElem, HighElem, FNElem);
}

// ---------------------------------------------------------------------------
// Copies

template <class T> void TVectorBase<T>::Assign(const TPersistent* Source) {
    const auto* src = dynamic_cast<const TVectorBase*>(Source);
    if (src == nullptr) {
        TPersistent::Assign(Source);
        return;
    }
    if (src == this)
        return;
    if (src->FNElem != FNElem) {
        TStore block = Allocate(src->FNElem);
        if (!block)
            throw EDudVectorError(ComponentMessage(QStringLiteral("not enough memory")));
        FVec = std::move(block);
        FNElem = src->FNElem;
    }
    std::memcpy(FVec.get(), src->FVec.get(), sizeof(T) * static_cast<std::size_t>(FNElem));
    FIsEmpty = src->FIsEmpty;
    OnChange = src->OnChange;
    OnSortExchange = src->OnSortExchange;
}

template <class T> void TVectorBase<T>::AssignTo(TPersistent* Dest) const {
    // Only a vector of this very class takes the copy (a TIntVector is no TVector).
    if (auto* dest = dynamic_cast<TVectorBase*>(Dest)) {
        dest->Assign(this);
        return;
    }
    TPersistent::AssignTo(Dest);
}

template <class T> void TVectorBase<T>::Clone(const TVectorBase* VecSource) {
    if (VecSource == nullptr)
        return;
    Resize(VecSource->FNElem);
    if (OnChange) {
        // Every element is a SetVal and fires the handler; the checked
        // accessors stay safe whatever the handler does meanwhile.
        for (int i = 1; i <= VecSource->FNElem; ++i)
            SetVal(i, VecSource->GetVal(i));
    } else if (VecSource != this) {
        std::memcpy(FVec.get(), VecSource->FVec.get(),
                    sizeof(T) * static_cast<std::size_t>(FNElem));
        FIsEmpty = false;
    } else {
        FIsEmpty = false;
    }
    Changed();
}

template <class T>
void TVectorBase<T>::CopyFrom(const TVectorBase* VecSource, int SourceElemLo, int SourceElemHi,
                              int DestElem) {
    if (VecSource == nullptr)
        return;
    int lo = std::clamp(SourceElemLo, 1, VecSource->FNElem);
    int hi = std::clamp(SourceElemHi, 1, VecSource->FNElem);
    if (hi < lo)
        std::swap(lo, hi);
    // In index order, element by element, as the copy is defined (a vector
    // copying into itself sees the values it has already moved).
    for (int k = lo; k <= hi; ++k) {
        const long long dest = static_cast<long long>(DestElem) + (k - lo);
        if (dest >= 1 && dest <= FNElem)
            SetVal(static_cast<int>(dest), VecSource->GetVal(k));
    }
    Changed();
}

template <class T>
void TVectorBase<T>::CopyToArray(TElemArray& DestArray, int LowElem, int HighElem) const {
    MakeValidElemRange(LowElem, HighElem);
    DestArray.assign(FVec.get() + (LowElem - 1), FVec.get() + HighElem);
}

template <class T> void TVectorBase<T>::CopyFromArray(const TElemArray& SrcArray, int Elem) {
    for (std::size_t i = 0; i < SrcArray.size(); ++i) {
        const long long dest = static_cast<long long>(Elem) + static_cast<long long>(i);
        if (dest > FNElem)
            break;
        if (dest >= 1)
            SetVal(static_cast<int>(dest), SrcArray[i]);
    }
}

// ---------------------------------------------------------------------------
// Filling

template <class T> void TVectorBase<T>::Fill(T value) {
    std::fill_n(FVec.get(), FNElem, value);
    FIsEmpty = false;
    Changed();
}

template <class T> void TVectorBase<T>::Clear() {
    std::fill_n(FVec.get(), FNElem, T(0));
    FIsEmpty = true;
    Changed();
}

void TVector::FillRandomUniform(double RangeLow, double RangeHigh) {
    double* const d = Data();
    for (int i = 0; i < NrOfElem(); ++i)
        d[i] = RangeLow + Random() * (RangeHigh - RangeLow);
    SetIsEmpty(false);
    Changed();
}

void TVector::FillRandomGauss(double Mean, double StdDev) {
    double* const d = Data();
    for (int i = 0; i < NrOfElem(); ++i)
        d[i] = GRandom() * StdDev + Mean;
    SetIsEmpty(false);
    Changed();
}

// ---------------------------------------------------------------------------
// Checksum

template <class T> QString TVectorBase<T>::CRCofData() const {
    dud_detail::TLaneCRC<T> crc;
    crc.Add(FVec.get(), static_cast<std::size_t>(FNElem));
    return crc.Text();
}

// ---------------------------------------------------------------------------
// The two classes

TVector::TVector(QObject* AOwner) : TVectorBase<double>(AOwner) {}
TVector::~TVector() = default;

TIntVector::TIntVector(QObject* AOwner) : TVectorBase<std::int32_t>(AOwner) {}
TIntVector::~TIntVector() = default;

template class TVectorBase<double>;
template class TVectorBase<std::int32_t>;
