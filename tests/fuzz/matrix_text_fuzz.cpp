// Fuzz target: matrix text files (TMatrix::LoadFromFile, the file with its two
// bound lines and the bare table it detects). Option byte: bit 0 adjusts the
// size to the file, bit 1 detects a bare table, bit 2 assigns an OnChange
// handler (cells then go in one by one), bits 3-5 and 6-7 the columns and rows
// before, less one.

#include "FuzzTarget.h"
#include "MatrixFuzzSupport.h"

#include "Dud_matrix.h"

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
    (void)m.GetVal(m.NrOfColumns(), m.NrOfRows());
    return 0;
}
