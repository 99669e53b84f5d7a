/*
 * Sets the interface range to half the stored item maximum.
 */
#include "PTLipSyncDelay.h"

#include "smd_item_table.h"

PTLipSyncDelay::PTLipSyncDelay()
    : ParameterTable(0, itemMonProcMainMonLipSyncDly.maximum / 2, 0)
{
}
