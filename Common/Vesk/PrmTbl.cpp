/*
 * Maps parameter addresses to shared value tables and forwards each conversion or range query to
 * the table for that address. Every forwarding method resolves the table through getTbl first, so
 * an address without a registered table never reaches any ParameterTable code.
 */
#include "PrmTbl.h"

#include "ItemAttributeData.h"
#include "ParameterTable.h"

PrmTbl PrmTbl::makeStandard()
{
    PrmTbl r;
    // Each address and table pair from makeItemValueTables becomes one registry entry.
    for (auto& [address, table] : makeItemValueTables()) {
        r.add(address, table);
    }
    return r;
}

void PrmTbl::add(int address, std::shared_ptr<ParameterTable> table)
{
    // Assignment replaces any table already under this address, so the later add wins.
    m_tables[address] = std::move(table);
}

ParameterTable* PrmTbl::getTbl(int address) const
{
    auto it = m_tables.find(address);
    return it == m_tables.end() ? nullptr : it->second.get();
}

bool PrmTbl::toMemAPIValue(CsmdApi* api, int address, int& value) const
{
    ParameterTable* t = getTbl(address);
    if (t == nullptr) {
        return false;
    }
    value = t->toMemAPIValue(value, api);
    return true;
}

bool PrmTbl::toMemAPIValue2(CsmdApi* api, int address, int& value) const
{
    ParameterTable* t = getTbl(address);
    if (t == nullptr) {
        return false;
    }
    value = t->toMemAPIValue2(value, api);
    return true;
}

bool PrmTbl::fromMemAPIValue(int address, unsigned int& value) const
{
    ParameterTable* t = getTbl(address);
    if (t == nullptr) {
        return false;
    }
    // The table works on int, so the unsigned value is read as int for the lookup and the result
    // is converted back.
    value = static_cast<unsigned int>(t->fromMemAPIValue(static_cast<int>(value)));
    return true;
}

bool PrmTbl::minimum(CsmdApi* api, int address, int x, int y, int& out) const
{
    ParameterTable* t = getTbl(address);
    if (t == nullptr) {
        return false;
    }
    out = t->minimum(x, y, api);
    return true;
}

bool PrmTbl::maximum(CsmdApi* api, int address, int x, int y, int& out) const
{
    ParameterTable* t = getTbl(address);
    if (t == nullptr) {
        return false;
    }
    out = t->maximum(x, y, api);
    return true;
}

bool PrmTbl::def(CsmdApi* api, int address, int x, int y, int& out) const
{
    ParameterTable* t = getTbl(address);
    if (t == nullptr) {
        return false;
    }
    // def also receives the address, so one table shared by several addresses can give each its
    // own default, as PTFreq does.
    out = t->def(address, x, y, api);
    return true;
}
