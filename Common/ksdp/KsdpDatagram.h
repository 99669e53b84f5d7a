// The KSDP datagram on the wire: big-endian, at most 1480 bytes.
//   0 "KSDP" | 4 L (bytes after the first 6) | 6 flags | 7 family | 8 address (16)
//   | 24 MAC (6) | 30 N | 31 name (N) | 31+N M | 33+N payload (M)
// Received datagrams are outside input: decoding reads only inside the given
// length and checks every field before it is used.
#pragma once

#include "ksdp_types.h"

#include <cstdint>

constexpr uint32_t KSDP_POS_MAGIC = 0;
constexpr uint32_t KSDP_POS_LENGTH = 4;
constexpr uint32_t KSDP_POS_FLAGS = 6;
constexpr uint32_t KSDP_POS_FAMILY = 7;
constexpr uint32_t KSDP_POS_ADDRESS = 8;
constexpr uint32_t KSDP_POS_MAC = 24;
constexpr uint32_t KSDP_POS_NAME_LENGTH = 30;
constexpr uint32_t KSDP_POS_NAME = 31;
constexpr uint32_t KSDP_RECEIVED_MIN = 34; // smallest datagram that can be valid

// Outcome of the checks, in the order they are made.
enum KsdpDatagramCheck {
    KSDP_DGRAM_ACCEPTED = 0,
    KSDP_DGRAM_SHORT, // received length below 34
    KSDP_DGRAM_MAGIC, // not "KSDP"
    KSDP_DGRAM_LENGTH_RANGE, // L outside 28..1306
    KSDP_DGRAM_TRUNCATED, // L + 6 beyond the received bytes
    KSDP_DGRAM_NO_NAME, // N is 0
    KSDP_DGRAM_NAME_OVERRUN, // 33 + N beyond L + 6
    KSDP_DGRAM_PAYLOAD_RANGE, // M above 1024
    KSDP_DGRAM_LENGTH_MISMATCH, // 33 + N + M differs from L + 6
    KSDP_DGRAM_CHECK_COUNT
};

const char* ksdp_datagramCheckText(KsdpDatagramCheck check);

// Places of the fields inside the buffer of an accepted datagram.
typedef struct KsdpDatagramLayout
{
    uint32_t flags, family, address, mac, nameLength, name, payloadLength, payload;
} KsdpDatagramLayout;

// Checks length bytes of data. On acceptance zeroes host and fills it (kind,
// reserved bits, status, address, MAC, name, payload, magic, raw bytes; the
// interface and sender are left zero for the caller), stores the flags byte
// and, when layout is given, the field places. On rejection host stays as it was.
KsdpDatagramCheck ksdp_decodeDatagram(const uint8_t* data, uint32_t length, _KSDP_HOST_INFO* host,
                                      uint8_t* flags, KsdpDatagramLayout* layout = nullptr);

// Builds a datagram into out. KSDP_E_NORES when it would exceed capacity or
// 1480 bytes; KSDP_E_PAR for a null argument that is needed.
int32_t ksdp_encodeDatagram(uint8_t* out, uint32_t capacity, uint8_t flags, const netc_addr& address,
                            const uint8_t* mac, const uint8_t* name, uint8_t nameLength,
                            const uint8_t* payload, uint16_t payloadLength, uint32_t* length);

// The answer payload of an SCP processor: four texts, each a length byte and
// that many bytes. A length beyond the remaining bytes empties that text and
// every later one.
constexpr int KSDP_DEVICE_TEXT_COUNT = 4; // maker, model, device name, fourth text
typedef struct T_KSDP_DEVICE_TEXTS
{
    uint8_t length[KSDP_DEVICE_TEXT_COUNT];
    char text[KSDP_DEVICE_TEXT_COUNT][256]; // NUL-terminated copies
} T_KSDP_DEVICE_TEXTS;

void ksdp_parseDevicePayload(const uint8_t* payload, uint32_t length, T_KSDP_DEVICE_TEXTS* texts);
