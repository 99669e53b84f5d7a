/*
 * Picks a random loopback address for the simulator and builds the editor's SCPDevice record that
 * reaches it from 127.0.0.1.
 */
#include "SimOnLoopback.h"

#include <cstdio>
#include <random>
#include <unistd.h>

#include "SCPDevice.h"
#include "SimProcess.h"

bool startOnLoopback(SimProcess& sim, const std::vector<std::string>& options)
{
    std::mt19937 random(std::random_device{}() ^ static_cast<unsigned>(getpid()));
    // Octet two is 1-250 and octet four is 2-251, so no draw falls in 127.0.x.x, which keeps clear
    // of the editor's 127.0.0.1.
    const unsigned second = 1 + random() % 250;
    const unsigned third = random() % 256;
    const unsigned fourth = 2 + random() % 250;
    const std::string dotted =
        "127." + std::to_string(second) + "." + std::to_string(third) + "." + std::to_string(fourth);
    return sim.start(VESK_TEST_DATA_DIR "/../sim/vesk_sim.py", dotted, options);
}

std::unique_ptr<SCPDevice> simDevice(const SimProcess& sim, ISCPDeviceObserver* observer,
                                     unsigned char macLast)
{
    netc_addr address = {};
    address.family = 4;
    unsigned parts[4] = {};
    // Reads back the dotted address that startOnLoopback chose; any part that fails to parse stays
    // 0.
    std::sscanf(sim.address().c_str(), "%u.%u.%u.%u", &parts[0], &parts[1], &parts[2], &parts[3]);
    for (int i = 0; i < 4; ++i) {
        address.addr[i] = static_cast<uint8_t>(parts[i]);
    }
    // Only the last byte varies, so suites that pass different macLast values get devices that do
    // not share a MAC.
    const unsigned char mac[6] = {2, 0, 0, 0, 0, macLast};
    netc_addr local = {};
    local.family = 4;
    local.addr[0] = 127;
    local.addr[3] = 1;
    return std::make_unique<SCPDevice>(mac, local, mac, address, 0, "Norval", "Vesk", "Sim", "", observer);
}
