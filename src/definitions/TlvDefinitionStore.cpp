/*
 * Fills the store's definition lists from files under the program folder and answers look-ups over
 * them. CheckDefinitionFiles has to run before LoadDefinitionFiles, because it sets the interface
 * count that the I/O unit list, and the scratch lists copied from it, read with. Each list is
 * filled from a scratch list through AppendFrom, while the Steinhart curves replace the previous
 * set. The type-name queries walk the type-mask identifiers in file order, so that order decides
 * which name wins when several match.
 */
#include "definitions/TlvDefinitionStore.h"

#include <limits>
#include <type_traits>

namespace {

// With an empty folder the bare name is used, relative to the working folder.
std::string Join(const std::string& folder, const std::string& name) {
    return folder.empty() ? name : folder + "/" + name;
}

}  // namespace

int TlvDefinitionStore::CheckDefinitionFiles(const std::string& programFolder) {
    // Reset first, so any early return leaves no names and an interface count of 0.
    m_interfaceNames.clear();
    m_ioUnitTypes.SetInterfaceCount(0);
    TlvDefinitionFile file(Join(programFolder, "def/MORVBOARDS.DEF"));
    if (!file.IsOpen()) file.Open(Join(programFolder, "MORVBOARDS.DEF"));
    if (!file.IsOpen()) return 0;

    int count = 0;
    // A negative or missing count fails. Counts above 65535 are refused before any word is read.
    if (!file.ReadInt(count) || count < 0 || count > std::numeric_limits<std::uint16_t>::max()) return 0;
    // The names are collected as they are read: the count alone allocates nothing.
    std::vector<TlvTalvaneString> names;
    std::string word;
    for (int i = 0; i < count; ++i) {
        if (!file.ReadWord(word)) return 0;
        names.emplace_back(word);
        file.SkipWhiteSpace();
    }
    m_interfaceNames = std::move(names);
    // Set only after every name was read, so the I/O unit list never sees a partial count.
    m_ioUnitTypes.SetInterfaceCount(GetInterfaceNameCount());
    return 1;
}

int TlvDefinitionStore::LoadDefinitionFiles(const std::string& programFolder, platform::UiHooks& ui) {
    // Each file in the def folder first, then in the program folder; an attempt counts only
    // when the whole file was read, so a failed one leaves nothing behind. A file that loads
    // from neither shows its message.
    auto load = [&](auto& list, const char* name, const char* message) {
        using List = std::remove_reference_t<decltype(list)>;
        for (const std::string& folder : {Join(programFolder, "def"), programFolder}) {
            List scratch;
            // The scratch list takes the interface count from the header, so its records are read
            // as the real list would read them.
            if constexpr (std::is_same_v<List, TlvIoUnitDefinitionList>)
                scratch.SetInterfaceCount(list.GetInterfaceCount());
            if (scratch.Load(TlvFileName(Join(folder, name)))) {
                // Appended, not replaced: the entries already in list stay in front of the new
                // ones.
                list.AppendFrom(scratch);
                return true;
            }
        }
        ui.Error(message);
        return false;
    };

    // The && chain stops at the first failure. Lists loaded before it keep what they appended.
    const bool loaded =
        load(m_ioUnitTypes, "morvboards.def", kUnitTypeHeaderMessage) &&
        load(m_analogInputModules, "morvains.def", "Fatal Error: Unable to load analog input definitions.") &&
        load(m_analogOutputModules, "morvaouts.def", "Fatal Error: Unable to load analog output definitions.") &&
        load(m_digitalInputModules, "morvdins.def", "Fatal Error: Unable to load digital input definitions.") &&
        load(m_digitalOutputModules, "morvdouts.def", "Fatal Error: Unable to load digital output definitions.") &&
        load(m_digitalInputFeatures, "morvdinfeat.def",
             "Fatal Error: Unable to load digital input feature definitions.") &&
        load(m_digitalOutputFeatures, "morvdoutfeat.def",
             "Fatal Error: Unable to load digital output feature definitions.") &&
        load(m_analogEvents, "morvaevent.def", "Fatal Error: Unable to load analog event definitions.") &&
        load(m_analogReactions, "morvareact.def", "Fatal Error: Unable to load analog reaction definitions.") &&
        load(m_digitalEvents, "morvdevent.def", "Fatal Error: Unable to load digital event definitions.") &&
        load(m_digitalReactions, "morvdreact.def", "Fatal Error: Unable to load digital reaction definitions.") &&
        load(m_typeMaskIdentifiers, "morvbitmskid.def", "Fatal Error: Unable to load type mask definitions.");
    if (!loaded) return 0;

    // Unlike the other lists, the curves are moved in whole, replacing any earlier set.
    for (const std::string& folder : {Join(programFolder, "def"), programFolder}) {
        CSteinhartList curves;
        if (curves.Load(Join(folder, "MorvSteinhart.def"))) {
            m_thermistorCurves = std::move(curves);
            return 1;
        }
    }
    ui.Error("Fatal error: Cannot load predefined Steinhart-Hart parameters.");
    return 0;
}

