// Fuzz target: matrix stream blocks (TMatrix::LoadFromStream), and the round
// trip of a block read whole, which must give the same cells. Option byte:
// bit 0 adjusts the size to the block, bit 1 assigns an OnChange handler,
// bits 2-4 and 5-7 the columns and rows before, less one.

#include "FuzzTarget.h"
#include "MatrixFuzzSupport.h"

#include "Dud_matrix.h"

#include <QBuffer>

#include <bit>
#include <cstdint>

SORVAN_FUZZ_TARGET(matrix_stream) {
    const sorvan_fuzz::TInput in(data, size);
    QByteArray bytes = in.Rest;
    QBuffer stream(&bytes);
    stream.open(QIODevice::ReadOnly);
    TMatrix m;
    const int cols = 1 + ((in.Options >> 2) & 7);
    const int rows = 1 + (in.Options >> 5);
    m.Resize(cols, rows);
    long long changes = 0;
    if (in.Options & 2)
        m.OnChange = [&changes](TObject*) { ++changes; };
    const bool read = m.LoadFromStream(&stream, in.Options & 1);
    sorvan_fuzz::RequireBoundedSize(m.NrOfColumns(), cols, in.Rest.size());
    sorvan_fuzz::RequireBoundedSize(m.NrOfRows(), rows, in.Rest.size());
    if (!read || m.NrOfColumns() < 1 || m.NrOfRows() < 1 ||
        qint64(m.NrOfColumns()) * m.NrOfRows() > 4096)
        return 0;
    // The whole matrix as a block and back into a new one: the same cells, bit
    // for bit (doubles widen to extended reals and narrow back exactly).
    QBuffer* out = nullptr;
    m.SaveToStream(out, 0, 0, 0, 0);
    out->seek(0);
    TMatrix copy;
    sorvan_fuzz::Require(copy.LoadFromStream(out, true));
    delete out;
    sorvan_fuzz::Require(copy.NrOfColumns() == m.NrOfColumns() && copy.NrOfRows() == m.NrOfRows());
    for (int c = 1; c <= m.NrOfColumns(); ++c)
        for (int r = 1; r <= m.NrOfRows(); ++r)
            sorvan_fuzz::Require(std::bit_cast<std::uint64_t>(m.GetVal(c, r)) ==
                                     std::bit_cast<std::uint64_t>(copy.GetVal(c, r)) ||
                                 m.GetVal(c, r) != m.GetVal(c, r));
    return 0;
}
