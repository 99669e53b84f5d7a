// Registry of value tables by address; an address without a table converts nothing.
#pragma once

#include <map>
#include <memory>

#include "ParameterTable.h"

class PrmTbl
{
public:
    PrmTbl() = default;
    // Builds the registry of the 23 addresses that have a value table.
    static PrmTbl makeStandard();

    void add(int address, std::shared_ptr<ParameterTable> table);

    // Each returns false and leaves the value untouched when the address has no table.
    bool toMemAPIValue(CsmdApi* api, int address, int& value) const;
    bool toMemAPIValue2(CsmdApi* api, int address, int& value) const;
    bool fromMemAPIValue(int address, unsigned int& value) const;
    bool minimum(CsmdApi* api, int address, int x, int y, int& out) const;
    bool maximum(CsmdApi* api, int address, int x, int y, int& out) const;
    bool def(CsmdApi* api, int address, int x, int y, int& out) const;
    ParameterTable* getTbl(int address) const;

private:
    std::map<int, std::shared_ptr<ParameterTable>> m_tables;
};
