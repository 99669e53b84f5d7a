/*
 * Helpers shared by the engine tests: an engine over the static mixer image, value access by uid,
 * image geometry computed from the descriptors and the group table, a record and recall round
 * trip, and byte builders for hand-made chunks. RecordBuilder collects an item list and a data
 * payload separately, and build wraps each one in its own chunk, F_ for the list and D_ for the
 * data.
 */
#include "SmdTestSupport.h"

namespace smdtest {

namespace {

// Writes the high byte first: 0x8001 becomes 80 01.
void putBe16(Bytes& out, unsigned v)
{
    out.push_back(static_cast<unsigned char>(v >> 8));
    out.push_back(static_cast<unsigned char>(v));
}

// 0x01020304 becomes 01 02 03 04 when bigEndian is set and 04 03 02 01 otherwise.
void put32(Bytes& out, unsigned v, bool bigEndian)
{
    for (unsigned i = 0; i < 4; ++i)
        out.push_back(static_cast<unsigned char>(v >> (8 * (bigEndian ? 3 - i : i))));
}

} // namespace

std::unique_ptr<CsmdApi> makeEngine()
{
    return std::make_unique<CsmdApi>(smd_GetMixerAdr(), smd_GetMixerAdr(),
                                     static_cast<unsigned>(smd_GetMixerSize()), 0);
}

const T_SMD_ITEM* item(unsigned uid)
{
    return sup_mixer_smdItemTbl[uid];
}

int value(CsmdApi& api, unsigned uid, unsigned channel, unsigned index)
{
    unsigned out = 0;
    api.GetItemData(CsmdCore::TYPE_VALUE, static_cast<unsigned short>(index), &out, item(uid),
                    static_cast<unsigned short>(channel));
    return static_cast<int>(out);
}

int write(CsmdApi& api, unsigned uid, int v, unsigned channel, unsigned index, unsigned mode)
{
    unsigned word = static_cast<unsigned>(v);
    return api.SetItemData(SMD_CHECK_CLIP, static_cast<unsigned short>(mode),
                           static_cast<unsigned short>(index), &word, item(uid),
                           static_cast<unsigned short>(channel));
}

unsigned channels(unsigned uid)
{
    if (item(uid)->group == 0)
        return 1;
    // Groups are numbered from 1, so a group's row is at index group - 1.
    return smd_StrAryTbl[item(uid)->group - 1].channels;
}

unsigned elements(unsigned uid)
{
    const T_SMD_ITEM* it = item(uid);
    // The element count sits in the low 15 bits when the array bit is set.
    return (it->elementCount & SMD_ARRAY_BIT) ? (it->elementCount & 0x7FFF) : 1u;
}

unsigned offsetOf(unsigned uid, unsigned channel, unsigned index)
{
    const T_SMD_ITEM* it = item(uid);
    const unsigned stride = it->group == 0 ? 0 : smd_StrAryTbl[it->group - 1].stride;
    // With a stride of 100 and two-byte items, for example, channel 3 element 4 lies at place +
    // 300 + 8.
    return static_cast<unsigned>(it->place - smd_mixerImage) + channel * stride + index * it->size;
}

Bytes record(CsmdApi& api, const T_FILE_ITEM* list, const char* name, unsigned short channel,
             unsigned version)
{
    unsigned size = 0;
    // Works in two steps: the size query gives the buffer size, and the second call fills that
    // buffer.
    api.GetCnvFileDataSize(&size, version, list, channel);
    Bytes out(size);
    api.GetCnvFileData(out.data(), reinterpret_cast<const signed char*>(name), 0, version, list, channel);
    return out;
}

int recall(CsmdApi& api, const Bytes& data, const char* name, unsigned short mode, unsigned short channel)
{
    return api.RecallFileData(data.data(), static_cast<unsigned>(data.size()),
                              reinterpret_cast<const signed char*>(name), mode, channel, 0, 0);
}

Bytes chunk(const std::string& tag, const Bytes& payload, unsigned version, bool bigEndian)
{
    // The header is 32 bytes: a 16-byte tag that is zero padded and cut after 16 characters, the
    // flag byte with three zero bytes, then three words in the chosen byte order.
    Bytes out(16, 0);
    for (size_t i = 0; i < tag.size() && i < 16; ++i)
        out[i] = static_cast<unsigned char>(tag[i]);
    out.push_back(bigEndian ? 1 : 0);
    out.insert(out.end(), 3, 0);
    put32(out, 0, bigEndian);
    put32(out, version, bigEndian);
    put32(out, static_cast<unsigned>(payload.size()), bigEndian);
    append(out, payload);
    return out;
}

RecordBuilder& RecordBuilder::channels(unsigned count)
{
    putBe16(list, 0x8001);
    putBe16(list, count);
    return *this;
}

RecordBuilder& RecordBuilder::entry(unsigned uid, unsigned kind, unsigned size, unsigned count)
{
    putBe16(list, uid);
    // 0x40 in the kind byte announces the two-byte count that follows, so an entry takes 4 bytes,
    // or 6 with a count.
    list.push_back(static_cast<unsigned char>(kind | (count ? 0x40 : 0)));
    list.push_back(static_cast<unsigned char>(size));
    if (count)
        putBe16(list, count);
    return *this;
}

RecordBuilder& RecordBuilder::uidOnly(unsigned uid)
{
    putBe16(list, uid);
    return *this;
}

RecordBuilder& RecordBuilder::value(long long v, unsigned size)
{
    // For example, -2 stored as two little-endian bytes gives FE FF.
    for (unsigned i = 0; i < size; ++i) {
        const unsigned shift = 8 * (bigEndianData ? size - 1 - i : i);
        data.push_back(static_cast<unsigned char>(static_cast<unsigned long long>(v) >> shift));
    }
    return *this;
}

Bytes RecordBuilder::build(const std::string& name, unsigned version) const
{
    // The list chunk always uses the default little-endian header; only the data chunk follows
    // bigEndianData.
    Bytes out = chunk("F_" + name, list, version);
    append(out, chunk("D_" + name, data, version, bigEndianData));
    return out;
}

void append(Bytes& out, const Bytes& more)
{
    out.insert(out.end(), more.begin(), more.end());
}

} // namespace smdtest
