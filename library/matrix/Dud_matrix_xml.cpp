// The XML element "matrix" of TMatrix, and the element frame, start-line search
// and cell number text that the other matrix classes share with it.

#include "Dud_formats_detail.h"
#include "Dud_matrix.h"
#include "Dud_matrix_formats_detail.h"

#include "Dud_math1.h"
#include "Dud_streams.h"
#include "Dud_stringl.h"
#include "Dud_stringl_ascii.h"
#include "RtlExceptions.h"
#include "RtlNumText.h"
#include "RtlTextFile.h"

#include <QIODevice>

#include <algorithm>
#include <cmath>
#include <limits>

using dud_stringl::AsciiLowerCopy;

namespace dud_detail {

const std::vector<QString> MatXmlTagList = {
    QStringLiteral("numcols"),      QStringLiteral("numrows"),   QStringLiteral("numplanes"),
    QStringLiteral("numtimeslots"), QStringLiteral("cell"),      QStringLiteral("matrix"),
    QStringLiteral("/matrix"),      QStringLiteral("invalidtag")};

QString XmlCellText(double x) {
    // FloatToStr is this text: 15 significant digits, the shortest form.
    return FloatToStr(x);
}

bool ScanXmlCellText(const QString& Contents, double& Value) {
    const QString text = StripLTBlanks(Contents);
    if (IsValidDouble(text, true, dsDot)) {
        int pos = 1;
        Value = ScanFPNum(text, true, 1, pos);
        return true;
    }
    // The writer's text of the infinities.
    const QString upper = text.toUpper();
    if (upper.startsWith(QLatin1String("INF")) || upper.startsWith(QLatin1String("-INF"))) {
        Value = upper.startsWith(u'-') ? -std::numeric_limits<double>::infinity()
                                       : std::numeric_limits<double>::infinity();
        return true;
    }
    return false;
}

void WriteMatrixXmlHead(const std::function<void(const QString&)>& WriteLine, bool CreateHeader,
                        const QString& ClassName, const QString& Vers, int Dim, const QString& Id) {
    if (CreateHeader)
        WriteLine(QStringLiteral("<?xml version=\"1.0\"?>"));
    WriteLine(QString());
    WriteLine(QStringLiteral("<!-- %1 / DUD Component Suite -->").arg(ClassName));
    WriteLine(QStringLiteral("<matrix sig=\"DORAVadir\" vers=\"%1\" dim=\"%2\" id=\"%3\">")
                  .arg(Vers)
                  .arg(Dim)
                  .arg(EncodeXMLText(Id, true)));
}

bool TXmlStreamSource::ReadLine(QString& Line) {
    if (FEnded)
        return false;
    Line = ReadLnStream(FStream, FEnded, lemLF);
    // A stream that ended exactly after a line end holds no further line.
    return !(FEnded && Line.isEmpty());
}

int TXmlStreamSource::ReadTag(QString& Attributes, QString& Contents) {
    return ReadNextTagInStream(FStream, MatXmlTagList, Attributes, Contents);
}

std::uint64_t TXmlStreamSource::BytesLeft() const {
    return static_cast<std::uint64_t>(std::max<qint64>(FStream.bytesAvailable(), 0));
}

bool TXmlTextFileSource::ReadLine(QString& Line) {
    if (FFile.Eof())
        return false;
    Line = FFile.ReadLn();
    return true;
}

int TXmlTextFileSource::ReadTag(QString& Attributes, QString& Contents) {
    return ReadNextTagInTextFile(FFile, MatXmlTagList, Attributes, Contents);
}

std::uint64_t TXmlTextFileSource::BytesLeft() const {
    return FileBytes(FFile.FileName());
}

namespace {

// The position just after the first `name="` of a lower-cased line, or -1.
qsizetype AttributeStart(const QString& line, QLatin1StringView name) {
    const qsizetype at = line.indexOf(name + QLatin1String("=\""));
    return at < 0 ? -1 : at + name.size() + 2;
}

} // namespace

bool FindMatrixXmlElement(TXmlSource& Source, int Dim, const QString& DataID, QString& FoundId) {
    const QString wanted = AsciiLowerCopy(DataID);
    QString line;
    while (Source.ReadLine(line)) {
        line = AsciiLowerCopy(line);
        if (!line.contains(QLatin1String("<matrix")) || !line.contains(QLatin1String("doravadir")))
            continue;
        const qsizetype dimAt = AttributeStart(line, QLatin1String("dim"));
        if (dimAt < 0)
            continue;
        int pos = static_cast<int>(dimAt) + 1;
        if (ScanDecimal(line, pos) != Dim)
            continue;
        QString id;
        const qsizetype idAt = AttributeStart(line, QLatin1String("id"));
        if (idAt >= 0) {
            const qsizetype end = line.indexOf(u'"', idAt);
            id = DecodeXMLText(StripLTBlanks(line.mid(idAt, end < 0 ? -1 : end - idAt)));
        }
        if (!wanted.isEmpty() && id != wanted)
            continue;
        FoundId = id;
        return true;
    }
    return false;
}

} // namespace dud_detail

