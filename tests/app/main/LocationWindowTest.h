#pragma once
// Fixture of the settings-file and observer-location tests: the main window and the
// observer-location window over a settings file with stored locations.

#include "MainWindowTest.h"

#include "LocationWindow.h"

// Stored locations as the settings file holds them.
inline QStringList StoredRecord(const QString& firstLine, const QStringList& rest) {
    return QStringList{firstLine} + rest;
}
inline QStringList Dwingeloo() {
    return StoredRecord("Dwingeloo            52.8119      6.3964",
                        {"52", "48", "43", "N", "6", "23", "47", "E", "JO32ET74"});
}
inline QStringList Santiago() {
    return StoredRecord("Santiago            -33.4500    -70.6667",
                        {"33", "27", "0", "S", "70", "40", "0", "W", "FF46RM"});
}
// A name longer than sixteen characters, written whole.
inline QStringList LongName() {
    return StoredRecord("Radio Observatory Hill     47.3700      8.5400",
                        {"47", "22", "12", "N", "8", "32", "24", "E", "JN47GI"});
}

class TLocationTest : public TMainWindowTest {
protected:
    // Starts the program over a settings file (lines by number replaced as given) followed by
    // the stored locations, with both windows.
    void StartWithLocations(const QStringList& locations, const QString& modeCode = "DP",
                            const std::map<int, QString>& replaced = {}) {
        WriteCatalogue();
        WriteFile("SorvanDB.txt", Lines(SettingsLines(modeCode, replaced) + locations));
        ASSERT_EQ(Start(), std::nullopt);
        App->CreateForm(Form4);
        Dialogs.Reset();
    }

    // The lines of a file (CR LF or LF), without the empty text after the last line break.
    QStringList FileLines(const QString& name) const {
        QString text = QString::fromLatin1(ReadFile(name));
        text.replace("\r\n", "\n");
        if (text.endsWith('\n'))
            text.chop(1);
        return text.isEmpty() ? QStringList() : text.split('\n');
    }
    // The lines after "SORVAN LOCATIONS :".
    QStringList StoredLocations() const {
        const QStringList lines = FileLines("SorvanDB.txt");
        const qsizetype marker = lines.indexOf("SORVAN LOCATIONS :");
        return marker < 0 ? QStringList() : lines.mid(marker + 1);
    }
};
