// Reading the settings file and the parameter-set files into plain values.

#include "StationSettings.h"

#include "RtlExceptions.h"
#include "RtlNumText.h"
#include "RtlTextFile.h"
#include "WorkingFiles.h"

#include <QStringList>

#include <optional>

bool IsDishModeCode(const QString& Code) {
    return Code == QLatin1String("D") || Code == QLatin1String("DP") || Code == QLatin1String("DE");
}

bool IsEvaluationModeCode(const QString& Code) {
    return Code == QLatin1String("OE") || Code == QLatin1String("DE");
}

// --- Settings file -----------------------------------------------------------------------------

void TSettingsFileValues::RaiseIfStoppedAt(int Line) const {
    if (FailedLine != 0 && FailedLine <= Line)
        throw EConvertError(ConversionError);
}

TSettingsFileValues ReadSettingsFileValues(const QString& FileName) {
    constexpr int settingsLines = 29;
    TSettingsFileValues values;
    std::optional<QStringList> read;
    try {
        read = ReadTextFileLines(FileName, settingsLines);
    } catch (const EInOutError&) {
        // a file that cannot be read counts as one that is not there
    }
    if (!read)
        return values;
    const QStringList& lines = *read;
    if (lines[0] != QLatin1String(SettingsHeader)) {
        values.State = TSettingsFileState::WrongHeader;
        return values;
    }
    values.State = TSettingsFileState::Read;

    const auto text = [&lines](int line) { return lines[line - 1]; };
    TLocationRecord& at = values.Location;
    at.Name = text(2);
    at.LatitudeHemisphere = text(8);
    at.LongitudeHemisphere = text(12);
    at.Locator = text(13);
    values.ModeCode = text(14);
    for (int i = 0; i < SettingsStationLines; ++i)
        values.StationTexts[i] = text(15 + i);

    const std::pair<int, double*> numbers[] = {
        {3, &at.Latitude},      {4, &at.Longitude},     {5, &at.LatitudeDeg},
        {6, &at.LatitudeMin},   {7, &at.LatitudeSec},   {9, &at.LongitudeDeg},
        {10, &at.LongitudeMin}, {11, &at.LongitudeSec}, {29, &values.EvalBandwidth}};
    for (const auto& [line, value] : numbers) {
        try {
            *value = StrToFloat(text(line));
        } catch (const EConvertError& error) {
            values.FailedLine = line;
            values.ConversionError = error.Message();
            break;
        }
    }
    return values;
}

// --- Parameter sets ----------------------------------------------------------------------------

TParameterSetValues ReadParameterSetValues(const QString& FileName) {
    TParameterSetValues values;
    std::optional<QStringList> read;
    try {
        read = ReadTextFileLines(FileName);
    } catch (const EInOutError&) {
        // a file that cannot be read counts as one that is not there
    }
    if (!read)
        return values;
    const QStringList& lines = *read;
    if (lines.size() < ParameterSetLineCount) {
        values.State = TParameterSetState::Incomplete;
        return values;
    }
    values.State = TParameterSetState::Read;
    values.DishEfficiency = StrToFloat(lines[2]);
    values.EvalBandwidth = StrToFloat(lines[15]);
    if (values.DishEfficiency > 1)
        values.DishEfficiency /= 100; // stored as a percentage
    values.ModeCode = lines[0];
    values.AntennaText = lines[1];
    for (int i = 0; i < ParameterSetStationLines; ++i)
        values.StationTexts[i] = lines[3 + i];
    values.Name = lines[16];
    return values;
}

bool ReadParameterSetName(const QString& FileName, QString& Name) {
    try {
        const std::optional<QStringList> lines = ReadTextFileLines(FileName, ParameterSetLineCount);
        if (!lines)
            return false;
        Name = lines->back();
        return true;
    } catch (const EInOutError&) {
        return false;
    }
}
