// Setup files and synchronisation records from outside: the first byte chooses the reader, the rest is
// the record. Whatever a reader accepts must save again, and a saved file must load and save to the same
// bytes; a setup file that is refused must leave the memory image and the library as they were, and one
// that the check refuses must not load.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "VeskMemAPI.h"
#include "VeskSerialize.h"
#include "VeskStream.h"
#include "smd_mixer.h"

namespace {

std::vector<unsigned char> saved(VeskSerialize& serialize)
{
    VeskStream stream;
    if (!serialize.save(stream))
        std::abort();
    std::unique_ptr<unsigned char[]> data;
    unsigned int size = 0;
    if (!stream.getData(data, size))
        std::abort();
    return std::vector<unsigned char>(data.get(), data.get() + size);
}

std::vector<unsigned char> image()
{
    const unsigned char* p = smd_GetMixerAdr();
    return std::vector<unsigned char>(p, p + smd_GetMixerSize());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static VeskMemAPI* api = new VeskMemAPI();
    if (size < 1 || size > VeskSerialize::MAX_FILE_SIZE)
        return 0;
    api->init();
    VeskSerialize serialize(api);
    VeskStream stream;
    stream.setData(data + 1, static_cast<unsigned>(size - 1));
    const unsigned selector = data[0] % 64;
    bool accepted = false;
    if (selector == 0) {
        const std::vector<unsigned char> imageBefore = image();
        const std::vector<unsigned char> fileBefore = saved(serialize);
        // check reads as load reads and changes nothing; what it refuses, load refuses too.
        const bool checked = serialize.check(stream);
        if (image() != imageBefore)
            std::abort();
        stream.setData(data + 1, static_cast<unsigned>(size - 1));
        accepted = serialize.load(stream);
        if (accepted && !checked)
            std::abort();
        if (!accepted && (image() != imageBefore || saved(serialize) != fileBefore))
            std::abort();
    } else if (selector <= 21) {
        accepted = serialize.setSceneData(static_cast<int>(selector) - 1, stream);
    } else if (selector <= 42) {
        accepted = serialize.setSnapshotData(static_cast<int>(selector) - 22, stream);
    } else {
        accepted = serialize.setSetupData(stream);
    }
    if (!accepted)
        return 0;

    const std::vector<unsigned char> first = saved(serialize);
    api->init();
    VeskStream again;
    again.setData(first.data(), static_cast<unsigned>(first.size()));
    if (!serialize.load(again))
        std::abort();
    if (saved(serialize) != first)
        std::abort();
    return 0;
}
