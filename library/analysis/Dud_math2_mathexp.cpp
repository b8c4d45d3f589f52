// TMathExpression: a one-pass operator-precedence evaluator over three fixed
// stacks (operators, values, list elements), with range expansion and the
// keyword table.

#include "Dud_math2.h"

#include "Dud_math1.h"
#include "Dud_statis.h"
#include "Dud_stringl.h"
#include "Dud_stringl_ascii.h"
#include "RtlRandom.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <utility>

namespace {

// The keyword table: the words of opSine..opXor, in the order of their codes.
constexpr std::array<const char*, 31> KeywordTable = {
    "sin",  "cos",  "tan",   "arcsin", "arccos",  "arctan", "abs", "sign",
    "sqrt", "sqr",  "round", "ndint",  "ndquant", "nddens", "sum", "mean",
    "var",  "pi",   "true",  "false",  "exp",     "ln",     "lg",  "gauss",
    "rand", "frac", "int",   "and",    "not",     "or",     "xor"};
static_assert(opSine + KeywordTable.size() - 1 == opXor);

// Reduction priority of each code.
constexpr std::array<std::uint8_t, 50> Priority = {
    0, 0, 0, 1, 1, 2, 2, 3, 5, 3, 3, 3, 3, 3, 3, 0, 9, 4, 4, 5, 5, 5, 5, 5, 5,
    5, 5, 5, 5, 5, 5, 5, 5, 6, 6, 6, 6, 6, 6, 5, 5, 5, 6, 5, 5, 5, 3, 4, 3, 3};
static_assert(Priority.size() == opXor + 1);

bool IsOneOperandFunction(TOperator op) {
    return (op >= opSine && op <= opNDDens) || (op >= opExp && op <= opLg) ||
           (op >= opRand && op <= opInt);
}

// Codes that take the operand following them: they are pushed without
// reducing, since the operator before them still waits for that operand.
bool IsPrefix(TOperator op) {
    return op == opMinusSign || op == opPlusSign || op == opNot || IsOneOperandFunction(op);
}

// After these codes a "+" or "-" is a sign: no left operand stands before it.
bool SignFollows(TOperator previous) {
    switch (previous) {
    case opNone:
    case opOpenParanth:
    case opListElem:
    case opAnd:
    case opOr:
    case opXor:
        return true;
    default:
        return (previous >= opAdd && previous <= opNE) || IsPrefix(previous);
    }
}

bool IsBinary(TOperator op) {
    return (op >= opAdd && op <= opNE) || op == opAnd || op == opOr || op == opXor;
}

bool IsListFunction(TOperator op) {
    return op == opSum || op == opMean || op == opVar;
}

bool IsNameChar(QChar c) {
    return IsDigitLetter(c) || c == u'_' || IsUmlaut(c) || c == QChar(0x00B0);
}

// The keyword spelled (in any ASCII case) by the len characters at text[start].
TOperator KeywordAt(const QString& text, int start, int len) {
    for (std::size_t k = 0; k < KeywordTable.size(); ++k) {
        const char* word = KeywordTable[k];
        int i = 0;
        while (i < len && word[i] != 0 &&
               dud_stringl::AsciiLower(text[start + i]) == QLatin1Char(word[i]))
            ++i;
        if (i == len && word[i] == 0)
            return static_cast<TOperator>(opSine + k);
    }
    return opNone;
}

// An operand as a number: exact 64-bit integer or real.
struct TNumber {
    bool IsInt = true;
    std::int64_t Int = 0;
    double Real = 0;
    double AsDouble() const { return IsInt ? static_cast<double>(Int) : Real; }
};

double TextToNumber(const QString& text) {
    int pos = 1;
    return ScanFPNum(text, /*AllowExponent=*/true, /*SeparatorMode=*/3, pos);
}

TNumber NumberOf(const Variant& v) {
    TNumber n;
    if (v.IsInteger() || v.VarType() == Variant::varBoolean) {
        n.Int = v.IntValue();
    } else if (v.IsText()) {
        n.IsInt = false;
        n.Real = TextToNumber(v.TextValue());
    } else if (v.IsReal() || v.VarType() == Variant::varDate) {
        n.IsInt = false;
        n.Real = v.RealValue();
    }
    return n; // empty (and null) count as the integer 0
}

bool IsPlainInteger(const Variant& v) {
    return v.IsInteger();
}

// The truth of an operand of a logical operator.
bool TruthOf(const Variant& v) {
    if (v.VarType() == Variant::varBoolean)
        return v.IntValue() != 0;
    const TNumber n = NumberOf(v);
    return n.IsInt ? n.Int != 0 : n.Real != 0;
}

// Nearest integer, exact halves to the even one.
double RoundHalfEven(double x) {
    return std::nearbyint(x); // the default rounding mode is to nearest, ties to even
}

constexpr double TwoPow63 = 9223372036854775808.0;

bool FitsInt64(double x) {
    return x >= -TwoPow63 && x < TwoPow63;
}

Variant IntOrReal(bool overflow, std::int64_t exact, double real) {
    return overflow ? Variant(real) : Variant(static_cast<long long>(exact));
}

} // namespace

