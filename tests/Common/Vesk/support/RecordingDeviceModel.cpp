/*
 * Implements a device model that records each interface call as a Call of name, integer arguments
 * and text, and answers from canned Answers or from value and string maps the test fills. Every
 * public method takes m_mutex before touching state; record itself takes no lock, so it relies on
 * the caller holding the mutex. setValue and setString store into the maps only when the matching
 * answer is true, while feedValue and feedString write the maps directly and notify the observer.
 * Macros generate the families of slot getters, meter, bracket, library, status and observer-slot
 * methods, each locking, recording its own name and returning a canned field.
 */
#include "RecordingDeviceModel.h"

#include "ISCPDeviceModelObserver.h"

namespace {
// Turns a bool into 0 or 1 so that it fits the integer argument list of a Call.
int flag(bool b)
{
    return b ? 1 : 0;
}
} // namespace

void RecordingDeviceModel::record(std::string name, std::vector<int> ints, std::string text) const
{
    // Takes no lock; each caller already holds m_mutex, and taking it again would deadlock on the
    // non-recursive std::mutex.
    m_calls.push_back({std::move(name), std::move(ints), std::move(text)});
}

void RecordingDeviceModel::feedValue(int address, int x, int y, int value)
{
    {
        // The lock is released before the observer is told, because the observer may call
        // getValue, which locks m_mutex again.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_values[{address, x, y}] = value;
    }
    // With no observer the value is stored silently.
    if (ISCPDeviceModelObserver* o = getObserver()) {
        o->updateValue(this, address, x, y);
    }
}

void RecordingDeviceModel::feedString(int address, int x, int y, const std::string& text)
{
    {
        // Same order as feedValue: store under the lock, then notify outside it. Strings are
        // announced through updateValue as well.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_strings[{address, x, y}] = text;
    }
    if (ISCPDeviceModelObserver* o = getObserver()) {
        o->updateValue(this, address, x, y);
    }
}

std::vector<RecordingDeviceModel::Call> RecordingDeviceModel::calls() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_calls;
}

std::vector<RecordingDeviceModel::Call> RecordingDeviceModel::calls(const std::string& name) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Keeps the recorded order, oldest first, of the calls with that name.
    std::vector<Call> out;
    for (const Call& c : m_calls) {
        if (c.name == name) {
            out.push_back(c);
        }
    }
    return out;
}

void RecordingDeviceModel::clearCalls()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_calls.clear();
}

std::vector<std::string> RecordingDeviceModel::takeMonitorMeterRequests()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<std::string> out;
    // Turns start and stop monitor meter calls into "start N" and "stop", for example a call with
    // n = 3 into "start 3"; other calls are skipped.
    for (const Call& call : m_calls) {
        if (call.name == "startMonitorMeter") {
            out.push_back("start " + std::to_string(call.ints.at(0)));
        } else if (call.name == "stopMonitorMeter") {
            out.push_back("stop");
        }
    }
    // Clears every recorded call, not only the meter ones, so later checks start from an empty
    // log.
    m_calls.clear();
    return out;
}

void RecordingDeviceModel::setAnswers(const Answers& answers)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Answers are copied whole; later changes reach the model only through another setAnswers.
    m_answers = answers;
}

RecordingDeviceModel::Answers RecordingDeviceModel::answers() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_answers;
}

// Observer slots are read under the lock because the setters below may run on another thread.
// Indices 0 to 3 of m_meters hold the monitor, channel, gain reduction and compressor output
// observers, in that order for both getters and setters.
#define SLOT_GETTER(Type, name, member)                                                                      \
    Type RecordingDeviceModel::name() const                                                                  \
    {                                                                                                        \
        std::lock_guard<std::mutex> lock(m_mutex);                                                           \
        return member;                                                                                       \
    }
SLOT_GETTER(SceneManager*, sceneManager, m_scenes)
SLOT_GETTER(IVeskDeviceStatusObserver*, deviceStatusObserver, m_deviceStatus)
SLOT_GETTER(IVeskRunStatusObserver*, runStatusObserver, m_runStatus)
SLOT_GETTER(IVeskDanteStatusObserver*, danteStatusObserver, m_danteStatus)
SLOT_GETTER(IVeskSynchronizeObserver*, synchronizeObserver, m_synchronize)
SLOT_GETTER(IVeskFirmwareUpdateObserver*, firmwareUpdateObserver, m_firmware)
SLOT_GETTER(IVeskMeterObserver*, monitorMeterObserver, m_meters[0])
SLOT_GETTER(IVeskMeterObserver*, channelMeterObserver, m_meters[1])
SLOT_GETTER(IVeskMeterObserver*, gainReductionMeterObserver, m_meters[2])
SLOT_GETTER(IVeskMeterObserver*, compressorOutputMeterObserver, m_meters[3])
#undef SLOT_GETTER

