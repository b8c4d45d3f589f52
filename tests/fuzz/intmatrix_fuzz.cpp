// Fuzz target: the readers of TIntMatrix: the sparse matrix file
// (LoadSparseMat), the XML element (ReadFromXMLStream / LoadFromXMLFile), the
// text file (LoadFromFile) and the stream block (LoadFromStream). Option
// byte: bits 0-1 the reader (sparse file, XML, text, stream), bit 2 reads the
// XML from a file, bit 3 reads into a sparse matrix, bit 4 adjusts the size
// to the input, bit 5 assigns an OnChange handler, bits 6-7 the dense size
// before (1 + n columns and rows). What a sparse file read is stored and read
// back; what the other readers read (up to 4,096 cells) is written in their
// own format and as a binary file, and each must read back into a new dense
// matrix with the same size and cells.

#include "FuzzTarget.h"
#include "MatrixFuzzSupport.h"

#include "Dud_matrix.h"

#include <QBuffer>
#include <QDir>
#include <QFile>

#include <memory>
#include <tuple>

namespace {

// The sparse list stays sorted without repeats, inside its box, from (1, 1).
void RequireSparseInvariants(const TIntMatrix& m) {
    const TSpMatElemInt* e = m.SparseElems();
    for (int i = 0; i < m.SparseNumElem(); ++i) {
        sorvan_fuzz::Require(e[i].colidx >= 1 && e[i].rowidx >= 1);
        sorvan_fuzz::Require(e[i].colidx >= m.SparseLowCol() && e[i].colidx <= m.SparseHighCol());
        sorvan_fuzz::Require(e[i].rowidx >= m.SparseLowRow() && e[i].rowidx <= m.SparseHighRow());
        if (i > 0)
            sorvan_fuzz::Require(std::tie(e[i - 1].colidx, e[i - 1].rowidx) <
                                 std::tie(e[i].colidx, e[i].rowidx));
        sorvan_fuzz::Require(m.GetVal(e[i].colidx, e[i].rowidx) == e[i].value);
    }
    sorvan_fuzz::Require(m.SparseNumElem() <= m.SparseAllocated());
}

// The matrix written by the writer of the reader Reader (XML, text, stream)
// and as a binary file, each read back into a new dense matrix.
void RequireRoundTrips(const TIntMatrix& m, int Reader) {
    if (m.NrOfColumns() < 1 || m.NrOfRows() < 1 || qint64(m.NrOfColumns()) * m.NrOfRows() > 4096)
        return;
    const QString name = sorvan_fuzz::ScratchCopy();
    TIntMatrix copy;
    switch (Reader) {
    case 1:
        sorvan_fuzz::Require(
            sorvan_fuzz::ReadXml(copy, sorvan_fuzz::XmlBytes(m), false, QString()));
        sorvan_fuzz::RequireSameCells(m, copy);
        break;
    case 2:
        sorvan_fuzz::Require(m.StoreOnFile(0, 0, 0, 0, name));
        sorvan_fuzz::Require(copy.LoadFromFile(name, true));
        sorvan_fuzz::RequireSameCells(m, copy);
        break;
    case 3: {
        QBuffer* out = nullptr;
        m.SaveToStream(out, 0, 0, 0, 0);
        out->seek(0);
        const bool read = copy.LoadFromStream(out, true);
        delete out;
        sorvan_fuzz::Require(read);
        sorvan_fuzz::RequireSameCells(m, copy);
        break;
    }
    default:
        break;
    }
    m.SaveBinary(name);
    TIntMatrix binary;
    binary.LoadBinary(name);
    sorvan_fuzz::RequireSameCells(m, binary);
    QFile::remove(name);
}

} // namespace

SORVAN_FUZZ_TARGET(intmatrix) {
    const sorvan_fuzz::TInput in(data, size);
    const bool sparse = in.Options & 8;
    const bool adjust = in.Options & 16;
    const int before = 1 + (in.Options >> 6);
    std::unique_ptr<TIntMatrix> m(sparse ? TIntMatrix::CreateSparse(nullptr, 1 + (in.Options >> 6))
                                         : new TIntMatrix());
    if (!sparse)
        m->Resize(before, before);
    long long changes = 0;
    if (in.Options & 32)
        m->OnChange = [&changes](TObject*) { ++changes; };

    QByteArray bytes = in.Rest;
    QBuffer stream(&bytes);
    stream.open(QIODevice::ReadOnly);
    bool read = false;
    switch (in.Options & 3) {
    case 0:
        read = m->LoadSparseMat(sorvan_fuzz::ScratchFile(in.Rest));
        break;
    case 1:
        read = (in.Options & 4) ? m->LoadFromXMLFile(sorvan_fuzz::ScratchFile(in.Rest), QString())
                                : m->ReadFromXMLStream(&stream, QString());
        break;
    case 2:
        read = m->LoadFromFile(sorvan_fuzz::ScratchFile(in.Rest), adjust);
        break;
    default:
        read = m->LoadFromStream(&stream, adjust);
        break;
    }
    if (sparse) {
        // Every stored cell costs the input a line or a value.
        sorvan_fuzz::Require(m->SparseNumElem() <= in.Rest.size());
        RequireSparseInvariants(*m);
        if (read && (in.Options & 3) == 0) {
            // The cells read go out and come back the same.
            const QString out =
                QDir(sorvan_fuzz::ScratchFolder()).filePath(QStringLiteral("sparse.txt"));
            if (m->StoreSparseMat(out)) {
                std::unique_ptr<TIntMatrix> copy(TIntMatrix::CreateSparse(nullptr, 1));
                sorvan_fuzz::Require(copy->LoadSparseMat(out));
                sorvan_fuzz::Require(copy->SparseNumElem() == m->SparseNumElem());
                for (int i = 0; i < m->SparseNumElem(); ++i) {
                    const TSpMatElemInt& a = m->SparseElems()[i];
                    const TSpMatElemInt& b = copy->SparseElems()[i];
                    sorvan_fuzz::Require(a.colidx == b.colidx && a.rowidx == b.rowidx &&
                                         a.value == b.value);
                }
            }
            QFile::remove(out);
        }
    } else {
        // Up to 1024 x 1024 columns and rows are taken from any XML element
        // (its zero cells are not written), as for the plain matrix; more need
        // a byte each, as every count of the other readers does.
        if ((in.Options & 3) == 1) {
            sorvan_fuzz::RequireBoundedXmlCount(m->NrOfColumns(), before, in.Rest.size());
            sorvan_fuzz::RequireBoundedXmlCount(m->NrOfRows(), before, in.Rest.size());
            sorvan_fuzz::RequireBoundedXmlCells(
                sorvan_fuzz::StoredCells(m->NrOfColumns(), m->NrOfRows()), qint64(before) * before,
                in.Rest.size());
        } else {
            sorvan_fuzz::RequireBoundedSize(m->NrOfColumns(), before, in.Rest.size());
            sorvan_fuzz::RequireBoundedSize(m->NrOfRows(), before, in.Rest.size());
        }
    }
    (void)m->GetVal(m->NrOfColumns(), m->NrOfRows());
    if (read)
        RequireRoundTrips(*m, in.Options & 3);
    return 0;
}