struct TMathExpression::TStacks {
    std::array<TOperator, MaxStackDepth> Op{};
    // For a list function on the operator stack: the list stack's depth when
    // it was pushed; its list is what lies above.
    std::array<int, MaxStackDepth> ListBase{};
    std::array<Variant, MaxStackDepth> Var;
    std::array<Variant, MaxStackDepth> List;
};

TMathExpression::TMathExpression(QObject* AOwner)
    : TComponent(AOwner), FStacks(std::make_unique<TStacks>()) {}

TMathExpression::~TMathExpression() = default;

void TMathExpression::SetExpression(const QString& value) {
    FExpression = StripLTBlanks(value);
}

void TMathExpression::RaiseError(int code, const QString& text) const {
    throw EDudMathExp(ComponentMessage(text), code);
}

// ---------------------------------------------------------------------------
// Ranges

// Rewrites every 'stemLow:high' as 'stemLow,stem(Low+1),...,stemHigh' in one
// pass; a range directly after another continues from the expanded text
// ('x1:3:5' is x1..x5), as rewriting the first ':' again and again would.
void TMathExpression::ExpandRanges() {
    const QString& in = FExpression;
    const int len = in.size();
    QString out;
    out.reserve(len);
    int i = 0;
    while (i < len) {
        if (in[i] != u':') {
            out += in[i++];
            continue;
        }
        if (out.isEmpty() || !IsDigit(out.back()) || i + 1 >= len || !IsDigit(in[i + 1]))
            RaiseError(117, QStringLiteral("syntax error"));
        // Upper bound: the digits after the colon.
        std::int64_t high = 0;
        int j = i + 1;
        while (j < len && IsDigit(in[j])) {
            high = high * 10 + (in[j].unicode() - u'0');
            if (high > std::numeric_limits<std::int32_t>::max())
                RaiseError(117, QStringLiteral("syntax error"));
            ++j;
        }
        // Lower bound and stem: digits, then letters, walking left.
        int digitsStart = out.size();
        while (digitsStart > 0 && IsDigit(out[digitsStart - 1]))
            --digitsStart;
        int stemStart = digitsStart;
        while (stemStart > 0 && IsLetter(out[stemStart - 1]))
            --stemStart;
        std::int64_t low = 0;
        for (int k = digitsStart; k < out.size(); ++k) {
            low = low * 10 + (out[k].unicode() - u'0');
            if (low > std::numeric_limits<std::int32_t>::max())
                RaiseError(117, QStringLiteral("syntax error"));
        }
        if (low > high)
            std::swap(low, high);
        // The list could never be held by the 2000-entry stacks.
        if (high - low + 1 > MaxStackDepth)
            RaiseError(118, QStringLiteral("operator stack overflow"));
        const QString stem = out.mid(stemStart, digitsStart - stemStart);
        out.truncate(stemStart);
        for (std::int64_t k = low; k <= high; ++k) {
            if (k > low)
                out += u',';
            out += stem;
            out += QString::number(k);
        }
        i = j;
    }
    FExpression = out;
}

// ---------------------------------------------------------------------------
// Tokenizer

