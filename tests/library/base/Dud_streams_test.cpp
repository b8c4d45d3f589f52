#include "Dud_streams.h"

#include "RtlExceptions.h"
#include "RtlTextFile.h"

#include "TestSupport.h"

#include <QBuffer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

// A readable buffer over the given bytes.
class Bytes {
public:
    explicit Bytes(const QByteArray& data) : FData(data), FBuffer(&FData) {
        FBuffer.open(QIODevice::ReadOnly);
    }
    QBuffer& operator*() { return FBuffer; }
    QByteArray Rest() { return FBuffer.readAll(); }

private:
    QByteArray FData;
    QBuffer FBuffer;
};

// A stream that cannot seek, as a pipe or socket.
class SequentialBuffer : public QIODevice {
public:
    explicit SequentialBuffer(const QByteArray& data) : FData(data) { open(QIODevice::ReadOnly); }
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* data, qint64 maxSize) override {
        const qint64 n = std::min<qint64>(maxSize, FData.size() - FPos);
        std::memcpy(data, FData.constData() + FPos, std::size_t(n));
        FPos += n;
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray FData;
    qint64 FPos = 0;
};

// The bytes a writer produces.
template <class Write> QByteArray Written(Write&& write) {
    QByteArray data;
    QBuffer b(&data);
    b.open(QIODevice::WriteOnly);
    write(b);
    return data;
}

TEST(StreamsText, WritersKeepLowByteAndEndLinesWithCrLf) {
    EXPECT_EQ(Written([](QIODevice& s) { WriteLnStream(s, QString(QChar(322)) + u'\xE9'); }),
              QByteArray("B\xE9\r\n"));
    EXPECT_EQ(Written([](QIODevice& s) { WriteLnStream(s, QString()); }), QByteArray("\r\n"));
    // Longer than the write buffer: every byte arrives, in order.
    QString big;
    for (int i = 0; i < 10000; ++i)
        big += QChar(u'a' + i % 26);
    EXPECT_EQ(Written([&](QIODevice& s) { WriteStringStream(s, big); }), big.toLatin1());
}

TEST(StreamsText, WriteToReadOnlyStreamRaises) {
    Bytes in("");
    try {
        WriteLnStream(*in, QStringLiteral("x"));
        FAIL() << "no exception";
    } catch (const EWriteError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Stream write error"));
    }
}

TEST(StreamsText, ReadLnStreamModes) {
    struct Case {
        QByteArray data;
        int mode;
        QStringList lines; // each line read, "|eos" appended when EndOfStream was set
    };
    const Case cases[] = {
        {"a\r\nb", lemLF, {"a", "b|eos"}},           {"\n", lemLF, {"", "|eos"}},
        {"x\ny\r\n", lemCRLF, {"x\ny", "|eos"}},     {"a\rb\nc", lemCR, {"a", "b\nc|eos"}},
        {"a\rb\nc", lemCROrLF, {"a", "b", "c|eos"}}, {"a\n\rb\rc", lemLFCR, {"a", "b\rc|eos"}},
        {"a\r\n\r\nb", lemLF, {"a", "", "b|eos"}},
    };
    for (const Case& c : cases) {
        Bytes in(c.data);
        QStringList got;
        bool eos = false;
        while (!eos) {
            const QString line = ReadLnStream(*in, eos, c.mode);
            got << (eos ? line + "|eos" : line);
        }
        EXPECT_EQ(got, c.lines) << c.data.toStdString() << " mode " << c.mode;
    }
}

