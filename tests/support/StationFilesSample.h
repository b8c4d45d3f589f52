#pragma once
// A sample settings file "SorvanDB.txt" for the tests, as "SAVE current set  as default" writes
// it: its lines, some replaced by number (1 is the header), up to "SORVAN LOCATIONS :".

#include <QString>
#include <QStringList>

#include <map>

inline QStringList SampleSettingsLines(const QString& modeCode = "DP",
                                       const std::map<int, QString>& replaced = {}) {
    QStringList lines = {"SORVAN DEFAULTS 7 : ",
                         "Dwingeloo",
                         "52.8119",
                         "6.39639",
                         "52",
                         "48",
                         "43",
                         "N",
                         "6",
                         "23",
                         "47",
                         "E",
                         "JO32ET74",
                         modeCode,
                         "3",
                         "60",
                         "1",
                         "1420",
                         "0.5",
                         "20",
                         "0.5",
                         "0.7",
                         "5",
                         "3600",
                         "2000",
                         "35.7",
                         "10",
                         "0",
                         "2500",
                         "SORVAN LOCATIONS :"};
    for (const auto& [line, text] : replaced)
        lines[line - 1] = text;
    return lines;
}
