// TVector and TIntVector arithmetic: element-wise sums, scaling, products,
// lengths, distances and the searches for a value.

#include "Dud_vector.h"
#include "Dud_vector_detail.h"

#include "Dud_univconst.h"

#include <cmath>
#include <cstdlib>

using dud_detail::WrapAdd;
using dud_detail::WrapMul;
using dud_detail::WrapSub;

namespace {

// |a - b| without overflow: integers differ by up to 2^32 - 1.
double Distance(double a, double b) {
    return std::fabs(a - b);
}
double Distance(std::int32_t a, std::int32_t b) {
    return static_cast<double>(std::llabs(static_cast<long long>(a) - b));
}

} // namespace

// ---------------------------------------------------------------------------
// Element-wise

template <class T>
template <class Op>
void TVectorBase<T>::CombineWith(const TVectorBase* OtherVec, Op op) {
    if (OtherVec == nullptr)
        return;
    if (OtherVec->FNElem != FNElem)
        throw EDudVectorError(
            ComponentMessage(QStringLiteral("vectors have different dimensions")));
    const T* const o = OtherVec->FVec.get();
    for (int i = 0; i < FNElem; ++i)
        FVec[i] = op(FVec[i], o[i]);
    Changed();
}

template <class T> void TVectorBase<T>::Add(const TVectorBase* OtherVec) {
    CombineWith(OtherVec, [](T a, T b) { return WrapAdd(a, b); });
}

template <class T> void TVectorBase<T>::Subtract(const TVectorBase* OtherVec) {
    CombineWith(OtherVec, [](T a, T b) { return WrapSub(a, b); });
}

template <class T> void TVectorBase<T>::SMult(T scalar) {
    for (int i = 0; i < FNElem; ++i)
        FVec[i] = WrapMul(FVec[i], scalar);
    Changed();
}

template <class T> void TVectorBase<T>::AbsVal() {
    for (int i = 0; i < FNElem; ++i) {
        if constexpr (std::is_floating_point_v<T>)
            FVec[i] = std::fabs(FVec[i]);
        else if (FVec[i] < 0)
            FVec[i] = WrapSub(T(0), FVec[i]); // -2^31 has no positive twin and stays
    }
    Changed();
}

// ---------------------------------------------------------------------------
// Products and lengths

template <class T> T TVectorBase<T>::DotProduct(const TVectorBase* OtherVec) const {
    if (OtherVec == nullptr)
        return 0;
    if (OtherVec->FNElem != FNElem)
        throw EDudVectorError(
            ComponentMessage(QStringLiteral("vectors have different dimensions")));
    const T* const o = OtherVec->FVec.get();
    T sum = 0;
    for (int i = 0; i < FNElem; ++i)
        sum = WrapAdd(sum, WrapMul(FVec[i], o[i]));
    return sum;
}

template <class T> double TVectorBase<T>::CalcVecLeng() const {
    double sum = 0;
    for (int i = 0; i < FNElem; ++i)
        sum += WrapMul(FVec[i], FVec[i]);
    return std::sqrt(sum);
}

void TVector::SetVecLeng(double L) {
    const double current = CalcVecLeng();
    if (current == 0)
        throw EDudVectorError(QStringLiteral("vector has zero length"));
    const double factor = L / current;
    double* const d = Data();
    for (int i = 0; i < NrOfElem(); ++i)
        d[i] *= factor;
    Changed();
}

template <class T> double TVectorBase<T>::EuclideanDistance(const TVectorBase* OtherVec) const {
    if (OtherVec == nullptr)
        return 0;
    if (OtherVec->FNElem != FNElem)
        throw EDudVectorError(
            QStringLiteral("EuclideanDistance: dimensions of vectors do not match"));
    const T* const o = OtherVec->FVec.get();
    double sum = 0;
    for (int i = 0; i < FNElem; ++i) {
        const T d = WrapSub(FVec[i], o[i]);
        sum += WrapMul(d, d);
    }
    return std::sqrt(sum);
}

template <class T> T TVectorBase<T>::Correlate(const TVectorBase* OtherVec, int ElemShift) const {
    if (OtherVec == nullptr)
        return 0;
    // Only the indices i with i + ElemShift inside the other vector contribute.
    const long long first = std::max(1LL, 1LL - ElemShift);
    const long long last =
        std::min<long long>(FNElem, static_cast<long long>(OtherVec->FNElem) - ElemShift);
    T sum = 0;
    for (long long i = first; i <= last; ++i)
        sum = WrapAdd(sum, WrapMul(FVec[i - 1], OtherVec->FVec[i + ElemShift - 1]));
    return sum;
}

// ---------------------------------------------------------------------------
// Searches

template <class T> int TVectorBase<T>::Find(int LowElem, int HighElem, T value) const {
    MakeValidElemRange(LowElem, HighElem);
    double nearest = static_cast<double>(uc_MaxDouble);
    int index = 0;
    for (int k = LowElem; k <= HighElem; ++k) {
        const double d = Distance(FVec[k - 1], value);
        if (d < nearest) {
            nearest = d;
            index = k;
        }
    }
    return index;
}

template <class T> int TVectorBase<T>::FindInSortedVector(bool Ascending, T Value) const {
    int lo = 1;
    int hi = FNElem;
    while (hi - lo >= 2) {
        const int mid = (lo + hi) / 2;
        const T m = FVec[mid - 1];
        if (m == Value)
            return mid;
        if (Ascending ? Value >= m : Value < m)
            lo = mid;
        else
            hi = mid;
    }
    return Distance(FVec[hi - 1], Value) <= Distance(FVec[lo - 1], Value) ? hi : lo;
}

int TIntVector::FindExact(int LowElem, int HighElem, std::int32_t value) const {
    MakeValidElemRange(LowElem, HighElem);
    const std::int32_t* const d = Data();
    for (int k = LowElem; k <= HighElem; ++k)
        if (d[k - 1] == value)
            return k;
    return 0;
}

#define DUD_VECTOR_ARITH(T)                                                                        \
    template void TVectorBase<T>::Add(const TVectorBase*);                                         \
    template void TVectorBase<T>::Subtract(const TVectorBase*);                                    \
    template void TVectorBase<T>::SMult(T);                                                        \
    template void TVectorBase<T>::AbsVal();                                                        \
    template T TVectorBase<T>::DotProduct(const TVectorBase*) const;                               \
    template double TVectorBase<T>::CalcVecLeng() const;                                           \
    template double TVectorBase<T>::EuclideanDistance(const TVectorBase*) const;                   \
    template T TVectorBase<T>::Correlate(const TVectorBase*, int) const;                           \
    template int TVectorBase<T>::Find(int, int, T) const;                                          \
    template int TVectorBase<T>::FindInSortedVector(bool, T) const;
DUD_VECTOR_ARITH(double)
DUD_VECTOR_ARITH(std::int32_t)
#undef DUD_VECTOR_ARITH
