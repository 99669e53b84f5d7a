/*
 * Holds one snapshot's converted data, name and lock flag, and moves them between the live memory
 * (store, recall, compareCurrent) and stream records (save, load). Store and compare convert
 * through the object's own item list; recall and isParameter use the fixed record name and the
 * base snapshot list.
 */
#include "Snapshot.h"

#include <cstring>
#include <exception>

#include "AccessLock.h"
#include "VeskMemAPI.h"
#include "VeskRecord.h"
#include "VeskStream.h"
#include "smd_item_table.h"

namespace {
const char RECORD_NAME[] = "snapshot";
}

Snapshot::Snapshot()
    : Snapshot(smd_FileItemSnapshot)
{
}

Snapshot::Snapshot(const T_FILE_ITEM* items)
    : m_items(items)
    , m_lock(false)
{
}

Snapshot::~Snapshot() = default;

bool Snapshot::store(VeskMemAPI* api, bool ignoreLock)
{
    if (m_lock && !ignoreLock)
        return false;
    return VeskRecord::convert(api->getCsmdApi(), m_items, RECORD_NAME, m_data);
}

bool Snapshot::recall(VeskMemAPI* api)
{
    // An empty snapshot fails before the memory is touched.
    if (m_data.empty())
        return false;
    if (VeskRecord::recall(api->getCsmdApi(), m_data, RECORD_NAME, 0) < 0)
        return false;
    api->setSnapshotDirtyFlag(false);
    return true;
}

bool Snapshot::compareCurrent(VeskMemAPI* api) const
{
    std::vector<unsigned char> fresh;
    if (!VeskRecord::convert(api->getCsmdApi(), m_items, RECORD_NAME, fresh))
        return false;
    // Only the first fresh.size() bytes are compared: stored 103 bytes against 100 fresh bytes
    // compares 100, while stored 98 against 100 fails on size alone.
    return m_data.size() >= fresh.size() && std::memcmp(m_data.data(), fresh.data(), fresh.size()) == 0;
}

bool Snapshot::setName(const std::string& name)
{
    if (m_lock)
        return false;
    assignName(name);
    return true;
}

void Snapshot::assignName(const std::string& name)
{
    m_name = name.substr(0, VeskRecord::NAME_LENGTH);
}

bool Snapshot::save(VeskStream& stream, unsigned char index) const
{
    try {
        VeskRecord::Entry entry;
        entry.flags = m_lock ? VeskStream::FLAG_LOCK : 0;
        entry.index = index;
        entry.name = m_name;
        entry.data = m_data;
        return VeskRecord::writeEntry(stream, entry);
    } catch (const std::exception&) {
        return false;
    }
}

bool Snapshot::load(VeskStream& stream, unsigned char& index)
{
    try {
        VeskRecord::Entry entry;
        const bool read = VeskRecord::readEntry(stream, entry);
        // The index is copied before the result is checked, so the caller gets the entry's index
        // byte even for a failed read.
        index = entry.index;
        if (!read)
            return false;
        // A clear lock bit leaves the flag as it was.
        if (entry.flags & VeskStream::FLAG_LOCK)
            m_lock = true;
        m_name = entry.name;
        // swap hands the read buffer over without copying it.
        m_data.swap(entry.data);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool Snapshot::isParameter(int address)
{
    // Built once, on the first call, from the base snapshot list only; the sync list is not
    // consulted.
    static const VeskRecord::ItemSet items = VeskRecord::itemSet(smd_FileItemSnapshot);
    return VeskRecord::holds(items, address);
}
