// TIntMatrix files and streams: the sparse matrix text file, the XML element,
// the binary file of 4096-byte records, the text file and the stream block.

#include "Dud_formats_detail.h"
#include "Dud_intmatrix_detail.h"
#include "Dud_matrix.h"
#include "Dud_matrix_error_detail.h"
#include "Dud_matrix_formats_detail.h"

#include "Dud_math1.h"
#include "Dud_streams.h"
#include "Dud_stringl.h"
#include "RtlExceptions.h"
#include "RtlTextFile.h"

#include <QBuffer>

#include <algorithm>
#include <climits>
#include <cmath>
#include <tuple>

namespace {

// The progress of a file of total cells: every step-th cell (step = total
// div 100, at least 1) reports round(count * 100 / total).
class TCellProgress {
public:
    TCellProgress(const TIntMatrix& m, long long total)
        : FMatrix(m), FTotal(total), FStep(std::max<long long>(total / 100, 1)) {}
    void Next() {
        ++FCount;
        if (FCount % FStep == 0 && FMatrix.OnPercentDone)
            FMatrix.OnPercentDone(
                const_cast<TIntMatrix*>(&FMatrix),
                static_cast<int>(std::nearbyint(static_cast<double>(FCount) * 100 / FTotal)));
    }

private:
    const TIntMatrix& FMatrix;
    long long FTotal;
    long long FStep;
    long long FCount = 0;
};

// The next integer of a text file. False when the token is no integer (it is
// consumed); other input/output errors pass.
bool ReadTextInteger(TTextFile& File, std::int32_t& Value) {
    try {
        Value = File.ReadInteger();
        return true;
    } catch (const EInOutError& e) {
        if (e.ErrorCode != rteInvalidNumericFormat)
            throw;
        return false;
    }
}

} // namespace

// ---------------------------------------------------------------------------
// Sparse matrix text file

bool TIntMatrix::StoreSparseMat(const QString& FileName) const {
    bool sparse = FIsSparse;
    const bool written = dud_detail::TryWriteTextFileReplacing(FileName, [&](TTextFile& out) {
        if (!sparse) {
            out.WriteLn(QStringLiteral("this matrix is not a sparse matrix"));
            return;
        }
        out.WriteLn(QStringLiteral("DUD_sparse_matrix"));
        out.WriteLn(
            QStringLiteral("%1     // number of elements in sparse matrix").arg(FSparseNumElem, 6));
        out.WriteLn(QStringLiteral("%1 %2   // lowest and highest column")
                        .arg(FSparseLowCol, 6)
                        .arg(FSparseHighCol, 6));
        out.WriteLn(QStringLiteral("%1 %2   // lowest and highest row")
                        .arg(FSparseLowRow, 6)
                        .arg(FSparseHighRow, 6));
        for (int i = 0; i < FSparseNumElem; ++i) {
            const TSpMatElemInt& e = SpMat[static_cast<std::size_t>(i)];
            out.WriteLn(QStringLiteral("[%1,%2]=%3").arg(e.colidx).arg(e.rowidx).arg(e.value));
        }
    });
    return written && sparse;
}

bool TIntMatrix::LoadSparseMat(const QString& FileName) {
    TTextFile file(FileName);
    try {
        file.Reset();
        if (!file.ReadLn().toLower().contains(QLatin1String("dud_sparse_matrix"))) {
            file.Close();
            return false;
        }
        int pos = 1;
        long long n = ScanDecimal(file.ReadLn(), pos);
        bool bad = false;
        if (n > 0) {
            file.ReadLn(); // the box is rebuilt by the insertions
            file.ReadLn();
            while (!file.Eof()) {
                const QString line = file.ReadLn();
                --n;
                const qsizetype eq = line.indexOf(u'=');
                if (eq < 0) {
                    bad = true;
                    continue;
                }
                int at = static_cast<int>(eq) + 2;
                const std::int32_t value = ScanDecimal(line, at);
                at = 2;
                const int col = ScanDecimal(line, at);
                ++at; // the ","
                const int row = ScanDecimal(line, at);
                SetVal(col, row, value);
            }
        }
        file.Close();
        return n == 0 && !bad;
    } catch (const EInOutError&) {
        return false;
    }
}

// ---------------------------------------------------------------------------
// XML element

