// Dud_dstruct: CRC-16, CRC-32, SHA-1 and the base-85 text encoding.

#include "Dud_dstruct.h"

#include "RtlFileGate.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace {

constexpr std::array<std::uint16_t, 256> MakeCRC16Table() {
    std::array<std::uint16_t, 256> t{};
    for (unsigned i = 0; i < 256; ++i) {
        std::uint16_t c = static_cast<std::uint16_t>(i << 8);
        for (int k = 0; k < 8; ++k)
            c = static_cast<std::uint16_t>((c & 0x8000) ? (c << 1) ^ 0x1021 : (c << 1));
        t[i] = c;
    }
    return t;
}

constexpr std::array<std::uint32_t, 256> MakeCRC32Table() {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? (c >> 1) ^ 0xEDB88320u : (c >> 1);
        t[i] = c;
    }
    return t;
}

constexpr auto CRC16Table = MakeCRC16Table();
constexpr auto CRC32Table = MakeCRC32Table();
static_assert(CRC16Table[1] == 0x1021 && CRC16Table[2] == 0x2042);
static_assert(CRC32Table[1] == 0x77073096u);

void WriteBytes(QIODevice& out, const void* data, qint64 size) {
    if (out.write(static_cast<const char*>(data), size) != size)
        throw EInOutError(QStringLiteral("Stream write error: %1").arg(out.errorString()), 0);
}

// ---------------------------------------------------------------------------
// SHA-1 working state

class TSHA1 {
public:
    TSHA1() { Start(); }
    ~TSHA1() { Wipe(); }

    void Add(const std::uint8_t* data, std::size_t size) {
        FBitCount += static_cast<std::uint64_t>(size) * 8;
        while (size > 0) {
            const std::size_t take = std::min<std::size_t>(64 - FPending, size);
            std::memcpy(FBlock + FPending, data, take);
            FPending += take;
            data += take;
            size -= take;
            if (FPending == 64) {
                Compress();
                FPending = 0;
            }
        }
    }

    TSHACode Finish() {
        const std::uint64_t bits = FBitCount;
        FBlock[FPending++] = 0x80;
        if (FPending > 56) {
            std::memset(FBlock + FPending, 0, 64 - FPending);
            Compress();
            FPending = 0;
        }
        std::memset(FBlock + FPending, 0, 56 - FPending);
        for (int i = 0; i < 8; ++i)
            FBlock[56 + i] = static_cast<std::uint8_t>(bits >> (56 - 8 * i));
        Compress();
        TSHACode digest;
        for (int w = 0; w < 5; ++w)
            for (int b = 0; b < 4; ++b)
                digest[4 * w + b] = static_cast<std::uint8_t>(FH[w] >> (24 - 8 * b));
        Wipe();
        return digest;
    }

private:
    void Start() {
        FH[0] = 0x67452301u;
        FH[1] = 0xEFCDAB89u;
        FH[2] = 0x98BADCFEu;
        FH[3] = 0x10325476u;
        FH[4] = 0xC3D2E1F0u;
        FBitCount = 0;
        FPending = 0;
        std::memset(FBlock, 0, sizeof FBlock);
    }

    void Wipe() {
        std::memset(FH, 0, sizeof FH);
        std::memset(FBlock, 0, sizeof FBlock);
        FBitCount = 0;
        FPending = 0;
    }

    static std::uint32_t Rol(std::uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

    void Compress() {
        std::uint32_t w[80];
        for (int i = 0; i < 16; ++i)
            w[i] = (std::uint32_t(FBlock[4 * i]) << 24) | (std::uint32_t(FBlock[4 * i + 1]) << 16) |
                   (std::uint32_t(FBlock[4 * i + 2]) << 8) | std::uint32_t(FBlock[4 * i + 3]);
        for (int i = 16; i < 80; ++i)
            w[i] = Rol(w[i - 3] ^ w[i - 8] ^ w[i - 14] ^ w[i - 16], 1);
        std::uint32_t a = FH[0], b = FH[1], c = FH[2], d = FH[3], e = FH[4];
        for (int i = 0; i < 80; ++i) {
            std::uint32_t f, k;
            if (i < 20) {
                f = (b & c) | (~b & d);
                k = 0x5A827999u;
            } else if (i < 40) {
                f = b ^ c ^ d;
                k = 0x6ED9EBA1u;
            } else if (i < 60) {
                f = (b & c) | (b & d) | (c & d);
                k = 0x8F1BBCDCu;
            } else {
                f = b ^ c ^ d;
                k = 0xCA62C1D6u;
            }
            const std::uint32_t t = Rol(a, 5) + f + e + k + w[i];
            e = d;
            d = c;
            c = Rol(b, 30);
            b = a;
            a = t;
        }
        FH[0] += a;
        FH[1] += b;
        FH[2] += c;
        FH[3] += d;
        FH[4] += e;
        // No message data stays in memory after a block.
        std::memset(w, 0, sizeof w);
        std::memset(FBlock, 0, sizeof FBlock);
    }

    std::uint32_t FH[5];
    std::uint64_t FBitCount;
    std::size_t FPending;
    std::uint8_t FBlock[64];
};

} // namespace

// ---------------------------------------------------------------------------
// CRC

std::uint16_t CalcNextCRC16(std::uint8_t b, std::uint16_t crc) {
    return static_cast<std::uint16_t>(CRC16Table[((crc >> 8) ^ b) & 0xFF] ^ (crc << 8));
}

