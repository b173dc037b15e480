#include "send/engine/DuplicateAddressCheck.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "framework/objects/TlvItemListsManager.h"
#include "framework/objects/TlvSelkinItemList.h"
#include "framework/text/AsciiCase.h"
#include "model/CVNXStorage.h"
#include "model/TlvModelMasks.h"
#include "send/engine/SendText.h"
#include "send/engine/SendUnitKinds.h"

namespace {

// The serial device a connection reaches: a serial port and serial address, or a controller's
// address, port and serial address; none for an Ethernet connection (those are not compared).
std::optional<std::tuple<int, std::string, int, int>> SerialDeviceOf(const TlvDeviceConnection& connection) {
    const int type = connection.GetConnectionType();
    if (const auto* serial = dynamic_cast<const TlvSerialConnection*>(&connection))
        return std::tuple(type, std::string(), serial->GetComPort(), serial->GetSerialAddress());
    if (const auto* pass = dynamic_cast<const TlvPassThroughConnection*>(&connection))
        return std::tuple(type, pass->GetIPAddress(), pass->GetControllerPort(), pass->GetSerialAddress());
    return std::nullopt;
}

bool Continue(platform::UiHooks& ui, const char* format, const std::string& first, const std::string& second) {
    return ui.Message(SendText(format, first.c_str(), second.c_str()), "Talvane", platform::MessageIcon::Question,
                      platform::Buttons::YesNo) == platform::Answer::Yes;
}

}  // namespace

bool CheckDuplicateAddresses(const CVNXStorage& store, std::span<const int> selectedUnitIds, platform::UiHooks& ui) {
    if (selectedUnitIds.size() < 2) return false;
    // The stored units themselves, not copies (a copy holds the unit's point tables), and the
    // look-ups through indexes built once: a send of thousands of units asks in one pass.
    const TlvItemListsManager* lists = store.GetIoUnitData().GetItemLists();
    const TlvSelkinItemList* stored = lists ? lists->GetListForMask(TlvModelMasks::kIoUnits) : nullptr;
    std::vector<const TlvIoUnit*> units;
    // Each address (letter case ignored) with the positions of the selected units that bear it.
    std::unordered_map<std::string, std::vector<std::size_t>> byAddress;
    for (const int id : selectedUnitIds) {
        const auto* unit = stored ? dynamic_cast<const TlvIoUnit*>(stored->FindById(id)) : nullptr;  // null: gone
        if (unit) byAddress[AsciiFoldLower(unit->GetPrimaryAddress().view())].push_back(units.size());
        units.push_back(unit);
    }
    // The connections by name (the first of a name, as FindDeviceConnection finds it), and by
    // the serial device they reach, in array order.
    std::unordered_map<std::string, const TlvDeviceConnection*> connectionByName;
    std::map<std::tuple<int, std::string, int, int>, std::vector<const TlvDeviceConnection*>> byDevice;
    for (const auto& connection : store.Connections().Entries()) {
        if (!connection) continue;
        connectionByName.try_emplace(connection->GetName(), connection.get());
        if (const auto key = SerialDeviceOf(*connection)) byDevice[*key].push_back(connection.get());
    }
    for (std::size_t i = 0; i < units.size(); ++i) {
        const TlvIoUnit* unit = units[i];
        if (!unit) continue;
        if (SendUnitKinds::IsSerial(*unit)) {
            const auto own = connectionByName.find(std::string(unit->GetName().view()));
            if (own == connectionByName.end()) continue;
            const auto key = SerialDeviceOf(*own->second);
            if (!key) continue;
            for (const TlvDeviceConnection* other : byDevice[*key]) {
                if (other->GetName() == own->second->GetName()) continue;
                if (!Continue(ui, "Duplicate Serial Addresses exist in %s and %s. Do you want to continue the operation?",
                              own->second->GetName(), other->GetName()))
                    return true;
                break;
            }
            continue;
        }
        // The next selected unit with the address.
        const std::vector<std::size_t>& same = byAddress[AsciiFoldLower(unit->GetPrimaryAddress().view())];
        const auto next = std::upper_bound(same.begin(), same.end(), i);
        if (next == same.end()) continue;
        if (!Continue(ui, "Duplicate IP Addresses exist in %s and %s. Do you want to continue the operation?",
                      std::string(unit->GetName().view()), std::string(units[*next]->GetName().view())))
            return true;
    }
    return false;
}