void TIntMatrix::WriteXmlLines(const std::function<void(const QString&)>& WriteLine,
                               bool CreateHeader, const QString& DataID) const {
    dud_detail::WriteMatrixXmlHead(WriteLine, CreateHeader, QStringLiteral("TIntMatrix"),
                                   QStringLiteral("6.0"), 2, DataID.isEmpty() ? FDataID : DataID);
    WriteLine(QStringLiteral("<numcols>%1</numcols>").arg(FNCol));
    WriteLine(QStringLiteral("<numrows>%1</numrows>").arg(FNRow));
    const auto cell = [&](int c, int r, std::int32_t v) {
        WriteLine(QStringLiteral("<cell ix=\"%1\" iy=\"%2\">%3</cell>").arg(c).arg(r).arg(v));
    };
    if (FIsSparse) {
        // The stored cells other than 0 inside the size, rows outer.
        std::vector<TSpMatElemInt> cells;
        ForStoredIn(1, 1, FNCol, FNRow, [&](const TSpMatElemInt& e) {
            if (e.value != 0)
                cells.push_back(e);
        });
        std::sort(cells.begin(), cells.end(), [](const TSpMatElemInt& a, const TSpMatElemInt& b) {
            return std::tie(a.rowidx, a.colidx) < std::tie(b.rowidx, b.colidx);
        });
        for (const TSpMatElemInt& e : cells)
            cell(e.colidx, e.rowidx, e.value);
    } else {
        for (int r = 1; r <= FNRow; ++r)
            for (int c = 1; c <= FNCol; ++c)
                if (Cell(c, r) != 0)
                    cell(c, r, Cell(c, r));
    }
    WriteLine(QStringLiteral("</matrix>"));
}

void TIntMatrix::WriteToXMLStream(QIODevice* OutStream, bool CreateHeader,
                                  const QString& DataID) const {
    if (OutStream == nullptr)
        return;
    WriteXmlLines([OutStream](const QString& line) { WriteLnStream(*OutStream, line); },
                  CreateHeader, DataID);
}

void TIntMatrix::WriteToOpenXMLFile(TTextFile& F, bool CreateHeader, const QString& DataID) const {
    WriteXmlLines([&F](const QString& line) { F.WriteLn(line); }, CreateHeader, DataID);
}

void TIntMatrix::SaveAsXMLFile(const QString& FName, const QString& DataID) const {
    dud_detail::WriteTextFileReplacing(
        FName, [&](TTextFile& out) { WriteToOpenXMLFile(out, true, DataID); });
}

std::uint8_t TIntMatrix::ProcessXmlTag(TMatXmlTag Tag, const QString& Attributes,
                                       const QString& Contents) {
    return dud_detail::ProcessMatrixXmlTag(
        *this, FXml, Tag, Attributes, Contents, [this](int c, int r, const QString& contents) {
            // Contents without a digit keep the cell; a fraction is cut off.
            const QString text = StripLTBlanks(contents);
            const int digitAt = (text.startsWith(u'-') || text.startsWith(u'+')) ? 1 : 0;
            if (text.size() <= digitAt || !text[digitAt].isDigit())
                return;
            int pos = 1;
            SetVal(c, r, ScanDecimal(text, pos));
        });
}

bool TIntMatrix::ReadXmlElement(dud_detail::TXmlSource& Source, const QString& DataID) {
    return dud_detail::ReadMatrixXmlElement(*this, FXml, FDataID, Source, DataID);
}

bool TIntMatrix::ReadFromXMLStream(QIODevice* InStream, const QString& DataID) {
    if (InStream == nullptr)
        return false;
    dud_detail::TXmlStreamSource source(*InStream);
    return ReadXmlElement(source, DataID);
}

bool TIntMatrix::ReadFromOpenXMLFile(TTextFile& F, const QString& DataID) {
    dud_detail::TXmlTextFileSource source(F);
    return ReadXmlElement(source, DataID);
}

bool TIntMatrix::LoadFromXMLFile(const QString& FName, const QString& DataID) {
    return dud_detail::LoadMatrixXmlFile(*this, FName, DataID);
}

// ---------------------------------------------------------------------------
// Binary file

