// Import of the pulsar catalogue into the three band tables.

#include "MainWindowTest.h"

#include "Dud_datatable.h"
#include "Dud_matrix.h"
#include "PulsarCatalogue.h"
#include "PulsarListWindow.h"
#include "TestSupport.h"

#include <QtTest/QTest>

namespace {
// A pulsar line: running number, name, then RAJD DECJD P0 DM W50 S400 S1400 S3000 DIST AGE.
QString PulsarLine(const QString& number, const QString& name, const QString& values) {
    return number + ";" + name + ";" + values.split(' ').join(';') + ";";
}

const QString Header = "#;NAME;RAJD;DECJD;P0;DM;W50;S400;S1400;S3000;DIST;AGE;";
const QString Units = " ; ;(deg);(deg);(s);(cm^-3 pc);(ms);(mJy);(mJy);(mJy);(kpc);(Yr);";

using TCatalogueImport = TMainWindowTest;
} // namespace

TEST(PulsarCatalogue, BandTestsOfAPulsarEntry) {
    const TCataloguePulsar complete{1, 53.2, 54.6, 0.7145, 26.76, 6.6, 1500, 203, 40, 1, 5.5e6};
    const auto with = [&](double TCataloguePulsar::*field, double value) {
        TCataloguePulsar p = complete;
        p.*field = value;
        return p;
    };
    const struct {
        const char* Case;
        TCataloguePulsar Pulsar;
        bool In400, In1400, In3000;
    } cases[] = {
        {"complete", complete, true, true, true},
        {"no S3000", with(&TCataloguePulsar::S3000, -999.99), true, true, false},
        {"no W50", with(&TCataloguePulsar::W50, -999.99), false, false, false},
        {"W50 0", with(&TCataloguePulsar::W50, 0), false, false, false},
        {"pulse as long as the period", with(&TCataloguePulsar::W50, 714.5), false, false, false},
        {"DM 0", with(&TCataloguePulsar::DM, 0), true, false, false},
        {"DM negative", with(&TCataloguePulsar::DM, -5), true, false, false},
        {"DM missing", with(&TCataloguePulsar::DM, -999.99), false, false, false},
        {"no position", with(&TCataloguePulsar::RAJD, -999.99), false, false, false},
        {"declination -89.9", with(&TCataloguePulsar::DECJD, -89.9), true, true, true},
        {"no S400", with(&TCataloguePulsar::S400, -999.99), false, true, true},
        {"S1400 0", with(&TCataloguePulsar::S1400, 0), true, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        EXPECT_EQ(BandAcceptsPulsar(pb400, c.Pulsar), c.In400);
        EXPECT_EQ(BandAcceptsPulsar(pb1400, c.Pulsar), c.In1400);
        EXPECT_EQ(BandAcceptsPulsar(pb3000, c.Pulsar), c.In3000);
    }
    // P0 = 0.5 s with W50 = 500 ms: P0 - W50/1000 is 0, not above it.
    TCataloguePulsar edge = complete;
    edge.P0 = 0.5;
    edge.W50 = 500;
    for (TPulsarBand band : {pb400, pb1400, pb3000})
        EXPECT_FALSE(BandAcceptsPulsar(band, edge));
}

TEST(PulsarCatalogue, VersionIsTheFirstWordOfAVersionLine) {
    const QString prefix = "Catalogue Version: ";
    const struct {
        QString Line;
        QString Version;
    } cases[] = {
        {prefix + "2.6.1", "2.6.1"},
        {prefix + "2.10.3", "2.10.3"},
        {prefix + "1.66 ", "1.66"},
        {prefix + "1.66\r", "1.66"},
        {prefix + "  2.6.1 (released 2024)", "2.6.1"},
        {prefix + "2.6\x01" + QString(40, 'x'), "2.6"},
        {prefix + "1.2.3.4.5.6.7.8.9.10", "1.2.3.4.5.6.7.8."}, // at most 16 characters
        {prefix + QString(40000, 'x'), QString(16, 'x')},
        {prefix, ""},
        {"", ""},
        // Lines that are no version line name no version, whatever stands after character 19.
        {"catalogue version: 2.6.1", ""},
        {"Catalogue Version:2.6.1", ""},
        {Header, ""},
        {QString(40000, 'x'), ""},
        {QString(1000, ';'), ""},
        {QString::fromLatin1("\xff\xfe\x00\x01"
                             "Catalogue Version: 2.6.1",
                             28),
         ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CatalogueVersionOfLine(c.Line), c.Version) << c.Line.left(60).toStdString();
}

TEST(PulsarCatalogue, OnlyLinesBeginningWithTheVersionAndTheHeaderAreACatalogue) {
    const QString version = "Catalogue Version: 2.6.1";
    const QString empty = "The file is empty.";
    const QString noVersion = "Its first line does not begin with \"Catalogue Version: \", so it "
                              "is no pulsar catalogue.";
    const QString noHeader = "Its second line is not the catalogue's header \"" + Header + "\".";
    const struct {
        const char* Case;
        QStringList Lines;
        QString Fault;
    } cases[] = {
        {"a catalogue", {version, Header, Units}, ""},
        {"no version", {"Catalogue Version: ", Header}, ""},
        {"blanks after the header", {version, Header + "  \r"}, ""},
        {"an empty file", {}, empty},
        {"an empty line", {""}, noVersion},
        {"one 40 KB line", {QString(40000, 'x')}, noVersion},
        {"1,000 ';'", {QString(1000, ';')}, noVersion},
        {"the header first", {Header, Units}, noVersion},
        {"the version alone", {version}, noHeader},
        {"a header cut short", {version, Header.chopped(4)}, noHeader},
        {"units for the header", {version, Units, Header}, noHeader},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CatalogueLinesFault(c.Lines), c.Fault) << c.Case;
}

TEST_F(TCatalogueImport, BandTablesNameListsCountsAndVersion) {
    WriteSettings();
    WriteFile(
        "ATNF.csv",
        Lines({"Catalogue Version: 2.10.3", Header,
               // Line 3 is not read, even when it holds a pulsar.
               PulsarLine("1", "J0001+0001", "1 1 0.7 10 5 100 100 100 1 1e6"),
               PulsarLine("2", "B0329+54", "53.25 54.58 0.7145 26.76 6.6 5 1 -999.99 1 5.5e6"),
               PulsarLine("3", "J0100-0001", "15 -1 0.7 10 -999.99 100 100 100 1 1e6"),
               PulsarLine("4", "J0200+0002", "30 2 0.5 10 500 100 100 100 1 1e6"),
               PulsarLine("5", "J0300+0003", "45 3 0.3 0 10 50 20 -999.99 2 2e6"),
               PulsarLine("6", " B0950+08 ", "148.29 7.93 0.253 2.97 9.5 400 84 12 0.26 1.75e7"),
               PulsarLine("7", "J0400+0004", "60 4 0.9 40 20 -999.99 -999.99 8 3 -999.99")}));
    ASSERT_EQ(Start(), std::nullopt);

    EXPECT_EQ(CatalogueVersion, "2.10.3");
    EXPECT_EQ(Form1->Label94->Caption(), "2.10.3");
    EXPECT_EQ(Form1->PulsarCount400, 3);
    EXPECT_EQ(Form1->PulsarCount1400, 2);
    EXPECT_EQ(Form1->PulsarCount3000, 2);
    EXPECT_EQ(Form1->Label93->Caption(), "3");
    EXPECT_EQ(Form1->Label95->Caption(), "2");
    EXPECT_EQ(Form1->Label145->Caption(), "2");

    const auto names = [](const std::vector<QString>& list) {
        return QStringList(list.begin(), list.begin() + 4);
    };
    EXPECT_EQ(names(Form1->PulsarNames400),
              QStringList({"B0329+54", "J0300+0003", " B0950+08 ", ""}));
    EXPECT_EQ(names(Form1->PulsarNames1400), QStringList({"B0329+54", " B0950+08 ", "", ""}));
    EXPECT_EQ(names(Form1->PulsarNames3000), QStringList({" B0950+08 ", "J0400+0004", "", ""}));

    // Row 1 of the 400 MHz table, column by column; 8 the pulsar number, 9 no S/N yet.
    const TMatrix& t400 = *Form1->Matrix_DB_400Mhz;
    const double row1[12] = {53.25, 54.58, 26.76, 6.6, 5, 1, 0.7145, 1, -1, 1, 5.5e6, -999.99};
    for (int column = 1; column <= 12; ++column)
        EXPECT_EQ(t400.GetVal(column, 1), row1[column - 1]) << "column " << column;
    for (int row = 1; row <= 3; ++row) {
        EXPECT_EQ(t400.GetVal(bcPulsarNumber, row), row);
        EXPECT_EQ(t400.GetVal(bcExpectedSnr, row), -1);
    }
    EXPECT_EQ(t400.GetVal(1, 4), 0); // nothing beyond the count
    EXPECT_EQ(Form1->Matrix_DB_3000Mhz->GetVal(bcS3000, 2), 8);

    // Sorted, each row still finds its name through column 8.
    TMatrix& t1400 = *Form1->Matrix_DB_1400Mhz;
    t1400.SortRows(bcRAJD, /*Ascending=*/false, 1, 1, 12, Form1->PulsarCount1400);
    EXPECT_EQ(t1400.GetVal(bcRAJD, 1), 148.29);
    EXPECT_EQ(Form1->PulsarNames1400[int(t1400.GetVal(bcPulsarNumber, 1)) - 1], " B0950+08 ");
}

TEST_F(TCatalogueImport, AUnicodeCatalogueKeepsItsNames) {
    // A UTF-16 catalogue (little and big endian, with its byte-order mark) and a UTF-8 one give
    // the names an 8-bit one gives; a UTF-16 file once loaded with every name empty.
    const QStringList lines = {
        "Catalogue Version: 2.10.3",
        Header,
        Units,
        PulsarLine("1", "B0329+54", "53.25 54.58 0.7145 26.76 6.6 5 1 -999.99 1 5.5e6"),
        PulsarLine("2", "J0437-4715",
                   "69.32 -47.25 0.005757 2.64 0.141 550 149 -999.99 0.16 1.59e9"),
        PulsarLine("3", "B0950+08", "148.29 7.93 0.253 2.97 9.5 400 84 12 0.26 1.75e7")};
    const QString text = lines.join("\r\n") + "\r\n";
    QByteArray le("\xFF\xFE", 2), be("\xFE\xFF", 2);
    for (const QChar ch : text) {
        le += char(ch.unicode() & 0xFF);
        le += char(ch.unicode() >> 8);
        be += char(ch.unicode() >> 8);
        be += char(ch.unicode() & 0xFF);
    }
    WriteSettings();
    const QByteArray utf8 = "\xEF\xBB\xBF" + text.toUtf8();
    for (const QByteArray& file : {utf8, be, le}) {
        WriteFile("ATNF.csv", file);
        Restart();
        ASSERT_EQ(Start(), std::nullopt);
        EXPECT_EQ(CatalogueVersion, "2.10.3");
        EXPECT_EQ(Form1->PulsarCount1400, 3);
        EXPECT_EQ(QStringList(Form1->PulsarNames1400.begin(), Form1->PulsarNames1400.begin() + 3),
                  QStringList({"B0329+54", "J0437-4715", "B0950+08"}));
        EXPECT_EQ(ReadCatalogueLines(WorkFile("ATNF.csv")), lines);
    }
    // The full list of the band (of the UTF-16LE catalogue) shows the names.
    App->CreateForm(Form30);
    Form1->SetVisible(true);
    Form1->Button1->Click();
    QTest::mouseClick(Form1->Button28, Qt::LeftButton);
    ASSERT_TRUE(Form30->Visible());
    Grab(Form30, "FullPulsarList-utf16-catalogue");
    QStringList listed;
    for (int i = 0; i < Form30->ListView1->ItemCount(); ++i)
        listed << Form30->ListView1->SubItem(i, 1);
    listed.sort();
    EXPECT_EQ(listed, QStringList({"B0329+54", "B0950+08", "J0437-4715"}));
}

TEST(PulsarCatalogue, ScanStopsAtAnEmptyRunningNumberAndAfterRow4999) {
    QTemporaryDir folder;
    const QString file = folder.filePath("ATNF.csv");
    QStringList lines = {"Catalogue Version: 1.66", Header, Units};
    // 5100 pulsars: the scans read data rows 3 to 4999, so 4997 of them.
    for (int i = 1; i <= 5100; ++i)
        lines << PulsarLine(QString::number(i), QStringLiteral("J%1").arg(i, 4, 10, QChar('0')),
                            "10 20 0.5 30 5 10 -999.99 -999.99 1 1e6");
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(lines.join("\r\n").toLatin1() + "\r\n");
    out.close();

    // (The names outnumber the nominal identifiers a column can hold, which the scans do not
    // need: they take the names from the lines.)
    TDataTable table;
    table.ImportFromCSV(file, csvSemicolon, true, false);
    TMatrix band;
    band.Resize(20, 5000);
    std::vector<QString> names(PulsarNameCount);
    EXPECT_EQ(ScanCatalogueBand(pb400, *table.NumericData, lines, band, names), 4997);
    EXPECT_EQ(names[4996], "J4997");
    EXPECT_EQ(band.GetVal(bcPulsarNumber, 4997), 4997);
    EXPECT_EQ(ScanCatalogueBand(pb1400, *table.NumericData, lines, band, names), 0);

    // A line without a running number is the last one read (and taken when complete).
    lines[10] = PulsarLine("", "J9999", "10 20 0.5 30 5 10 -999.99 -999.99 1 1e6");
    out.open(QIODevice::WriteOnly);
    out.write(lines.join("\r\n").toLatin1() + "\r\n");
    out.close();
    table.ImportFromCSV(file, csvSemicolon, true, false);
    std::vector<QString> fewer(PulsarNameCount);
    EXPECT_EQ(ScanCatalogueBand(pb400, *table.NumericData, lines, band, fewer), 8);
    EXPECT_EQ(fewer[7], "J9999");
    EXPECT_EQ(fewer[8], "");
}
