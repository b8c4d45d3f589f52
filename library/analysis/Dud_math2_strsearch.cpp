// TStringSearch: Boolean search expressions over a text, evaluated by the
// expression evaluator with one variable per term.

#include "Dud_math2.h"

#include "Dud_stringl.h"

TStringSearch::TStringSearch(QObject* AOwner) : TMathExpression(AOwner) {
    OnVarRequest = std::bind_front(&TStringSearch::MexVarRequestHandler, this);
}

TStringSearch::~TStringSearch() = default;

void TStringSearch::SetIgnoreCase(bool value) {
    if (value == FIgnoreCase)
        return;
    FIgnoreCase = value;
    PrepareSearchExp();
}

void TStringSearch::SetSearchExpression(const QString& value) {
    if (value == FSearchExp)
        return;
    FSearchExp = value;
    PrepareSearchExp();
}

int TStringSearch::FoundItemsPos(int ix) const {
    return ix >= 1 && ix <= NumFoundItems() ? FPositions[2 * (ix - 1)] : -1;
}

int TStringSearch::FoundItemsLength(int ix) const {
    return ix >= 1 && ix <= NumFoundItems() ? FPositions[2 * (ix - 1) + 1] : -1;
}

// Every run of term characters gets the prefix "V_" (so that no term reads
// as a keyword), then the separators become the evaluator's operators.
void TStringSearch::PrepareSearchExp() {
    const QString source = FIgnoreCase ? FSearchExp.toLower() : FSearchExp;
    const auto isSeparator = [](QChar c) {
        return c == u'(' || c == u')' || c == u'+' || c == u',' || c == u'~';
    };
    QString prefixed;
    prefixed.reserve(source.size() * 2);
    bool inTerm = false;
    for (const QChar c : source) {
        const bool separator = isSeparator(c);
        if (!separator && !inTerm)
            prefixed += QStringLiteral("V_");
        inTerm = !separator;
        prefixed += c;
    }
    prefixed = ReplaceStringInString(prefixed, QStringLiteral(","), QStringLiteral(" or "), false);
    prefixed = ReplaceStringInString(prefixed, QStringLiteral("+"), QStringLiteral(" and "), false);
    FInternSE =
        ReplaceStringInString(prefixed, QStringLiteral("~"), QStringLiteral(" not "), false);
}

bool TStringSearch::DoSearch() {
    FPositions.clear();
    if (FInternSE.isEmpty())
        return true;
    try {
        SetExpression(FInternSE);
        const Variant result = Evaluate();
        // Terms and their combinations are Booleans; anything else means the
        // evaluator combined pieces of a malformed term arithmetically.
        if (result.VarType() == Variant::varBoolean)
            return result.IntValue() != 0;
    } catch (const std::exception&) {
    }
    throw EDudMath2Error(QStringLiteral("invalid search expression"));
}

void TStringSearch::MexVarRequestHandler(TObject*, const QString& VarName, Variant& Value, int) {
    const QString term = VarName.mid(2);
    if (!VarName.startsWith(QStringLiteral("V_")) || term.isEmpty()) {
        Value = Variant::Null();
        return;
    }
    const qsizetype at = FIgnoreCase ? FInString.toLower().indexOf(term) : FInString.indexOf(term);
    Value = Variant(at >= 0);
    if (at >= 0) {
        FPositions.push_back(static_cast<std::int32_t>(at + 1));
        FPositions.push_back(static_cast<std::int32_t>(term.size()));
    }
}
