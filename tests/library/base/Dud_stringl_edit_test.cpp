#include "Dud_stringl.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

TEST(StringTrim, BlanksAndCharacters) {
    EXPECT_EQ(StripLTBlanks("  a b  "), "a b");
    EXPECT_EQ(StripLTBlanks("   "), "");
    EXPECT_EQ(StripLTBlanks(""), "");
    EXPECT_EQ(StripLTBlanks("\tx\t"), "\tx\t"); // only code 32 is a blank
    EXPECT_EQ(StripLeadingBlanks("  a "), "a ");
    EXPECT_EQ(StripLeadingBlanks("   "), " ");
    EXPECT_EQ(StripLeadingBlanks(""), "");
    EXPECT_EQ(StripTrailingBlanks(" a  "), " a");
    EXPECT_EQ(StripTrailingBlanks("   "), " ");
    EXPECT_EQ(StripTrailingBlanks(""), "");
    EXPECT_EQ(StripTrailingChars('x', "axxx"), "a");
    EXPECT_EQ(StripTrailingChars('x', "xxx"), "x");
    EXPECT_EQ(StripLeadingChars('x', "xxab"), "ab");
    EXPECT_EQ(StripLeadingChars('x', "xxx"), "");
}

TEST(StringEnsure, AppendsOrPrependsOnce) {
    EXPECT_EQ(EnsureTrailingBkSlash("c:\\dir"), "c:\\dir\\");
    EXPECT_EQ(EnsureTrailingBkSlash("c:\\dir\\"), "c:\\dir\\");
    EXPECT_EQ(EnsureTrailingBkSlash(""), "");
    EXPECT_EQ(EnsureTrailingChar('/', "a"), "a/");
    EXPECT_EQ(EnsureTrailingChar('/', "a/"), "a/");
    EXPECT_EQ(EnsureTrailingChar('/', ""), "");
    EXPECT_EQ(EnsureLeadingChar('.', "txt"), ".txt");
    EXPECT_EQ(EnsureLeadingChar('.', ".txt"), ".txt");
    EXPECT_EQ(EnsureLeadingChar('.', ""), "");
}

TEST(StringReplace, InsertedTextIsNotSearchedAgain) {
    EXPECT_EQ(ReplaceStringInString("aaa", "a", "aa", false), "aaaaaa");
    EXPECT_EQ(ReplaceStringInString("aaaa", "aa", "a", false), "aa");
    EXPECT_EQ(ReplaceStringInString("One one ONE", "one", "1", true), "1 1 1");
    EXPECT_EQ(ReplaceStringInString("One one ONE", "one", "1", false), "One 1 ONE");
    EXPECT_EQ(ReplaceStringInString(u8"Ärger ärger", u8"ä", "ae", true), u8"Ärger aerger");
    EXPECT_EQ(ReplaceStringInString("abc", "", "x", false), "abc");
    EXPECT_EQ(ReplaceStringInString("abc", "z", "x", false), "abc");
    EXPECT_EQ(ReplaceStringInString("a.b.c", ".", "", false), "abc");
    EXPECT_EQ(ReplaceCharInString("a.b.c", '.', ','), "a,b,c");
}

TEST(StringRemove, CharactersRunsAndControls) {
    EXPECT_EQ(RemoveCharInString("a-b--c", '-'), "abc");
    EXPECT_EQ(RemoveMultiChars("a  b   c ", ' '), "a b c ");
    EXPECT_EQ(RemoveMultiChars("--", '-'), "-");
    EXPECT_EQ(RemoveControlChars(QString("a\tb") + QChar(0) + "c\r\n" + QChar(31) + " "), "abc ");
}

TEST(StringReduce, AZ09AndFileNameCharacters) {
    EXPECT_EQ(ReduceStringToAZ09(u8"a b-C9ä"), "a_b_C9_");
    EXPECT_EQ(ReduceStringToFN83CompliantChars("Az09!#$%&'()-.^_{}~@`"), "Az09!#$%&'()-.^_{}~@`");
    EXPECT_EQ(ReduceStringToFN83CompliantChars(QString("\"*+,/:;<=>?[\\]| \t") + QChar(0xE9)),
              QString(18, '_'));
}

TEST(ExpandDiphthongs, GermanLetters) {
    EXPECT_EQ(ExpandDiphthongs(u8"Äpfel"), "Aepfel");
    EXPECT_EQ(ExpandDiphthongs(u8"ÄRGER"), "AERGER");
    EXPECT_EQ(ExpandDiphthongs(u8"Fuß"), "Fuss");
    EXPECT_EQ(ExpandDiphthongs(u8"Öl Über ÜBEL Ä"), "Oel Ueber UEBEL AE");
    EXPECT_EQ(ExpandDiphthongs(u8"äöü µm"), "aeoeue um");
    EXPECT_EQ(ExpandDiphthongs(u8"Ä1"), "AE1");
}

