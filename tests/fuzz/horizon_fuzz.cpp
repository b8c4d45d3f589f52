// Fuzz target: the radio horizon file "Sorvan_horizon.txt" (ReadHorizonFile). A horizon that
// reads must be written and read back unchanged (WriteHorizonFile), and every whole-degree
// position must pass the sector test without fault.

#include "FuzzTarget.h"

#include "RadioHorizon.h"
#include "RtlExceptions.h"

SORVAN_FUZZ_TARGET(horizon) {
    const QString file = sorvan_fuzz::ScratchFile(
        QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    TRadioHorizon horizon;
    try {
        if (!ReadHorizonFile(file, horizon))
            return 0;
    } catch (const EConvertError&) {
        return 0; // a line that is not an integer, or a missing line
    }
    for (int azimuth = -1; azimuth <= 361; ++azimuth)
        for (const int elevation : horizon.HorizonMinElevations)
            horizon.AboveRadioHorizon(azimuth, elevation);

    WriteHorizonFile(file, horizon);
    TRadioHorizon again;
    again.HorizonAzimuthLimits.fill(-1);
    if (!ReadHorizonFile(file, again) || !(again == horizon))
        __builtin_trap();
    return 0;
}
