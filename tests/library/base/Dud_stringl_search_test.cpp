#include "Dud_stringl.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {

QString WithNul(const char* before, const char* after) {
    return QString::fromUtf8(before) + QChar(0) + QString::fromUtf8(after);
}

TEST(ExtractSubString, FieldsEmptyFieldsAndOutOfRange) {
    struct Case {
        QString text;
        int ix;
        QString delim;
        QString expected;
    };
    const Case cases[] = {
        {"a;b;c", 0, ";", "a"},
        {"a;b;c", 1, ";", "b"},
        {"a;b;c", 2, ";", "c"},
        {"a;b;c", 3, ";", ""},
        {"a;;c", 1, ";", ""},
        {"a;;c", 2, ";", "c"},
        {";b", 0, ";", ""},
        {";b", 1, ";", "b"},
        {"a;b;", 2, ";", ""},
        {"abc", 0, ";", "abc"},
        {"abc", 1, ";", ""},
        {"a;b;c", -1, ";", ""},
        {"a;b;c", 2147483647, ";", ""},
        {"", 0, ";", ""},
        {"a;b", 0, "", ""},
        {"aXb", 1, "X", "b"},
        {"aXb", 1, "x", ""},
        {"aXb", 0, "x", "aXb"},
        // Multi-character delimiters.
        {"a::b::c", 1, "::", "b"},
        {"::b", 0, "::", ""},
        {"a:::b", 1, "::", ":b"},
        {"a::", 1, "::", ""},
        // A pulsar catalogue line: the name is field 1.
        {"1;J0034-0534;B0031-07;0.0019", 1, ";", "J0034-0534"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExtractSubString(c.text, c.ix, c.delim), c.expected)
            << c.text.toStdString() << " ix " << c.ix << " delim " << c.delim.toStdString();
}

// A field that begins with the delimiter's letters in another case is not
// empty: the field boundaries are found with case throughout.
TEST(ExtractSubString, FieldStartingWithDelimiterInOtherCaseIsKept) {
    EXPECT_EQ(ExtractSubString("Xab", 0, "x"), "Xab");
    EXPECT_EQ(ExtractSubString("AB1ab2", 0, "ab"), "AB1");
    EXPECT_EQ(ExtractSubString("1ab;Ab2;x", 1, ";"), "Ab2");
    EXPECT_EQ(ExtractSubString("1abAB2", 1, "ab"), "AB2");
}

TEST(ExtractSubString, CodeZeroEndsTheText) {
    EXPECT_EQ(ExtractSubString(WithNul("a;b", ";c"), 1, ";"), "b");
    EXPECT_EQ(ExtractSubString(WithNul("a;b", ";c"), 2, ";"), "");
    EXPECT_EQ(ExtractSubString(WithNul("ab", "c;d"), 0, ";"), "ab");
    EXPECT_EQ(ExtractSubString(WithNul("ab", "c;d"), 1, ";"), "");
    EXPECT_EQ(ExtractSubString(WithNul("a;", "b"), 1, ";"), "");
    EXPECT_EQ(ExtractSubString(WithNul("", "a;b"), 0, ";"), "");
    // Beyond the field a code 0 changes nothing.
    EXPECT_EQ(ExtractSubString(WithNul("a;b;c", "d"), 1, ";"), "b");
    EXPECT_EQ(ExtractSubString(WithNul("a::b", "::c"), 1, "::"), "b");
    EXPECT_EQ(ExtractSubString(WithNul("a::b", "::c"), 2, "::"), "");
    EXPECT_EQ(ExtractSubString(WithNul("a::b::c", "d"), 1, "::"), "b");
    // A delimiter reaching past the code 0 is not found.
    EXPECT_EQ(ExtractSubString(WithNul("a;", ";b"), 0, WithNul(";", ";")), "a;");
}

TEST(NumberedPos, OccurrencesCaseAndStart) {
    EXPECT_EQ(NumberedPos("bc", "abcabc", 1, 2, false), 5);
    EXPECT_EQ(NumberedPos("BC", "abcabc", 1, 1, true), 2);
    EXPECT_EQ(NumberedPos("BC", "abcabc", 1, 1, false), 0);
    EXPECT_EQ(NumberedPos("aa", "aaaa", 1, 2, false), 3); // no overlap
    EXPECT_EQ(NumberedPos("aa", "aaaa", 1, 3, false), 0);
    EXPECT_EQ(NumberedPos("bc", "abcabc", 1, 0, false), 0);
    EXPECT_EQ(NumberedPos("bc", "abcabc", 1, -3, false), 0);
    EXPECT_EQ(NumberedPos("", "abc", 1, 1, false), 0);
    EXPECT_EQ(NumberedPos("bc", "abcabc", 3, 1, false), 5);
    EXPECT_EQ(NumberedPos("bc", "abcabc", -7, 1, false), 2);
    EXPECT_EQ(NumberedPos("bc", "abcabc", 6, 1, false), 0);
    EXPECT_EQ(NumberedPos("bc", "abcabc", 99, 1, false), 0);
    // Only A-Z are folded.
    EXPECT_EQ(NumberedPos(u8"Ä", u8"xä", 1, 1, true), 0);
}

TEST(Counting, PosLastAndOccurrenceCounts) {
    EXPECT_EQ(PosLast("ab", "xabyab"), 5);
    EXPECT_EQ(PosLast(";", "a;b;c"), 4);
    EXPECT_EQ(PosLast("aa", "aaa"), 1); // found from the left without overlap
    EXPECT_EQ(PosLast("z", "abc"), 0);
    EXPECT_EQ(PosLast("", "abc"), 0);

    EXPECT_EQ(CountStringInString("aa", "aaaaa", true), 2);
    EXPECT_EQ(CountStringInString("Ab", "abABaB", false), 3);
    EXPECT_EQ(CountStringInString("Ab", "abABaB", true), 0);
    EXPECT_EQ(CountStringInString("", "abc", true), 0);

    EXPECT_EQ(CountCharInString('a', "aAbA", true), 1);
    EXPECT_EQ(CountCharInString('a', "aAbA", false), 3);
    EXPECT_EQ(CountCharInString(QChar(0xE4), u8"äÄ", false), 1);
}

TEST(CountWords, RunsOfTwoOrMoreBetweenSeparators) {
    EXPECT_EQ(CountWords("ab cd."), 2);
    EXPECT_EQ(CountWords("a b c "), 0);
    EXPECT_EQ(CountWords("ab,,cd;;ef(gh)"), 4);
    EXPECT_EQ(CountWords("ab\tcd "), 1); // a tab is no separator
    EXPECT_EQ(CountWords("hello world"), 2);
    EXPECT_EQ(CountWords("x"), 0);
    EXPECT_EQ(CountWords(""), 0);
    EXPECT_EQ(CountWords(u8"über straße"), 2);
}

TEST(WordSeps, HoldsExactlyTheSeparators) {
    const QString expected =
        QString("\"#%'()*+,-./:;<=>[\\]{} ") + QChar(0) + QChar(10) + QChar(13);
    int members = 0;
    for (int code = 0; code < 256; ++code) {
        const bool listed = expected.contains(QChar(code));
        EXPECT_EQ(WordSeps[code], listed) << code;
        members += WordSeps[code];
    }
    EXPECT_EQ(members, expected.size());
}

TEST(StringIxAndFinders, IndexFromOneOrZero) {
    const QStringList list = {"alpha", "Beta", "beta"};
    EXPECT_EQ(StringIx("beta", list), 3);
    EXPECT_EQ(StringIx("BETA", list), 0);
    EXPECT_EQ(StringIx("BETA", false, list), 2);
    EXPECT_EQ(StringIx("Beta", true, list), 2);
    EXPECT_EQ(StringIx("x", QStringList{}), 0);

    EXPECT_EQ(FindFirstNonBlank("  \tx"), 3);
    EXPECT_EQ(FindFirstNonBlank("   "), 0);
    EXPECT_EQ(FindFirstNonBlank(""), 0);
    EXPECT_EQ(FindFirstDigit("ab7c8"), 3);
    EXPECT_EQ(FindFirstDigit("abc"), 0);
}

TEST(Tokenize, SplitsKeepingEmptyTokens) {
    TOpenStringArray t;
    EXPECT_EQ(Tokenize("a;b;;c", ";", t), 4);
    EXPECT_EQ(t, (TOpenStringArray{"a", "b", "", "c"}));
    EXPECT_EQ(Tokenize(";", ";", t), 2);
    EXPECT_EQ(t, (TOpenStringArray{"", ""}));
    EXPECT_EQ(Tokenize("", ";", t), 1);
    EXPECT_EQ(t, (TOpenStringArray{""}));
    EXPECT_EQ(Tokenize("a;b", "", t), 1);
    EXPECT_EQ(t, (TOpenStringArray{"a;b"}));
    EXPECT_EQ(Tokenize("a<>b<>c", "<>", t), 3);
    EXPECT_EQ(t, (TOpenStringArray{"a", "b", "c"}));
    EXPECT_EQ(Tokenize("aXbxc", "x", t), 2); // with case
    EXPECT_EQ(t, (TOpenStringArray{"aXb", "c"}));
}

TEST(Tokenize, StopsAtOneThousandTokensKeepingTheRest) {
    QString text;
    for (int i = 0; i < 1500; ++i)
        text += QString::number(i) + ';';
    TOpenStringArray t;
    ASSERT_EQ(Tokenize(text, ";", t), 1000);
    ASSERT_EQ(t.size(), 1000u);
    EXPECT_EQ(t[0], "0");
    EXPECT_EQ(t[998], "998");
    EXPECT_TRUE(t[999].startsWith("999;1000;"));
    EXPECT_TRUE(t[999].endsWith("1498;1499;"));

    TOpenStringArray e;
    EXPECT_EQ(Tokenize(text, ";", '\\', e), 1000);
    EXPECT_EQ(e, t);
}

TEST(Tokenize, EscapedDelimitersDoNotSplit) {
    TOpenStringArray t;
    EXPECT_EQ(Tokenize("a\\;b;c", ";", '\\', t), 2);
    EXPECT_EQ(t, (TOpenStringArray{"a;b", "c"}));
    // Doubled escapes are halved; an escape before anything else stays.
    EXPECT_EQ(Tokenize("a\\\\b;c\\d", ";", '\\', t), 2);
    EXPECT_EQ(t, (TOpenStringArray{"a\\b", "c\\d"}));
    // A delimiter at the start of the rest has no escape before it.
    EXPECT_EQ(Tokenize("a;;b", ";", '\\', t), 3);
    EXPECT_EQ(t, (TOpenStringArray{"a", "", "b"}));
    EXPECT_EQ(Tokenize("a\\<>b<>c", "<>", '\\', t), 2);
    EXPECT_EQ(t, (TOpenStringArray{"a<>b", "c"}));
}

// Unescaping matches with case, as splitting does: an escape before a letter
// that only resembles the delimiter in another case is left alone.
TEST(Tokenize, UnescapingKeepsLetterCase) {
    TOpenStringArray t;
    EXPECT_EQ(Tokenize("a\\Xb\\xc", "x", '\\', t), 1);
    EXPECT_EQ(t, (TOpenStringArray{"a\\Xbxc"}));
    // With no delimiter nothing is escaped, so lone escapes stay.
    EXPECT_EQ(Tokenize("a\\b\\\\c", "", '\\', t), 1);
    EXPECT_EQ(t, (TOpenStringArray{"a\\b\\c"}));
}

// Feeds text to ParseQuotedName and collects the names it completes.
QStringList FeedNames(const QString& text, QChar quote = u'"') {
    QStringList names;
    QString name;
    TQuotedStrState state = vsStart;
    for (const QChar c : text) {
        if (ParseQuotedName(c, quote, name, state)) {
            EXPECT_EQ(state, vsStart);
            names << name;
            name.clear();
        }
    }
    return names;
}

TEST(ParseQuotedName, QuotedAndUnquotedNames) {
    EXPECT_EQ(FeedNames("  \"a b\"\n"), QStringList{"a b"});
    EXPECT_EQ(FeedNames("ab cd\tef\n"), (QStringList{"ab", "cd", "ef"}));
    EXPECT_EQ(FeedNames("\"\" x"), (QStringList{"\""}));      // quote right after the opening
    EXPECT_EQ(FeedNames("\"ab\"cd "), QStringList{"abcd"});   // quoted part joins the rest
    EXPECT_EQ(FeedNames("ab\"c d\" "), QStringList{"abc d"}); // a quote reopens quoting
    EXPECT_EQ(FeedNames("\"a\nb\" "), QStringList{"a\nb"});   // blanks inside quotes kept
    EXPECT_EQ(FeedNames("\" ab\" "), QStringList{" ab"});     // blank after the opening quote
    EXPECT_EQ(FeedNames("\"\n"), QStringList{""});            // control character ends it
    EXPECT_EQ(FeedNames("'x y' z ", u'\''), (QStringList{"x y", "z"}));
    EXPECT_EQ(FeedNames("ab"), QStringList{}); // never ended
}

TEST(ParseQuotedName, EndStateResetsAndIgnoresTheCharacter) {
    QString name = "keep";
    TQuotedStrState state = vsEnd;
    EXPECT_FALSE(ParseQuotedName('x', '"', name, state));
    EXPECT_EQ(state, vsStart);
    EXPECT_EQ(name, "keep");
}

TEST(ExtractParam, NameValueLists) {
    EXPECT_EQ(ExtractParam("b", 1, '=', ';', "a=1;b=2;c=3"), "2");
    EXPECT_EQ(ExtractParam("c", 1, '=', ';', "a=1;b=2;c=3"), "3");
    EXPECT_EQ(ExtractParam("a", 1, '=', ';', "a=1;b=2;c=3"), "1");
    EXPECT_EQ(ExtractParam("B", 1, '=', ';', "a=1;b=2"), "2");
    EXPECT_EQ(ExtractParam("d", 1, '=', ';', "a=1;b=2;c=3"), "");
    EXPECT_EQ(ExtractParam("b", 1, '=', ';', "a=1;b=\"x;y\";c=3"), "x;y");
    EXPECT_EQ(ExtractParam("my name", 1, '=', ';', "\"my name\"=v;x=1"), "v");
    EXPECT_EQ(ExtractParam("b", 1, '=', ';', "junk;b=2"), "2");
    EXPECT_EQ(ExtractParam("a", 5, '=', ';', "a=1;a=2"), "2");
    EXPECT_EQ(ExtractParam("a", -4, '=', ';', "a=1"), "1");
    EXPECT_EQ(ExtractParam("a", 99, '=', ';', "a=1"), "");
    EXPECT_EQ(ExtractParam("mode", 1, ':', ' ', "width:10 mode:fast"), "fast");
}

TEST(ExtractWordFromString, WordAtPosition) {
    int first = -9, last = -9;
    EXPECT_EQ(ExtractWordFromString("hello big-world", 8, first, last), "big");
    EXPECT_EQ(first, 7);
    EXPECT_EQ(last, 9);
    EXPECT_EQ(ExtractWordFromString("hello big-world", 1, first, last), "hello");
    EXPECT_EQ(first, 1);
    EXPECT_EQ(last, 5);
    EXPECT_EQ(ExtractWordFromString("hello big-world", 15, first, last), "world");
    EXPECT_EQ(first, 11);
    EXPECT_EQ(last, 15);
    EXPECT_EQ(ExtractWordFromString("hello big-world", 10, first, last), "-");
    EXPECT_EQ(first, 10);
    EXPECT_EQ(last, 10);
    for (const int p : {0, -1, 16}) {
        EXPECT_EQ(ExtractWordFromString("hello big-world", p, first, last), "");
        EXPECT_EQ(first, 0);
        EXPECT_EQ(last, 0);
    }
    EXPECT_EQ(ExtractWordFromString("a\tb c", 2), "a\tb");
}

TEST(ReadLnString, LineEndModes) {
    const QString text = "ab\r\ncd";
    int pos = 1;
    bool eot = true;
    EXPECT_EQ(ReadLnString(text, pos, eot, 4), "ab");
    EXPECT_EQ(pos, 5);
    EXPECT_FALSE(eot);
    EXPECT_EQ(ReadLnString(text, pos, eot, 4), "cd");
    EXPECT_EQ(pos, 7);
    EXPECT_TRUE(eot);
    EXPECT_EQ(ReadLnString(text, pos, eot, 4), "");
    EXPECT_TRUE(eot);

    pos = 1;
    EXPECT_EQ(ReadLnString(text, pos, eot, 1), "ab");
    EXPECT_EQ(pos, 4); // on the line feed
    EXPECT_FALSE(eot);

    struct Case {
        QString text;
        int mode;
        QString line;
        int pos;
        bool eot;
    };
    const Case cases[] = {
        {"ab\ncd", 0, "ab", 4, false},
        {"ab\rcd", 0, "abcd", 6, true},
        {"ab\rcd", 2, "ab", 4, false},
        {"ab\ncd", 2, "ab", 4, false},
        {"a\nb\rc\n\rd", 3, "abc", 8, false},
        {"x\ny\r\n", 4, "xy", 6, false}, // a lone line feed does not end it
        {"a\tb\nc", 7, "abc", 6, true},  // only the end of the text
        {"\n", 0, "", 2, false},
    };
    for (const Case& c : cases) {
        pos = 1;
        eot = !c.eot;
        EXPECT_EQ(ReadLnString(c.text, pos, eot, c.mode), c.line) << c.mode;
        EXPECT_EQ(pos, c.pos) << c.mode;
        EXPECT_EQ(eot, c.eot) << c.mode;
    }

    pos = -5;
    EXPECT_EQ(ReadLnString("ab\ncd", pos, eot, 0), "ab");
    EXPECT_EQ(pos, 4);
    pos = 40;
    EXPECT_EQ(ReadLnString("ab", pos, eot, 0), "");
    EXPECT_EQ(pos, 40);
    EXPECT_TRUE(eot);
}

TEST(TextLineCoords, LineFromZeroColumnFromOne) {
    const QString text = "ab\n\tcd\nef";
    struct Case {
        int pos, column, line;
    };
    const Case cases[] = {{1, 1, 0}, {2, 2, 0}, {3, 0, 1}, {4, 0, 1},   {5, 1, 1},
                          {6, 2, 1}, {7, 0, 2}, {9, 2, 2}, {0, -1, -1}, {10, -1, -1}};
    for (const Case& c : cases) {
        int column = 99, line = 99;
        TextLineCoords(text, c.pos, column, line);
        EXPECT_EQ(column, c.column) << c.pos;
        EXPECT_EQ(line, c.line) << c.pos;
    }
}

} // namespace
