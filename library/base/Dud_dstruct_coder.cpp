// Dud_dstruct: the run-length coder TRLEncoder, the byte ring TFifo and the
// string counter TStringAccu.

#include "Dud_dstruct.h"

#include <algorithm>
#include <new>

namespace {

QString NoMemory() {
    return QStringLiteral("not enough memory on heap");
}

} // namespace

// ===========================================================================
// TRLEncoder

TRLEncoder::TRLEncoder(QObject* AOwner) : TComponent(AOwner) {
    FBufLeng = 256;
    try {
        FBuffer.assign(4 * static_cast<std::size_t>(FBufLeng), 0);
    } catch (const std::bad_alloc&) {
        throw EDudDStructError(ComponentMessage(NoMemory()));
    }
}

void TRLEncoder::SetBufLeng(int value) {
    // A length below 1 could never hand out a block.
    if (value < 1 || value == FBufLeng)
        return;
    try {
        TBytes buffer(
            std::max(4 * static_cast<std::size_t>(value), static_cast<std::size_t>(FBufPoi)), 0);
        FBuffer = std::move(buffer);
    } catch (const std::bad_alloc&) {
        throw EDudDStructError(ComponentMessage(NoMemory()));
    }
    FBufLeng = value;
}

void TRLEncoder::Reset() {
    FBufPoi = 0;
    FCount = 0;
    FLastB = 0;
    FDecodeSt = rlData;
    FClosed = false;
}

// The working buffer grows when a caller feeds more than it was sized for, so
// that no input can write past its end.
void TRLEncoder::Append(std::uint8_t b) {
    if (static_cast<std::size_t>(FBufPoi) >= FBuffer.size())
        FBuffer.resize(std::max<std::size_t>(2 * FBuffer.size(), 16), 0);
    FBuffer[static_cast<std::size_t>(FBufPoi++)] = b;
}

void TRLEncoder::AppendRun(std::uint8_t count, std::uint8_t value) {
    Append(FLeadInByte);
    Append(count);
    Append(value);
}

void TRLEncoder::EncodeByte(std::uint8_t b) {
    if (FCount == 0) {
        FCount = 1;
        FLastB = b;
    } else if (b == FLastB) {
        if (++FCount == 255) {
            AppendRun(255, FLastB);
            FCount = 0;
        }
    } else {
        if (FCount <= 2 && FLastB != FLeadInByte) {
            for (int i = 0; i < FCount; ++i)
                Append(FLastB);
        } else {
            AppendRun(FCount, FLastB);
        }
        FCount = 1;
        FLastB = b;
    }
}

bool TRLEncoder::Encode(const TBytes& InBuf, int NumBytes) {
    const int n = std::min(NumBytes, static_cast<int>(InBuf.size()));
    if (n > 0)
        FClosed = false;
    for (int i = 0; i < n; ++i)
        EncodeByte(InBuf[static_cast<std::size_t>(i)]);
    return FBufPoi >= FBufLeng;
}

bool TRLEncoder::Decode(std::uint8_t InByte) {
    switch (FDecodeSt) {
    case rlData:
        if (InByte == FLeadInByte)
            FDecodeSt = rlLeadin;
        else
            Append(InByte);
        break;
    case rlLeadin:
        FCount = InByte;
        FDecodeSt = rlCnt;
        break;
    case rlCnt:
        for (int i = 0; i < FCount; ++i)
            Append(InByte);
        FCount = 0;
        FDecodeSt = rlData;
        break;
    }
    return FBufPoi >= FBufLeng;
}

// Moves the first n waiting bytes to OutBuf (grown when shorter) and the rest
// to the front of the working buffer.
int TRLEncoder::TakeBlock(TBytes& OutBuf, int n) {
    if (OutBuf.size() < static_cast<std::size_t>(n))
        OutBuf.resize(static_cast<std::size_t>(n), 0);
    std::copy_n(FBuffer.begin(), n, OutBuf.begin());
    std::copy(FBuffer.begin() + n, FBuffer.begin() + FBufPoi, FBuffer.begin());
    FBufPoi -= n;
    return n;
}

void TRLEncoder::GetResult(TBytes& OutBuf) {
    if (FBufPoi >= FBufLeng)
        TakeBlock(OutBuf, FBufLeng);
}

