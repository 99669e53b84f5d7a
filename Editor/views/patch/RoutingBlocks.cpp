/*
 * Holds the one table of routing blocks and answers each ID query by indexing or scanning it.
 * Compile-time checks bind the table's order to RoutingBlockId and keep each block starting right
 * after the previous block's full-size end.
 */
#include "RoutingBlocks.h"

#include <iterator>

namespace {

//                          block                           first   index 0-1, 2-3, 4-5   single
constexpr RoutingBlock kBlocks[] = {
    {RoutingBlockId::Analog, 1, {8, 8, 8}, false},
    {RoutingBlockId::AesEbu, 9, {24, 24, 24}, false},
    {RoutingBlockId::Dante, 25, {88, 56, 40}, false},
    {RoutingBlockId::ChStripOut, 89, {96, 96, 92}, false},
    {RoutingBlockId::ChStripInsSend, 97, {104, 104, 100}, false},
    {RoutingBlockId::PflBus, 105, {105, 105, 105}, true},
    {RoutingBlockId::AflBus, 106, {106, 106, 106}, true},
    {RoutingBlockId::RtbBus, 107, {107, 107, 107}, true},
    {RoutingBlockId::MeterOut, 108, {139, 139, 123}, false},
    {RoutingBlockId::DownmixMeter, 140, {141, 141, 141}, false},
    {RoutingBlockId::HeadphoneMeter, 142, {143, 143, 143}, false},
    {RoutingBlockId::MonitorMatrixOut, 144, {175, 175, 159}, false},
    {RoutingBlockId::DownmixOut, 176, {177, 177, 177}, false},
    {RoutingBlockId::HeadphoneOut, 178, {179, 179, 179}, false},
    {RoutingBlockId::Oscillator, 180, {180, 180, 180}, true},
    {RoutingBlockId::SpMatrixOut, 181, {212, 212, 196}, false},
    {RoutingBlockId::AltSpeakerOut, 213, {218, 218, 218}, false},
};
// routingBlock indexes the table by the enum value, so the table needs exactly one row per
// RoutingBlockId.
static_assert(std::size(kBlocks) == size_t(RoutingBlockId::Count), "one row per block");

constexpr bool blocksAreContiguous()
{
    for (size_t i = 0; i < std::size(kBlocks); ++i) {
        if (kBlocks[i].id != RoutingBlockId(i)) {
            return false;
        }
        // Analog ends at 8 at full size, so AesEbu must start at 9; a gap or an overlap fails the
        // build.
        if (i > 0 && kBlocks[i].first != kBlocks[i - 1].lastByBand[0] + 1) {
            return false;
        }
        for (int band = 1; band < kRateBandCount; ++band) {
            // A block may shrink at a higher band but never grow and never lose its first ID, so
            // routingBlockSize is at least 1.
            if (kBlocks[i].lastByBand[band] > kBlocks[i].lastByBand[band - 1] ||
                kBlocks[i].lastByBand[band] < kBlocks[i].first) {
                return false;
            }
        }
    }
    return kBlocks[0].first == 1;
}
static_assert(blocksAreContiguous(), "blocks follow each other in ID order and only shrink with the rate");

} // namespace

int rateBand(int fs)
{
    // Index 0 or 1, and any negative index, map to band 0; 2 and 3 to band 1; 4 and above to band
    // 2.
    return fs <= 1 ? 0 : fs <= 3 ? 1 : 2;
}

const RoutingBlock& routingBlock(RoutingBlockId id)
{
    return kBlocks[size_t(id)];
}

const RoutingBlock* routingBlockOf(int menuID)
{
    for (const RoutingBlock& b : kBlocks) {
        // Matched against the full-size end, so an ID missing at the current rate still finds its
        // block; routingIDExists then checks fs.
        if (menuID >= b.first && menuID <= b.lastByBand[0]) {
            return &b;
        }
    }
    return nullptr;
}

int routingBlockLast(const RoutingBlock& block, int fs)
{
    return block.lastByBand[rateBand(fs)];
}

bool routingIDExists(int menuID, int fs)
{
    const RoutingBlock* b = routingBlockOf(menuID);
    return b && menuID <= routingBlockLast(*b, fs);
}

int routingBlockSize(RoutingBlockId id, int fs)
{
    const RoutingBlock& b = routingBlock(id);
    // Dante at fs 4: 40 - 25 + 1 = 16 ports.
    return routingBlockLast(b, fs) - b.first + 1;
}
