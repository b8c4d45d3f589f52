// Fuzz target: the online answers: the program's version file, the catalogue
// service's version page and its query answer (which becomes the catalogue
// file, which start-up must take as one). Option byte: bit 0 UTF-8 text. The
// same bytes as a saved file read back (ReadTextLines, which decodes as it
// reads) must give the lines of the whole file decoded at once.

#include "FuzzTarget.h"

#include "OnlineChecks.h"
#include "PulsarCatalogue.h"
#include "WholeTextLines.h"

SORVAN_FUZZ_TARGET(online) {
    const sorvan_fuzz::TInput in(data, size);
    const QString text = sorvan_fuzz::Text(in.Rest, in.Options & 1);
    const QStringList lines = SplitTextLines(text);
    AvailableProgramVersion(lines);
    const QString versionLine = CatalogueVersionLineOf(lines);
    const QString version = PublishedCatalogueVersion(versionLine);
    OldCatalogueFileName(version);
    CatalogueQueryUrl(QStringLiteral("https://127.0.0.1"), version);
    const QStringList catalogue = CatalogueFileOfAnswer(lines, version);
    // A catalogue made from an answer has a pulsar where the import reads them, and begins as
    // start-up takes a catalogue, naming the version it was made for.
    if (!catalogue.isEmpty()) {
        if (!CatalogueLinesFault(catalogue).isEmpty() ||
            CatalogueVersionOfLine(catalogue[0]) != version.left(CatalogueVersionLength))
            __builtin_trap();
        bool pulsar = false;
        for (qsizetype i = 3; i < catalogue.size() && !pulsar; ++i)
            pulsar = IsCataloguePulsarLine(catalogue[i]);
        if (!pulsar)
            __builtin_trap();
    }
    for (const QString& line : lines)
        TrimBlanksAndControls(line);
    const std::optional<QStringList> saved = ReadTextLines(sorvan_fuzz::ScratchFile(in.Rest));
    if (!saved || *saved != WholeTextLines(in.Rest, TLineEnds::AnyBreak))
        __builtin_trap();
    AvailableProgramVersion(*saved);
    CatalogueVersionLineOf(*saved);
    return 0;
}
