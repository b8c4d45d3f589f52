// Band scans of the pulsar catalogue.

#include "PulsarCatalogue.h"

#include "Dud_matrix.h"
#include "Dud_stringl.h"
#include "OnlineChecks.h"
#include "RtlTextLines.h"

#include <algorithm>

namespace {
// A catalogue value is present above -900 (missing ones are written -999.99).
constexpr double MissingBelow = -900;
} // namespace

TCataloguePulsar CataloguePulsarOfRow(const TMatrix& NumericData, int Row) {
    TCataloguePulsar p;
    p.Number = NumericData.GetVal(1, Row);
    p.RAJD = NumericData.GetVal(3, Row);
    p.DECJD = NumericData.GetVal(4, Row);
    p.P0 = NumericData.GetVal(5, Row);
    p.DM = NumericData.GetVal(6, Row);
    p.W50 = NumericData.GetVal(7, Row);
    p.S400 = NumericData.GetVal(8, Row);
    p.S1400 = NumericData.GetVal(9, Row);
    p.S3000 = NumericData.GetVal(10, Row);
    p.Dist = NumericData.GetVal(11, Row);
    p.Age = NumericData.GetVal(12, Row);
    return p;
}

bool BandAcceptsPulsar(TPulsarBand Band, const TCataloguePulsar& p) {
    if (!(p.RAJD > MissingBelow && p.DECJD > MissingBelow && p.W50 > 0 && p.P0 - p.W50 / 1000 > 0))
        return false;
    switch (Band) {
    case pb400:
        return p.P0 > MissingBelow && p.DM > MissingBelow && p.S400 > 0;
    case pb1400:
        return p.P0 > 0 && p.DM > 0 && p.S1400 > 0;
    case pb3000:
        return p.P0 > 0 && p.DM > 0 && p.S3000 > 0;
    case pbNone:
        break;
    }
    return false;
}

TBandColumn PulsarBandFluxColumn(TPulsarBand Band) {
    switch (Band) {
    case pb400:
        return bcS400;
    case pb1400:
        return bcS1400;
    case pb3000:
        return bcS3000;
    case pbNone:
        break;
    }
    return bcNone;
}

QString KeptCatalogueVersion(QStringView Version) {
    return Version.left(CatalogueVersionLength).toString();
}

QString CatalogueVersionOfLine(const QString& FirstLine) {
    const QLatin1String prefix(CatalogueVersionPrefix);
    if (!FirstLine.startsWith(prefix))
        return {};
    const QStringView rest = QStringView(FirstLine).sliced(prefix.size());
    const auto isWordChar = [](QChar c) { return c.isPrint() && !c.isSpace(); };
    const auto first = std::find_if(rest.begin(), rest.end(), [](QChar c) { return !c.isSpace(); });
    const auto end = std::find_if_not(first, rest.end(), isWordChar);
    return KeptCatalogueVersion(QStringView(first, end));
}

QString CatalogueLinesFault(const QStringList& Lines) {
    if (Lines.isEmpty())
        return QStringLiteral("The file is empty.");
    if (!Lines[0].startsWith(QLatin1String(CatalogueVersionPrefix)))
        return QStringLiteral("Its first line does not begin with \"%1\", so it is no pulsar "
                              "catalogue.")
            .arg(QLatin1String(CatalogueVersionPrefix));
    if (Lines.size() < 2 || QStringView(Lines[1]).trimmed() != QLatin1String(CatalogueHeaderLine))
        return QStringLiteral("Its second line is not the catalogue's header \"%1\".")
            .arg(QLatin1String(CatalogueHeaderLine));
    return {};
}

QStringList ReadCatalogueLines(const QString& FileName) {
    return ReadDecodedTextLines(FileName, TLineEnds::LineFeed);
}

int ScanCatalogueBand(TPulsarBand Band, const TMatrix& NumericData, const QStringList& Lines,
                      TMatrix& BandTable, std::vector<QString>& Names) {
    const QString delimiter = QStringLiteral(";");
    int count = 0;
    for (int row = 3; row <= LastCatalogueRow; ++row) {
        const TCataloguePulsar p = CataloguePulsarOfRow(NumericData, row);
        if (BandAcceptsPulsar(Band, p)) {
            const int n = ++count;
            const double columns[13] = {0,    p.RAJD,    p.DECJD, p.DM,   p.W50, p.S400, p.S1400,
                                        p.P0, double(n), -1,      p.Dist, p.Age, p.S3000};
            for (int column = bcRAJD; column <= bcS3000; ++column)
                BandTable.SetVal(column, n, columns[column]);
            // Data row r is file line r + 1, Lines[r] (empty past the end of the file).
            const QString line = row < Lines.size() ? Lines[row] : QString();
            Names[n - 1] = ExtractSubString(line, 1, delimiter);
        }
        if (p.Number == 0)
            break;
    }
    return count;
}
