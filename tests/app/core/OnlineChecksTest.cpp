// The online checks' text handling without a window or a server: line splitting, the
// catalogue page's version, the catalogue made from a query answer, the old catalogue's name.

#include "OnlineChecks.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

TEST(OnlineChecks, SplitTextLinesAsAStringListDoes) {
    const std::pair<QString, QStringList> cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"a\r\n\r\nb\n\n", {"a", "", "b", ""}},
        {"\n", {""}},
        {"a\n\rb", {"a", "", "b"}}, // LF CR is two breaks
    };
    for (const auto& [text, lines] : cases)
        EXPECT_EQ(SplitTextLines(text), lines) << text.toStdString();
}

TEST(OnlineChecks, PublishedVersionIsTakenFromTheLastVersionLine) {
    const QStringList page = {"<h1>ATNF Pulsar Catalogue</h1>", "Catalogue Version 1.54",
                              "<td>Catalogue version: 2.10.3-beta (released 2024)</td>",
                              "<p>Cataloguе version 3.0</p>", // a Cyrillic e: not the words
                              "the end"};
    const QString line = CatalogueVersionLineOf(page);
    EXPECT_EQ(line, page[2]);
    EXPECT_EQ(PublishedCatalogueVersion(line), "2.10.3");
    EXPECT_EQ(CatalogueVersionLineOf({"no version here"}), "");

    const std::pair<QString, QString> versions[] = {
        {"Catalogue Version 2.6.1 (released 2023)", "2.6.1"},
        {"catalogue version:2.6.", "2.6."},
        {"Catalogue Version v.1..2x9", "1..2"},
        {"Catalogue Version ٣.1", "1"}, // only ASCII digits
        {"Catalogue Version to come", ""},
        {"", ""},
    };
    for (const auto& [text, version] : versions)
        EXPECT_EQ(PublishedCatalogueVersion(text), version) << text.toStdString();
}

TEST(OnlineChecks, CatalogueFileNeedsTheHeaderAndAPulsar) {
    const QString header = CatalogueHeaderLine;
    const QString units = " ; ;(deg);(deg);(s);(cm^-3 pc);(ms);(mJy);(mJy);(mJy);(kpc);(Yr);";
    const QString pulsar = "1;B0329+54;53.24;54.57;0.71;26.76;6.6;1500;203;-999.99;1.0;5.5e+06;";
    const QStringList answer = {"<pre>", header, units, pulsar, "</pre>"};
    EXPECT_EQ(CatalogueFileOfAnswer(answer, "2.6.1"),
              QStringList({"Catalogue Version: 2.6.1", header, units, pulsar, "</pre>"}));

    EXPECT_TRUE(CatalogueFileOfAnswer({"<pre>", header + " ", units, pulsar}, "2.6.1").isEmpty());
    EXPECT_TRUE(CatalogueFileOfAnswer({header, units, "</pre>", "0;none;"}, "2.6.1").isEmpty());
    EXPECT_TRUE(CatalogueFileOfAnswer({header, pulsar}, "2.6.1").isEmpty());
    EXPECT_TRUE(CatalogueFileOfAnswer({header}, "2.6.1").isEmpty());
    // A wide line over many empty ones: a table the import refuses.
    QStringList wide = {header, units, pulsar, QString(8000, u';')};
    for (int i = 0; i < 8000; ++i)
        wide.append(QString());
    EXPECT_TRUE(CatalogueFileOfAnswer(wide, "2.6.1").isEmpty());
    wide.resize(100); // 8,001 x 101 cells: within the allowance
    EXPECT_EQ(CatalogueFileOfAnswer(wide, "2.6.1").size(), 101);

    for (const char* line : {"1;B", " 12 ;J0000+00;", "4999;"})
        EXPECT_TRUE(IsCataloguePulsarLine(QString(line))) << line;
    for (const char* line : {"0;B", ";B", "x;B", "-1;B", "1", "</pre>"})
        EXPECT_FALSE(IsCataloguePulsarLine(QString(line))) << line;
}

TEST(OnlineChecks, OldCatalogueNameCarriesItsVersion) {
    EXPECT_EQ(OldCatalogueFileName("2.5.0"), "ATNF2.5.0.csv");
    EXPECT_EQ(OldCatalogueFileName("2.6.1 beta"), "ATNF2.6.1 beta.csv");
    EXPECT_EQ(OldCatalogueFileName("../2"), "ATNF.._2.csv");
    EXPECT_EQ(OldCatalogueFileName(""), "ATNFold.csv");
}
