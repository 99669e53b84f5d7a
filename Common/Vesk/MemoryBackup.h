// The parameter memory and the modified flags as they stood before a file was applied, so that a load
// that fails part-way can put everything back.
#pragma once

#include <vector>

class VeskMemAPI;

class MemoryBackup
{
public:
    // Captures under the memory lock; ok() is false when the memory could not be converted.
    explicit MemoryBackup(VeskMemAPI* api);
    bool ok() const { return m_ok; }
    // Recalls the captured memory (observers hear of what changes back) and restores both flags.
    void restore();

private:
    VeskMemAPI* m_api;
    std::vector<unsigned char> m_record;
    bool m_dirty;
    bool m_snapshotDirty;
    bool m_ok;
};
