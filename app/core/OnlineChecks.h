#pragma once
// What the online checks read and write, apart from the window: the program's version file,
// the catalogue service's addresses, its version page and its query answer, and the files the
// catalogue download leaves behind.

#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

// --- Text --------------------------------------------------------------------------------------

// The lines of a text as a string list takes them: a line ends at CR LF, LF or a lone CR; a
// break at the end of the text opens no further line, so the empty text has no lines.
QStringList SplitTextLines(QStringView Text);

// The lines of a text file as the online checks read back what they saved (the version file, the
// catalogue service's page): decoded by its byte-order mark, any other file one byte a
// character, and split as SplitTextLines splits a text (ReadDecodedTextLines, RtlTextLines.h,
// which decodes as it reads). Nullopt when the file cannot be opened or read, or holds a line of
// more than MaxLineBytes bytes, its end not counted (Error then tells why: the system's words,
// or "Line too long").
std::optional<QStringList> ReadTextLines(const QString& FileName, QString* Error = nullptr);

// Text without its leading and trailing blanks and control characters (everything up to
// U+0020).
QStringView TrimBlanksAndControls(QStringView Text);

// --- Program version file ----------------------------------------------------------------------

// The downloaded copy of the program's version file, in the working folder.
inline constexpr char ProgramVersionFile[] = "sorvan_version.txt";

// The release that the version file offers: on the first line that begins with "VERSION="
// (the line trimmed, the keyword in capitals), the rest of that line, trimmed. Empty when no
// line begins so, or when that first line has nothing after the keyword.
QString AvailableProgramVersion(const QStringList& Lines);

// --- Catalogue service -------------------------------------------------------------------------

inline constexpr char CataloguePagePath[] = "/research/pulsar/psrcat/";
inline constexpr char CatalogueQueryPath[] = "/research/pulsar/psrcat/proc_form.php?version=";
// The rest of the query after the version: the catalogue file's fields in its column order,
// sorted by name, as short semicolon-separated text without error columns, -999.99 for a
// missing value.
inline constexpr char CatalogueQuery[] =
    "&Name=Name&RAJD=RAJD&DecJD=DecJD&P0=P0&DM=DM&W50=W50&S400=S400&S1400=S1400&S3000=S3000"
    "&Dist=Dist&Age=Age&startUserDefined=true&sort_attr=jname&sort_order=asc&condition="
    "&coords_unit=raj%2Fdecj&radius=&coords_1=&coords_2=&pulsar_names=&ephemeris=short"
    "&style=short+csv+without+errors&no_value=-999.99&fsize=3&table_submit=&x_axis="
    "&x_scale=linear&y_axis=&y_scale=linear&state=query";

// Host: scheme and host of the service, without a trailing '/'.
QString CataloguePageUrl(const QString& Host);
QString CatalogueQueryUrl(const QString& Host, const QString& Version);

// The service's page as last received, in the working folder.
inline constexpr char CatalogueVersionPage[] = "VersionPage.txt";

// The page's version line: the last line that contains "catalogue version" in any letter
// case; empty when none does.
QString CatalogueVersionLineOf(const QStringList& PageLines);

// The version that a version line publishes: from its first digit on, the digits and dots up to
// the first other character ("Catalogue Version 2.6.1 (released ...)" gives 2.6.1). Empty when
// the line has no digit.
QString PublishedCatalogueVersion(QStringView VersionLine);

// --- Catalogue file ----------------------------------------------------------------------------

inline constexpr char CatalogueVersionPrefix[] = "Catalogue Version: ";
inline constexpr char CatalogueHeaderLine[] =
    "#;NAME;RAJD;DECJD;P0;DM;W50;S400;S1400;S3000;DIST;AGE;";

// Whether a catalogue line is a pulsar's: its first field is a running number above 0.
bool IsCataloguePulsarLine(QStringView Line);

// The catalogue file made from the query's answer: the version line "Catalogue Version: " +
// Version, then the answer from its header line on. Empty when the answer has no header line,
// or no pulsar line where the import reads pulsars (from the second line after the header on),
// or when its short lines below a wide one stand for more cells than the import takes from a
// file of its size (CSVCellAllowance), since such a file would leave the program without a
// catalogue.
QStringList CatalogueFileOfAnswer(const QStringList& AnswerLines, const QString& Version);

// The new catalogue while it is written, before it replaces "ATNF.csv"; the download's only
// working file, which never outlives it.
inline constexpr char NewCatalogueFile[] = "ATNFNewC.csv";

// The name under which a replaced catalogue is kept: "ATNF" + its version + ".csv", such as
// ATNF2.6.1.csv. A '/' in the version becomes '_' (the copy stays in the working folder); a
// catalogue that names no version is kept as "ATNFold.csv".
QString OldCatalogueFileName(const QString& Version);
