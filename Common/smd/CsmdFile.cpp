/*
 * Converts between live item values and a converted-data record made of two chunks: an "F_"+name
 * chunk listing the items and a "D_"+name chunk holding their values in list order, channel by
 * channel. Writers call GetCnvFileDataSize to size the buffer and GetCnvFileData to fill it. Both
 * walk the same item list with _walkData under the core's memory lock, so the two agree when
 * called with the same list, version and channel. RecallFileData locates both chunks with
 * _findTag, parses the list and feeds each value through the core's setter, then runs the recall
 * post-processing and raises task flags once. SetItemCollectedData applies a loose list of values
 * the same way, without a record.
 */
#include "CsmdFile.h"

#include "CsmdCore.h"
#include "CsmdLib.h"

#include <cstdint>

namespace {

// First word of the 4-byte entry for a channel-group row; the row's instance count follows it.
// Readers treat any list word at or above 0x8000 as a prefix of this kind.
constexpr unsigned short MARKER_CHANNELS = 0x8001;
// Added to an item's kind byte in described lists when the entry carries a 16-bit element count.
constexpr unsigned char KIND_ARRAY = 0x40;
// A zero-size chunk with this tag ends the chunk search in _findTag.
const char kEndChunk[] = "END_CHUNK";

bool isItemRow(const T_FILE_ITEM* row)
{
    return row->type == SMD_FILE_ITEM;
}
bool isGroupRow(const T_FILE_ITEM* row)
{
    return (row->type & SMD_FILE_GROUP) != 0;
}

unsigned elementsOf(const T_SMD_ITEM* item)
{
    // Array items keep their element count below SMD_ARRAY_BIT; a plain item counts as one
    // element.
    return (item->elementCount & SMD_ARRAY_BIT) ? (item->elementCount & ~SMD_ARRAY_BIT) : 1u;
}

void putBe16(unsigned char* p, unsigned v)
{
    p[0] = static_cast<unsigned char>(v >> 8);
    p[1] = static_cast<unsigned char>(v);
}

unsigned getBe16(const unsigned char* p)
{
    return (static_cast<unsigned>(p[0]) << 8) | p[1];
}

void putLe32(unsigned char* p, unsigned v)
{
    for (unsigned i = 0; i < 4; ++i)
        p[i] = static_cast<unsigned char>(v >> (8 * i));
}

// Reads chunk-header integers: little-endian unless bigEndian, in which case p[3] is the lowest
// byte.
unsigned get32(const unsigned char* p, bool bigEndian)
{
    unsigned v = 0;
    for (unsigned i = 0; i < 4; ++i)
        v |= static_cast<unsigned>(p[bigEndian ? 3 - i : i]) << (8 * i);
    return v;
}

// Text comparison of two tag fields of at most 16 bytes.
bool sameTag(const unsigned char* field, const char* tag)
{
    // Stops as equal at the tag's zero, so the zero-padded tags from _makeTag match a header field
    // padded the same way; 16 equal bytes with no zero also match.
    for (unsigned i = 0; i < CsmdFile::TAG_SIZE; ++i) {
        if (field[i] != static_cast<unsigned char>(tag[i]))
            return false;
        if (tag[i] == '\0')
            return true;
    }
    return true;
}

const T_SMD_ITEM* itemOf(unsigned uid)
{
    return uid < SMD_ITEM_NUM ? sup_mixer_smdItemTbl[uid] : nullptr;
}

// The item whose storage receives the values recalled for uid.
const T_SMD_ITEM* recallTargetOf(const T_SMD_ITEM* item)
{
    if (item == nullptr)
        return nullptr;
    // A non-negative recallTarget redirects recalled values to another item's storage; an
    // out-of-range target yields null, which callers treat as unknown.
    if (item->recallTarget >= 0)
        return itemOf(static_cast<unsigned>(item->recallTarget));
    return item;
}

} // namespace

CsmdFile::CsmdFile(CsmdCore* core)
    : m_core(core)
{
}

