#pragma once
// Dud_dstruct: containers, string arrays, associative arrays, feature matrices,
// checksums (CRC-16, CRC-32, SHA-1) and the base-85 text encoding.
//
// Implementation by concern:
//   Dud_dstruct_bits.cpp      TBitFld, TByteMatrix
//   Dud_dstruct_coder.cpp     TRLEncoder, TFifo, TStringAccu
//   Dud_dstruct_featmat.cpp   TFeatureMatrix and its file
//   Dud_dstruct_assoc.cpp     TAssocArray and its XML element
//   Dud_dstruct_checksum.cpp  CRC, SHA-1, base 85

#include "Dud_base.h"
#include "Dud_variant.h"

#include <QIODevice>
#include <QString>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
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
// Feature matrix
// ===========================================================================

enum TFeatKind { fkUndefined, fkInteger, fkDouble, fkString, fkTriState };

// The description of one feature. FeatName holds at most 20 characters,
// Comment at most 60; GUIElem is the owner's and is neither saved nor loaded.
struct TFeatProps {
    std::int32_t FeatNum = 0;
    QString FeatName;
    TFeatKind FeatKind = fkUndefined;
    QString Comment;
    QString PresetValues;
    bool Sorted = false;
    void* GUIElem = nullptr;
};

// FeatNum 0, FeatName "undefined", fkUndefined, empty texts, not sorted, no
// GUIElem.
void ClearFeatProps(TFeatProps& FeatProps);

// The kinds' names, in TFeatKind order.
extern const QString FEATKINDIDS[5];

// A table of objects by features, indices from 1. Every value is held as text
// and checked against its feature's kind when set: fkInteger a decimal integer,
// fkDouble a floating-point number with '.' and an optional exponent,
// fkTriState "true" or "false" in any case, fkString anything; the empty text
// means unset. Reads outside the table give the empty text, 0 or tsUndefined;
// writes outside it do nothing. Refused values and kinds raise
// EDudDStructError with the component's message.
//
// The feature file: "#featdef N 1", six "i key value" lines per feature,
// "#featvals N M", one "f o value" line per non-empty value, "#featend".
class TFeatureMatrix : public TComponent {
    Q_OBJECT
public:
    explicit TFeatureMatrix(QObject* AOwner = nullptr);

    TNotifyEvent OnChange;

    // From a TFeatureMatrix: counts, descriptions, values and the OnChange
    // handler, without firing it. Any other source raises EConvertError.
    void Assign(const TPersistent* Source) override;

    int NFeatures() const { return FNFeats; }
    int NObjects() const { return FNObjs; }
    int GetNFeats() const { return FNFeats; }
    int GetNObjs() const { return FNObjs; }
    // Store the count (negative counts as 0) and resize keeping what fits:
    // new descriptions are zero records (FeatName empty, fkUndefined), new
    // values empty; then Changed.
    void SetNFeats(int a);
    void SetNObjs(int a);
    // Both counts at once; false, with counts and contents as they were and
    // no Changed, when the memory is not there.
    bool Resize(int NFeats, int NObjs);

    // No features and no objects, then Changed.
    void Clear();
    void Changed();

    // A copy of the description; outside 1..NFeatures a cleared record.
    TFeatProps FeatProps(int fix) const { return GetFeatProps(fix); }
    TFeatProps GetFeatProps(int fix) const;
    // Within 1..NFeatures, with FeatName and Comment cut to 20 and 60
    // characters; then Changed.
    void SetFeatProps(int fix, const TFeatProps& FeatProps);

    QString FeatVal(int fix, int obj) const { return GetFeatValStr(fix, obj); }
    // Raises "feature N is undefined" for an fkUndefined feature.
    QString GetFeatValStr(int fix, int obj) const;
    // Checks the text against the kind (the empty text is always taken) and
    // stores it unchanged; then Changed.
    void SetFeatValStr(int fix, int obj, const QString& FeatVal);

    // Whatever the kind the text must be a decimal integer ("feature is not
    // an integer"); one beyond 64 bits raises the conversion error.
    std::int64_t FeatValAsInt(int fix, int obj) const { return GetFeatValInt(fix, obj); }
    std::int64_t GetFeatValInt(int fix, int obj) const;
    // fkInteger, fkDouble and fkString only: the decimal text.
    void SetFeatValint(int fix, int obj, std::int64_t FeatVal);

