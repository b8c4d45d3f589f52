#pragma once
// Dud_dstruct: containers, string arrays, associative arrays, feature matrices,
// checksums (CRC-16, CRC-32, SHA-1) and the base-85 text encoding.

#include "Dud_base.h"

#include <QIODevice>
#include <QString>

#include <array>
#include <cstdint>

// ===========================================================================
// Checksums and encodings
// ===========================================================================

// Start value of a CRC-16: crcZModem starts at 0 (CRC-16/XMODEM), crcCCITT at
// $FFFF (CRC-16/IBM-3740).
enum TCRC16Mode { crcZModem, crcCCITT };

// A SHA-1 digest: H0..H4, each most significant byte first.
using TSHACode = std::array<std::uint8_t, 20>;

// One most-significant-bit-first step of the CCITT polynomial $1021; no conditioning.
std::uint16_t CalcNextCRC16(std::uint8_t b, std::uint16_t crc);
// CRC-16 of the first count bytes of buf (count <= 0: the start value).
std::uint16_t CRC16ofBuffer(const TBytes& buf, int count, TCRC16Mode mode);

// One reflected step of the IEEE 802.3 polynomial; no start value, no final
// inversion (the callers condition the register themselves).
std::uint32_t CalcNextCRC32(std::uint8_t b, std::uint32_t crc);
// The standard CRC-32 (ISO-HDLC) of the first count bytes of buf.
std::uint32_t CRC32ofBuffer(const TBytes& buf, int count);
// The CRC-32 of a file's bytes; 0 when the file cannot be opened or read.
std::uint32_t CalcCRC32ofFile(const QString& fileName);

// Base-85 text of the input's bytes: groups of four bytes as five characters
// '!'..'u', "z" for four zero bytes, an unpadded last group of n + 1
// characters, then the terminator "~>".
void EncodeASCII85(QIODevice& input, QIODevice& output);
// Decodes the text of EncodeASCII85, skipping CR and LF. Returns 0, or the code
// of the last invalid character met: -1 for one outside '!'..'u', -2 for a 'z'
// inside a group (the bytes of a bad group are still written).
int DecodeASCII85(QIODevice& input, QIODevice& output);

// SHA-1 of the string's UTF-16LE code units.
TSHACode SHA1FromString(const QString& s);
// SHA-1 of the stream from its position to its end (left at its end).
TSHACode SHA1FromStream(QIODevice& stream);
// SHA-1 of a file; raises EInOutError when the file cannot be opened.
TSHACode SHA1FromFile(const QString& fileName);
// The digest as 40 upper-case hexadecimal digits.
QString SHA1DigestToHex(const TSHACode& digest);

// ===========================================================================
// (end of checksums and encodings)
// ===========================================================================
