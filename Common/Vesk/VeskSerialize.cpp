/*
 * Writes and reads the setup file: a 40-byte header (a 32-byte text field, the byte 1 and three
 * reserved fields), one setup record converted from the Setup item list, then whatever the scene
 * manager writes or reads for the library. Saving and loading hold an AccessLock on the library
 * handle for the whole operation. Loading reads everything into local buffers first, then takes a
 * MemoryBackup, and only then recalls the setup record and applies the staged library. If either
 * of those two steps fails, it restores the backup. The scene and snapshot calls forward to the
 * scene manager.
 */
#include "VeskSerialize.h"

#include <cstdio>
#include <cstdlib>
#include <exception>

#include "AccessLock.h"
#include "MemoryBackup.h"
#include "SceneManager.h"
#include "VeskMemAPI.h"
#include "VeskRecord.h"
#include "VeskStream.h"
#include "smd_item_table.h"

// Written into a 32-byte string field; readFile compares the field's text, up to its first zero
// byte, against this.
const std::string VeskSerialize::HEADER_TEXT = "Vesk Project";

namespace {
// Passed to both VeskRecord::convert and VeskRecord::recall, so saved and recalled setup data use
// the same record name.
const char RECORD_NAME[] = "setup";
// Bytes of a setup data block before its converted data: data size, 1, 0, 16-bit 0.
const unsigned int SETUP_BLOCK_HEADER = 8;
} // namespace

VeskSerialize::VeskSerialize(VeskMemAPI* memAPI)
    : m_memAPI(memAPI)
{
    // Every other method dereferences m_memAPI without a check, so a null pointer stops the
    // process here instead.
    if (m_memAPI == nullptr) {
        std::fprintf(stderr, "%s:%d: VeskSerialize: assertion failed: m_memAPI != 0\n", __FILE__, __LINE__);
        std::abort();
    }
}

bool VeskSerialize::save(VeskStream& stream)
{
    // catch (...) turns stream failures (std::ios_base::failure) and any other exception into
    // false; the stream may then hold a partial file.
    try {
        // One consistent state of the memory and the library for the whole file.
        AccessLock lock(m_memAPI->getCsmdApi());
        stream << HEADER_TEXT;
        stream << static_cast<unsigned char>(1);
        stream << VeskStream::RESERVE;
        stream << VeskStream::RESERVE2;
        stream << VeskStream::RESERVE4;
        if (!getSetupData(stream))
            return false;
        SceneManager* scenes = m_memAPI->getSceneManager();
        // A missing scene manager fails the save after the header and setup record have already
        // been written.
        return scenes != nullptr && scenes->save(stream);
    } catch (...) {
        return false;
    }
}

bool VeskSerialize::readFile(VeskStream& stream, std::vector<unsigned char>& setup,
                             SceneManager::Staged& staged)
{
    try {
        // Compares the whole buffer size, not the bytes left from the read position, against the
        // 32 MiB limit.
        if (stream.size() > MAX_FILE_SIZE)
            return false;
        std::string text;
        unsigned char one = 0;
        unsigned char reserved = 0;
        unsigned short reserved2 = 0;
        unsigned int reserved4 = 0;
        // All five header fields are read before the text is compared, so a stream shorter than 40
        // bytes fails through the exception path.
        stream >> text;
        stream >> one;
        stream >> reserved;
        stream >> reserved2;
        stream >> reserved4;
        if (text != HEADER_TEXT)
            return false;
        SceneManager* scenes = m_memAPI->getSceneManager();
        // The setup record is read before the library, the same order in which save writes them.
        return scenes != nullptr && readSetupRecord(stream, setup) && scenes->readLibrary(stream, staged);
    } catch (...) {
        return false;
    }
}

bool VeskSerialize::check(VeskStream& stream)
{
    std::vector<unsigned char> setup;
    SceneManager::Staged staged;
    return readFile(stream, setup, staged);
}

bool VeskSerialize::load(VeskStream& stream)
{
    try {
        SceneManager* scenes = m_memAPI->getSceneManager();
        if (scenes == nullptr)
            return false;
        {
            // The lock is held from reading through backup and apply, and is released at the end
            // of this block, before notifyLoaded.
            AccessLock lock(m_memAPI->getCsmdApi());
            // Read the whole file first; apply only what read completely.
            std::vector<unsigned char> setup;
            SceneManager::Staged staged;
            if (!readFile(stream, setup, staged))
                return false;
            // Taken only after the file has been read completely; a backup that cannot be made
            // fails the load with nothing applied.
            MemoryBackup backup(m_memAPI);
            if (!backup.ok())
                return false;
            if (!recallSetup(setup) || !scenes->applyLibrary(staged)) {
                // Also undoes a setup recall that succeeded before applyLibrary failed.
                backup.restore();
                return false;
            }
        }
        // Reached only on success, after the lock scope has closed.
        scenes->notifyLoaded();
        return true;
    } catch (...) {
        return false;
    }
}

