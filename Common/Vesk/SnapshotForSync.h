// A snapshot over the item list exchanged with the processor; exists only while the current state is
// written for a synchronisation.
#pragma once

#include "Snapshot.h"

class SnapshotForSync : public Snapshot
{
public:
    SnapshotForSync();
};
