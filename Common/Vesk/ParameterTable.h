// One conversion between interface values (what controls use) and stored values (what the memory image
// holds).
#pragma once

#include <cstddef>
#include <vector>

class CsmdApi;

class ParameterTable
{
public:
    ParameterTable() = default;
    virtual ~ParameterTable();

    // Interface value to stored value; an index outside the table gives its first or last entry.
    virtual int toMemAPIValue(int value, CsmdApi* api);
    // Any stored value to the nearest allowed stored value (a tie goes to the lower entry).
    virtual int toMemAPIValue2(int value, CsmdApi* api);
    // Stored value to interface value; a value that is no entry comes back unchanged.
    virtual int fromMemAPIValue(int value);
    virtual int minimum(int x, int y, CsmdApi* api);
    virtual int maximum(int x, int y, CsmdApi* api);
    virtual int def(int address, int x, int y, CsmdApi* api);

    const std::vector<int>& entries() const { return m_table; }

protected:
    // A table-built conversion: interface range 0..count-1, default index defIndex.
    ParameterTable(const int* entries, std::size_t count, int defIndex);
    // A scalar conversion with its own interface range.
    ParameterTable(int minimum, int maximum, int def);

    // Scalar conversions: stored = value * factor + offset, and back truncated toward zero; both saturate.
    static int scaleToStored(int value, int factor, int offset);
    static int scaleFromStored(int value, int factor, int offset);

    int m_maximum = 0;
    int m_minimum = 0;
    int m_def = 0;
    std::vector<int> m_table;
};
