#include "Dud_streams.h"

#include "Dud_base.h"
#include "RtlExceptions.h"

#include "TestSupport.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

struct Replaced {
    QByteArray Text;
    bool Found = false;
};

struct Condition {
    int Token = 0;
    int Mode = 0;
    const char* Text = "";
};

Replaced Replace(const QByteArray& text, const QString& expression, const QString& tmpl,
                 bool ignoreCase = false, Condition condition = {},
                 const TSRUnknownModifierEvent& modifier = {}) {
    QByteArray in = text;
    QBuffer input(&in);
    input.open(QIODevice::ReadOnly);
    QByteArray out("previous");
    QBuffer output(&out);
    output.open(QIODevice::ReadWrite);
    Replaced r;
    r.Found = SearchAndReplace(input, output, expression, tmpl, ignoreCase, condition.Token,
                               condition.Mode, QString::fromLatin1(condition.Text), modifier);
    if (!expression.isEmpty()) { // the output is left at its end
        EXPECT_EQ(output.pos(), out.size());
    }
    r.Text = out;
    return r;
}

TEST(SearchAndReplace, ReplacesEveryMatch) {
    const Replaced r = Replace("cabd ab", QStringLiteral("ab"), QStringLiteral("X"));
    EXPECT_EQ(r.Text, "cXd X");
    EXPECT_TRUE(r.Found);
}

TEST(SearchAndReplace, WithoutMatchCopiesTheTextUnchanged) {
    const Replaced r = Replace("xyz\xE9", QStringLiteral("ab"), QStringLiteral("X"));
    EXPECT_EQ(r.Text, "xyz\xE9");
    EXPECT_FALSE(r.Found);
}

TEST(SearchAndReplace, EmptyExpressionChangesNothing) {
    const Replaced r = Replace("ab", QString(), QStringLiteral("X"));
    EXPECT_EQ(r.Text, "previous");
    EXPECT_FALSE(r.Found);
}

TEST(SearchAndReplace, InvalidExpressionRaisesBeforeTheOutputIsTouched) {
    QByteArray in("ab"), out("previous");
    QBuffer input(&in), output(&out);
    input.open(QIODevice::ReadOnly);
    output.open(QIODevice::ReadWrite);
    EXPECT_THROW(SearchAndReplace(input, output, QStringLiteral("a**"), QStringLiteral("X"), false,
                                  0, 0, QString()),
                 EDudStringlError);
    EXPECT_EQ(out, "previous");
}

TEST(SearchAndReplace, ModifierExceptionLeavesTheOutputAsItWas) {
    QByteArray in("ab"), out("previous");
    QBuffer input(&in), output(&out);
    input.open(QIODevice::ReadOnly);
    output.open(QIODevice::ReadWrite);
    const auto raise = [](const QString&, QString&) { throw EDudError(QStringLiteral("no")); };
    EXPECT_THROW(SearchAndReplace(input, output, QStringLiteral("a"), QStringLiteral("@x@1"), false,
                                  0, 0, QString(), raise),
                 EDudError);
    EXPECT_EQ(out, "previous");
}

TEST(SearchAndReplace, EmptyMatchesCopyOneCharacterAndGoOn) {
    // "x?" matches the empty text everywhere, the end included.
    const Replaced r = Replace("ab", QStringLiteral("x?"), QStringLiteral("-"));
    EXPECT_EQ(r.Text, "-a-b-");
    EXPECT_TRUE(r.Found);
    EXPECT_EQ(Replace("", QStringLiteral("x?"), QStringLiteral("-")).Text, "-");
}

TEST(SearchAndReplace, IgnoreCaseFoldsTextAndCondition) {
    EXPECT_EQ(Replace("xABy", QStringLiteral("ab"), QStringLiteral("X"), true).Text, "xXy");
    EXPECT_EQ(Replace("xABy", QStringLiteral("ab"), QStringLiteral("X")).Text, "xABy");
    // Token 1 of "[a-z]+:" is the word; the condition text is folded as well.
    EXPECT_EQ(
        Replace("AB: cd:", QStringLiteral("[a-z]+:"), QStringLiteral("X"), true, {1, 0, "Ab"}).Text,
        "X cd:");
}

TEST(SearchAndReplace, IgnoreCaseOnALongTextWithManyMatches) {
    // 1 MB and 150,000 matches: the text was folded again for every match
    // (1e11 characters); the result is that of the folded text.
    QByteArray text;
    for (int i = 0; i < 100000; ++i)
        text += i % 2 == 0 ? "xAbcYzw.qq" : "ABC-abc---";
    const Replaced folded =
        Replace(text, QStringLiteral("a[b]+c"), QStringLiteral("<@1@2@3>"), true);
    const Replaced plain =
        Replace(text.toLower(), QStringLiteral("a[b]+c"), QStringLiteral("<@1@2@3>"), false);
    EXPECT_TRUE(folded.Found);
    EXPECT_EQ(folded.Text.size(), plain.Text.size());
    EXPECT_EQ(folded.Text.count('<'), 150000);
    EXPECT_EQ(folded.Text.left(24), "x<Abc>Yzw.qq<ABC>-<abc>-");
}

