#pragma once
// Storage and statistics pieces that TMat3D and TMat4D share. Not part of the
// unit's interface.

#include "Dud_formats_detail.h"
#include "Dud_matrix.h"
#include "Dud_matrix_error_detail.h"
#include "Dud_stats_detail.h"

#include "Dud_math1.h"
#include "Dud_streams.h"

#include "RtlExceptions.h"
#include "RtlRandom.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace dud_detail {

// A zeroed block of Cells doubles, or null when it cannot be had. No block
// larger than the x86-64 user address space (128 TiB) can ever be had; such a
// request is refused before it reaches the allocator.
inline TNDCells AllocNDCells(unsigned __int128 Cells) {
    constexpr std::uint64_t MaxCellBytes = std::uint64_t{1} << 47;
    if (Cells > MaxCellBytes / sizeof(double))
        return nullptr;
    const auto n = static_cast<std::size_t>(Cells < 1 ? 1 : Cells);
    return TNDCells(static_cast<double*>(std::calloc(n, sizeof(double))));
}

// The percentile prob of SampleSize values drawn with replacement by Draw(),
// after the generator is reseeded from the clock. A negative size is an
// array that cannot be had: Owner's memory error.
template <class TDraw>
double SampledPercentile(const TComponent& Owner, double prob, int SampleSize, TDraw&& Draw) {
    std::vector<double> sample = WorkArray<double>(Owner, SampleSize);
    Randomize();
    for (double& v : sample)
        v = Draw();
    return Selected(sample, PercentileRank(sample.size(), prob));
}

// The XML readers of TMat3D and TMat4D.

// A count tag ("numcols" .. "numtimeslots", Index 0..3; those beyond Dims are
// ignored): 0 go on, -1 stop on a count beyond what the rest of the element
// may announce (XmlCountFits).
inline int TakeXmlCount(TMatNDXmlState& Xml, int Index, const QString& Contents) {
    if (Index >= Xml.Dims)
        return 0;
    int pos = 1;
    const int count = ScanDecimal(Contents, pos);
    if (!XmlCountFits(count, Xml.BytesLeft)) {
        Xml.Refused = true;
        return -1;
    }
    Xml.Counts[static_cast<std::size_t>(Index)] = count;
    return 0;
}

// Whether the counts announced, each already believed (XmlCountFits), make
// no more cells than the rest of the element can stand for (XmlCellsFit).
// Counts of 0 or less resize nothing and are always believed.
inline bool XmlCountsBelievable(const TMatNDXmlState& Xml) {
    unsigned __int128 cells = 1;
    for (int i = 0; i < Xml.Dims; ++i) {
        const int c = Xml.Counts[static_cast<std::size_t>(i)];
        if (c <= 0)
            return true;
        cells *= static_cast<unsigned>(c);
    }
    return XmlCellsFit(cells, Xml.BytesLeft);
}

// Before the first cell: the announced counts, if believed, resize the
// matrix (Resize()); false (Refused) when they are not.
template <class TResize> bool StartXmlCells(TMatNDXmlState& Xml, TResize&& Resize) {
    if (!Xml.FirstCell)
        return true;
    if (!XmlCountsBelievable(Xml)) {
        Xml.Refused = true;
        return false;
    }
    Resize();
    Xml.FirstCell = false;
    return true;
}

// One tag of an element: the counts, the cells (Store(value) for a cell whose
// contents are a number, after the first cell's resize), the start and the
// end. 0 go on, 1 the element has ended, -1 stop.
template <class TResize, class TStore>
int ProcessNDXmlTag(TMatNDXmlState& Xml, TMatXmlTag Tag, const QString& Contents, TResize&& Resize,
                    TStore&& Store) {
    switch (Tag) {
    case xmlMatNumCols:
    case xmlMatNumRows:
    case xmlMatNumLayers:
    case xmlMatNumTimeSlots:
        return TakeXmlCount(Xml, Tag - xmlMatNumCols, Contents);
    case xmlMatCell: {
        if (!StartXmlCells(Xml, Resize))
            return -1;
        double value = 0;
        if (ScanXmlCellText(Contents, value))
            Store(value);
        return 0;
    }
    case xmlMatBegin:
        return 0;
    case xmlMatEnd:
        return 1;
    case xmlInvalid:
        break;
    }
    return -1;
}

// The decimal at the start of an attribute's value.
inline int XmlAttribDecimal(const QString& Attributes, const QString& Name) {
    int pos = 1;
    return ScanDecimal(ScanForXMLAttrib(Attributes, Name), pos);
}

// Reads the tags of an element found with FoundId through Process(tag,
// attributes, contents) until it answers other than 0. OwnId takes FoundId;
// an element without cells resizes at its end; Changed() fires and the
// result is true when the element ended with its end tag. Counts refused
// before any cell, or a first resize that fails, leave the matrix (its id
// included) as it was: false, or the exception passed on.
template <class TProcess, class TResize, class TChanged>
bool ReadXmlElementTags(TXmlSource& Source, TMatNDXmlState& Xml, QString& OwnId,
                        const QString& FoundId, TProcess&& Process, TResize&& Resize,
                        TChanged&& Changed) {
    const QString oldId = OwnId;
    OwnId = FoundId;
    int state = 0;
    try {
        QString attributes, contents;
        while (state == 0) {
            const int tag = Source.ReadTag(attributes, contents);
            state = Process(static_cast<TMatXmlTag>(tag), attributes, contents);
        }
        if (Xml.FirstCell && (Xml.Refused || !StartXmlCells(Xml, Resize))) {
            Xml.FirstCell = false;
            OwnId = oldId;
            return false;
        }
    } catch (...) {
        if (Xml.FirstCell)
            OwnId = oldId;
        Xml.FirstCell = false;
        throw;
    }
    Changed();
    return state == 1;
}

} // namespace dud_detail
