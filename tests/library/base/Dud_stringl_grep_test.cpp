#include "Dud_stringl.h"

#include "FileSizeLimit.h"
#include "RtlExceptions.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct MatchCase {
    const char* regExp;
    const char* text;
    bool found;
    int start; // checked when found
    int end;
};

void CheckMatches(TGrep& g, std::initializer_list<MatchCase> cases) {
    for (const MatchCase& c : cases) {
        SCOPED_TRACE(std::string(c.regExp) + " in " + c.text);
        g.SetRegExp(QString::fromUtf8(c.regExp));
        int pos = -1;
        ASSERT_EQ(g.MatchString(QString::fromUtf8(c.text), pos), c.found);
        if (c.found) {
            EXPECT_EQ(pos, c.start);
            EXPECT_EQ(g.MatchStartPos(), c.start);
            EXPECT_EQ(g.MatchEndPos(), c.end);
        }
    }
}

TEST(TGrep, LiteralsRepetitionsAndWildcards) {
    TGrep g;
    CheckMatches(g, {
                        {"ab*c", "ac", true, 1, 2},
                        {"ab*c", "abbbc", true, 1, 5},
                        {"ab*c", "abbbd", false, 0, 0},
                        {"ab+c", "ac", false, 0, 0},
                        {"ab+c", "xabbc", true, 2, 5},
                        {"ab*", "a", true, 1, 1},
                        {"ab*", "abbb", true, 1, 4},
                        {"ab?", "ab", true, 1, 2},
                        {"colou?r", "colour", true, 1, 6},
                        {"colou?r", "the color", true, 5, 9},
                        {"a.*b", "aXbXb", true, 1, 3},
                        {"a.*", "aXbXb", true, 1, 5},
                        {"a.", "a", false, 0, 0},
                        {"a.", "xab", true, 2, 3},
                        {"a\\.b", "axb a.b", true, 5, 7},
                        {"", "abc", true, 1, 0},
                    });
}

// Nested repetitions that cannot match used to try every split of the text.
TEST(TGrep, FailingRepetitionsDoNotExplode) {
    TGrep g;
    const QString as(40, u'a');
    const QString ys(3000, u'y');
    QString manyDots;
    for (int i = 0; i < 20; ++i)
        manyDots += QStringLiteral(".*");
    int pos = 0;
    g.SetRegExp(QStringLiteral("a*a*a*a*a*a*a*a*a*b"));
    EXPECT_FALSE(g.MatchString(as, pos));
    EXPECT_TRUE(g.MatchString(as + u'b', pos));
    EXPECT_EQ(g.MatchStartPos(), 1);
    EXPECT_EQ(g.MatchEndPos(), 41);
    g.SetRegExp(manyDots + u'x');
    EXPECT_FALSE(g.MatchString(ys, pos));
    EXPECT_TRUE(g.MatchString(ys + QStringLiteral("xy"), pos));
    EXPECT_EQ(g.MatchEndPos(), 3001);
    QString manyPluses;
    for (int i = 0; i < 20; ++i)
        manyPluses += QStringLiteral(".+");
    g.SetRegExp(manyPluses + u'x');
    EXPECT_FALSE(g.MatchString(ys, pos));
    g.SetRegExp(QStringLiteral("[ab]+[ab]+[ab]+[ab]+c"));
    EXPECT_FALSE(g.MatchString(QString(300, u'a').replace(u'a', QStringLiteral("ab")), pos));
}

TEST(TGrep, SetsGroupsAndAnchors) {
    TGrep g;
    CheckMatches(g, {
                        {"[a-c]x", "zbx", true, 2, 3},
                        {"[c-a]x", "zbx", true, 2, 3},
                        {"[^a-c]x", "bxdx", true, 3, 4},
                        {"a[0-9]*", "a123", true, 1, 4},
                        {"a[0-9]*b", "a12b", true, 1, 4},
                        {"[a-]x", "-x", true, 1, 2},
                        {"[\\]]", "a]", true, 2, 2},
                        {"x(ab)*", "xababa", true, 1, 5},
                        {"x(ab)+y", "xy xababy", true, 4, 9},
                        {"(a.)", "xa.", true, 2, 3},
                        {"^ab", "abx", true, 1, 2},
                        {"^ab", "xab", false, 0, 0},
                        {"ab$", "xab", true, 2, 3},
                        {"ab$", "abx", false, 0, 0},
                        {"^$", "", true, 1, 0},
                        {"a()*b", "axb ab", true, 5, 6},
                    });
}

