/*
 * Reads a zip package with minizip into memory, entry by entry, and keeps the version its manifest
 * names. read() resets all state, checks the file size, opens the archive and lets readEntries
 * walk every entry in archive order. readEntries pulls each file through readEntry in chunks under
 * a running byte budget and hands manifests to readManifest, which sets the root name and the
 * version. read() then decides the status from the root name, the version and whether the budget
 * was exceeded, and drops the contents unless the result is Valid; takeFiles moves the kept
 * entries out once.
 */
#include "FirmwarePackage.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <algorithm>
#include <cstring>
#include <unzip.h>

namespace {

// Closes the archive on every path out of read().
struct ArchiveCloser
{
    unzFile archive;
    ~ArchiveCloser() { unzClose(archive); }
};

// The two Shift-JIS lead-byte ranges: a byte in them starts a two-byte character, and after the
// backslash replacement a 0x5C trail byte reads as '/'.
bool isShiftJisLeadByte(unsigned char byte)
{
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

} // namespace

// A chunk size of 0 becomes 1, so readEntry's buffer is never empty and every read can make
// progress.
FirmwarePackage::FirmwarePackage(std::size_t chunkSize)
    : m_chunkSize(std::max<std::size_t>(chunkSize, 1))
{
}

bool FirmwarePackage::isDirectoryName(const std::string& name)
{
    // A trailing '/' that is the second byte of a Shift-JIS character is part of a file name.
    const std::size_t n = name.size();
    // Example: "docs/" ends in '/' after 's' and is a folder; a name whose last two bytes are a
    // lead byte such as 0x95 and a '/' that was a backslash is a file. A lone "/" is never a
    // folder, since at least two bytes are required.
    return n >= 2 && name[n - 1] == '/' && !isShiftJisLeadByte(static_cast<unsigned char>(name[n - 2]));
}

bool FirmwarePackage::isManifestName(const std::string& name)
{
    // Anchored, so the whole name must match: "updater_contents.xml" and "updater_contents_v2.xml"
    // do, while "dir/updater_contents.xml" and names in other letter case do not. Static, so it is
    // compiled once.
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("updater_contents.*\\.xml")),
        QRegularExpression::DotMatchesEverythingOption);
    // Latin-1 maps each byte to exactly one character, so any name converts without changing its
    // length and the pattern sees the bytes as they are.
    return pattern.match(QString::fromLatin1(name.data(), static_cast<int>(name.size()))).hasMatch();
}

void FirmwarePackage::reset()
{
    // Every read starts from Invalid with nothing kept; shrink_to_fit gives back the memory of an
    // earlier package.
    m_status = Status::Invalid;
    m_rootName.clear();
    m_version.clear();
    m_entries.clear();
    m_entries.shrink_to_fit();
    m_total = 0;
    m_overLimit = false;
}

FirmwarePackage::Status FirmwarePackage::read(const QString& path)
{
    reset();
    const QFileInfo info(path);
    // The compressed size is checked before anything is opened; a missing path or a directory
    // fails isFile.
    if (!info.isFile() || info.size() > kMaxFileSize) {
        return m_status;
    }
    unzFile archive = unzOpen64(QFile::encodeName(path).constData());
    if (archive == nullptr) {
        return m_status;
    }
    bool valid;
    {
        // The closer's scope ends before the status is decided, so the archive is closed after
        // readEntries whichever way it returned.
        ArchiveCloser closer{archive};
        unz_global_info64 global;
        unzGetGlobalInfo64(archive, &global);
        valid = readEntries(archive);
    }
    // Valid or ExceedsLimit needs all three: every entry read without error, the expected root
    // element in the last manifest, and a version from some manifest. An over-limit package with a
    // good manifest becomes ExceedsLimit, so its version can still be shown.
    if (!valid || m_rootName != QLatin1String("Vesk") || m_version.isEmpty()) {
        m_status = Status::Invalid;
    } else {
        m_status = m_overLimit ? Status::ExceedsLimit : Status::Valid;
    }
    // Only a Valid package keeps its contents: ExceedsLimit has dropped them already and an
    // Invalid one is dropped here, so takeFiles returns an empty list for anything but Valid.
    if (m_status != Status::Valid) {
        m_entries.clear();
        m_entries.shrink_to_fit();
    }
    return m_status;
}

