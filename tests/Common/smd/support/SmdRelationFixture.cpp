/*
 * Implements the RelationTest helpers over one CsmdApi that SetUp builds on the static mixer image
 * and TearDown releases. Get and Set go through the engine's item read and write. Poke bypasses
 * the engine and writes the bytes straight into the item's place. TakeChanges is built on the
 * engine's flags and Column on Get. Channel and element counts come from the group table and from
 * the descriptor's element field.
 */
#include "SmdRelationFixture.h"

#include <cstring>

namespace reltest {

namespace {

// Scans smd_StrAryTbl up to its group-0 terminator; an ungrouped item (group 0) or an unknown
// group gives nullptr.
const T_SMD_STRARY* Group(unsigned short group)
{
    for (const T_SMD_STRARY* row = smd_StrAryTbl; row->group != 0; ++row) {
        if (row->group == static_cast<short>(group)) {
            return row;
        }
    }
    return nullptr;
}

} // namespace

unsigned Channels(unsigned uid)
{
    const T_SMD_STRARY* g = Group(sup_mixer_smdItemTbl[uid]->group);
    // An item with no group row counts as one channel.
    return g != nullptr ? g->channels : 1;
}

unsigned Elements(unsigned uid)
{
    const unsigned short e = sup_mixer_smdItemTbl[uid]->elementCount;
    // Array items keep their count in the bits below SMD_ARRAY_BIT; without that bit the item is a
    // scalar.
    return (e & SMD_ARRAY_BIT) != 0 ? (e & ~SMD_ARRAY_BIT) : 1;
}

void RelationTest::SetUp()
{
    m_api.reset(
        new CsmdApi(smd_GetMixerAdr(), smd_GetMixerAdr(), static_cast<unsigned>(smd_GetMixerSize()), 0));
}

void RelationTest::TearDown()
{
    m_api.reset();
}

int RelationTest::Get(unsigned uid, unsigned channel, unsigned index)
{
    unsigned v = 0;
    const int r = m_api->GetItemData(8, static_cast<unsigned short>(index), &v, sup_mixer_smdItemTbl[uid],
                                     static_cast<unsigned short>(channel));
    // A failed read is recorded as a test failure, but v is still returned.
    EXPECT_GE(r, 0) << "read of item " << uid << " channel " << channel << " index " << index;
    return static_cast<int>(v);
}

int RelationTest::Set(unsigned uid, int value, unsigned channel, unsigned index)
{
    unsigned v = static_cast<unsigned>(value);
    return m_api->SetItemData(SMD_CHECK_CLIP, SMD_MODE_SELF, static_cast<unsigned short>(index), &v,
                              sup_mixer_smdItemTbl[uid], static_cast<unsigned short>(channel));
}

void RelationTest::Poke(unsigned uid, int value, unsigned channel, unsigned index)
{
    const T_SMD_ITEM* item = sup_mixer_smdItemTbl[uid];
    const T_SMD_STRARY* g = Group(item->group);
    ASSERT_LT(channel, Channels(uid));
    ASSERT_LT(index, Elements(uid));
    // Ungrouped items use stride 0; Channels returns 1 for them, so the assert above allows only
    // channel 0.
    unsigned char* p = item->place + channel * (g != nullptr ? g->stride : 0) + index * item->size;
    for (unsigned i = 0; i < item->size; ++i) {
        // Stores the least significant byte first: 0x1234 in a two-byte item is written as 34,
        // then 12.
        p[i] = static_cast<unsigned char>(static_cast<unsigned>(value) >> (8 * i));
    }
}

Changes RelationTest::TakeChanges()
{
    Changes out;
    unsigned blocks = 0;
    // The block bits are read once, before the per-item loop.
    m_api->GetDetailFlg(1, &blocks);
    for (unsigned uid = 0; uid < SMD_ITEM_NUM; ++uid) {
        const T_SMD_ITEM* item = sup_mixer_smdItemTbl[uid];
        // Also items outside the raised blocks, so that a mark without a block bit is noticed.
        for (unsigned c = 0; c < Channels(uid); ++c) {
            if (m_api->GetDirtyFlg(1, static_cast<unsigned short>(c), item) == 1) {
                out.insert({uid, c});
                EXPECT_NE(blocks & item->block, 0u) << "item " << uid << " marked without its block bit";
            }
        }
    }
    return out;
}

std::vector<unsigned char> RelationTest::Image() const
{
    const unsigned char* p = smd_GetMixerAdr();
    return std::vector<unsigned char>(p, p + smd_GetMixerSize());
}

std::vector<int> RelationTest::Column(unsigned uid, unsigned firstChannel, unsigned endChannel,
                                      unsigned index)
{
    std::vector<int> out;
    for (unsigned c = firstChannel; c < endChannel; ++c) {
        out.push_back(Get(uid, c, index));
    }
    return out;
}

} // namespace reltest