TEST(TGrep, SingleStarTokenMatchesWholeText) {
    TGrep g;
    g.SetRegExp("b*");
    ASSERT_EQ(g.NrOfRegExpTokens(), 1);
    int pos = 0;
    ASSERT_TRUE(g.MatchString("aaa", pos));
    EXPECT_EQ(pos, 1);
    EXPECT_EQ(g.MatchEndPos(), 3);
    EXPECT_TRUE(g.MatchString("", pos));
    g.SetSearchStartPos(4);
    EXPECT_FALSE(g.MatchString("aaa", pos));
}

TEST(TGrep, SearchStartPos) {
    TGrep g;
    g.SetRegExp("ab");
    g.SetSearchStartPos(2);
    int pos = 0;
    ASSERT_TRUE(g.MatchString("abxab", pos));
    EXPECT_EQ(pos, 4);
    EXPECT_EQ(g.MatchEndPos(), 5);
    // A start beyond the text finds nothing, even for an optional element.
    g.SetRegExp("x?");
    g.SetSearchStartPos(9);
    EXPECT_FALSE(g.MatchString("abc", pos));
    g.SetSearchStartPos(4);
    ASSERT_TRUE(g.MatchString("abc", pos));
    EXPECT_EQ(g.MatchEndPos(), 3);
}

TEST(TGrep, IgnoreCaseAndHexEscapes) {
    TGrep g;
    g.SetIgnoreCase(true);
    CheckMatches(g, {
                        {"ABC", "xabcx", true, 2, 4},
                        {"abc", "XABCX", true, 2, 4},
                        {"[A-C]+", "xxBc", true, 3, 4},
                        // A character given by its code folds like the rest.
                        {"\\#41", "xa", true, 2, 2},
                    });
    g.SetIgnoreCase(false);
    CheckMatches(g, {
                        {"\\#41", "xaA", true, 3, 3},
                        {"\\#4g", "x\x04", true, 2, 2},
                        {"\\\\#41", "\\#41", true, 1, 4},
                        {"\\#20b", "a b", true, 2, 3},
                    });
}

TEST(TGrep, CompileErrorsAndTokens) {
    struct Case {
        const char* regExp;
        int error;
        int tokens;
    };
    const Case cases[] = {
        {"ab$c", 3, 2}, {"*a", 1, 0},  {"$", 1, 0},      {"[]", 4, 1},   {"a**", 9, 1},
        {"^^", 2, 1},   {"a^", 2, 1},  {"[a^]", 5, 1},   {"a]", 6, 1},   {"[-a]", 7, 1},
        {"[a]-", 7, 1}, {")", 8, 0},   {"a)", 8, 1},     {"^*", 9, 1},   {"(ab)**", 9, 1},
        {"(ab", 0, 1},  {"[ab", 0, 1}, {"(a)(b)", 0, 1}, {"ab*c", 0, 3}, {"a.b", 0, 3},
    };
    TGrep g;
    g.SetStopOnError(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.regExp);
        g.SetRegExp(QString::fromUtf8(c.regExp));
        EXPECT_EQ(g.LastError(), c.error);
        EXPECT_EQ(g.NrOfRegExpTokens(), c.tokens);
    }

    g.SetRegExp("(ab");
    TGrepToken t = g.GetRegExpToken(1);
    EXPECT_EQ(t.Action, taNormal);
    ASSERT_EQ(t.NumChars, 2);
    EXPECT_EQ(t.Params[1], u'a');
    EXPECT_EQ(t.Params[2], u'b');

    g.SetRegExp("(a)(b)*");
    t = g.GetRegExpToken(1);
    EXPECT_EQ(t.Action, taMult0);
    EXPECT_EQ(t.NumChars, 2);

    g.SetRegExp("ab*[x-z]+.?");
    ASSERT_EQ(g.NrOfRegExpTokens(), 4);
    EXPECT_EQ(g.GetRegExpToken(0).Action, taNormal);
    EXPECT_EQ(g.GetRegExpToken(2).Action, taMult0);
    EXPECT_EQ(g.GetRegExpToken(2).NumChars, 1);
    EXPECT_EQ(g.GetRegExpToken(3).Action, taMult1);
    EXPECT_EQ(g.GetRegExpToken(3).NumChars, -1);
    EXPECT_EQ(g.GetRegExpToken(3).Params[u'y'], u'*');
    EXPECT_EQ(g.GetRegExpToken(3).Params[u'w'], u' ');
    EXPECT_EQ(g.GetRegExpToken(99).Action, taOpti);
    EXPECT_EQ(g.GetRegExpToken(99).NumChars, 0);
}