TOperator TMathExpression::NextToken(int& pos, TOperator previous, Variant& value) {
    const QString& text = FExpression;
    const int len = text.size();
    while (pos < len && text[pos - 1] == u' ')
        ++pos;
    const QChar c = text[pos - 1];
    switch (c.unicode()) {
    case u'+':
        ++pos;
        return SignFollows(previous) ? opPlusSign : opAdd;
    case u'-':
        ++pos;
        return SignFollows(previous) ? opMinusSign : opSubtract;
    case u'*':
        ++pos;
        return opMultiply;
    case u'/':
        ++pos;
        return opDivide;
    case u'#':
        ++pos;
        return opMod;
    case u'^':
        ++pos;
        return opPower;
    case u'(':
        ++pos;
        return opOpenParanth;
    case u')':
        ++pos;
        return opClosedParanth;
    case u',':
        ++pos;
        return opListElem;
    case u'=':
        ++pos;
        return opEQ;
    case u'<':
        ++pos;
        if (pos <= len && text[pos - 1] == u'=') {
            ++pos;
            return opLE;
        }
        if (pos <= len && text[pos - 1] == u'>') {
            ++pos;
            return opNE;
        }
        return opLT;
    case u'>':
        ++pos;
        if (pos <= len && text[pos - 1] == u'=') {
            ++pos;
            return opGE;
        }
        return opGT;
    default:
        break;
    }
    if (IsDigit(c) || c == u'.') {
        value = Variant(ScanFPNum(text, /*AllowExponent=*/true, /*SeparatorMode=*/1, pos));
        return opNumber;
    }
    // A keyword is a run of letters and digits; a name may also hold '_',
    // umlauts and the degree sign.
    const int start = pos - 1;
    int run = 0;
    while (start + run < len && IsDigitLetter(text[start + run]))
        ++run;
    if (run > 0) {
        const TOperator keyword = KeywordAt(text, start, run);
        if (keyword != opNone) {
            pos += run;
            return keyword;
        }
    }
    int nameLen = 0;
    while (start + nameLen < len && IsNameChar(text[start + nameLen]))
        ++nameLen;
    // A character that starts no token is a name of length 0 that does not
    // advance: the value stack fills up and ends the evaluation.
    value = Variant(0);
    if (OnVarRequest) {
        const QString name = text.mid(start, nameLen);
        OnVarRequest(this, name, value, pos);
        if (value.IsNull())
            RaiseError(101, QStringLiteral("undefined variable \"%1\"").arg(name));
    }
    pos += nameLen;
    return opNumber;
}

// ---------------------------------------------------------------------------
// Stacks and reduction

void TMathExpression::PushValue(const Variant& value, int overflowCode) {
    if (FVarStackPoi >= MaxStackDepth)
        RaiseError(overflowCode, QStringLiteral("variable stack overflow"));
    FStacks->Var[FVarStackPoi++] = value;
}

void TMathExpression::PushOperator(TOperator op, int overflowCode) {
    if (FOpStackPoi >= MaxStackDepth)
        RaiseError(overflowCode, QStringLiteral("operator stack overflow"));
    FStacks->ListBase[FOpStackPoi] = FListStackPoi;
    FStacks->Op[FOpStackPoi++] = op;
}

void TMathExpression::ReduceTop() {
    const TOperator op = FStacks->Op[--FOpStackPoi];
    switch (op) {
    case opPi:
        return PushValue(Variant(std::numbers::pi), 103);
    case opTrue:
        return PushValue(Variant(true), 103);
    case opFalse:
        return PushValue(Variant(false), 103);
    case opGauss:
        return PushValue(Variant(GRandom()), 103);
    case opListElem:
        if (FVarStackPoi < 1)
            RaiseError(110, QStringLiteral("variable stack underflow"));
        if (FListStackPoi >= MaxStackDepth)
            RaiseError(114, QStringLiteral("list stack overflow"));
        FStacks->List[FListStackPoi++] = FStacks->Var[--FVarStackPoi];
        return;
    default:
        break;
    }
    if (IsPrefix(op))
        return ReduceUnary(op);
    if (IsBinary(op))
        return ReduceBinary(op);
    if (IsListFunction(op))
        return ReduceList(op);
    // Only a "(" can remain unreduced, and the balance check keeps it from
    // reaching here.
    RaiseError(123, QStringLiteral("syntax error"));
}

