// The radio horizon: the sector test and the 25-line horizon file.

#include "RadioHorizon.h"

#include "OsFiles.h"
#include "RtlExceptions.h"
#include "RtlNumText.h"
#include "RtlTextFile.h"

#include <QStringList>

bool TRadioHorizon::AboveRadioHorizon(int Azimuth, int Elevation) const {
    if (Azimuth == 360)
        Azimuth = 0;
    for (int k = 1; k <= HorizonSectorCount; ++k) {
        if (HorizonAzimuthLimits[k - 1] <= Azimuth && Azimuth < HorizonAzimuthLimits[k] &&
            Elevation >= HorizonMinElevations[k - 1])
            return true;
    }
    return false;
}

bool ReadHorizonFile(const QString& FileName, TRadioHorizon& Horizon) {
    // One open, not a check and then an open: what is at the name may change in between.
    TTextFile file(FileName);
    TRadioHorizon read;
    try {
        file.Reset();
        for (int& limit : read.HorizonAzimuthLimits)
            limit = StrToInt(file.ReadLn());
        for (int& minimum : read.HorizonMinElevations)
            minimum = StrToInt(file.ReadLn());
        file.Close();
    } catch (const EInOutError&) {
        return false;
    }
    Horizon = read;
    return true;
}

void WriteHorizonFile(const QString& FileName, const TRadioHorizon& Horizon) {
    QStringList lines;
    for (const int limit : Horizon.HorizonAzimuthLimits)
        lines << QString::number(limit);
    for (const int minimum : Horizon.HorizonMinElevations)
        lines << QString::number(minimum);
    WriteLinesReplacingFile(FileName, lines, /*lineEndAfterLast=*/false);
}
