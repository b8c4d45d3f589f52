// Fuzz target: matrix text files (TMatrix::LoadFromFile, the file with its two
// bound lines and the bare table it detects). Option byte: bit 0 adjusts the
// size to the file, bit 1 detects a bare table, bit 2 assigns an OnChange
// handler (cells then go in one by one), bits 3-5 and 6-7 the columns and rows
// before, less one. A detected table sized to the file has fewer cells than
// twice its bytes. Whatever was read is written (StoreOnFile) and must read
// back with the same size and finite cells.

#include "FuzzTarget.h"
#include "MatrixFuzzSupport.h"

#include "Dud_matrix.h"

#include <algorithm>
#include <cmath>

SORVAN_FUZZ_TARGET(matrix_text) {
    const sorvan_fuzz::TInput in(data, size);
    const QString file = sorvan_fuzz::ScratchFile(in.Rest);
    TMatrix m;
    const int cols = 1 + ((in.Options >> 3) & 7);
    const int rows = 1 + (in.Options >> 6);
    m.Resize(cols, rows);
    long long changes = 0;
    if (in.Options & 4)
        m.OnChange = [&changes](TObject*) { ++changes; };
    m.LoadFromFile(file, in.Options & 1, in.Options & 2);
    sorvan_fuzz::RequireBoundedSize(m.NrOfColumns(), cols, in.Rest.size());
    sorvan_fuzz::RequireBoundedSize(m.NrOfRows(), rows, in.Rest.size());
    // A detected table sized to the file has no more cells than its tokens fill, plus a row:
    // fewer than two a byte (or the size before, when the file could not be read).
    if ((in.Options & 3) == 3)
        sorvan_fuzz::Require(qint64(m.NrOfColumns()) * m.NrOfRows() <=
                             std::max<qint64>(2 * in.Rest.size(), cols * rows));
    (void)m.GetVal(m.NrOfColumns(), m.NrOfRows());
    if (qint64(m.NrOfColumns()) * m.NrOfRows() > 4096)
        return 0;
    // The exponent form in a field of 25 characters has 17 significant
    // digits, which give every double back. Infinities and NaN are written as
    // "+Inf", "-Inf" and "Nan", which the reader takes for no number (the
    // cell keeps its value): those cells are not compared.
    m.SetPrecision(1, 25);
    m.SetPrecision(2, -1);
    const QString name = sorvan_fuzz::ScratchCopy();
    sorvan_fuzz::Require(m.StoreOnFile(0, 0, 0, 0, name));
    TMatrix copy;
    sorvan_fuzz::Require(copy.LoadFromFile(name, true));
    sorvan_fuzz::Require(copy.NrOfColumns() == m.NrOfColumns() && copy.NrOfRows() == m.NrOfRows());
    for (int c = 1; c <= m.NrOfColumns(); ++c)
        for (int r = 1; r <= m.NrOfRows(); ++r)
            if (std::isfinite(m.GetVal(c, r)))
                sorvan_fuzz::Require(copy.GetVal(c, r) == m.GetVal(c, r));
    return 0;
}