int TlvDefinitionStore::LoadAtStartUp(const std::string& programFolder, platform::UiHooks& ui) {
    if (CheckDefinitionFiles(programFolder) == 0) {
        ui.Error(kUnitTypeHeaderMessage);
        return 0;
    }
    return LoadDefinitionFiles(programFolder, ui);
}

TlvAnalogModuleDefinition* TlvDefinitionStore::FindAnalogModuleDefinition(std::uint32_t moduleTypeCode) const {
    const TlvAnalogModuleDefinitionList* list = nullptr;
    // Codes 0 and 208 and above pick no list and give null.
    if (moduleTypeCode >= 1 && moduleTypeCode <= 127)
        list = &m_analogInputModules;
    else if (moduleTypeCode >= 128 && moduleTypeCode <= 207)
        list = &m_analogOutputModules;
    if (!list) return nullptr;
    for (TlvAnalogModuleDefinition* d : *list)
        if (d->GetModuleTypeCode() == moduleTypeCode) return d;
    return nullptr;
}

TlvDigitalModuleDefinition* TlvDefinitionStore::FindDigitalModuleDefinition(int moduleTypeCode) const {
    for (const TlvDigitalModuleDefinitionList* list : {&m_digitalInputModules, &m_digitalOutputModules})
        for (TlvDigitalModuleDefinition* d : *list)
            if (d->GetModuleTypeCode() == static_cast<std::uint32_t>(moduleTypeCode)) return d;
    return nullptr;
}

TlvTalvaneString TlvDefinitionStore::GetTypeName(const TlvTypeMask& mask) const {
    constexpr std::uint32_t kDigitalInput = TlvKindBits::kPlainDigitalInput;
    constexpr std::uint32_t kDigitalOutput = TlvKindBits::kPlainDigitalOutput;
    // A digital point's direction bit names it only when nothing else (a feature) does.
    auto hasOtherBits = [](const TlvTypeMask& m, std::uint32_t bit) {
        if ((m.GetWord(0) & ~bit) != 0) return true;
        for (int w = 1; w < TlvTypeMask::kWordCount; ++w)
            if (m.GetWord(w) != 0) return true;
        return false;
    };
    auto without = [](const TlvTypeMask& m, std::uint32_t bit) {
        return TlvTypeMask(m.GetWord(0) & ~bit, m.GetWord(1), m.GetWord(2), m.GetWord(3), m.GetWord(4));
    };
    TlvTypeMask search = mask;
    // For example, a word 0 with the input bit and one feature bit is searched by the feature bit
    // alone; with only the input bit, the bit stays. The else means the output bit is looked at
    // only when the input bit is clear.
    if (search.GetWord(0) & kDigitalInput) {
        if (hasOtherBits(search, kDigitalInput)) search = without(search, kDigitalInput);
    } else if ((search.GetWord(0) & kDigitalOutput) && hasOtherBits(search, kDigitalOutput)) {
        search = without(search, kDigitalOutput);
    }
    for (const TlvTypeMaskDefinition* d : m_typeMaskIdentifiers)
        if (d->GetIdentifierMask().Intersects(search)) return d->GetName();
    return {};
}

int TlvDefinitionStore::EnumerateNames(const TlvTypeMask& mask, std::vector<TlvTypeMask>& masks,
                                       std::vector<TlvTalvaneString>& names) const {
    // The vectors are appended to, not cleared; the result counts only this call's entries.
    int appended = 0;
    for (const TlvTypeMaskDefinition* d : m_typeMaskIdentifiers) {
        if (!d->GetIdentifierMask().Intersects(mask)) continue;
        masks.push_back(d->GetIdentifierMask());
        names.push_back(d->GetName());
        ++appended;
    }
    return appended;
}
