// The XML element "matrix" of dim 3 of TMat3D: writers and readers.

#include "Dud_formats_detail.h"
#include "Dud_matnd_detail.h"
#include "Dud_matrix.h"
#include "Dud_matrix_formats_detail.h"

#include "Dud_math1.h"
#include "Dud_streams.h"
#include "RtlExceptions.h"
#include "RtlTextFile.h"

#include <QIODevice>

#include <algorithm>
#include <cmath>
#include <exception>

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
                if (v == 0 || std::isnan(v))
                    continue;
                WriteLine(QStringLiteral("<cell ix=\"%1\" iy=\"%2\" iz=\"%3\">%4</cell>")
                              .arg(x)
                              .arg(y)
                              .arg(z)
                              .arg(dud_detail::XmlCellText(v)));
            }
    WriteLine(QStringLiteral("</matrix>"));
}

void TMat3D::WriteToXMLStream(QIODevice* OutStream, bool CreateHeader,
                              const QString& DataID) const {
    if (OutStream == nullptr)
        return;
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

int TMat3D::ProcessXmlTag(TMatXmlTag Tag, const QString& Attributes, const QString& Contents) {
    return dud_detail::ProcessNDXmlTag(
        FXml, Tag, Contents, [this] { Resize(FXml.Counts[0], FXml.Counts[1], FXml.Counts[2]); },
        [&](double value) {
            SetVal(dud_detail::XmlAttribDecimal(Attributes, QStringLiteral("ix")),
                   dud_detail::XmlAttribDecimal(Attributes, QStringLiteral("iy")),
                   dud_detail::XmlAttribDecimal(Attributes, QStringLiteral("iz")), value);
        });
}

bool TMat3D::ReadXmlElement(dud_detail::TXmlSource& Source, const QString& DataID) {
    QString id;
    if (!dud_detail::FindMatrixXmlElement(Source, 3, DataID, id))
        return false;
    FXml = {3, true, {FNumX, FNumY, FNumZ, 1}, Source.BytesLeft(), false};
    return dud_detail::ReadXmlElementTags(
        Source, FXml, FDataID, id,
        [this](TMatXmlTag tag, const QString& a, const QString& c) {
            return ProcessXmlTag(tag, a, c);
        },
        [this] { Resize(FXml.Counts[0], FXml.Counts[1], FXml.Counts[2]); }, [this] { Changed(); });
}

bool TMat3D::ReadFromXMLStream(QIODevice* InStream, const QString& DataID) {
    if (InStream == nullptr)
        return false;
    dud_detail::TXmlStreamSource source(*InStream);
    return ReadXmlElement(source, DataID);
}

bool TMat3D::ReadFromOpenXMLFile(TTextFile& F, const QString& DataID) {
    dud_detail::TXmlTextFileSource source(F);
    return ReadXmlElement(source, DataID);
}

bool TMat3D::LoadFromXMLFile(const QString& FName, const QString& DataID) {
    // Every failure, a memory error included, gives false.
    return dud_detail::LoadMatrixXmlFile<std::exception>(*this, FName, DataID);
}
