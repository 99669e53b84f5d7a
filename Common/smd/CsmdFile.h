// Converter between the memory image and converted-data records: an "F_" item-list chunk and a
// "D_" data chunk of one item list.
#pragma once

#include "smd_types.h"

class CsmdCore;

class CsmdFile
{
public:
    static constexpr unsigned VERSION = 10100;
    static constexpr unsigned HEADER_SIZE = 32;
    static constexpr unsigned TAG_SIZE = 16;
    static constexpr unsigned RECORD_NAME_MAX = 14;

    explicit CsmdFile(CsmdCore* core);
    ~CsmdFile() = default;

    // Bytes GetCnvFileData writes for the same arguments; reads the values under the memory lock.
    int GetCnvFileDataSize(unsigned* size, unsigned version, const T_FILE_ITEM* list, unsigned short channel);
    // Writes the record into out, which holds GetCnvFileDataSize bytes. channel 0xFFFF: all channels;
    // another channel: that channel of the listed items that have it.
    // Returns the status of the last value read.
    int GetCnvFileData(unsigned char* out, const signed char* name, unsigned userValue, unsigned version,
                       const T_FILE_ITEM* list, unsigned short channel);
    // Applies record name found in the length bytes at data. The bytes are outside input: every size,
    // count and offset is checked against them.
    int RecallFileData(const unsigned char* data, unsigned length, const signed char* name,
                       unsigned short mode, unsigned short channel, unsigned excludeMask,
                       unsigned char postFlags);
    // Writes single values under one hold of the lock and raises the flags once.
    int SetItemCollectedData(unsigned short mode, const T_SMD_PRMINFO* list, unsigned excludeMask,
                             unsigned eventArg1, unsigned eventArg2);

private:
    struct Chunk
    {
        unsigned char endian;
        unsigned userValue;
        unsigned version;
        unsigned size;
        const unsigned char* payload;
    };

    static void _makeChunkHeader(unsigned char* out, const char* tag, unsigned char endian,
                                 unsigned userValue, unsigned version, unsigned size);
    static bool _findTag(const unsigned char* data, unsigned length, const char* tag, Chunk* chunk);
    static void _swapEndian(unsigned char* value, unsigned length);
    static void _makeTag(char* tag, const char* prefix, const signed char* name);

    // Whether a record for channel holds values of the item; a single-channel record lists only such items,
    // since the reader takes a value of the channel for every listed item.
    bool _hasChannel(const T_SMD_ITEM* item, unsigned short channel);
    int _walkData(const T_FILE_ITEM* list, unsigned short channel, unsigned char* out, unsigned* bytes);

    CsmdCore* m_core;
};
