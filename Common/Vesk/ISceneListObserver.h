/*
 * Scene manager observers implement onUpdateList; not deletable through this interface.
 */
#pragma once

class ISceneListObserver
{
public:
    virtual void onUpdateList() = 0;

protected:
    ~ISceneListObserver() = default;
};
