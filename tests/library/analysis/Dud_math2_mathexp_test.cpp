// The expression evaluator: values and kinds, names and ranges, errors and
// their codes.

#include "Dud_math2.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

Variant Eval(const QString& text, TOnVarRequestEvent handler = {}) {
    TMathExpression e;
    e.SetExpression(text);
    e.OnVarRequest = std::move(handler);
    return e.Evaluate();
}

// The code of the EDudMathExp that evaluating raises; 0 when none.
int ErrorCode(const QString& text, TOnVarRequestEvent handler = {}, QString* message = nullptr) {
    try {
        Eval(text, std::move(handler));
    } catch (const EDudMathExp& e) {
        if (message)
            *message = e.Message();
        return e.HelpContext();
    }
    return 0;
}

TEST(TMathExpression, ValuesFollowPrecedenceAndGrouping) {
    struct Case {
        const char* Text;
        double Value;
        const char* Why;
    };
    const Case cases[] = {
        {"2+3*4", 14, "* before +"},
        {"(2+3)*4", 20, "parentheses"},
        {"-2^2", -4, "a sign binds less tightly than ^"},
        {"2^3^2", 64, "^ groups from the left"},
        {"1 + 7 # 3", 2, "# binds more tightly than +"},
        {"-7 # 3", -1, "remainder keeps the dividend's sign"},
        {"7 # +3", 1, "sign after #"},
        {"0^(-2)", 0, "zero base with a negative exponent"},
        {"(-2)^3", -8, "negative base, odd integer exponent"},
        {"(-2)^2", 4, "negative base, even integer exponent"},
        {"2^-1", 0.5, "sign after ^ takes the operand that follows"},
        {"2^sqrt(4)", 4, "function after ^"},
        {"2*-3", -6, "sign after *"},
        {"sum(1,2,3)", 6, "list"},
        {"sum(5-2,1)", 4, "operator inside an argument"},
        {"sum(1,-2)", -1, "sign after ,"},
        {"mean(1,2,3,4)", 2.5, "mean"},
        {"var(2,4,4,4,5,5,7,9)", 32.0 / 7, "sample variance"},
        {"var(5)", 0, "variance of one value"},
        {"var(1e9+1, 1e9+2, 1e9+3)", 1, "large common offset"},
        {"sum(mean(1,2),3)", 4.5, "inner list in the first place"},
        {"sum(3,mean(1,2))", 4.5, "inner list in the last place"},
        {"sum(1,mean(2,3),4)", 7.5, "inner list in the middle"},
        {"sum(1,2) + mean(3,5)", 7, "two lists side by side"},
        {"SIN(0)", 0, "keywords ignore case"},
        {"Pi", std::numbers::pi, "constant"},
        {"sin pi/2 + 1", 1 + std::sin(std::numbers::pi) / 2, "function binds to the operand"},
        {"cos(0) + abs(-3) + sqr(3)", 13, "functions"},
        {"lg(1000) + ln(exp(2))", 5, "logarithms"},
        {"frac(-2.75) + int(-2.75)", -2.75, "fraction and integer part keep the sign"},
        {"ndint(0) + nddens(0)", 0.5 + 1 / std::sqrt(2 * std::numbers::pi), "normal"},
        {"arcsin(1) + arccos(1) + arctan(0)", std::numbers::pi / 2, "inverse functions"},
        {"1.5e-3 * 1000", 1.5, "exponent in a number"},
        {"  10 / 4 ", 2.5, "blanks and real division"},
        {"rand(0)", 0, "noise of width 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Text) + ": " + c.Why);
        const Variant v = Eval(QString::fromLatin1(c.Text));
        EXPECT_NEAR(v.RealValue(), c.Value, 1e-12);
    }
    // The quantile is as accurate as nDistriQuantile.
    EXPECT_NEAR(Eval("ndquant(0.975)").RealValue(), 1.959963984540054, 1e-8);
}

TEST(TMathExpression, KindsOfResults) {
    struct Case {
        const char* Text;
        Variant Value;
    };
    const Case cases[] = {
        {"10 # 4", Variant(2LL)},
        {"round(2.5)", Variant(2LL)},
        {"round(3.5)", Variant(4LL)},
        {"round(-2.5)", Variant(-2LL)},
        {"sign(0)", Variant(1)},
        {"sign(-0.1)", Variant(-1)},
        {"0^0", Variant(1)},
        {"0^3", Variant(0)},
        {"2^3", Variant(8.0)},
        {"true and false", Variant(false)},
        {"true or false", Variant(true)},
        {"true xor true", Variant(false)},
        {"not false", Variant(true)},
        {"3 > 2", Variant(true)},
        {"5 = 5.0", Variant(true)},
        {"2 <> 2", Variant(false)},
        {"2 <= 2", Variant(true)},
        {"2 >= 3", Variant(false)},
        {"1 < 2", Variant(true)},
        {"round(6) and round(3)", Variant(2LL)}, // bitwise on integers
        {"round(6) or round(3)", Variant(7LL)},
        {"round(6) xor round(3)", Variant(5LL)},
        {"not round(0)", Variant(-1LL)},
        {"round(2) + round(3)", Variant(5LL)}, // integers stay integers
        {"round(2) * 1.5", Variant(3.0)},      // a real makes a real
        {"round(9223372036854775807 - 1024) + round(4096)", Variant(9223372036854775807.0 + 3072)},
        {"exp(1000)", Variant(HUGE_VAL)}, // overflow: IEEE, no exception
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        const Variant v = Eval(QString::fromLatin1(c.Text));
        EXPECT_EQ(v.VarType(), c.Value.VarType());
        EXPECT_TRUE(v == c.Value) << v.ToString().toStdString();
    }
}

TEST(TMathExpression, NamesAreAskedAtEveryOccurrenceInReadingOrder) {
    struct Request {
        QString Name;
        int Pos;
    };
    std::vector<Request> asked;
    const auto handler = [&](TObject* sender, const QString& name, Variant& value, int pos) {
        EXPECT_NE(sender, nullptr);
        EXPECT_TRUE(value == Variant(0)); // arrives as the number 0
        asked.push_back({name, pos});
        value = Variant(static_cast<double>(asked.size()));
    };
    TMathExpression e;
    e.OnVarRequest = handler;
    e.SetExpression(QStringLiteral("a + B*a - ab_c\u00B0 + sin_x + sin2"));
    EXPECT_DOUBLE_EQ(e.Evaluate().RealValue(), 1 + 2 * 3 - 4 + std::sin(5.0) + 6);
    const std::vector<std::pair<QString, int>> expected = {
        {"a", 1}, {"B", 5}, {"a", 7}, {"ab_c\u00B0", 11}, {"_x", 22}, {"sin2", 27}};
    ASSERT_EQ(asked.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(asked[i].Name, expected[i].first);
        EXPECT_EQ(asked[i].Pos, expected[i].second);
    }

    // A name standing alone returns the handler's value unchanged; without a
    // handler it is 0.
    EXPECT_TRUE(Eval("t", [](TObject*, const QString&, Variant& v, int) { v = Variant("abc"); }) ==
                Variant("abc"));
    EXPECT_EQ(Eval("x + 1").RealValue(), 1);
    // Text values are read as numbers by the operators.
    EXPECT_DOUBLE_EQ(
        Eval("t * 2", [](TObject*, const QString&, Variant& v, int) { v = Variant("2,5"); })
            .RealValue(),
        5);
}

TEST(TMathExpression, RangesExpandInPlaceAndAskInOrder) {
    for (const char* text : {"sum(x1:3)", "sum(x3:1)"}) {
        SCOPED_TRACE(text);
        std::vector<std::pair<QString, int>> asked;
        TMathExpression e;
        e.OnVarRequest = [&](TObject*, const QString& name, Variant& v, int pos) {
            asked.emplace_back(name, pos);
            v = Variant(10.0 * asked.size());
        };
        e.SetExpression(QString::fromLatin1(text));
        EXPECT_DOUBLE_EQ(e.Evaluate().RealValue(), 60);
        EXPECT_EQ(e.Expression(), "sum(x1,x2,x3)");
        const std::vector<std::pair<QString, int>> expected = {{"x1", 5}, {"x2", 8}, {"x3", 11}};
        EXPECT_EQ(asked, expected);
    }
    TMathExpression e;
    e.SetExpression(QStringLiteral("mean(3:1) + sum(y1:2:4)"));
    EXPECT_DOUBLE_EQ(e.Evaluate().RealValue(), 2);
    EXPECT_EQ(e.Expression(), "mean(1,2,3) + sum(y1,y2,y3,y4)");
}

TEST(TMathExpression, ErrorsCarryTheirCodeAndComponentMessage) {
    struct Case {
        QString Text;
        int Code;
    };
    const auto nested = [](int n) { return QString(n, u'(') + u'1' + QString(n, u')'); };
    const Case cases[] = {
        {"(1+2", 115},
        {")1+2(", 121},
        {"", 116},
        {"   ", 116},
        {"1 2", 123},
        {"2x", 123},
        {"x:y", 117},
        {"x1:", 117},
        {":3", 117},
        {"x1:2147483648", 117}, // bound beyond 32 bits
        {"x99999999999:1", 117},
        {"sum(x1:2001)", 118}, // more than the stacks hold
        {"1/0", 111},
        {"sqrt(-1)", 109},
        {"ln(0)", 107},
        {"lg(0)", 108},
        {"ndquant(1)", 106},
        {"ndquant(0)", 106},
        {"arcsin(1.5)", 104},
        {"arccos(-2)", 105},
        {"-", 110},
        {"sin()", 110},
        {"1+", 110},
        {"(-8)^(1/3)", 113},
        {"7 # -2", 112},
        {"7 # 0.4", 112},
        {"7 # 2147483648", 112},
        {nested(2000), 0},
        {nested(2001), 120},
        {"!", 119}, // the empty name fills the value stack
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text.left(40).toStdString());
        EXPECT_EQ(ErrorCode(c.Text), c.Code);
    }

    QString message;
    TMathExpression named;
    named.SetName(QStringLiteral("Calc"));
    named.SetExpression(QStringLiteral("1/0"));
    try {
        named.Evaluate();
        ADD_FAILURE();
    } catch (const EDudMathExp& e) {
        EXPECT_EQ(e.Message(), "Component \"Calc\": division by zero");
        EXPECT_EQ(e.HelpContext(), 111);
    }
    EXPECT_EQ(ErrorCode("(1", {}, &message), 115);
    EXPECT_EQ(message, "Component \"\": unmatched parantheses");
}