void CsmdFile::_makeTag(char* tag, const char* prefix, const signed char* name)
{
    // Zeroing TAG_SIZE + 1 bytes keeps the tag ended: a two-character prefix plus at most
    // RECORD_NAME_MAX (14) name characters fills 16 bytes, so byte 16 stays zero. A null name
    // gives the bare prefix.
    CsmdLib::MemSet(tag, 0, TAG_SIZE + 1);
    unsigned n = 0;
    for (; prefix[n] != '\0'; ++n)
        tag[n] = prefix[n];
    const char* text = reinterpret_cast<const char*>(name);
    for (unsigned i = 0; text != nullptr && i < RECORD_NAME_MAX && text[i] != '\0'; ++i)
        tag[n + i] = text[i];
}

void CsmdFile::_makeChunkHeader(unsigned char* out, const char* tag, unsigned char endian, unsigned userValue,
                                unsigned version, unsigned size)
{
    // Layout: 16-byte tag, endian byte at 16 (bytes 17 to 19 stay zero), then userValue, version
    // and payload size as little-endian words at 20, 24 and 28.
    CsmdLib::MemSet(out, 0, HEADER_SIZE);
    CsmdLib::MemNcpy(out, tag, TAG_SIZE);
    out[16] = endian;
    putLe32(out + 20, userValue);
    putLe32(out + 24, version);
    putLe32(out + 28, size);
}

void CsmdFile::_swapEndian(unsigned char* value, unsigned length)
{
    // One-byte values need no swap; other lengths are left as they are.
    if (length != 2 && length != 4)
        return;
    for (unsigned i = 0; i < length / 2; ++i) {
        const unsigned char t = value[i];
        value[i] = value[length - 1 - i];
        value[length - 1 - i] = t;
    }
}

bool CsmdFile::_findTag(const unsigned char* data, unsigned length, const char* tag, Chunk* chunk)
{
    if (data == nullptr)
        return false;
    // The position is 64-bit so pos + HEADER_SIZE + size cannot wrap; the size check keeps pos at
    // or below length.
    uint64_t pos = 0;
    while (length - pos >= HEADER_SIZE) {
        const unsigned char* header = data + pos;
        const bool bigEndian = header[16] != 0;
        const unsigned size = get32(header + 28, bigEndian);
        // A chunk claiming more bytes than remain ends the search as not found, rather than
        // reading past data.
        if (size > length - pos - HEADER_SIZE)
            return false;
        if (size == 0 && sameTag(header, kEndChunk))
            return false;
        // The first matching chunk wins; payload points into data, so it is valid only while the
        // caller's buffer is.
        if (sameTag(header, tag)) {
            chunk->endian = header[16];
            chunk->userValue = get32(header + 20, bigEndian);
            chunk->version = get32(header + 24, bigEndian);
            chunk->size = size;
            chunk->payload = header + HEADER_SIZE;
            return true;
        }
        pos += HEADER_SIZE + static_cast<uint64_t>(size);
    }
    return false;
}

bool CsmdFile::_hasChannel(const T_SMD_ITEM* item, unsigned short channel)
{
    if (channel == SMD_ALL_CHANNELS)
        return true;
    // Stays 1 if GetChNum does not write it.
    unsigned short channels = 1;
    m_core->GetChNum(item, &channels);
    return channel < channels;
}

