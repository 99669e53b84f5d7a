// Feeds arbitrary bytes to the datagram checks as a received datagram. An
// accepted one must re-encode to a datagram that decodes to the same host
// record; its payload goes through the processor's four-text parser.
#include "KsdpDatagram.h"
#include "ksdp_status.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // An exact-size copy, so that the sanitizer sees any read past the end.
    std::vector<uint8_t> copy(data, data + size);
    _KSDP_HOST_INFO host{};
    uint8_t flags = 0;
    const uint32_t length = size > 4096 ? 4096 : static_cast<uint32_t>(size);
    if (ksdp_decodeDatagram(copy.data(), length, &host, &flags) != KSDP_DGRAM_ACCEPTED)
        return 0;

    uint8_t out[KSDP_DATAGRAM_MAX];
    uint32_t built = 0;
    if (ksdp_encodeDatagram(out, sizeof(out), flags, host.address, host.mac, host.name, host.nameLength,
                            host.payload, host.payloadLength, &built) != KSDP_E_OK)
        std::abort();
    _KSDP_HOST_INFO again{};
    uint8_t flagsAgain = 0;
    if (ksdp_decodeDatagram(out, built, &again, &flagsAgain) != KSDP_DGRAM_ACCEPTED || flagsAgain != flags)
        std::abort();
    // Only the raw family byte may differ (any value but 6 reads as IPv4).
    again.rawFamily = host.rawFamily;
    if (std::memcmp(&again, &host, sizeof(host)) != 0)
        std::abort();

    T_KSDP_DEVICE_TEXTS texts;
    ksdp_parseDevicePayload(host.payload, host.payloadLength, &texts);
    uint32_t used = 0;
    for (int i = 0; i < KSDP_DEVICE_TEXT_COUNT; ++i) {
        if (texts.text[i][texts.length[i]] != '\0')
            std::abort();
        used += texts.length[i];
    }
    if (used > host.payloadLength)
        std::abort();
    return 0;
}
