#include "send/engine/DuplicateAddressCheck.h"

#include <memory>
#include <string>
#include <vector>

#include "framework/text/AsciiCase.h"
#include "model/CVNXStorage.h"
#include "model/TlvModelMasks.h"
#include "send/engine/SendText.h"
#include "send/engine/SendUnitKinds.h"

namespace {

bool SameSerialDevice(const TlvDeviceConnection& a, const TlvDeviceConnection& b) {
    if (a.GetConnectionType() != b.GetConnectionType()) return false;
    if (const auto* sa = dynamic_cast<const TlvSerialConnection*>(&a)) {
        const auto* sb = dynamic_cast<const TlvSerialConnection*>(&b);
        return sb && sa->GetComPort() == sb->GetComPort() && sa->GetSerialAddress() == sb->GetSerialAddress();
    }
    if (const auto* pa = dynamic_cast<const TlvPassThroughConnection*>(&a)) {
        const auto* pb = dynamic_cast<const TlvPassThroughConnection*>(&b);
        return pb && pa->GetIPAddress() == pb->GetIPAddress() && pa->GetControllerPort() == pb->GetControllerPort() &&
               pa->GetSerialAddress() == pb->GetSerialAddress();
    }
    return false;  // Ethernet connections are not compared
}

bool Continue(platform::UiHooks& ui, const char* format, const std::string& first, const std::string& second) {
    return ui.Message(SendText(format, first.c_str(), second.c_str()), "Talvane", platform::MessageIcon::Question,
                      platform::Buttons::YesNo) == platform::Answer::Yes;
}

}  // namespace

bool CheckDuplicateAddresses(const CVNXStorage& store, std::span<const int> selectedUnitIds, platform::UiHooks& ui) {
    if (selectedUnitIds.size() < 2) return false;
    std::vector<std::unique_ptr<TlvIoUnit>> units;
    for (const int id : selectedUnitIds) {
        std::unique_ptr<TlvSelkinItem> item;
        store.GetIoUnitData().GetItemById(item, id, TlvModelMasks::kIoUnits);
        units.push_back(CIoUnitData::As<TlvIoUnit>(std::move(item)));  // null: gone, skipped
    }
    for (std::size_t i = 0; i < units.size(); ++i) {
        const TlvIoUnit* unit = units[i].get();
        if (!unit) continue;
        if (SendUnitKinds::IsSerial(*unit)) {
            const TlvDeviceConnection* own = store.FindDeviceConnection(std::string(unit->GetName().view()));
            if (!own) continue;
            for (const auto& other : store.Connections().Entries()) {
                if (!other || other->GetName() == own->GetName() || !SameSerialDevice(*own, *other)) continue;
                if (!Continue(ui, "Duplicate Serial Addresses exist in %s and %s. Do you want to continue the operation?",
                              own->GetName(), other->GetName()))
                    return true;
                break;
            }
            continue;
        }
        const std::string_view address = unit->GetPrimaryAddress().view();
        for (std::size_t j = i + 1; j < units.size(); ++j) {
            if (!units[j] || !AsciiEqualNoCase(address, units[j]->GetPrimaryAddress().view())) continue;
            if (!Continue(ui, "Duplicate IP Addresses exist in %s and %s. Do you want to continue the operation?",
                          std::string(unit->GetName().view()), std::string(units[j]->GetName().view())))
                return true;
            break;
        }
    }
    return false;
}
