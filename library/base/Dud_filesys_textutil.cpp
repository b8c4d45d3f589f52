// Text-file utilities: appending lines, the last lines of a file, counting
// lines, finding a text, file-name tags and extensions, and the program that
// opens a file type.

#include "Dud_filesys.h"

#include "Dud_filesys_textutil_detail.h"
#include "Dud_stringl_ascii.h"
#include "OsShell.h"
#include "RtlExceptions.h"
#include "RtlTextFile.h"

#include <QLocale>

namespace {

// The name part of a path: what follows its last '/'.
qsizetype NameStart(const QString& path) {
    return path.lastIndexOf(u'/') + 1;
}

// The lines of an open text file.
class TTextFileLines {
public:
    explicit TTextFileLines(TTextFile& f) : FFile(f) {}
    void Rewind() { FFile.Reset(); }
    bool Next(QString* line) {
        if (FFile.Eof())
            return false;
        QString read = FFile.ReadLn();
        if (line)
            *line = std::move(read);
        return true;
    }
    const QString& Name() const { return FFile.FileName(); }

private:
    TTextFile& FFile;
};

} // namespace

void AppendToTextFile(const QString& FName, const QString& Line) {
    TTextFile f(FName);
    f.AppendOrCreate();
    f.WriteLn(Line);
    f.Close();
}

void AppendToTextFile(const QString& FName, const QStringList& Lines) {
    TTextFile f(FName);
    f.AppendOrCreate();
    for (const QString& line : Lines)
        f.WriteLn(line);
    f.Close();
}

TStrArray ReadLastNLinesOfTextFile(TTextFile& f, int NLines, int& TotalLines) {
    TTextFileLines lines(f);
    return dud_filesys_detail::ReadLastNLines(lines, NLines, TotalLines);
}

TStrArray ReadLastNLinesOfTextFile(const QString& FName, int NLines, int& TotalLines) {
    TTextFile f(FName);
    TStrArray last = ReadLastNLinesOfTextFile(f, NLines, TotalLines);
    f.Close();
    return last;
}

int CountLinesInTextFile(TTextFile& f, const TFeedbackProc& FeedBack) {
    TTextFileLines lines(f);
    return dud_filesys_detail::CountLines(lines, FeedBack);
}

int CountLinesInTextFile(const QString& FName, const TFeedbackProc& FeedBack) {
    TTextFile f(FName);
    const int count = CountLinesInTextFile(f, FeedBack);
    f.Close();
    return count;
}

QString InsertBeforeFileExt(const QString& InsStr, const QString& FName) {
    const qsizetype nameStart = NameStart(FName);
    const qsizetype dot = FName.indexOf(u'.', nameStart);
    if (dot < 0)
        return FName + InsStr;
    return FName.left(dot) + InsStr + FName.mid(dot);
}

QString EnsureDefaultFileExt(const QString& FName, const QString& DefExt) {
    if (DefExt.isEmpty() || FName.indexOf(u'.', NameStart(FName)) >= 0)
        return FName;
    return DefExt.startsWith(u'.') ? FName + DefExt : FName + u'.' + DefExt;
}

int DetectStringInFile(const QString& FName, const QString& SearchStr, bool IgnoreCase,
                       int MaxChars) {
    if (SearchStr.isEmpty())
        return 0;
    const QString needle = IgnoreCase ? dud_stringl::AsciiLowerCopy(SearchStr) : SearchStr;
    TTextFile f(FName);
    f.Reset();
    qint64 n = 0;
    bool found = false;
    while (!f.Eof() && !found && n < MaxChars) {
        QString line = f.ReadLn();
        if (IgnoreCase)
            line = dud_stringl::AsciiLowerCopy(line);
        const qsizetype at = line.indexOf(needle);
        if (at >= 0) {
            n += at + 1;
            found = n <= MaxChars;
        } else {
            n += line.size();
        }
    }
    f.Close();
    return found ? static_cast<int>(n) : 0;
}

int FindFirstMatchInTextFile(const QString& FName, const QString& SearchStr, bool IgnoreCase,
                             QString& MatchLine) {
    MatchLine.clear();
    if (SearchStr.isEmpty())
        return 0;
    const QLocale locale;
    const QString needle = IgnoreCase ? locale.toLower(SearchStr) : SearchStr;
    TTextFile f(FName);
    f.Reset();
    int position = 0;
    while (position == 0 && !f.Eof()) {
        const QString line = f.ReadLn();
        const qsizetype at = (IgnoreCase ? locale.toLower(line) : line).indexOf(needle);
        if (at >= 0) {
            position = static_cast<int>(at + 1);
            MatchLine = line;
        }
    }
    f.Close();
    return position;
}

QString GetProgAssoc(const QString& Ext) {
    const QString command = OpenCommandOfFileType(Ext);
    return command.isEmpty() ? FileTypeOfExtension(Ext) : command;
}
