/*
 * Builds what the device finder shows and searches for. MakeFoundDeviceRow turns the raw values a
 * found device reported into four display texts, naming the unit type through the model table when
 * that table holds the code. ModuleSearchChoices gathers the module types a user can pick from the
 * definition store's four lists, then adds the fixed entries. FindModulePositions opens one device
 * and reports which of its positions hold the picked type.
 */
#include "tools/engine/FoundDeviceRow.h"

#include <algorithm>
#include <cstdio>

#include "definitions/TlvDefinitionStore.h"
#include "framework/util/CMacAddress.h"
#include "framework/util/FirmwareVersion.h"
#include "memmap/client/DeviceConnectionOpen.h"
#include "memmap/client/DeviceOperation.h"
#include "model/TlvModelMasks.h"

namespace {

// One row of the model table: a unit type code and the model name shown after it.
struct Model {
    std::uint32_t code;
    const char* name;
};

// FoundDeviceModelName searches this table front to back; a code missing here is shown as its hex
// value alone.
constexpr std::array kModels{
    Model{78, "QM-148"},  Model{82, "QM-132"},  Model{86, "QM-131"},  Model{88, "QM-100"},
    Model{90, "QM-130"},  Model{92, "QM-159"},  Model{94, "PC EMULATION OF QXR"},
    Model{96, "QM-153"},  Model{102, "QM-151"}, Model{104, "QM-149"}, Model{106, "QM-154"},
    Model{108, "QM-156"}, Model{110, "QM-155"}, Model{112, "QM-146"}, Model{114, "QM-144"},
    Model{116, "QM-145"}, Model{118, "QM-143"}, Model{120, "QM-150"}, Model{122, "QM-147"},
    Model{124, "QM-152"}, Model{131, "QM-141"}, Model{138, "QM-172"}, Model{140, "QM-171"},
    Model{146, "QM-170"}, Model{147, "QM-169"}, Model{148, "QM-173"}, Model{151, "QM-140"},
    Model{152, "QM-137"}, Model{162, "QM-136"}, Model{163, "QM-138"}, Model{225, "QM-093"},
    Model{226, "QM-094"}, Model{257, "QM-102"}, Model{259, "QM-105"}, Model{263, "QM-103"},
    Model{264, "QM-106"}, Model{266, "QM-104"}, Model{401, "SoftKorel"}, Model{403, "QM-142"},
};

constexpr std::uint32_t kAnalogUnitKind = UnitFamily::kModuleSearchAnalog.low;
constexpr int kDigitalModuleForm = 2;
// FindModulePositions probes positions 0 to 15.
constexpr int kModulePositions = 16;

// Gives an empty text, not the whole name, when there is no colon, so a definition name without
// one gives an empty choice text.
std::string BeforeColon(const std::string& name) {
    const std::size_t colon = name.find(':');
    return colon == std::string::npos ? std::string() : name.substr(0, colon);
}

}  // namespace

const std::array<FinderModuleEntry, 10> kFinderModuleEntries{{
    {240, "QM-160"},
    {241, "QM-162"},
    {243, "QM-161"},
    {246, "QM-165"},
    {248, "QM-164 (MOTION)"},
    {249, "QM-168 (WIEGAND)"},
    {250, "QM-166"},
    {251, "QM-167"},
    {252, "QM-163"},
    {0x0C00001E, "QM-101"},
}};

// Column 3 and every other number, negative ones included, give the unit type text.
const std::string& FoundDeviceRow::Text(int column) const {
    switch (column) {
        case 0: return mac;
        case 1: return address;
        case 2: return firmware;
        default: return unitType;
    }
}

// A linear search where the first match wins; null means the caller shows no model name.
const char* FoundDeviceModelName(std::uint32_t unitType) {
    for (const Model& model : kModels)
        if (model.code == unitType) return model.name;
    return nullptr;
}

FoundDeviceRow MakeFoundDeviceRow(const std::string& addressText, std::uint32_t firmwareWord, std::uint32_t unitType,
                                  const std::array<std::uint8_t, 6>& mac) {
    FoundDeviceRow row;
    row.mac = FormatMacAddress(mac.data());
    // Keeps the text before the first ':', or all of it when there is none.
    row.address = addressText.substr(0, addressText.find(':'));
    row.firmware = FormatFirmwareVersion(firmwareWord);
    char code[16];
    // The 16-byte buffer holds "0x" and up to eight hex digits. For 122 the text is "0x7A", and
    // the table then appends " QM-147".
    std::snprintf(code, sizeof code, "0x%X", unitType);
    row.unitType = code;
    if (const char* model = FoundDeviceModelName(unitType)) row.unitType += std::string(" ") + model;
    return row;
}

std::vector<ModuleSearchChoice> ModuleSearchChoices(const TlvDefinitionStore& definitions) {
    std::vector<ModuleSearchChoice> choices;
    // The seen codes are kept per list, so a code can appear once from the input list and again
    // from the output list.
    for (const TlvAnalogModuleDefinitionList* list : {&definitions.AnalogInputModules(), &definitions.AnalogOutputModules()}) {
        std::vector<std::uint32_t> added;
        for (int i = 0; i < list->GetCount(); ++i) {
            const TlvAnalogModuleDefinition* d = list->GetAt(i);
            // Skips null entries and definitions whose unit type mask does not meet the analog
            // kind.
            if (d == nullptr || !d->GetUnitTypeMask().IntersectsMask64(kAnalogUnitKind, 0)) continue;
            if (std::find(added.begin(), added.end(), d->GetModuleTypeCode()) != added.end()) continue;
            added.push_back(d->GetModuleTypeCode());
            choices.push_back({BeforeColon(d->GetName().str()), d->GetModuleTypeCode()});
        }
    }
    // Digital definitions are not checked for repeats; each one of module form 2 is added.
    for (const TlvDigitalModuleDefinitionList* list : {&definitions.DigitalInputModules(), &definitions.DigitalOutputModules()}) {
        for (int i = 0; i < list->GetCount(); ++i) {
            const TlvDigitalModuleDefinition* d = list->GetAt(i);
            if (d != nullptr && d->GetModuleForm() == kDigitalModuleForm)
                choices.push_back({BeforeColon(d->GetName().str()), d->GetModuleTypeCode()});
        }
    }
    // The fixed entries always come last, after all entries taken from definitions.
    for (const FinderModuleEntry& entry : kFinderModuleEntries) choices.push_back({entry.name, entry.id});
    return choices;
}

std::optional<std::string> FindModulePositions(const DeviceAccessSettings& settings, platform::UiHooks& ui,
                                               const std::string& address, int port, int timeoutMs,
                                               std::uint32_t moduleCode) {
    std::string text = "Modules:";
    const DeviceOperationResult trip = RunOnOpenedClient(
        EthernetOpener(settings, &ui, address, port, timeoutMs, true), [&](TlvFrellIoMemMap& client) {
            // Each position is read at channel 0; a failed read or a different type just leaves
            // that position out.
            for (int position = 0; position < kModulePositions; ++position) {
                std::uint32_t type = 0;
                if (client.ReadModuleTypeAt(position, 0, &type) == kMemMapSuccess && type == moduleCode)
                    text += " " + std::to_string(position);
            }
        });
    // Only a failed open gives nothing; a device with no match still gives "Modules:" alone.
    if (!trip.opened) return std::nullopt;
    return text;
}