void TMathExpression::ReduceUnary(TOperator op) {
    if (FVarStackPoi < 1)
        RaiseError(110, QStringLiteral("variable stack underflow"));
    Variant& top = FStacks->Var[FVarStackPoi - 1];
    switch (op) {
    case opPlusSign:
        if (top.IsText())
            top = Variant(TextToNumber(top.TextValue()));
        return;
    case opMinusSign: {
        const TNumber n = NumberOf(top);
        if (n.IsInt)
            top = IntOrReal(n.Int == std::numeric_limits<std::int64_t>::min(), -n.Int,
                            -static_cast<double>(n.Int));
        else
            top = Variant(-n.Real);
        return;
    }
    case opNot:
        if (IsPlainInteger(top))
            top = Variant(static_cast<long long>(~top.IntValue()));
        else
            top = Variant(!TruthOf(top));
        return;
    default:
        break;
    }
    const double x = NumberOf(top).AsDouble();
    double r = 0;
    switch (op) {
    case opSine:
        r = std::sin(x);
        break;
    case opCosine:
        r = std::cos(x);
        break;
    case opTangens: {
        const double c = std::cos(x);
        r = c == 0 ? 0 : std::sin(x) / c;
        break;
    }
    case opArcSin:
        if (std::fabs(x) > 1)
            RaiseError(104, QStringLiteral("invalid argument of arcsin"));
        r = std::asin(x);
        break;
    case opArcCos:
        if (std::fabs(x) > 1)
            RaiseError(105, QStringLiteral("invalid argument of arccos"));
        r = std::acos(x);
        break;
    case opArcTan:
        r = std::atan(x);
        break;
    case opAbs:
        r = std::fabs(x);
        break;
    case opSign:
        top = Variant(x >= 0 ? 1 : -1);
        return;
    case opSqrt:
        if (x < 0)
            RaiseError(109, QStringLiteral("invalid argument of square root"));
        r = std::sqrt(x);
        break;
    case opSqr:
        r = x * x;
        break;
    case opRound: {
        const double rounded = RoundHalfEven(x);
        top = FitsInt64(rounded) ? Variant(static_cast<long long>(rounded)) : Variant(rounded);
        return;
    }
    case opNDInt:
        r = nDistriIntegral(x);
        break;
    case opNDQuant:
        if (!(x > 0 && x < 1))
            RaiseError(106, QStringLiteral("invalid argument of normal distribution quantile"));
        r = nDistriQuantile(x);
        break;
    case opNDDens:
        r = nDistriDensity(x);
        break;
    case opExp:
        r = std::exp(x);
        break;
    case opLn:
        if (x <= 0)
            RaiseError(107, QStringLiteral("invalid argument of logarithm"));
        r = std::log(x);
        break;
    case opLg:
        if (x <= 0)
            RaiseError(108, QStringLiteral("invalid argument of logarithm"));
        r = std::log10(x);
        break;
    case opRand:
        r = x * (0.5 - Random());
        break;
    case opFrac:
        r = x - std::trunc(x);
        break;
    case opInt:
        r = std::trunc(x);
        break;
    default:
        break;
    }
    top = Variant(r);
}

void TMathExpression::ReduceBinary(TOperator op) {
    if (FVarStackPoi < 2)
        RaiseError(110, QStringLiteral("variable stack underflow"));
    const Variant& leftValue = FStacks->Var[FVarStackPoi - 2];
    const Variant& rightValue = FStacks->Var[FVarStackPoi - 1];
    Variant result;
    if (op == opAnd || op == opOr || op == opXor) {
        if (IsPlainInteger(leftValue) && IsPlainInteger(rightValue)) {
            const std::int64_t a = leftValue.IntValue(), b = rightValue.IntValue();
            result = Variant(static_cast<long long>(op == opAnd  ? a & b
                                                    : op == opOr ? a | b
                                                                 : a ^ b));
        } else {
            const bool a = TruthOf(leftValue), b = TruthOf(rightValue);
            result = Variant(op == opAnd ? a && b : op == opOr ? a || b : a != b);
        }
    } else {
        const TNumber l = NumberOf(leftValue), r = NumberOf(rightValue);
        const bool ints = l.IsInt && r.IsInt;
        const double a = l.AsDouble(), b = r.AsDouble();
        // The exact integer result, or overflow (checked before it is read).
        std::int64_t exact = 0;
        bool overflow = false;
        switch (op) {
        case opAdd:
            overflow = ints && __builtin_add_overflow(l.Int, r.Int, &exact);
            result = ints ? IntOrReal(overflow, exact, a + b) : Variant(a + b);
            break;
        case opSubtract:
            overflow = ints && __builtin_sub_overflow(l.Int, r.Int, &exact);
            result = ints ? IntOrReal(overflow, exact, a - b) : Variant(a - b);
            break;
        case opMultiply:
            overflow = ints && __builtin_mul_overflow(l.Int, r.Int, &exact);
            result = ints ? IntOrReal(overflow, exact, a * b) : Variant(a * b);
            break;
        case opDivide:
            if (b == 0)
                RaiseError(111, QStringLiteral("division by zero"));
            result = Variant(a / b);
            break;
        case opMod: {
            const double divisor = RoundHalfEven(b);
            if (!(divisor >= 1 && divisor <= std::numeric_limits<std::int32_t>::max()))
                RaiseError(112, QStringLiteral("modulo argument must not be zero or negative"));
            const auto d = static_cast<std::int64_t>(divisor);
            if (l.IsInt) {
                result = Variant(static_cast<long long>(l.Int % d));
            } else {
                // fmod is exact and keeps the sign of the dividend.
                const double dividend = RoundHalfEven(a);
                result = std::isfinite(dividend)
                             ? Variant(static_cast<long long>(std::fmod(dividend, divisor)))
                             : Variant(std::numeric_limits<double>::quiet_NaN());
            }
            break;
        }
        case opPower:
            if (b == 0) {
                result = Variant(1);
            } else if (a == 0) {
                result = Variant(0);
            } else {
                if (a < 0 && b != std::trunc(b))
                    RaiseError(113,
                               QStringLiteral(
                                   "non-integer power of negative number cannot be calculated"));
                result = Variant(std::pow(a, b));
            }
            break;
        case opGT:
            result = Variant(ints ? l.Int > r.Int : a > b);
            break;
        case opGE:
            result = Variant(ints ? l.Int >= r.Int : a >= b);
            break;
        case opLT:
            result = Variant(ints ? l.Int < r.Int : a < b);
            break;
        case opLE:
            result = Variant(ints ? l.Int <= r.Int : a <= b);
            break;
        case opEQ:
            result = Variant(ints ? l.Int == r.Int : a == b);
            break;
        case opNE:
            result = Variant(ints ? l.Int != r.Int : a != b);
            break;
        default:
            break;
        }
    }
    --FVarStackPoi;
    FStacks->Var[FVarStackPoi - 1] = result;
}

