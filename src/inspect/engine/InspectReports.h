#pragma once
// The fixed-width text reports of the Inspect window's report pane, one per mode: the reads of
// the mode as one synchronous operation on an open client, and the report text built from what
// was read. The pane runs a Read on its worker and sets the text once.
//
// Every line ends with "\r\n". Device texts (unit description, firmware date and time, host and
// domain names, IMEI) are shown through ReportText so that a garbled answer cannot break the
// columns: bounded, cut at the first zero, one character per byte, non-printable bytes as '?'.
//
// A Read returns the system's result codes: 1 (or the mode's accepted partial result) with the
// text filled, else the failure with the text left empty. Long reads ask `stop` between
// requests; a stopped read returns -9.

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "memmap/client/TlvMemMapRecords.h"

class CMM_BrevantStatus;
class CMM_NokiaTerminalStatus;
class CMM_StatusRead;
class TlvFrellIoMemMap;
class TlvFrellIoMemMap4096;
struct TlvAnalogPointSnapshot;

namespace inspect_reports {

using StopQuery = std::function<bool()>;
constexpr int kStopped = -9;
constexpr std::size_t kDeviceTextLimit = 128;

// Modes of the report pane.
enum Mode : int {
    kStatusRead = 1,
    kDigitalBank = 2,
    kAnalogBank = 3,
    kDataLogSamples = 4,
    kBrevantStatus = 7,
    kNokiaTerminalStatus = 8,
};

// A device text as a report shows it (see above).
std::string ReportText(std::string_view raw, std::size_t limit = kDeviceTextLimit);

// The current local date and time as strftime's "%c" gives them.
std::string LocalTimeText();
// The status text of a finished report: "%c" of the format replaced by the local date and time.
std::string CompletionText(int mode, bool unitType88);

// --- Status Read ----------------------------------------------------------------------------
std::string StatusReadReport(const CMM_StatusRead& area);
// The Alert list: the header entry, then the matched rules, then the built-in warnings; empty
// when there are neither.
std::vector<std::string> StatusAlertLines(const CMM_StatusRead& area);
enum class AlertLevel { None, Warnings, Rules };
AlertLevel StatusAlertLevel(const CMM_StatusRead& area);
// Reads the area (1 and -13 accepted) and builds its report.
int ReadStatusReport(TlvFrellIoMemMap& client, CMM_StatusRead& area, std::string* text);

// --- Digital Bank -----------------------------------------------------------------------------
struct DigitalBankData {
    bool unitType88 = false;
    std::array<std::uint32_t, 8> bank{};
    std::array<std::int32_t, 64> counters{};
    std::array<std::uint32_t, 64> features{};  // feature codes of the 64-point configuration
};
std::string DigitalBankReport(const DigitalBankData& data);
int ReadDigitalBankReport(TlvFrellIoMemMap& client, const StopQuery& stop, std::string* text, bool* unitType88);

// --- Analog Bank ------------------------------------------------------------------------------
// Type text of a module: its catalogue name cut before the last blank.
std::string AnalogModuleTypeText(std::uint32_t moduleType);
std::string AnalogBank4096Report(const TlvAnalogPointSnapshot& snapshot);
std::string AnalogBank64Report(std::span<const float, 256> bank);
int ReadAnalogBankReport(TlvFrellIoMemMap4096& client, const StopQuery& stop, std::string* text);

// --- Data Logging Samples ---------------------------------------------------------------------
constexpr int kDataLogSampleCount = 300;
std::string DataLogReport(std::span<const TlvDataLogSample> samples);
int ReadDataLogReport(TlvFrellIoMemMap& client, std::string* text);

// --- Brevant and Nokia terminal status --------------------------------------------------------
std::string BrevantStatusReport(const CMM_BrevantStatus& area);
int ReadBrevantStatusReport(TlvFrellIoMemMap& client, std::string* text);
std::string NokiaTerminalStatusReport(const CMM_NokiaTerminalStatus& area);
int ReadNokiaTerminalStatusReport(TlvFrellIoMemMap& client, std::string* text);

// The mode's reads and report. For mode 1 the area receives the read (for the Alert button);
// *unitType88 tells mode 2's completion text.
int ReadReport(int mode, TlvFrellIoMemMap4096& client, CMM_StatusRead& statusArea, const StopQuery& stop,
               std::string* text, bool* unitType88);

}  // namespace inspect_reports
