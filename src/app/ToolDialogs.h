#pragma once
// The dialogs the application's Help and Tools commands open through the dialog registry, each
// described once. The tools' own code registers their factories under these template ids. The
// arguments each request carries, in order:
//
// - kAboutDialog: none (registered by the application commands).
// - kImportCopyDialog: int mode (0 from the image command, 1 from the I/O unit command).
// - kAssignIpDialog, kModbusCalculatorDialog, kChangeIpDialog: none.
// - kInstallSerialDialog: int* receiving the chosen connection after OK (kSerialChoiceRs232:
//   the separate serial flash tool, kSerialChoiceRs485: in the program).
// - kInstallEthernetDialog: int* receiving the chosen connection after OK
//   (kEthernetChoicePassThrough, kEthernetChoiceDirect).
// - kInstallMasterDialog: int mode (kInstallMasterSerial or kInstallMasterPassThrough).
// - kMaintenanceDialog: std::vector<std::string> the addresses its list starts with (may be
//   empty).
// - kFindDevicesDialog (modeless, a new one each time): none.
// - kInspectWindow (modeless, a new one each time): std::string address (empty: none), bool
//   open Status Read, int port, int time-out in milliseconds.
//
// Modal requests answer DialogRegistry::kOk for OK.

#include "app/DialogDefinition.h"

namespace tool_dialogs {

inline constexpr int kSerialChoiceRs485 = 0;
inline constexpr int kSerialChoiceRs232 = 1;
inline constexpr int kEthernetChoiceDirect = 0;
inline constexpr int kEthernetChoicePassThrough = 1;
inline constexpr int kInstallMasterSerial = 1;
inline constexpr int kInstallMasterPassThrough = 2;

inline constexpr DialogDefinition kAboutDialog{100, 0, "About Korelix", nullptr, {}, 0, false};
inline constexpr DialogDefinition kInstallSerialDialog{141, 0, "Install Firmware via Serial Connection", nullptr, {},
                                                       0, false};
inline constexpr DialogDefinition kInstallEthernetDialog{142, 0, "Install Firmware via Ethernet", nullptr, {}, 0,
                                                         false};
inline constexpr DialogDefinition kInstallMasterDialog{143, 0, "Update Firmware", nullptr, {}, 0, false};
inline constexpr DialogDefinition kImportCopyDialog{5751, 0, "I/O Unit Import/Copy", nullptr, {}, 5750, false};
inline constexpr DialogDefinition kAssignIpDialog{5901, 0, "Assign IP Address", nullptr, {}, 0, true};
inline constexpr DialogDefinition kInspectWindow{6801, 0, "Inspect Talvane Device", "Inspect Window", {}, 0, true};
inline constexpr DialogDefinition kMaintenanceDialog{7651, 0, "I/O Unit Maintenance", nullptr, {}, 0, true};
inline constexpr DialogDefinition kChangeIpDialog{7851, 0, "Change IP Settings", nullptr, {}, 0, false};
inline constexpr DialogDefinition kFindDevicesDialog{8401, 0, "Find Talvane Devices", nullptr, {}, 0, true};
inline constexpr DialogDefinition kModbusCalculatorDialog{9301, 0, "Modbus Calculator", nullptr, {}, 0, false};

}  // namespace tool_dialogs
