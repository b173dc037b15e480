#pragma once
// All definition lists of the program and their loading at start-up. The data store of the
// model and the application hold these lists; they own one store and hand its address to
// whatever needs the definitions (the type masks reach it as their TlvTypeMaskNames).
//
// Start-up: CheckDefinitionFiles reads the interface names from the header of the I/O unit
// type file, then LoadDefinitionFiles loads the 13 files in a fixed order, each looked for in
// the program folder's "def" folder and then in the program folder itself. Every file is
// required: the first that loads from neither place shows its own fatal message and the load
// stops with 0.

#include <cstdint>
#include <string>
#include <vector>

#include "definitions/CSteinhartList.h"
#include "definitions/TlvAnalogModuleDefinition.h"
#include "definitions/TlvDigitalFeatureDefinition.h"
#include "definitions/TlvDigitalModuleDefinition.h"
#include "definitions/TlvEventDefinition.h"
#include "definitions/TlvIoUnitAddressDefinition.h"
#include "definitions/TlvReactionDefinition.h"
#include "definitions/TlvTypeMaskDefinition.h"
#include "framework/objects/TlvTypeMask.h"
#include "platform/UiHooks.h"

using TlvDigitalFeatureDefinitionList = TlvDefinitionList<TlvDigitalFeatureDefinition>;
using TlvEventDefinitionList = TlvDefinitionList<TlvEventDefinition>;
using TlvReactionDefinitionList = TlvDefinitionList<TlvReactionDefinition>;
using TlvTypeMaskDefinitionList = TlvDefinitionList<TlvTypeMaskDefinition>;

class TlvDefinitionStore : public TlvTypeMaskNames {
public:
    // The message of the I/O unit type header, shown by the caller of CheckDefinitionFiles.
    static constexpr const char* kUnitTypeHeaderMessage = "Fatal Error: Unable to load I/O unit interface definitions.";

    TlvDefinitionStore() = default;
    TlvDefinitionStore(const TlvDefinitionStore&) = delete;
    TlvDefinitionStore& operator=(const TlvDefinitionStore&) = delete;

    // Reads the interface names from the header of "MORVBOARDS.DEF" in <folder>/def, else in
    // the folder: 1 when read, 0 otherwise (no message; the names are then empty).
    int CheckDefinitionFiles(const std::string& programFolder);
    // Loads the 13 files: 1 when all loaded; 0 after showing the message of the first that
    // failed (the later files are not read). A file that fails part-way in the def folder
    // leaves nothing of that attempt behind.
    int LoadDefinitionFiles(const std::string& programFolder, platform::UiHooks& ui);
    // Both, as start-up runs them: the header message when the header cannot be read.
    int LoadAtStartUp(const std::string& programFolder, platform::UiHooks& ui);

    // --- the data store's lists, in its member order
    int GetInterfaceNameCount() const noexcept { return static_cast<int>(m_interfaceNames.size()); }
    const std::vector<TlvTalvaneString>& InterfaceNames() const noexcept { return m_interfaceNames; }
    TlvDigitalModuleDefinitionList& DigitalInputModules() noexcept { return m_digitalInputModules; }
    TlvDigitalModuleDefinitionList& DigitalOutputModules() noexcept { return m_digitalOutputModules; }
    TlvDigitalFeatureDefinitionList& DigitalInputFeatures() noexcept { return m_digitalInputFeatures; }
    TlvDigitalFeatureDefinitionList& DigitalOutputFeatures() noexcept { return m_digitalOutputFeatures; }
    TlvAnalogModuleDefinitionList& AnalogInputModules() noexcept { return m_analogInputModules; }
    TlvAnalogModuleDefinitionList& AnalogOutputModules() noexcept { return m_analogOutputModules; }
    TlvIoUnitDefinitionList& IoUnitTypes() noexcept { return m_ioUnitTypes; }
    CSteinhartList& ThermistorCurves() noexcept { return m_thermistorCurves; }
    const TlvDigitalModuleDefinitionList& DigitalInputModules() const noexcept { return m_digitalInputModules; }
    const TlvDigitalModuleDefinitionList& DigitalOutputModules() const noexcept { return m_digitalOutputModules; }
    const TlvDigitalFeatureDefinitionList& DigitalInputFeatures() const noexcept { return m_digitalInputFeatures; }
    const TlvDigitalFeatureDefinitionList& DigitalOutputFeatures() const noexcept { return m_digitalOutputFeatures; }
    const TlvAnalogModuleDefinitionList& AnalogInputModules() const noexcept { return m_analogInputModules; }
    const TlvAnalogModuleDefinitionList& AnalogOutputModules() const noexcept { return m_analogOutputModules; }
    const TlvIoUnitDefinitionList& IoUnitTypes() const noexcept { return m_ioUnitTypes; }
    const CSteinhartList& ThermistorCurves() const noexcept { return m_thermistorCurves; }