struct ConditionCase {
    const char* Why;
    Condition Cond;
    QByteArray Output;
};

TEST(SearchAndReplace, ConditionSelectsTheMatchesToReplace) {
    const ConditionCase cases[] = {
        {"no condition token", {0, 0, "zz"}, "X X X"},
        {"mode 0: equal", {1, 0, "ab"}, "X cd: X"},
        {"mode 1: not equal", {1, 1, "ab"}, "ab: X ab:"},
        {"mode 2: contains", {1, 2, "d"}, "ab: X ab:"},
        {"mode 3: does not contain", {1, 3, "d"}, "X cd: X"},
        {"any other mode accepts", {1, 7, "zz"}, "X X X"},
        {"a token beyond the expression has the empty text", {5, 0, ""}, "X X X"},
        {"token 2 is the colon", {2, 1, ":"}, "ab: cd: ab:"},
    };
    for (const ConditionCase& c : cases) {
        SCOPED_TRACE(c.Why);
        const Replaced r =
            Replace("ab: cd: ab:", QStringLiteral("[a-z]+:"), QStringLiteral("X"), false, c.Cond);
        EXPECT_EQ(r.Text, c.Output);
        EXPECT_TRUE(r.Found);
    }
}

struct TemplateCase {
    const char* Why;
    QByteArray Value; // the text between '=' and ';', token 2
    const char* Template;
    QByteArray Output;
};

TEST(SearchAndReplace, TemplateCases) {
    const TemplateCase cases[] = {
        {"a hexadecimal escape", "v", R"(\#41)", "A"},
        {"an escaped backslash is no escape", "v", R"(\\#41)", R"(\\#41)"},
        {"an escape needs two hexadecimal digits", "v", R"(\#4g)", R"(\#4g)"},
        {"@@ is one at sign", "v", "@@2", "@2"},
        {"a lone @ at the end stays", "v", "a@", "a@"},
        {"tokens by number", "v", "<@1@2@3>", "<=v;>"},
        {"a token outside the expression is empty", "v", "[@9@0]", "[]"},
        {"upper case", "aB-c\xE9", "@U@2", "AB-C\xE9"},
        {"lower case, letter either case", "aB-c", "@l@2", "ab-c"},
        {"letters and digits", "a-b c9", "@Z@2", "a_b_c9"},
        {"8.3 file-name characters", "a*b", "@V@2", "a_b"},
        {"diphthongs", "\xE4\xDF", "@Y@2", "aess"},
        {"modifiers apply once, to the next insertion", "ab", "@U@2@2", "ABab"},
        {"Z before U", "a-b", "@U@Z@2", "A_B"},
        {"increment keeps the digits", "009", "@I@2", "010"},
        {"increment drops the carry", "99", "@I@2", "00"},
        {"increment leaves a non-number", "abc", "@I@2", "abc"},
        {"increment towards zero", "-5", "@I@2", "-4"},
        {"increment to zero", "-1", "@I@2", "0"},
        {"decrement", "010", "@D@2", "009"},
        {"decrement below zero", "0", "@D@2", "-1"},
        {"decrement of a negative", "-09", "@D@2", "-10"},
        {"double", "45", "@B@2", "90"},
        {"double drops the carry", "60", "@B@2", "20"},
        {"double a negative", "-05", "@B@2", "-10"},
        {"a sign alone is no number", "-", "@I@2", "-"},
        {"beyond 32 bits", "99999999999999999999", "@I@2", "00000000000000000000"},
        {"I, then D, then B", "4", "@B@D@I@2", "8"},
        {"a modifier without a procedure does nothing", "ab", "@rev@2", "ab"},
        {"another letter names a modifier too", "ab", "@X@2", "ab"},
    };
    for (const TemplateCase& c : cases) {
        SCOPED_TRACE(c.Why);
        const Replaced r = Replace("=" + c.Value + ";", QStringLiteral("=[^;]*;"),
                                   QString::fromLatin1(c.Template));
        EXPECT_EQ(r.Text, c.Output);
    }
}

TEST(SearchAndReplace, CallerModifierReceivesItsNameAndTheTokenText) {
    QStringList calls;
    const auto modifier = [&](const QString& command, QString& text) {
        calls << command + u':' + text;
        if (command == u"rev")
            std::reverse(text.begin(), text.end());
        if (command == u"X")
            text = QStringLiteral("x");
    };
    const Replaced r = Replace("=abc; =de;", QStringLiteral("=[^;]*;"),
                               QStringLiteral("@rev@2+@X@U@2."), false, {}, modifier);
    EXPECT_EQ(r.Text, "cba+x. ed+x.");
    EXPECT_EQ(calls, (QStringList{"rev:abc", "X:ABC", "rev:de", "X:DE"}));
}

TEST(SearchAndReplace, EscapesAreResolvedOnceForAllMatches) {
    // "\#5C" gives a backslash, which must not make "\#41" of the next match.
    EXPECT_EQ(Replace("aa", QStringLiteral("a"), QStringLiteral(R"(\#5C#41)")).Text, R"(\#41\#41)");
}

} // namespace
