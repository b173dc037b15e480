#pragma once
// Creating an I/O unit of the tag database from the configuration image of a unit, in two
// halves, since no dialog may run inside a device job:
//
// - ReadUnitImage, the device half (a job on the caller's worker): the unit's type, watchdog,
//   temperature units and the whole image, read into memory;
// - CreateUnitFromImage, the GUI-thread half: the unit editor in its add form (through the
//   model's dialog seam) starts from those values and the connection's settings with the type
//   locked; on OK the unit it stored gets the image's points and module slots.
//
// Results: 0 unit created, 1 no connection, 2 read failure, 3 no image in flash, 4 out of
// memory, 5 unsupported unit type, 6 cancelled by the user. Read failures (2, 3) are known
// before the editor opens; Cancel leaves the store as it was.

#include <cstdint>
#include <string>
#include <vector>

#include "memmap/client/DeviceAccessSettings.h"
#include "platform/UiHooks.h"
#include "tools/engine/ConfigurationImage.h"

class CVNXStorage;
class TlvDeviceConnection;
struct TlvModelContext;

// What the device half read.
struct UnitImage {
    std::uint32_t typeBit = 0;  // the unit type as its word-2 bit
    bool watchdog = false;
    float watchdogSeconds = 0.5f;
    bool mixed = false;  // a unit type with analog points
    bool fahrenheit = false;
    std::vector<ImageTextEntry> entries;
};

// The word-2 bit of a unit type code; 0 for a code no unit can be created from.
std::uint32_t UnitTypeBitOfCode(std::uint32_t unitTypeCode);

// 0 read, 1 no connection, 2 read failure, 3 no image, 5 unsupported unit type.
int ReadUnitImage(const DeviceAccessSettings& settings, platform::UiHooks& ui, const TlvDeviceConnection* connection,
                  UnitImage& image);

// What the GUI half made.
struct UnitFromImageReport {
    int unitId = -1;
    int points = 0;
    int moduleSlots = 0;
    // Records and module slots that did not fit the unit (an index outside its points or
    // beyond the points per module, a taken position, a module beyond the module count), and
    // records whose values no point can hold (a watchdog value or scaled range that is NaN or
    // infinite, a digital watchdog value beyond the int range).
    int skipped = 0;
    // Why each record of the second sort was left out, one sentence each.
    std::vector<std::string> warnings;
};

// 0 created, 5 unsupported unit type (no definition), 6 cancelled.
int CreateUnitFromImage(const TlvModelContext& context, CVNXStorage& store, const TlvDeviceConnection& connection,
                        const UnitImage& image, UnitFromImageReport* report = nullptr);
