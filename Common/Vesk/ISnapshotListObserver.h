/*
 * Snapshot manager observers implement onUpdateList; not deletable through this interface.
 */
#pragma once

class ISnapshotListObserver
{
public:
    virtual void onUpdateList() = 0;

protected:
    ~ISnapshotListObserver() = default;
};
