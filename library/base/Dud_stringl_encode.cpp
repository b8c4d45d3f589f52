// Dud_stringl: small reversible text encodings (compact uuencode, character
// scrambler) and the expansion of backslash escapes.

#include "Dud_math1.h"
#include "Dud_stringl.h"

#include "RtlRandom.h"

#include <array>
#include <cstdint>

namespace {

// The scrambler's process-wide tables, indexed by character code.
std::array<std::uint8_t, 256> GScrambleFwd{};
std::array<std::uint8_t, 256> GScrambleInv{};

// The tables exist before any use: built with the fixed start-up seed.
[[maybe_unused]] const bool GScrambleReady = [] {
    InitScramble(5917);
    return true;
}();

QString MapBytes(const QString& Instring, const std::array<std::uint8_t, 256>& table) {
    QString r = Instring;
    for (QChar& c : r)
        if (c.unicode() < 256)
            c = QChar(table[c.unicode()]);
    return r;
}

} // namespace

QString UUEncodeStr(const QString& Instring) {
    const qsizetype n = Instring.size();
    if (n >= 96)
        return {};
    QString r;
    r.reserve(1 + (8 * n + 5) / 6);
    r += QChar(static_cast<char16_t>(n + 32));
    std::uint32_t bits = 0;
    int count = 0;
    auto putGroup = [&r](std::uint32_t g) {
        r += QChar(static_cast<char16_t>(g == 0 ? 96 : g + 32));
    };
    for (const QChar c : Instring) {
        bits = (bits << 8) | (c.unicode() & 0xFFu);
        count += 8;
        while (count >= 6) {
            count -= 6;
            putGroup((bits >> count) & 0x3Fu);
        }
        bits &= (1u << count) - 1u;
    }
    if (count > 0)
        putGroup((bits << (6 - count)) & 0x3Fu);
    return r;
}

QString UUDecodeStr(const QString& Instring) {
    if (Instring.size() < 2)
        return {};
    const int n = Instring[0].unicode() - 32;
    QString r;
    if (n <= 0)
        return r;
    r.reserve(n);
    std::uint32_t bits = 0;
    int count = 0;
    for (qsizetype i = 1; i < Instring.size() && r.size() < n; ++i) {
        // The grave accent stands for 0; every character gives 6 bits.
        bits = (bits << 6) | ((Instring[i].unicode() - 32u) & 0x3Fu);
        count += 6;
        if (count >= 8) {
            count -= 8;
            r += QChar(static_cast<char16_t>((bits >> count) & 0xFFu));
            bits &= (1u << count) - 1u;
        }
    }
    return r;
}

void InitScramble(int Seed) {
    SetRandSeed(static_cast<std::uint32_t>(Seed));
    GScrambleFwd.fill(0);
    GScrambleInv.fill(0);
    for (int i = 1; i <= 255; ++i) {
        int v;
        do {
            v = Random(255) + 1;
        } while (GScrambleInv[v] != 0);
        GScrambleFwd[i] = static_cast<std::uint8_t>(v);
        GScrambleInv[v] = static_cast<std::uint8_t>(i);
    }
}

QString Scramble(const QString& Instring) {
    return MapBytes(Instring, GScrambleFwd);
}

QString DeScramble(const QString& Instring) {
    return MapBytes(Instring, GScrambleInv);
}

QString ProcessHexChars(const QString& Instring) {
    QString r = Instring;
    qsizetype i = 0;
    while (i < r.size() - 1) {
        if (r[i] != u'\\') {
            ++i;
            continue;
        }
        if (r[i + 1] == u'#') {
            // Only as many of the two characters count as are hex digits.
            const QString digits = r.mid(i + 2, 2);
            int pos = 1;
            const int code = digits.isEmpty() ? 0 : ScanHex(digits, pos) & 0xFF;
            r.replace(i, 2 + digits.size(), QChar(static_cast<char16_t>(code)));
        } else if (r[i + 1] == u'\\') {
            r.remove(i, 1);
        }
        ++i;
    }
    return r;
}
