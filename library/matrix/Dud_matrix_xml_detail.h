#pragma once
// The reading of a two-dimensional XML matrix element, shared by TMatrix and
// TIntMatrix. Not part of the unit's interface.

#include "Dud_matrix.h"
#include "Dud_formats_detail.h"

#include "Dud_math1.h"
#include "Dud_streams.h"

#include <algorithm>

namespace dud_detail {

// One tag of the element being read into Matrix: a count the rest of the
// element cannot hold a byte each for is refused before anything is resized
// (XmlCountAllowance columns and rows are taken from any element, since zero
// cells are not written); the first cell resizes the matrix to the counts
// announced so far; StoreCell(c, r, Contents) stores a cell. 0 go on, 1 the
// element has ended, 255 stop.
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
        if (!CountFits(count, std::max(State.BytesLeft, XmlCountAllowance))) {
            State.Refused = true;
            return 255;
        }
        (Tag == xmlMatNumCols ? State.Cols : State.Rows) = count;
        return 0;
    }
    case xmlMatCell:
        if (State.FirstCell) {
            State.FirstCell = false;
            Matrix.Resize(State.Cols, State.Rows);
        }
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
// impossible count before any cell gives false with the matrix as it was;
// otherwise an element without cells still resizes, Changed fires, and the
// result is true when the element ended with its end tag.
template <class TMat>
bool ReadMatrixXmlElement(TMat& Matrix, TMatrixXmlState& State, QString& MatrixDataID,
                          TXmlSource& Source, const QString& DataID) {
    QString id;
    if (!FindMatrixXmlElement(Source, 2, DataID, id)) return false;
    const QString oldId = MatrixDataID;
    MatrixDataID = id;
    State = {true, Matrix.NrOfColumns(), Matrix.NrOfRows(), Source.BytesLeft(), false};
    std::uint8_t state = 0;
    QString attributes, contents;
    while (state == 0) {
        const int tag = Source.ReadTag(attributes, contents);
        state = Matrix.ProcessXmlTag(static_cast<TMatXmlTag>(tag), attributes, contents);
    }
    if (State.Refused && State.FirstCell) {
        MatrixDataID = oldId;
        return false;
    }
    if (State.FirstCell) {
        State.FirstCell = false;
        Matrix.Resize(State.Cols, State.Rows);
    }
    Matrix.Changed();
    return state == 1;
}

} // namespace dud_detail
