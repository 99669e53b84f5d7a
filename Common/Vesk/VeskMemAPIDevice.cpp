// Device model connection, pass-through to the connected model and matrix block changes of VeskMemAPI.
#include "VeskMemAPI.h"

#include <algorithm>

#include "AccessLock.h"
#include "IVeskDanteStatusObserver.h"
#include "IVeskDeviceStatusObserver.h"
#include "IVeskMeterObserver.h"
#include "IVeskRunStatusObserver.h"
#include "VeskSCPDeviceModel.h"
#include "smd_item_uid.h"

namespace {
// Kept as the synchronize and firmware-update error when the connection drops while the model
// reports 0, so that after disconnection those getters never read 0.
constexpr int kConnectionEnded = 4;
constexpr int kSampleRate = SMD_ITEM_UID_DevFsInfo;
constexpr int kMonitorMatrixIn = SMD_ITEM_UID_MonMtrxMatrxinOn;
constexpr int kMonitorStripMix = SMD_ITEM_UID_MonMtrxStripMixOn;
constexpr int kSpeakerMatrixIn = SMD_ITEM_UID_SpProcMtrxInPatch;
// Larger than any matrix: bounds the loops of a selection that runs far outside the grid.
constexpr int kMatrixLimit = 256;

// Makes a device-status observer re-read all six status values, for example when a model is
// connected or removed; a null observer is ignored.
void announce(IVeskDeviceStatusObserver* o)
{
    if (o != nullptr) {
        o->updateRunMode();
        o->updateError();
        o->updateFs();
        o->updateLockStatus();
        o->updatePower1();
        o->updatePower2();
    }
}

// Makes a meter observer re-read its meter; disconnectDeviceModel calls it for all four meter
// observers, whether or not they are set.
void announce(IVeskMeterObserver* o)
{
    if (o != nullptr) {
        o->updateMeter();
    }
}
} // namespace

// ---- connection ----

void VeskMemAPI::connectDeviceModel(VeskSCPDeviceModel* model)
{
    // The memory lock is held throughout, so no pass-through call can use the model while it is
    // being swapped.
    AccessLock lock(m_engine.get());
    m_model = model;
    // A null model only clears m_model: the kept errors are not refreshed and no observer is told,
    // unlike disconnectDeviceModel.
    if (model == nullptr) {
        return;
    }
    // The model applies the scene and snapshot changes the processor reports through the library.
    model->setSceneManager(m_scenes.get());
    model->setObserver(this);
    // Each stored observer refreshes at once and is then handed to the model, which reports later
    // changes to it. The remaining observers are only handed over.
    if (m_deviceStatusObserver != nullptr) {
        announce(m_deviceStatusObserver);
        model->setDeviceStatusObserver(m_deviceStatusObserver);
    }
    if (m_runStatusObserver != nullptr) {
        m_runStatusObserver->updateRunStatus();
        model->setRunStatusObserver(m_runStatusObserver);
    }
    if (m_danteStatusObserver != nullptr) {
        m_danteStatusObserver->updateDanteLockStatus();
        model->setDanteStatusObserver(m_danteStatusObserver);
    }
    if (m_synchronizeObserver != nullptr) {
        model->setSynchronizeObserver(m_synchronizeObserver);
    }
    if (m_firmwareUpdateObserver != nullptr) {
        model->setFirmwareUpdateObserver(m_firmwareUpdateObserver);
    }
    if (m_monitorMeterObserver != nullptr) {
        model->setMonitorMeterObserver(m_monitorMeterObserver);
    }
    if (m_channelMeterObserver != nullptr) {
        model->setChannelMeterObserver(m_channelMeterObserver);
    }
    if (m_gainReductionMeterObserver != nullptr) {
        model->setGainReductionMeterObserver(m_gainReductionMeterObserver);
    }
    if (m_compressorOutputMeterObserver != nullptr) {
        model->setCompressorOutputMeterObserver(m_compressorOutputMeterObserver);
    }
}

