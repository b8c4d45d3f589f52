#include "Dud_dstruct.h"

#include "TestSupport.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <limits>

namespace {

QByteArray Written(const TAssocArray& a, bool CreateHeader, const QString& DataID) {
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    a.WriteToXMLStream(out, CreateHeader, DataID);
    return out.data();
}

bool ReadInto(TAssocArray& a, const QByteArray& bytes, const QString& DataID) {
    QBuffer in;
    in.setData(bytes);
    in.open(QIODevice::ReadOnly);
    return a.ReadFromXMLStream(in, DataID);
}

} // namespace

TEST(Variant, TypeCodesAndTextForms) {
    const struct {
        Variant value;
        int type;
        const char* text;
    } cases[] = {
        {Variant(), 0, ""},
        {Variant::Null(), 1, ""},
        {Variant::FromSmallint(-7), 2, "-7"},
        {Variant(42), 3, "42"},
        {Variant::FromSingle(0.1f), 4, "0.1"},
        {Variant(0.1 + 0.2), 5, "0.30000000000000004"},
        {Variant(1e20), 5, "1E20"},
        {Variant::FromCurrencyUnits(125000), 6, "12.5"},
        {Variant::FromCurrencyUnits(-5), 6, "-0.0005"},
        {Variant::FromDateTime(EncodeDateTime(2024, 3, 9, 12, 30, 0, 0)), 7, "2024-03-09 12:30:00"},
        {Variant(true), 11, "True"},
        {Variant(false), 11, "False"},
        {Variant::FromShortInt(-1), 16, "-1"},
        {Variant::FromByte(255), 17, "255"},
        {Variant::FromWord(65535), 18, "65535"},
        {Variant::FromLongWord(4294967295u), 19, "4294967295"},
        {Variant(std::numeric_limits<long long>::min()), 20, "-9223372036854775808"},
        {Variant::FromAnsiString(QStringLiteral("abc")), 256, "abc"},
        {Variant(QStringLiteral("Grüße")), 258, "Grüße"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.value.VarType(), c.type);
        EXPECT_EQ(c.value.ToString(), QString::fromUtf8(c.text));
        EXPECT_EQ(c.value, c.value);
    }
    EXPECT_NE(Variant(1), Variant(1.0));
    EXPECT_NE(Variant(1), Variant(std::int64_t{1}));
    TVariantArray values{Variant(1), Variant::Null()};
    EXPECT_TRUE(values[1].IsNull());
}

TEST(TAssocArray, KeysFoldedOrKeptByIgnoreCase) {
    for (bool ignore : {true, false}) {
        SCOPED_TRACE(ignore);
        TAssocArray a;
        a.SetIgnoreCase(ignore);
        a.Add(QStringLiteral("Speed"), Variant(1));
        a.Add(QStringLiteral("SPEED"), Variant(2));
        if (ignore) {
            ASSERT_EQ(a.NumEntries(), 1);
            EXPECT_EQ(a.Keys(1), "speed");
            EXPECT_EQ(a.Values(1), Variant(2));
            EXPECT_EQ(a.ResolveAsInt(QStringLiteral("sPeEd")), 2);
        } else {
            ASSERT_EQ(a.NumEntries(), 2);
            EXPECT_EQ(a.Keys(1), "Speed");
            EXPECT_EQ(a.ResolveAsInt(QStringLiteral("SPEED")), 2);
            EXPECT_EQ(a.Resolve(QStringLiteral("speed")).VarType(), Variant::varNull);
        }
    }
}