// ---------------------------------------------------------------------------
// Writing

void TMatrix::WriteXmlLines(const std::function<void(const QString&)>& WriteLine, bool CreateHeader,
                            const QString& DataID) const {
    dud_detail::WriteMatrixXmlHead(WriteLine, CreateHeader, QStringLiteral("TMatrix"),
                                   QStringLiteral("6.0"), 2, DataID.isEmpty() ? FDataID : DataID);
    WriteLine(QStringLiteral("<numcols>%1</numcols>").arg(FNCol));
    WriteLine(QStringLiteral("<numrows>%1</numrows>").arg(FNRow));
    for (int r = 1; r <= FNRow; ++r)
        for (int c = 1; c <= FNCol; ++c) {
            const double v = Cell(c, r);
            // Zeros are left out, and so is NaN, which compares unequal to
            // nothing it could be read back as.
            if (v == 0 || std::isnan(v))
                continue;
            WriteLine(QStringLiteral("<cell ix=\"%1\" iy=\"%2\">%3</cell>")
                          .arg(c)
                          .arg(r)
                          .arg(dud_detail::XmlCellText(v)));
        }
    WriteLine(QStringLiteral("</matrix>"));
}

void TMatrix::WriteToXMLStream(QIODevice* OutStream, bool CreateHeader,
                               const QString& DataID) const {
    if (OutStream == nullptr)
        return;
    WriteXmlLines([OutStream](const QString& line) { WriteLnStream(*OutStream, line); },
                  CreateHeader, DataID);
}

void TMatrix::WriteToOpenXMLFile(TTextFile& F, bool CreateHeader, const QString& DataID) const {
    WriteXmlLines([&F](const QString& line) { F.WriteLn(line); }, CreateHeader, DataID);
}

void TMatrix::SaveAsXMLFile(const QString& FName, const QString& DataID) const {
    dud_detail::WriteTextFileReplacing(
        FName, [&](TTextFile& out) { WriteToOpenXMLFile(out, true, DataID); });
}

// ---------------------------------------------------------------------------
// Reading

std::uint8_t TMatrix::ProcessXmlTag(TMatXmlTag Tag, const QString& Attributes,
                                    const QString& Contents) {
    return dud_detail::ProcessMatrixXmlTag(*this, FXml, Tag, Attributes, Contents,
                                           [this](int c, int r, const QString& text) {
                                               double value = 0;
                                               if (dud_detail::ScanXmlCellText(text, value))
                                                   SetVal(c, r, value);
                                           });
}

bool TMatrix::ReadXmlElement(dud_detail::TXmlSource& Source, const QString& DataID) {
    return dud_detail::ReadMatrixXmlElement(*this, FXml, FDataID, Source, DataID);
}

bool TMatrix::ReadFromXMLStream(QIODevice* InStream, const QString& DataID) {
    if (InStream == nullptr)
        return false;
    dud_detail::TXmlStreamSource source(*InStream);
    return ReadXmlElement(source, DataID);
}

bool TMatrix::ReadFromOpenXMLFile(TTextFile& F, const QString& DataID) {
    dud_detail::TXmlTextFileSource source(F);
    return ReadXmlElement(source, DataID);
}

bool TMatrix::LoadFromXMLFile(const QString& FName, const QString& DataID) {
    return dud_detail::LoadMatrixXmlFile(*this, FName, DataID);
}
