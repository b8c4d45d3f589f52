// TExtractor: runs a script of extraction commands over a source text, with
// variables, the expression evaluator and an optional trace file.

#include "Dud_math2.h"

#include "Dud_dstruct.h"
#include "Dud_filesys.h"
#include "Dud_math1.h"
#include "Dud_stringl.h"
#include "Dud_stringl_ascii.h"
#include "RtlDateTime.h"

#include <algorithm>
#include <array>
#include <climits>

namespace {

// The commands, in the order of the dispatch below; names are compared with case.
const QStringList CommandNames = {
    QStringLiteral("pos"),    QStringLiteral("inc"),       QStringLiteral("find"),
    QStringLiteral("copy"),   QStringLiteral("emit"),      QStringLiteral("calc"),
    QStringLiteral("makelc"), QStringLiteral("makeuc"),    QStringLiteral("strcomp"),
    QStringLiteral("exiton"), QStringLiteral("copyuntil"), QStringLiteral("scandatetime"),
    QStringLiteral("assign")};

enum TCommand {
    cmPos = 1,
    cmInc,
    cmFind,
    cmCopy,
    cmEmit,
    cmCalc,
    cmMakeLc,
    cmMakeUc,
    cmStrComp,
    cmExitOn,
    cmCopyUntil,
    cmScanDateTime,
    cmAssign
};

// Texts of the type hints, lower case, with their members.
const std::array<std::pair<const char*, TEmitType>, 8> EmitTypeNames = {{{"etdefault", etDefault},
                                                                         {"etdouble", etDouble},
                                                                         {"etinteger", etInteger},
                                                                         {"etstring", etString},
                                                                         {"etdatetime", etDatetime},
                                                                         {"etboolean", etBoolean},
                                                                         {"etuser1", etUser1},
                                                                         {"etuser2", etUser2}}};

// Parameter texts are taken up to this many characters.
constexpr int MaxParamLength = 255;
// "scandatetime" reads at most this many characters.
constexpr int DateTimeFieldLength = 30;

bool IsVariableName(const QString& name) {
    return !name.isEmpty() && IsLetter(name.front());
}

// The leading number of a parameter text; rest receives what follows the
// character after it (the separating comma).
int NumberParam(const QString& params, QString& rest) {
    int pos = 1;
    const int n = ScanDecimal(params, pos);
    rest = params.mid(pos, MaxParamLength);
    return n;
}

// The text between the first two single quotes; to the end without a second
// quote, the whole text without any.
QString QuotedText(const QString& s) {
    const qsizetype q1 = s.indexOf(u'\'');
    if (q1 < 0)
        return s;
    const qsizetype q2 = s.indexOf(u'\'', q1 + 1);
    return q2 < 0 ? s.mid(q1 + 1) : s.mid(q1 + 1, q2 - q1 - 1);
}

// 'quoted', name: false when the text lacks either quote.
bool QuotedAndName(const QString& params, QString& quoted, QString& name) {
    const qsizetype q1 = params.indexOf(u'\'');
    const qsizetype q2 = q1 < 0 ? -1 : params.indexOf(u'\'', q1 + 1);
    if (q2 < 0)
        return false;
    quoted = params.mid(q1 + 1, q2 - q1 - 1);
    name = StripLTBlanks(params.mid(q2 + 1));
    if (name.startsWith(u','))
        name = StripLTBlanks(name.mid(1));
    return true;
}

// The text before the first "=" (all of it when there is none) and after it.
void SplitAtEquals(const QString& params, QString& before, QString& after) {
    const qsizetype eq = params.indexOf(u'=');
    before = eq < 0 ? params : params.left(eq);
    after = eq < 0 ? QString() : params.mid(eq + 1);
}

int Clamp(qint64 value, qint64 lo, qint64 hi) {
    return static_cast<int>(std::clamp(value, lo, hi));
}

} // namespace

TExtractor::TExtractor(QObject* AOwner)
    : TComponent(AOwner), FVars(std::make_unique<TAssocArray>(nullptr)),
      FEvaluator(std::make_unique<TMathExpression>(nullptr)) {
    FVars->SetIgnoreCase(true);
    FEvaluator->OnVarRequest = std::bind_front(&TExtractor::VarRequestHandler, this);
}

TExtractor::~TExtractor() = default;

void TExtractor::SetExtractionCommands(const QString& value) {
    FCmds = StripLTBlanks(value);
    FCommandList.clear();
    QString current;
    for (qsizetype i = 0; i < FCmds.size(); ++i) {
        const QChar c = FCmds[i];
        bool ends = i == FCmds.size() - 1;
        if (c == u'\r' || c == u'\n') {
            ends = true;
        } else if (c == u';') {
            current += c; // stays after the ")" where it is ignored
            ends = true;
        } else if (c.unicode() >= 32) {
            current += c;
        }
        if (ends) {
            const QString command = StripLTBlanks(current);
            if (!command.isEmpty())
                FCommandList << command;
            current.clear();
        }
    }
}

