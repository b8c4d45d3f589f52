// Fuzz target: the parameter-set files "user1.txt" to "user3.txt"
// (ReadParameterSetValues, ReadParameterSetName), with the two numbers
// formatted for their fields as the main window's load does.

#include "FuzzTarget.h"

#include "RtlExceptions.h"
#include "RtlNumText.h"
#include "StationSettings.h"

SORVAN_FUZZ_TARGET(paramset) {
    const QString file = sorvan_fuzz::ScratchFile(
        QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    QString name;
    ReadParameterSetName(file, name);
    try {
        const TParameterSetValues set = ReadParameterSetValues(file);
        if (set.State != TParameterSetState::Read)
            return 0;
        IsDishModeCode(set.ModeCode);
        IsEvaluationModeCode(set.ModeCode);
        FormatFloat("##", set.DishEfficiency * 100);
        FormatFloat("#####", set.EvalBandwidth);
    } catch (const EConvertError&) {
        // line 3 or 16 is no number
    }
    return 0;
}
