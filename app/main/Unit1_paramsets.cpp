// The three stored parameter sets "user1.txt" to "user3.txt": the captions of their load
// buttons, and loading a set.

#include "Unit1.h"

#include "RtlExceptions.h"
#include "RtlTextFile.h"

bool ReadParameterSetName(const QString& FileName, QString& Name) {
    TTextFile file(FileName);
    try {
        file.Reset();
        for (int line = 1; line <= 16; ++line)
            file.ReadLn();
        Name = file.ReadLn();
        file.Close();
    } catch (const EInOutError&) {
        return false;
    }
    return true;
}

void TForm1::LabelParameterSetButtons() {
    TButton* const loadButtons[3] = {Button55, Button57, Button58};
    for (int set = 0; set < 3; ++set) {
        QString name;
        if (ReadParameterSetName(QLatin1String(UserSettingsFiles[set]), name)) {
            loadButtons[set]->SetCaption(name);
        } else {
            loadButtons[set]->SetCaption(QLatin1String(DefaultParameterSetNames[set]));
            loadButtons[set]->SetEnabled(false);
        }
    }
}

// --- To be built with the parameter sets ------------------------------------------------------

void TForm1::Button55Click(QObject*) {}
void TForm1::Button57Click(QObject*) {}
void TForm1::Button58Click(QObject*) {}
void TForm1::Button59Click(QObject*) {}
