#include "Snapshot.h"

#include <array>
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
        const VeskStream::Pos p0 = stream.tellp();
        stream << VeskStream::RESERVE4;
        stream << static_cast<unsigned char>(1);
        stream << static_cast<unsigned short>(m_lock ? VeskStream::FLAG_LOCK : 0);
        stream << index;
        stream << VeskStream::RESERVE4;
        stream << VeskStream::RESERVE4;
        stream << m_name;
        stream.writeBytes(m_data.data(), m_data.size());
        stream.padding();
        return stream.setDataSize(p0);
    } catch (const std::exception&) {
        return false;
    }
}

bool Snapshot::load(VeskStream& stream, unsigned char& index)
{
    try {
        unsigned int dataSize = 0;
        unsigned char one = 0;
        unsigned short flags = 0;
        unsigned int reserved = 0;
        std::string name;
        stream >> dataSize;
        stream >> one;
        stream >> flags;
        stream >> index;
        stream >> reserved;
        stream >> reserved;
        stream >> name;
        if (dataSize <= VeskRecord::ENTRY_HEADER)
            return false;
        std::vector<unsigned char> data;
        stream.readBytes(data, dataSize - VeskRecord::ENTRY_HEADER);
        // A clear lock bit leaves the flag as it was.
        if (flags & VeskStream::FLAG_LOCK)
            m_lock = true;
        m_name = name;
        m_data.swap(data);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool Snapshot::isParameter(int address)
{
    static const std::array<bool, SMD_ITEM_NUM> table = [] {
        std::array<bool, SMD_ITEM_NUM> t {};
        for (unsigned a = 0; a < SMD_ITEM_NUM; ++a)
            t[a] = VeskRecord::listHolds(smd_FileItemSnapshot, static_cast<int>(a));
        return t;
    }();
    return address >= 0 && static_cast<unsigned>(address) < SMD_ITEM_NUM && table[address];
}
