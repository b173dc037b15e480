#pragma once
// The dialogs the application's Help and Tools commands open through the dialog registry, each
// described once with the argument struct its requests carry. The tools' own code registers
// their factories under these definitions. Modal requests answer DialogRegistry::kOk for OK.

#include <string>
#include <vector>

#include "app/DialogRegistry.h"

// "Install Firmware via Serial Connection" and "... via Ethernet".
struct InstallChoiceArgs {
    int* choice = nullptr;  // receives the chosen connection after OK (the k...Choice... values)
};
struct InstallMasterArgs {
    int mode = 0;  // kInstallMasterSerial or kInstallMasterPassThrough
};
struct ImportCopyArgs {
    int mode = 0;  // 0 from the image command, 1 from the I/O unit command
};
struct MaintenanceArgs {
    std::vector<std::string> addresses{};  // the addresses its list starts with (may be empty)
};
// The Inspect window (modeless, a new one each time).
struct InspectWindowArgs {
    std::string address{};  // empty: none
    bool openStatusRead = true;
    int port = 2001;
    int timeoutMs = 3000;
};

namespace tool_dialogs {

inline constexpr int kSerialChoiceRs485 = 0;
inline constexpr int kSerialChoiceRs232 = 1;
inline constexpr int kEthernetChoiceDirect = 0;
inline constexpr int kEthernetChoicePassThrough = 1;
inline constexpr int kInstallMasterSerial = 1;
inline constexpr int kInstallMasterPassThrough = 2;

inline constexpr DialogSpec<NoDialogArgs> kAboutDialog{100, 0, "About Korelix", nullptr, {}, 0, false};
inline constexpr DialogSpec<InstallChoiceArgs> kInstallSerialDialog{141, 0, "Install Firmware via Serial Connection", nullptr, {},
                                                       0, false};
inline constexpr DialogSpec<InstallChoiceArgs> kInstallEthernetDialog{142, 0, "Install Firmware via Ethernet", nullptr, {}, 0,
                                                         false};
inline constexpr DialogSpec<InstallMasterArgs> kInstallMasterDialog{143, 0, "Update Firmware", nullptr, {}, 0, false};
inline constexpr DialogSpec<ImportCopyArgs> kImportCopyDialog{5751, 0, "I/O Unit Import/Copy", nullptr, {}, 5750, false};
inline constexpr DialogSpec<NoDialogArgs> kAssignIpDialog{5901, 0, "Assign IP Address", nullptr, {}, 0, true};
inline constexpr DialogSpec<InspectWindowArgs> kInspectWindow{6801, 0, "Inspect Talvane Device", "Inspect Window", {}, 0, true};
inline constexpr DialogSpec<MaintenanceArgs> kMaintenanceDialog{7651, 0, "I/O Unit Maintenance", nullptr, {}, 0, true};
inline constexpr DialogSpec<NoDialogArgs> kChangeIpDialog{7851, 0, "Change IP Settings", nullptr, {}, 0, false};
inline constexpr DialogSpec<NoDialogArgs> kFindDevicesDialog{8401, 0, "Find Talvane Devices", nullptr, {}, 0, true};
inline constexpr DialogSpec<NoDialogArgs> kModbusCalculatorDialog{9301, 0, "Modbus Calculator", nullptr, {}, 0, false};
inline constexpr DialogSpec<NoDialogArgs> kSerialPortsDialog{9601, 0, "Serial Ports", nullptr, {}, 0, false};

}  // namespace tool_dialogs
