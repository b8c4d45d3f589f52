// The XML element "matrix" of dim 3 of TMat3D: writers and readers.

#include "Dud_matrix.h"
#include "Dud_formats_detail.h"
#include "Dud_matnd_detail.h"

#include "Dud_math1.h"
#include "Dud_streams.h"
#include "RtlExceptions.h"
#include "RtlTextFile.h"

#include <QIODevice>

#include <algorithm>
#include <cmath>

// ---------------------------------------------------------------------------
// Writing

void TMat3D::WriteXmlLines(const std::function<void(const QString&)>& WriteLine, bool CreateHeader,
                           const QString& DataID) const {
    dud_detail::WriteMatrixXmlHead(WriteLine, CreateHeader, QStringLiteral("TMat3D"),
                                   QStringLiteral("6.0"), 3, DataID.isEmpty() ? FDataID : DataID);
    WriteLine(QStringLiteral("<numcols>%1</numcols>").arg(FNumX));
    WriteLine(QStringLiteral("<numrows>%1</numrows>").arg(FNumY));
    WriteLine(QStringLiteral("<numplanes>%1</numplanes>").arg(FNumZ));
    for (int z = 1; z <= FNumZ; ++z)
        for (int y = 1; y <= FNumY; ++y)
            for (int x = 1; x <= FNumX; ++x) {
                const double v = Mat[CellIndex(x, y, z)];
                // Zeros are left out, and so is NaN, which compares unequal
                // to nothing it could be read back as.
                if (v == 0 || std::isnan(v)) continue;
                WriteLine(QStringLiteral("<cell ix=\"%1\" iy=\"%2\" iz=\"%3\">%4</cell>")
                              .arg(x)
                              .arg(y)
                              .arg(z)
                              .arg(dud_detail::XmlCellText(v)));
            }
    WriteLine(QStringLiteral("</matrix>"));
}

void TMat3D::WriteToXMLStream(QIODevice* OutStream, bool CreateHeader, const QString& DataID) const {
    if (OutStream == nullptr) return;
    WriteXmlLines([OutStream](const QString& line) { WriteLnStream(*OutStream, line); },
                  CreateHeader, DataID);
}

void TMat3D::WriteToOpenXMLFile(TTextFile& F, bool CreateHeader, const QString& DataID) const {
    WriteXmlLines([&F](const QString& line) { F.WriteLn(line); }, CreateHeader, DataID);
}

void TMat3D::SaveAsXMLFile(const QString& FName, const QString& DataID) const {
    dud_detail::WriteTextFileReplacing(
        FName, [&](TTextFile& out) { WriteToOpenXMLFile(out, true, DataID); });
}

// ---------------------------------------------------------------------------
// Reading

namespace {

int DecimalAt(const QString& text) {
    int pos = 1;
    return ScanDecimal(text, pos);
}

} // namespace

int TMat3D::ProcessXmlTag(TMatXmlTag Tag, const QString& Attributes, const QString& Contents) {
    switch (Tag) {
    case xmlMatNumCols:
    case xmlMatNumRows:
    case xmlMatNumLayers: {
        const int count = DecimalAt(Contents);
        if (!dud_detail::CountFits(count, std::max(FXml.BytesLeft, dud_detail::XmlCountAllowance))) {
            FXml.Refused = true;
            return -1;
        }
        (Tag == xmlMatNumCols ? FXml.Cols : Tag == xmlMatNumRows ? FXml.Rows : FXml.Layers) = count;
        return 0;
    }
    case xmlMatCell: {
        if (FXml.FirstCell) {
            if (!dud_detail::XmlCountsBelievable({FXml.Cols, FXml.Rows, FXml.Layers}, FXml.BytesLeft)) {
                FXml.Refused = true;
                return -1;
            }
            Resize(FXml.Cols, FXml.Rows, FXml.Layers);
            FXml.FirstCell = false;
        }
        double value = 0;
        if (dud_detail::ScanXmlCellText(Contents, value))
            SetVal(DecimalAt(ScanForXMLAttrib(Attributes, QStringLiteral("ix"))),
                   DecimalAt(ScanForXMLAttrib(Attributes, QStringLiteral("iy"))),
                   DecimalAt(ScanForXMLAttrib(Attributes, QStringLiteral("iz"))), value);
        return 0;
    }
    case xmlMatNumTimeSlots:
    case xmlMatBegin:
        return 0;
    case xmlMatEnd:
        return 1;
    case xmlInvalid:
        break;
    }
    return -1;
}

bool TMat3D::ReadXmlElement(dud_detail::TXmlSource& Source, const QString& DataID) {
    QString id;
    if (!dud_detail::FindMatrixXmlElement(Source, 3, DataID, id)) return false;
    const QString oldId = FDataID;
    FDataID = id;
    FXml = {true, FNumX, FNumY, FNumZ, Source.BytesLeft(), false};
    int state = 0;
    try {
        QString attributes, contents;
        while (state == 0) {
            const int tag = Source.ReadTag(attributes, contents);
            state = ProcessXmlTag(static_cast<TMatXmlTag>(tag), attributes, contents);
        }
        // Counts the element cannot stand for, refused before any cell: the
        // matrix stays as it was.
        if (FXml.Refused && FXml.FirstCell) {
            FXml.FirstCell = false;
            FDataID = oldId;
            return false;
        }
        if (FXml.FirstCell) {
            if (!dud_detail::XmlCountsBelievable({FXml.Cols, FXml.Rows, FXml.Layers}, FXml.BytesLeft)) {
                FXml.FirstCell = false;
                FDataID = oldId;
                return false;
            }
            Resize(FXml.Cols, FXml.Rows, FXml.Layers);
            FXml.FirstCell = false;
        }
    } catch (...) {
        // A first resize that failed ("not enough memory on heap") leaves
        // the matrix as it was, its DataID included.
        if (FXml.FirstCell) FDataID = oldId;
        FXml.FirstCell = false;
        throw;
    }
    Changed();
    return state == 1;
}

bool TMat3D::ReadFromXMLStream(QIODevice* InStream, const QString& DataID) {
    if (InStream == nullptr) return false;
    dud_detail::TXmlStreamSource source(*InStream);
    return ReadXmlElement(source, DataID);
}

bool TMat3D::ReadFromOpenXMLFile(TTextFile& F, const QString& DataID) {
    dud_detail::TXmlTextFileSource source(F);
    return ReadXmlElement(source, DataID);
}

bool TMat3D::LoadFromXMLFile(const QString& FName, const QString& DataID) {
    return dud_detail::ReadXmlFileOrFalse(
        FName, [&](TTextFile& file) { return ReadFromOpenXMLFile(file, DataID); });
}
