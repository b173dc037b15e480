/*
 * Two device trips for the ETHERNET 1 settings change, each opened through OpenerOf.
 * ReadCurrentSettings reads mask, gateway and DNS in one trip. CheckBeforeChange runs the
 * redundancy probe over its own connection by host text and only then opens the device for
 * ETHERNET 2's address and mask, which Ethernet2Overlaps later compares against the new settings.
 */
#include "tools/engine/IpSettingsChange.h"

#include "framework/util/CIpv4Address.h"
#include "memmap/client/DeviceAddresses.h"
#include "memmap/client/DeviceProbes.h"

namespace ipchange {

DeviceOpener OpenerOf(const IpDevice& device) {
    return EthernetOpenerByIp(device.access, device.ui, device.address, device.port, device.timeoutMs, true);
}

CurrentSettings ReadCurrentSettings(const IpDevice& device, const StopCheck& stop) {
    return MakeDeviceTrip<CurrentSettings>(OpenerOf(device),
                                           [](TlvFrellIoMemMap& client, const StopCheck&, CurrentSettings& read) {
                                               // The reads run in order and stop at the first
                                               // failure, whose code becomes the trip's result;
                                               // fields not reached stay 0.
                                               int result = client.ReadQuadlet(mmaddr::kEthernet1Mask, &read.mask);
                                               if (result == kMemMapSuccess)
                                                   result = client.ReadQuadlet(mmaddr::kEthernet1Gateway, &read.gateway);
                                               if (result == kMemMapSuccess)
                                                   result = client.ReadQuadlet(mmaddr::kEthernet1Dns, &read.dns);
                                               return result;
                                           })(stop);
}

bool PreCheck::Ethernet2Overlaps(std::uint32_t newIp, std::uint32_t newMask) const {
    // An unread interface, or one with a zero address or mask, never counts as overlapping, so it
    // cannot hold the change back.
    return ethernet2Read && ethernet2Ip != 0 && ethernet2Mask != 0 &&
           NetworksOverlap(newIp, newMask, ethernet2Ip, ethernet2Mask);
}

PreCheck CheckBeforeChange(const IpDevice& device, const StopCheck& stop) {
    PreCheck check;
    // Stands in for the probe's UiHooks reference when the device carries none.
    platform::SilentUiHooks silent;
    const std::string host = FormatIpv4Address(device.address);
    check.redundant = IsDeviceInRedundantMode(device.access, device.ui ? *device.ui : silent, host.c_str(), device.port,
                                              device.timeoutMs);
    // A redundant device or a requested stop returns with ethernet2Read still false.
    if (check.redundant || (stop && stop())) return check;
    OpenRunClose<TlvFrellIoMemMap>(
        OpenerOf(device),
        [&check](TlvFrellIoMemMap& client) {
            // The && skips the mask read once the address read fails; the lambda reports success
            // either way, so a failure shows only as ethernet2Read false.
            check.ethernet2Read = client.ReadQuadlet(mmaddr::kEthernet2Ip, &check.ethernet2Ip) == kMemMapSuccess &&
                                  client.ReadQuadlet(mmaddr::kEthernet2Mask, &check.ethernet2Mask) == kMemMapSuccess;
            return kMemMapSuccess;
        },
        check);
    return check;
}

}  // namespace ipchange
