// Reads a firmware package: a zip archive whose files all go to the processor, one of them a manifest
// (updater_contents*.xml, root element "Vesk") that names the package version.
//
// The archive is outside input. Every entry is read in chunks and its CRC is checked when it is closed; a
// name is cut to 512 bytes; a declared size is only compared with what was read, never allocated up front;
// the contents together are capped at 67,108,864 bytes. A package that expands past the cap is still read
// for its manifest (so the user sees its version) but its contents are dropped and it can never be handed
// over. Entry names are kept as data only; nothing here touches the file system beyond the archive itself.
#pragma once

#include <QString>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

class FirmwarePackage
{
public:
    // The hand-over list of VeskMemAPI::firmwareUpdate: (name, content) in archive order.
    using FileList = std::vector<std::pair<const std::string, const std::vector<char>>>;

    enum class Status {
        Valid, // the whole package is in files()
        Invalid, // "Invalid File"
        ExceedsLimit, // a valid manifest, but the contents expand past the cap: "Update failed."
    };

    static constexpr long long kMaxFileSize = 67108864;
    static constexpr std::size_t kMaxContentSize = 67108864;
    static constexpr std::size_t kMaxNameLength = 512;

    // Reads the package at path. chunkSize is the unit of every read from an entry.
    explicit FirmwarePackage(std::size_t chunkSize = 65536);

    Status read(const QString& path);

    Status status() const { return m_status; }
    // The package version of the last manifest that supplied one; empty when none did.
    const QString& version() const { return m_version; }
    const QString& rootName() const { return m_rootName; }
    // Empty unless the status is Valid; the list moves out, leaving this empty.
    FileList takeFiles();

    // True for a name (after the backslash replacement) that the archive uses for a folder.
    static bool isDirectoryName(const std::string& name);
    static bool isManifestName(const std::string& name);

private:
    struct Entry
    {
        std::string name;
        std::vector<char> content;
    };
    enum class ReadResult { Ok, Failed, OverLimit };

    bool readEntries(void* archive);
    ReadResult readEntry(void* archive, std::size_t limit, std::vector<char>& content);
    void readManifest(const std::vector<char>& content);
    void reset();

    std::size_t m_chunkSize;
    Status m_status = Status::Invalid;
    QString m_rootName;
    QString m_version;
    std::vector<Entry> m_entries;
    std::size_t m_total = 0;
    bool m_overLimit = false;
};
