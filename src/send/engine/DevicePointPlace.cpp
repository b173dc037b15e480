/*
 * Maps a unit's point index to its device slot and report naming for the layout the caller names;
 * a negative index returns the defaults (no slot, module 0, channel 0).
 */
#include "send/engine/DevicePointPlace.h"

#include <cstdint>

#include "framework/util/ConversionUtils.h"

DevicePointPlace PlaceOnDevice(const TlvIoUnit& unit, int p, bool is4096) {
    DevicePointPlace place;
    if (p < 0) return place;
    const int layout = is4096 ? 64 : 4;  // points a device module
    const std::uint32_t word2 = unit.GetTypeMask().GetWord(2);
    if (word2 & 0x1u) {
        // Four of a module in both layouts: the 64-point layout's modules hold exactly four.
        place.module = p / 4;
        place.channel = p % 4;
        place.devIdx = place.module * layout + place.channel;
    } else if (word2 & 0x03000000u) {
        place.module = p;
        // The guard keeps 4 * p from overflowing int; a larger p keeps devIdx at -1.
        if (p <= 0x7FFFFFFF / 4) place.devIdx = 4 * p;
    } else {
        const int perModule = unit.GetPointsPerModule();
        place.module = p / perModule;
        place.channel = p % perModule;
        // Example: perModule 8, layout 4, p 13 gives module 1, channel 5, which is not below 4, so
        // devIdx stays -1.
        if (place.channel < layout && !RemapPointIndex(p, perModule, layout, place.devIdx)) place.devIdx = -1;
        if (perModule == 1) {
            place.shownModule = p / 32;
            place.shownChannel = p % 32;
            return place;
        }
    }
    place.shownModule = place.module;
    place.shownChannel = place.channel;
    return place;
}