bool VeskSerialize::getSetupData(VeskStream& stream)
{
    try {
        // Worked example: with p0 = 40 (just after the file header) and 13 bytes of converted
        // data, the checksum sits at 40, the record size at 44, p1 = 48, the 8-byte block header
        // at 48..55, the data at 56..68 and padding at 69..71; setDataSize(48) writes 24,
        // setFileSize(40) writes 32 at 44, and crc32(44) writes the CRC of bytes 44..71 at 40.
        const VeskStream::Pos p0 = stream.tellp();
        stream << VeskStream::RESERVE4; // checksum
        stream << VeskStream::RESERVE4; // record size
        const VeskStream::Pos p1 = stream.tellp();
        stream << VeskStream::RESERVE4; // data size
        stream << static_cast<unsigned char>(1);
        stream << VeskStream::RESERVE;
        stream << VeskStream::RESERVE2;
        std::vector<unsigned char> data;
        const bool converted =
            VeskRecord::convert(m_memAPI->getCsmdApi(), smd_FileItemSetup, RECORD_NAME, data);
        if (converted) {
            stream.writeBytes(data.data(), data.size());
            stream.padding();
        }
        // setDataSize runs before the conversion result is tested, so after a failed conversion
        // the data-size field is still patched, but no record size or checksum is written and
        // false is returned.
        if (!stream.setDataSize(p1) || !converted)
            return false;
        return stream.setFileSize(p0) && stream.crc32(p0 + 4);
    } catch (const std::exception&) {
        return false;
    }
}

// A setup record is one data block: checksum (not verified), record size, then data size, 1, 0, 16-bit 0
// and the converted data with its padding. A record size larger than the block skips the rest of the
// record; a smaller one is ignored (this system always writes data size + 8).
bool VeskSerialize::readSetupRecord(VeskStream& stream, std::vector<unsigned char>& data)
{
    try {
        const VeskStream::Pos p0 = stream.tellg();
        unsigned int checksum = 0;
        unsigned int recordSize = 0;
        unsigned int dataSize = 0;
        unsigned char byte = 0;
        unsigned short word = 0;
        stream >> checksum;
        stream >> recordSize;
        stream >> dataSize;
        stream >> byte;
        stream >> byte;
        stream >> word;
        // A data size of 8 or less means no converted bytes and is rejected; this also keeps the
        // subtraction below from wrapping.
        if (dataSize <= SETUP_BLOCK_HEADER)
            return false;
        // The count includes the padding written after the data: a data size of 24 reads 16 bytes
        // for 13 bytes of converted data.
        stream.readBytes(data, dataSize - SETUP_BLOCK_HEADER);
        const VeskStream::Pos end = p0 + static_cast<VeskStream::Pos>(recordSize);
        // Example: p0 = 40 and a record size of 40 leave the read position at 72 after a 24-byte
        // data block, so 8 more bytes are consumed; a record size reaching past the stream's end
        // throws inside readBytes, giving false with the stream in its error state.
        if (end > stream.tellg()) {
            std::vector<unsigned char> rest;
            stream.readBytes(rest, static_cast<std::size_t>(end - stream.tellg()));
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool VeskSerialize::recallSetup(const std::vector<unsigned char>& data)
{
    // A negative result from recall counts as failure; zero and positive results count as success.
    return VeskRecord::recall(m_memAPI->getCsmdApi(), data, RECORD_NAME, 0) >= 0;
}

bool VeskSerialize::setSetupData(VeskStream& stream)
{
    std::vector<unsigned char> data;
    // Unlike load, this recalls directly, with no lock, backup or restore around it.
    return readSetupRecord(stream, data) && recallSetup(data);
}

bool VeskSerialize::getSceneData(int n, VeskStream& stream)
{
    // The four scene and snapshot calls forward to the scene manager and return false when there
    // is none.
    SceneManager* scenes = m_memAPI->getSceneManager();
    return scenes != nullptr && scenes->getSceneData(n, stream);
}

bool VeskSerialize::setSceneData(int n, VeskStream& stream)
{
    SceneManager* scenes = m_memAPI->getSceneManager();
    return scenes != nullptr && scenes->setSceneData(n, stream);
}

bool VeskSerialize::getSnapshotData(int n, VeskStream& stream)
{
    SceneManager* scenes = m_memAPI->getSceneManager();
    return scenes != nullptr && scenes->getSnapshotData(n, stream);
}

bool VeskSerialize::setSnapshotData(int n, VeskStream& stream)
{
    SceneManager* scenes = m_memAPI->getSceneManager();
    return scenes != nullptr && scenes->setSnapshotData(n, stream);
}

bool VeskSerialize::isSetupParameter(int address)
{
    // Built once on the first call, through thread-safe static initialisation, and reused for
    // every later lookup.
    static const VeskRecord::ItemSet items = VeskRecord::itemSet(smd_FileItemSetup);
    return VeskRecord::holds(items, address);
}
