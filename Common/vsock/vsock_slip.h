// SLIP-style framing of the remote socket link: a frame is the start byte
// 0xC0, the escaped body and the end byte 0xC1. Plain functions over
// caller-owned buffers; nothing allocates.
#pragma once

#include <cstdint>

enum : uint8_t {
    VSOCK_SLIP_START = 0xC0,
    VSOCK_SLIP_END = 0xC1,
    VSOCK_SLIP_ESC = 0xDB,
    VSOCK_SLIP_ESC_START = 0xDC, // 0xDB 0xDC stands for 0xC0
    VSOCK_SLIP_ESC_ESC = 0xDD, // 0xDB 0xDD stands for 0xDB
    VSOCK_SLIP_ESC_END = 0xDE // 0xDB 0xDE stands for 0xC1
};

// Accumulator states, also the streaming decoder's states 0..2.
enum : int32_t {
    VSOCK_SLIP_WAIT = 0,
    VSOCK_SLIP_INSIDE = 1,
    VSOCK_SLIP_COMPLETE = 2,
    VSOCK_SLIP_AFTER_ESC = 3 // streaming decoder only
};

// Receive accumulator: cuts frames out of a byte stream; the body is kept
// still escaped, to be decoded with vsock_slip_decode.
struct VSOCK_SLIP_RX
{
    int32_t state;
    uint8_t* start;
    uint32_t capacity;
    uint8_t* wp;
};

// Whole frame: writes 0xC0, the escaped n bytes, 0xC1. Returns the bytes
// written, or 0xFACE0001 when the frame does not fit into capacity (nothing
// useful written). Works in place when src lies at least n bytes after dst.
int32_t vsock_slip_encode(uint8_t* dst, uint32_t capacity, const uint8_t* src, uint32_t n);

// Undoes the escapes of a frame body (without start and end byte); may work
// in place (dst == src). Returns the bytes written, or 0xFACE0001 for a
// malformed escape or an output larger than capacity.
int32_t vsock_slip_decode(uint8_t* dst, uint32_t capacity, const uint8_t* src, uint32_t n);

int32_t vsock_slip_rx_init(VSOCK_SLIP_RX* rx, uint8_t* buffer, uint32_t capacity);
// Feeds n bytes; returns the accumulator's state after the call. On a
// complete frame (2) *consumed counts the bytes up to the end byte and
// *frameLength is the (escaped) body length.
int32_t vsock_slip_rx_addData(VSOCK_SLIP_RX* rx, const uint8_t* bytes, uint32_t n, uint32_t* consumed,
                              uint32_t* frameLength);
uint32_t vsock_slip_rx_getDataSize(const VSOCK_SLIP_RX* rx);
// Copies a completed body out and empties the accumulator; 0x80000000 when
// there is no completed non-empty body or it does not fit.
int32_t vsock_slip_rx_getData(VSOCK_SLIP_RX* rx, uint8_t* dst, uint32_t capacity);

// Streaming encoder: writes as much of the frame as fits. *consumed counts
// the source bytes written, plus one when the end byte was written.
int32_t vsock_slip_encoder_input(uint8_t* dst, uint32_t capacity, uint32_t* consumed, const uint8_t* src,
                                 uint32_t n, uint32_t startFlag, uint32_t endFlag);
// Streaming decoder over a caller-held state word (0..3).
int32_t vsock_slip_decoder_input(uint8_t* dst, uint32_t capacity, uint32_t* consumed, const uint8_t* src,
                                 uint32_t n, int32_t* state);

int32_t vsock_slipGetEncodedSize(const uint8_t* src, uint32_t n, uint32_t startFlag, uint32_t endFlag,
                                 uint32_t* size);
