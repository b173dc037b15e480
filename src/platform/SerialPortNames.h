#pragma once
// Which device a COM port number means. Tag databases and device lists keep COM port numbers;
// the user chooses, per number, the Linux device that carries the line (a USB RS-485 adapter at
// /dev/ttyUSB0, its stable /dev/serial/by-id/ name, ...). A number left unchosen opens
// /dev/ttyS<n-1>. The choices live in the per-user settings, group "Serial Ports", one value per
// chosen number: "COM<n>" = device path.

#include <map>
#include <string>
#include <vector>

#include "platform/Settings.h"

namespace platform {

inline constexpr const char* kSerialPortsGroup = "Serial Ports";
inline constexpr int kHighestComPort = 255;

// The choices stored in settings; entries that name no COM port 1..255 or hold a path the
// program would refuse are left out.
std::map<int, std::string> LoadSerialDeviceChoices(const Settings& settings);
// Stores choices in place of those stored: numbers without a choice are removed. False when a
// value could not be written.
bool StoreSerialDeviceChoices(Settings& settings, const std::map<int, std::string>& choices);

// Why a device path cannot be chosen for a COM port, for the user; empty when it can. A path is
// absolute and holds no control character; it need not exist yet (an adapter not plugged in).
std::string SerialDevicePathFault(const std::string& path);

// The serial devices of this machine, for offering: the stable names under
// <devFolder>/serial/by-id, then USB adapters (ttyUSB, ttyACM) and the built-in ports (ttyS)
// that have a UART behind them (their <sysTtyFolder>/<name>/type is not 0), each group in
// number order.
std::vector<std::string> PresentSerialDevices(const std::string& devFolder = "/dev",
                                              const std::string& sysTtyFolder = "/sys/class/tty");

}  // namespace platform
