#pragma once
// Dud_dstruct: containers, string arrays, associative arrays, feature matrices,
// checksums (CRC-16, CRC-32, SHA-1) and the base-85 text encoding.

#include "Dud_base.h"

#include <QIODevice>
#include <QString>

#include <array>
#include <cstdint>
#include <vector>

// ===========================================================================
// Bit field and byte matrix
// ===========================================================================

// Bitwise combination of an own value a with another operand's value b; the
// result is stored into a.
enum TLogicOp {
    loAND,    // a and b
    loOR,     // a or b
    loXOR,    // a xor b
    loANDNot, // a and not b
    loORNot,  // a or not b
    loXORNot  // a xor not b
};

// A set of flags numbered 0..Size. Bit i is bit i mod 8 of storage byte
// i div 8; the storage is Size div 8 + 2 bytes long, and the bits above Size
// are never read as bits (whole-byte operations may set them).
class TBitFld : public TComponent {
    Q_OBJECT
public:
    // Size 1000, all bits clear.
    explicit TBitFld(QObject* AOwner = nullptr);

    void Assign(const TPersistent* Source) override;

    int Size() const { return FSize; }
    // A value above 0 that differs from Size becomes Size; the storage keeps
    // its bytes and the added ones start at zero. Other values change nothing.
    void SetSize(int value);

    bool Bit(int ix) const { return GetBit(ix); }
    // False outside 0..Size.
    bool GetBit(int ix) const;
    // Nothing outside 0..Size.
    void SetBit(int ix, bool value);
    void ToggleBit(int ix);

    // Takes Source's Size and storage; nothing when Source is absent.
    void Clone(const TBitFld* Source);
    // Every storage byte zero.
    void Clear();
    // Number of set bits among 0..Size.
    int CountTrueBits() const;
    // Lowest set bit among 0..Size; -1 when none is set.
    int FirstTrueBit() const;
    // Inverts every bit of bytes 0 to Size div 8.
    void Invert();
    // Own byte := own byte op other byte over bytes 0 to Size div 8, when both
    // fields have the same Size; otherwise nothing.
    void CombineWith(const TBitFld* SecondBArray, TLogicOp Operation);
    // BitList := the ascending indices among 0..Size whose bit equals State.
    void MakeListOfBits(TIntArray& BitList, bool State) const;
    // Fills at random with round(Percent / 100 * (Size + 1)) set bits, Percent
    // held in 0..100, so 100 % sets every bit.
    void RandomFill(double Percent);
    // Fills at random with exactly NBits set bits, NBits held in 0..Size + 1
    // (the number of bits of the field). Above Size div 2 the fill starts from
    // all bits set and clears the others.
    void RandomFill(int NBits);

protected:
    void AssignTo(TPersistent* Dest) const override;
    // The random fill itself: exactly n of the Size + 1 bits set.
    void SetRandBitsIntern(int n);

private:
    // The number of bits of the field, Size + 1.
    long long BitCount() const { return static_cast<long long>(FSize) + 1; }

    int FSize = 0;
    TBytes FBitArray;
};

// A two-dimensional array of bytes addressed from 1, also readable and
// writable bit by bit (bit 0 the least significant).
class TByteMatrix : public TComponent {
    Q_OBJECT
public:
    // A 1 x 1 matrix holding 0.
    explicit TByteMatrix(QObject* AOwner = nullptr);

    TNotifyEvent OnChange;

    // Takes Source's size, bytes and OnChange handler, without firing OnChange.
    void Assign(const TPersistent* Source) override;

    int NrOfColumns() const { return FNCol; }
    int NrOfRows() const { return FNRow; }
    // Values below 1 become 1; the other dimension stays.
    void SetNrCols(int value);
    void SetNrRows(int value);
    void SetNrOfColumns(int value) { SetNrCols(value); }
    void SetNrOfRows(int value) { SetNrRows(value); }

    // False, changing nothing, when a value is below 1 or the size is
    // unchanged; otherwise keeps the overlapping bytes (new ones 0), fires
    // OnChange and returns true.
    bool Resize(int NrColumns, int NrRows);
    void Changed();

    void Fill(std::uint8_t value);
    void MirrorColumns();
    void MirrorRows();

    std::uint8_t Byte(int ix, int iy) const { return GetByte(ix, iy); }
    // 0 outside the matrix.
    std::uint8_t GetByte(int ix, int iy) const;
    // Nothing (and no OnChange) outside the matrix.
    void SetByte(int ix, int iy, std::uint8_t value);

    bool Bit(int ix, int iy, int ixBit) const { return GetBit(ix, iy, ixBit); }
    // False outside the matrix or for ixBit outside 0..7.
    bool GetBit(int ix, int iy, int ixBit) const;
    void SetBit(int ix, int iy, int ixBit, bool value);
    void ToggleBit(int col, int row, int ixBit);

