// Fuzz target: the data table's XML element "datatable" (ReadFromXMLStream,
// ReadFromXMLString, LoadFromXMLFile; conversion errors allowed), and the
// write-read round trip of a table read whole, which must give the same size,
// names, attributes, cell states, numbers (the values of the texts written for
// them), levels and IDs. Option byte: bits 0-1 the
// reader (stream, string, file), bit 2 looks for the identifier "t1"
// instead of any.

#include "FuzzTarget.h"
#include "MatrixFuzzSupport.h"

#include "Dud_datatable.h"
#include "Dud_stringl.h"
#include "RtlExceptions.h"

#include <QBuffer>

#include <algorithm>
#include <cmath>

SORVAN_FUZZ_TARGET(datatable_xml) {
    const sorvan_fuzz::TInput in(data, size);
    const QString id = in.Options & 4 ? QStringLiteral("t1") : QString();
    TDataTable table;
    table.Resize(2, 3);
    bool read = false;
    try {
        switch (in.Options & 3) {
        case 0: {
            QByteArray bytes = in.Rest;
            QBuffer stream(&bytes);
            stream.open(QIODevice::ReadOnly);
            read = table.ReadFromXMLStream(&stream, id);
            break;
        }
        case 1: {
            const QString text = QString::fromLatin1(in.Rest);
            int at = 1;
            read = table.ReadFromXMLString(text, at, id);
            sorvan_fuzz::Require(at >= 1 && at <= text.size() + 1);
            break;
        }
        default:
            read = table.LoadFromXMLFile(sorvan_fuzz::ScratchFile(in.Rest), id);
            break;
        }
    } catch (const EConvertError&) {
        return 0;
    }
    // No more columns or rows than the element has bytes (or 65,536, which an element without
    // names and cells may announce).
    const qsizetype bound = std::max<qsizetype>(in.Rest.size(), 65536);
    sorvan_fuzz::RequireBoundedSize(table.NrOfColumns(), 2, bound);
    sorvan_fuzz::RequireBoundedSize(table.NrOfRows(), 3, bound);
    sorvan_fuzz::RequireBoundedXmlCells(qint64(table.NrOfColumns()) * table.NrOfRows(), 6,
                                        in.Rest.size());
    if (!read || qint64(table.NrOfColumns()) * table.NrOfRows() > 65536)
        return 0;

    QByteArray written;
    QBuffer out(&written);
    out.open(QIODevice::WriteOnly);
    table.WriteToXMLStream(&out, true, 3, QStringLiteral("t1"));
    out.close();
    QBuffer back(&written);
    back.open(QIODevice::ReadOnly);
    TDataTable copy;
    // Columns without a "vardef" keep their level: start from the same ones.
    copy.Resize(table.NrOfColumns(), 1);
    for (int c = 1; c <= table.NrOfColumns(); ++c)
        copy.SetMScaleType(c, table.MScaleType(c));
    sorvan_fuzz::Require(copy.ReadFromXMLStream(&back, QStringLiteral("T1")));
    sorvan_fuzz::Require(copy.NrOfColumns() == table.NrOfColumns() &&
                         copy.NrOfRows() == table.NrOfRows());
    // Names are written trimmed of blanks.
    for (int c = 1; c <= table.NrOfColumns(); ++c) {
        sorvan_fuzz::Require(copy.ColName(c) == StripLTBlanks(table.ColName(c)));
        sorvan_fuzz::Require(copy.ColAttrib(c) == table.ColAttrib(c));
        sorvan_fuzz::Require(copy.MScaleType(c) == table.MScaleType(c));
        for (int k = 1; k <= MaxNominalIDs; ++k)
            sorvan_fuzz::Require(copy.NominalID(c, k) == table.NominalID(c, k));
        for (int r = 1; r <= table.NrOfRows(); ++r) {
            sorvan_fuzz::Require(copy.CellState(c, r) == table.CellState(c, r));
            // A cell comes back as the value of the text written for it (3
            // decimals in a field of 12); text that is no finite number is
            // not compared.
            bool ok = false;
            const double written = strffFull(table.Elem(c, r), 12, 3).toDouble(&ok);
            if (ok && std::isfinite(written))
                sorvan_fuzz::Require(copy.Elem(c, r) == written);
        }
    }
    for (int r = 1; r <= table.NrOfRows(); ++r) {
        sorvan_fuzz::Require(copy.RowName(r) == StripLTBlanks(table.RowName(r)));
        sorvan_fuzz::Require(copy.RowAttrib(r) == table.RowAttrib(r));
    }
    return 0;
}