TEST(TGrep, StopOnErrorRaisesWithComponentMessage) {
    TGrep g;
    g.SetName("Grep1");
    try {
        g.SetRegExp("a**");
        FAIL() << "no exception";
    } catch (const EDudStringlError& e) {
        EXPECT_EQ(e.Message(), "Component \"Grep1\": error in regular expression - *, ?, + have "
                               "to be applied to groups or sets only");
    }
    EXPECT_EQ(g.LastError(), 9);
    // Recompiling for IgnoreCase only records the error.
    EXPECT_NO_THROW(g.SetIgnoreCase(true));
    EXPECT_EQ(g.LastError(), 9);
}

TEST(TGrep, OverlongExpressionsAreRejected) {
    TGrep g;
    g.SetStopOnError(false);
    QString many;
    for (int k = 0; k < 65; ++k)
        many += QStringLiteral("[a]");
    g.SetRegExp(many);
    EXPECT_EQ(g.LastError(), 10);
    EXPECT_EQ(g.NrOfRegExpTokens(), 64);
    g.SetRegExp(QString(256, u'a'));
    EXPECT_EQ(g.LastError(), 10);
    EXPECT_EQ(g.GetRegExpToken(1).NumChars, 255);
    g.SetRegExp(QString(255, u'a'));
    EXPECT_EQ(g.LastError(), 0);
    EXPECT_EQ(TGrep::ErrorText(10), "reg.exp. too long");
}

TEST(TGrep, PrintRegExpListsTokensAndErrorState) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString name = dir.filePath("tokens.txt");
    TGrep g;
    g.SetStopOnError(false);
    g.SetRegExp("^ab*.[c-e](xy)?[f]+.*$");
    g.PrintRegExp(name);
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("    taBol: \r\n"
                                      " taNormal: a\r\n"
                                      "  taMult0: (string) b\r\n"
                                      "taAnyByte: \r\n"
                                      "    taSet: cde\r\n"
                                      "   taOpti: (string) xy\r\n"
                                      "  taMult1: (set) f\r\n"
                                      "  taMult0: (anychar) \r\n"
                                      "    taEol: \r\n"
                                      "no errors\r\n"));
    f.close();
    g.SetRegExp("[]");
    g.PrintRegExp(name);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("    taSet: \r\nempty set\r\n"));
}

// A listing that cannot be written whole raises, and the earlier listing stays as it was.
TEST(TGrep, AFailedPrintRegExpKeepsTheEarlierFile) {
    QTemporaryDir dir;
    const QString name = dir.filePath("tokens.txt");
    TGrep g;
    g.SetRegExp("^ab*.[c-e](xy)?[f]+.*$");
    g.PrintRegExp(name);
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray earlier = f.readAll();
    f.close();
    g.SetRegExp("[0-9]+x*y?.*");
    {
        const TFileSizeLimit limit(40);
        EXPECT_THROW(g.PrintRegExp(name), EInOutError);
    }
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), earlier);
}

} // namespace