TEST(StreamsValues, WrittenInLittleEndianLayoutAndReadBack) {
    EXPECT_EQ(Written([](QIODevice& s) { WriteLongintToStream(s, -2); }),
              QByteArray("\xFE\xFF\xFF\xFF", 4));
    EXPECT_EQ(Written([](QIODevice& s) { WriteSingleToStream(s, 1.0f); }),
              QByteArray("\x00\x00\x80\x3F", 4));
    EXPECT_EQ(Written([](QIODevice& s) { WriteDoubleToStream(s, 1.0); }),
              QByteArray("\x00\x00\x00\x00\x00\x00\xF0\x3F", 8));
    EXPECT_EQ(Written([](QIODevice& s) { WriteExtendedToStream(s, 1.0L); }),
              QByteArray("\x00\x00\x00\x00\x00\x00\x00\x80\xFF\x3F", 10));

    Bytes in(Written([](QIODevice& s) {
        WriteLongintToStream(s, -123456);
        WriteSingleToStream(s, 2.5f);
        WriteDoubleToStream(s, -0.1);
        WriteExtendedToStream(s, 1.0L / 3);
    }));
    bool err = true;
    EXPECT_EQ(ReadLongintFromStream(*in, err), -123456);
    EXPECT_FALSE(err);
    EXPECT_EQ(ReadSingleFromStream(*in, err), 2.5f);
    EXPECT_FALSE(err);
    EXPECT_EQ(ReadDoubleFromStream(*in, err), -0.1);
    EXPECT_FALSE(err);
    EXPECT_EQ(ReadExtendedFromStream(*in, err), 1.0L / 3);
    EXPECT_FALSE(err);
    EXPECT_EQ(ReadLongintFromStream(*in, err), 0);
    EXPECT_TRUE(err);
}

TEST(StreamsValues, ShortReadSetsErrorAndFillsWithZeros) {
    const QByteArray six("\x01\x02\x03\x04\x05\x06", 6);
    Bytes in(six);
    bool err = false;
    const Extended x = ReadExtendedFromStream(*in, err);
    EXPECT_TRUE(err);
    std::uint8_t bytes[10] = {1, 2, 3, 4, 5, 6, 0, 0, 0, 0};
    EXPECT_EQ(std::memcmp(&x, bytes, 10), 0);

    Bytes two(QByteArray("\x07\x01", 2));
    EXPECT_EQ(ReadLongintFromStream(*two, err), 0x0107);
    EXPECT_TRUE(err);
}

TEST(StreamsScan, ScanStreamFPNum) {
    struct Case {
        QByteArray data;
        bool allowExp;
        int mode;
        double value;
        QByteArray rest; // what the stream holds afterwards
    };
    const Case cases[] = {
        {"  -1.5e2;x", true, 1, -150, "x"},
        {"1e+x;", true, 1, 0, ";"}, // a non-digit after the exponent sign fails
        {"1ex", true, 1, 0, ""},    // so does a non-sign after E
        {"\t\r\n3,25 7", true, 2, 3.25, "7"},
        {"+.5", true, 3, 0.5, ""}, // the end of the data ends the number
        {"7.", true, 1, 7, ""},
        {"2e3z", false, 1, 2, "3z"}, // without exponents E ends the number
        {"1.5", true, 0, 1, "5"},    // no separator in mode 0
        {"x12", true, 1, 0, "12"},
        {"", true, 1, 0, ""},
        {"-", true, 1, 0, ""},
    };
    for (const Case& c : cases) {
        Bytes in(c.data);
        EXPECT_EQ(ScanStreamFPNum(*in, c.allowExp, c.mode), c.value) << c.data.toStdString();
        EXPECT_EQ(in.Rest(), c.rest) << c.data.toStdString();
    }
    Bytes huge("-9e9999 ");
    EXPECT_EQ(ScanStreamFPNum(*huge, true, 1), -double(uc_MaxDouble));
}

TEST(StreamsScan, ScanStreamDecimal) {
    struct Case {
        QByteArray data;
        int value;
        QByteArray rest;
    };
    const Case cases[] = {
        {"\t5", 0, "5"}, // a tab is not passed over: it ends the number
        {" \r\n-42x7", -42, "7"},
        {"+17", 17, ""},
        {"abc", 0, "bc"},
        {"", 0, ""},
        {"2147483647 ", 2147483647, ""},
    };
    for (const Case& c : cases) {
        Bytes in(c.data);
        EXPECT_EQ(ScanStreamDecimal(*in), c.value) << c.data.toStdString();
        EXPECT_EQ(in.Rest(), c.rest) << c.data.toStdString();
    }
}

TEST(StreamsScan, CountFindAndWholeRest) {
    Bytes lines("a\nb");
    EXPECT_EQ(CountLinesInStream(*lines), 1);
    EXPECT_TRUE((*lines).atEnd());

    Bytes find("ab;cd");
    EXPECT_TRUE(FindInStream(*find, ';'));
    EXPECT_EQ(find.Rest(), QByteArray("cd"));
    EXPECT_FALSE(FindInStream(*find, ';'));

    QByteArray data(600, 'x');
    data[0] = '\xE9';
    Bytes all(data);
    (*all).seek(0);
    const QString s = StreamAsString(*all);
    EXPECT_EQ(s.size(), 600);
    EXPECT_EQ(s[0], QChar(0xE9));
    EXPECT_TRUE((*all).atEnd());
}

