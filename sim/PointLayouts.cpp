/*
 * Toggles the rcode of every 4096-point-only region for both reads and writes, so one device can
 * answer as either layout.
 */
#include "sim/PointLayouts.h"

namespace devsim {

void SetPointLayout(DeviceSimulator& device, PointLayout layout) {
    const std::uint8_t rcode = layout == PointLayout::Points64 ? kRcodeUnsupportedArea : 0;
    for (const AddressRange& range : kPoints4096Regions) {
        device.SetReadRcode(range.first, range.last, rcode);
        device.SetWriteRcode(range.first, range.last, rcode);
    }
}

}  // namespace devsim
