// One stored snapshot: converted data "snapshot" of its item list, a name and a lock flag.
#pragma once

#include <string>
#include <vector>

#include "smd_types.h"

class VeskMemAPI;
class VeskStream;

class Snapshot
{
public:
    Snapshot();
    Snapshot(const Snapshot& other) = default;
    Snapshot& operator=(const Snapshot& other) = default;
    virtual ~Snapshot();

    // Converts the live memory into the snapshot; a locked snapshot refuses unless ignoreLock.
    bool store(VeskMemAPI* api, bool ignoreLock = false);
    // Recalls the data into the memory and clears the snapshot-modified flag; the lock does not matter.
    bool recall(VeskMemAPI* api);
    // The memory still holds what the snapshot holds (stored data may carry up to 3 padding bytes more).
    bool compareCurrent(VeskMemAPI* api) const;
    // Refused when locked; otherwise cut to 17 characters.
    bool setName(const std::string& name);

    // Snapshot record: data size, 1, flags, index, two reserved words, name, data, padding.
    bool save(VeskStream& stream, unsigned char index) const;
    // Reads one snapshot record; the index byte goes to index. False on a short or malformed record.
    bool load(VeskStream& stream, unsigned char& index);

    // The address is an item of the Snapshot list.
    static bool isParameter(int address);

    const std::string& getName() const { return m_name; }
    // The name as the library sets it: cut to 17 characters, lock not examined.
    void assignName(const std::string& name);
    bool isLocked() const { return m_lock; }
    void setLock(bool lock) { m_lock = lock; }
    bool hasData() const { return !m_data.empty(); }
    unsigned int size() const { return static_cast<unsigned int>(m_data.size()); }
    const std::vector<unsigned char>& data() const { return m_data; }

protected:
    explicit Snapshot(const T_FILE_ITEM* items);

private:
    const T_FILE_ITEM* m_items;
    std::vector<unsigned char> m_data;
    bool m_lock;
    std::string m_name;
};