TEST(StreamsScan, ReadStreamUntil) {
    struct Case {
        QByteArray data;
        QString delimiter;
        int status;
        QByteArray result;
        QByteArray rest;
    };
    const QByteArray pad(300, '.');
    const Case cases[] = {
        {"<cell>3</CELL>rest", "</Cell>", 0, "<cell>3</CELL>", "rest"},
        // The delimiter straddles the first two blocks; its first occurrence counts.
        {QByteArray(253, '.') + "</a></a>z", "</A>", 0, QByteArray(253, '.') + "</a>", "</a>z"},
        {pad + "end", "</b>", -1, pad + "end", ""},
        {"abc", "", -1, "abc", ""},
    };
    for (const Case& c : cases) {
        Bytes in(c.data);
        int status = 7;
        EXPECT_EQ(ReadStreamUntil(*in, c.delimiter, status), QString::fromLatin1(c.result));
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(in.Rest(), c.rest);
    }

    // A sequential stream gets the bytes after the delimiter back as well.
    SequentialBuffer seq("ab</x>cd");
    int status = 7;
    EXPECT_EQ(ReadStreamUntil(seq, "</X>", status), QStringLiteral("ab</x>"));
    EXPECT_EQ(status, 0);
    EXPECT_EQ(seq.readAll(), QByteArray("cd"));
}

// ---------------------------------------------------------------------------
// XML-like files

const std::vector<QString> MatrixTags = {"numcols", "cell", "/matrix", "invalidtag"};

const QByteArray MatrixFile = "<?xml version=\"1.0\"?>\r\n"
                              "\r\n"
                              "<!-- TMatrix / DUD Component Suite -->\r\n"
                              "<matrix sig=\"DORAVadir\" vers=\"6.0\" dim=\"2\" id=\"m1\">\r\n"
                              "<numcols>3</numcols>\r\n"
                              "<cell ix=\"2\" iy=\"1\">4.5</cell>\r\n"
                              "</matrix>\r\n";

struct Tag {
    int index;
    QString attributes;
    QString contents;
    bool operator==(const Tag&) const = default;
};

void PrintTo(const Tag& t, std::ostream* os) {
    *os << t.index << " [" << t.attributes.toStdString() << "] [" << t.contents.toStdString()
        << "]";
}

template <class Reader> std::vector<Tag> ReadTags(Reader&& read, int count) {
    std::vector<Tag> tags;
    for (int i = 0; i < count; ++i) {
        Tag t;
        t.index = read(t.attributes, t.contents);
        tags.push_back(t);
    }
    return tags;
}

TEST(StreamsXml, TagsAfterTheRootLine) {
    const std::vector<Tag> expected = {
        {0, "", "3"}, {1, "ix=\"2\" iy=\"1\"", "4.5"}, {2, "", ""}, {3, "", ""}};

    Bytes in(MatrixFile);
    bool eos = false;
    while (!ReadLnStream(*in, eos, lemLF).contains(QStringLiteral("DORAVadir")) && !eos) {
    }
    EXPECT_EQ(
        ReadTags([&](QString& a, QString& c) { return ReadNextTagInStream(*in, MatrixTags, a, c); },
                 4),
        expected);

    QTemporaryDir dir;
    const QString path = dir.filePath("m.xml");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(MatrixFile);
    f.close();
    TTextFile tf(path);
    tf.Reset();
    while (!tf.ReadLn().contains(QStringLiteral("DORAVadir")) && !tf.Eof()) {
    }
    EXPECT_EQ(
        ReadTags(
            [&](QString& a, QString& c) { return ReadNextTagInTextFile(tf, MatrixTags, a, c); }, 4),
        expected);
}