TEST(TMathExpression, NullAnswerIsAnUndefinedVariable) {
    int calls = 0;
    const TOnVarRequestEvent null = [&](TObject*, const QString&, Variant& v, int) {
        ++calls;
        v = Variant::Null();
    };
    QString message;
    EXPECT_EQ(ErrorCode("1 + zeta", null, &message), 101);
    EXPECT_EQ(message, "Component \"\": undefined variable \"zeta\"");
    calls = 0;
    EXPECT_EQ(ErrorCode("1 + !", null, &message), 101);
    EXPECT_EQ(message, "Component \"\": undefined variable \"\"");
    EXPECT_EQ(calls, 1);

    // Without a null answer the empty name is asked for until the stack is full.
    calls = 0;
    EXPECT_EQ(ErrorCode("!",
                        [&](TObject*, const QString& name, Variant&, int) {
                            EXPECT_TRUE(name.isEmpty());
                            ++calls;
                        }),
              119);
    EXPECT_EQ(calls, TMathExpression::MaxStackDepth + 1);
}

TEST(TMathExpression, StacksHoldExactly2000Entries) {
    // sum, "(" and one "," per further element: 1999 elements need 2000
    // operators, 2000 elements one too many.
    const auto ones = [](int n) {
        QStringList items;
        for (int i = 0; i < n; ++i)
            items << QStringLiteral("1");
        return QStringLiteral("sum(") + items.join(u',') + u')';
    };
    EXPECT_DOUBLE_EQ(Eval(ones(1999)).RealValue(), 1999);
    EXPECT_EQ(ErrorCode(ones(2000)), 118);
    EXPECT_EQ(ErrorCode(QStringLiteral("sum(x1:2000)")), 118);
    EXPECT_DOUBLE_EQ(Eval(QStringLiteral("sum(x1:1999)")).RealValue(), 0);

    // After an error the next evaluation starts from empty stacks.
    TMathExpression e;
    e.SetExpression(QStringLiteral("1 2"));
    EXPECT_THROW(e.Evaluate(), EDudMathExp);
    e.SetExpression(QStringLiteral("1+2"));
    EXPECT_DOUBLE_EQ(e.Evaluate().RealValue(), 3);
}

} // namespace
