/*
 * Wraps the engine's converter and recall calls with the fixed arguments every scene and snapshot
 * record uses. convert sizes the image, allocates it and then fills it, and only replaces the
 * caller's buffer once every step has succeeded. itemSet turns a file-item list into a bitset of
 * uids. writeEntry and readEntry write and read the same header layout, so that a record written
 * by one reads back with the other.
 */
#include "VeskRecord.h"

#include <new>

#include "AccessLock.h"
#include "CsmdApi.h"
#include "VeskStream.h"

namespace VeskRecord {

namespace {
const unsigned VERSION = 10100;
}

bool convert(CsmdApi* engine, const T_FILE_ITEM* list, const char* name, std::vector<unsigned char>& out)
{
    // The size and the data must describe the same image.
    AccessLock lock(engine);
    // Any negative engine status counts as failure, so out is left untouched.
    unsigned size = 0;
    if (static_cast<int>(engine->GetCnvFileDataSize(&size, VERSION, list, SMD_ALL_CHANNELS)) < 0)
        return false;
    std::vector<unsigned char> data;
    // If the allocation fails, convert reports false instead of throwing.
    try {
        data.resize(size);
    } catch (const std::bad_alloc&) {
        return false;
    }
    if (static_cast<int>(engine->GetCnvFileData(data.data(), reinterpret_cast<const signed char*>(name), 0,
                                                VERSION, list, SMD_ALL_CHANNELS)) < 0)
        return false;
    // The swap hands over the filled buffer, and the old contents of out go with the local vector.
    out.swap(data);
    return true;
}

int recall(CsmdApi* engine, const std::vector<unsigned char>& data, const char* name, unsigned char postFlags)
{
    return static_cast<int>(engine->RecallFileData(
        data.data(), static_cast<unsigned>(data.size()), reinterpret_cast<const signed char*>(name),
        SMD_MODE_SELF | SMD_MODE_OTHERS, SMD_ALL_CHANNELS, 0, postFlags));
}

ItemSet itemSet(const T_FILE_ITEM* list)
{
    ItemSet items;
    // The list must end with an SMD_FILE_END row. Rows of other types, rows with a null item and
    // uids of SMD_ITEM_NUM or more are skipped.
    for (const T_FILE_ITEM* row = list; row->type != SMD_FILE_END; ++row) {
        if (row->type == SMD_FILE_ITEM && row->item != nullptr && row->item->uid < SMD_ITEM_NUM)
            items.set(row->item->uid);
    }
    return items;
}

bool writeEntry(VeskStream& stream, const Entry& entry)
{
    const VeskStream::Pos p0 = stream.tellp();
    stream << VeskStream::RESERVE4; // data size
    stream << static_cast<unsigned char>(1);
    stream << entry.flags;
    stream << entry.index;
    stream << VeskStream::RESERVE4;
    stream << VeskStream::RESERVE4;
    stream << entry.name;
    stream.writeBytes(entry.data.data(), entry.data.size());
    stream.padding();
    return stream.setDataSize(p0);
}

bool readEntry(VeskStream& stream, Entry& entry)
{
    unsigned int dataSize = 0;
    unsigned char one = 0;
    unsigned int reserved = 0;
    stream >> dataSize;
    stream >> one;
    stream >> entry.flags;
    stream >> entry.index;
    stream >> reserved;
    stream >> reserved;
    stream >> entry.name;
    // With the 48 header bytes, a data size of 48 leaves nothing and is refused, while a size of
    // 60 reads 12 bytes of converted data.
    if (dataSize <= ENTRY_HEADER)
        return false;
    stream.readBytes(entry.data, dataSize - ENTRY_HEADER);
    return true;
}

std::string numberedName(const char* prefix, int n)
{
    return std::string(prefix) + " " + std::to_string(n);
}

} // namespace VeskRecord
