/*
 * Maps COM port numbers to device paths chosen in the settings, and lists the serial devices
 * present. ComPortOfKey and KeyOf agree on the "COM<n>" key form, so loading and storing touch the
 * same keys; a stored path must pass SerialDevicePathFault to be loaded. PresentSerialDevices
 * scans the device folder through Family, which orders names by TrailingNumber, and keeps built-in
 * ports only where HasUart finds a UART.
 */
#include "platform/SerialPortNames.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <optional>

namespace platform {

namespace {

constexpr std::string_view kKeyPrefix = "COM";

// The COM number a settings key names: "COM<n>" with n in 1..255; 0 otherwise.
int ComPortOfKey(const std::string& key) {
    // A key of just "COM", or one not starting with it (compared case-sensitively), names no port.
    if (key.size() <= kKeyPrefix.size() || key.compare(0, kKeyPrefix.size(), kKeyPrefix) != 0) return 0;
    int number = 0;
    const char* first = key.data() + kKeyPrefix.size();
    const char* last = key.data() + key.size();
    const auto [end, error] = std::from_chars(first, last, number);
    // The rest must be all digits without a leading zero, so "COM1" gives 1 while "COM01" and
    // "COM1a" give 0, keeping one key spelling per number.
    if (error != std::errc() || end != last || *first == '0') return 0;
    // "COM256" or "COM-1" parse but fall outside 1..kHighestComPort.
    return number >= 1 && number <= kHighestComPort ? number : 0;
}

std::string KeyOf(int comPort) { return std::string(kKeyPrefix) + std::to_string(comPort); }

// The number at the end of a device name (ttyUSB12 -> 12), for ordering.
long TrailingNumber(const std::string& name) {
    std::size_t digits = name.size();
    while (digits > 0 && name[digits - 1] >= '0' && name[digits - 1] <= '9') --digits;
    // A name without trailing digits gives -1, which Family skips.
    if (digits == name.size()) return -1;
    long number = 0;
    // When from_chars fails on too many digits, number stays 0; Family's length check then rejects
    // the name.
    std::from_chars(name.data() + digits, name.data() + name.size(), number);
    return number;
}

// Devices named <family><n> in the folder, in number order.
std::vector<std::string> Family(const std::filesystem::path& dev, const std::string& family) {
    std::vector<std::pair<long, std::string>> found;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(dev, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() <= family.size() || name.compare(0, family.size(), family) != 0) continue;
        const long number = TrailingNumber(name);
        // The name must be the family plus exactly the number's decimal digits, so "ttyUSB01" (8
        // characters against 7) and "ttyUSBx3" are skipped.
        if (number < 0 || name.size() != family.size() + std::to_string(number).size()) continue;
        found.emplace_back(number, it->path().string());
    }
    // Pairs sort by number first, so ttyUSB2 comes before ttyUSB10, unlike plain name order.
    std::sort(found.begin(), found.end());
    std::vector<std::string> paths;
    for (auto& f : found) paths.push_back(std::move(f.second));
    return paths;
}

// A built-in port has a UART behind it when the kernel gives it a type other than 0.
bool HasUart(const std::filesystem::path& sysTty, const std::string& name) {
    std::ifstream type(sysTty / name / "type");
    int value = 0;
    // A missing or unreadable type file, or one not starting with a number, counts as no UART.
    return type >> value && value != 0;
}

}  // namespace

std::map<int, std::string> LoadSerialDeviceChoices(const Settings& settings) {
    std::map<int, std::string> choices;
    for (const std::string& key : settings.Keys(kSerialPortsGroup)) {
        const int comPort = ComPortOfKey(key);
        if (comPort == 0) continue;
        const std::optional<std::string> path = settings.ReadText(kSerialPortsGroup, key);
        // A path SerialDevicePathFault refuses is left out without a message.
        if (path && SerialDevicePathFault(*path).empty()) choices[comPort] = *path;
    }
    return choices;
}

bool StoreSerialDeviceChoices(Settings& settings, const std::map<int, std::string>& choices) {
    bool stored = true;
    for (const std::string& key : settings.Keys(kSerialPortsGroup)) {
        const int comPort = ComPortOfKey(key);
        // Putting the call before "&& stored" makes every removal run even after an earlier one
        // failed; the writes below follow the same rule.
        if (comPort != 0 && choices.count(comPort) == 0) stored = settings.Remove(kSerialPortsGroup, key) && stored;
    }
    for (const auto& [comPort, path] : choices) stored = settings.WriteText(kSerialPortsGroup, KeyOf(comPort), path) && stored;
    return stored;
}

std::string SerialDevicePathFault(const std::string& path) {
    if (path.empty()) return "No device is named.";
    if (path.front() != '/') return "The device \"" + path + "\" is not a full path (such as /dev/ttyUSB0).";
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        // Bytes 0x80 and above pass, so names in UTF-8 are accepted.
        if (byte < 0x20 || byte == 0x7F) return "The device path holds a control character.";
    }
    return {};
}

std::vector<std::string> PresentSerialDevices(const std::string& devFolder, const std::string& sysTtyFolder) {
    const std::filesystem::path dev(devFolder);
    std::vector<std::string> present;
    std::vector<std::string> byId;
    std::error_code ec;
    // A missing by-id folder sets ec and simply leaves that group empty.
    for (std::filesystem::directory_iterator it(dev / "serial" / "by-id", ec), end; !ec && it != end; it.increment(ec))
        byId.push_back(it->path().string());
    std::sort(byId.begin(), byId.end());
    present = std::move(byId);
    // A USB adapter can appear twice, once by its by-id name and once as ttyUSB<n> or ttyACM<n>;
    // both are offered.
    for (const char* family : {"ttyUSB", "ttyACM"})
        for (std::string& path : Family(dev, family)) present.push_back(std::move(path));
    for (std::string& path : Family(dev, "ttyS"))
        if (HasUart(sysTtyFolder, std::filesystem::path(path).filename().string())) present.push_back(std::move(path));
    return present;
}

}  // namespace platform
