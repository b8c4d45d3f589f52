#include "Dud_dstruct.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {

constexpr std::uint8_t L = 0xA5;

// Encodes data in blocks of the coder's BufLeng and returns the whole coding.
TBytes EncodeAll(TRLEncoder& rl, const TBytes& data, int chunk = 7) {
    TBytes out, block;
    for (std::size_t pos = 0; pos < data.size(); pos += static_cast<std::size_t>(chunk)) {
        const TBytes part(data.begin() + static_cast<std::ptrdiff_t>(pos),
                          data.begin() + static_cast<std::ptrdiff_t>(std::min(
                                             data.size(), pos + static_cast<std::size_t>(chunk))));
        bool ready = rl.Encode(part, static_cast<int>(part.size()));
        while (ready) {
            rl.GetResult(block);
            out.insert(out.end(), block.begin(), block.begin() + rl.BufLeng());
            ready = rl.Encode(TBytes{}, 0);
        }
    }
    for (;;) {
        const int n = rl.Finish(block);
        out.insert(out.end(), block.begin(), block.begin() + n);
        if (n < rl.BufLeng())
            break;
    }
    return out;
}

TBytes DecodeAll(TRLEncoder& rl, const TBytes& coded) {
    TBytes out, block;
    for (const std::uint8_t b : coded)
        if (rl.Decode(b)) {
            rl.GetResult(block);
            out.insert(out.end(), block.begin(), block.begin() + rl.BufLeng());
        }
    for (int n; (n = rl.FlushDecoded(block)) > 0;)
        out.insert(out.end(), block.begin(), block.begin() + n);
    return out;
}

TBytes Repeated(int n, std::uint8_t b) {
    return TBytes(static_cast<std::size_t>(n), b);
}

