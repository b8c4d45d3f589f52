// Import of the pulsar catalogue "ATNF.csv" into the data table and the three band tables.

#include "Unit1.h"

#include "PulsarCatalogue.h"
#include "RtlTextFile.h"

namespace {
// The lines of the catalogue, whole, line 1 first.
QStringList ReadCatalogueLines() {
    QStringList lines;
    TTextFile file{QLatin1String(PulsarCatalogueFile)};
    file.Reset();
    while (!file.Eof())
        lines.append(file.ReadLn());
    file.Close();
    return lines;
}
} // namespace

void TForm1::ImportCatalogue() {
    const QStringList lines = ReadCatalogueLines();
    CatalogueVersion = CatalogueVersionOfLine(lines.value(0));
    Label94->SetCaption(CatalogueVersion);

    // The data table's import is wired in with the data table itself.
    TMatrix& numericData = *Matrix_DB_400Mhz; // placeholder: no pulsars yet

    PulsarCount400 =
        ScanCatalogueBand(cb400, numericData, lines, *Matrix_DB_400Mhz, PulsarNames400);
    PulsarCount1400 =
        ScanCatalogueBand(cb1400, numericData, lines, *Matrix_DB_1400Mhz, PulsarNames1400);
    PulsarCount3000 =
        ScanCatalogueBand(cb3000, numericData, lines, *Matrix_DB_3000Mhz, PulsarNames3000);
    Label93->SetCaption(QString::number(PulsarCount400));
    Label95->SetCaption(QString::number(PulsarCount1400));
    Label145->SetCaption(QString::number(PulsarCount3000));
}
