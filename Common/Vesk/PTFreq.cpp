/*
 * Picks the default frequency index by address: a fixed index for each channel high- and low-pass
 * filter, and a per-band index for channel and speaker EQ bands.
 */
#include "PTFreq.h"

#include "smd_item_uid.h"
#include <iterator>

int PTFreq::def(int address, int x, int y, CsmdApi* api)
{
    static const int channelEqBands[] = {64, 100, 180, 200};
    static const int speakerEqBands[] = {48, 96, 120, 144, 168, 216};
    switch (address) {
    case SMD_ITEM_UID_ChProcInFilterHpfFreq: // high-pass filter
        return 48;
    case SMD_ITEM_UID_ChProcInFilterLpfFreq: // low-pass filter
        return 232;
    case SMD_ITEM_UID_ChProcInEqFreq:
        // A band y outside the list falls through to the base default, index 0.
        if (y >= 0 && y < static_cast<int>(std::size(channelEqBands))) {
            return channelEqBands[y];
        }
        break;
    case SMD_ITEM_UID_SpProcMtrxOutEqFreq:
        if (y >= 0 && y < static_cast<int>(std::size(speakerEqBands))) {
            return speakerEqBands[y];
        }
        break;
    default:
        break;
    }
    return ParameterTable::def(address, x, y, api);
}
