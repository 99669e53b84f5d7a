/*
 * Converts between interface and stored values, either through an entry table indexed by the
 * interface value or through subclass scaling over a plain range. With no table, every conversion
 * passes the value through unchanged. The range and default queries return the constructor's fixed
 * values unless a subclass overrides them.
 */
#include "ParameterTable.h"

#include <algorithm>
#include <climits>

ParameterTable::~ParameterTable() = default;

// The interface maximum is count-1; a count of 0 leaves an empty table, so conversions pass values
// through.
ParameterTable::ParameterTable(const int* entries, std::size_t count, int defIndex)
    : m_maximum(static_cast<int>(count) - 1)
    , m_minimum(0)
    , m_def(defIndex)
    , m_table(entries, entries + count)
{
}

ParameterTable::ParameterTable(int minimum, int maximum, int def)
    : m_maximum(maximum)
    , m_minimum(minimum)
    , m_def(def)
{
}

int ParameterTable::toMemAPIValue(int value, CsmdApi*)
{
    if (m_table.empty()) {
        return value;
    }
    if (value < 0) {
        return m_table.front();
    }
    if (static_cast<std::size_t>(value) >= m_table.size()) {
        return m_table.back();
    }
    return m_table[static_cast<std::size_t>(value)];
}

int ParameterTable::toMemAPIValue2(int value, CsmdApi*)
{
    if (m_table.empty()) {
        return value;
    }
    // upper_bound needs ascending entries. E.g. entries {10,20,30}, value 24: above is 30, up 6,
    // down 4, result 20; value 25 ties and also gives 20.
    auto above = std::upper_bound(m_table.begin(), m_table.end(), value);
    if (above == m_table.end()) {
        return m_table.back();
    }
    if (above == m_table.begin()) {
        return *above;
    }
    // Distances in 64 bits: entries and value may lie far apart.
    const long long up = static_cast<long long>(*above) - value;
    const long long down = static_cast<long long>(value) - *(above - 1);
    return down <= up ? *(above - 1) : *above;
}

int ParameterTable::fromMemAPIValue(int value)
{
    // Linear search; a duplicated entry maps to its first index.
    auto it = std::find(m_table.begin(), m_table.end(), value);
    if (it == m_table.end()) {
        return value;
    }
    return static_cast<int>(it - m_table.begin());
}

int ParameterTable::minimum(int, int, CsmdApi*)
{
    return m_minimum;
}

int ParameterTable::maximum(int, int, CsmdApi*)
{
    return m_maximum;
}

int ParameterTable::def(int, int, int, CsmdApi*)
{
    return m_def;
}

int ParameterTable::scaleToStored(int value, int factor, int offset)
{
    const long long v = static_cast<long long>(value) * factor + offset;
    return v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : static_cast<int>(v);
}

int ParameterTable::scaleFromStored(int value, int factor, int offset)
{
    // E.g. value -3, factor 2, offset 0 gives -1, since integer division truncates toward zero.
    const long long v = (static_cast<long long>(value) - offset) / factor;
    return v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : static_cast<int>(v);
}
