// Line framing, model ownership and a device refused for want of locks: no network needed.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "SCPDevice.h"
#include "SCPDeviceTestSupport.h"
#include "oswrap.h"

namespace {

// Each chunk is appended to one buffer, then cutLines runs. lines holds the complete lines
// gathered over all calls, and rest is what stays in the buffer at the end.
struct FramingCase
{
    const char* name;
    std::vector<std::string> chunks; // fed one after another, cutting after each
    std::vector<std::string> lines;
    std::string rest;
};

// A CR or an LF each end a line, and empty lines are dropped, so "abc\r\n\r\ndef" yields only
// "abc" with "def" left. In the split case, "\r" ends the joined line and the later "\n" makes an
// empty line that is dropped.
const FramingCase kFraming[] = {
    {"crlf pairs leave no empty lines", {"abc\r\n\r\ndef"}, {"abc"}, "def"},
    {"lone cr and lone lf both end a line", {"a\rb\nc"}, {"a", "b"}, "c"},
    {"only terminators", {"\n\r\n\r"}, {}, ""},
    {"nothing", {""}, {}, ""},
    {"no terminator yet", {"devinfo version"}, {}, "devinfo version"},
    {"line completed by a later chunk",
     {"OK devinfo ver", "sion \"1\"\r", "\nnext"},
     {"OK devinfo version \"1\""},
     "next"},
    {"terminator first", {"\r\nabc"}, {}, "abc"},
    {"bytes are kept as they are", {std::string("a\0b\tc\n", 6)}, {std::string("a\0b\tc", 5)}, ""},
    {"many lines in one chunk", {"1\n2\n3\n4\n5"}, {"1", "2", "3", "4"}, "5"},
};

TEST(SCPDeviceFraming, CutsAtCarriageReturnOrLineFeed)
{
    for (const FramingCase& c : kFraming) {
        SCOPED_TRACE(c.name);
        std::string buffer;
        std::vector<std::string> lines;
        for (const std::string& chunk : c.chunks) {
            buffer += chunk;
            SCPDevice::cutLines(buffer, lines);
        }
        EXPECT_EQ(c.lines, lines);
        EXPECT_EQ(c.rest, buffer);
    }
}

class SCPDeviceOffline : public SCPDeviceTest
{
};

// Attaching a second model deletes the first, so destroyed goes from 0 to 1. Deleting the device
// deletes the remaining one, making it 2.
TEST_F(SCPDeviceOffline, SecondModelReplacesAndDeletesTheFirst)
{
    auto device = makeDevice();
    std::atomic<int> destroyed{0};
    new RecordingModel(device.get(), &destroyed);
    EXPECT_EQ(0, destroyed.load());
    new RecordingModel(device.get(), &destroyed);
    EXPECT_EQ(1, destroyed.load());
    device.reset();
    EXPECT_EQ(2, destroyed.load());
}

// With no connection, the send, keepalive and renewal have no visible effect. DeviceInfo's name
// stays empty while the discovery name from makeDevice stays "Studio A".
TEST_F(SCPDeviceOffline, WithoutASocketLinesAndRenewalsAreDropped)
{
    auto device = makeDevice();
    RecordingModel* model = new RecordingModel(device.get());
    model->send("set x");
    device->sendAlive();
    device->renewDeviceName();
    EXPECT_FALSE(device->isConnected());
    EXPECT_TRUE(device->getDeviceInfo().deviceName.empty());
    EXPECT_EQ("Studio A", device->getDiscoveryInfo().deviceName);
}

// setDiscoveryInfo replaces the stored discovery info, which the following reads show for the name
// and status.
TEST_F(SCPDeviceOffline, DiscoveryIdentityIsKeptAndReplaced)
{
    auto device = makeDevice();
    EXPECT_EQ(0x66, device->getDeviceMAC()[2]);
    EXPECT_EQ(m_address.addr[1], device->getDeviceAddress().addr[1]);
    SCPDevice::DiscoveryInfo info = device->getDiscoveryInfo();
    EXPECT_EQ("Norval", info.maker);
    EXPECT_EQ("Vesk", info.model);
    info.deviceName = "Studio B";
    info.status = 3;
    device->setDiscoveryInfo(info);
    EXPECT_EQ("Studio B", device->getDiscoveryInfo().deviceName);
    EXPECT_EQ(3, device->getDiscoveryInfo().status);
}

// At scale 1000 the timer expires well within the 2000 ms wait. It stays expired until
// stopDeviceTimeout clears it.
TEST_F(SCPDeviceOffline, DeviceLostTimer)
{
    ScaledClock::install(1000); // 6000 ms pass in about 6 ms
    auto device = makeDevice();
    EXPECT_FALSE(device->isDeviceTimeout());
    device->startDeviceTimeout();
    EXPECT_TRUE(waitUntil([&] { return device->isDeviceTimeout(); }, std::chrono::milliseconds(2000)));
    EXPECT_TRUE(device->isDeviceTimeout()); // stays expired until started or stopped
    device->stopDeviceTimeout();
    EXPECT_FALSE(device->isDeviceTimeout());
}

// The task layer's semaphore pool is finite: a device that cannot get all three locks is refused, frees what
// it took and never starts a task.
TEST_F(SCPDeviceOffline, RefusedWithoutItsLocks)
{
    // Fills the semaphore pool, then frees 0, 1 or 2 semaphores, always fewer than the three locks
    // the device needs. Even then, a model attached to the refused device is still deleted with
    // it.
    for (int left : {0, 1, 2}) {
        SCOPED_TRACE(left);
        std::vector<uint16_t> taken;
        T_OSW_SEM_DEF def = {};
        def.name = "filler";
        uint16_t id = 0;
        while (oswrap_AcreSem(&id, &def) == OSW_E_OK) {
            taken.push_back(id);
        }
        for (int i = 0; i < left; ++i) {
            oswrap_DelSem(taken.back());
            taken.pop_back();
        }
        {
            auto device = makeDevice();
            EXPECT_FALSE(device->isUsable());
            EXPECT_FALSE(device->connect());
            std::atomic<int> destroyed{0};
            new RecordingModel(device.get(), &destroyed);
            device->disconnect();
            device.reset();
            EXPECT_EQ(1, destroyed.load());
        }
        // What the refused device took is free again.
        int freed = 0;
        // Getting back exactly left semaphores shows the refused device returned every lock it had
        // taken.
        while (oswrap_AcreSem(&id, &def) == OSW_E_OK) {
            taken.push_back(id);
            ++freed;
        }
        EXPECT_EQ(left, freed);
        for (uint16_t t : taken) {
            oswrap_DelSem(t);
        }
    }
    // With the fillers released, a new device gets its locks. No refused device produced any
    // report.
    auto device = makeDevice();
    EXPECT_TRUE(device->isUsable());
    EXPECT_TRUE(m_observer.reports().empty());
}

} // namespace