    // Whatever the kind the text must start as a floating-point number;
    // trailing rubbish ("12abc") raises the conversion error.
    double FeatValAsDouble(int fix, int obj) const { return GetFeatValDouble(fix, obj); }
    double GetFeatValDouble(int fix, int obj) const;
    // fkDouble and fkString only: the shortest text that reads back as the
    // same double. An fkDouble feature refuses NaN and the infinities.
    void SetFeatValDouble(int fix, int obj, double FeatVal);

    // "true", "false" or empty, in any case.
    TTriState FeatValAsTriState(int fix, int obj) const { return GetFeatValTriState(fix, obj); }
    TTriState GetFeatValTriState(int fix, int obj) const;
    // fkTriState and fkString only: "true", "false" or the empty text.
    void SetFeatValTriState(int fix, int obj, TTriState FeatVal);

    // Every object of feature fix gets the value; false outside
    // 1..NFeatures. The text is checked as by SetFeatValStr except that
    // fkInteger and fkDouble refuse the empty text; the typed forms need
    // exactly the kind fkInteger, fkDouble or fkTriState.
    bool Fill(int fix, const QString& FeatVal);
    bool Fill(int fix, std::int64_t FeatVal);
    bool Fill(int fix, int FeatVal) { return Fill(fix, std::int64_t{FeatVal}); }
    bool Fill(int fix, double FeatVal);
    bool Fill(int fix, TTriState FeatVal);

    // The first feature whose FeatName equals Name without regard to the case
    // of A-Z, or whose FeatNum equals Num; -1 when none.
    int FindFeatName(const QString& Name) const;
    int FindFeatNum(int Num) const;

    // Defaults: "0" in fkInteger and fkDouble features, the empty text in the
    // others. ResetToDefault fires Changed once per object.
    void ResetToDefault();
    void ClearObject(int obj);
    void ClearFeature(int feat);
    // Both in 1..NObjects: the values of Source are copied to Target.
    void CopyObject(int Source, int Target);
    // obj in 1..NObjects: objects obj and after move up one place and obj is
    // cleared to the defaults.
    void InsertObject(int obj);
    void RemoveObject(int obj);
    // feat in 1..NFeatures + 1: features feat and after move up one place and
    // feat gets a cleared description and empty values.
    void InsertFeature(int feat);

    // The feature file. Save replaces the file only when it is complete;
    // errors of creating, writing and closing raise EInOutError.
    void Save(const QString& FName) const;
    void SaveToOpenFile(TTextFile& F) const;
    // -1 when the file does not exist, -2 when it holds neither "#featdef"
    // nor "#featvals", -3 when its reading failed; 0 when read. Errors of
    // opening and closing raise EInOutError.
    int Load(const QString& FName);
    // The status: 0 read, -1 nothing found, -2 reading failed (conversion or
    // input/output error, or counts larger than the file can describe).
    // Lines whose feature or object index lies outside the table are
    // skipped; an unknown kind name reads as fkUndefined.
    int LoadFromOpenFile(TTextFile& F);

protected:
    void AssignTo(TPersistent* Dest) const override;

private:
    bool Inside(int fix, int obj) const {
        return fix >= 1 && fix <= FNFeats && obj >= 1 && obj <= FNObjs;
    }
    QString& Cell(int fix, int obj) { return FFeatVals[fix - 1][obj - 1]; }
    const QString& Cell(int fix, int obj) const { return FFeatVals[fix - 1][obj - 1]; }
    TFeatKind KindOf(int fix) const { return FFeatProps[fix - 1].FeatKind; }
    [[noreturn]] void Fail(const QString& text) const;
    // Raises unless FeatVal fits the kind of feature fix.
    void CheckValue(int fix, const QString& FeatVal, bool AllowEmpty) const;
    QString DefaultValue(int fix) const;
    // False outside 1..NFeatures; raises "feature N " + Refusal unless the
    // feature is of Kind.
    bool FillableAs(int fix, TFeatKind Kind, const char* Refusal) const;
    // Every object of feature fix gets the value; then Changed.
    void FillFeature(int fix, const QString& FeatVal);
    void ResizeTables(int NFeats, int NObjs);

    int FNFeats = 0;
    int FNObjs = 0;
    std::vector<TFeatProps> FFeatProps;
    std::vector<std::vector<QString>> FFeatVals; // [feature][object]
};

