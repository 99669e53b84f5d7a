// Shared helpers of the engine tests: an engine over the static image, value access by uid, and a
// builder for hand-made converted-data records.
#pragma once

#include "CsmdApi.h"

#include <memory>
#include <string>
#include <vector>

namespace smdtest {

using Bytes = std::vector<unsigned char>;

std::unique_ptr<CsmdApi> makeEngine();

const T_SMD_ITEM* item(unsigned uid);
// Stored value of (uid, channel, index) as the engine reads it (sign-extended for signed items).
int value(CsmdApi& api, unsigned uid, unsigned channel = 0, unsigned index = 0);
// Write with check flags 1 and the given mode; returns the engine status.
int write(CsmdApi& api, unsigned uid, int value, unsigned channel = 0, unsigned index = 0, unsigned mode = 0);
unsigned channels(unsigned uid);
unsigned elements(unsigned uid);

// Offset of the item's value in the image.
unsigned offsetOf(unsigned uid, unsigned channel, unsigned index);

// Record of the list made by the engine, sized by GetCnvFileDataSize.
Bytes record(CsmdApi& api, const T_FILE_ITEM* list, const char* name, unsigned short channel = 0xFFFF,
             unsigned version = CsmdFile::VERSION);
int recall(CsmdApi& api, const Bytes& data, const char* name, unsigned short mode = 6,
           unsigned short channel = 0xFFFF);

// One chunk: 16-byte tag, endian flag, user value, version, payload size, payload.
Bytes chunk(const std::string& tag, const Bytes& payload, unsigned version = CsmdFile::VERSION,
            bool bigEndian = false);

// Item list and data payloads of a hand-made record.
struct RecordBuilder
{
    Bytes list;
    Bytes data;
    bool bigEndianData = false;

    RecordBuilder& channels(unsigned count);
    // Entry of the described list format (kind byte, size, optional element count).
    RecordBuilder& entry(unsigned uid, unsigned kind, unsigned size, unsigned count = 0);
    // Entry of the uid-only format.
    RecordBuilder& uidOnly(unsigned uid);
    RecordBuilder& value(long long v, unsigned size);
    Bytes build(const std::string& name, unsigned version = CsmdFile::VERSION) const;
};

void append(Bytes& out, const Bytes& more);

} // namespace smdtest
