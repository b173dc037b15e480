#pragma once
// Which devices one Send or Clear Flash addresses, decided before anything is sent: from the
// unit rows and the address rows the user selected, a plan of (unit, address, port) runs.
//
// Units are walked when more than one unit is selected, or one unit and no address: each
// selected unit in row order; a serial unit once with the address "" and port 0; any other unit
// once for every entry of the store's address list that belongs to it, in list order, with the
// unit's port, the unit's own address only the first time it appears; after each unit's runs
// the report gets an empty line. With one unit and selected addresses, those addresses are
// walked in row order (each cut to 63 characters) with the unit's port and no empty lines.
// Units gone from the store are skipped; without a selected unit the plan is empty.

#include <span>
#include <string>
#include <vector>

class CVNXStorage;

struct SendPlanEntry {
    int unitId = -1;
    std::string address;  // "" for serial units
    int port = 0;         // 0 for serial units
    bool emptyLineAfter = false;

    bool operator==(const SendPlanEntry&) const = default;
};

inline constexpr std::size_t kSendAddressMaxChars = 63;

std::vector<SendPlanEntry> BuildSendPlan(const CVNXStorage& store, std::span<const int> selectedUnitIds,
                                         std::span<const std::string> selectedAddresses);