std::uint16_t CRC16ofBuffer(const TBytes& buf, int count, TCRC16Mode mode) {
    std::uint16_t crc = mode == crcCCITT ? 0xFFFF : 0;
    for (int i = 0; i < count; ++i)
        crc = CalcNextCRC16(buf[i], crc);
    return crc;
}

std::uint32_t CalcNextCRC32(std::uint8_t b, std::uint32_t crc) {
    return CRC32Table[(crc ^ b) & 0xFF] ^ (crc >> 8);
}

std::uint32_t CRC32ofBuffer(const TBytes& buf, int count) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (int i = 0; i < count; ++i)
        crc = CalcNextCRC32(buf[i], crc);
    return ~crc;
}

std::uint32_t CalcCRC32ofFile(const QString& fileName) {
    // Through the file gate: a pipe or a device other than /dev/null is refused at once.
    const TGateFile file = OpenFile(fileName, TFileUse::Read);
    if (!file)
        return 0;
    std::uint32_t crc = 0xFFFFFFFFu;
    char block[4096];
    for (;;) {
        const ssize_t n = ::read(file.Fd(), block, sizeof block);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return 0;
        }
        if (n == 0)
            break;
        for (ssize_t i = 0; i < n; ++i)
            crc = CalcNextCRC32(static_cast<std::uint8_t>(block[i]), crc);
    }
    return ~crc;
}

// ---------------------------------------------------------------------------
// Base 85

void EncodeASCII85(QIODevice& input, QIODevice& output) {
    static constexpr std::uint32_t Pow85[5] = {1, 85, 7225, 614125, 52200625};
    for (;;) {
        std::uint8_t group[4];
        const qint64 n = std::max<qint64>(0, input.read(reinterpret_cast<char*>(group), 4));
        if (n == 4 && group[0] == 0 && group[1] == 0 && group[2] == 0 && group[3] == 0) {
            WriteBytes(output, "z", 1);
        } else if (n >= 1) {
            std::uint32_t v = 0;
            for (qint64 i = 0; i < n; ++i)
                v = (v << 8) | group[i];
            char text[5];
            for (qint64 k = n; k >= 0; --k) {
                text[n - k] = static_cast<char>(v / Pow85[k] + 33);
                v %= Pow85[k];
            }
            WriteBytes(output, text, n + 1);
        }
        if (n != 4)
            break;
    }
    WriteBytes(output, "~>", 2);
}

int DecodeASCII85(QIODevice& input, QIODevice& output) {
    int status = 0;
    // Next character that is not CR or LF; false at the end of the input.
    auto next = [&input](char& c) {
        while (input.getChar(&c))
            if (c != 13 && c != 10)
                return true;
        return false;
    };
    bool ended = false;
    while (!ended) {
        char group[5];
        if (!next(group[0]))
            break;
        if (group[0] == 'z') {
            WriteBytes(output, "\0\0\0\0", 4);
            continue;
        }
        int m = 1;
        while (m < 5 && next(group[m]))
            ++m;
        if (m < 5)
            ended = true;
        for (int i = m - 1; i >= 0; --i)
            if (group[i] == '~') {
                m = i;
                ended = true;
                break;
            }
        std::uint32_t v = 0;
        for (int i = 0; i < m; ++i) {
            const auto code = static_cast<std::uint8_t>(group[i]);
            if (code < 33 || code > 117)
                status = code == 'z' ? -2 : -1;
            v = v * 85u + static_cast<std::uint32_t>(code - 33);
        }
        if (m >= 2) {
            std::uint8_t bytes[4];
            for (int i = 0; i < m - 1; ++i)
                bytes[i] = static_cast<std::uint8_t>(v >> (8 * (m - 2 - i)));
            WriteBytes(output, bytes, m - 1);
        }
    }
    return status;
}

// ---------------------------------------------------------------------------
// SHA-1

TSHACode SHA1FromString(const QString& s) {
    TSHA1 sha;
    for (const QChar ch : s) {
        const std::uint16_t u = ch.unicode();
        const std::uint8_t bytes[2] = {static_cast<std::uint8_t>(u),
                                       static_cast<std::uint8_t>(u >> 8)};
        sha.Add(bytes, 2);
    }
    return sha.Finish();
}

TSHACode SHA1FromStream(QIODevice& stream) {
    TSHA1 sha;
    char block[1024];
    for (;;) {
        const qint64 n = stream.read(block, sizeof block);
        if (n <= 0)
            break;
        sha.Add(reinterpret_cast<const std::uint8_t*>(block), static_cast<std::size_t>(n));
    }
    return sha.Finish();
}

TSHACode SHA1FromFile(const QString& fileName) {
    // Through the file gate: a pipe or a device other than /dev/null is refused at once.
    TGateFile opened = OpenFile(fileName, TFileUse::Read);
    if (!opened)
        throw EInOutError(
            QStringLiteral("Cannot open file \"%1\". %2").arg(fileName, opened.ErrorText()),
            opened.Error());
    QFile file;
    if (!file.open(opened.Fd(), QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        throw EInOutError(
            QStringLiteral("Cannot open file \"%1\". %2").arg(fileName, file.errorString()),
            static_cast<int>(file.error()));
    opened.Take();
    return SHA1FromStream(file);
}

QString SHA1DigestToHex(const TSHACode& digest) {
    static const char digits[] = "0123456789ABCDEF";
    QString hex(40, Qt::Uninitialized);
    for (int i = 0; i < 20; ++i) {
        hex[2 * i] = QLatin1Char(digits[digest[i] >> 4]);
        hex[2 * i + 1] = QLatin1Char(digits[digest[i] & 15]);
    }
    return hex;
}