int CsmdFile::_walkData(const T_FILE_ITEM* list, unsigned short channel, unsigned char* out, unsigned* bytes)
{
    int status = 0;
    unsigned n = 0;
    unsigned instances = 1;
    for (const T_FILE_ITEM* row = list; row->type != SMD_FILE_END; ++row) {
        if (isGroupRow(row)) {
            // A group row sets the instance count of the items after it, up to the next group row;
            // items before any group row have one instance.
            instances = row->type & 0xFFFF;
            continue;
        }
        if (!isItemRow(row))
            continue;
        const T_SMD_ITEM* item = row->item;
        if (item == nullptr) {
            // A row with no item adds no bytes to the data, just as the list writers skip it.
            status = SMD_E_ITEM;
            continue;
        }
        if (!_hasChannel(item, channel))
            continue;
        const unsigned elements = elementsOf(item);
        // All channels covers instances 0 to instances-1 of the current group; otherwise only the
        // requested channel. Example: 8 instances of a 3-element array of 2-byte values give 8 * 3
        // * 2 = 48 bytes.
        const unsigned firstChannel = channel == SMD_ALL_CHANNELS ? 0 : channel;
        const unsigned endChannel = channel == SMD_ALL_CHANNELS ? instances : channel + 1u;
        for (unsigned c = firstChannel; c < endChannel; ++c) {
            for (unsigned i = 0; i < elements; ++i) {
                unsigned value = 0;
                // Values go per channel, then per element, the order RecallFileData consumes them;
                // a failed read stores nothing and adds no bytes.
                status = m_core->GetItemDataForFile(CsmdCore::TYPE_VALUE, static_cast<unsigned short>(i),
                                                    &value, item, static_cast<unsigned short>(c));
                if (status < 0)
                    continue;
                // A null out only counts bytes, which is how GetCnvFileDataSize sizes the data
                // chunk.
                if (out != nullptr)
                    CsmdLib::StoreLe(out + n, value, item->size);
                n += item->size;
            }
        }
    }
    *bytes = n;
    return status;
}

int CsmdFile::GetCnvFileDataSize(unsigned* size, unsigned version, const T_FILE_ITEM* list,
                                 unsigned short channel)
{
    if (size == nullptr || list == nullptr)
        return SMD_E_PARAM;
    unsigned listBytes = 0;
    for (const T_FILE_ITEM* row = list; row->type != SMD_FILE_END; ++row) {
        if (isItemRow(row) && row->item != nullptr && _hasChannel(row->item, channel)) {
            // Pre-VERSION lists hold only the 2-byte uid; described lists add kind and size bytes
            // and, for arrays, a 2-byte count. Group entries are written only for all-channel
            // records.
            if (version < VERSION)
                listBytes += 2;
            else
                listBytes += (row->item->elementCount & SMD_ARRAY_BIT) ? 6 : 4;
        } else if (isGroupRow(row) && channel == SMD_ALL_CHANNELS) {
            listBytes += 4;
        }
    }
    unsigned dataBytes = 0;
    // The walk reads every value, as the writer's does: under the lock.
    m_core->MemoryAccessLock();
    const int status = _walkData(list, channel, nullptr, &dataBytes);
    m_core->MemoryAccessUnlock();
    *size = 2 * HEADER_SIZE + listBytes + dataBytes;
    return status;
}

int CsmdFile::GetCnvFileData(unsigned char* out, const signed char* name, unsigned userValue,
                             unsigned version, const T_FILE_ITEM* list, unsigned short channel)
{
    if (out == nullptr || list == nullptr)
        return SMD_E_PARAM;
    // The list goes first, after room for the F_ header, whose size field needs the finished list
    // length.
    unsigned char* p = out + HEADER_SIZE;
    for (const T_FILE_ITEM* row = list; row->type != SMD_FILE_END; ++row) {
        if (isItemRow(row) && row->item != nullptr && _hasChannel(row->item, channel)) {
            const T_SMD_ITEM* item = row->item;
            putBe16(p, item->uid);
            p += 2;
            // Kind, size and optional count let a reader consume the values of entries whose uid
            // it does not know.
            if (version >= VERSION) {
                const bool array = (item->elementCount & SMD_ARRAY_BIT) != 0;
                *p++ = static_cast<unsigned char>(item->kind + (array ? KIND_ARRAY : 0));
                *p++ = item->size;
                if (array) {
                    putBe16(p, item->elementCount & ~SMD_ARRAY_BIT);
                    p += 2;
                }
            }
        } else if (isGroupRow(row) && channel == SMD_ALL_CHANNELS) {
            putBe16(p, MARKER_CHANNELS);
            // Only the low 16 bits of the group row's type carry the instance count.
            putBe16(p + 2, row->type & 0xFFFF);
            p += 4;
        }
    }
    const unsigned listBytes = static_cast<unsigned>(p - out - HEADER_SIZE);
    char tag[TAG_SIZE + 1];
    _makeTag(tag, "F_", name);
    _makeChunkHeader(out, tag, 0, userValue, version, listBytes);

    unsigned dataBytes = 0;
    m_core->MemoryAccessLock();
    // The D_ chunk follows the list directly; its values start after its own header.
    const int status = _walkData(list, channel, p + HEADER_SIZE, &dataBytes);
    m_core->MemoryAccessUnlock();
    _makeTag(tag, "D_", name);
    _makeChunkHeader(p, tag, 0, userValue, version, dataBytes);
    return status;
}

