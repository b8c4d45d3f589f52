#pragma once
// Class: TForm57 (Form57)
// The "User settings" window of the three stored parameter sets: a name for each set,
// which labels its load button on the main window, and its "Save" and "Delete".

#include "FormsForm.h"
#include "ui_UserSettingsWindow.h"

#include <array>

class TForm57 : public TForm, public Ui::Form57 {
public:
    explicit TForm57(QWidget* parent = nullptr);

    void Button1Click(QObject* Sender); // "Save" of set 1
    void Button3Click(QObject* Sender); // "Save" of set 2
    void Button5Click(QObject* Sender); // "Save" of set 3
    void Button2Click(QObject* Sender); // "Delete" of set 1
    void Button4Click(QObject* Sender); // "Delete" of set 2
    void Button6Click(QObject* Sender); // "Delete" of set 3
    void Edit1Change(QObject* Sender);
    void Edit2Change(QObject* Sender);
    void Edit3Change(QObject* Sender);
    void Button7Click(QObject* Sender); // "Close"
    void FormClose(QObject* Sender, TCloseAction& Action);

    // The longest name of a set, in bytes of its 8-bit text.
    static constexpr int MaxNameLength = 9;

private:
    // The name entries of sets 1 to 3.
    std::array<TEdit*, 3> NameEntries() const { return {Edit1, Edit2, Edit3}; }
    void SaveSet(int Set);
    void DeleteSet(int Set);
    // Shows what the set's file holds: its name in the entry and on the load button, or the
    // default name with the load button disabled when the file cannot be read. The button is
    // enabled for a file that opens when EnableWhenPresent is set, else left as it is.
    void ShowSetName(int Set, bool EnableWhenPresent);
    void CheckNameLength(TEdit* Entry);
};

extern TForm57* Form57;
