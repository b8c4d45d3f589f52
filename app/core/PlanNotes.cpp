// The detection notes file: reading the last note per object, appending a note.

#include "PlanNotes.h"

#include "RtlExceptions.h"
#include "RtlFileGate.h"
#include "RtlTextFile.h"

#include <algorithm>
#include <unistd.h>

namespace {

// How a notes file ends: its number of lines (a last line without a line end counts) and
// whether its last line has a line end. An empty or unreadable file has no lines.
struct TNotesFileEnd {
    qint64 Lines = 0;
    bool LastLineEnded = true;
};

TNotesFileEnd NotesFileEnd(const QString& FileName) {
    TNotesFileEnd end;
    const TGateFile file = OpenFile(FileName, TFileUse::Read);
    if (!file)
        return end;
    char buffer[16384];
    char last = '\n';
    for (ssize_t got; (got = ::read(file.Fd(), buffer, sizeof buffer)) > 0;) {
        end.Lines += std::count(buffer, buffer + got, '\n');
        last = buffer[got - 1];
    }
    if (last != '\n') {
        ++end.Lines;
        end.LastLineEnded = false;
    }
    return end;
}

// A line feed inside a name or a text would split its line and shift every later pair.
QString OneLine(QString Text) {
    Text.replace(u'\n', u' ');
    return Text;
}

} // namespace

bool ReadDetectionNotes(const QString& FileName, QHash<QString, QString>& Notes) {
    Notes.clear();
    // One open, not a check and then an open: what is at the name may change in between.
    TTextFile file(FileName);
    try {
        file.Reset();
        while (!file.Eof()) {
            QString name = file.ReadLn();
            if (file.Eof())
                break; // a name without its text
            Notes.insert(name, file.ReadLn());
        }
        file.Close();
    } catch (const EInOutError&) {
        Notes.clear();
        return false;
    }
    return true;
}

void AppendDetectionNote(const QString& FileName, const QString& Name, const QString& Text) {
    TTextFile file(FileName);
    if (file.AppendOrCreate()) {
        const TNotesFileEnd end = NotesFileEnd(FileName);
        // The new note must start a pair of its own: a last line gets its line end, and a
        // last name without its text gets an empty text.
        if (!end.LastLineEnded)
            file.WriteLn();
        if (end.Lines % 2 != 0)
            file.WriteLn();
    }
    file.WriteLn(OneLine(Name));
    file.WriteLn(OneLine(Text));
    file.Close();
}
