#include "inspect/engine/HighDensityDigitalCommands.h"

namespace hdd {

MaskWriteResult WriteMask(const DeviceOpener& open, CMM_HighDensityDigital& area,
                          CMM_HighDensityDigital::MaskCommand command, std::uint32_t mask, platform::Clock& clock,
                          const StopCheck& stop) {
    MaskWriteResult result;
    const std::uint32_t address = CMM_HighDensityDigital::MaskCommandAddress(command, area.GetIndex());
    OpenRunClose<TlvFrellIoMemMap>(
        open,
        [&](TlvFrellIoMemMap& client) -> int {
            const int write = client.WriteQuadlet(address, mask);
            if (write != kMemMapSuccess) return write;
            result.written = true;
            clock.Sleep(kSettleMs);
            if (stop()) return kMemMapCommunicationError;
            result.readBack = area.Read(&client);
            return result.readBack;
        },
        result);
    return result;
}

CounterClearResult ClearCounters(const DeviceOpener& open, int module, const std::vector<int>& points,
                                 const StopCheck& stop) {
    CounterClearResult all;
    all.opened = true;
    for (const int point : points) {
        if (stop()) {
            if (all.code == kMemMapSuccess) all.code = kMemMapCommunicationError;
            break;
        }
        const std::uint32_t address = CMM_HighDensityDigital::CounterClearAddress(module, point);
        DeviceOperationResult one;
        OpenRunClose<TlvFrellIoMemMap>(
            open,
            [address](TlvFrellIoMemMap& client) {
                std::uint32_t discarded = 0;
                return client.ReadQuadlet(address, &discarded);
            },
            one);
        if (one.code == kMemMapSuccess) {
            all.cleared.push_back(point);
        } else if (all.code == kMemMapSuccess) {
            all.code = one.code;
            all.opened = one.opened;
        }
    }
    all.status = all.code == kMemMapSuccess ? std::string() : DeviceErrorText(all.code);
    return all;
}

}  // namespace hdd
