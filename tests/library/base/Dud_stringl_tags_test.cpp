#include "Dud_stringl.h"

#include "RtlRandom.h"

#include <gtest/gtest.h>

#include <set>

namespace {

const QStringList kLabelTags{"posxy", "/custtextlbl", "text", "*"};

TEST(ReadNextTagInString, EmptyElementThenClosingTag) {
    const QString text = "  <posxy x=\"1\" y=\"2\" />\n</custtextlbl>";
    int p = 1;
    QString attr, contents = "old";
    EXPECT_EQ(ReadNextTagInString(text, p, kLabelTags, attr, contents), 0);
    EXPECT_EQ(attr, "x=\"1\" y=\"2\"");
    EXPECT_EQ(contents, "");
    EXPECT_EQ(ReadNextTagInString(text, p, kLabelTags, attr, contents), 1);
    EXPECT_EQ(attr, "");
    EXPECT_EQ(p, text.size() + 1);
    // Nothing left: the catch-all, with both outputs cleared.
    attr = "old";
    EXPECT_EQ(ReadNextTagInString(text, p, kLabelTags, attr, contents), 3);
    EXPECT_EQ(attr, "");
}

TEST(ReadNextTagInString, ContentsKeepNestedElementsRaw) {
    const QString text = "<!-- note --><TEXT>a<posxy x=\"1\" />b</Text><text size=\"3\">z</text>";
    int p = 1;
    QString attr, contents;
    EXPECT_EQ(ReadNextTagInString(text, p, kLabelTags, attr, contents), 2);
    EXPECT_EQ(attr, "");
    EXPECT_EQ(contents, "a<posxy x=\"1\" />b");
    EXPECT_EQ(ReadNextTagInString(text, p, kLabelTags, attr, contents), 2);
    EXPECT_EQ(attr, "size=\"3\"");
    EXPECT_EQ(contents, "z");
    EXPECT_EQ(p, text.size() + 1);
}

TEST(ReadNextTagInString, OddTags) {
    struct Case {
        QString text;
        int result;
        QString attr, contents;
    };
    const Case cases[] = {
        // No blank before "/>": the whole tag is looked up and matches nothing.
        {"<posxy/>", 3, "posxy", ""},
        // A tag that ends at the last character is read completely.
        {"<!DOCTYPE x>\n</custtextlbl>", 1, "", ""},
        // The declaration is a tag no list holds; the rest becomes its contents.
        {"<?xml version=\"1.0\"?>\n</custtextlbl>", 3, "version=\"1.0\"?", "\n</custtextlbl>"},
        {"<text>abc", 2, "", "abc"},
        {"<text a=1", 2, "a=1", ""},
        {"no tag at all", 3, "", ""},
        {"<unknown>x</unknown>", 3, "", "x"},
        {"<!-- only a comment -->", 3, "", ""},
    };
    for (const Case& c : cases) {
        int p = 1;
        QString attr, contents;
        EXPECT_EQ(ReadNextTagInString(c.text, p, kLabelTags, attr, contents), c.result)
            << c.text.toStdString();
        EXPECT_EQ(attr, c.attr) << c.text.toStdString();
        EXPECT_EQ(contents, c.contents) << c.text.toStdString();
    }
}

TEST(DetectNextTagInString, FindsTagsWithoutReadingOn) {
    const QString text = "ab<posxy x=\"1\" y=\"2\"/><Text size=\"3\">z</TEXT><posxy/>";
    int s = 1, e = 0;
    QString attr;
    bool isEnd = true;
    EXPECT_EQ(DetectNextTagInString(text, s, e, kLabelTags, attr, isEnd), 0);
    EXPECT_EQ(s, 3);
    EXPECT_EQ(text[e - 1], u'>');
    EXPECT_EQ(attr, "x=\"1\" y=\"2\"");
    EXPECT_FALSE(isEnd);

    s = e + 1;
    EXPECT_EQ(DetectNextTagInString(text, s, e, kLabelTags, attr, isEnd), 2);
    EXPECT_EQ(attr, "size=\"3\"");
    EXPECT_EQ(text.mid(e), "z</TEXT><posxy/>");

    s = e + 1;
    EXPECT_EQ(DetectNextTagInString(text, s, e, kLabelTags, attr, isEnd), 2);
    EXPECT_TRUE(isEnd);
    EXPECT_EQ(attr, "");

    s = e + 1;
    EXPECT_EQ(DetectNextTagInString(text, s, e, kLabelTags, attr, isEnd), 3);
    EXPECT_EQ(attr, "posxy");
    EXPECT_EQ(e, text.size());

    s = 1;
    EXPECT_EQ(DetectNextTagInString("no tag", s, e, kLabelTags, attr, isEnd), 3);
    EXPECT_EQ(s, 6);
}

TEST(UUEncodeStr, LengthsAndRoundTrip) {
    EXPECT_EQ(UUEncodeStr(""), " ");
    // "Cat": 0x43 0x61 0x74 -> groups 16 54 5 52.
    EXPECT_EQ(UUEncodeStr("Cat"), "#0V%T");
    // A zero group is written as the grave accent; an incomplete group is
    // filled with zero bits.
    EXPECT_EQ(UUEncodeStr(QString(QChar(0))), "!``");
    EXPECT_EQ(UUEncodeStr(QString(95, u'x')).size(), 1 + 127);
    EXPECT_EQ(UUEncodeStr(QString(96, u'x')), "");

    QString all;
    for (int i = 0; i < 95; ++i)
        all += QChar(static_cast<char16_t>((i * 37 + 200) % 256));
    for (int len = 0; len < 96; len += 7) {
        const QString t = all.left(len);
        EXPECT_EQ(UUDecodeStr(UUEncodeStr(t)), t) << len;
    }
    EXPECT_EQ(UUDecodeStr(UUEncodeStr(QString(95, QChar(255)))), QString(95, QChar(255)));

    EXPECT_EQ(UUDecodeStr("#"), "");
    EXPECT_EQ(UUDecodeStr("#0V"), "C"); // the text ends early
    EXPECT_EQ(UUDecodeStr("\x1F"
                          "0V%T"),
              "");
}

TEST(Scramble, PermutationFixedBySeed) {
    const std::uint32_t before = RandSeed();
    QString all;
    for (int i = 0; i < 256; ++i)
        all += QChar(static_cast<char16_t>(i));
    all += QChar(0x263A); // outside the tables: left as it is
    const QString startUp = Scramble(all);

    for (int seed : {0, 1, 5917, -42}) {
        InitScramble(seed);
        const QString s = Scramble(all);
        EXPECT_EQ(s[0], QChar(0));
        EXPECT_EQ(s[256], QChar(0x263A));
        EXPECT_EQ(std::set<char16_t>(s.utf16(), s.utf16() + s.size()).size(), 257u) << seed;
        EXPECT_EQ(DeScramble(s), all);
        EXPECT_NE(s, all);
    }
    InitScramble(5917);
    EXPECT_EQ(Scramble(all), startUp);
    // The tables follow the run time's generator draw for draw.
    EXPECT_EQ(Scramble(QString("Aa") + QChar(255)), QString("8&") + QChar(109));
    SetRandSeed(before);
}

TEST(ProcessHexChars, Escapes) {
    const std::pair<QString, QString> cases[] = {
        {"\\#41", "A"},
        {"x\\#4ay", "xJy"},
        {"\\\\", "\\"},
        {"\\n", "\\n"},
        {"a\\", "a\\"},
        {"\\\\#41", "\\#41"},
        {"\\#4g!", QString("\x04") + "!"},
        {"\\#", QString(QChar(0))},
        {"\\#41\\#42", "AB"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(ProcessHexChars(in), out) << in.toStdString();
}

} // namespace