void TIntMatrix::SaveBinary(const QString& FName) const {
    dud_detail::TBinaryFileWriter out(FName);
    out.WriteHeader({{FNCol, FNRow, 0, 0}, FDataID});
    TCellProgress progress(*this, static_cast<long long>(FNCol) * FNRow);
    std::vector<std::int32_t> column =
        dud_detail::WorkArray<std::int32_t>(*this, std::max(FNRow, 0));
    for (int c = 1; c <= FNCol && FNRow > 0; ++c) {
        if (FIsSparse) {
            std::fill(column.begin(), column.end(), 0);
            ForStoredIn(c, 1, c, FNRow, [&](const TSpMatElemInt& e) {
                column[static_cast<std::size_t>(e.rowidx - 1)] = e.value;
            });
        }
        const std::int32_t* cells = FIsSparse ? column.data() : Column(c);
        if (OnPercentDone) {
            for (int r = 0; r < FNRow; ++r) {
                out.WriteValues(cells + r, 1);
                progress.Next();
            }
        } else {
            out.WriteValues(cells, static_cast<std::size_t>(FNRow));
        }
    }
    out.FinishRecords();
    out.Commit();
}

bool TIntMatrix::ReadBinaryHeader(const QString& FName, int& NrColumns, int& NrRows,
                                  QString& DataID) const {
    return dud_detail::ReadBinaryMatrixHeader(FName, NrColumns, NrRows, DataID);
}

void TIntMatrix::LoadBinary(const QString& FName) {
    dud_detail::TBinaryFileReader in(FName);
    const dud_detail::TBinaryMatrixHead head =
        dud_detail::ReadBinaryMatrixHead(in, sizeof(std::int32_t), [this] {
            return EDudMatrixError(
                ComponentMessage(QStringLiteral("binary matrix data has wrong format")));
        });
    std::vector<std::int32_t> block = dud_detail::MatrixAlloc(
        *this, [&head] { return std::vector<std::int32_t>(static_cast<std::size_t>(head.Cells)); });
    in.ReadValues(block.data(), block.size());
    // Every cell goes in through SetVal: a sparse matrix stores them all.
    Resize(head.Cols, head.Rows);
    FDataID = head.DataID;
    TCellProgress progress(*this, static_cast<long long>(head.Cells));
    const std::size_t nr = static_cast<std::size_t>(head.Rows);
    for (int c = 1; c <= head.Cols; ++c)
        for (int r = 1; r <= head.Rows; ++r) {
            SetVal(c, r,
                   block[static_cast<std::size_t>(c - 1) * nr + static_cast<std::size_t>(r - 1)]);
            progress.Next();
        }
}

// ---------------------------------------------------------------------------
// Text file

bool TIntMatrix::StoreOnFile(int LoC, int LoR, int HiC, int HiR, const QString& FileName) const {
    MakeValidColRange(LoC, HiC);
    MakeValidRowRange(LoR, HiR);
    return dud_detail::TryWriteTextFileReplacing(FileName, [&](TTextFile& out) {
        out.WriteLn(QStringLiteral("%1 %2").arg(LoR).arg(HiR));
        out.WriteLn(QStringLiteral("%1 %2").arg(LoC).arg(HiC));
        QString line;
        for (int r = LoR; r <= HiR; ++r) {
            line.clear();
            for (int c = LoC; c <= HiC; ++c) {
                line += QString::number(GetVal(c, r));
                line += u' ';
            }
            out.WriteLn(line);
        }
    });
}

bool TIntMatrix::LoadFromFile(const QString& FileName, bool AdjustMatrixSize) {
    return dud_detail::LoadMatrixTextFile<TIntMatrix, std::int32_t>(
        *this, FileName, AdjustMatrixSize, ReadTextInteger);
}

// ---------------------------------------------------------------------------
// Stream block

void TIntMatrix::SaveToStream(QBuffer*& OutStream, int LoC, int LoR, int HiC, int HiR) const {
    dud_detail::EnsureMemoryStream(OutStream);
    SaveToStream(static_cast<QIODevice*>(OutStream), LoC, LoR, HiC, HiR);
}

void TIntMatrix::SaveToStream(QIODevice* OutStream, int LoC, int LoR, int HiC, int HiR) const {
    if (OutStream == nullptr)
        return;
    MakeValidColRange(LoC, HiC);
    MakeValidRowRange(LoR, HiR);
    for (const int bound : {LoR, HiR, LoC, HiC})
        WriteLongintToStream(*OutStream, bound);
    for (int r = LoR; r <= HiR; ++r)
        for (int c = LoC; c <= HiC; ++c)
            WriteLongintToStream(*OutStream, GetVal(c, r));
}

bool TIntMatrix::LoadFromStream(QIODevice* InStream, bool AdjustMatrixSize) {
    return dud_detail::LoadMatrixStreamBlock(
        *this, InStream, AdjustMatrixSize, sizeof(std::int32_t),
        [InStream](bool& Error) { return ReadLongintFromStream(*InStream, Error); });
}