    // --- the application's lists: four event/reaction pairs (analog, digital, third, fourth;
    // the last two are never loaded) and the type-mask identifiers
    TlvEventDefinitionList& AnalogEvents() noexcept { return m_analogEvents; }
    TlvReactionDefinitionList& AnalogReactions() noexcept { return m_analogReactions; }
    TlvEventDefinitionList& DigitalEvents() noexcept { return m_digitalEvents; }
    TlvReactionDefinitionList& DigitalReactions() noexcept { return m_digitalReactions; }
    TlvEventDefinitionList& ThirdEvents() noexcept { return m_thirdEvents; }
    TlvReactionDefinitionList& ThirdReactions() noexcept { return m_thirdReactions; }
    TlvEventDefinitionList& FourthEvents() noexcept { return m_fourthEvents; }
    TlvReactionDefinitionList& FourthReactions() noexcept { return m_fourthReactions; }
    TlvTypeMaskDefinitionList& TypeMaskIdentifiers() noexcept { return m_typeMaskIdentifiers; }
    const TlvEventDefinitionList& AnalogEvents() const noexcept { return m_analogEvents; }
    const TlvReactionDefinitionList& AnalogReactions() const noexcept { return m_analogReactions; }
    const TlvEventDefinitionList& DigitalEvents() const noexcept { return m_digitalEvents; }
    const TlvReactionDefinitionList& DigitalReactions() const noexcept { return m_digitalReactions; }
    const TlvEventDefinitionList& ThirdEvents() const noexcept { return m_thirdEvents; }
    const TlvReactionDefinitionList& ThirdReactions() const noexcept { return m_thirdReactions; }
    const TlvEventDefinitionList& FourthEvents() const noexcept { return m_fourthEvents; }
    const TlvReactionDefinitionList& FourthReactions() const noexcept { return m_fourthReactions; }
    const TlvTypeMaskDefinitionList& TypeMaskIdentifiers() const noexcept { return m_typeMaskIdentifiers; }

    // The analog module with that module type code: codes 1 to 127 among the inputs, 128 to
    // 207 among the outputs, first in file order; null for other codes.
    TlvAnalogModuleDefinition* FindAnalogModuleDefinition(std::uint32_t moduleTypeCode) const;
    // The digital module with that module type code, inputs first, then outputs.
    TlvDigitalModuleDefinition* FindDigitalModuleDefinition(int moduleTypeCode) const;

    // TlvTypeMaskNames: the name of the first identifier sharing a bit with the mask (a
    // digital direction bit gives way to the other bits of the mask); empty when none does.
    TlvTalvaneString GetTypeName(const TlvTypeMask& mask) const override;
    int EnumerateNames(const TlvTypeMask& mask, std::vector<TlvTypeMask>& masks,
                       std::vector<TlvTalvaneString>& names) const override;

private:
    std::vector<TlvTalvaneString> m_interfaceNames;
    TlvDigitalModuleDefinitionList m_digitalInputModules;
    TlvDigitalModuleDefinitionList m_digitalOutputModules;
    TlvDigitalFeatureDefinitionList m_digitalInputFeatures;
    TlvDigitalFeatureDefinitionList m_digitalOutputFeatures;
    TlvAnalogModuleDefinitionList m_analogInputModules;
    TlvAnalogModuleDefinitionList m_analogOutputModules;
    TlvIoUnitDefinitionList m_ioUnitTypes;
    CSteinhartList m_thermistorCurves;

    TlvEventDefinitionList m_analogEvents;
    TlvReactionDefinitionList m_analogReactions;
    TlvEventDefinitionList m_digitalEvents;
    TlvReactionDefinitionList m_digitalReactions;
    TlvEventDefinitionList m_thirdEvents;
    TlvReactionDefinitionList m_thirdReactions;
    TlvEventDefinitionList m_fourthEvents;
    TlvReactionDefinitionList m_fourthReactions;
    TlvTypeMaskDefinitionList m_typeMaskIdentifiers;
};
