#pragma once
// The Inspect window's area commands as data: each command's pane (by the dialog definition its
// factory is registered under), the caption the window shows over the pane and the pane's third
// constructor argument, and menu 6802 whose popups the window's menu buttons drop down.
//
// A pane is opened through the dialog registry, keyed by the definition's templateId: the
// configuration template of a dialog that also serves as a pane, the pane template itself for a
// class that exists only as a pane. A pane whose factory is not registered shows the registry's
// placeholder in the pane area.

#include <span>

#include "inspect/UnitPageArgs.h"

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

struct InspectAreaCommand {
    int command;
    UnitPageSpec pane;  // templateId: registry key; paneTemplateId; caption: the pane area's caption
    int thirdArgument;      // the report mode of the report pane, else 0 (pane mode)
};

// Every area command, in the order of the window's buttons and menus.
std::span<const InspectAreaCommand> InspectAreaCommands();
// The area command of that number; null for any other.
const InspectAreaCommand* FindInspectAreaCommand(int command);
// The definition custom inspect panes are opened with (its caption is the window's menu text).
const UnitPageSpec& CustomInspectPaneDefinition();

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
