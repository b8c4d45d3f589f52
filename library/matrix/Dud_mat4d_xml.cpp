// The XML element "matrix" of dim 4 of TMat4D: writer and open-file reader.

#include "Dud_formats_detail.h"
#include "Dud_matnd_detail.h"
#include "Dud_matrix.h"
#include "Dud_matrix_formats_detail.h"

#include "RtlTextFile.h"

#include <cmath>
#include <exception>

void TMat4D::WriteToOpenXMLFile(TTextFile& F, bool CreateHeader, const QString& DataID) const {
    const auto writeLine = [&F](const QString& line) { F.WriteLn(line); };
    dud_detail::WriteMatrixXmlHead(writeLine, CreateHeader, QStringLiteral("TMat4D"),
                                   QStringLiteral("1.0"), 4, DataID.isEmpty() ? FDataID : DataID);
    writeLine(QStringLiteral("<numcols>%1</numcols>").arg(FNumX));
    writeLine(QStringLiteral("<numrows>%1</numrows>").arg(FNumY));
    writeLine(QStringLiteral("<numplanes>%1</numplanes>").arg(FNumZ));
    writeLine(QStringLiteral("<numtimeslots>%1</numtimeslots>").arg(FNumT));
    for (int t = 1; t <= FNumT; ++t)
        for (int z = 1; z <= FNumZ; ++z)
            for (int y = 1; y <= FNumY; ++y) {
                const double* run = Row(y, z, t);
                for (int x = 1; x <= FNumX; ++x) {
                    const double v = run[x - 1];
                    // Zeros are left out, and so is NaN, which could not be
                    // read back.
                    if (v == 0 || std::isnan(v))
                        continue;
                    writeLine(
                        QStringLiteral("<cell ix=\"%1\" iy=\"%2\" il=\"%3\" it=\"%4\">%5</cell>")
                            .arg(x)
                            .arg(y)
                            .arg(z)
                            .arg(t)
                            .arg(dud_detail::XmlCellText(v)));
                }
            }
    writeLine(QStringLiteral("</matrix>"));
}

void TMat4D::SaveAsXMLFile(const QString& FName, const QString& DataID) const {
    dud_detail::WriteTextFileReplacing(
        FName, [&](TTextFile& out) { WriteToOpenXMLFile(out, true, DataID); });
}

int TMat4D::ProcessXmlTag(TMatXmlTag Tag, const QString& Attributes, const QString& Contents) {
    return dud_detail::ProcessNDXmlTag(
        FXml, Tag, Contents,
        [this] { Resize(FXml.Counts[0], FXml.Counts[1], FXml.Counts[2], FXml.Counts[3]); },
        [&](double value) {
            SetVal(dud_detail::XmlAttribDecimal(Attributes, QStringLiteral("ix")),
                   dud_detail::XmlAttribDecimal(Attributes, QStringLiteral("iy")),
                   dud_detail::XmlAttribDecimal(Attributes, QStringLiteral("il")),
                   dud_detail::XmlAttribDecimal(Attributes, QStringLiteral("it")), value);
        });
}

bool TMat4D::ReadXmlElement(dud_detail::TXmlSource& Source, const QString& DataID) {
    QString id;
    if (!dud_detail::FindMatrixXmlElement(Source, 4, DataID, id))
        return false;
    FXml = {4, true, {FNumX, FNumY, FNumZ, FNumT}, Source.BytesLeft(), false};
    return dud_detail::ReadXmlElementTags(
        Source, FXml, FDataID, id,
        [this](TMatXmlTag tag, const QString& a, const QString& c) {
            return ProcessXmlTag(tag, a, c);
        },
        [this] { Resize(FXml.Counts[0], FXml.Counts[1], FXml.Counts[2], FXml.Counts[3]); },
        [this] { Changed(); });
}

bool TMat4D::ReadFromOpenXMLFile(TTextFile& F, const QString& DataID) {
    dud_detail::TXmlTextFileSource source(F);
    return ReadXmlElement(source, DataID);
}

bool TMat4D::LoadFromXMLFile(const QString& FName, const QString& DataID) {
    // Every failure, a memory error included, gives false.
    return dud_detail::LoadMatrixXmlFile<std::exception>(*this, FName, DataID);
}
