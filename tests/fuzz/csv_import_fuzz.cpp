// Fuzz target: TDataTable::ImportFromCSV on any file, then the pulsar
// catalogue's reading of the same file (its lines, their check and version,
// and a band scan over the table, as the program imports ATNF.csv). The
// catalogue's lines, decoded as they are read, must be those of the whole
// file decoded at once (WholeTextLines). Option
// byte: bits 0-2 the delimiter (csvUnknown lets the import detect it), bit 3
// column headers, bit 4 row headers. The table must never hold more cells
// than CSVCellAllowance or the file's bytes, not even on the way.

#include "FuzzTarget.h"

#include "Dud_datatable.h"
#include "PulsarCatalogue.h"
#include "RtlExceptions.h"
#include "WholeTextLines.h"

#include <algorithm>
#include <vector>

SORVAN_FUZZ_TARGET(csv_import) {
    const sorvan_fuzz::TInput in(data, size);
    const auto delimiter = static_cast<TCSVDelimiters>((in.Options & 7) % (csvTab + 1));
    const QString file = sorvan_fuzz::ScratchFile(in.Rest);
    TDataTable table;
    const qint64 cellBound = std::max<qint64>(CSVCellAllowance, in.Rest.size());
    table.OnResize = [cellBound](TObject*, int, int, int nc, int nr) {
        if (qint64(nc) * nr > cellBound)
            __builtin_trap();
    };
    try {
        table.ImportFromCSV(file, delimiter, in.Options & 8, in.Options & 16);
    } catch (const EDudDataTableError&) {
        // a table beyond the column or cell limit is refused
    }
    // The cells of the result can be read (a corner of a large table).
    double sum = 0;
    for (int c = 1; c <= std::min(table.NrOfColumns(), 64); ++c)
        for (int r = 1; r <= std::min(table.NrOfRows(), 64); ++r)
            sum += table.CellState(c, r) + table.Elem(c, r) + table.ElemNominal(c, r).size();
    const QStringList lines = ReadCatalogueLines(file);
    if (lines != WholeTextLines(in.Rest, TLineEnds::LineFeed))
        __builtin_trap();
    CatalogueLinesFault(lines);
    if (CatalogueVersionOfLine(lines.value(0)).size() > CatalogueVersionLength)
        __builtin_trap();
    TMatrix band;
    band.Resize(bcS3000, LastCatalogueRow);
    std::vector<QString> names(LastCatalogueRow); // names of a band, by pulsar number - 1
    const int count = ScanCatalogueBand(pb1400, *table.NumericData, lines, band, names);
    return sum < 0 || count < 0 ? 1 : 0;
}