// ===========================================================================
// Associative array
// ===========================================================================

// Text keys mapped to Variant values, in insertion order (until a Remove
// moves the last entry into the gap). Keys are compared without regard to the
// case of A-Z while IgnoreCase is true (the default), and Add then stores them
// in lower case. Lookups scan linearly; the key and value arrays grow by
// Granularity elements at a time.
class TAssocArray : public TComponent {
    Q_OBJECT
public:
    // DataID empty, no entries, Granularity 1024, IgnoreCase true, arrays of
    // 1024 elements.
    explicit TAssocArray(QObject* AOwner = nullptr);

    int NumEntries() const { return FNEntries; }
    // The allocated length of the key and value arrays.
    int Capacity() const { return static_cast<int>(FKeyArray.size()); }
    int Granularity() const { return FGranularity; }
    void SetGranularity(int value) { FGranularity = value; }
    bool IgnoreCase() const { return FIgnoreCase; }
    void SetIgnoreCase(bool value) { FIgnoreCase = value; }
    QString DataID() const { return FDataID; }
    void SetDataID(const QString& value) { FDataID = value; }

    // An entry with an equal key gets the value; otherwise a new entry is
    // appended.
    void Add(const QString& Key, const Variant& Value);
    // False when no entry has the key; otherwise the last entry takes the
    // removed one's place.
    bool Remove(const QString& Key);
    // No entries; arrays of Granularity elements.
    void Clear();

    // The value of the key; null when absent.
    Variant Resolve(const QString& Key) const;
    // Its text form; empty when absent or null.
    QString ResolveAsString(const QString& Key) const;
    // An integer or real type as a double; a text read as a number (exponent
    // allowed, '.' or ',' as separator) from its start; 0 otherwise.
    double ResolveAsNumber(const QString& Key) const;
    // An integer type's value (its low 32 bits); a text's leading decimal
    // integer; 0 otherwise (reals included).
    int ResolveAsInt(const QString& Key) const;

    // Entries from 1. Outside 1..NumEntries: the empty text, an empty UTF-16
    // text value; the setters do nothing there and store unchanged.
    QString Keys(int ix) const { return GetKeys(ix); }
    QString GetKeys(int ix) const;
    void SetKeys(int ix, const QString& v);
    Variant Values(int ix) const { return GetValues(ix); }
    Variant GetValues(int ix) const;
    void SetValues(int ix, const Variant& v);

    // One UTF-16 text entry per name=value pair (value quoted or up to the
    // next blank); returns the number of pairs added.
    int AddXMLAttributes(const QString& Attributes);

    // The "assocarray" element; keys, values and DataID are written with
    // their entities escaped.
    void WriteToXMLStream(QIODevice& OutStream, bool CreateHeader, const QString& DataID) const;
    // Reads the first "assocarray" element from the stream's position whose
    // identifier equals DataID without regard to case (any element when
    // DataID is empty). False when there is none, when its closing tag is
    // missing, or when it announces more entries than the stream can still
    // hold; conversion errors of the values pass out as EConvertError.
    bool ReadFromXMLStream(QIODevice& InStream, const QString& DataID);

private:
    // The index (from 0) of the entry with the key, or -1.
    int Find(const QString& Key) const;
    void Reallocate(qsizetype Length);