int CsmdFile::RecallFileData(const unsigned char* data, unsigned length, const signed char* name,
                             unsigned short mode, unsigned short channel, unsigned excludeMask,
                             unsigned char postFlags)
{
    char tag[TAG_SIZE + 1];
    Chunk list{};
    Chunk values{};
    _makeTag(tag, "F_", name);
    // Both chunks must be present; nothing is changed when either is missing.
    if (!_findTag(data, length, tag, &list))
        return SMD_E_NO_CHUNK;
    _makeTag(tag, "D_", name);
    if (!_findTag(data, length, tag, &values))
        return SMD_E_NO_CHUNK;

    // The lock is held across every write, the post-processing and the flag raising.
    m_core->MemoryAccessLock();
    // The list format follows the F_ chunk's version; the byte order of the values follows the D_
    // chunk's endian byte.
    const bool described = list.version >= VERSION;
    const bool bigEndianValues = values.endian != 0;
    const unsigned char* lp = list.payload;
    const unsigned char* const listEnd = list.payload + list.size;
    const unsigned char* dp = values.payload;
    const unsigned char* const dataEnd = values.payload + values.size;
    unsigned instances = 1;
    unsigned prefix = 0;
    unsigned tasks = 0;
    unsigned blocks = 0;
    int walk = 0;

    while (walk == 0 && listEnd - lp >= 2) {
        const unsigned word = getBe16(lp);
        lp += 2;
        // A word at or above 0x8000 is kept as a prefix for the next word; a later prefix replaces
        // an earlier one.
        if (word >= 0x8000) {
            prefix = word;
            continue;
        }
        if (prefix == MARKER_CHANNELS) {
            instances = word;
            prefix = 0;
            continue;
        }
        // Any other prefix followed by a plain word is malformed and stops the walk.
        if (prefix != 0) {
            walk = SMD_E_FORMAT;
            break;
        }
        const unsigned uid = word;
        unsigned kind = 0;
        unsigned size = 0;
        unsigned count = 1;
        const T_SMD_ITEM* target = nullptr;
        if (described) {
            // An entry cut off by the end of the list is malformed.
            if (listEnd - lp < 2) {
                walk = SMD_E_FORMAT;
                break;
            }
            kind = lp[0];
            size = lp[1];
            lp += 2;
            if (kind & KIND_ARRAY) {
                if (listEnd - lp < 2) {
                    walk = SMD_E_FORMAT;
                    break;
                }
                count = getBe16(lp);
                lp += 2;
                // A zero count is read as one element.
                if (count == 0)
                    count = 1;
                kind &= ~KIND_ARRAY;
            }
            target = recallTargetOf(itemOf(uid));
            // An unknown uid or a kind mismatch leaves target null: the entry's values are still
            // consumed, keeping the data position aligned, but not applied.
            if (target != nullptr && target->kind != kind)
                target = nullptr;
        } else {
            // Without kind and size bytes an entry's width comes only from the item table, so an
            // unknown uid leaves the rest unreadable and ends the walk.
            const T_SMD_ITEM* item = itemOf(uid);
            if (item == nullptr) {
                walk = SMD_E_BAD_UID;
                break;
            }
            target = recallTargetOf(item);
            if (target == nullptr) {
                walk = SMD_E_BAD_UID;
                break;
            }
            count = elementsOf(item);
            size = item->size;
            kind = target->kind;
        }
        const unsigned firstChannel = channel == SMD_ALL_CHANNELS ? 0 : channel;
        const unsigned endChannel = channel == SMD_ALL_CHANNELS ? instances : channel + 1u;
        for (unsigned c = firstChannel; walk == 0 && c < endChannel; ++c) {
            for (unsigned i = 0; i < count; ++i) {
                // Sizes other than 1, 2 or 4 do not fit the 4-byte raw buffer's loading rules and
                // stop the walk.
                if (size != 1 && size != 2 && size != 4) {
                    walk = SMD_E_FORMAT;
                    break;
                }
                // Running out of data is malformed; values applied before this point stay applied.
                if (static_cast<unsigned>(dataEnd - dp) < size) {
                    walk = SMD_E_FORMAT;
                    break;
                }
                unsigned char raw[4];
                CsmdLib::MemNcpy(raw, dp, size);
                dp += size;
                if (bigEndianValues)
                    _swapEndian(raw, size);
                unsigned value = CsmdLib::LoadLe(raw, size);
                // Sign extension of short signed values. Example: size 1, byte 0xFF: sign 0x80,
                // (0xFF ^ 0x80) - 0x80 = 0x7F - 0x80 = 0xFFFFFFFF, i.e. -1; a byte 0x7F stays
                // 0x7F.
                if (kind == SMD_KIND_SIGNED && size < 4) {
                    const unsigned sign = 1u << (8 * size - 1);
                    value = (value ^ sign) - sign;
                }
                if (target == nullptr)
                    continue;
                unsigned taskBits = 0;
                unsigned blockBits = 0;
                // Each value goes through the clip check; the returned task and block bits are
                // gathered so flags are raised once after the walk.
                m_core->SetItemDataForFile(SMD_CHECK_CLIP, mode, static_cast<unsigned short>(i), &value,
                                           target, static_cast<unsigned short>(c), excludeMask, &taskBits,
                                           &blockBits);
                tasks |= taskBits;
                blocks |= blockBits;
            }
        }
    }

    unsigned postTasks = 0;
    unsigned postBlocks = 0;
    // Post-processing and flag raising run even after a format error, so tasks hear of values
    // already applied.
    const int post = m_core->RecallPostProcess(&postTasks, &postBlocks, excludeMask, postFlags);
    tasks |= postTasks;
    blocks |= postBlocks;
    m_core->SetFlg(mode, tasks, blocks, 1, 0);
    m_core->MemoryAccessUnlock();
    // A walk error takes precedence over the post-process result; a non-negative post result
    // reports success.
    if (walk != 0)
        return walk;
    return post < 0 ? post : 0;
}

