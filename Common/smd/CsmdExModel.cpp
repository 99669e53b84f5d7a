/*
 * Builds the start-up contents of the mixer image and copies fixed regions of it out. InitMixer
 * walks the block table in order. For each block it fills a zeroed scratch buffer with the default
 * of every item in that block, or the startValue override, laid out by channel stride and element
 * size. It then writes the buffer over the image at the block's offset. GetBlockData splits its
 * selector into a sub-block and a channel, finds the matching region, checks the size and the
 * channel against the group's channel count, and copies the region's bytes through the core's
 * BlkCopy.
 */
#include "CsmdExModel.h"

#include "CsmdCore.h"
#include "CsmdLib.h"
#include "CsmdRelAccess.h"

#include <cstdio>
#include <vector>

namespace {

// One memory block, given as its flag bit, its byte offset in the image and its length. The rows
// lie end to end: 0 + 6920 = 6920, 6920 + 236 = 7156, and so on up to 18320 + 164 = 18484.
struct Block
{
    unsigned bit;
    unsigned first;
    unsigned bytes;
};

const Block kBlocks[] = {
    {0x1, 0, 6920},      {0x2, 6920, 236},    {0x4, 7156, 796},   {0x8, 7952, 1188},   {0x10, 9140, 5172},
    {0x20, 14312, 1496}, {0x40, 15808, 1672}, {0x80, 17480, 840}, {0x100, 18320, 164},
};

// One region of GetBlockData. sub 0 is the row for any sub-block not listed; group 0: no channel.
struct Region
{
    unsigned block;
    unsigned short sub;
    unsigned first;
    // Byte distance between consecutive channels, used only when group is nonzero.
    unsigned stride;
    unsigned length;
    unsigned short group;
};

// The sub-0 row of each block spans the whole block, for example 236 bytes from offset 6920 for
// block 0x2.
const Region kRegions[] = {
    {0x1, 1, 0, 22, 22, 1},       {0x1, 2, 176, 0, 2, 0},
    {0x1, 3, 178, 0, 2, 0},       {0x1, 4, 180, 0, 2, 0},
    {0x1, 5, 182, 22, 22, 2},     {0x1, 6, 358, 0, 1, 0},
    {0x1, 7, 359, 1, 1, 3},       {0x1, 8, 367, 1, 1, 4},
    {0x1, 9, 376, 150, 150, 5},   {0x1, 10, 5176, 18, 18, 6},
    {0x1, 11, 5752, 146, 146, 7}, {0x1, 0, 0, 0, 6920, 0},
    {0x2, 1, 6920, 0, 32, 0},     {0x2, 2, 6952, 6, 6, 8},
    {0x2, 3, 7144, 0, 4, 0},      {0x2, 4, 7148, 0, 4, 0},
    {0x2, 5, 7152, 0, 4, 0},      {0x2, 0, 6920, 0, 236, 0},
    {0x4, 1, 7156, 0, 4, 0},      {0x4, 2, 7160, 4, 4, 9},
    {0x4, 3, 7192, 14, 14, 10},   {0x4, 4, 7304, 52, 52, 11},
    {0x4, 5, 7720, 8, 8, 12},     {0x4, 6, 7736, 1, 1, 13},
    {0x4, 7, 7824, 8, 8, 15},     {0x4, 8, 7744, 8, 8, 14},
    {0x4, 0, 7156, 0, 796, 0},    {0x8, 1, 7952, 148, 148, 16},
    {0x8, 2, 9136, 0, 2, 0},      {0x8, 0, 7952, 0, 1188, 0},
    {0x10, 1, 9140, 0, 2, 0},     {0x10, 2, 9142, 0, 4, 0},
    {0x10, 3, 9146, 2, 2, 17},    {0x10, 4, 9156, 160, 160, 18},
    {0x10, 5, 14276, 6, 6, 19},   {0x10, 0, 9140, 0, 5172, 0},
    {0x20, 1, 14312, 17, 17, 20}, {0x20, 2, 14448, 17, 17, 21},
    {0x20, 3, 14720, 17, 17, 22}, {0x20, 0, 14312, 0, 1496, 0},
    {0x40, 1, 15808, 19, 19, 23}, {0x40, 2, 15960, 19, 19, 24},
    {0x40, 3, 16264, 19, 19, 25}, {0x40, 0, 15808, 0, 1672, 0},
    {0x80, 1, 17480, 24, 24, 26}, {0x80, 0, 17480, 0, 840, 0},
    {0x100, 1, 18320, 0, 36, 0},  {0x100, 2, 18356, 0, 2, 0},
    {0x100, 3, 18358, 1, 1, 27},  {0x100, 4, 18363, 6, 6, 28},
    {0x100, 5, 18387, 1, 1, 29},  {0x100, 6, 18403, 2, 2, 30},
    {0x100, 7, 18423, 1, 1, 31},  {0x100, 8, 18427, 1, 1, 32},
    {0x100, 9, 18443, 1, 1, 33},  {0x100, 10, 18463, 1, 1, 34},
    {0x100, 0, 18320, 0, 164, 0}, {CsmdExModel::WHOLE_IMAGE, 0, 0, 0, SMD_MIXER_SIZE, 0},
};

// A nonzero sub returns its exact row. Sub 0 or an unlisted sub falls back to the block's sub-0
// row, so block 0x8 with sub 5 gets {7952, 1188}. An unknown block gives null.
const Region* findRegion(unsigned block, unsigned short sub)
{
    const Region* fallback = nullptr;
    for (const Region& r : kRegions) {
        if (r.block != block)
            continue;
        if (r.sub == sub && sub != 0)
            return &r;
        if (r.sub == 0)
            fallback = &r;
    }
    return fallback;
}

// Start-up value of (item, channel, element) where it differs from the descriptor default.
bool startValue(unsigned uid, unsigned channel, unsigned element, unsigned* value)
{
    static const unsigned keyColor[] = {127, 219, 255};
    // Any uid not listed returns false and leaves *value at the caller's default.
    switch (uid) {
    case 25:
        *value = channel < 2 ? 1 : 0;
        return true;
    case 50:
    case 194:
    case 195:
        *value = channel;
        return true;
    case 89:
    case 96:
    case 101:
    case 140: {
        // Per-band defaults, the same that the relation rules reset these items to.
        int perBand = 0;
        RelGetDefaultValue(sup_mixer_smdItemTbl[uid], &perBand, static_cast<unsigned short>(element));
        *value = static_cast<unsigned>(perBand);
        return true;
    }
    case 173:
        *value = keyColor[element];
        return true;
    case 79:
    case 172: {
        // Text items give one character per element. For uid 79 at channel 0 the text is "CH 1",
        // so element 3 is '1'. Elements past the text read the zeroed tail of the buffer.
        char text[32] = {};
        if (uid == 79)
            std::snprintf(text, sizeof text, "CH %01u", channel + 1);
        else
            std::snprintf(text, sizeof text, "%02u", channel + 1);
        *value = element < sizeof text ? static_cast<unsigned char>(text[element]) : 0;
        return true;
    }
    default:
        return false;
    }
}

} // namespace

