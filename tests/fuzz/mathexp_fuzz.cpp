// Fuzz target: the expression evaluator (TMathExpression::Evaluate) on any
// expression text. It must give a value or raise EDudMathExp with a code of
// 101..123 and the component message; the expanded expression it leaves must
// evaluate the same way again. Option byte: bit 0 UTF-8 text, bit 1 a handler
// that answers names (null for names beginning with 'n', a text for names
// beginning with 't', otherwise the name's length), bit 2 evaluate twice.
// Bit 3 reads the text as a search expression (TStringSearch, over the
// text after the first line feed), which may only raise "invalid search
// expression"; bit 4 as an extraction script (TExtractor, over the first
// line), which may raise EDudMath2Error and the evaluator's errors.

#include "FuzzTarget.h"

#include "Dud_math2.h"

namespace {

// The code of the raised error, 0 for a value.
int EvaluateOnce(TMathExpression& e) {
    try {
        e.Evaluate();
    } catch (const EDudMathExp& error) {
        if (error.HelpContext() < 101 || error.HelpContext() > 123 ||
            !error.Message().startsWith(QStringLiteral("Component \"\": ")))
            __builtin_trap();
        return error.HelpContext();
    }
    return 0;
}

} // namespace

namespace {

void Search(const QString& text) {
    const qsizetype cut = text.indexOf(u'\n');
    TStringSearch s;
    s.SetSearchExpression(cut < 0 ? text : text.left(cut));
    s.SetInString(cut < 0 ? QString() : text.mid(cut + 1));
    try {
        s.DoSearch();
    } catch (const EDudMath2Error& e) {
        if (e.Message() != QStringLiteral("invalid search expression"))
            __builtin_trap();
    }
    for (int i = 1; i <= s.NumFoundItems(); ++i)
        if (s.FoundItemsPos(i) < 1 || s.FoundItemsLength(i) < 1)
            __builtin_trap();
}

void Extract(const QString& text) {
    const qsizetype cut = text.indexOf(u'\n');
    TExtractor x;
    x.SetSourceString(cut < 0 ? QString() : text.left(cut));
    x.SetExtractionCommands(cut < 0 ? text : text.mid(cut + 1));
    x.OnEmit = [](TObject*, const QString&, Variant& value, TEmitType) { value.ToString(); };
    try {
        x.Execute();
    } catch (const EDudMath2Error&) {
    } catch (const EDudMathExp& e) {
        if (e.HelpContext() < 101 || e.HelpContext() > 123)
            __builtin_trap();
    }
}

} // namespace

SORVAN_FUZZ_TARGET(mathexp) {
    const sorvan_fuzz::TInput in(data, size);
    if (in.Options & 8) {
        Search(sorvan_fuzz::Text(in.Rest, in.Options & 1));
        return 0;
    }
    if (in.Options & 16) {
        Extract(sorvan_fuzz::Text(in.Rest, in.Options & 1));
        return 0;
    }
    TMathExpression e;
    if (in.Options & 2)
        e.OnVarRequest = [](TObject*, const QString& name, Variant& value, int pos) {
            if (pos < 1)
                __builtin_trap();
            if (name.startsWith(u'n'))
                value = Variant::Null();
            else if (name.startsWith(u't'))
                value = Variant(name.mid(1));
            else
                value = Variant(static_cast<double>(name.size()));
        };
    e.SetExpression(sorvan_fuzz::Text(in.Rest, in.Options & 1));
    const int first = EvaluateOnce(e);
    // The ranges are expanded now; a second run reads the same text (a range
    // error leaves the text unexpanded and fails again the same way).
    if (in.Options & 4) {
        const int second = EvaluateOnce(e);
        if (second != first && !e.Expression().contains(u"rand", Qt::CaseInsensitive) &&
            !e.Expression().contains(u"gauss", Qt::CaseInsensitive))
            __builtin_trap();
    }
    return 0;
}
