// The detection notes file: reading the last note per object, appending a note.

#include "PlanNotes.h"

#include "OsFiles.h"
#include "RtlTextFile.h"

bool ReadDetectionNotes(const QString& FileName, QHash<QString, QString>& Notes) {
    Notes.clear();
    if (!FileCanOpenForReading(FileName))
        return false;
    TTextFile file(FileName);
    file.Reset();
    while (!file.Eof()) {
        QString name = file.ReadLn();
        if (file.Eof())
            break; // a name without its text
        Notes.insert(name, file.ReadLn());
    }
    file.Close();
    return true;
}

void AppendDetectionNote(const QString& FileName, const QString& Name, const QString& Text) {
    TTextFile file(FileName);
    if (FileExists(FileName))
        file.Append();
    else
        file.Rewrite();
    file.WriteLn(Name);
    file.WriteLn(Text);
    file.Close();
}
