#include "OnlineChecks.h"

#include "Dud_datatable.h"
#include "RtlExceptions.h"
#include "RtlTextLines.h"

#include <algorithm>
#include <utility>

namespace {
bool IsBlankOrControl(QChar c) {
    return c.unicode() <= u' ';
}
bool IsAsciiDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}
} // namespace

QStringList SplitTextLines(QStringView Text) {
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = Text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = Text[i];
        if (c != u'\r' && c != u'\n')
            continue;
        lines.append(Text.mid(start, i - start).toString());
        if (c == u'\r' && i + 1 < n && Text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines.append(Text.mid(start).toString());
    return lines;
}

std::optional<QStringList> ReadTextLines(const QString& FileName, QString* Error) {
    const auto failed = [Error](const QString& why) {
        if (Error)
            *Error = why;
        return std::nullopt;
    };
    TGateFile opened = OpenFile(FileName, TFileUse::Read);
    if (!opened)
        return failed(opened.ErrorText());
    try {
        return ReadDecodedTextLines(std::move(opened), FileName, TLineEnds::AnyBreak);
    } catch (const EInOutError& e) {
        return failed(SysErrorMessage(e.ErrorCode));
    }
}

QStringView TrimBlanksAndControls(QStringView Text) {
    qsizetype first = 0;
    qsizetype last = Text.size();
    while (first < last && IsBlankOrControl(Text[first]))
        ++first;
    while (last > first && IsBlankOrControl(Text[last - 1]))
        --last;
    return Text.mid(first, last - first);
}

QString AvailableProgramVersion(const QStringList& Lines) {
    static constexpr QStringView keyword = u"VERSION=";
    for (const QString& line : Lines) {
        const QStringView trimmed = TrimBlanksAndControls(line);
        if (trimmed.startsWith(keyword))
            return TrimBlanksAndControls(trimmed.mid(keyword.size())).toString();
    }
    return {};
}

QString CataloguePageUrl(const QString& Host) {
    return Host + QLatin1String(CataloguePagePath);
}

QString CatalogueQueryUrl(const QString& Host, const QString& Version) {
    return Host + QLatin1String(CatalogueQueryPath) + Version + QLatin1String(CatalogueQuery);
}

QString CatalogueVersionLineOf(const QStringList& PageLines) {
    const auto found = std::find_if(PageLines.crbegin(), PageLines.crend(), [](const QString& l) {
        return l.contains(QLatin1String("catalogue version"), Qt::CaseInsensitive);
    });
    return found == PageLines.crend() ? QString() : *found;
}

QString PublishedCatalogueVersion(QStringView VersionLine) {
    const auto first = std::find_if(VersionLine.begin(), VersionLine.end(), IsAsciiDigit);
    const auto end = std::find_if(first, VersionLine.end(),
                                  [](QChar c) { return !IsAsciiDigit(c) && c != u'.'; });
    return QStringView(first, end).toString();
}

bool IsCataloguePulsarLine(QStringView Line) {
    const qsizetype separator = Line.indexOf(u';');
    if (separator < 0)
        return false;
    bool ok = false;
    const int number = Line.first(separator).trimmed().toInt(&ok);
    return ok && number > 0;
}

namespace {

// Whether the import takes the file: its lines times the fields of its widest line (one more
// than its semicolons) are no more cells than CSVCellAllowance or the file's bytes (each line
// written with CR LF).
bool ImportTakes(const QStringList& File) {
    qint64 bytes = 0, widest = 0;
    for (const QString& line : File) {
        bytes += line.size() + 2;
        widest = std::max<qint64>(widest, line.count(u';') + 1);
    }
    return widest * File.size() <= std::max<qint64>(CSVCellAllowance, bytes);
}

} // namespace

QStringList CatalogueFileOfAnswer(const QStringList& AnswerLines, const QString& Version) {
    const qsizetype header = AnswerLines.indexOf(QLatin1String(CatalogueHeaderLine));
    if (header < 0)
        return {};
    // The line after the header holds the units; the import reads pulsars from the next one on.
    const auto pulsars = AnswerLines.cbegin() + std::min(header + 2, AnswerLines.size());
    if (std::none_of(pulsars, AnswerLines.cend(),
                     [](const QString& line) { return IsCataloguePulsarLine(line); }))
        return {};
    QStringList file;
    file.reserve(AnswerLines.size() - header + 1);
    file.append(QLatin1String(CatalogueVersionPrefix) + Version);
    file.append(AnswerLines.mid(header));
    if (!ImportTakes(file))
        return {};
    return file;
}

QString OldCatalogueFileName(const QString& Version) {
    if (Version.isEmpty())
        return QStringLiteral("ATNFold.csv");
    QString version = Version;
    version.replace(u'/', u'_');
    return QStringLiteral("ATNF") + version + QStringLiteral(".csv");
}