// ---- parameters ----

bool RecordingDeviceModel::setValue(int address, int x, int y, int value)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // The call is recorded even when refused; the map changes only when the answer is true, so a
    // refused set leaves getValue returning the older value.
    record("setValue", {address, x, y, value});
    if (m_answers.setValue) {
        m_values[{address, x, y}] = value;
    }
    return m_answers.setValue;
}

int RecordingDeviceModel::getValue(int address, int x, int y, bool* ok) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Reads are recorded too, so tests can count how often the memory asked the device.
    record("getValue", {address, x, y});
    auto it = m_values.find({address, x, y});
    // ok tells whether this address and x, y pair was ever stored; a missing entry reads as 0.
    if (ok != nullptr) {
        *ok = it != m_values.end();
    }
    return it != m_values.end() ? it->second : 0;
}

bool RecordingDeviceModel::setString(int address, int x, int y, const std::string& text)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // The text goes into the text field of the Call, and the coordinates into its integers.
    record("setString", {address, x, y}, text);
    if (m_answers.setString) {
        m_strings[{address, x, y}] = text;
    }
    return m_answers.setString;
}

std::string RecordingDeviceModel::getString(int address, int x, int y, bool* ok) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    record("getString", {address, x, y});
    // A missing entry reads as an empty string with ok set to false.
    auto it = m_strings.find({address, x, y});
    if (ok != nullptr) {
        *ok = it != m_strings.end();
    }
    return it != m_strings.end() ? it->second : std::string();
}

void RecordingDeviceModel::receive(const std::string& line)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Incoming lines are only recorded; they change no value or answer.
    record("receive", {}, line);
}

void RecordingDeviceModel::idle()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    record("idle");
}

void RecordingDeviceModel::setMatrix(MatrixType type, MatrixSetType setType, int a, int b, int c, int d)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Both enums are recorded as their integer values, followed by a to d, so each call yields six
    // integers.
    record("setMatrix", {static_cast<int>(type), static_cast<int>(setType), a, b, c, d});
}

// ---- meters ----

#define METER(startName, stopName, getName, field)                                                           \
    void RecordingDeviceModel::startName(int n)                                                              \
    {                                                                                                        \
        std::lock_guard<std::mutex> lock(m_mutex);                                                           \
        record(#startName, {n});                                                                             \
    }                                                                                                        \
    void RecordingDeviceModel::stopName()                                                                    \
    {                                                                                                        \
        std::lock_guard<std::mutex> lock(m_mutex);                                                           \
        record(#stopName);                                                                                   \
        m_answers.field.clear();                                                                             \
    }                                                                                                        \
    std::vector<int> RecordingDeviceModel::getName() const                                                   \
    {                                                                                                        \
        std::lock_guard<std::mutex> lock(m_mutex);                                                           \
        record(#getName);                                                                                    \
        return m_answers.field;                                                                              \
    }
// Each stop clears the canned readings of its meter kind, so a get after stop returns an empty
// vector until setAnswers supplies new ones.
METER(startMonitorMeter, stopMonitorMeter, getMonitorMeter, monitorMeter)
METER(startChannelMeter, stopChannelMeter, getChannelMeter, channelMeter)
METER(startGainReductionMeter, stopGainReductionMeter, getGainReductionMeter, gainReductionMeter)
METER(startCompressorOutputMeter, stopCompressorOutputMeter, getCompressorOutputMeter, compressorOutputMeter)
#undef METER

// ---- identity, run mode, passcode ----

const unsigned char* RecordingDeviceModel::getDeviceMACAddress() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    record("getDeviceMACAddress");
    return m_mac;
}

std::string RecordingDeviceModel::getDeviceVersion() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    record("getDeviceVersion");
    // Version and name come from the canned answers and are empty unless a test set them.
    return m_answers.version;
}

std::string RecordingDeviceModel::getDeviceName() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    record("getDeviceName");
    return m_answers.name;
}

void RecordingDeviceModel::setDeviceRunMode(std::string mode)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    record("setDeviceRunMode", {}, mode);
}

bool RecordingDeviceModel::checkPasscode(std::string code)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // The code is only recorded; the result comes from the canned answer and is never compared
    // with a code given to setPasscode.
    record("checkPasscode", {}, code);
    return m_answers.checkPasscode;
}

bool RecordingDeviceModel::setPasscode(std::string code)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    record("setPasscode", {}, code);
    return m_answers.setPasscode;
}

// ---- brackets ----

