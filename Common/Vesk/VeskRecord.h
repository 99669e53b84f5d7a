// Converted-data records of the library and the record formats: one place that talks to the engine's
// converter with the fixed arguments every record uses (version 10100, user value 0, all channels).
#pragma once

#include <bitset>
#include <string>
#include <vector>

#include "smd_item_table.h"
#include "smd_types.h"

class CsmdApi;
class VeskStream;

namespace VeskRecord {

// Highest library or memory index of a scene or snapshot.
constexpr int LIBRARY_LAST = 19;
constexpr int LIBRARY_SIZE = 20;
// Index byte of a current scene or current snapshot in a synchronisation record.
constexpr unsigned char CURRENT_INDEX = 255;
// Longest name the library gives a scene or snapshot.
constexpr std::size_t NAME_LENGTH = 17;
// Header bytes of a scene or snapshot record from its data-size word to the converted data.
constexpr unsigned int ENTRY_HEADER = 48;
// Bytes of an empty scene record and of an empty snapshot transfer record.
constexpr unsigned int EMPTY_RECORD = 8;

inline bool isLibraryIndex(int n)
{
    return n >= 0 && n <= LIBRARY_LAST;
}

// Converts the live memory over list into out under the memory lock; false (out unchanged) on failure.
bool convert(CsmdApi* engine, const T_FILE_ITEM* list, const char* name, std::vector<unsigned char>& out);
// Recalls data under name with mode 6 over all channels; the engine's status.
int recall(CsmdApi* engine, const std::vector<unsigned char>& data, const char* name,
           unsigned char postFlags);
// The item uids that list has rows for.
using ItemSet = std::bitset<SMD_ITEM_NUM>;
ItemSet itemSet(const T_FILE_ITEM* list);
inline bool holds(const ItemSet& items, int address)
{
    return address >= 0 && static_cast<unsigned>(address) < SMD_ITEM_NUM &&
           items.test(static_cast<std::size_t>(address));
}
// The common part of a scene and a snapshot record, from its data-size word to its padding.
struct Entry
{
    unsigned short flags = 0;
    unsigned char index = 0;
    std::string name;
    std::vector<unsigned char> data;
};
// Writes data size, 1, flags, index, two reserved words, the name field, the converted data and the padding,
// then patches the data size (measured from its own word). Stream failures propagate as exceptions.
bool writeEntry(VeskStream& stream, const Entry& entry);
// Reads what writeEntry writes; false when the data size leaves no converted data. Stream failures (a size
// beyond the bytes left included) propagate as exceptions.
bool readEntry(VeskStream& stream, Entry& entry);
// "Scene %d" / "Snapshot %d" style default names.
std::string numberedName(const char* prefix, int n);

} // namespace VeskRecord