bool TExtractor::Execute() {
    if (!FDebugFName.isEmpty()) {
        Trace(QString());
        Trace(QStringLiteral("------------ ") +
              FormatDateTime(QStringLiteral("yyyy-mm-dd  hh:nn:ss"), Now()) +
              QStringLiteral(" ------------"));
        Trace(QStringLiteral("Source data to be interpreted: ") + FSource);
    }
    FSPos = 1;
    FVars->Clear();
    FStop = false;
    FInstPoi = FCommandList.isEmpty() ? -1 : 0;
    while (FInstPoi != -1 && !FStop) {
        RunCommand(FCommandList[FInstPoi]);
        ++FInstPoi;
        if (FInstPoi >= FCommandList.size())
            FInstPoi = -1;
    }
    return !FStop;
}

void TExtractor::VarRequestHandler(TObject*, const QString& VarName, Variant& Value, int) {
    Value = FVars->Resolve(VarName);
    if (Value.IsText() && Value.TextValue().isEmpty())
        Value = Variant::Null();
}

void TExtractor::Trace(const QString& line) const {
    if (!FDebugFName.isEmpty())
        AppendToTextFile(FDebugFName, line);
}

void TExtractor::TraceVariables(const QString& caption) const {
    if (FDebugFName.isEmpty())
        return;
    Trace(QStringLiteral("  ... variables used for %1: ").arg(caption));
    for (int i = 1; i <= FVars->NumEntries(); ++i)
        Trace(QStringLiteral("       ") + FVars->Keys(i) + u'=' + FVars->Values(i).ToString());
}

void TExtractor::Raise(const QString& text) const {
    throw EDudMath2Error(ComponentMessage(text));
}

Variant TExtractor::EvaluateExpression(const QString& expression) {
    FEvaluator->SetExpression(expression);
    return FEvaluator->Evaluate();
}

