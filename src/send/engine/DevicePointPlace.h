#pragma once
// Where a unit's point lies on the device: its device point index in the layout the device has
// (4096 points or 64) and the module and channel that name it. The point sender and the PID
// loop sender both take a point's addresses from here, so a loop names the very slot the point
// was configured in.

#include "model/TlvIoUnit.h"

struct DevicePointPlace {
    int devIdx = -1;  // -1: the point has no slot of its own in this layout
    // The device module and channel whose words in the digital output areas are the point's:
    // the module bit words (32 channels a module) and the point write area of the 64-point
    // layout (four channels a module).
    int module = 0;
    int channel = 0;
    // The module and channel that name the point in the report, as the point dialogs show it.
    int shownModule = 0;
    int shownChannel = 0;
};

// Unit point p:
// - unit kinds with type word 2 bit 0x1: four points to a device module (module p / 4, channel
//   p % 4);
// - unit kinds with a bit of 0x03000000: every fourth device point (module p, channel 0);
// - other units: module p / k, channel p % k by the unit's own k points a module (one for
//   units without module positions), on the device module of that number; a channel beyond
//   the layout's module size (64 or 4) has no slot there rather than taking the next module's.
//   Units without module positions show their points as channels of a 32-channel module.
DevicePointPlace PlaceOnDevice(const TlvIoUnit& unit, int p, bool is4096);
