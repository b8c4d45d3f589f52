// TCurveFit: the pairs as an ASC table (two columns, x then y), written and read.

#include "Dud_math2.h"

#include "Dud_filesys.h"
#include "Dud_stringl.h"
#include "OsFiles.h"
#include "RtlExceptions.h"
#include "RtlFileGate.h"
#include "RtlTextFile.h"

#include <algorithm>
#include <utility>
#include <vector>

QString TCurveFit::ExportAsASC(const QString& FName, const QString& Comment, int Precision) {
    QString comment = Comment;
    comment.replace(QChar(10), QChar(' '));
    if (comment.isEmpty())
        comment = QStringLiteral("Exported by DUD TCurveFit component: ") + FName;
    try {
        WriteTextFileReplacing(FName, [&](TTextFile& out) {
            out.WriteLn(comment);
            out.WriteLn(u"2\t;nr. of columns");
            out.WriteLn(QString::number(FNumData) + QStringLiteral("\t;nr. of rows"));
            out.WriteLn(u"FALSE TRUE FALSE\t;row attributes, column names, row names");
            out.WriteLn(u"x   y");
            for (int i = 1; i <= FNumData; ++i)
                out.WriteLn(strffFull(FData->GetVal(1, i), 1, Precision) + u'\t' +
                            strffFull(FData->GetVal(2, i), 1, Precision));
        });
    } catch (const EInOutError& e) {
        return e.Message();
    }
    return {};
}

namespace {

// Reads past one name (quoted with '"' or ended by a blank or line end). A name of more than
// MaxLineBytes raises "Line too long", as a line does.
void SkipName(TTextFile& in) {
    QString name;
    TQuotedStrState state = vsStart;
    while (!in.Eof()) {
        if (ParseQuotedName(in.ReadChar(), u'"', name, state))
            return;
        if (name.size() > MaxLineBytes)
            RaiseLineTooLong(in.FileName());
    }
}

// One free-format real number; false when the token is not a number or the
// file has ended.
bool ReadNumber(TTextFile& in, double& v) {
    if (in.SeekEof())
        return false;
    try {
        v = in.ReadReal();
        return true;
    } catch (const EInOutError&) {
        return false;
    }
}

} // namespace

int TCurveFit::ImportASC(const QString& FName) {
    // Whatever happens, the caches no longer describe the pairs.
    InvalidateCaches();

    QString comment;
    int nCols = 0, nRows = 0;
    bool rowAttribs = false, colNames = false, rowNames = false, nominal = false;
    int result =
        ReadHeaderOfASC(FName, comment, nCols, nRows, rowAttribs, colNames, rowNames, nominal);
    if (result != 0)
        return result;
    if (nominal)
        return -7;
    if (nCols != 2)
        throw EDudMath2Error(
            QStringLiteral("TCurveFit.ImportASC: number of columns must be 2 (is actually %1).")
                .arg(nCols));

    TTextFile in(FName);
    in.Reset();
    for (int i = 0; i < 4; ++i)
        in.ReadLn();
    Init();
    if (colNames)
        for (int c = 0; c < nCols; ++c)
            SkipName(in);

    // The pairs are collected as they are read: the header's row count is
    // not trusted to size anything.
    std::vector<std::pair<double, double>> pairs;
    pairs.reserve(static_cast<std::size_t>(std::clamp(nRows, 0, 4096)));
    if (nRows < 0)
        result = -6;
    for (int i = 1; i <= nRows && result == 0; ++i) {
        double attrib, x, y;
        if (in.SeekEof())
            result = -6; // the data end before the declared rows
        else if (rowAttribs && !ReadNumber(in, attrib))
            result = -5;
        if (result == 0 && rowNames)
            SkipName(in);
        if (result == 0 && !(ReadNumber(in, x) && ReadNumber(in, y)))
            result = -6;
        if (result == 0)
            pairs.emplace_back(x, y);
    }
    in.Close();

    if (result == 0) {
        FData->Resize(2, nRows);
        for (const auto& [x, y] : pairs)
            EnterStatValue(x, y);
    }
    return result;
}