void TMathExpression::ReduceList(TOperator op) {
    if (FVarStackPoi < 1)
        RaiseError(110, QStringLiteral("variable stack underflow"));
    const int base = std::min(FStacks->ListBase[FOpStackPoi], FListStackPoi);
    const int count = FListStackPoi - base + 1; // the list and the top value
    Variant& top = FStacks->Var[FVarStackPoi - 1];
    const auto element = [&](int k) {
        return NumberOf(k == 0 ? top : FStacks->List[base + k - 1]).AsDouble();
    };
    double sum = 0;
    for (int k = 0; k < count; ++k)
        sum += element(k);
    double r = sum;
    if (op == opMean) {
        r = sum / count;
    } else if (op == opVar) {
        // Two passes about the mean, so that large common offsets cancel.
        const double mean = sum / count;
        double squares = 0;
        for (int k = 0; k < count; ++k)
            squares += (element(k) - mean) * (element(k) - mean);
        r = count > 1 ? squares / (count - 1) : 0;
    }
    FListStackPoi = base;
    top = Variant(r);
}

// ---------------------------------------------------------------------------
// Evaluate

Variant TMathExpression::Evaluate() {
    FOpStackPoi = 0;
    FVarStackPoi = 0;
    FListStackPoi = 0;
    int balance = 0;
    for (const QChar c : std::as_const(FExpression)) {
        if (c == u'(')
            ++balance;
        else if (c == u')')
            --balance;
    }
    if (balance != 0)
        RaiseError(115, QStringLiteral("unmatched parantheses"));
    if (FExpression.isEmpty())
        RaiseError(116, QStringLiteral("empty expression"));
    if (FExpression.contains(u':'))
        ExpandRanges();

    const auto& ops = FStacks->Op;
    TOperator previous = opNone;
    int pos = 1;
    Variant value;
    while (pos <= FExpression.size()) {
        const TOperator op = NextToken(pos, previous, value);
        switch (op) {
        case opNumber:
            PushValue(value, 119);
            break;
        case opListElem:
            // Finishes the argument before it (a list function in it takes
            // its own list now), then waits for ")" to move the value.
            while (FOpStackPoi > 0 && ops[FOpStackPoi - 1] != opOpenParanth &&
                   ops[FOpStackPoi - 1] != opListElem)
                ReduceTop();
            PushOperator(op, 118);
            break;
        case opOpenParanth:
            PushOperator(op, 120);
            break;
        case opClosedParanth:
            while (FOpStackPoi > 0 && ops[FOpStackPoi - 1] != opOpenParanth)
                ReduceTop();
            if (FOpStackPoi == 0)
                RaiseError(121, QStringLiteral("operator stack underflow"));
            --FOpStackPoi;
            break;
        default:
            if (!IsPrefix(op))
                while (FOpStackPoi > 0 && Priority[ops[FOpStackPoi - 1]] >= Priority[op])
                    ReduceTop();
            PushOperator(op, 122);
            break;
        }
        previous = op;
    }
    while (FOpStackPoi > 0)
        ReduceTop();
    if (FVarStackPoi != 1)
        RaiseError(123, QStringLiteral("syntax error"));
    return FStacks->Var[0];
}
