// Path strings: extension, name and directory parts, parent and root tests, drive letters,
// 8.3 names, shortening for display, and the spelling of a path on disk.

#include "Dud_filesys.h"

#include "Dud_stringl.h"
#include "Dud_stringl_ascii.h"
#include "OsFiles.h"

namespace {

bool IsSeparator(QChar c) {
    return c == u'\\' || c == u'/';
}

bool IsDriveColon(const QString& path, qsizetype index) {
    const QChar letter = index == 1 ? dud_stringl::AsciiLower(path[0]) : QChar();
    return index == 1 && path[1] == u':' && letter >= u'a' && letter <= u'z';
}

// The length of the directory part: up to and including the last separator, or the colon of a
// leading drive letter.
qsizetype DirectoryPartLength(const QString& path) {
    for (qsizetype i = path.size() - 1; i >= 0; --i)
        if (IsSeparator(path[i]) || IsDriveColon(path, i))
            return i + 1;
    return 0;
}

// The characters of 8.3 names: printable ASCII without " * + , ; < = > ? [ ] |; the slash
// counts as a separator here.
bool IsShortNameChar(QChar c) {
    const char16_t u = c.unicode();
    if (u < 33 || u > 126)
        return false;
    return QStringView(u"\"*+,;<=>?[]|").indexOf(c) < 0;
}

} // namespace

QString StripExtension(const QString& FName) {
    const qsizetype dir = DirectoryPartLength(FName);
    const qsizetype dot = FName.lastIndexOf(u'.');
    return dot < dir ? FName : FName.left(dot);
}

QString StripPath(const QString& FName) {
    return FName.mid(DirectoryPartLength(FName));
}

QString ParentDir(const QString& Path) {
    qsizetype end = Path.size();
    if (end > 0 && IsSeparator(Path[end - 1]))
        --end;
    for (qsizetype i = end - 1; i >= 0; --i)
        if (IsSeparator(Path[i]))
            return Path.left(i + 1);
    return {};
}

bool IsRootDir(const QString& Path) {
    const QString p = StripLTBlanks(dud_stringl::AsciiLowerCopy(Path));
    if (p == u"/")
        return true;
    return p.size() == 3 && p[1] == u':' && IsSeparator(p[2]);
}

int ExtractDrive(const QString& Path) {
    if (Path.size() < 2 || Path[1] != u':')
        return -1;
    const char16_t c = Path[0].unicode();
    if (c >= u'A' && c <= u'Z')
        return c - u'A';
    if (c >= u'a' && c <= u'z')
        return c - u'a';
    return 0;
}

bool IsDOS83Path(const QString& Path) {
    for (const QChar c : Path)
        if (!IsShortNameChar(c))
            return false;
    qsizetype start = 0;
    while (start < Path.size()) {
        qsizetype end = -1;
        for (qsizetype i = start; i < Path.size() && end < 0; ++i)
            if (IsSeparator(Path[i]))
                end = i;
        if (end < 0)
            end = Path.indexOf(u'.', start);
        const qsizetype length = end < 0 ? Path.size() - start : end + 1 - start;
        if (length >= 10)
            return false;
        start += length;
    }
    return true;
}

QString AbridgeFilePath(const QString& Path, int Len) {
    const QChar separator = Path.contains(u'\\') ? u'\\' : u'/';
    qsizetype off = Path.indexOf(separator);
    if (off < 0)
        return Path;
    QString result = Path;
    while (result.size() >= Len) {
        const qsizetype next = result.indexOf(separator, off + 1);
        if (next < 0)
            break;
        result.replace(off + 1, next - off - 1, QStringLiteral(".."));
        off += 3;
    }
    return result;
}

QString DOSToWinPath(const QString& Path) {
    const QString expanded = ExpandFileName(Path);
    if (!expanded.startsWith(u'/'))
        return expanded;
    QString result;
    for (const QString& component : expanded.split(u'/', Qt::SkipEmptyParts)) {
        // The entry spelt exactly so, else the first whose name differs only in letter case.
        const QString wanted = result + u'/' + component;
        if (FileExists(wanted) || DirectoryExists(wanted)) {
            result = wanted;
            continue;
        }
        TSearchRec sr;
        bool found = false;
        for (int code = FindFirst(wanted, faAnyFile, sr); code == 0 && !found; code = FindNext(sr))
            found = sr.Name.compare(component, Qt::CaseInsensitive) == 0;
        FindClose(sr);
        if (!found)
            return expanded;
        result += u'/' + sr.Name;
    }
    if (result.isEmpty() || expanded.endsWith(u'/'))
        result += u'/';
    return result;
}
