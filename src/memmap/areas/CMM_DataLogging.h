#pragma once
// One of the 64 log points of a device (28-byte records at 0xF3000000) together with the two
// words all log points share (e-mailing of the log and the entries per e-mail, at 0xF3000700).
// A log point names the memory-map address of a value, its format, an interval and the
// scratch-pad bits that start and stop the logging.
//
// Read first runs the presence scan (a log point is configured when its address has a non-zero
// top byte and one of its triggers is set), then reads the record, the value at the logged
// address and the device's scratch-pad bits. Every log point's Write writes the shared words.

#include <array>
#include <cstdint>

#include "memmap/areas/CMM_Base.h"
#include "memmap/client/DeviceAddresses.h"

class CMM_DataLogging : public CMM_Base {
public:
    static constexpr std::int32_t kCount = 64;
    static constexpr std::uint32_t kTableAddress = 0xF3000000;
    static constexpr std::uint32_t kRecordBytes = 28;
    static constexpr std::uint32_t kEmailEnabledAddress = 0xF3000700;
    static constexpr std::uint32_t kEntriesPerEmailAddress = 0xF3000704;
    static constexpr std::uint32_t kScratchPadAddress = mmaddr::kScratchPadBits;
    static constexpr std::uint32_t kDefaultLoggedBase = mmaddr::kAnalogPointArea64;

    static constexpr std::int32_t kFormatFloat = 0x66;
    static constexpr std::int32_t kFormatInteger = 0x64;
    static constexpr std::int32_t kFormatBitmask = 0x78;
    // "Float (0x66)", "Integer (0x64)", "Bitmask (0x78)"; "" for other values.
    static const char* FormatText(std::int32_t format);

    // Presence scan; Clear leaves both (the scan rewrites them).
    std::array<std::uint32_t, 2> configuredMask{};
    bool scanComplete = false;

    MMValue<std::uint64_t> triggerOn;
    MMValue<std::uint64_t> triggerOff;
    MMValue<std::uint32_t> loggedAddress;
    MMValue<std::int32_t> dataFormat;
    MMValue<std::int32_t> interval;          // milliseconds, 0 = log once
    MMValue<bool> emailEnabled;              // shared by all log points
    MMValue<std::int32_t> entriesPerEmail;   // shared by all log points
    MMValue<std::uint64_t> scratchPadBits;   // the device's, read only
    MMValue<std::int32_t> currentValue;      // the raw quadlet at the logged address, read only

    CMM_DataLogging();
    explicit CMM_DataLogging(int index);
    CMM_AREA_COPY(CMM_DataLogging)

    bool ScanPresence(TlvFrellIoMemMap* client);
    bool IsConfigured(int logPoint) const;

protected:
    void Layout(MMFields& f) override;
    bool OnReadStart(TlvFrellIoMemMap* client) override;
};
