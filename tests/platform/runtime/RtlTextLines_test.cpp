// Lines decoded by the byte-order mark as the file is read: they are the lines of the whole text
// decoded at once, split where they end, for valid text and for text that does not decode, and
// whatever the blocks the reader takes the file in.

#include "RtlTextLines.h"

#include "RtlExceptions.h"
#include "TempDirTest.h"
#include "WholeTextLines.h"

#include <QStringEncoder>

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <random>

namespace {

class TextLines : public TTempDirTest {
protected:
    // What the reader makes of the bytes, in either way of ending lines, against the whole text.
    void ExpectTheWholeTextsLines(const QByteArray& bytes) {
        const QString path = Write("lines.txt", bytes);
        for (const TLineEnds ends : {TLineEnds::LineFeed, TLineEnds::AnyBreak}) {
            SCOPED_TRACE(ends == TLineEnds::LineFeed ? "line feeds" : "any break");
            const QStringList read = ReadDecodedTextLines(path, ends);
            const QStringList whole = WholeTextLines(bytes, ends);
            ASSERT_EQ(read.size(), whole.size());
            for (qsizetype i = 0; i < read.size(); ++i)
                ASSERT_EQ(read[i], whole[i]) << "line " << i + 1;
        }
    }
};

// UTF-16 units as bytes, little or big endian.
QByteArray Units(bool bigEndian, std::initializer_list<char16_t> units) {
    QByteArray bytes;
    for (const char16_t u : units) {
        const char low = char(u & 0xFF), high = char(u >> 8);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
}

TEST_F(TextLines, ShortTextsReadAsTheWholeText) {
    const QByteArray utf8 = "\xEF\xBB\xBF", le = "\xFF\xFE", be = "\xFE\xFF";
    const QByteArray cases[] = {
        "",
        "a",
        "a\n",
        "a\r\n",
        "\n",
        "\r",
        "a\rb\r",
        "a\n\rb",
        "\r\r\n",
        "x\r\n\r\n\ny",
        "\xE9t\xE9\r\n\xFF", // 8-bit: each byte its character
        utf8,
        utf8 + "\n",
        utf8 + "\xC3\xA9t\xC3\xA9\r\n\xE2\x82\xAC",
        utf8 + "a\xC3\r\nb\xFF\n\xE2\x82", // what does not decode, an incomplete end
        utf8 + "a\n\xEF\xBB\xBF\n",        // U+FEFF past the mark is a character
        le,
        le + Units(false, {u'\n'}),
        be + Units(true, {u'\n'}),
        le + Units(false, {u'a', u'\r', u'\n', 0x0A0A, u'\r', u'b'}), // U+0A0A ends nothing
        be + Units(true, {u'a', u'\r', u'b'}) + "\xD8",               // an odd last byte
        le + Units(false, {0xD800, u'\n', 0xDC00}),                   // lone surrogates
        QByteArray("\xFF\xFE\0\0a\0\0\0\n", 9),                       // a UTF-32 mark: 8-bit
        "\xFF\xFE",
        "\xEF\xBB",
        QByteArray("\xFE\xFF\0", 3), // marks cut short
    };
    for (const QByteArray& bytes : cases) {
        SCOPED_TRACE(bytes.toHex().toStdString());
        ExpectTheWholeTextsLines(bytes);
    }
}

// Long texts of every kind of character and end, lines longer than a block and ends split by
// the blocks, in each encoding, with bytes that do not decode among them.
TEST_F(TextLines, LongTextsReadAsTheWholeTextWhateverTheBlocks) {
    std::mt19937 random(95);
    const QString pieces[] = {
        "a", "\u00e9", "\u20ac", "\u0a0a", "\U0001F600", "\r", "\n", "\r\n", QString(70000, u'b'),
        ";", "\ufeff"};
    const struct {
        const char* Name;
        QByteArray Mark;
        QStringConverter::Encoding Code;
    } encodings[] = {{"8-bit", "", QStringConverter::Latin1},
                     {"UTF-8", "\xEF\xBB\xBF", QStringConverter::Utf8},
                     {"UTF-16LE", "\xFF\xFE", QStringConverter::Utf16LE},
                     {"UTF-16BE", "\xFE\xFF", QStringConverter::Utf16BE}};
    for (const auto& e : encodings)
        for (const bool garbled : {false, true}) {
            SCOPED_TRACE(testing::Message() << e.Name << (garbled ? ", garbled" : ""));
            QStringEncoder encode(e.Code);
            QByteArray bytes = e.Mark;
            while (bytes.size() < 600000) {
                const QString& piece = pieces[random() % std::size(pieces)];
                // Long runs are rare, short pieces come in runs.
                if (piece.size() > 1000 && random() % 8 != 0)
                    continue;
                bytes += QByteArray(encode(piece.repeated(1 + int(random() % 3))));
                if (garbled && random() % 50 == 0)
                    bytes += char(0x80 + random() % 0x80); // in UTF-16, shifts what follows
            }
            ExpectTheWholeTextsLines(bytes);
        }
    // A CR LF and a character split by the first block (64 KiB).
    const QByteArray splitUtf8 = "\xEF\xBB\xBF" + QByteArray(65532, 'a') + "\xE2\x82\xAC\r\nb";
    for (const QByteArray& bytes :
         {QByteArray(65535, 'a') + "\r\nb", QByteArray(65535, 'a') + "\r", splitUtf8,
          "\xFF\xFE" + QByteArray(65532, 'a') + Units(false, {u'\r', u'\n', u'b'}),
          "\xFE\xFF" + QByteArray(65533, 'a') + Units(true, {u'\r', u'\n', u'b'})}) {
        SCOPED_TRACE(bytes.right(8).toHex().toStdString());
        ExpectTheWholeTextsLines(bytes);
    }
}

TEST_F(TextLines, AFileThatCannotBeOpenedRaises) {
    EXPECT_THROW(ReadDecodedTextLines(Path("missing.txt"), TLineEnds::LineFeed), EInOutError);
    EXPECT_THROW(ReadDecodedTextLines(dir.path(), TLineEnds::AnyBreak), EInOutError);
    EXPECT_EQ(ReadDecodedTextLines(QStringLiteral("/dev/null"), TLineEnds::LineFeed),
              QStringList());
}

} // namespace
