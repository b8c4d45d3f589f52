#pragma once
// Numbers read from the lines of the outside data files the program keeps (the Sun-noise
// database, the solar flux list).

#include <QString>
#include <QStringView>

// Where a message about line `line` (from 1) of a data file starts: "SunFlowNoaa.txt, line 31: ",
// or nothing when fileName is empty.
QString FileLinePrefix(const QString& fileName, int line);

// The single-precision value of `text` (StrToSingle: blanks around the number are ignored).
// Raises EConvertError whose message names the file and the line (from 1) when fileName is
// given: "NoiseMeasurements.txt, line 17: '12x.6' is not a valid floating point value",
// "SunFlowNoaa.txt, line 30: '1e39' is out of range".
float SingleAtLine(QStringView text, const QString& fileName, int line);