TEST(StringShape, RepeatPadCentreAbbreviate) {
    EXPECT_EQ(MultiChar('*', 3), "***");
    EXPECT_EQ(MultiChar('*', 0), "*");
    EXPECT_EQ(MultiChar('*', -5), "*");
    EXPECT_EQ(MultiChar('*', 300), QString(255, '*'));

    EXPECT_EQ(LeftString("ab", 4), "ab  ");
    EXPECT_EQ(LeftString("abcdef", 3), "abc");
    EXPECT_EQ(RightString("ab", 4), "  ab");
    EXPECT_EQ(RightString("abcdef", 3), "abc");
    EXPECT_EQ(CenterString("ab", 5), " ab  ");
    EXPECT_EQ(CenterString("ab", 6), "  ab  ");
    EXPECT_EQ(CenterString("abcdef", 3), "abc");
    for (const int bad : {-1, -1000}) {
        EXPECT_EQ(LeftString("ab", bad), "");
        EXPECT_EQ(RightString("ab", bad), "");
        EXPECT_EQ(CenterString("ab", bad), "");
    }
    EXPECT_EQ(LeftString("a", 1000).size(), 255);

    EXPECT_EQ(AbbrevString("abcdef", 4), "ab..");
    EXPECT_EQ(AbbrevString("abcd", 4), "abcd");
    EXPECT_EQ(AbbrevString("abc", 1), "..");
    EXPECT_EQ(AbbrevString("abc", -3), "..");
    EXPECT_EQ(AbbrevString("abc", INT_MIN), "..");
}

TEST(SortableNumericString, AlignsTheCharacter) {
    EXPECT_EQ(SortableNumericString("3.25", '.', 4), "  3.25");
    EXPECT_EQ(SortableNumericString(" 123.5 ", '.', 4), "123.5");
    EXPECT_EQ(SortableNumericString("1234.5", '.', 2), "1234.5");
    EXPECT_EQ(SortableNumericString("42", '.', 3), "   42");
    EXPECT_EQ(SortableNumericString("42", '.', -2), "42");
}

TEST(StringCase, ReverseCapitalizeSwap) {
    EXPECT_EQ(ReverseString("abc"), "cba");
    EXPECT_EQ(ReverseString(""), "");
    EXPECT_EQ(CapitalizeString("hello world-wide 2nd"), "Hello World-Wide 2nd");
    EXPECT_EQ(CapitalizeString(u8"éa xäb _c"), u8"éa Xäb _C");
    EXPECT_EQ(ChangeCase(u8"aB1ä Ö"), u8"Ab1Ä ö");
}

TEST(CharacterClasses, SingleCharacters) {
    const QString chars = u8"09azAZfFgG_ä";
    const QString digit = "110000000000";
    const QString letter = "001111111100";
    const QString hex = "111010110000";
    for (qsizetype i = 0; i < chars.size(); ++i) {
        const QChar c = chars[i];
        EXPECT_EQ(IsDigit(c), digit[i] == '1') << i;
        EXPECT_EQ(IsLetter(c), letter[i] == '1') << i;
        EXPECT_EQ(IsDigitLetter(c), digit[i] == '1' || letter[i] == '1') << i;
        EXPECT_EQ(IsHexChar(c), hex[i] == '1') << i;
    }
    for (const QChar c : QString(u8"äöüÄÖÜß"))
        EXPECT_TRUE(IsUmlaut(c));
    for (const QChar c : QString(u8"aoué"))
        EXPECT_FALSE(IsUmlaut(c));
}

TEST(StringTests, AllCharAbbreviationEquality) {
    EXPECT_TRUE(TestAllChar("xxx", 'x'));
    EXPECT_FALSE(TestAllChar("xxy", 'x'));
    EXPECT_FALSE(TestAllChar("", 'x'));

    EXPECT_TRUE(IsAbbreviation("NASA"));
    EXPECT_FALSE(IsAbbreviation("Nasa"));
    EXPECT_TRUE(IsAbbreviation("USB2"));
    EXPECT_FALSE(IsAbbreviation("A"));
    EXPECT_FALSE(IsAbbreviation("AB12"));
    EXPECT_TRUE(IsAbbreviation("ESA x"));
    EXPECT_FALSE(IsAbbreviation("the ESA"));
    EXPECT_FALSE(IsAbbreviation(""));

    EXPECT_TRUE(EqualAnsiStrings(u8"ÄbC", u8"äBc"));
    EXPECT_FALSE(EqualAnsiStrings("abc", "abd"));
    EXPECT_TRUE(EqualAnsiStrings(QString("ab") + QChar(0) + "x", QString("AB") + QChar(0) + "y"));
    EXPECT_FALSE(EqualAnsiStrings(QString("ab") + QChar(0), "abc"));
}

TEST(StringContains, CharacterListsAndClassCodes) {
    EXPECT_FALSE(StringContains("abc", "//dig"));
    EXPECT_TRUE(StringContains("a1", "//dig"));
    EXPECT_FALSE(StringContainsOtherThan("123", "//dig"));
    EXPECT_TRUE(StringContainsOtherThan("12a", "//dig"));
    EXPECT_FALSE(StringContainsOtherThan("aZ9", "//lc//uc//dig"));
    EXPECT_FALSE(StringContainsOtherThan("a1b2", "//dig//lc//dig")); // a code used twice
    EXPECT_TRUE(StringContains("x/y", "/"));
    EXPECT_FALSE(StringContains("abc", "//x"));
    EXPECT_TRUE(StringContains("abc", "//xb"));
    EXPECT_TRUE(StringContains(QString("a") + QChar(7), "//31dwn"));
    EXPECT_TRUE(StringContains(u8"é", "//128up"));
    EXPECT_FALSE(StringContains(u8"é", "//31dwn//dig"));
    // Characters above 255 are never members.
    EXPECT_FALSE(StringContains(QString(QChar(0x20AC)), QString(QChar(0x20AC))));
    EXPECT_TRUE(StringContainsOtherThan(QString(QChar(0x20AC)), "//128up"));
    EXPECT_FALSE(StringContains("", "//dig"));
    EXPECT_FALSE(StringContainsOtherThan("", "//dig"));
}

} // namespace