// Walks from the first entry, which is current after opening, to the end; any minizip error, a
// failed read, a CRC failure or a size that differs from the declared one ends the walk with
// false.
bool FirmwarePackage::readEntries(void* handle)
{
    unzFile archive = static_cast<unzFile>(handle);
    for (;;) {
        unz_file_info64 info;
        // One byte more than minizip may fill, so a 512-byte name is terminated too.
        char nameBuffer[kMaxNameLength + 1] = {};
        if (unzGetCurrentFileInfo64(archive, &info, nameBuffer, kMaxNameLength, nullptr, 0, nullptr, 0) !=
            UNZ_OK) {
            return false;
        }
        std::string name(nameBuffer, strnlen(nameBuffer, kMaxNameLength));
        // Replaced before the folder and manifest tests, so a name written with backslashes is
        // judged as if written with slashes.
        std::replace(name.begin(), name.end(), '\\', '/');

        // Folders are skipped without being opened and count toward nothing.
        if (!isDirectoryName(name)) {
            const bool manifest = isManifestName(name);
            // Past the cap nothing can be handed over any more; only manifests are still worth reading.
            if (!m_overLimit || manifest) {
                if (unzOpenCurrentFile(archive) != UNZ_OK) {
                    return false;
                }
                // Below the cap the limit is what remains of the budget, so the kept total can
                // reach the cap exactly: with 10 bytes left, a 10-byte entry is Ok and an 11-byte
                // one is OverLimit. Once over the cap, each manifest gets the whole cap on its
                // own, since its content is not kept.
                const std::size_t limit = m_overLimit ? kMaxContentSize : kMaxContentSize - m_total;
                std::vector<char> content;
                const ReadResult result = readEntry(archive, limit, content);
                // minizip checks the CRC only here, and only when the whole entry was read.
                const int closed = unzCloseCurrentFile(archive);
                if (result == ReadResult::Failed) {
                    return false;
                }
                // A complete read must also match the declared uncompressed size; the declared
                // size is only compared, never used to allocate.
                if (result == ReadResult::Ok) {
                    if (closed != UNZ_OK || content.size() != info.uncompressed_size) {
                        return false;
                    }
                } else {
                    // From here on nothing is kept and the entries kept so far are freed at once;
                    // a truncated manifest is still parsed from the bytes that were read.
                    m_overLimit = true;
                    m_entries.clear();
                    m_entries.shrink_to_fit();
                }
                if (manifest) {
                    readManifest(content);
                }
                if (!m_overLimit) {
                    // m_total counts only kept bytes, so it never exceeds kMaxContentSize.
                    m_total += content.size();
                    m_entries.push_back(Entry{std::move(name), std::move(content)});
                }
            }
        }

        // minizip reports the end of the list apart from its errors; only the end counts as
        // success.
        const int next = unzGoToNextFile(archive);
        if (next == UNZ_END_OF_LIST_OF_FILE) {
            return true;
        }
        if (next != UNZ_OK) {
            return false;
        }
    }
}

// Appends the entry's bytes to content until minizip reports the end (0) or an error (negative),
// reusing one chunk buffer for every read; limit caps the size of content, not each read.
FirmwarePackage::ReadResult FirmwarePackage::readEntry(void* handle, std::size_t limit,
                                                       std::vector<char>& content)
{
    unzFile archive = static_cast<unzFile>(handle);
    std::vector<char> chunk(m_chunkSize);
    for (;;) {
        const int n = unzReadCurrentFile(archive, chunk.data(), static_cast<unsigned>(chunk.size()));
        if (n < 0) {
            return ReadResult::Failed;
        }
        if (n == 0) {
            return ReadResult::Ok;
        }
        const std::size_t used = content.size();
        const std::size_t count = static_cast<std::size_t>(n);
        // Example with limit 100 and 90 bytes held: a read of 20 bytes keeps only its first 10, so
        // content ends exactly at the limit, and OverLimit is returned without reading further.
        if (count > limit - used) {
            content.insert(content.end(), chunk.data(), chunk.data() + (limit - used));
            return ReadResult::OverLimit;
        }
        // Doubling, but never past the cap: a package near the cap then peaks at about 1.5 times its size.
        if (content.capacity() < used + count) {
            // Example: a full capacity of 65536 with 65536 more bytes arriving reserves 131072, or
            // the limit if that is smaller.
            content.reserve(std::min(std::max(2 * content.capacity(), used + count), limit));
        }
        content.insert(content.end(), chunk.data(), chunk.data() + count);
    }
}

// Parses the bytes in place as one XML document in three passes: the first named token gives the
// root name, then the first ATTRIBUTE element is sought, then its children are searched for the
// version.
void FirmwarePackage::readManifest(const std::vector<char>& content)
{
    QXmlStreamReader xml(QByteArray::fromRawData(content.data(), static_cast<int>(content.size())));
    // Each manifest names the root anew; a document without elements leaves it empty.
    m_rootName.clear();
    while (!xml.atEnd()) {
        xml.readNext();
        // The XML declaration, whitespace and similar tokens have no name, so the first element's
        // name is taken; a document that fails to parse ends the loop with the root left empty.
        if (!xml.name().isEmpty()) {
            m_rootName = xml.name().toString();
            break;
        }
    }
    bool attribute = false;
    // The search goes on through the rest of the document at any depth and stops at the first
    // token named ATTRIBUTE.
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.name() == QLatin1String("ATTRIBUTE")) {
            attribute = true;
            break;
        }
    }
    if (!attribute) {
        return;
    }
    // Only the direct children of the first ATTRIBUTE element are looked at.
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        // skipCurrentElement consumes each child up to its own end tag, so the first end tag seen
        // here is the ATTRIBUTE element's, and the version is then left as it was.
        if (token == QXmlStreamReader::EndElement) {
            return;
        }
        if (token != QXmlStreamReader::StartElement) {
            continue;
        }
        if (xml.name() == QLatin1String("UPDATE_PACKAGE_VERSION")) {
            // A missing VALUE attribute gives an empty version, which read() treats as no version.
            m_version = xml.attributes().value(QLatin1String("VALUE")).toString();
            return;
        }
        xml.skipCurrentElement();
    }
}

// Moves name and content out of each entry, so no content is copied; a second call returns an
// empty list.
FirmwarePackage::FileList FirmwarePackage::takeFiles()
{
    FileList files;
    // Reserved first: the list's pairs have const members, so a reallocation would copy every content.
    files.reserve(m_entries.size());
    for (Entry& entry : m_entries) {
        files.emplace_back(std::move(entry.name), std::move(entry.content));
    }
    m_entries.clear();
    m_entries.shrink_to_fit();
    return files;
}
