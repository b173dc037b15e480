#pragma once
// The device side of "Change IP Settings for ETHERNET 1", without any window: the read of the
// current settings and the check before new settings are sent (the redundancy probe, then the
// ETHERNET 2 network the new settings must not overlap). The device is named by its current
// address, port and time-out; every trip opens it by that address (power-up flag cleared).

#include <cstdint>

#include "memmap/client/DeviceOperation.h"

namespace ipchange {

// Where a device is reached.
struct IpDevice {
    DeviceAccessSettings access;
    platform::UiHooks* ui = nullptr;
    std::uint32_t address = 0;  // host byte order
    int port = 0;
    int timeoutMs = 0;
};

// Opens the device by its address, clearing its power-up flag.
DeviceOpener OpenerOf(const IpDevice& device);

// The subnet mask, gateway and DNS server of ETHERNET 1 (valid when the trip's code is 1).
struct CurrentSettings : DeviceOperationResult {
    std::uint32_t mask = 0, gateway = 0, dns = 0;
};
CurrentSettings ReadCurrentSettings(const IpDevice& device, const StopCheck& stop);

// What the check found. A device that could not be reached for a step is not held back by it
// (the write that follows shows the failure).
struct PreCheck : DeviceOperationResult {
    bool redundant = false;       // in redundant mode: the change is refused
    bool ethernet2Read = false;   // ETHERNET 2's address and mask were read
    std::uint32_t ethernet2Ip = 0, ethernet2Mask = 0;
    // The new ETHERNET 1 settings lie on ETHERNET 2's logical network (an interface without an
    // address or mask is not compared).
    bool Ethernet2Overlaps(std::uint32_t newIp, std::uint32_t newMask) const;
};
// The redundancy probe first; ETHERNET 2 is read only for a device that is not redundant and
// when no stop was requested.
PreCheck CheckBeforeChange(const IpDevice& device, const StopCheck& stop);

}  // namespace ipchange
