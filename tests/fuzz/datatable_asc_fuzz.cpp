// Fuzz target: the data table's ASC readers on any input. Option byte: bit 0
// reads a stream instead of a file; bit 1 reads into a block of a 4 x 3 table
// (ReadFromASC) instead of replacing the table (ImportASC); bit 2 ReplaceIDs;
// bits 3-5 and 6-7 the block's column and row, less 2 and 1. A table that
// ImportASC read whole must write and read back with the same size, names
// (trimmed), row attributes, cell states, numbers (those the written text
// stands for), levels and nominal IDs when its names hold no double quotes or
// control characters. A name holding a double quote does not read back whole
// yet (a fault of the ASC writer's quoting, mended on its own branch), so such
// tables are left out for now.

#include "FuzzTarget.h"
#include "MatrixFuzzSupport.h"

#include "Dud_datatable.h"
#include "Dud_stringl.h"
#include "RtlExceptions.h"

#include <QBuffer>

#include <algorithm>
#include <cmath>

namespace {

int Read(TDataTable& table, const sorvan_fuzz::TInput& in) {
    const bool stream = in.Options & 1, block = in.Options & 2, replace = in.Options & 4;
    const int posX = ((in.Options >> 3) & 7) - 2, posY = (in.Options >> 6) - 1;
    QByteArray bytes = in.Rest;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    if (block)
        return stream ? table.ReadFromASC(&buffer, posX, posY, replace)
                      : table.ReadFromASC(sorvan_fuzz::ScratchFile(in.Rest), posX, posY, replace);
    return stream ? table.ImportASC(&buffer) : table.ImportASC(sorvan_fuzz::ScratchFile(in.Rest));
}

} // namespace

SORVAN_FUZZ_TARGET(datatable_asc) {
    const sorvan_fuzz::TInput in(data, size);
    TDataTable table;
    table.Resize(4, 3);
    int result = 0;
    try {
        result = Read(table, in);
    } catch (const EConvertError&) {
        return 0; // a bad number in a definition line
    }
    sorvan_fuzz::Require(result == 0 || (result >= -6 && result <= -1 && result != -4));
    // No more columns than the input has bytes (or 1024), no more rows than
    // it has bytes (the last row may be the one that failed).
    const qsizetype bound = std::max<qsizetype>(in.Rest.size(), 1024);
    sorvan_fuzz::RequireBoundedSize(table.NrOfColumns(), 4, bound);
    sorvan_fuzz::RequireBoundedSize(table.NrOfRows(), 3, in.Rest.size() + 1);
    if (in.Options & 2) {
        sorvan_fuzz::Require(table.NrOfColumns() == 4 && table.NrOfRows() == 3);
        return 0;
    }
    if (result != 0 || qint64(table.NrOfColumns()) * table.NrOfRows() > 65536)
        return 0;

    QByteArray written;
    QBuffer out(&written);
    out.open(QIODevice::WriteOnly);
    table.ExportAsASC(&out, 3);
    out.close();
    QBuffer back(&written);
    back.open(QIODevice::ReadOnly);
    TDataTable copy;
    const int again = copy.ImportASC(&back);
    // Names with double quotes (the writer's quoting fault, see above) or
    // control characters do not read back whole, and what follows them then
    // shifts.
    const auto plain = [](const QString& name) {
        return std::none_of(name.begin(), name.end(),
                            [](QChar c) { return c == u'"' || c.unicode() < 32; });
    };
    bool plainNames = true;
    for (int c = 1; c <= table.NrOfColumns(); ++c)
        plainNames &= plain(table.ColName(c));
    for (int r = 1; r <= table.NrOfRows(); ++r)
        plainNames &= plain(table.RowName(r));
    if (!plainNames)
        return 0;
    sorvan_fuzz::Require(again == 0);
    sorvan_fuzz::Require(copy.NrOfColumns() == table.NrOfColumns() &&
                         copy.NrOfRows() == table.NrOfRows());
    for (int c = 1; c <= table.NrOfColumns(); ++c) {
        // A level the file's writer calls "Unknown" reads back as interval.
        const TMScaleType level = table.MScaleType(c);
        sorvan_fuzz::Require(copy.MScaleType(c) == (level == stUnknown ? stInterval : level));
        for (int r = 1; r <= table.NrOfRows(); ++r)
            // The stream writer writes imputed cells as plain numbers.
            sorvan_fuzz::Require(copy.CellState(c, r) == (table.CellState(c, r) & ~csImputed));
        sorvan_fuzz::Require(copy.ColName(c) == StripLTBlanks(table.ColName(c)));
        for (int k = 1; k <= MaxNominalIDs; ++k)
            sorvan_fuzz::Require(copy.NominalID(c, k) == table.NominalID(c, k));
    }
    for (int r = 1; r <= table.NrOfRows(); ++r) {
        sorvan_fuzz::Require(copy.RowName(r) == StripLTBlanks(table.RowName(r)));
        sorvan_fuzz::Require(copy.RowAttrib(r) == table.RowAttrib(r));
        // A number comes back as the value of the text written for it (3
        // decimals in a field of 12); text that is no finite number is not
        // compared.
        for (int c = 1; c <= table.NrOfColumns(); ++c) {
            bool ok = false;
            const double written = strffFull(table.Elem(c, r), 12, 3).toDouble(&ok);
            if (table.IsNumber(c, r) && ok && std::isfinite(written))
                sorvan_fuzz::Require(copy.Elem(c, r) == written);
        }
    }
    return 0;
}
