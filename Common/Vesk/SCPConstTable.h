// A read-only view of a constant array of table entries: the vocabulary tables are generated arrays with
// static storage, so the views are constant-initialised and safe to read from any thread.
#pragma once

#include <cstddef>

template <class Entry> class SCPConstTable
{
public:
    template <std::size_t N>
    constexpr explicit SCPConstTable(const Entry (&entries)[N])
        : m_entries(entries)
        , m_size(N)
    {
    }

    constexpr std::size_t size() const { return m_size; }
    constexpr const Entry* begin() const { return m_entries; }
    constexpr const Entry* end() const { return m_entries + m_size; }
    constexpr const Entry& operator[](std::size_t i) const { return m_entries[i]; }

private:
    const Entry* m_entries;
    std::size_t m_size;
};
