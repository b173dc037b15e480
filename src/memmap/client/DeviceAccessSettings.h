#pragma once
// The application's settings that decide how device connections are opened. The application
// object owns one and hands it to the opening functions (DeviceConnectionOpen.h); nothing reads
// it through a global.

#include <cstdint>
#include <map>
#include <string>

#include "memmap/client/DeviceRoute.h"
#include "platform/SerialPort.h"

struct DeviceAccessSettings {
    static constexpr std::int32_t kSocketStream = 1;    // TCP
    static constexpr std::int32_t kSocketDatagram = 2;  // UDP

    // The socket type Ethernet and pass-through connections are opened with: TCP unless the
    // options file asks for UDP.
    std::int32_t socketType = kSocketStream;

    // When on (options file line "ALLOWZANTISACCESS"), Ethernet opens neither read the unit
    // type nor refuse the newer controller family.
    bool allowZantisAccess = false;

    // COM port number n opens the device the user chose for it (serialDevices), else
    // <serialDevicePrefix><n-1>: /dev/ttyS0 for COM1.
    std::string serialDevicePrefix = platform::kSerialDevicesStandard;
    std::map<int, std::string> serialDevices;

    SerialRoute SerialRouteOf(int comPort, int address, int baud) const {
        const auto chosen = serialDevices.find(comPort);
        return SerialRoute{comPort, address, baud, serialDevicePrefix,
                           chosen == serialDevices.end() ? std::string() : chosen->second};
    }
};