CsmdExModel::CsmdExModel(CsmdCore* core, void* image)
    : m_core(core)
    , m_image(static_cast<unsigned char*>(image))
{
}

void CsmdExModel::InitMixer(CsmdCore* core, void* image)
{
    unsigned char* const base = core->GetBaseImage();
    for (const Block& block : kBlocks) {
        // Zero-filled, so bytes that no item covers stay 0 in the image.
        std::vector<unsigned char> copy(block.bytes, 0);
        for (unsigned uid = 0; uid < SMD_ITEM_NUM; ++uid) {
            const T_SMD_ITEM* item = sup_mixer_smdItemTbl[uid];
            if (item->block != block.bit)
                continue;
            unsigned defaultValue = 0;
            unsigned elements = 1;
            // Both reads use channel 0. If a read fails, the preset 0 and 1 remain.
            core->GetItemDataForFile(CsmdCore::TYPE_DEFAULT, 0, &defaultValue, item, 0);
            core->GetItemDataForFile(CsmdCore::TYPE_ELEMENTS, 0, &elements, item, 0);
            unsigned short channels = 1;
            core->GetChNum(item, &channels);
            unsigned short rows = 0;
            unsigned stride = 0;
            // Ungrouped items keep stride 0, and GetChNum reports 1 channel for them, so only one
            // copy is written.
            if (item->group != 0) {
                unsigned* bits = nullptr;
                unsigned bytes = 0;
                // Supplies the per-channel stride used in the layout below.
                core->GetModel()->SearchStrAry(item->group, &rows, &stride, &bits, &bytes);
            }
            // The item's address is made relative to its block: an item at base + 7160 in block
            // 0x4 gets offset 4.
            const unsigned offset = static_cast<unsigned>(item->place - base) - block.first;
            for (unsigned c = 0; c < channels; ++c) {
                for (unsigned e = 0; e < elements; ++e) {
                    unsigned value = defaultValue;
                    startValue(uid, c, e, &value);
                    // For offset 4, stride 4 and size 1, channel 2 element 1 lands at 4 + 8 + 1 =
                    // 13.
                    const unsigned at = offset + c * stride + e * item->size;
                    // Values that would run past the block's end are dropped.
                    if (at + item->size <= block.bytes)
                        CsmdLib::StoreLe(&copy[at], value, item->size);
                }
            }
        }
        CsmdLib::MemNcpy(static_cast<unsigned char*>(image) + block.first, copy.data(), block.bytes);
    }
}

int CsmdExModel::GetBlockData(unsigned block, unsigned size, void* out, unsigned selector)
{
    // Selector 0x00020003 means sub-block 2, channel 3.
    const unsigned short sub = static_cast<unsigned short>(selector >> 16);
    const unsigned short channel = static_cast<unsigned short>(selector & 0xFFFF);
    const Region* region = findRegion(block, sub);
    if (region == nullptr)
        return SMD_E_TYPE;
    // The size must equal the region length exactly.
    if (size != region->length)
        return SMD_E_BIT;
    unsigned first = region->first;
    if (region->group != 0) {
        unsigned short channels = 0;
        // Region {0x4, 2} starts at 7160 with stride 4, so channel 3 reads from 7172. The channel
        // is ignored for group-0 regions.
        if (m_core->GetChNumn(region->group, channels) == 0 || channel >= channels)
            return SMD_E_PARAM;
        first += channel * region->stride;
    }
    // Checked only after the region, size and channel checks have passed.
    if (out == nullptr)
        return SMD_E_PARAM;
    m_core->BlkCopy(0, static_cast<unsigned char*>(out), m_image + first, region->length);
    return 0;
}