int CsmdFile::SetItemCollectedData(unsigned short mode, const T_SMD_PRMINFO* list, unsigned excludeMask,
                                   unsigned eventArg1, unsigned eventArg2)
{
    if (list == nullptr)
        return SMD_E_ITEM;
    m_core->MemoryAccessLock();
    int result = 0;
    unsigned tasks = 0;
    unsigned blocks = 0;
    // The list ends at uid 0xFFFF; entries with no item or recall target are skipped without
    // error.
    for (const T_SMD_PRMINFO* e = list; e->uid != 0xFFFF; ++e) {
        const T_SMD_ITEM* target = recallTargetOf(itemOf(e->uid));
        if (target == nullptr)
            continue;
        unsigned value = e->value;
        unsigned taskBits = 0;
        unsigned blockBits = 0;
        // The lock is already held, so the no-lock setter is used; results are ORed, so any
        // nonzero result reaches the caller.
        result |= m_core->SetItemDataWithNoLock(SMD_CHECK_CLIP, mode, e->index, &value, target, e->channel,
                                                excludeMask, &taskBits, &blockBits);
        tasks |= taskBits;
        blocks |= blockBits;
    }
    // One flag raise for the whole list, with the caller's event arguments.
    m_core->SetFlg(mode, tasks, blocks, eventArg1, eventArg2);
    m_core->MemoryAccessUnlock();
    return result;
}
