// The XML element "matrix" of dim 4 of TMat4D: writer and open-file reader.

#include "Dud_matrix.h"
#include "Dud_formats_detail.h"
#include "Dud_matnd_detail.h"

#include "Dud_math1.h"
#include "Dud_streams.h"
#include "RtlTextFile.h"

#include <cmath>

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
                    if (v == 0 || std::isnan(v)) continue;
                    writeLine(QStringLiteral("<cell ix=\"%1\" iy=\"%2\" il=\"%3\" it=\"%4\">%5</cell>")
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

namespace {
int DecimalAt(const QString& text) {
    int pos = 1;
    return ScanDecimal(text, pos);
}
} // namespace

int TMat4D::ProcessXmlTag(TMatXmlTag Tag, const QString& Attributes, const QString& Contents) {
    switch (Tag) {
    case xmlMatNumCols:
    case xmlMatNumRows:
    case xmlMatNumLayers:
    case xmlMatNumTimeSlots: {
        const int count = DecimalAt(Contents);
        if (!dud_detail::CountFits(count, std::max(FXml.BytesLeft, dud_detail::XmlCountAllowance))) {
            FXml.Refused = true;
            return -1;
        }
        (Tag == xmlMatNumCols     ? FXml.Cols
         : Tag == xmlMatNumRows   ? FXml.Rows
         : Tag == xmlMatNumLayers ? FXml.Layers
                                  : FXml.TimeSlots) = count;
        return 0;
    }
    case xmlMatCell: {
        if (FXml.FirstCell) {
            if (!dud_detail::XmlCountsBelievable({FXml.Cols, FXml.Rows, FXml.Layers, FXml.TimeSlots},
                                                 FXml.BytesLeft)) {
                FXml.Refused = true;
                return -1;
            }
            Resize(FXml.Cols, FXml.Rows, FXml.Layers, FXml.TimeSlots);
            FXml.FirstCell = false;
        }
        double value = 0;
        if (dud_detail::ScanXmlCellText(Contents, value))
            SetVal(DecimalAt(ScanForXMLAttrib(Attributes, QStringLiteral("ix"))),
                   DecimalAt(ScanForXMLAttrib(Attributes, QStringLiteral("iy"))),
                   DecimalAt(ScanForXMLAttrib(Attributes, QStringLiteral("il"))),
                   DecimalAt(ScanForXMLAttrib(Attributes, QStringLiteral("it"))), value);
        return 0;
    }
    case xmlMatBegin:
        return 0;
    case xmlMatEnd:
        return 1;
    case xmlInvalid:
        break;
    }
    return -1;
}

bool TMat4D::ReadXmlElement(dud_detail::TXmlSource& Source, const QString& DataID) {
    QString id;
    if (!dud_detail::FindMatrixXmlElement(Source, 4, DataID, id)) return false;
    const QString oldId = FDataID;
    FDataID = id;
    FXml = {};
    FXml.FirstCell = true;
    FXml.Cols = FNumX;
    FXml.Rows = FNumY;
    FXml.Layers = FNumZ;
    FXml.TimeSlots = FNumT;
    FXml.BytesLeft = Source.BytesLeft();
    int state = 0;
    try {
        QString attributes, contents;
        while (state == 0) {
            const int tag = Source.ReadTag(attributes, contents);
            state = ProcessXmlTag(static_cast<TMatXmlTag>(tag), attributes, contents);
        }
        if (FXml.FirstCell) {
            // Counts the element cannot stand for, refused before any cell:
            // the matrix stays as it was.
            if (FXml.Refused ||
                !dud_detail::XmlCountsBelievable({FXml.Cols, FXml.Rows, FXml.Layers, FXml.TimeSlots},
                                                 FXml.BytesLeft)) {
                FXml.FirstCell = false;
                FDataID = oldId;
                return false;
            }
            Resize(FXml.Cols, FXml.Rows, FXml.Layers, FXml.TimeSlots);
            FXml.FirstCell = false;
        }
    } catch (...) {
        // A first resize that failed leaves the matrix as it was.
        if (FXml.FirstCell) FDataID = oldId;
        FXml.FirstCell = false;
        throw;
    }
    Changed();
    return state == 1;
}

bool TMat4D::ReadFromOpenXMLFile(TTextFile& F, const QString& DataID) {
    dud_detail::TXmlTextFileSource source(F);
    return ReadXmlElement(source, DataID);
}

bool TMat4D::LoadFromXMLFile(const QString& FName, const QString& DataID) {
    return dud_detail::ReadXmlFileOrFalse(
        FName, [&](TTextFile& file) { return ReadFromOpenXMLFile(file, DataID); });
}
