/*
 * Frames bytes for the remote link in a SLIP style: a frame is VSOCK_SLIP_START, the body, then
 * VSOCK_SLIP_END, and any of the three special bytes in the body goes out as VSOCK_SLIP_ESC plus a
 * code. Whole-buffer encode and decode work in one call. The VSOCK_SLIP_RX receiver cuts frames
 * out of a byte stream into a caller buffer and holds each finished body until
 * vsock_slip_rx_getData copies it out; only then does it take more input. The chunked encoder and
 * decoder steps carry their position between calls through consumed counts and a state value.
 */
#include "vsock_slip.h"

#include <cstring>

#include "vsock_types.h"

namespace {

inline bool needsEscape(uint8_t c)
{
    return c == VSOCK_SLIP_START || c == VSOCK_SLIP_END || c == VSOCK_SLIP_ESC;
}

inline uint8_t escapeCode(uint8_t c)
{
    return c == VSOCK_SLIP_START ? VSOCK_SLIP_ESC_START
           : c == VSOCK_SLIP_END ? VSOCK_SLIP_ESC_END
                                 : VSOCK_SLIP_ESC_ESC;
}

// Returns the unescaped byte for the code after 0xDB, or -1 when malformed.
inline int unescape(uint8_t code)
{
    switch (code) {
    case VSOCK_SLIP_ESC_START:
        return VSOCK_SLIP_START;
    case VSOCK_SLIP_ESC_ESC:
        return VSOCK_SLIP_ESC;
    case VSOCK_SLIP_ESC_END:
        return VSOCK_SLIP_END;
    default:
        return -1;
    }
}

// Counts body bytes after escaping, without framing bytes; for example the body {0x41,
// VSOCK_SLIP_END} gives 1 + 2 = 3.
uint32_t encodedBodySize(const uint8_t* src, uint32_t n)
{
    uint32_t size = 0;
    for (uint32_t i = 0; i < n; ++i)
        size += needsEscape(src[i]) ? 2u : 1u;
    return size;
}

} // namespace

int32_t vsock_slip_encode(uint8_t* dst, uint32_t capacity, const uint8_t* src, uint32_t n)
{
    if (dst == nullptr || (src == nullptr && n != 0))
        return VSOCK_ERR_PARAM;
    // n + 2 is the smallest possible frame, a body with no escapes; the sum is done in 64 bits so
    // that n near UINT32_MAX cannot wrap.
    if (static_cast<uint64_t>(capacity) < static_cast<uint64_t>(n) + 2)
        return VSOCK_ERR_PARAM;
    // Below the worst case (2n + 2) the exact size decides, so a frame never
    // runs past the room it was given.
    if (static_cast<uint64_t>(capacity) < 2ull * n + 2 &&
        static_cast<uint64_t>(encodedBodySize(src, n)) + 2 > capacity)
        return VSOCK_ERR_PARAM;

    uint32_t w = 0;
    dst[w++] = VSOCK_SLIP_START;
    // Example: the body {0x41, VSOCK_SLIP_ESC} writes START, 0x41, ESC, VSOCK_SLIP_ESC_ESC, END,
    // and the call returns 5.
    for (uint32_t i = 0; i < n; ++i) {
        // Read before writing: in-place encoding never overtakes unread bytes.
        const uint8_t c = src[i];
        if (needsEscape(c)) {
            dst[w++] = VSOCK_SLIP_ESC;
            dst[w++] = escapeCode(c);
        } else {
            dst[w++] = c;
        }
    }
    dst[w++] = VSOCK_SLIP_END;
    return static_cast<int32_t>(w);
}

// Decodes a body without framing bytes: a start or end byte in src is copied as plain data. An
// escape as the last input byte, or an unknown code after it, fails the whole call.
int32_t vsock_slip_decode(uint8_t* dst, uint32_t capacity, const uint8_t* src, uint32_t n)
{
    if (dst == nullptr || (src == nullptr && n != 0))
        return VSOCK_ERR_PARAM;
    uint32_t w = 0;
    for (uint32_t i = 0; i < n; ++i) {
        int c = src[i];
        if (c == VSOCK_SLIP_ESC) {
            if (i + 1 >= n)
                return VSOCK_ERR_PARAM;
            c = unescape(src[++i]);
            if (c < 0)
                return VSOCK_ERR_PARAM;
        }
        // The output is never longer than the input, so a capacity of n always suffices.
        if (w >= capacity)
            return VSOCK_ERR_PARAM;
        dst[w++] = static_cast<uint8_t>(c);
    }
    return static_cast<int32_t>(w);
}

