// Fixed-capacity list of record pointers, walked from head to tail. Storage is
// reserved by initialize, so later operations never allocate.
#pragma once

#include <cstdint>
#include <new>
#include <vector>

// Holds pointers only and never deletes what they point to. The same pointer may be appended more
// than once.
template <typename T> class KsdpList
{
public:
    // false when the storage cannot be reserved.
    bool initialize(uint32_t capacity)
    {
        m_items.clear();
        try {
            // Reserving the full capacity up front means push_back within m_capacity does not
            // reallocate, so iterators stay valid while items are appended.
            m_items.reserve(capacity);
        } catch (const std::bad_alloc&) {
            // After a failed reservation the capacity is 0, so every append fails.
            m_capacity = 0;
            return false;
        }
        m_capacity = capacity;
        return true;
    }
    void finalize()
    {
        m_items.clear();
        // Releases the storage, and initialize must run again before the list accepts items.
        m_items.shrink_to_fit();
        m_capacity = 0;
    }
    void clear() { m_items.clear(); }

    uint32_t count() const { return static_cast<uint32_t>(m_items.size()); }
    uint32_t capacity() const { return m_capacity; }
    bool empty() const { return m_items.empty(); }
    T* head() const { return m_items.empty() ? nullptr : m_items.front(); }
    T* at(uint32_t i) const { return i < m_items.size() ? m_items[i] : nullptr; }
    bool contains(const T* item) const
    {
        for (T* p : m_items) {
            if (p == item)
                return true;
        }
        return false;
    }

    // false when full.
    bool append(T* item)
    {
        // The limit is m_capacity, not the vector's own capacity. Null items are refused.
        if (item == nullptr || m_items.size() >= m_capacity)
            return false;
        m_items.push_back(item);
        return true;
    }
    T* takeHead()
    {
        if (m_items.empty())
            return nullptr;
        T* item = m_items.front();
        // Erasing the front shifts every remaining pointer down by one.
        m_items.erase(m_items.begin());
        return item;
    }
    bool remove(const T* item)
    {
        // Only the first matching pointer is removed. Erasing invalidates iterators at and after
        // the removed position, so a caller must not remove items while walking the list with
        // begin and end.
        for (auto it = m_items.begin(); it != m_items.end(); ++it) {
            if (*it == item) {
                m_items.erase(it);
                return true;
            }
        }
        return false;
    }

    typename std::vector<T*>::const_iterator begin() const { return m_items.begin(); }
    typename std::vector<T*>::const_iterator end() const { return m_items.end(); }

private:
    std::vector<T*> m_items;
    uint32_t m_capacity = 0;
};
