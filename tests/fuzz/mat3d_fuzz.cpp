// Fuzz target: the XML element of TMat3D (ReadFromXMLStream,
// ReadFromOpenXMLFile through LoadFromXMLFile), and the round trip of what
// was read, which must give the same size and cells. Option byte: bit 0
// reads the file instead of a stream, bit 1 looks for the identifier "c1"
// instead of any, bit 2 assigns an OnChange handler, bits 3-4, 5-6 and 7 the
// columns, rows and layers before, less one.

#include "FuzzTarget.h"
#include "MatrixFuzzSupport.h"

#include "Dud_matrix.h"

SORVAN_FUZZ_TARGET(mat3d) {
    const sorvan_fuzz::TInput in(data, size);
    const QString id = in.Options & 2 ? QStringLiteral("c1") : QString();
    const int cols = 1 + ((in.Options >> 3) & 3);
    const int rows = 1 + ((in.Options >> 5) & 3);
    const int layers = 1 + (in.Options >> 7);
    TMat3D m;
    m.Resize(cols, rows, layers);
    m.Fill(0.25);
    int changes = 0;
    if (in.Options & 4)
        m.OnChange = [&changes](TObject*) { ++changes; };
    // The stream reader may only raise for a size the heap cannot give, which
    // an input of this length never announces.
    const bool read = sorvan_fuzz::ReadXml(m, in.Rest, in.Options & 1, id);
    // Up to 1024 x 1024 columns, rows or layers are taken from any element
    // (its zero cells are not written); more need a byte each, and all
    // together no more cells than 1024 x 1024 or the input's bytes.
    sorvan_fuzz::RequireBoundedXmlCount(m.NrOfColumns(), cols, in.Rest.size());
    sorvan_fuzz::RequireBoundedXmlCount(m.NrOfRows(), rows, in.Rest.size());
    sorvan_fuzz::RequireBoundedXmlCount(m.NrOfLayers(), layers, in.Rest.size());
    const qint64 cells = qint64(m.NrOfColumns()) * m.NrOfRows() * m.NrOfLayers();
    sorvan_fuzz::RequireBoundedXmlCells(cells, cols * rows * layers, in.Rest.size());
    sorvan_fuzz::Require(changes <= 2); // a resize and the end of the read
    (void)m.GetVal(m.NrOfColumns(), m.NrOfRows(), m.NrOfLayers());
    if (!read || cells > 4096)
        return 0;
    // Written and read back into a new matrix: the same cells (15 significant
    // digits, so to a relative 1e-14; NaN is not written, -0 comes back as 0).
    TMat3D copy;
    sorvan_fuzz::Require(sorvan_fuzz::ReadXml(copy, sorvan_fuzz::XmlBytes(m), false, QString()));
    sorvan_fuzz::Require(copy.NrOfColumns() == m.NrOfColumns() && copy.NrOfRows() == m.NrOfRows() &&
                         copy.NrOfLayers() == m.NrOfLayers());
    for (int x = 1; x <= m.NrOfColumns(); ++x)
        for (int y = 1; y <= m.NrOfRows(); ++y)
            for (int z = 1; z <= m.NrOfLayers(); ++z)
                sorvan_fuzz::RequireXmlCell(m.GetVal(x, y, z), copy.GetVal(x, y, z));
    return 0;
}
