// Fuzz target: binary matrix files (TMatrix::ReadBinaryHeader and LoadBinary).
// The file is built from the input: its first 64 bytes start the header record
// (columns, rows, the two reserved words, the identifier), the rest are the
// data records. Option byte: bit 0 assigns an OnChange handler, bit 1 pads the
// data to whole records, at least one (otherwise the file ends where the input ends), bits
// 2-4 and 5-7 the columns and rows before, less one. A file that loads is
// saved (SaveBinary) and must load back with the same size, cells bit for bit
// and identifier.

#include "FuzzTarget.h"
#include "MatrixFuzzSupport.h"

#include "Dud_matrix.h"
#include "RtlExceptions.h"

SORVAN_FUZZ_TARGET(matrix_binary) {
    const sorvan_fuzz::TInput in(data, size);
    constexpr int Record = 4096;
    QByteArray file = in.Rest.left(64).leftJustified(Record, '\0');
    const QByteArray cells = in.Rest.mid(64);
    file += cells;
    if (in.Options & 2) // whole records, at least one
        file +=
            QByteArray(cells.isEmpty() ? Record : (Record - cells.size() % Record) % Record, '\0');
    const QString name = sorvan_fuzz::ScratchFile(file);
    TMatrix m;
    const int cols = 1 + ((in.Options >> 2) & 7);
    const int rows = 1 + (in.Options >> 5);
    m.Resize(cols, rows);
    long long changes = 0;
    if (in.Options & 1)
        m.OnChange = [&changes](TObject*) { ++changes; };
    int nc = 0, nr = 0;
    QString id;
    bool loaded = false;
    try {
        m.ReadBinaryHeader(name, nc, nr, id);
        m.LoadBinary(name);
        loaded = true;
    } catch (const EDudMatrixError&) {
        // a header with reserved words other than 0
    } catch (const EInOutError&) {
        // a file too short for its header
    }
    sorvan_fuzz::RequireBoundedSize(m.NrOfColumns(), cols, file.size());
    sorvan_fuzz::RequireBoundedSize(m.NrOfRows(), rows, file.size());
    (void)m.GetVal(m.NrOfColumns(), m.NrOfRows());
    if (!loaded || qint64(m.NrOfColumns()) * m.NrOfRows() > 65536)
        return 0;
    const QString copyName = sorvan_fuzz::ScratchCopy();
    m.SaveBinary(copyName);
    TMatrix copy;
    copy.LoadBinary(copyName);
    sorvan_fuzz::RequireSameCells(m, copy);
    sorvan_fuzz::Require(copy.DataID() == m.DataID());
    return 0;
}
