#include "Dud_dstruct.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

namespace {
TBytes Bytes(const char* s) {
    return TBytes(s, s + std::strlen(s));
}

QByteArray Encode(const QByteArray& data) {
    QBuffer in, out;
    in.setData(data);
    in.open(QIODevice::ReadOnly);
    out.open(QIODevice::WriteOnly);
    EncodeASCII85(in, out);
    return out.data();
}

QByteArray Decode(const QByteArray& text, int* status = nullptr) {
    QBuffer in, out;
    in.setData(text);
    in.open(QIODevice::ReadOnly);
    out.open(QIODevice::WriteOnly);
    const int s = DecodeASCII85(in, out);
    if (status)
        *status = s;
    return out.data();
}
} // namespace

TEST(Checksums, PublishedCheckValues) {
    const TBytes digits = Bytes("123456789");
    EXPECT_EQ(CRC32ofBuffer(digits, 9), 0xCBF43926u);
    EXPECT_EQ(CRC32ofBuffer(digits, 0), 0u);
    EXPECT_EQ(CRC16ofBuffer(digits, 9, crcZModem), 0x31C3);
    EXPECT_EQ(CRC16ofBuffer(digits, 9, crcCCITT), 0x29B1);
    EXPECT_EQ(CRC16ofBuffer(digits, 0, crcCCITT), 0xFFFF);
    EXPECT_EQ(CRC16ofBuffer(digits, -3, crcZModem), 0);

    std::uint32_t reg = 0xFFFFFFFFu;
    for (auto b : digits)
        reg = CalcNextCRC32(b, reg);
    EXPECT_EQ(~reg, CRC32ofBuffer(digits, 9));
}

TEST(Checksums, FileCrcIsZeroForMissingAndEmptyFiles) {
    QTemporaryDir dir;
    const QString path = dir.filePath("digits.txt");
    EXPECT_EQ(CalcCRC32ofFile(path), 0u);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_EQ(CalcCRC32ofFile(path), 0u);
    // More than one 4096-byte block.
    QByteArray big(10000, 'x');
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(big);
    f.close();
    EXPECT_EQ(CalcCRC32ofFile(path), CRC32ofBuffer(TBytes(big.begin(), big.end()), big.size()));
}

TEST(Checksums, Sha1) {
    QBuffer abc;
    abc.setData("abc");
    abc.open(QIODevice::ReadOnly);
    EXPECT_EQ(SHA1DigestToHex(SHA1FromStream(abc)), "A9993E364706816ABA3E25717850C26C9CD0D89D");
    EXPECT_TRUE(abc.atEnd());

    EXPECT_EQ(SHA1DigestToHex(SHA1FromString("")), "DA39A3EE5E6B4B0D3255BFEF95601890AFD80709");
    // One character hashes its two UTF-16LE bytes: "a" -> 61 00.
    QBuffer a0;
    a0.setData(QByteArray("a\0", 2));
    a0.open(QIODevice::ReadOnly);
    EXPECT_EQ(SHA1FromString("a"), SHA1FromStream(a0));

    // Two-block message of FIPS 180 and a message that needs the extra padding block.
    QBuffer two;
    two.setData("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq");
    two.open(QIODevice::ReadOnly);
    EXPECT_EQ(SHA1DigestToHex(SHA1FromStream(two)), "84983E441C3BD26EBAAE4AA1F95129E5E54670F1");

    // From the middle of a stream only the rest counts.
    QBuffer mid;
    mid.setData("xxabc");
    mid.open(QIODevice::ReadOnly);
    mid.seek(2);
    EXPECT_EQ(SHA1DigestToHex(SHA1FromStream(mid)), "A9993E364706816ABA3E25717850C26C9CD0D89D");

    EXPECT_THROW(SHA1FromFile("/nonexistent/folder/file"), EInOutError);
    TSHACode zeros{};
    EXPECT_EQ(SHA1DigestToHex(zeros), QString(40, '0'));
}

TEST(Base85, EncodesTheUnpaddedForm) {
    EXPECT_EQ(Encode(""), "~>");
    EXPECT_EQ(Encode(QByteArray(4, '\0')), "z~>");
    EXPECT_EQ(Encode(QByteArray(7, '\0')), "z!!!!~>");
    EXPECT_EQ(Encode("A"), QByteArray("\x21\x62~>"));
    EXPECT_EQ(Decode(Encode("A")), "A");
}

TEST(Base85, RoundTripsAnyBytesAndSkipsLineBreaks) {
    QByteArray data;
    for (int i = 0; i < 1000; ++i)
        data.append(static_cast<char>((i * 37 + i / 7) & 0xFF));
    data.append(QByteArray(8, '\0'));
    for (int len : {0, 1, 2, 3, 4, 5, 9, 1008}) {
        const QByteArray part = data.left(len);
        QByteArray text = Encode(part);
        int status = 99;
        EXPECT_EQ(Decode(text, &status), part) << len;
        EXPECT_EQ(status, 0);
        for (int i = text.size() - 1; i > 0; i -= 3)
            text.insert(i, i % 2 ? "\r\n" : "\n");
        EXPECT_EQ(Decode(text, &status), part) << len;
        EXPECT_EQ(status, 0);
    }
}

TEST(Base85, ReportsBadCharactersAndWrapsLargeGroups) {
    int status = 0;
    // "uuuuu" is 85^5 - 1, beyond 32 bits: the low 32 bits are written, status stays 0.
    const std::uint64_t big = 4437053124ull; // 85^5 - 1
    const auto low = static_cast<std::uint32_t>(big);
    const char bytes[4] = {char(low >> 24), char(low >> 16), char(low >> 8), char(low)};
    const QByteArray expected(bytes, 4);
    EXPECT_EQ(Decode("uuuuu~>", &status), expected);
    EXPECT_EQ(status, 0);

    Decode("!!z!!~>", &status);
    EXPECT_EQ(status, -2);
    Decode("!! !!~>", &status);
    EXPECT_EQ(status, -1);
}

TEST(Base85, StopsAtTheTerminatorOfItsGroup) {
    QBuffer in, out;
    in.setData("!!~>xyz");
    in.open(QIODevice::ReadOnly);
    out.open(QIODevice::WriteOnly);
    EXPECT_EQ(DecodeASCII85(in, out), 0);
    // The group "!!~>x" ends the decoding: its characters before the tilde
    // give one byte, the 'x' read with it is dropped, nothing more is read.
    EXPECT_EQ(out.data(), QByteArray(1, '\0'));
    EXPECT_EQ(in.pos(), 5);
}
