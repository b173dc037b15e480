#pragma once
// What the device finder shows of a device it found: the row texts (MAC address, IP address,
// firmware, unit type with its model name), the module types a user may look for in the found
// devices, and the module search itself (which positions of a device hold that type).

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "memmap/client/DeviceAccessSettings.h"
#include "platform/UiHooks.h"

class TlvDefinitionStore;

struct FoundDeviceRow {
    std::string mac;       // "02-00-00-00-10-01"
    std::string address;   // dotted, without a ":port" part
    std::string firmware;  // "R10.2b"
    std::string unitType;  // "0x7A QM-147", or "0x1234" for a code without a model

    // columns 0..3
    const std::string& Text(int column) const;
};

// The model name of a unit type code; null when the model table lacks it.
const char* FoundDeviceModelName(std::uint32_t unitType);

// addressText: the address as the device was heard (a ':' and what follows are cut off).
FoundDeviceRow MakeFoundDeviceRow(const std::string& addressText, std::uint32_t firmwareWord,
                                  std::uint32_t unitType, const std::array<std::uint8_t, 6>& mac);

// One module type of the module search's list.
struct ModuleSearchChoice {
    std::string text;
    std::uint32_t moduleCode = 0;
};

// The module types that are not in the definition files.
struct FinderModuleEntry {
    std::uint32_t id;
    const char* name;
};
extern const std::array<FinderModuleEntry, 10> kFinderModuleEntries;

// In this order: the analog input, then analog output definitions for units of the 0x14000000
// kind (each module code once per list), the digital input, then digital output definitions of
// module form 2, then the fixed entries. A definition's text is its name up to the first colon
// (empty without a colon).
std::vector<ModuleSearchChoice> ModuleSearchChoices(const TlvDefinitionStore& definitions);

// "Modules:" followed by " %d" for every position 0..15 whose channel 0 reports the module code;
// nothing when the device cannot be opened (power-up flag cleared, restart check on).
std::optional<std::string> FindModulePositions(const DeviceAccessSettings& settings, platform::UiHooks& ui,
                                               const std::string& address, int port, int timeoutMs,
                                               std::uint32_t moduleCode);