int TRLEncoder::Finish(TBytes& OutBuf) {
    // Only the first call writes the closing triple: a repeated one would add
    // three bytes per call and, for a BufLeng below 3, never let the caller's
    // loop end.
    if (!FClosed) {
        AppendRun(FCount, FLastB);
        FCount = 0;
        FClosed = true;
    }
    return TakeBlock(OutBuf, std::min(FBufPoi, FBufLeng));
}

int TRLEncoder::FlushDecoded(TBytes& OutBuf) {
    return TakeBlock(OutBuf, std::min(FBufPoi, FBufLeng));
}

// ===========================================================================
// TFifo

TFifo::TFifo(QObject* AOwner) : TComponent(AOwner) {
    try {
        FData.assign(256, 0);
    } catch (const std::bad_alloc&) {
        throw EDudDStructError(ComponentMessage(QStringLiteral("FIFO structure too large")));
    }
    FLength = 256;
}

void TFifo::SetSize(int value) {
    if (value <= 0 || value == FLength)
        return;
    // The waiting bytes move to the front of the new ring, so that no index
    // lies beyond it; a smaller ring keeps the oldest ones.
    TBytes data;
    try {
        data.assign(static_cast<std::size_t>(value), 0);
    } catch (const std::bad_alloc&) {
        throw EDudDStructError(ComponentMessage(QStringLiteral("FIFO structure too large")));
    }
    const int keep = std::min(CountBytes(), value - 1);
    for (int i = 0; i < keep; ++i)
        data[static_cast<std::size_t>(i)] =
            FData[static_cast<std::size_t>((FOutPoi + i) % FLength)];
    FData = std::move(data);
    FLength = value;
    FOutPoi = 0;
    FInPoi = keep;
}

bool TFifo::PutByte(std::uint8_t InByte) {
    const int next = (FInPoi + 1) % FLength;
    if (next == FOutPoi)
        return false;
    FData[static_cast<std::size_t>(FInPoi)] = InByte;
    FInPoi = next;
    return true;
}

bool TFifo::ForceByte(std::uint8_t InByte) {
    bool dropped = false;
    if ((FInPoi + 1) % FLength == FOutPoi) {
        FOutPoi = (FOutPoi + 1) % FLength;
        dropped = true;
    }
    PutByte(InByte);
    return dropped;
}

bool TFifo::LoadBack(std::uint8_t InByte) {
    if ((FInPoi + 1) % FLength == FOutPoi)
        return false;
    FOutPoi = FOutPoi == 0 ? FLength - 1 : FOutPoi - 1;
    FData[static_cast<std::size_t>(FOutPoi)] = InByte;
    return true;
}

bool TFifo::GetByte(std::uint8_t& OutByte) {
    if (FInPoi == FOutPoi)
        return false;
    OutByte = FData[static_cast<std::size_t>(FOutPoi)];
    FOutPoi = (FOutPoi + 1) % FLength;
    return true;
}

bool TFifo::SenseByte(int ix, std::uint8_t& OutByte) const {
    if (ix < 0 || ix >= CountBytes())
        return false;
    OutByte = FData[static_cast<std::size_t>((FOutPoi + ix) % FLength)];
    return true;
}

void TFifo::Clear() {
    FInPoi = 0;
    FOutPoi = 0;
}

int TFifo::CountBytes() const {
    const int n = FInPoi - FOutPoi;
    return n < 0 ? n + FLength : n;
}

// ===========================================================================
// TStringAccu

TStringAccu::TStringAccu(QObject* AOwner) : TComponent(AOwner) {}

void TStringAccu::Clear() {
    FSize = 0;
    FStrArray.clear();
    FCntArray.clear();
}

void TStringAccu::Add(const QString& AString) {
    const auto it = std::find(FStrArray.begin(), FStrArray.end(), AString);
    if (it != FStrArray.end()) {
        ++FCntArray[static_cast<std::size_t>(it - FStrArray.begin())];
        return;
    }
    FStrArray.push_back(AString);
    FCntArray.push_back(1);
    ++FSize;
}

QString TStringAccu::GetString(int ix) const {
    return ix >= 1 && ix <= FSize ? FStrArray[static_cast<std::size_t>(ix - 1)] : QString();
}

int TStringAccu::GetCount(int ix) const {
    return ix >= 1 && ix <= FSize ? FCntArray[static_cast<std::size_t>(ix - 1)] : 0;
}
