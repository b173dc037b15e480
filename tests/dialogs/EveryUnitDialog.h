#pragma once
// What the checks over every configuration dialog of a unit share: every dialog a unit's commands
// open registered, and a saved file's lines for comparing before and after.

#include <fstream>
#include <string>
#include <vector>

#include "app/DialogServices.h"
#include "dialogs/events/EventDialogsRegistration.h"
#include "dialogs/modules/ModuleSlotDialogsRegistration.h"
#include "dialogs/modules/SerialPortDialogsRegistration.h"
#include "dialogs/network/NetworkServiceDialogsRegistration.h"
#include "dialogs/network/ScratchPadDialogsRegistration.h"
#include "dialogs/units/PidDialogsRegistration.h"
#include "dialogs/units/PointDialogsRegistration.h"
#include "dialogs/units/UnitDialogsRegistration.h"
#include "inspect/InspectWindowEntry.h"

namespace dialogtest {

inline void RegisterEveryUnitDialog(DialogServices& app) {
    RegisterInspectDialogs(app);
    RegisterUnitDialogs(app);
    RegisterPointDialogs(app);
    RegisterPidDialogs(app);
    RegisterEventDialogs(app);
    RegisterModuleSlotDialogs(app);
    RegisterScratchPadDialogs(app);
    RegisterNetworkServiceDialogs(app);
    RegisterSerialPortDialogs(app);
}

inline std::vector<std::string> FileLines(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

}  // namespace dialogtest
