/*
 * Runs the store's lifetime and its look-ups. The constructor creates the empty unit data set. The
 * destructor and CloseDatabase both empty the owned arrays through DeleteAllObjects; the
 * destructor then destroys the data set, while CloseDatabase only makes it drop its lists. Attach
 * hands the store's parts to a model context, and the finders either scan the store's own arrays
 * or pass straight to the definition store.
 */
#include "model/CVNXStorage.h"

#include "framework/text/TlvTalvaneString.h"
#include "model/TlvModelContext.h"

CVNXStorage::CVNXStorage(const TlvDefinitionStore& definitions, platform::UiHooks& ui)
    : m_ioUnitData(std::make_unique<CIoUnitData>()), m_definitions(definitions), m_ui(ui) {}

CVNXStorage::~CVNXStorage() {
    DeleteAllObjects();
    m_ioUnitData.reset();
}

void CVNXStorage::Attach(TlvModelContext& context) {
    context.store = this;
    context.AttachIoUnitData(m_ioUnitData.get());
    context.SetDefinitions(&m_definitions);
    context.ui = &m_ui;
}

void CVNXStorage::DeleteAllObjects() {
    // std::apply unpacks the tuple, and the fold calls DeleteAll on each feature array in tuple
    // order.
    std::apply([](auto&... arrays) { (arrays.DeleteAll(), ...); }, m_features);
    m_connections.DeleteAll();
    m_memMapTags.DeleteAll();
    m_assemblyInstances.DeleteAll();
}

void CVNXStorage::CloseDatabase() {
    m_ioUnitData->DeleteLists();
    DeleteAllObjects();
}

TlvDeviceConnection* CVNXStorage::FindDeviceConnection(const std::string& name) const {
    // Null entries are skipped; the scan is linear and stops at the first match.
    for (const auto& connection : m_connections.Entries())
        if (connection && connection->GetName() == name) return connection.get();
    return nullptr;
}

TlvAnalogModuleDefinition* CVNXStorage::FindAnalogModuleDefinition(unsigned code) const {
    return m_definitions.FindAnalogModuleDefinition(code);
}

TlvDigitalModuleDefinition* CVNXStorage::FindDigitalModuleDefinition(int code) const {
    return m_definitions.FindDigitalModuleDefinition(code);
}

int CVNXStorage::CountAssemblyMembers(int unitId) const {
    int count = 0;
    for (const CAssemblyInstance* instance : m_assemblyInstances.OfUnit(unitId)) count += instance->GetMemberCount();
    return count;
}

bool CVNXStorage::CheckAssemblyMemberLimit(int limit, int unitId) const {
    // The test is strict: with limit 8, seven members pass, while eight warn and return false.
    if (CountAssemblyMembers(unitId) < limit) return true;
    m_ui.Warning(TlvTalvaneString::Formatted(
                     "The maximum number of Assembly Members (%d) for this device has been reached.", limit)
                     .str());
    return false;
}

bool CVNXStorage::HasAssemblyInstances(int unitId) const { return !m_assemblyInstances.OfUnit(unitId).empty(); }

CAssemblyInstance* CVNXStorage::FindAssemblyInstance(int instanceId, int unitId) const {
    for (CAssemblyInstance* instance : m_assemblyInstances.OfUnit(unitId))
        if (instance->GetInstanceId() == instanceId) return instance;
    return nullptr;
}
