#pragma once
// The Inspect window's command numbers, the report modes of its read-only report pane, and menu
// 6802 whose popups the window's menu buttons drop down. No Qt here.

#include <span>

namespace inspect_commands {

// Commands of the window itself.
constexpr int kClose = 1;
constexpr int kCancel = 2;
constexpr int kCommitAndRefresh = 41356;
constexpr int kAddDevice = 41372;
constexpr int kModifyDevice = 41373;
constexpr int kDeleteDevice = 41374;
constexpr int kStatusRead = 41301;
constexpr int kWirelessLanStatus = 41376;
// The legacy wireless pane has no command of the window's menu resource; this id is our own.
constexpr int kWirelessLegacy = 41390;
constexpr int kGateDoorLockConfig = 32823;
constexpr int kGateDoorLockStatus = 32824;

// The report modes of the read-only report pane.
constexpr int kReportStatusRead = 1;
constexpr int kReportDigitalBank = 2;
constexpr int kReportAnalogBank = 3;
constexpr int kReportDataLogSamples = 4;
constexpr int kReportBrevantStatus = 7;
constexpr int kReportNokiaTerminalStatus = 8;

// The pane template of custom inspect windows and its registry key.
constexpr int kCustomPaneTemplate = 8651;

}  // namespace inspect_commands

// Menu 6802: popups of items; command 0 is a separator, a negative command names a sub-popup
// by its position (-1 - position).
struct InspectMenuItem {
    int command;
    const char* text;
};
struct InspectMenuPopup {
    const char* title;
    std::span<const InspectMenuItem> items;
};
namespace inspect_menu {
constexpr int kScratchPad = 0;
constexpr int kCommunications = 1;
constexpr int kDataLog = 2;
constexpr int kPid = 3;
constexpr int kEvents = 4;
constexpr int kSystem = 5;
constexpr int kOther = 6;
constexpr int kNokia = 7;
constexpr int kDeviceOptions = 8;
constexpr int kWireless = 9;
constexpr int kCount = 10;
}  // namespace inspect_menu
const InspectMenuPopup& InspectMenuPopupAt(int position);
