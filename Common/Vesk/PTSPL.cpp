/*
 * Clamps an SPL offset so that it plus the stored main monitor level stays displayable.
 */
#include "PTSPL.h"

#include "CsmdApi.h"
#include "VTSSPL.h"
#include "smd_item_table.h"

namespace {
// The item's stored value, or 0 when the engine read fails.
int readStored(CsmdApi* api, const T_SMD_ITEM& item)
{
    unsigned v = 0;
    if (api->GetItemData(8, 0, &v, &item, 0) < 0) {
        return 0;
    }
    return static_cast<int>(v);
}
} // namespace

int PTSPL::toMemAPIValue(int value, CsmdApi* api)
{
    if (value == 0) {
        return 0;
    }
    if (api == nullptr) {
        return value;
    }
    const long long level = readStored(api, itemMonProcMainMonOutLevelForRecall);
    // With the level at its item minimum, the offset becomes 0.
    if (level == itemMonProcMainMonOutLevelForRecall.minimum) {
        return 0;
    }
    const int current = readStored(api, itemMonProcMainMonSplOffsetLevel);
    const long long spl = value + level;
    if (spl < VTSSPL::SPL_MIN) {
        // Still below the range while rising snaps to the bound; otherwise the result is one step
        // under it.
        return static_cast<int>((value > current ? VTSSPL::SPL_MIN : VTSSPL::SPL_MIN - 1) - level);
    }
    if (spl > VTSSPL::SPL_MAX) {
        return static_cast<int>((value < current ? VTSSPL::SPL_MAX : VTSSPL::SPL_MAX + 1) - level);
    }
    return value;
}
