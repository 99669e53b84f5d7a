// The processor simulator on a loopback address of the test's own, and the editor's device record for it.
#pragma once

#include <memory>
#include <string>
#include <vector>

class ISCPDeviceObserver;
class SCPDevice;
class SimProcess;

// Starts sim on an address picked at random from 127.1-250.0-255.2-251, so that suites running at once do not
// meet and none takes 127.0.0.1, the editor's end; false when it did not start.
bool startOnLoopback(SimProcess& sim, const std::vector<std::string>& options = {});

// The device record of the simulator sim runs, reached from 127.0.0.1 and reporting to observer; its
// connect() makes the connection. macLast tells the suites' devices apart.
std::unique_ptr<SCPDevice> simDevice(const SimProcess& sim, ISCPDeviceObserver* observer,
                                     unsigned char macLast = 1);
