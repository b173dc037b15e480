#pragma once
// The program's firmware transfer block (src/memmap/client/FirmwareTransferBlock.h) on a
// simulated unit, on whichever face the unit is reached (TCP, the serial pty, behind the
// simulated controller). The unit checks the CRC-32 of what it received and "installs" the image
// by keeping a copy.
//
// Install() once before the simulator serves; the object must outlive the simulator's serving.

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <vector>

#include "sim/DeviceSimulator.h"

namespace devsim {

struct FirmwareTransferOptions {
    bool blockPresent = true;              // false: the block's ranges answer "unsupported area"
    std::uint32_t windowBytes = 4u << 20;  // the room the unit offers for an image
    int wrongCrcReadBacks = 0;             // this many CRC read-backs answer a wrong value
    std::optional<std::size_t> silentAfterPieces;  // image writes answered before going silent
    int installBusyReads = 0;              // state reads that still say "installing"
};

class FirmwareTransferBehaviour {
public:
    FirmwareTransferBehaviour(DeviceSimulator& device, FirmwareTransferOptions options = {});

    void Install();

    // How many images the unit took (with a matching CRC), and the last of them.
    int Installs() const;
    std::vector<std::uint8_t> LastInstalledImage() const;

private:
    std::uint8_t OnCommand(DeviceSimulator& device);
    std::vector<std::uint8_t> Received(DeviceSimulator& device) const;
    std::uint32_t ReceivedCrc(DeviceSimulator& device) const;

    DeviceSimulator& device_;
    FirmwareTransferOptions options_;
    mutable std::mutex mutex_;
    std::uint32_t size_ = 0;
    int wrongCrcLeft_ = 0;
    int busyLeft_ = 0;
    std::vector<std::uint8_t> received_;  // the pieces written in order since the begin
    bool inOrder_ = true;
    int installs_ = 0;
    std::vector<std::uint8_t> lastInstalled_;
};

}  // namespace devsim