TEST(TAssocArray, RemoveMovesTheLastEntryIntoTheGap) {
    TAssocArray a;
    for (const char* k : {"a", "b", "c"})
        a.Add(QString::fromLatin1(k), Variant(QString::fromLatin1(k)));
    EXPECT_TRUE(a.Remove(QStringLiteral("A")));
    EXPECT_FALSE(a.Remove(QStringLiteral("a")));
    ASSERT_EQ(a.NumEntries(), 2);
    EXPECT_EQ(a.Keys(1), "c");
    EXPECT_EQ(a.Keys(2), "b");
    EXPECT_EQ(a.Values(1), Variant(QStringLiteral("c")));
    // Outside the entries: empty key, empty UTF-16 text; setters do nothing.
    EXPECT_EQ(a.Keys(3), "");
    EXPECT_EQ(a.Values(0), Variant(QString()));
    a.SetKeys(3, QStringLiteral("x"));
    a.SetValues(3, Variant(1));
    a.SetKeys(2, QStringLiteral("B Kept"));
    EXPECT_EQ(a.Keys(2), "B Kept");
    EXPECT_EQ(a.NumEntries(), 2);
}

TEST(TAssocArray, ResolvedValuesByForm) {
    TAssocArray a;
    a.Add(QStringLiteral("comma"), Variant(QStringLiteral("2,5")));
    a.Add(QStringLiteral("flag"), Variant(true));
    a.Add(QStringLiteral("real"), Variant(3.75));
    a.Add(QStringLiteral("text"), Variant(QStringLiteral("42abc")));
    a.Add(QStringLiteral("big"), Variant(std::int64_t{1} << 40));
    a.Add(QStringLiteral("date"), Variant::FromDateTime(45000.5));
    a.Add(QStringLiteral("cash"), Variant::FromCurrencyUnits(15000));
    EXPECT_TRUE(a.Resolve(QStringLiteral("absent")).IsNull());
    EXPECT_EQ(a.ResolveAsString(QStringLiteral("absent")), "");
    EXPECT_EQ(a.ResolveAsNumber(QStringLiteral("absent")), 0);
    EXPECT_EQ(a.ResolveAsNumber(QStringLiteral("comma")), 2.5);
    EXPECT_EQ(a.ResolveAsNumber(QStringLiteral("flag")), 0);
    EXPECT_EQ(a.ResolveAsNumber(QStringLiteral("date")), 0);
    EXPECT_EQ(a.ResolveAsNumber(QStringLiteral("big")), 1099511627776.0);
    EXPECT_EQ(a.ResolveAsNumber(QStringLiteral("cash")), 1.5);
    EXPECT_EQ(a.ResolveAsInt(QStringLiteral("real")), 0);
    EXPECT_EQ(a.ResolveAsInt(QStringLiteral("text")), 42);
    EXPECT_EQ(a.ResolveAsInt(QStringLiteral("flag")), 0);
    EXPECT_EQ(a.ResolveAsString(QStringLiteral("flag")), "True");
    EXPECT_EQ(a.ResolveAsString(QStringLiteral("real")), "3.75");
}

TEST(TAssocArray, ArraysGrowByGranularityAndClearShrinksThem) {
    TAssocArray a;
    EXPECT_EQ(a.Capacity(), 1024);
    for (int i = 1; i <= 1024; ++i)
        a.Add(QString::number(i), Variant(i));
    EXPECT_EQ(a.Capacity(), 1024);
    a.Add(QStringLiteral("1025"), Variant(1025));
    EXPECT_EQ(a.Capacity(), 2049);
    EXPECT_EQ(a.ResolveAsInt(QStringLiteral("1025")), 1025);
    a.Clear();
    EXPECT_EQ(a.NumEntries(), 0);
    EXPECT_EQ(a.Capacity(), 1024);
    EXPECT_TRUE(a.Resolve(QStringLiteral("1")).IsNull());
}

