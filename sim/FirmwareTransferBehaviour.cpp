/*
 * Simulates a unit's firmware transfer block by hooking the simulator's memory map: a command word
 * begins or installs a transfer, writes into the window carry the image, and reads of the
 * received-CRC and state words are worked out just before they are answered. Install() either
 * refuses both ranges as unsupported or seeds the identification, window-size and state words and
 * registers the hooks. The hooks share received_, size_, inOrder_ and the counters under mutex_. A
 * begin command fixes the expected size and resets what was received. An install command compares
 * the CRC-32 of the received bytes with the image CRC word and, on a match, keeps a copy and
 * reports installing for a set number of state reads.
 */
#include "sim/FirmwareTransferBehaviour.h"

#include "src/memmap/client/FirmwareTransferBlock.h"

namespace devsim {

// The device is held by reference, so it must outlive this object; the wrong-CRC count is taken
// from the options once and afterwards only counts down.
FirmwareTransferBehaviour::FirmwareTransferBehaviour(DeviceSimulator& device,
                                                     FirmwareTransferOptions options)
    : device_(device), options_(options), wrongCrcLeft_(options.wrongCrcReadBacks) {}

void FirmwareTransferBehaviour::Install() {
    using namespace fwxfer;
    const std::uint32_t blockLast = kBlockAddress + kBlockBytes - 1;
    const std::uint32_t windowLast = kWindowAddress + kWindowLimitBytes - 1;
    if (!options_.blockPresent) {
        // Without the block, the block's registers and the image window both answer unsupported
        // area for reads and writes, and no hooks are installed.
        for (auto [first, last] : {std::pair{kBlockAddress, blockLast}, {kWindowAddress, windowLast}}) {
            device_.SetReadRcode(first, last, kRcodeUnsupportedArea);
            device_.SetWriteRcode(first, last, kRcodeUnsupportedArea);
        }
        return;
    }
    device_.SetQuadlet(kIdentWord, kMagic);
    device_.SetQuadlet(kWindowBytesWord, options_.windowBytes);
    device_.SetQuadlet(kStateWord, kStateReady);

    device_.OnWrite(kCommandWord, kCommandWord + 3,
                    [this](DeviceSimulator& device, const HookCall&) { return OnCommand(device); });
    device_.OnWrite(kWindowAddress, windowLast, [this](DeviceSimulator&, const HookCall& call) {
        // Pieces in order are kept as they come, so the unit never reads its window back.
        std::lock_guard lock(mutex_);
        // A piece is appended only when it starts exactly where the collected bytes end: with 256
        // bytes kept, the next must start at kWindowAddress + 256. Any gap or rewrite clears
        // inOrder_, so Received falls back to the device memory.
        if (call.address == kWindowAddress + received_.size())
            received_.insert(received_.end(), call.data.begin(), call.data.end());
        else
            inOrder_ = false;
        return std::uint8_t{0};
    });
    device_.BeforeRead(kReceivedCrcWord, kReceivedCrcWord + 3,
                       [this](DeviceSimulator& device, const HookCall&) {
                           std::lock_guard lock(mutex_);
                           std::uint32_t crc = ReceivedCrc(device);
                           // Each of the first wrongCrcReadBacks reads answers the bitwise
                           // complement, which always differs from the true CRC.
                           if (wrongCrcLeft_ > 0) {
                               --wrongCrcLeft_;
                               crc = ~crc;
                           }
                           device.SetQuadlet(kReceivedCrcWord, crc);
                           return std::uint8_t{0};
                       });
    device_.BeforeRead(kStateWord, kStateWord + 3, [this](DeviceSimulator& device, const HookCall&) {
        std::lock_guard lock(mutex_);
        // busyLeft_ counts down on each read while installing; with installBusyReads 2 the first
        // two reads still say installing, and the third read finds 0, sets ready and answers
        // ready.
        if (device.GetQuadlet(kStateWord) == kStateInstalling && busyLeft_-- <= 0)
            device.SetQuadlet(kStateWord, kStateReady);
        return std::uint8_t{0};
    });
    if (options_.silentAfterPieces) {
        FaultRule silence;
        silence.kind = FaultKind::NoReply;
        silence.onlyKind = RequestKind::Write;
        silence.first = kWindowAddress;
        silence.last = windowLast;
        // The number of window writes still answered before silence comes from the option.
        silence.skip = *options_.silentAfterPieces;
        silence.times = 0;
        device_.AddFault(silence);
    }
}

// With mutex_ held.
std::vector<std::uint8_t> FirmwareTransferBehaviour::Received(DeviceSimulator& device) const {
    // The collected copy is used only when every piece came in order and at least size_ bytes
    // arrived; otherwise the first size_ bytes are read from the window memory as the device
    // stored them.
    if (inOrder_ && received_.size() >= size_)
        return std::vector<std::uint8_t>(received_.begin(), received_.begin() + size_);
    return device.GetBytes(fwxfer::kWindowAddress, size_);
}

std::uint32_t FirmwareTransferBehaviour::ReceivedCrc(DeviceSimulator& device) const {
    const auto bytes = Received(device);
    return fwxfer::Crc32(bytes.data(), bytes.size());
}

// Runs on the server thread after the command word was written.
std::uint8_t FirmwareTransferBehaviour::OnCommand(DeviceSimulator& device) {
    using namespace fwxfer;
    const std::uint32_t command = device.GetQuadlet(kCommandWord);
    std::lock_guard lock(mutex_);
    if (command == kCommandBegin) {
        const std::uint32_t size = device.GetQuadlet(kImageSizeWord);
        // An image larger than the window leaves size_ at zero and the state failed, and the begin
        // command is answered with the undefined-error rcode.
        const bool fits = size <= options_.windowBytes;
        size_ = fits ? size : 0;
        received_.clear();
        received_.reserve(size_);
        inOrder_ = true;
        device.SetQuadlet(kStateWord, fits ? kStateReceiving : kStateFailed);
        return fits ? 0 : kRcodeUndefinedError;
    }
    if (command == kCommandInstall) {
        const bool receiving = device.GetQuadlet(kStateWord) == kStateReceiving;
        auto image = Received(device);
        // Install succeeds only in the receiving state, so a second install without a new begin
        // fails, because the state is then installing or ready.
        const bool good = receiving && Crc32(image.data(), image.size()) == device.GetQuadlet(kImageCrcWord);
        if (!good) {
            device.SetQuadlet(kStateWord, kStateFailed);
            return 0;
        }
        ++installs_;
        lastInstalled_ = std::move(image);
        busyLeft_ = options_.installBusyReads;
        device.SetQuadlet(kStateWord, kStateInstalling);
        return 0;
    }
    // Any other command value is refused with the undefined-command rcode and leaves the state
    // unchanged.
    return kRcodeUndefinedCommand;
}

int FirmwareTransferBehaviour::Installs() const {
    std::lock_guard lock(mutex_);
    return installs_;
}

std::vector<std::uint8_t> FirmwareTransferBehaviour::LastInstalledImage() const {
    std::lock_guard lock(mutex_);
    return lastInstalled_;
}

}  // namespace devsim