    int FNEntries = 0;
    std::vector<Variant> FDataArray;
    std::vector<QString> FKeyArray;
    int FGranularity = 1024;
    bool FIgnoreCase = true;
    QString FDataID;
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
// The CRC-32 of a file's bytes; 0 when the file cannot be opened or read (the file gate,
// RtlFileGate.h, opens it: a pipe or a device other than /dev/null is not opened).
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
// SHA-1 of a file; raises EInOutError when the file cannot be opened (through the file gate:
// a pipe or a device other than /dev/null is not opened).
TSHACode SHA1FromFile(const QString& fileName);
// The digest as 40 upper-case hexadecimal digits.
QString SHA1DigestToHex(const TSHACode& digest);

// ===========================================================================
// (end of checksums and encodings)
// ===========================================================================

// ===========================================================================
// String array
// ===========================================================================

class TTextFile;

// Lets a handler replace the text by which a cell is sorted: OutString starts
// as InString.
using TBeforeSortExchgEvent =
    std::function<void(TObject* Sender, const QString& InString, QString& OutString)>;

// One string pool: texts packed as a length byte and the characters; only
// positions 1..32767 are used.
using TStringPool = std::array<std::uint8_t, 32768>;

// The sort index of TStringArray: entry i (from 0) is the stored row (from 1)
// shown as displayed row i + 1. It remembers how far it has been written since
// its last Reset, so that a reset to the identity (after every resize) costs
// only the entries written, not the rows allocated: adding rows one at a time
// stays linear. Entries it grows by are the identity.
class TSortIndex {
public:
    std::size_t size() const { return FEntries.size(); }
    std::int32_t operator[](std::size_t i) const { return FEntries[i]; }
    std::int32_t& operator[](std::size_t i) {
        FWritten = std::max(FWritten, i + 1);
        return FEntries[i];
    }
    std::vector<std::int32_t>::const_iterator begin() const { return FEntries.begin(); }
    std::vector<std::int32_t>::const_iterator end() const { return FEntries.end(); }
    std::vector<std::int32_t>::iterator begin() {
        FWritten = FEntries.size();
        return FEntries.begin();
    }
    std::vector<std::int32_t>::iterator end() { return FEntries.end(); }
    void resize(std::size_t n) {
        const std::size_t old = FEntries.size();
        FEntries.resize(n);
        for (std::size_t i = old; i < n; ++i)
            FEntries[i] = static_cast<std::int32_t>(i + 1);
        FWritten = std::min(FWritten, n);
    }
    // Every entry back to the identity.
    void Reset() {
        for (std::size_t i = 0; i < FWritten; ++i)
            FEntries[i] = static_cast<std::int32_t>(i + 1);
        FWritten = 0;
    }

private:
    std::vector<std::int32_t> FEntries;
    std::size_t FWritten = 0; // entries from here on are the identity
};

// What a "strarray" element may announce whatever its length: empty cells are
// not written, so a short element may stand for a large array. Beyond these
// allowances every column, and every cell (columns 0 to NrOfColumns times the
// rows), needs a byte of the file, so a file costs at most a fixed multiple of
// its bytes plus a constant (a cell reference takes 4 bytes: 32 MiB).
constexpr long long StrArrayXmlColumnAllowance = 65536;
constexpr long long StrArrayXmlCellAllowance = 8388608;

// A two-dimensional table of short 8-bit (Latin-1) texts: columns 0 to
// NrOfColumns (column 0 has no column attribute), rows 1 to NrOfRows. A cell
// is a 32-bit reference (0: empty; otherwise pool number * 65536 + position,
// both from 1) to its text in a 32768-byte pool. A text of L characters
// (L <= 255, longer ones are cut) takes L + 1 bytes; a shorter text reuses its
// cell's place, a longer one is appended, and space is reclaimed only by
// GarbageCollection. A sort index maps every displayed row to its stored row;
// every access by row goes through it. Cells, rows and columns out of range
// read as empty, 0 or -1, and writes there do nothing. Errors raise
// EDudDStructError "Class TStringArray: ...".
class TStringArray : public TComponent {
    Q_OBJECT
public:
    // 1 column, 1 row, AllocRowsBy 10, one pool. Raises "failed to initialize
    // (out of memory)" when the tables cannot be allocated.
    explicit TStringArray(QObject* AOwner = nullptr);
    ~TStringArray() override;

    TNotifyEvent OnChange;
    TBeforeSortExchgEvent OnBeforeSortExchange;
    TOnPercentDoneEvent OnPercentDone;

    // From a TStringArray: sizes, allocation, pools, cells, sort index,
    // attributes and the three handlers, without OnChange.
    void Assign(const TPersistent* Source) override;

    int NrOfColumns() const { return FNCol; }
    int NrOfRows() const { return FNRow; }
    void SetNrCols(int Nc) { Resize(Nc, FNRow); }
    void SetNrRows(int Nr) { Resize(FNCol, Nr); }
    void SetNrOfColumns(int Nc) { SetNrCols(Nc); }
    void SetNrOfRows(int Nr) { SetNrRows(Nr); }
    // Rows are allocated in multiples of it (any value is stored; below 1
    // counts as 1).
    int AllocRowsBy() const { return FAllocRowsBy; }
    void SetAllocRowsBy(int value) { FAllocRowsBy = value; }
    // Number of string pools.
    int NumBuffers() const { return FNumPoolAddr; }

