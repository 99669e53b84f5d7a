#pragma once

#include <string>

// Library operations shared by the scene library and the snapshot library;
// n is a library index 0..19.
class ISceneEdit
{
public:
    virtual bool store(int n) = 0;
    virtual bool recall(int n) = 0;
    virtual bool copy(int n) = 0;
    virtual bool paste(int n) = 0;
    virtual bool remove(int n) = 0;
    virtual bool clear() = 0;
    virtual bool rename(int n, const std::string& name) = 0;
    virtual bool canPaste() = 0;
    virtual bool lock(int n, bool flag) = 0;
    virtual bool isLock(int n) = 0;

protected:
    // Never deleted through this interface.
    ~ISceneEdit() = default;
};
