// Fuzz target: the matrix XML element (TMatrix::ReadFromXMLStream and
// LoadFromXMLFile), and the round trip of what was read, which must give the
// same size and cells. Option byte: bit 0 reads the file instead of a stream,
// bit 1 looks for the identifier "m1" instead of any, bits 2-4 and 5-7 the
// columns and rows before, less one.

#include "FuzzTarget.h"
#include "MatrixFuzzSupport.h"

#include "Dud_matrix.h"

SORVAN_FUZZ_TARGET(matrix_xml) {
    const sorvan_fuzz::TInput in(data, size);
    const QString id = in.Options & 2 ? QStringLiteral("m1") : QString();
    TMatrix m;
    const int cols = 1 + ((in.Options >> 2) & 7);
    const int rows = 1 + (in.Options >> 5);
    m.Resize(cols, rows);
    const bool read = sorvan_fuzz::ReadXml(m, in.Rest, in.Options & 1, id);
    // Up to 1024 x 1024 columns and rows are taken from any element (its zero
    // cells are not written); more need a byte each. The cells stored, also
    // those of a matrix with no columns or no rows, stay within 1024 x 1024
    // or the input's bytes.
    sorvan_fuzz::RequireBoundedXmlCount(m.NrOfColumns(), cols, in.Rest.size());
    sorvan_fuzz::RequireBoundedXmlCount(m.NrOfRows(), rows, in.Rest.size());
    sorvan_fuzz::RequireBoundedXmlCells(sorvan_fuzz::StoredCells(m.NrOfColumns(), m.NrOfRows()),
                                        cols * rows, in.Rest.size());
    if (!read || qint64(m.NrOfColumns()) * m.NrOfRows() > 4096)
        return 0;
    // Written and read back into a new matrix: the same cells (15 significant
    // digits, so to a relative 1e-14).
    TMatrix copy;
    copy.Resize(0, 0);
    sorvan_fuzz::Require(sorvan_fuzz::ReadXml(copy, sorvan_fuzz::XmlBytes(m), false, QString()));
    sorvan_fuzz::Require(copy.NrOfColumns() == m.NrOfColumns() && copy.NrOfRows() == m.NrOfRows());
    for (int c = 1; c <= m.NrOfColumns(); ++c)
        for (int r = 1; r <= m.NrOfRows(); ++r)
            sorvan_fuzz::RequireXmlCell(m.GetVal(c, r), copy.GetVal(c, r));
    return 0;
}