TEST(TAssocArray, AttributeTextsAddTextEntries) {
    const struct {
        const char* text;
        int added;
        std::vector<std::pair<const char*, const char*>> entries;
    } cases[] = {
        {"a=\"1\" b=two", 2, {{"a", "1"}, {"b", "two"}}},
        {"x=", 1, {{"x", ""}}},
        {"", 0, {}},
        {" name = \"with blanks\"  last=v ", 2, {{"name", "with blanks"}, {"last", "v"}}},
        {"open=\"no close", 1, {{"open", ""}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TAssocArray a;
        EXPECT_EQ(a.AddXMLAttributes(QString::fromUtf8(c.text)), c.added);
        ASSERT_EQ(a.NumEntries(), static_cast<int>(c.entries.size()));
        for (std::size_t i = 0; i < c.entries.size(); ++i) {
            EXPECT_EQ(a.Keys(static_cast<int>(i) + 1), QString::fromUtf8(c.entries[i].first));
            EXPECT_EQ(a.Values(static_cast<int>(i) + 1),
                      Variant(QString::fromUtf8(c.entries[i].second)));
        }
    }
}

TEST(TAssocArrayXml, WritesTheElementsLines) {
    TAssocArray a;
    a.Add(QStringLiteral("n"), Variant(3));
    a.Add(QStringLiteral("s"), Variant(QStringLiteral("text")));
    a.Add(QStringLiteral("none"), Variant::Null());
    EXPECT_EQ(Written(a, true, QStringLiteral("Vars")),
              QByteArray("<?xml version=\"1.0\"?>\r\n"
                         "\r\n"
                         "<!-- TAssocArray / DUD Component Suite -->\r\n"
                         "<assocarray sig=\"DORAVadir\" vers=\"1.0\" id=\"Vars\">\r\n"
                         "<numentries>3</numentries>\r\n"
                         "<assoc ix=\"1\" key=\"n\" value=\"3\" type=\"3\" />\r\n"
                         "<assoc ix=\"2\" key=\"s\" value=\"text\" type=\"258\" />\r\n"
                         "<assoc ix=\"3\" key=\"none\" value=\"0\" type=\"1\" />\r\n"
                         "</assocarray>\r\n"));
    EXPECT_TRUE(Written(a, false, {}).startsWith("\r\n<!-- TAssocArray"));
}

TEST(TAssocArrayXml, RoundTripKeepsKeysAndValues) {
    TAssocArray a;
    a.SetIgnoreCase(false);
    const std::vector<std::pair<QString, Variant>> entries = {
        {QStringLiteral("Text"), Variant(QStringLiteral("a \"quoted\" <b> & more"))},
        {QStringLiteral("key \"with\" quotes>"), Variant(7)},
        // Placeholders of the line's own text stay as they are.
        {QStringLiteral("rate %1 %2"), Variant(QStringLiteral("50%3 of %1"))},
        {QStringLiteral("real"), Variant(0.1 + 0.2)},
        {QStringLiteral("noon"), Variant::FromDateTime(EncodeDateTime(2024, 3, 9, 12, 30, 0, 0))},
        {QStringLiteral("late"),
         Variant::FromDateTime(EncodeDateTime(1999, 12, 31, 23, 59, 59, 0))},
        {QStringLiteral("nothing"), Variant::Null()},
        {QStringLiteral("flag"), Variant(false)},
        {QStringLiteral("big"), Variant(std::numeric_limits<long long>::max())},
        {QStringLiteral("cash"), Variant::FromCurrencyUnits(-123456)},
        // Beyond what a double holds exactly: currency texts are read as decimals.
        {QStringLiteral("most"), Variant::FromCurrencyUnits(std::numeric_limits<long long>::max())},
    };
    for (const auto& [k, v] : entries)
        a.Add(k, v);
    const QByteArray bytes = Written(a, true, QStringLiteral("x"));

    TAssocArray back;
    ASSERT_TRUE(ReadInto(back, bytes, {}));
    EXPECT_EQ(back.DataID(), "");
    ASSERT_EQ(back.NumEntries(), static_cast<int>(entries.size()));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(entries[i].first.toStdString());
        EXPECT_EQ(back.Keys(static_cast<int>(i) + 1), entries[i].first);
        EXPECT_EQ(back.Values(static_cast<int>(i) + 1), entries[i].second);
    }
    EXPECT_EQ(back.ResolveAsString(QStringLiteral("noon")), "2024-03-09 12:30:00");
    // Narrow types come back widened.
    TAssocArray narrow;
    narrow.Add(QStringLiteral("w"), Variant::FromWord(7));
    narrow.Add(QStringLiteral("f"), Variant::FromSingle(0.5f));
    narrow.Add(QStringLiteral("u"), Variant::FromLongWord(4000000000u));
    ASSERT_TRUE(ReadInto(back, Written(narrow, false, {}), {}));
    EXPECT_EQ(back.Values(1), Variant(7));
    EXPECT_EQ(back.Values(2), Variant(0.5));
    EXPECT_EQ(back.Values(3), Variant(4000000000LL));
}

TEST(TAssocArrayXml, FindsTheElementByIdentifier) {
    TAssocArray first;
    first.Add(QStringLiteral("k"), Variant(1));
    TAssocArray second;
    second.Add(QStringLiteral("k"), Variant(2));
    const QByteArray both = Written(first, true, QStringLiteral("other")) +
                            Written(second, false, QStringLiteral("VARS"));
    TAssocArray a;
    ASSERT_TRUE(ReadInto(a, both, QStringLiteral("Vars")));
    EXPECT_EQ(a.DataID(), "vars");
    EXPECT_EQ(a.ResolveAsInt(QStringLiteral("k")), 2);
    ASSERT_TRUE(ReadInto(a, both, {}));
    EXPECT_EQ(a.DataID(), "");
    EXPECT_EQ(a.ResolveAsInt(QStringLiteral("k")), 1);
    a.SetDataID(QStringLiteral("kept"));
    EXPECT_FALSE(ReadInto(a, both, QStringLiteral("absent")));
    EXPECT_EQ(a.DataID(), "kept");
}

TEST(TAssocArrayXml, BadElementsAndValues) {
    const QByteArray head = "<assocarray sig=\"DORAVadir\" vers=\"1.0\" id=\"\">\r\n";
    TAssocArray a;
    // An older file, written without escaping, reads as before.
    ASSERT_TRUE(ReadInto(a,
                         head + "<numentries>2</numentries>\r\n"
                                "<assoc ix=\"2\" key=\"Old Key\" value=\"a/b\" type=\"256\" />\r\n"
                                "<assoc ix=\"3\" key=\"dropped\" value=\"1\" type=\"3\" />\r\n"
                                "<assoc ix=\"1\" key=\"odd\" value=\"1\" type=\"99\" />\r\n"
                                "</assocarray>\r\n",
                         {}));
    EXPECT_EQ(a.NumEntries(), 2);
    EXPECT_EQ(a.Keys(2), "Old Key");
    EXPECT_EQ(a.Values(2), Variant(QStringLiteral("a/b")));
    EXPECT_EQ(a.Keys(1), "odd");        // the key is taken
    EXPECT_TRUE(a.Values(1).IsEmpty()); // an unknown type keeps the value

    try {
        ReadInto(a,
                 head + "<numentries>1</numentries>\r\n"
                        "<assoc ix=\"1\" key=\"k\" value=\"abc\" type=\"3\" />\r\n",
                 {});
        ADD_FAILURE() << "no conversion error";
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "'abc' is not a valid integer value");
    }
    EXPECT_THROW(ReadInto(a,
                          head + "<numentries>1</numentries>\r\n"
                                 "<assoc ix=\"1\" key=\"k\" value=\"2024-13-01 00:00:00\" "
                                 "type=\"7\" />\r\n",
                          {}),
                 EConvertError);
    // No closing tag, no element, a count the stream cannot hold.
    EXPECT_FALSE(ReadInto(a, head + "<numentries>1</numentries>\r\n", {}));
    EXPECT_FALSE(ReadInto(a, "<matrix sig=\"DORAVadir\">\r\n", {}));
    EXPECT_FALSE(ReadInto(a, head + "<numentries>2000000000</numentries></assocarray>", {}));
    EXPECT_FALSE(ReadInto(a, QByteArray(), {}));

    TAssocArray other;
    EXPECT_THROW(other.Assign(&a), EConvertError);
}