void TExtractor::RunCommand(const QString& command) {
    Trace(QStringLiteral("Execute \"%1\"").arg(command));
    const QString cmd = StripLTBlanks(command);
    if (cmd.isEmpty() || cmd.startsWith(u'#'))
        return;
    const qsizetype open = cmd.indexOf(u'(');
    if (open < 0)
        Raise(QStringLiteral("missing parameters in command \"%1\"").arg(cmd));
    const qsizetype close = cmd.lastIndexOf(u')');
    if (close < open)
        Raise(QStringLiteral("unmatched paranthesis in command \"%1\"").arg(cmd));
    const QString name = RemoveCharInString(cmd.left(open), u' ');
    const QString params = StripLTBlanks(cmd.mid(open + 1, close - open - 1));
    const int length = static_cast<int>(FSource.size());
    const auto traceFSPos = [&] { Trace(QStringLiteral("  ... FSPos=%1").arg(FSPos)); };
    const auto traceValue = [&](const QString& var, const QString& text) {
        Trace(QStringLiteral("  ... ") + var + u'=' + text);
    };

    switch (StringIx(name, CommandNames)) {
    case cmPos: {
        QString rest;
        FSPos = Clamp(NumberParam(params, rest), 1, length + 1);
        traceFSPos();
        break;
    }
    case cmInc: {
        QString rest;
        FSPos = Clamp(qint64(FSPos) + NumberParam(params, rest), 1, length + 1);
        traceFSPos();
        break;
    }
    case cmFind: {
        QString rest;
        const int n = NumberParam(params, rest);
        const int at = NumberedPos(QuotedText(rest), FSource, FSPos, n, /*IgnoreCase=*/true);
        if (at > 0)
            FSPos = at;
        traceFSPos();
        break;
    }
    case cmCopy: {
        QString rest;
        const int n = NumberParam(params, rest);
        const QString var = StripLTBlanks(rest);
        if (!IsVariableName(var))
            Raise(QStringLiteral("invalid variable name in command \"copy\""));
        if (n < 1)
            Raise(QStringLiteral("invalid number of characters in command \"copy\""));
        const QString text = FSource.mid(FSPos - 1, n);
        FVars->Add(var, Variant(text));
        FSPos = Clamp(qint64(FSPos) + n, 1, INT_MAX); // past the end is allowed
        traceFSPos();
        traceValue(var, text);
        break;
    }
    case cmCopyUntil: {
        QString delimiter, var;
        if (!QuotedAndName(params, delimiter, var))
            break;
        if (!IsVariableName(var))
            Raise(QStringLiteral("invalid variable name in command \"copy\""));
        const int at = NumberedPos(delimiter, FSource, FSPos, 1, /*IgnoreCase=*/true);
        QString text;
        if (at > 0) {
            text = FSource.mid(FSPos - 1, at - FSPos);
            FSPos = Clamp(qint64(at) + delimiter.size(), 1, INT_MAX);
        } else {
            text = FSource.mid(FSPos - 1);
            FSPos = length + 1;
        }
        FVars->Add(var, Variant(text));
        traceFSPos();
        traceValue(var, text);
        break;
    }
    case cmScanDateTime: {
        QString format, var;
        if (!QuotedAndName(params, format, var))
            break;
        if (!IsVariableName(var)) {
            Trace(QStringLiteral("  ... FSPos=%1 invalid variable name").arg(FSPos));
            Raise(QStringLiteral("invalid variable name in command \"scandatatime\""));
        }
        const QString field = FSource.mid(FSPos - 1, DateTimeFieldLength);
        int error = 0;
        TDateTime value = 0;
        try {
            value = ScanDateTime(field, format, lgEnglish, error);
        } catch (const EConvertError&) {
            error = -3; // a date or time that does not exist
        }
        if (error != 0) {
            Trace(QStringLiteral("  ... FSPos=%1 scandatetime received invalid string (\"%2\") "
                                 "error=%3")
                      .arg(QString::number(FSPos), field, QString::number(error)));
            Raise(QStringLiteral("scandatetime received invalid string (\"%1\")").arg(field));
        }
        FVars->Add(var, Variant(static_cast<double>(value)));
        traceFSPos();
        traceValue(var, FormatDateTime(QStringLiteral("yyyy-mm-dd hh:nn:ss"), value));
        break;
    }
    case cmAssign: {
        QString var, text;
        SplitAtEquals(params, var, text);
        var = StripLTBlanks(var);
        if (!IsVariableName(var))
            Raise(QStringLiteral("invalid variable name in command \"copy\""));
        text = text.left(MaxParamLength);
        if (text.size() >= 2 && text.front() == u'\'' && text.back() == u'\'') {
            FVars->Add(var, Variant(text.mid(1, text.size() - 2)));
        } else {
            int pos = 1;
            FVars->Add(var, Variant(ScanFPNum(text, /*AllowExponent=*/true, 3, pos)));
        }
        traceFSPos();
        traceValue(var, text);
        break;
    }
    case cmCalc: {
        QString var, expression;
        SplitAtEquals(params, var, expression);
        var = StripLTBlanks(var);
        if (!IsVariableName(var))
            Raise(QStringLiteral("invalid variable name in command \"calc\""));
        const Variant value = EvaluateExpression(expression);
        FVars->Add(var, value);
        traceValue(var, value.ToString());
        TraceVariables(QStringLiteral("calc"));
        break;
    }
    case cmEmit: {
        QString label, rest;
        SplitAtEquals(params, label, rest);
        TEmitType type = etDefault;
        const qsizetype colon = rest.indexOf(u':');
        if (colon >= 0) {
            const QString hint = rest.mid(colon + 1, MaxParamLength).toLower();
            for (const auto& [text, member] : EmitTypeNames)
                if (hint == QLatin1String(text))
                    type = member;
            rest.truncate(colon);
        }
        Variant value = EvaluateExpression(rest);
        Trace(QStringLiteral("  ... result: ") + label + u'=' + value.ToString());
        TraceVariables(QStringLiteral("emit"));
        if (OnEmit)
            OnEmit(this, label, value, type);
        break;
    }
    case cmStrComp: {
        QString var, rest;
        SplitAtEquals(params, var, rest);
        var = StripLTBlanks(var);
        const qsizetype comma = rest.indexOf(u',');
        if (comma < 0)
            Raise(QStringLiteral("invalid parameters in command \"strcopy\""));
        const Variant value = FVars->Resolve(StripLTBlanks(rest.left(comma)));
        // Texts compare as they are, numbers and Booleans by their text form.
        const bool equal = !value.IsNull() && value.ToString() == QuotedText(rest.mid(comma + 1));
        FVars->Add(var, Variant(equal));
        traceValue(var, equal ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
        break;
    }
    case cmMakeLc:
    case cmMakeUc: {
        const bool lower = StringIx(name, CommandNames) == cmMakeLc;
        const auto convert = [lower](const QString& s) {
            return lower ? dud_stringl::AsciiLowerCopy(s) : dud_stringl::AsciiUpperCopy(s);
        };
        if (dud_stringl::AsciiLowerCopy(params) == u"$sourcestring") {
            FSource = convert(FSource);
            Trace(QStringLiteral("  ... source string: ") + FSource);
            break;
        }
        // Only a text changes; a number or a Boolean keeps its value.
        Variant value = FVars->Resolve(params);
        if (value.IsText()) {
            value = Variant(convert(value.TextValue()));
            FVars->Add(params, value);
        }
        traceValue(params, value.ToString());
        break;
    }
    case cmExitOn: {
        const Variant value = FVars->Resolve(params);
        if (value.VarType() == Variant::varBoolean && value.IntValue() != 0)
            FStop = true;
        traceValue(params, value.ToString().toLower());
        break;
    }
    default:
        Raise(QStringLiteral("command \"%1\" is unknown").arg(name));
    }
}
