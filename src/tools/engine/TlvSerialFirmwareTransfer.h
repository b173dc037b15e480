#pragma once
// The firmware transfer to a device on a serial line: directly on a computer serial port or
// behind one of an Ethernet controller's serial ports. It speaks the program's own transfer
// block (FirmwareTransferBlock.h) through the protocol client, so it reaches only devices that
// carry that block.
//
// Call order: Open, then Transfer (blocking; run it on a worker) any number of times, Close.
// While Transfer runs, GetProgress and Abort may be called from another thread.
//
// Results: 0 success, tool_errors::kTransferAborted, kTransferFailed, kTransferRetry (a lost or
// garbled answer, a CRC that does not match), kTransferNotAccepted (the device has no transfer
// block), or the code of a road that does not open.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "memmap/client/DeviceAccessSettings.h"
#include "platform/UiHooks.h"

class TlvFrellIoMemMap;

// What the firmware pages hand to a transfer.
struct SerialFirmwareTransferRecord {
    static constexpr int kModeSerial = 3;
    static constexpr int kModePassThrough = 4;

    int mode = kModeSerial;
    std::string firmwarePath;
    int serialAddress = 0;
    int timeoutMs = 3000;
    int baud = 115200;
    // Serial mode: the computer's COM port (1 for COM1).
    int comPort = 1;
    // Pass-through mode: the controller and which of its serial ports leads to the device.
    std::string controllerHost;  // at most 63 characters
    int controllerPort = 2001;
    int controllerSerialPort = 0;
    bool twoWire = true;

    // Written by the worker that runs the transfer: the result first, then done (release).
    int result = 0;
    std::atomic<bool> done{false};
};

class TlvSerialFirmwareTransfer {
public:
    // settings and ui must outlive the object; ui is called from the thread that runs Transfer.
    TlvSerialFirmwareTransfer(const DeviceAccessSettings& settings, platform::UiHooks& ui);
    ~TlvSerialFirmwareTransfer();
    TlvSerialFirmwareTransfer(const TlvSerialFirmwareTransfer&) = delete;
    TlvSerialFirmwareTransfer& operator=(const TlvSerialFirmwareTransfer&) = delete;

    // 0. Transfer refuses to run (kTransferFailed) unless the transfer is open.
    int Open();
    // Runs one whole transfer with the record's values; blocks until it ends. Does not touch
    // the record's result and done fields.
    int Transfer(const SerialFirmwareTransferRecord& record);
    // The progress line of the running transfer ("Sent %u of %u bytes" while the image goes).
    std::string GetProgress() const;
    // Asks the running transfer to stop between two pieces; it then returns kTransferAborted.
    // 0.
    int Abort();
    // 0.
    int Close();

    // How often and how long the device's state is read after the install command.
    void SetInstallPolling(std::uint32_t periodMs, std::uint32_t limitMs);

private:
    int OpenRoad(TlvFrellIoMemMap& client, const SerialFirmwareTransferRecord& record);
    int Run(TlvFrellIoMemMap& client, const std::vector<std::uint8_t>& image);
    int WaitForInstall(TlvFrellIoMemMap& client);
    void SetProgress(std::string text);

    const DeviceAccessSettings& m_settings;
    platform::UiHooks& m_ui;
    bool m_open = false;
    std::atomic<bool> m_abort{false};
    mutable std::mutex m_progressMutex;
    std::string m_progress;
    std::uint32_t m_pollPeriodMs = 250;
    std::uint32_t m_pollLimitMs = 120000;
};

// Reads a firmware image whose size lies within the transfer's bounds; false when the file
// cannot be read or its size is outside them.
bool ReadFirmwareImage(const std::string& path, std::vector<std::uint8_t>& image);
