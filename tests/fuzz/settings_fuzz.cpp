// Fuzz target: the settings file "SorvanDB.txt" up to its stored locations
// (ReadSettingsFileValues), with the values taken as the main window takes them:
// in file order up to a number that does not convert, the coordinates and the
// evaluation bandwidth formatted for their fields.

#include "FuzzTarget.h"

#include "RtlExceptions.h"
#include "RtlNumText.h"
#include "StationSettings.h"

SORVAN_FUZZ_TARGET(settings) {
    const QString file = sorvan_fuzz::ScratchFile(
        QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    const TSettingsFileValues values = ReadSettingsFileValues(file);
    if (values.State != TSettingsFileState::Read)
        return 0;
    IsDishModeCode(values.ModeCode);
    IsEvaluationModeCode(values.ModeCode);
    try {
        values.RaiseIfStoppedAt(4);
        FormatFloat("00.0000", values.Location.Latitude);
        FormatFloat("00.0000", values.Location.Longitude);
        values.RaiseIfStoppedAt(29);
        FormatFloat("#####", values.EvalBandwidth);
    } catch (const EConvertError&) {
        // a number that does not convert
    }
    return 0;
}
