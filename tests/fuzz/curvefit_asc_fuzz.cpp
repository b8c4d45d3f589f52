// Fuzz target: the curve fitter's ASC table (TCurveFit::ImportASC). The result stays within
// its codes (a column count other than 2 raises EDudMath2Error); a header failure or nominal
// variables leave the pairs unchanged, a body failure leaves the fitter empty; a table that
// reads holds no more pairs than the input has bytes, and, when its values are finite, writes
// (ExportAsASC, fixed or exponent form) and reads back with the same count.

#include "FuzzTarget.h"

#include "Dud_math2.h"

#include <QFile>

#include <cmath>

SORVAN_FUZZ_TARGET(curvefit_asc) {
    const sorvan_fuzz::TInput in(data, size);
    const QString file = sorvan_fuzz::ScratchFile(in.Rest);
    TCurveFit cf;
    cf.EnterStatValue(1, 2);
    cf.EnterStatValue(3, 4);

    int result = 0;
    try {
        result = cf.ImportASC(file);
    } catch (const EDudMath2Error&) {
        if (cf.NumData() != 2)
            __builtin_trap();
        return 0;
    }
    switch (result) {
    case 0:
        break;
    case -1:
    case -2:
    case -3:
    case -7:
        if (cf.NumData() != 2 || cf.DataY(2) != 4)
            __builtin_trap();
        return 0;
    case -5:
    case -6:
        if (cf.NumData() != 0)
            __builtin_trap();
        return 0;
    default:
        __builtin_trap();
    }
    if (cf.NumData() < 0 || cf.NumData() > in.Rest.size())
        __builtin_trap();

    for (int i = 1; i <= cf.NumData(); ++i)
        if (!std::isfinite(cf.DataX(i)) || !std::isfinite(cf.DataY(i)))
            return 0;
    // Option byte: bit 0 exponent form, else bits 1..3 the decimals.
    const int precision = (in.Options & 1) != 0 ? -2 : (in.Options >> 1) % 8;
    const QString out = file + QStringLiteral(".asc");
    if (!cf.ExportAsASC(out, QString(), precision).isEmpty())
        __builtin_trap();
    TCurveFit back;
    if (back.ImportASC(out) != 0 || back.NumData() != cf.NumData())
        __builtin_trap();
    QFile::remove(out);
    return 0;
}