int32_t vsock_slip_rx_init(VSOCK_SLIP_RX* rx, uint8_t* buffer, uint32_t capacity)
{
    if (rx == nullptr)
        return VSOCK_ERR_PARAM;
    rx->state = VSOCK_SLIP_WAIT;
    rx->start = buffer;
    // With no buffer the capacity is zero, so the first body byte of any frame overflows and that
    // frame is dropped.
    rx->capacity = buffer != nullptr ? capacity : 0;
    rx->wp = buffer;
    return VSOCK_OK;
}

// Returns the receiver state. consumed tells how much input was used; for example {START, 0x41,
// END, START} returns COMPLETE with consumed 3 and frameLength 1, and the trailing START must be
// passed in again.
int32_t vsock_slip_rx_addData(VSOCK_SLIP_RX* rx, const uint8_t* bytes, uint32_t n, uint32_t* consumed,
                              uint32_t* frameLength)
{
    uint32_t dummyConsumed = 0;
    uint32_t dummyLength = 0;
    if (consumed == nullptr)
        consumed = &dummyConsumed;
    if (frameLength == nullptr)
        frameLength = &dummyLength;
    *consumed = 0;
    *frameLength = 0;
    if (rx == nullptr)
        return VSOCK_ERR_PARAM;

    // A completed body not taken yet blocks further input.
    if (rx->state == VSOCK_SLIP_COMPLETE && rx->wp != rx->start) {
        *frameLength = static_cast<uint32_t>(rx->wp - rx->start);
        return VSOCK_SLIP_COMPLETE;
    }
    if (bytes == nullptr)
        n = 0;

    for (uint32_t i = 0; i < n; ++i) {
        const uint8_t c = bytes[i];
        // Outside a frame, every byte except START is skipped, so noise between frames is ignored.
        if (rx->state != VSOCK_SLIP_INSIDE) {
            if (c == VSOCK_SLIP_START) {
                rx->state = VSOCK_SLIP_INSIDE;
                rx->wp = rx->start;
            }
            continue;
        }
        if (c == VSOCK_SLIP_START) {
            rx->wp = rx->start; // a new frame begins; the partial one is dropped
        } else if (c == VSOCK_SLIP_END) {
            rx->state = VSOCK_SLIP_COMPLETE;
            *consumed = i + 1;
            *frameLength = static_cast<uint32_t>(rx->wp - rx->start);
            return VSOCK_SLIP_COMPLETE;
        } else if (static_cast<uint32_t>(rx->wp - rx->start) >= rx->capacity) {
            // Over-long frame: dropped; the caller goes on with the rest.
            rx->state = VSOCK_SLIP_WAIT;
            rx->wp = rx->start;
            *consumed = i + 1;
            return VSOCK_SLIP_WAIT;
        } else {
            *rx->wp++ = c;
        }
    }
    *consumed = n;
    // Input ran out: the bytes collected so far stay in the buffer for the next call.
    return rx->state;
}

uint32_t vsock_slip_rx_getDataSize(const VSOCK_SLIP_RX* rx)
{
    return rx != nullptr ? static_cast<uint32_t>(rx->wp - rx->start) : 0;
}

// Copies the finished body and rewinds wp, which lets addData take input again; the state stays
// COMPLETE, so the next call looks for a start byte. An empty body is never delivered.
int32_t vsock_slip_rx_getData(VSOCK_SLIP_RX* rx, uint8_t* dst, uint32_t capacity)
{
    if (rx == nullptr || dst == nullptr || rx->state != VSOCK_SLIP_COMPLETE)
        return VSOCK_ERR_FAIL;
    const uint32_t size = static_cast<uint32_t>(rx->wp - rx->start);
    if (size == 0 || capacity < size)
        return VSOCK_ERR_FAIL;
    std::memcpy(dst, rx->start, size);
    rx->wp = rx->start;
    return static_cast<int32_t>(size);
}

