#pragma once
// Checks shared by the matrix and vector fuzz targets: a reader may grow an
// object only to what its input can hold, a byte at least for every row,
// column or element; the matrices' XML elements read and written back, and
// the cells of a copy compared.

#include "FuzzTarget.h"

#include <QBuffer>
#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace sorvan_fuzz {

// Stops the run (a finding) when a reader trusted an announced size: Count
// must be at most the count Before the read or the bytes of the input.
inline void RequireBoundedSize(int Count, int Before, qsizetype InputBytes) {
    if (Count > std::max<qsizetype>(Before, InputBytes))
        std::abort();
}

// The cells of a 1024 x 1024 matrix. A matrix's XML element leaves its zero
// cells out, so any element may size a matrix to this many cells, of any
// shape: a single count up to this needs no byte of the input.
constexpr qint64 XmlCellAllowance = qint64{1024} * 1024;

// Stops the run when a matrix's XML element announced a count (columns, rows,
// layers or time slots) beyond the count Before the read, XmlCellAllowance and
// the input's bytes.
inline void RequireBoundedXmlCount(int Count, int Before, qsizetype InputBytes) {
    RequireBoundedSize(Count, Before, std::max<qsizetype>(InputBytes, XmlCellAllowance));
}

// Stops the run when an XML element sized its object to more cells than the
// cells Before the read, XmlCellAllowance and the input's bytes.
inline void RequireBoundedXmlCells(qint64 Cells, qint64 Before, qsizetype InputBytes) {
    if (Cells > std::max<qint64>({Before, XmlCellAllowance, InputBytes}))
        std::abort();
}

// The cells a two-dimensional matrix of Cols x Rows keeps storage for: with
// one count 0 it still stores a column or row of the other's length.
inline qint64 StoredCells(int Cols, int Rows) {
    return qint64{std::max(Cols, 1)} * std::max(Rows, 1);
}

// Stops the run when Value is not what the round trip should give.
inline void Require(bool Condition) {
    if (!Condition)
        std::abort();
}

// Reads Object's XML element with the identifier Id (any when empty) from
// Bytes: through ReadFromXMLStream, or LoadFromXMLFile on the scratch file
// holding them when FromFile.
template <class T>
bool ReadXml(T& Object, const QByteArray& Bytes, bool FromFile, const QString& Id) {
    if (FromFile)
        return Object.LoadFromXMLFile(ScratchFile(Bytes), Id);
    QByteArray bytes = Bytes;
    QBuffer stream(&bytes);
    stream.open(QIODevice::ReadOnly);
    return Object.ReadFromXMLStream(&stream, Id);
}

// Object's XML element, declaration included, as WriteToXMLStream writes it.
template <class T> QByteArray XmlBytes(const T& Object) {
    QByteArray written;
    QBuffer out(&written);
    out.open(QIODevice::WriteOnly);
    Object.WriteToXMLStream(&out, true, QString());
    out.close();
    return written;
}

// Stops the run unless Copy has Original's size and, through GetVal, cells
// the same bit for bit (any NaN for a NaN).
template <class T> void RequireSameCells(const T& Original, const T& Copy) {
    Require(Copy.NrOfColumns() == Original.NrOfColumns() && Copy.NrOfRows() == Original.NrOfRows());
    for (int c = 1; c <= Original.NrOfColumns(); ++c)
        for (int r = 1; r <= Original.NrOfRows(); ++r) {
            const auto a = Original.GetVal(c, r), b = Copy.GetVal(c, r);
            Require(std::memcmp(&a, &b, sizeof a) == 0 || (a != a && b != b));
        }
}

// Stops the run when a cell read back from an XML element is not the one
// written: 15 significant digits, so to a relative 1e-14. NaN is not written,
// so any value may come back for it.
inline void RequireXmlCell(double Written, double Read) {
    if (!std::isnan(Written))
        Require(Written == Read || std::fabs(Written - Read) <= 1e-14 * std::fabs(Written));
}

} // namespace sorvan_fuzz