void VeskMemAPI::disconnectDeviceModel()
{
    // Disconnecting twice is harmless: the second call finds no model and returns before the kept
    // errors are overwritten.
    AccessLock lock(m_engine.get());
    if (m_model == nullptr) {
        return;
    }
    // An error dialog shown after the connection dropped reads these.
    const int sync = m_model->getSynchronizeError();
    const int firmware = m_model->getFirmwareUpdateError();
    // For example, a synchronize error of 7 is kept as 7, but 0 is kept as kConnectionEnded. The
    // getters return these kept values only while no model is connected.
    m_keptSynchronizeError = sync != 0 ? sync : kConnectionEnded;
    m_keptFirmwareUpdateError = firmware != 0 ? firmware : kConnectionEnded;
    // Cleared before the observers are told, so that what they read through the getters are the
    // offline values and the kept errors.
    m_model = nullptr;
    announce(m_deviceStatusObserver);
    if (m_runStatusObserver != nullptr) {
        m_runStatusObserver->updateRunStatus();
    }
    if (m_danteStatusObserver != nullptr) {
        m_danteStatusObserver->updateDanteLockStatus();
    }
    announce(m_monitorMeterObserver);
    announce(m_channelMeterObserver);
    announce(m_gainReductionMeterObserver);
    announce(m_compressorOutputMeterObserver);
}

// ---- observer setters ----

#define VESK_OBSERVER_SETTER(Setter, Type, member)                                                           \
    void VeskMemAPI::Setter(Type* observer)                                                                  \
    {                                                                                                        \
        AccessLock lock(m_engine.get());                                                                     \
        member = observer;                                                                                   \
        if (m_model != nullptr) {                                                                            \
            m_model->Setter(observer);                                                                       \
        }                                                                                                    \
    }

// Each setter stores the observer, so that connectDeviceModel can hand it to a model connected
// later, and forwards it at once if a model is connected. Passing null clears the stored observer.
VESK_OBSERVER_SETTER(setDeviceStatusObserver, IVeskDeviceStatusObserver, m_deviceStatusObserver)
VESK_OBSERVER_SETTER(setRunStatusObserver, IVeskRunStatusObserver, m_runStatusObserver)
VESK_OBSERVER_SETTER(setDanteStatusObserver, IVeskDanteStatusObserver, m_danteStatusObserver)
VESK_OBSERVER_SETTER(setSynchronizeObserver, IVeskSynchronizeObserver, m_synchronizeObserver)
VESK_OBSERVER_SETTER(setFirmwareUpdateObserver, IVeskFirmwareUpdateObserver, m_firmwareUpdateObserver)
VESK_OBSERVER_SETTER(setMonitorMeterObserver, IVeskMeterObserver, m_monitorMeterObserver)
VESK_OBSERVER_SETTER(setChannelMeterObserver, IVeskMeterObserver, m_channelMeterObserver)
VESK_OBSERVER_SETTER(setGainReductionMeterObserver, IVeskMeterObserver, m_gainReductionMeterObserver)
VESK_OBSERVER_SETTER(setCompressorOutputMeterObserver, IVeskMeterObserver, m_compressorOutputMeterObserver)

#undef VESK_OBSERVER_SETTER

// ---- pass-through ----

// Each call into the model is made under the memory lock, so the model cannot be disconnected and deleted
// while it runs.
#define VESK_PASS_VOID(Name, Params, Args)                                                                   \
    void VeskMemAPI::Name Params                                                                             \
    {                                                                                                        \
        AccessLock lock(m_engine.get());                                                                     \
        if (m_model != nullptr) {                                                                            \
            m_model->Name Args;                                                                              \
        }                                                                                                    \
    }

#define VESK_PASS_GET(Type, Name, ModelName, Offline)                                                        \
    Type VeskMemAPI::Name() const                                                                            \
    {                                                                                                        \
        AccessLock lock(m_engine.get());                                                                     \
        return m_model != nullptr ? m_model->ModelName() : Offline;                                          \
    }

