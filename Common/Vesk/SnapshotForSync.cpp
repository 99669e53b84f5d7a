/*
 * Same behaviour as Snapshot, over the synchronisation item list.
 */
#include "SnapshotForSync.h"

#include "smd_item_table.h"

SnapshotForSync::SnapshotForSync()
    : Snapshot(smd_FileItemSnapshotForSync)
{
}
