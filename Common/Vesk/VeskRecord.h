// Converted-data records of the library and the record formats: one place that talks to the engine's
// converter with the fixed arguments every record uses (version 10100, user value 0, all channels).
#pragma once

#include <string>
#include <vector>

#include "smd_types.h"

class CsmdApi;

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
int recall(
    CsmdApi* engine, const std::vector<unsigned char>& data, const char* name, unsigned char postFlags);
// True when list has an item row for address.
bool listHolds(const T_FILE_ITEM* list, int address);
// "Scene %d" / "Snapshot %d" style default names.
std::string numberedName(const char* prefix, int n);

} // namespace VeskRecord
