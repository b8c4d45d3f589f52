// Import of the pulsar catalogue "ATNF.csv" into the data table and the three band tables.

#include "MainWindow.h"

#include "Dud_datatable.h"
#include "PulsarCatalogue.h"
#include "RtlExceptions.h"

std::function<void()> TForm1::OnCatalogueReadHook;

void TForm1::ImportCatalogue() {
    const QString fileName = QLatin1String(PulsarCatalogueFile);
    // The names are cut from the same lines the table is read from, decoded as it decodes
    // them: data row r is line r + 1. A file that does not begin as a catalogue is not
    // imported at all.
    const QStringList lines = ReadCatalogueLines(fileName);
    if (const QString fault = CatalogueLinesFault(lines); !fault.isEmpty())
        throw Exception(fault);
    DB_Base->ImportFromCSV(fileName, csvSemicolon, /*IncludeColHeaders=*/true,
                           /*IncludeRowHeaders=*/false);
    if (OnCatalogueReadHook)
        OnCatalogueReadHook();

    const TMatrix& numericData = *DB_Base->NumericData;
    const int count400 =
        ScanCatalogueBand(pb400, numericData, lines, *Matrix_DB_400Mhz, PulsarNames400);
    const int count1400 =
        ScanCatalogueBand(pb1400, numericData, lines, *Matrix_DB_1400Mhz, PulsarNames1400);
    const int count3000 =
        ScanCatalogueBand(pb3000, numericData, lines, *Matrix_DB_3000Mhz, PulsarNames3000);

    CatalogueVersion = CatalogueVersionOfLine(lines.value(0));
    PulsarCount400 = count400;
    PulsarCount1400 = count1400;
    PulsarCount3000 = count3000;
    Label94->SetCaption(CatalogueVersion);
    Label93->SetCaption(QString::number(PulsarCount400));
    Label95->SetCaption(QString::number(PulsarCount1400));
    Label145->SetCaption(QString::number(PulsarCount3000));
}
