// Reads of the parameter memory as the routing code uses them: no success flag, 0 or an empty text for
// nothing, and nothing at all without a memory.
#pragma once

#include <QString>
#include <string>

#include "IMemAPI.h"

inline int readCell(const IMemAPI* api, int address, int x, int y = 0)
{
    return api ? api->getValue(address, x, y, nullptr) : 0;
}

inline QString readLabel(const IMemAPI* api, int address, int n)
{
    if (!api) {
        return QString();
    }
    const std::string bytes = api->getString(address, n, 0, nullptr);
    return QString::fromLocal8Bit(bytes.data(), int(bytes.size()));
}

inline void writeCell(IMemAPI* api, int address, int x, int y, int value)
{
    if (api) {
        api->setValue(address, x, y, value);
    }
}