    QString Elem(int c, int r) const { return GetString(c, r); }
    QString GetString(int c, int r) const;
    // Stores the text (Latin-1, cut to 255 characters) and fires OnChange.
    void SetString(int c, int r, const QString& s);
    double AsNumber(int c, int r) const { return GetAsNumber(c, r); }
    int AsInteger(int c, int r) const { return GetAsInteger(c, r); }
    // The text without leading and trailing blanks, commas read as points;
    // empty: 0. Raises "invalid numeric string: [c,r]: text" otherwise.
    double GetAsNumber(int c, int r) const;
    // GetAsNumber held in +-2147483647, rounded half to even.
    int GetAsInteger(int c, int r) const;

    std::uint8_t RowAttrib(int r) const { return GetRowAttrib(r); }
    std::uint8_t GetRowAttrib(int r) const;
    void SetRowAttrib(int r, std::uint8_t b);
    std::uint8_t ColAttrib(int c) const { return GetColAttrib(c); }
    std::uint8_t GetColAttrib(int c) const;
    void SetColAttrib(int c, std::uint8_t b);

    // The stored row shown as displayed row ix; -1 outside 1..NrOfRows.
    int SortOrder(int ix) const { return GetSortOrder(ix); }
    int GetSortOrder(int ix) const;
    // Displayed row ix shows stored row position, both in 1..NrOfRows; the
    // index is not checked to stay a permutation; no OnChange.
    void SetSortOrder(int ix, int position);

    // Same size: true, nothing changes. Nc or Nr below 1: false. Otherwise
    // the cells inside both sizes stay, added ones are empty, the stored
    // order is shown and OnChange fires; false (the array as it was) when
    // memory runs out.
    bool Resize(int Nc, int Nr);
    // NrOfRows + 1; returns the new NrOfRows.
    int AddRow();
    // Every cell empty, stored order, attributes 0, one pool; size kept; no
    // OnChange.
    void Clear();
    // Every cell of columns 0..NrOfColumns set to s (an empty s: Clear).
    void Fill(const QString& s);
    // Every cell of the column (rows 1..NrOfRows) empty or blanks only.
    bool ColumnEmpty(int ACol) const;
    // Every cell of columns 1..NrOfColumns in displayed row ARow empty or
    // blanks only.
    bool RowEmpty(int ARow) const;

    // The first cell containing FindStr (an empty one matches nothing), rows
    // in displayed order, then columns. ColLow or ColHigh -1: all columns;
    // RowLow and RowHigh -1: all rows; bounds are clamped and put in order.
    // MatchCase false folds A-Z. Col and Row are set only when found.
    bool FindCell(const QString& FindStr, bool MatchCase, int ColLow, int ColHigh, int RowLow,
                  int RowHigh, int& Col, int& Row) const;
    // As FindCell, for a cell equal to FindStr.
    bool FindCellExact(const QString& FindStr, bool MatchCase, int ColLow, int ColHigh, int RowLow,
                       int RowHigh, int& Col, int& Row) const;
    // Binary search of a column sorted ascending or descending by character
    // codes; found: Row is the first of equal cells. Not found: Row is the
    // last row compared.
    bool FindCellInSortedColumn(const QString& FindStr, bool MatchCase, int ColIx, int RowLow,
                                int RowHigh, bool ColIsAscending, int& Row) const;

    // Sorts the view (only the sort index changes) by column Col, ties by
    // column ColSec when it is 1 or more; keys are the texts passed through
    // BeforeSortExchange, A-Z folded, compared by character codes. Reports
    // OnPercentDone from 0 to 100 and fires OnChange.
    void Sort(int Col, int ColSec, bool Ascending);
    // OutString := InString, then OnBeforeSortExchange.
    void BeforeSortExchange(const QString& InString, QString& OutString);
    // Shows the stored order; OnChange.
    void UnSort();
    // Makes the stored order the displayed one; a stored row shown twice gets
    // its own copies of the texts. No OnChange.
    void CommitSorting();
    // An empty row becomes displayed row r (1..NrOfRows); the others keep
    // their displayed order. OnChange.
    void InsertRow(int r);
    // Removes displayed row r (a single row is emptied instead). OnChange.
    void RemoveRow(int r);
    // Texts of columns 0..NrOfColumns and the attribute of displayed row
    // Source into displayed row Target.
    void CopyRow(int Source, int Target);
    // Packs every pool; texts do not move between pools.
    void GarbageCollection();
    void Changed();