    // Own byte := own byte op the other's byte at the same place, when both
    // have the same size; does not fire OnChange.
    void CombineWith(const TByteMatrix* SecondByteMatrix, TLogicOp Operation);

protected:
    void AssignTo(TPersistent* Dest) const override;

private:
    bool Inside(int ix, int iy) const { return ix >= 1 && ix <= FNCol && iy >= 1 && iy <= FNRow; }
    std::size_t Offset(int ix, int iy) const {
        return static_cast<std::size_t>(ix - 1) * static_cast<std::size_t>(FNRow) +
               static_cast<std::size_t>(iy - 1);
    }

    int FNCol = 0;
    int FNRow = 0;
    TBytes FData; // column after column
};

// ===========================================================================
// Run-length coder, byte FIFO and string counter
// ===========================================================================

// Decoder state of TRLEncoder: plain data expected, a lead-in byte read (the
// count comes next), the count read (the byte value comes next).
enum TDecodeSt { rlData, rlLeadin, rlCnt };

// Block-wise run-length coder and decoder. Any byte other than the lead-in
// $A5 stands for itself; the triple lead-in, n, b stands for n copies of b.
class TRLEncoder : public TComponent {
    Q_OBJECT
public:
    // BufLeng 256, nothing waiting, decoder in rlData.
    explicit TRLEncoder(QObject* AOwner = nullptr);

    int BufLeng() const { return FBufLeng; }
    // A value of 1 or more that differs from BufLeng becomes BufLeng and the
    // working buffer is cleared; call it only between codings, then Reset.
    void SetBufLeng(int value);

    // Starts a new coding: nothing waiting, no pending run, decoder in rlData.
    void Reset();
    // Codes the first NumBytes bytes of InBuf (at most its length); true when
    // at least BufLeng coded bytes are waiting.
    bool Encode(const TBytes& InBuf, int NumBytes);
    // Decodes one coded byte; true when at least BufLeng bytes are waiting.
    bool Decode(std::uint8_t InByte);
    // When at least BufLeng bytes are waiting, moves the first BufLeng of them
    // to OutBuf (grown to BufLeng bytes when shorter); otherwise nothing.
    void GetResult(TBytes& OutBuf);
    // Appends the closing triple of the pending run (once per coding), then
    // hands out the waiting bytes, at most BufLeng; returns their number. Call
    // it again while it returns BufLeng.
    int Finish(TBytes& OutBuf);
    // Hands out the decoded bytes still waiting, at most BufLeng, without
    // appending anything; returns their number (0 when none is left).
    int FlushDecoded(TBytes& OutBuf);

private:
    void Append(std::uint8_t b);
    void AppendRun(std::uint8_t count, std::uint8_t value);
    void EncodeByte(std::uint8_t b);
    int TakeBlock(TBytes& OutBuf, int n);

    int FBufLeng = 0;
    TBytes FBuffer;
    int FBufPoi = 0;
    std::uint8_t FLeadInByte = 0xA5;
    TDecodeSt FDecodeSt = rlData;
    std::uint8_t FCount = 0;
    std::uint8_t FLastB = 0;
    bool FClosed = false; // the closing triple is written; more input reopens
};

// A byte ring buffer of Size slots holding at most Size - 1 bytes.
class TFifo : public TComponent {
    Q_OBJECT
public:
    // Size 256, empty.
    explicit TFifo(QObject* AOwner = nullptr);

    int Size() const { return FLength; }
    // A value above 0 that differs from Size becomes Size. The waiting bytes
    // are kept in order, the oldest ones first, as many as the new ring holds.
    void SetSize(int value);

    // False when full.
    bool PutByte(std::uint8_t InByte);
    // Drops the oldest byte when full, then stores; true when one was dropped.
    bool ForceByte(std::uint8_t InByte);
    // Puts a byte back in front of the oldest one; false (nothing) when full.
    bool LoadBack(std::uint8_t InByte);
    // False when empty.
    bool GetByte(std::uint8_t& OutByte);
    // The byte ix places behind the oldest (0 the oldest) without removing it;
    // false for ix outside 0..CountBytes - 1.
    bool SenseByte(int ix, std::uint8_t& OutByte) const;
    void Clear();
    int CountBytes() const;

private:
    int FInPoi = 0;
    int FOutPoi = 0;
    int FLength = 0;
    TBytes FData;
};

// Counts distinct strings in the order of their first appearance.
class TStringAccu : public TComponent {
    Q_OBJECT
public:
    explicit TStringAccu(QObject* AOwner = nullptr);

    int Size() const { return FSize; }
    void Clear();
    // Counts AString (compared exactly), appending it when it is new.
    void Add(const QString& AString);
    QString Elem(int ix) const { return GetString(ix); }
    int Count(int ix) const { return GetCount(ix); }
    // The ix-th distinct string; empty outside 1..Size.
    QString GetString(int ix) const;
    // How often the ix-th string was added; 0 outside 1..Size.
    int GetCount(int ix) const;

private:
    int FSize = 0;
    std::vector<QString> FStrArray;
    std::vector<std::int32_t> FCntArray;
};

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