#define BRACKET(name)                                                                                        \
    void RecordingDeviceModel::name()                                                                        \
    {                                                                                                        \
        std::lock_guard<std::mutex> lock(m_mutex);                                                           \
        record(#name);                                                                                       \
    }
// These brackets are only recorded; they change no state, so tests check their order in the call
// log.
BRACKET(suspendSend)
BRACKET(resumeSend)
BRACKET(suspendReceive)
BRACKET(resumeReceive)
BRACKET(updateAll)
BRACKET(startPaste)
BRACKET(endPaste)
#undef BRACKET

bool RecordingDeviceModel::firmwareUpdate(const FirmwareFiles& files)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::string names;
    // Joins the first member of each entry with commas: two entries "a" and "b" record the
    // integers {2} and the text "a,b".
    for (const auto& f : files) {
        names += (names.empty() ? "" : ",") + f.first;
    }
    record("firmwareUpdate", {static_cast<int>(files.size())}, names);
    return m_answers.firmwareUpdate;
}

// ---- scenes and snapshots ----

#define LIBRARY(kind)                                                                                        \
    bool RecordingDeviceModel::store##kind(int n)                                                            \
    {                                                                                                        \
        std::lock_guard<std::mutex> lock(m_mutex);                                                           \
        record("store" #kind, {n});                                                                          \
        return m_answers.store##kind;                                                                        \
    }                                                                                                        \
    bool RecordingDeviceModel::recall##kind(int n)                                                           \
    {                                                                                                        \
        std::lock_guard<std::mutex> lock(m_mutex);                                                           \
        record("recall" #kind, {n});                                                                         \
        return m_answers.recall##kind;                                                                       \
    }                                                                                                        \
    void RecordingDeviceModel::update##kind(int n)                                                           \
    {                                                                                                        \
        std::lock_guard<std::mutex> lock(m_mutex);                                                           \
        record("update" #kind, {n});                                                                         \
    }                                                                                                        \
    void RecordingDeviceModel::rename##kind(int n, std::string name)                                         \
    {                                                                                                        \
        std::lock_guard<std::mutex> lock(m_mutex);                                                           \
        record("rename" #kind, {n}, name);                                                                   \
    }                                                                                                        \
    void RecordingDeviceModel::lock##kind(int n, bool lockFlag)                                              \
    {                                                                                                        \
        std::lock_guard<std::mutex> lock(m_mutex);                                                           \
        record("lock" #kind, {n, flag(lockFlag)});                                                           \
    }
// Expands for scenes and snapshots: store and recall return their canned answers, while update,
// rename and lock only record, the lock flag as 0 or 1.
LIBRARY(Scene)
LIBRARY(Snapshot)
#undef LIBRARY

// ---- status ----

#define STATUS(Type, name, field)                                                                            \
    Type RecordingDeviceModel::name() const                                                                  \
    {                                                                                                        \
        std::lock_guard<std::mutex> lock(m_mutex);                                                           \
        record(#name);                                                                                       \
        return m_answers.field;                                                                              \
    }
STATUS(std::string, getRunMode, runMode)
STATUS(int, getErrorCode, errorCode)
STATUS(std::string, getFs, fs)
STATUS(std::string, getLockStatus, lockStatus)
STATUS(std::string, getPower1, power1)
STATUS(std::string, getPower2, power2)
STATUS(int, getRunStatus, runStatus)
STATUS(bool, getDanteLockStatus, danteLock)
STATUS(int, getSynchronizeError, synchronizeError)
STATUS(std::string, getFirmwareUpdateMessage, firmwareMessage)
STATUS(int, getFirmwareUpdateError, firmwareUpdateError)
#undef STATUS

// ---- slots ----

#define SLOT(Type, name, member)                                                                             \
    void RecordingDeviceModel::name(Type value)                                                              \
    {                                                                                                        \
        std::lock_guard<std::mutex> lock(m_mutex);                                                           \
        record(#name, {value != nullptr ? 1 : 0});                                                           \
        member = value;                                                                                      \
    }
SLOT(SceneManager*, setSceneManager, m_scenes)
SLOT(IVeskDeviceStatusObserver*, setDeviceStatusObserver, m_deviceStatus)
SLOT(IVeskRunStatusObserver*, setRunStatusObserver, m_runStatus)
SLOT(IVeskDanteStatusObserver*, setDanteStatusObserver, m_danteStatus)
SLOT(IVeskSynchronizeObserver*, setSynchronizeObserver, m_synchronize)
SLOT(IVeskFirmwareUpdateObserver*, setFirmwareUpdateObserver, m_firmware)
SLOT(IVeskMeterObserver*, setMonitorMeterObserver, m_meters[0])
SLOT(IVeskMeterObserver*, setChannelMeterObserver, m_meters[1])
SLOT(IVeskMeterObserver*, setGainReductionMeterObserver, m_meters[2])
SLOT(IVeskMeterObserver*, setCompressorOutputMeterObserver, m_meters[3])
#undef SLOT
