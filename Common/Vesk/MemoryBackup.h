// The parameter memory and the modified flags as they stood before a file was applied, so that a load
// that fails part-way can put everything back.
#pragma once

#include <vector>

class VeskMemAPI;

class MemoryBackup
{
public:
    // Captures the memory image under the memory lock; ok() is false when it could not be copied.
    explicit MemoryBackup(VeskMemAPI* api);
    bool ok() const { return m_ok; }
    // Puts the captured image back byte for byte (observers hear of what changes back) and restores
    // both flags.
    void restore();

private:
    VeskMemAPI* m_api;
    std::vector<unsigned char> m_image;
    bool m_dirty;
    bool m_snapshotDirty;
    bool m_ok;
};