    // The "strarray" element. The writers and readers let EInOutError pass;
    // the readers report a missing element, a missing "</strarray>" or a size
    // beyond what the file can announce (see StrArrayXmlCellAllowance) by
    // false. SaveAsXMLFile replaces the file only when it is complete. The
    // writers raise EDudDStructError before writing anything (SaveAsXMLFile
    // keeps the old file) when the element would be too short for the array's
    // size to be believed.
    void WriteToOpenXMLFile(TTextFile& F, bool CreateHeader, const QString& DataID) const;
    void SaveAsXMLFile(const QString& FName, const QString& DataID) const;
    bool ReadFromOpenXMLFile(TTextFile& F, const QString& DataID);
    bool LoadFromXMLFile(const QString& FName, const QString& DataID);

protected:
    void AssignTo(TPersistent* Dest) const override;
    // FindCell and FindCellExact: Exact selects the comparison.
    bool FindCellIntern(const QString& FindStr, bool MatchCase, int ColLow, int ColHigh, int RowLow,
                        int RowHigh, int& Col, int& Row, bool Exact) const;

private:
    bool InsideCell(int c, int r) const { return c >= 0 && c <= FNCol && r >= 1 && r <= FNRow; }
    // The stored row (from 0) of displayed row r.
    std::size_t Stored(int r) const { return std::size_t(FSortIx[std::size_t(r - 1)] - 1); }
    // The bytes of the text a reference names (empty for 0).
    QByteArrayView TextOf(std::uint32_t ref) const;
    // Stores text into the cell whose reference is ref.
    void StoreText(std::uint32_t& ref, QByteArrayView text);
    // A new place for a text of len characters in the first pool with room
    // (a new pool when none has); its reference.
    std::uint32_t NewPlace(int len);
    void RebuildRoomTree();
    void UpdateRoom(std::size_t p);
    // Rebuilds the tables for Nc columns and Nr rows (stored order shown);
    // false, nothing changed, when memory runs out.
    bool Reallocate(int Nc, int Nr);
    // Raises EDudDStructError, naming the element and ending with NotWritten,
    // when the element that the writers would write is too short for its size.
    void CheckXMLElementSize(bool CreateHeader, const QString& DataID,
                             const QString& NotWritten) const;
    // The lines of the "strarray" element, each handed to Line.
    void WriteXMLLines(const std::function<void(const QString&)>& Line, bool CreateHeader,
                       const QString& DataID) const;
    void ResetSortIndex();
    void ResetPools();

    int FNCol = 0;
    int FNRow = 0;
    int FAllocRowsBy = 10;
    int FRAllocated = 0;
    int FNumPoolAddr = 0;
    std::vector<std::int32_t> FFirstFree;              // per pool
    std::vector<std::vector<std::uint32_t>> FPoiArray; // [column][stored row - 1]
    TSortIndex FSortIx;                                // [displayed row - 1]: stored row
    std::vector<std::unique_ptr<TStringPool>> FStgPool;
    std::vector<std::uint8_t> FRowAttrib; // [stored row - 1]
    std::vector<std::uint8_t> FColAttrib; // [column - 1]
    // The free room of every pool (32768 - FirstFree) at the leaves of a
    // binary tree whose inner nodes hold the larger room of their children.
    std::vector<std::int32_t> FRoomTree;
};

// ===========================================================================
// Combinations, permutations and nearest values
// ===========================================================================

// Element 0: the length m; elements 1..m: the items, each 1..255.
using TCombination = std::array<std::uint8_t, 256>;

// The next k-element subset of 1..n in lexicographic order (k = Comb[0]); false,
// Comb unchanged, after the last one, and for input outside 1 <= k <= n <= 255
// with an increasing sequence of items in 1..n.
bool NextCombination(TCombination& Comb, int n);
// The next ordering of 1..m (m = P[0]): 1 walks from the front to the back one
// exchange at a time, then the ordering of 2..m before it advances and 1
// returns to the front. False, P unchanged, after the last one and for input
// that is not a permutation of 1..m with m >= 1.
bool NextPermutation(TCombination& P);
// Index (from 0) of the first element nearest x; -1 for an empty array.
int IndexOfNearestArrayValue(double x, const TDoubleArray& Data);
int IndexOfNearestArrayValue(int x, const TIntArray& Data);