VESK_PASS_VOID(startMonitorMeter, (int n), (n))
VESK_PASS_VOID(stopMonitorMeter, (), ())
VESK_PASS_VOID(startChannelMeter, (int n), (n))
VESK_PASS_VOID(stopChannelMeter, (), ())
VESK_PASS_VOID(startGainReductionMeter, (int n), (n))
VESK_PASS_VOID(stopGainReductionMeter, (), ())
VESK_PASS_VOID(startCompressorOutputMeter, (int n), (n))
VESK_PASS_VOID(stopCompressorOutputMeter, (), ())
VESK_PASS_VOID(setDeviceRunMode, (std::string mode), (mode))
VESK_PASS_VOID(startPaste, (), ())
VESK_PASS_VOID(endPaste, (), ())

VESK_PASS_GET(std::vector<int>, getMonitorMeter, getMonitorMeter, std::vector<int>())
VESK_PASS_GET(std::vector<int>, getChannelMeter, getChannelMeter, std::vector<int>())
VESK_PASS_GET(std::vector<int>, getGainReductionMeter, getGainReductionMeter, std::vector<int>())
VESK_PASS_GET(std::vector<int>, getCompressorOutputMeter, getCompressorOutputMeter, std::vector<int>())
VESK_PASS_GET(const unsigned char*, getDeviceMACAddress, getDeviceMACAddress, nullptr)
VESK_PASS_GET(std::string, getDeviceVersion, getDeviceVersion, std::string())
VESK_PASS_GET(std::string, getDeviceName, getDeviceName, std::string())
VESK_PASS_GET(std::string, getDeviceRunMode, getRunMode, std::string())
VESK_PASS_GET(int, getDeviceError, getErrorCode, 0)
VESK_PASS_GET(std::string, getDeviceFs, getFs, std::string())
VESK_PASS_GET(std::string, getDeviceLockStatus, getLockStatus, std::string())
VESK_PASS_GET(std::string, getDevicePower1, getPower1, std::string())
VESK_PASS_GET(std::string, getDevicePower2, getPower2, std::string())
VESK_PASS_GET(int, getRunStatus, getRunStatus, 0)
VESK_PASS_GET(bool, getDanteLockStatus, getDanteLockStatus, false)
VESK_PASS_GET(int, getSynchronizeError, getSynchronizeError, m_keptSynchronizeError)
VESK_PASS_GET(std::string, getFirmwareUpdateMessage, getFirmwareUpdateMessage, std::string())
VESK_PASS_GET(int, getFirmwareUpdateError, getFirmwareUpdateError, m_keptFirmwareUpdateError)

#undef VESK_PASS_VOID
#undef VESK_PASS_GET

void VeskMemAPI::updateDeviceSuspend()
{
    // Maps to the model's suspendSend; with no model connected nothing happens.
    AccessLock lock(m_engine.get());
    if (m_model != nullptr) {
        m_model->suspendSend();
    }
}

void VeskMemAPI::updateDeviceResume()
{
    AccessLock lock(m_engine.get());
    if (m_model != nullptr) {
        m_model->resumeSend();
    }
}

// Each file is a pair of a name and its bytes, handed to the model unchanged.
bool VeskMemAPI::firmwareUpdate(
    const std::vector<std::pair<const std::string, const std::vector<char>>>& files)
{
    AccessLock lock(m_engine.get());
    // With no model connected the result is false and the model is not called, the same as a
    // failed update.
    return m_model != nullptr && m_model->firmwareUpdate(files);
}

bool VeskMemAPI::checkPasscode(const std::string& code)
{
    AccessLock lock(m_engine.get());
    // With no model connected every passcode is refused.
    return m_model != nullptr && m_model->checkPasscode(code);
}

bool VeskMemAPI::setPasscode(const std::string& code)
{
    AccessLock lock(m_engine.get());
    return m_model != nullptr && m_model->setPasscode(code);
}

// ---- matrix block changes ----

int VeskMemAPI::getMatrixAddressY(int fs, int column)
{
    // Only at rates 4 and above do columns from 16 up skip 16 addresses. For example, column 18 is
    // address 34 at fs 4, but 18 at fs 3, and column 15 is 15 at either rate.
    return fs >= 4 && column >= 16 ? column + 16 : column;
}

