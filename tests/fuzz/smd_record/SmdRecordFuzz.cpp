// Feeds arbitrary bytes to the converted-data record reader.
// Input: one control byte (bits 0-1 record name, bit 2 single channel given by bits 4-7, bit 3 and the
// next bit post flags), then the record bytes. Every value left in the image must lie in its item's range.
#include "CsmdApi.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

const char* const kNames[] = {"default", "scene", "snapshot", "setup"};

bool valueInRange(CsmdApi& api, const T_SMD_ITEM* item, unsigned short channel, unsigned short index)
{
    unsigned v = 0;
    if (api.GetItemData(CsmdCore::TYPE_VALUE, index, &v, item, channel) < 0)
        return false;
    if (item->kind == SMD_KIND_UNSIGNED && item->size == 4)
        return v >= static_cast<unsigned>(item->minimum) && v <= static_cast<unsigned>(item->maximum);
    const int s = static_cast<int>(v);
    return s >= item->minimum && s <= item->maximum;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CsmdApi* api = new CsmdApi(smd_GetMixerAdr(), smd_GetMixerAdr(), SMD_MIXER_SIZE, 0);
    static const std::vector<unsigned char> defaults(smd_GetMixerAdr(), smd_GetMixerAdr() + SMD_MIXER_SIZE);
    if (size < 1)
        return 0;
    std::memcpy(smd_GetMixerAdr(), defaults.data(), SMD_MIXER_SIZE);

    const unsigned control = data[0];
    const signed char* name = reinterpret_cast<const signed char*>(kNames[control & 3]);
    const unsigned short channel = (control & 4) ? static_cast<unsigned short>(control >> 4) : 0xFFFF;
    const unsigned char postFlags = static_cast<unsigned char>((control >> 3) & 3);
    // A copy of exactly the record bytes, so that any read past them is caught.
    std::vector<unsigned char> record(data + 1, data + size);
    api->RecallFileData(record.data(), static_cast<unsigned>(record.size()), name, 6, channel, 0, postFlags);

    for (unsigned uid = 0; uid < SMD_ITEM_NUM; ++uid) {
        const T_SMD_ITEM* item = sup_mixer_smdItemTbl[uid];
        unsigned short channels = 1;
        api->GetChNum(item, &channels);
        const unsigned elements = (item->elementCount & SMD_ARRAY_BIT) ? (item->elementCount & 0x7FFF) : 1u;
        for (unsigned short c = 0; c < channels; ++c)
            for (unsigned short e = 0; e < elements; ++e)
                if (!valueInRange(*api, item, c, e))
                    __builtin_trap();
    }
    return 0;
}
