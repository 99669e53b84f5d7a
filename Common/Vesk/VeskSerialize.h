// The setup file ("Vesk Project": header, setup record, current scene, library) and the single-record
// synchronisation files exchanged with the processor. One is made per file operation or connection.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "SceneManager.h"

class VeskMemAPI;
class VeskStream;

class VeskSerialize
{
public:
    // Largest setup file the format allows.
    static const std::size_t MAX_FILE_SIZE = 32u * 1024u * 1024u;
    static const std::string HEADER_TEXT;

    explicit VeskSerialize(VeskMemAPI* memAPI);

    // Appends a complete setup file.
    bool save(VeskStream& stream);
    // Reads a complete setup file. All or nothing: when it fails the memory, the current scene, its
    // snapshots and the library stay as they were.
    bool load(VeskStream& stream);
    // Reads a complete setup file as load does and applies nothing: true exactly when load would find
    // nothing wrong with it before applying. The stream is read to where load would stop.
    bool check(VeskStream& stream);
    bool getSetupData(VeskStream& stream);
    bool setSetupData(VeskStream& stream);
    // n = 0 the current scene ("scene_current"), 1..20 library scene n-1 ("scene_n").
    bool getSceneData(int n, VeskStream& stream);
    bool setSceneData(int n, VeskStream& stream);
    // n = 0 the current snapshot ("snapshot_current"), 1..20 snapshot n-1 of the current scene.
    bool getSnapshotData(int n, VeskStream& stream);
    bool setSnapshotData(int n, VeskStream& stream);

    // The address is an item of the Setup list.
    static bool isSetupParameter(int address);

private:
    // Header, setup record and library of a setup file, read without applying anything.
    bool readFile(VeskStream& stream, std::vector<unsigned char>& setup, SceneManager::Staged& staged);
    // Reads a setup record's converted data without applying it.
    static bool readSetupRecord(VeskStream& stream, std::vector<unsigned char>& data);
    bool recallSetup(const std::vector<unsigned char>& data);

    VeskMemAPI* m_memAPI;
};
