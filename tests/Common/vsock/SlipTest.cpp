/*
 * Tests a SLIP-style framing library whose frames start with 0xC0 and end with 0xC1, and which
 * escapes 0xC0, 0xDB and 0xC1 as 0xDB followed by 0xDC, 0xDD or 0xDE. Fixed vectors check the
 * whole-buffer encoder, the decoder and the size query. Further tests check capacity refusals,
 * in-place use, the receive accumulator that cuts frames out of a byte stream, and the streaming
 * encoder and decoder. A seeded random test requires every chunked path to match the whole-buffer
 * encoding.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "vsock_slip.h"
#include "vsock_types.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes encodeWhole(const Bytes& in)
{
    // Sized for the worst case, where every byte becomes two plus the two delimiters, so {C0 C0}
    // needs 6. Even empty input yields C0 C1, hence n >= 2.
    Bytes out(2 * in.size() + 2);
    const int32_t n = vsock_slip_encode(out.data(), static_cast<uint32_t>(out.size()), in.data(),
                                        static_cast<uint32_t>(in.size()));
    EXPECT_GE(n, 2);
    out.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return out;
}

struct GoldenCase
{
    Bytes plain;
    Bytes frame;
};

// Each frame includes both delimiters; the decoder below gets the frame without them.
const GoldenCase kGolden[] = {
    {{0x01, 0xC0, 0xDB, 0xC1}, {0xC0, 0x01, 0xDB, 0xDC, 0xDB, 0xDD, 0xDB, 0xDE, 0xC1}},
    {{}, {0xC0, 0xC1}},
    {{0x56, 0x53}, {0xC0, 0x56, 0x53, 0xC1}},
    {{0xDB, 0xDB}, {0xC0, 0xDB, 0xDD, 0xDB, 0xDD, 0xC1}},
    // The escape codes themselves travel as plain bytes.
    {{0xDC, 0xDD, 0xDE}, {0xC0, 0xDC, 0xDD, 0xDE, 0xC1}},
};

TEST(SlipTest, GoldenVectorsEncodeDecodeAndSize)
{
    for (const auto& g : kGolden) {
        EXPECT_EQ(encodeWhole(g.plain), g.frame);
        // Drops the start and end bytes and leaves one spare byte in the destination.
        Bytes body(g.frame.begin() + 1, g.frame.end() - 1);
        Bytes out(body.size() + 1);
        const int32_t n = vsock_slip_decode(out.data(), static_cast<uint32_t>(out.size()), body.data(),
                                            static_cast<uint32_t>(body.size()));
        ASSERT_EQ(n, static_cast<int32_t>(g.plain.size()));
        out.resize(n);
        EXPECT_EQ(out, g.plain);
        uint32_t size = 99;
        // The size query refuses empty input and sets size to 0. Otherwise it gives the full frame
        // length; for example, the 4 plain bytes of the first vector size to 9.
        if (g.plain.empty()) {
            EXPECT_EQ(vsock_slipGetEncodedSize(g.plain.data(), 0, 1, 1, &size), VSOCK_ERR_PARAM);
            EXPECT_EQ(size, 0u);
        } else {
            EXPECT_EQ(
                vsock_slipGetEncodedSize(g.plain.data(), static_cast<uint32_t>(g.plain.size()), 1, 1, &size),
                0);
            EXPECT_EQ(size, g.frame.size());
        }
    }
}

TEST(SlipTest, EncodeRespectsCapacity)
{
    // 0xAA marks bytes that a refused call must leave unchanged.
    uint8_t out[4] = {0xAA, 0xAA, 0xAA, 0xAA};
    EXPECT_EQ(vsock_slip_encode(out, 1, nullptr, 0), VSOCK_ERR_PARAM);
    EXPECT_EQ(out[0], 0xAA);
    // Room for n + 2 but not for the escapes: refused instead of overrunning.
    const uint8_t esc[2] = {0xC0, 0xC1};
    uint8_t small[5] = {0, 0, 0, 0, 0x77};
    // Both bytes need escapes, so the frame takes 2 + 2 + 2 = 6 bytes; capacity 4 is refused and
    // the sentinel at index 4 survives.
    EXPECT_EQ(vsock_slip_encode(small, 4, esc, 2), VSOCK_ERR_PARAM);
    EXPECT_EQ(small[4], 0x77);
    uint8_t fits[6];
    EXPECT_EQ(vsock_slip_encode(fits, 6, esc, 2), 6);
}

TEST(SlipTest, EncodeInPlaceFromUpperHalf)
{
    // The fixed seed keeps the rounds repeatable.
    std::mt19937 rng(7);
    for (int round = 0; round < 50; ++round) {
        const size_t n = 1 + rng() % 300;
        Bytes plain(n);
        for (auto& b : plain)
            b = static_cast<uint8_t>(rng() % 4 == 0 ? 0xC0 + rng() % 2 * 0x1B : rng());
        Bytes area(2 * n + 2);
        // The plain bytes sit in the upper half of a 2n + 2 area, and the encoder writes from the
        // start of that area.
        std::copy(plain.begin(), plain.end(), area.begin() + n);
        const int32_t len = vsock_slip_encode(area.data(), static_cast<uint32_t>(area.size()),
                                              area.data() + n, static_cast<uint32_t>(n));
        ASSERT_GT(len, 0);
        area.resize(len);
        EXPECT_EQ(area, encodeWhole(plain));
    }
}

TEST(SlipTest, DecodeRefusesMalformedEscapes)
{
    // Covers a lone escape, an escape at the end, an escape before a non-code byte and an escape
    // before a start byte.
    const Bytes bad[] = {{0xDB}, {0x01, 0xDB}, {0xDB, 0x00}, {0xDB, 0xC0}};
    for (const auto& b : bad) {
        uint8_t out[8];
        EXPECT_EQ(vsock_slip_decode(out, sizeof out, b.data(), static_cast<uint32_t>(b.size())),
                  VSOCK_ERR_PARAM);
    }
    // In place, and never past the given capacity.
    Bytes body = {0x01, 0xDB, 0xDC, 0x02};
    // 01 DB DC 02 decodes in the same buffer to 01 C0 02.
    EXPECT_EQ(vsock_slip_decode(body.data(), 4, body.data(), 4), 3);
    EXPECT_EQ(body[1], 0xC0);
    uint8_t two[2];
    EXPECT_EQ(vsock_slip_decode(two, 2, body.data(), 3), VSOCK_ERR_PARAM);
}

TEST(SlipTest, AccumulatorDropsNoiseAndPartialFrames)
{
    uint8_t buf[16];
    VSOCK_SLIP_RX rx;
    vsock_slip_rx_init(&rx, buf, sizeof buf);
    // 0x55 before any start byte is noise, C0 41 is cut off by the next C0, and C0 42 C1 is the
    // frame; 0x43 remains after it.
    const uint8_t in[] = {0x55, 0xC0, 0x41, 0xC0, 0x42, 0xC1, 0x43};
    uint32_t consumed = 0, len = 0;
    EXPECT_EQ(vsock_slip_rx_addData(&rx, in, sizeof in, &consumed, &len), 2);
    // Consumption stops right after the C1.
    EXPECT_EQ(consumed, 6u);
    EXPECT_EQ(len, 1u);
    EXPECT_EQ(buf[0], 0x42);
    // Untaken body: nothing more is consumed.
    EXPECT_EQ(vsock_slip_rx_addData(&rx, in + 6, 1, &consumed, &len), 2);
    EXPECT_EQ(consumed, 0u);
    uint8_t out[4];
    // A zero-size destination fails; the first real take returns the 1-byte frame, and the next
    // take finds none.
    EXPECT_EQ(vsock_slip_rx_getData(&rx, out, 0), VSOCK_ERR_FAIL);
    EXPECT_EQ(vsock_slip_rx_getData(&rx, out, sizeof out), 1);
    EXPECT_EQ(vsock_slip_rx_getData(&rx, out, sizeof out), VSOCK_ERR_FAIL);
    // Once the frame has been taken, the waiting byte is accepted.
    EXPECT_EQ(vsock_slip_rx_addData(&rx, in + 6, 1, &consumed, &len), 2);
    EXPECT_EQ(consumed, 1u);
}

TEST(SlipTest, AccumulatorDropsOverlongFrameAndRecovers)
{
    uint8_t buf[4];
    VSOCK_SLIP_RX rx;
    vsock_slip_rx_init(&rx, buf, sizeof buf);
    // C0 1 2 3 4 5 has five body bytes for a four-byte buffer, so the call drops it and returns 0
    // after 6 bytes, stopping before the next C0.
    const uint8_t in[] = {0xC0, 1, 2, 3, 4, 5, 0xC0, 0x01, 0xC1};
    uint32_t consumed = 0, len = 0;
    EXPECT_EQ(vsock_slip_rx_addData(&rx, in, sizeof in, &consumed, &len), 0);
    EXPECT_EQ(consumed, 6u);
    // The following C0 01 C1 is then received intact.
    EXPECT_EQ(vsock_slip_rx_addData(&rx, in + 6, 3, &consumed, &len), 2);
    EXPECT_EQ(consumed, 3u);
    EXPECT_EQ(len, 1u);
    EXPECT_EQ(buf[0], 0x01);
    // An empty frame completes with length 0 and does not block the next one.
    vsock_slip_rx_init(&rx, buf, sizeof buf);
    const uint8_t empty[] = {0xC0, 0xC1, 0xC0, 0x07, 0xC1};
    EXPECT_EQ(vsock_slip_rx_addData(&rx, empty, sizeof empty, &consumed, &len), 2);
    EXPECT_EQ(len, 0u);
    EXPECT_EQ(vsock_slip_rx_addData(&rx, empty + 2, 3, &consumed, &len), 2);
    EXPECT_EQ(len, 1u);
}

TEST(SlipTest, StreamingEncoderEdges)
{
    uint8_t out[8] = {};
    uint32_t consumed = 9;
    const uint8_t plain[] = {1, 2, 3};
    // With 3 output slots, C0, 01 and 02 are written, so only two input bytes are consumed.
    EXPECT_EQ(vsock_slip_encoder_input(out, 3, &consumed, plain, 3, 1, 0), 3);
    EXPECT_EQ(consumed, 2u);
    EXPECT_EQ(out[0], 0xC0);
    EXPECT_EQ(out[2], 2);

    // With no input but the end flag, only C1 is written, and consumed reads 1: the end byte is
    // counted as one extra.
    EXPECT_EQ(vsock_slip_encoder_input(out, 2, &consumed, plain, 0, 1, 1), 1);
    EXPECT_EQ(consumed, 1u);
    EXPECT_EQ(out[0], 0xC1);

    // An escape pair is never split across calls.
    const uint8_t esc[] = {0x01, 0xC0};
    // 01 takes the first slot; C0 needs DB DC and only one slot is left, so it waits for the next
    // call.
    EXPECT_EQ(vsock_slip_encoder_input(out, 2, &consumed, esc, 2, 0, 1), 1);
    EXPECT_EQ(consumed, 1u);

    // Zero capacity, a null consumed pointer and null input are all refused; afterwards consumed
    // reads 0.
    EXPECT_EQ(vsock_slip_encoder_input(out, 0, &consumed, plain, 3, 1, 1), VSOCK_ERR_PARAM);
    EXPECT_EQ(vsock_slip_encoder_input(out, 8, nullptr, plain, 3, 1, 1), VSOCK_ERR_PARAM);
    EXPECT_EQ(vsock_slip_encoder_input(out, 8, &consumed, nullptr, 0, 0, 0), VSOCK_ERR_PARAM);
    EXPECT_EQ(consumed, 0u);
}

TEST(SlipTest, StreamingDecoderEdges)
{
    uint8_t out[8];
    uint32_t consumed = 0;
    int32_t state = 0;
    const uint8_t ok[] = {0xC0, 0xDB, 0xDD, 0xC1};
    EXPECT_EQ(vsock_slip_decoder_input(out, sizeof out, &consumed, ok, 4, &state), 1);
    EXPECT_EQ(out[0], 0xDB);
    // State 2 after the call means the frame's end byte was reached.
    EXPECT_EQ(state, 2);
    EXPECT_EQ(consumed, 4u);

    state = 0;
    const uint8_t bad[] = {0xC0, 0xDB, 0x00};
    // The bad escape abandons the frame: nothing is written, the state goes back to 0, and only C0
    // DB are consumed.
    EXPECT_EQ(vsock_slip_decoder_input(out, sizeof out, &consumed, bad, 3, &state), 0);
    EXPECT_EQ(state, 0);
    EXPECT_EQ(consumed, 2u);

    // A start byte inside a frame abandons it and is left for the next frame.
    state = 0;
    const uint8_t restart[] = {0xC0, 0x01, 0xC0, 0x02, 0xC1};
    // Returns the single byte 01 and consumes only C0 01.
    EXPECT_EQ(vsock_slip_decoder_input(out, sizeof out, &consumed, restart, 5, &state), 1);
    EXPECT_EQ(consumed, 2u);
    EXPECT_EQ(state, 0);

    // Full destination: the end byte still completes the frame.
    state = 0;
    const uint8_t exact[] = {0xC0, 0x05, 0xC1};
    EXPECT_EQ(vsock_slip_decoder_input(out, 1, &consumed, exact, 3, &state), 1);
    EXPECT_EQ(state, 2);
    EXPECT_EQ(consumed, 3u);
}

// Streaming encoding in random output chunks and random input chunks gives
// exactly the whole-frame encoding; streaming decoding in random chunks gives
// the input back.
TEST(SlipTest, StreamingEqualsWholeFrameForRandomChunkings)
{
    std::mt19937 rng(12345);
    const uint8_t special[] = {0xC0, 0xC1, 0xDB, 0xDC, 0xDD, 0xDE};
    for (int round = 0; round < 2000; ++round) {
        // Up to 63 bytes, about a third of them taken from the delimiter and escape codes.
        Bytes plain(rng() % 64);
        for (auto& b : plain)
            b = rng() % 3 == 0 ? special[rng() % 6] : static_cast<uint8_t>(rng());
        const Bytes whole = encodeWhole(plain);

        Bytes streamed;
        size_t pos = 0;
        bool first = true;
        bool ended = false;
        // guard bounds the loop in case a call never reports the end.
        for (int guard = 0; !ended && guard < 10000; ++guard) {
            // Each call gets 1 to 5 bytes of output room.
            const uint32_t room = 1 + rng() % 5;
            // Hand over a random prefix of the remaining input; the end flag
            // only with the true remainder.
            const size_t remaining = plain.size() - pos;
            // At least one byte is given while input remains, and none once it is used up.
            const size_t give = remaining == 0 ? 0 : 1 + rng() % remaining;
            const bool last = give == remaining;
            uint8_t out[8];
            uint32_t consumed = 0;
            const int32_t w =
                vsock_slip_encoder_input(out, room, &consumed, plain.data() + pos,
                                         static_cast<uint32_t>(give), first ? 1u : 0u, last ? 1u : 0u);
            ASSERT_GE(w, 0);
            ASSERT_LE(static_cast<uint32_t>(w), room);
            streamed.insert(streamed.end(), out, out + w);
            // The start byte goes out with the first output, so later calls must not ask for it
            // again.
            if (w > 0)
                first = false;
            // consumed counts the end byte as one extra, so it is removed before pos advances.
            if (last && consumed == give + 1) {
                ended = true;
                consumed = static_cast<uint32_t>(give);
            }
            pos += consumed;
        }
        ASSERT_TRUE(ended);
        if (plain.empty())
            ASSERT_EQ(streamed, Bytes{0xC1}); // no start byte without input
        else
            ASSERT_EQ(streamed, whole);

        Bytes decoded;
        int32_t state = 0;
        size_t at = 0;
        // Stops as soon as the state reports a complete frame; each destination of 1 to 8 bytes
        // fits the 8-byte out array.
        while (at < whole.size() && state != 2) {
            const uint32_t piece = 1 + rng() % 6;
            const uint32_t n = static_cast<uint32_t>(std::min<size_t>(piece, whole.size() - at));
            uint8_t out[8];
            uint32_t consumed = 0;
            const int32_t w =
                vsock_slip_decoder_input(out, 1 + rng() % 8, &consumed, whole.data() + at, n, &state);
            ASSERT_GE(w, 0);
            decoded.insert(decoded.end(), out, out + w);
            at += consumed;
        }
        ASSERT_EQ(state, 2);
        ASSERT_EQ(at, whole.size());
        ASSERT_EQ(decoded, plain);

        // The accumulator cuts the same frame from a stream fed in pieces.
        uint8_t body[256];
        VSOCK_SLIP_RX rx;
        vsock_slip_rx_init(&rx, body, sizeof body);
        size_t fed = 0;
        uint32_t len = 0;
        int32_t st = 0;
        while (fed < whole.size() && st != 2) {
            const uint32_t n = static_cast<uint32_t>(std::min<size_t>(1 + rng() % 7, whole.size() - fed));
            uint32_t consumed = 0;
            st = vsock_slip_rx_addData(&rx, whole.data() + fed, n, &consumed, &len);
            fed += consumed;
        }
        ASSERT_EQ(st, 2);
        // The accumulator keeps the still-escaped body without its delimiters, and decoding it in
        // place gives the plain bytes back.
        const int32_t d = vsock_slip_decode(body, len, body, len);
        ASSERT_EQ(d, static_cast<int32_t>(plain.size()));
        ASSERT_TRUE(std::equal(plain.begin(), plain.end(), body));
    }
}

} // namespace
