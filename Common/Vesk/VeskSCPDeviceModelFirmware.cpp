// VeskSCPDeviceModel: the firmware update. The package's files are served from a TFTP server of the model's
// own; the processor fetches them, reports its progress in status notices and the update closes with a short
// handshake. The server is closed when the update completes, fails or the model ends.
#include "VeskSCPDeviceModel.h"

#include "IVeskFirmwareUpdateObserver.h"
#include "SCPLineSyntax.h"
#include "SCPVocabulary.h"
#include "TFTPServer.h"
#include "klib_devicelog.h"

namespace {

constexpr int kStatusTokens = 8;

void logLine(int line, const std::string& text)
{
    klib_cfg_devicelog_head("../Common/Vesk/VeskSCPDeviceModelFirmware", line);
    klib_cfg_devicelog_msg("%s\n", text.c_str());
}

} // namespace

bool VeskSCPDeviceModel::firmwareUpdate(const FirmwareFiles& files)
{
    if (m_firmwareUpdating.load()) {
        return false;
    }
    // A file the 16-bit block numbers cannot carry would fail part-way through its transfer: refused before
    // the processor hears of the update.
    for (const auto& file : files) {
        if (file.second.size() >= kMaxFirmwareFileSize) {
            logLine(__LINE__, "VeskSCPDeviceModel firmware file '" + file.first + "' too large");
            return false;
        }
    }
    // A server kept from an earlier update goes first.
    {
        std::lock_guard<std::mutex> lock(m_semaphore);
        if (m_firmwareUpdating.load()) {
            return false;
        }
        retireServer(m_firmwareServer);
        m_firmwareServer = nullptr;
        m_firmwareSizes.clear();
    }
    deleteRetiredServers();

    unsigned short port = 0;
    TFTPServer* server = openServer(kFirmwareSizeLimit, port);
    if (server == nullptr) {
        return false;
    }
    std::map<std::string, std::size_t> sizes;
    for (const auto& file : files) {
        const std::vector<unsigned char> bytes(file.second.begin(), file.second.end());
        if (!server->setFile(file.first, bytes)) {
            delete server;
            return false;
        }
        sizes[file.first] = bytes.size();
    }
    {
        std::lock_guard<std::mutex> lock(m_semaphore);
        if (m_firmwareUpdating.load()) {
            // Another caller started meanwhile.
            retireServer(server);
            server = nullptr;
        } else {
            m_firmwareServer = server;
            m_firmwareSizes.swap(sizes);
            m_firmwareUpdating.store(true);
        }
    }
    if (server == nullptr) {
        deleteRetiredServers();
        return false;
    }
    if (IVeskFirmwareUpdateObserver* o = m_firmwareUpdateObserver.load()) {
        o->firmwareUpdateEnter();
    }
    sendLine(std::string(scp::kEvent) + " " + scp::kStartToUpdate + " " + formatSCPInt(port));
    {
        std::lock_guard<std::mutex> lock(m_semaphore);
        if (m_firmwareUpdating.load()) {
            oswrap_svcStartOneshotTimerMs(&m_firmwareUpdateTimer, kFirmwareStepMs);
        }
    }
    return true;
}

// "NOTIFY event Vesk:UpdateStatus <a> <b> <c> <d> <text>" (the dispatch guarantees the eight tokens).
void VeskSCPDeviceModel::onUpdateStatus(const Tokens& t)
{
    if (t.size() < kStatusTokens) {
        return;
    }
    const int a = readSCPInt(t[3]);
    const int b = readSCPInt(t[4]);
    const int c = readSCPInt(t[5]);
    const int d = readSCPInt(t[6]);
    {
        std::lock_guard<std::mutex> lock(m_semaphore);
        if (!m_firmwareUpdating.load()) {
            return;
        }
        oswrap_svcStopTimerMs(&m_firmwareUpdateTimer);
        m_firmwareUpdateMessage = t[7];
    }
    if (IVeskFirmwareUpdateObserver* o = m_firmwareUpdateObserver.load()) {
        o->firmwareUpdateProgress(a, b, c, d);
    }
    if (c >= 100) {
        sendLine(std::string(scp::kEvent) + " " + scp::kEndToUpdate);
    }
    std::lock_guard<std::mutex> lock(m_semaphore);
    if (m_firmwareUpdating.load()) {
        oswrap_svcStartOneshotTimerMs(&m_firmwareUpdateTimer, kFirmwareStepMs);
    }
}

void VeskSCPDeviceModel::onEndToUpdate(const Tokens&)
{
    {
        std::lock_guard<std::mutex> lock(m_semaphore);
        oswrap_svcStopTimerMs(&m_firmwareUpdateTimer);
        if (!m_firmwareUpdating.load()) {
            return;
        }
        m_firmwareUpdating.store(false);
        retireServer(m_firmwareServer);
        m_firmwareServer = nullptr;
        m_firmwareSizes.clear();
    }
    logLine(__LINE__, "VeskSCPDeviceModel firmware update complete");
    deleteRetiredServers();
    if (IVeskFirmwareUpdateObserver* o = m_firmwareUpdateObserver.load()) {
        o->firmwareUpdateComplete();
    }
}

// The server is retired here and deleted by the caller or the next idle pass (a TFTP error arrives on one of
// the server's own tasks).
void VeskSCPDeviceModel::endFirmwareUpdateWithError(int code)
{
    {
        std::lock_guard<std::mutex> lock(m_semaphore);
        if (!m_firmwareUpdating.load()) {
            return;
        }
        oswrap_svcStopTimerMs(&m_firmwareUpdateTimer);
        m_firmwareUpdating.store(false);
        m_firmwareUpdateError.store(code);
        retireServer(m_firmwareServer);
        m_firmwareServer = nullptr;
        m_firmwareSizes.clear();
    }
    if (IVeskFirmwareUpdateObserver* o = m_firmwareUpdateObserver.load()) {
        o->firmwareUpdateError();
    }
}