TBytes Cat(std::initializer_list<TBytes> parts) {
    TBytes all;
    for (const auto& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

} // namespace

TEST(TRLEncoder, EncodesWorkedExamples) {
    const std::uint8_t A = 'A', B = 'B';
    struct Case {
        TBytes input, coded;
    };
    const Case cases[] = {
        {{A, A, A, A, B}, {L, 4, A, L, 1, B}},
        {{A, B}, {A, L, 1, B}},
        {{A, A, B}, {A, A, L, 1, B}},
        {{L}, {L, 1, L}},
        {{L, L, A}, {L, 2, L, L, 1, A}},
        {{}, {L, 0, 0}},
        {Repeated(300, A), {L, 255, A, L, 45, A}},
        {Cat({Repeated(256, A), {B}}), {L, 255, A, A, L, 1, B}},
        {Repeated(255, A), {L, 255, A, L, 0, A}},
    };
    for (const auto& c : cases) {
        TRLEncoder rl;
        EXPECT_EQ(EncodeAll(rl, c.input), c.coded) << "input of " << c.input.size() << " bytes";
    }
}

TEST(TRLEncoder, BlocksAndRoundTrip) {
    TBytes data;
    for (int i = 0; i < 2000; ++i)
        data.push_back(static_cast<std::uint8_t>((i / 9) % 3 == 0 ? L : (i * 7919) % 251));
    data.insert(data.end(), 700, 3);
    for (int bufLeng : {1, 16, 256}) {
        TRLEncoder enc;
        enc.SetBufLeng(bufLeng);
        const TBytes coded = EncodeAll(enc, data, 5);
        TRLEncoder dec;
        dec.SetBufLeng(bufLeng);
        EXPECT_EQ(DecodeAll(dec, coded), data) << "BufLeng " << bufLeng;
    }
    // A closing triple of count 0 decodes to nothing.
    TRLEncoder dec;
    EXPECT_TRUE(DecodeAll(dec, {L, 0, 'x'}).empty());
}

TEST(TRLEncoder, BlockHandOutAndReset) {
    TRLEncoder rl;
    EXPECT_EQ(rl.BufLeng(), 256);
    rl.SetBufLeng(0);
    EXPECT_EQ(rl.BufLeng(), 256);
    rl.SetBufLeng(4);
    TBytes out;
    EXPECT_FALSE(rl.Encode({1, 2, 3}, 3));
    rl.GetResult(out); // fewer than BufLeng waiting: nothing
    EXPECT_TRUE(out.empty());
    EXPECT_TRUE(rl.Encode({4, 5}, 5)); // a count past the array reads only the array
    rl.GetResult(out);
    EXPECT_EQ(out, (TBytes{1, 2, 3, 4}));
    rl.Reset();
    EXPECT_EQ(rl.Finish(out), 3);
    EXPECT_EQ(TBytes(out.begin(), out.begin() + 3), (TBytes{L, 0, 0}));
}

TEST(TFifo, RingBehaviour) {
    TFifo f;
    EXPECT_EQ(f.Size(), 256);
    std::uint8_t b = 0;
    EXPECT_FALSE(f.GetByte(b));
    for (int i = 0; i < 255; ++i)
        ASSERT_TRUE(f.PutByte(static_cast<std::uint8_t>(i)));
    EXPECT_FALSE(f.PutByte(99));
    EXPECT_FALSE(f.LoadBack(99));
    EXPECT_TRUE(f.ForceByte(200));
    EXPECT_EQ(f.CountBytes(), 255);
    EXPECT_TRUE(f.SenseByte(0, b));
    EXPECT_EQ(b, 1);
    EXPECT_TRUE(f.SenseByte(254, b));
    EXPECT_EQ(b, 200);
    EXPECT_FALSE(f.SenseByte(255, b));
    EXPECT_FALSE(f.SenseByte(-1, b));
    EXPECT_TRUE(f.GetByte(b));
    EXPECT_EQ(b, 1);
    EXPECT_FALSE(f.ForceByte(201));
    EXPECT_TRUE(f.GetByte(b));
    EXPECT_EQ(b, 2);
    EXPECT_TRUE(f.LoadBack(b));
    EXPECT_TRUE(f.GetByte(b));
    EXPECT_EQ(b, 2);
    f.Clear();
    EXPECT_EQ(f.CountBytes(), 0);
    EXPECT_TRUE(f.LoadBack(7)); // steps back from index 0 to the last slot
    EXPECT_EQ(f.CountBytes(), 1);
    EXPECT_TRUE(f.GetByte(b));
    EXPECT_EQ(b, 7);
}

TEST(TFifo, ResizeKeepsWaitingBytesInOrder) {
    TFifo f;
    f.SetSize(4);
    for (std::uint8_t i = 1; i <= 5; ++i)
        f.ForceByte(i);
    // Wrapped around: 3, 4, 5 waiting.
    f.SetSize(0);
    EXPECT_EQ(f.Size(), 4);
    f.SetSize(10);
    EXPECT_EQ(f.CountBytes(), 3);
    f.PutByte(6);
    f.SetSize(3);
    std::uint8_t b = 0;
    TBytes got;
    while (f.GetByte(b))
        got.push_back(b);
    EXPECT_EQ(got, (TBytes{3, 4}));
}

TEST(TStringAccu, CountsDistinctStrings) {
    TStringAccu acc;
    EXPECT_EQ(acc.Size(), 0);
    for (const char* s : {"a", "b", "a", "A"})
        acc.Add(QString::fromLatin1(s));
    EXPECT_EQ(acc.Size(), 3);
    const QString elems[] = {"a", "b", "A"};
    const int counts[] = {2, 1, 1};
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(acc.Elem(i), elems[i - 1]);
        EXPECT_EQ(acc.Count(i), counts[i - 1]);
    }
    EXPECT_EQ(acc.GetString(0), QString());
    EXPECT_EQ(acc.GetCount(4), 0);
    acc.Clear();
    EXPECT_EQ(acc.Size(), 0);
    EXPECT_EQ(acc.Elem(1), QString());
}