// Writes one cell to the engine memory only; the model is not told here.
void VeskMemAPI::setMatrixCell(MatrixType type, int fs, int row, int column, int value)
{
    // Below its inputs the monitor matrix has the channel strips. The speaker matrix has none: a row past
    // its inputs at this rate is no cell of it, and must not reach the monitor strips or the inputs that
    // the rate change reset.
    const int rowBase = fs > 3 ? 16 : 32;
    // For example, at fs 4 the rows from 16 up are monitor strips, so monitor row 20 becomes strip
    // 4 of kMonitorStripMix; at fs 3 row 20 is still input 20 of kMonitorMatrixIn.
    int address = type == MatrixType::Monitor ? kMonitorMatrixIn : kSpeakerMatrixIn;
    int x = row;
    if (row >= rowBase) {
        if (type != MatrixType::Monitor) {
            return;
        }
        address = kMonitorStripMix;
        x = row - rowBase;
    }
    setValueCore(address, x, getMatrixAddressY(fs, column), value);
}

// The model receives the selection as given. The memory is then changed cell by cell, so that
// offline edits still take effect.
void VeskMemAPI::setMatrix(MatrixType type, MatrixSetType setType, int r0, int c0, int r1, int c1)
{
    AccessLock lock(m_engine.get());
    if (m_model != nullptr) {
        m_model->setMatrix(type, setType, r0, c0, r1, c1);
    }
    // The sample rate is read from memory, because it decides how rows and columns map to
    // addresses in setMatrixCell.
    const int fs = getValue(kSampleRate, 0, 0, nullptr);
    // Every setType other than Off sets the cells to 1.
    const int value = setType == MatrixSetType::Off ? 0 : 1;
    // Cells outside the grid are refused by the engine; the limits only keep a runaway selection finite.
    auto inGrid = [](int n) { return n >= 0 && n < kMatrixLimit; };
    // Rows are not reordered, so if r1 < r0 no row is visited. Only the columns are put in order.
    const int rowEnd = std::min(r1, kMatrixLimit - 1);
    if (setType != MatrixSetType::QuickAssign) {
        // For example, c0 = 5 and c1 = 2 give columns 2 to 5. Negative ends are raised to 0.
        const int cFirst = std::max(std::min(c0, c1), 0);
        const int cLast = std::min(std::max(c0, c1), kMatrixLimit - 1);
        for (int r = std::max(r0, 0); r <= rowEnd; ++r) {
            for (int c = cFirst; c <= cLast; ++c) {
                setMatrixCell(type, fs, r, c, value);
            }
        }
        return;
    }
    // Within one row, QuickAssign sets c0 to c1 without reordering them, so c1 < c0 sets no cell.
    if (r0 == r1) {
        // A row outside the grid sets nothing, even if its columns are valid.
        const int cLast = std::min(c1, kMatrixLimit - 1);
        if (inGrid(r0)) {
            for (int c = std::max(c0, 0); c <= cLast; ++c) {
                setMatrixCell(type, fs, r0, c, value);
            }
        }
        return;
    }
    // Column c0 for every row, or a diagonal driven by the rows (right when c1 > c0, else left), which may
    // run past c1.
    const int step = c0 == c1 ? 0 : (c1 > c0 ? 1 : -1);
    // For example, r0 = 2, c0 = 5, r1 = 6, c1 = 6 gives step 1 and sets (2,5), (3,6), (4,7), (5,8)
    // and (6,9). With r1 < r0 no row is visited.
    for (int r = std::max(r0, 0); r <= rowEnd; ++r) {
        // Computed in 64 bits because r - r0 can exceed the int range when r0 is far below zero
        // and r starts at 0.
        const long long c =
            static_cast<long long>(c0) + static_cast<long long>(step) * (static_cast<long long>(r) - r0);
        // Cells whose column falls outside 0 to kMatrixLimit - 1 are skipped, and the rest of the
        // diagonal is still set.
        if (c >= 0 && c < kMatrixLimit) {
            setMatrixCell(type, fs, r, static_cast<int>(c), value);
        }
    }
}
