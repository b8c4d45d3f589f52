// The "User settings" window of the stored parameter sets.

#include "UserSettingsWindow.h"

#include "MainWindow.h"
#include "OsDialogs.h"
#include "OsFiles.h"
#include "RtlTextFile.h"
#include "StationSettings.h"

#include <functional>

TForm57* Form57 = nullptr;

TForm57::TForm57(QWidget* parent) : TForm(parent) {
    setupUi(this);
    Button1->OnClick = std::bind_front(&TForm57::Button1Click, this);
    Button2->OnClick = std::bind_front(&TForm57::Button2Click, this);
    Button3->OnClick = std::bind_front(&TForm57::Button3Click, this);
    Button4->OnClick = std::bind_front(&TForm57::Button4Click, this);
    Button5->OnClick = std::bind_front(&TForm57::Button5Click, this);
    Button6->OnClick = std::bind_front(&TForm57::Button6Click, this);
    Button7->OnClick = std::bind_front(&TForm57::Button7Click, this);
    Edit1->OnChange = std::bind_front(&TForm57::Edit1Change, this);
    Edit2->OnChange = std::bind_front(&TForm57::Edit2Change, this);
    Edit3->OnChange = std::bind_front(&TForm57::Edit3Change, this);
    OnClose = std::bind_front(&TForm57::FormClose, this);

    const auto entries = NameEntries();
    for (int set = 0; set < 3; ++set) {
        QString name;
        if (!ReadParameterSetName(QLatin1String(UserSettingsFiles[set]), name))
            name = QLatin1String(DefaultParameterSetNames[set]);
        entries[set]->SetText(name);
    }
}

void TForm57::ShowSetName(int Set, bool EnableWhenPresent) {
    TButton* const loadButton = ::Form1->ParameterSetButtons()[Set];
    QString name;
    if (ReadParameterSetName(QLatin1String(UserSettingsFiles[Set]), name)) {
        if (EnableWhenPresent)
            loadButton->SetEnabled(true);
    } else {
        name = QLatin1String(DefaultParameterSetNames[Set]);
        loadButton->SetEnabled(false);
    }
    NameEntries()[Set]->SetText(name);
    loadButton->SetCaption(name);
}

// The file holds the name as 8-bit text. A set that cannot be written leaves what the folder
// held, and the window then shows that.
void TForm57::SaveSet(int Set) {
    ::Form1->SaveParameterSet(Set, NameEntries()[Set]->Text());
    ShowSetName(Set, /*EnableWhenPresent=*/true);
}

void TForm57::DeleteSet(int Set) {
    DeleteFile(QLatin1String(UserSettingsFiles[Set]));
    ShowSetName(Set, /*EnableWhenPresent=*/false);
}

void TForm57::Button1Click(QObject*) {
    SaveSet(0);
}
void TForm57::Button3Click(QObject*) {
    SaveSet(1);
}
void TForm57::Button5Click(QObject*) {
    SaveSet(2);
}
void TForm57::Button2Click(QObject*) {
    DeleteSet(0);
}
void TForm57::Button4Click(QObject*) {
    DeleteSet(1);
}
void TForm57::Button6Click(QObject*) {
    DeleteSet(2);
}

// A name longer than the file's limit is refused whole; clearing the entry runs the check
// once more, on the empty name.
void TForm57::CheckNameLength(TEdit* Entry) {
    if (EncodeCodePage(Entry->Text()).size() > MaxNameLength) {
        ShowMessage(QStringLiteral("Must be <=9"));
        Entry->Clear();
    }
}

void TForm57::Edit1Change(QObject*) {
    CheckNameLength(Edit1);
}
void TForm57::Edit2Change(QObject*) {
    CheckNameLength(Edit2);
}
void TForm57::Edit3Change(QObject*) {
    CheckNameLength(Edit3);
}

void TForm57::Button7Click(QObject*) {
    ::Form1->LockStationEntries(false);
    Close();
}

// Closed from its frame too, the window unlocks the main window's entries.
void TForm57::FormClose(QObject*, TCloseAction&) {
    ::Form1->LockStationEntries(false);
}