TEST(StreamsXml, TagShapes) {
    struct Case {
        QByteArray data;
        Tag tag;
    };
    const std::vector<QString> tags = {"?xml", "posxy", "br", "numcols", "matrix", "other"};
    const Case cases[] = {
        // The declaration's closing tag never comes: the rest is its contents.
        {MatrixFile, {0, "version=\"1.0\"?", QString::fromLatin1(MatrixFile.mid(21))}},
        {"<posxy x=1 y=2 />tail", {1, "x=1 y=2", ""}},
        {"<br/>", {5, "br", ""}}, // an empty element needs a blank before "/>"
        {"<NumCols>7</NUMCOLS>", {3, "", "7"}},
        {"<!-- c --><!x><numcols >a<b>c</b></numcols>", {3, "", "a<b>c</b>"}},
        {"<matrix a=\"1\">unterminated", {4, "a=\"1\"", "unterminated"}},
        {"no tags at all", {5, "", ""}},
        {"<matrix", {5, "", ""}},
    };
    for (const Case& c : cases) {
        Bytes in(c.data);
        Tag t;
        t.index = ReadNextTagInStream(*in, tags, t.attributes, t.contents);
        EXPECT_EQ(t, c.tag) << c.data.toStdString();
    }
}

TEST(StreamsXml, ScanForXMLAttrib) {
    struct Case {
        QString text, name, value;
    };
    const Case cases[] = {
        {"ix=\"3\" iy=\"5\"", "iy", "5"},
        {"val=7", "val", "7"},
        {"a=\"x y\" b=2", "A", "x y"},
        {"a=\"x y\" b=2", "b", "2"},
        {"a=\"x y\" b=2", "c", ""},
        {"a=\"x = y\"", "a", "x = y"},
        {"n\"m=1 b=2", "b", ""}, // a stray quote in a name ends the parse
        {"a==1 b=2", "b", ""},
        {"t=\"&lt;a &amp; b&gt; &quot;q&quot; &x;\"", "t", "<a & b> \"q\" &x;"},
        {"version=\"1.0\"?", "version", "1.0"},
        {"", "a", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScanForXMLAttrib(c.text, c.name), c.value) << c.text.toStdString();
}

TEST(StreamsXml, ScanStreamForXMLTag) {
    struct Case {
        QByteArray data;
        int result;
        Tag tag; // index unused
        QByteArray rest;
    };
    const Case cases[] = {
        {"<a x=1><Cell k=\"v\">1<b/>2</CELL>z", 0, {0, "k=\"v\"", "1<b/>2"}, "z"},
        {"<row><cell />more", 0, {0, "", ""}, "more"},
        {"<cell>open", -2, {0, "", "open"}, ""},
        {"<a q=1><b>", -1, {0, "", ""}, ""},
        {"<a q=1>", -1, {0, "q=1", ""}, ""},
    };
    for (const Case& c : cases) {
        Bytes in(c.data);
        QString a = "old", t = "old";
        EXPECT_EQ(ScanStreamForXMLTag(*in, "cell", a, t), c.result) << c.data.toStdString();
        EXPECT_EQ(a, c.tag.attributes) << c.data.toStdString();
        EXPECT_EQ(t, c.tag.contents) << c.data.toStdString();
        EXPECT_EQ(in.Rest(), c.rest) << c.data.toStdString();
    }
}

TEST(StreamsXml, ReadStreamUntilTagList) {
    int index = 9;
    Bytes in("x</b>y</a>");
    EXPECT_EQ(ReadStreamUntilTagList(*in, {"</a>", "</b>"}, index), QStringLiteral("x</b>"));
    EXPECT_EQ(index, 1);
    EXPECT_EQ(in.Rest(), QByteArray("y</a>"));

    Bytes upper("AB</A>");
    EXPECT_EQ(ReadStreamUntilTagList(*upper, {"</a>"}, index), QStringLiteral("AB</A>"));
    EXPECT_EQ(index, 0);

    Bytes none("nothing");
    EXPECT_EQ(ReadStreamUntilTagList(*none, {"</a>"}, index), QStringLiteral("nothing"));
    EXPECT_EQ(index, -1);
}

TEST(StreamsXml, EntityCodingRoundTrips) {
    const QString text = QStringLiteral("a<b & \"c\">d &amp;");
    EXPECT_EQ(EncodeXMLText(text), QStringLiteral("a&lt;b &amp; \"c\"&gt;d &amp;amp;"));
    EXPECT_EQ(EncodeXMLText(text, true),
              QStringLiteral("a&lt;b &amp; &quot;c&quot;&gt;d &amp;amp;"));
    EXPECT_EQ(DecodeXMLText(EncodeXMLText(text, true)), text);
    EXPECT_EQ(DecodeXMLText(QStringLiteral("&apos; & &lt")), QStringLiteral("&apos; & &lt"));
}

} // namespace
