// The routing menu-ID space: one table of blocks and the one size rule (which IDs of a block exist at a
// sample-rate index). Every ID query, menu builder and range writer is derived from this table.
#pragma once

// Rate bands of the sample-rate index: 0 for index 1 or below, 1 for 2 or 3, 2 for 4 or above.
constexpr int kRateBandCount = 3;
int rateBand(int fs);

enum class RoutingBlockId {
    Analog,
    AesEbu,
    Dante,
    ChStripOut,
    ChStripInsSend,
    PflBus,
    AflBus,
    RtbBus,
    MeterOut,
    DownmixMeter,
    HeadphoneMeter,
    MonitorMatrixOut,
    DownmixOut,
    HeadphoneOut,
    Oscillator,
    SpMatrixOut,
    AltSpeakerOut,
    Count
};

struct RoutingBlock
{
    RoutingBlockId id;
    int first;
    int lastByBand[kRateBandCount]; // a block keeps its first IDs and loses its last ones
    bool single; // one signal (a bus, the oscillator): a range gets it in every cell
};

constexpr int kNoAssignID = 0;
constexpr int kFirstInsertSendID = 97;

const RoutingBlock& routingBlock(RoutingBlockId id);
// The block that holds menuID at full size; null for 0, negative IDs and 219 and above.
const RoutingBlock* routingBlockOf(int menuID);
// The last ID of the block that exists at sample-rate index fs.
int routingBlockLast(const RoutingBlock& block, int fs);
// Whether menuID lies in a block and exists at fs.
bool routingIDExists(int menuID, int fs);
// The number of ports of a block that exist at fs (for Dante: 64, 32 or 16).
int routingBlockSize(RoutingBlockId id, int fs);