// Encodes as much of src as fits. consumed counts the source bytes taken plus one when the end
// byte was written, so consumed == n + 1 means the frame is closed; the start byte is not counted.
int32_t vsock_slip_encoder_input(uint8_t* dst, uint32_t capacity, uint32_t* consumed, const uint8_t* src,
                                 uint32_t n, uint32_t startFlag, uint32_t endFlag)
{
    if (consumed != nullptr)
        *consumed = 0;
    if (capacity == 0 || dst == nullptr || consumed == nullptr)
        return VSOCK_ERR_PARAM;
    if (!startFlag && !endFlag && (src == nullptr || n == 0))
        return VSOCK_ERR_PARAM;
    if (src == nullptr && n != 0)
        return VSOCK_ERR_PARAM;

    uint32_t w = 0;
    uint32_t used = 0;
    // The start byte is written only when there is body to follow; with n == 0 only an end byte
    // can be written.
    if (n > 0 && startFlag)
        dst[w++] = VSOCK_SLIP_START; // capacity >= 1 here
    while (used < n) {
        const uint8_t c = src[used];
        const uint32_t need = needsEscape(c) ? 2u : 1u;
        // An escaped pair is never split across calls: a byte that does not fit is left for the
        // next call.
        if (capacity - w < need)
            break;
        if (need == 2) {
            dst[w++] = VSOCK_SLIP_ESC;
            dst[w++] = escapeCode(c);
        } else {
            dst[w++] = c;
        }
        ++used;
    }
    uint32_t count = used;
    // The end byte is written only after the whole body fits and room remains; otherwise the
    // caller calls again with the rest and endFlag.
    if (endFlag && used == n && w < capacity) {
        dst[w++] = VSOCK_SLIP_END;
        ++count;
    }
    *consumed = count;
    return static_cast<int32_t>(w);
}

// Chunked decoder: *state carries WAIT, INSIDE or AFTER_ESC between calls. It returns the bytes
// written, consumed tells where to resume, and *state becomes COMPLETE when a frame closes.
int32_t vsock_slip_decoder_input(uint8_t* dst, uint32_t capacity, uint32_t* consumed, const uint8_t* src,
                                 uint32_t n, int32_t* state)
{
    if (consumed != nullptr)
        *consumed = 0;
    if (consumed == nullptr || state == nullptr || (src == nullptr && n != 0) ||
        (dst == nullptr && capacity != 0))
        return VSOCK_ERR_PARAM;

    int32_t st = *state;
    // A COMPLETE or unknown state restarts at WAIT, so the call after a finished frame begins by
    // looking for a start byte.
    if (st == VSOCK_SLIP_COMPLETE || st < VSOCK_SLIP_WAIT || st > VSOCK_SLIP_AFTER_ESC)
        st = VSOCK_SLIP_WAIT;
    uint32_t w = 0;
    uint32_t i = 0;
    for (; i < n; ++i) {
        const uint8_t c = src[i];
        // With the output full, only a closing END can still be taken, so a frame that exactly
        // fills dst still completes in this call.
        if (w >= capacity) {
            if (st == VSOCK_SLIP_INSIDE && c == VSOCK_SLIP_END) {
                st = VSOCK_SLIP_COMPLETE;
                ++i;
            }
            break;
        }
        if (st == VSOCK_SLIP_WAIT) {
            st = c == VSOCK_SLIP_START ? VSOCK_SLIP_INSIDE : VSOCK_SLIP_WAIT;
        } else if (st == VSOCK_SLIP_INSIDE) {
            if (c == VSOCK_SLIP_ESC) {
                st = VSOCK_SLIP_AFTER_ESC;
            } else if (c == VSOCK_SLIP_END) {
                st = VSOCK_SLIP_COMPLETE;
                ++i;
                break;
            } else if (c == VSOCK_SLIP_START) {
                // i is not advanced, so this START is left for the next call, which sees it in
                // WAIT and opens the new frame.
                st = VSOCK_SLIP_WAIT; // abandoned; this 0xC0 begins the next frame
                break;
            } else {
                dst[w++] = c;
            }
        } else { // after an escape byte
            const int u = unescape(c);
            if (u < 0) {
                st = VSOCK_SLIP_WAIT; // malformed: the frame is abandoned
                break;
            }
            dst[w++] = static_cast<uint8_t>(u);
            st = VSOCK_SLIP_INSIDE;
        }
    }
    *consumed = i;
    *state = st;
    return static_cast<int32_t>(w);
}

// The flags are added as byte counts, so each must be 0 or 1; for example {0x41, VSOCK_SLIP_END}
// with both flags set gives 1 + 3 + 1 = 5.
int32_t vsock_slipGetEncodedSize(const uint8_t* src, uint32_t n, uint32_t startFlag, uint32_t endFlag,
                                 uint32_t* size)
{
    if (src == nullptr || n == 0 || startFlag >= 2 || endFlag >= 2 || size == nullptr) {
        if (size != nullptr)
            *size = 0;
        return VSOCK_ERR_PARAM;
    }
    *size = startFlag + encodedBodySize(src, n) + endFlag;
    return VSOCK_OK;
}
