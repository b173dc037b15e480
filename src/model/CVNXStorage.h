#pragma once
// The application's data store: everything the program keeps in memory of the open tag
// database apart from windows, plus the program data read at start-up. The application owns
// exactly one and hands it out through the model context (Attach).
//
// The items of the open tag database (units, points, PID loops, event/reactions and groups)
// live in the I/O unit data set, which the store owns.
// Every configuration object of a unit that is not an item lives in one of the 35 feature
// arrays (the objects of all units mixed, matched to their unit by the owner unit id; see
// TlvOwningArray); so do the tag database's device connections, memory-map tags and assembly
// instances. The definition lists are those of the application's one definition store, which
// the store refers to and never copies.

#include <cstdint>
#include <memory>
#include <string>
#include <tuple>

#include "definitions/TlvDefinitionStore.h"
#include "memmap/client/TlvDeviceConnection.h"
#include "model/CAssemblyClassList.h"
#include "model/CAssemblyInstance.h"
#include "model/CIoUnitData.h"
#include "model/TlvClockObject.h"
#include "model/TlvEmailObject.h"
#include "model/TlvEventMessage.h"
#include "model/TlvFeatureObjects.h"
#include "model/TlvIPAddress.h"
#include "model/TlvMemMapTag.h"
#include "model/TlvOwningArray.h"
#include "model/TlvPPPObject.h"
#include "model/TlvSNMPAgent.h"
#include "model/TlvScratchPadBitsObject.h"
#include "model/TlvScratchPadString.h"
#include "model/TlvScratchPadValue.h"
#include "model/TlvSerialModule.h"
#include "model/TlvStreamObject.h"
#include "platform/UiHooks.h"

struct TlvModelContext;

// The feature arrays in the store's order (0: the units' address lists, the first entry of a
// unit carrying its own address).
using TlvFeatureArrays = std::tuple<
    TlvOwningArray<TlvIPAddress>, TlvOwningArray<TlvEmailObject>, TlvOwningArray<TlvEventMessage>,
    TlvOwningArray<TlvPPPObject>, TlvOwningArray<TlvSerialModule>, TlvOwningArray<TlvSNMPAgent>,
    TlvOwningArray<TlvStreamObject>, TlvOwningArray<TlvAlarmEvent>, TlvOwningArray<TlvDigitalEvent>,
    TlvOwningArray<TlvSerialEvent>, TlvOwningArray<TlvTimerEvent>, TlvOwningArray<TlvDataLogging>,
    TlvOwningArray<TlvPIDModule>, TlvOwningArray<TlvIPSecurity>, TlvOwningArray<TlvClockObject>,
    TlvOwningArray<TlvWiegandModule>, TlvOwningArray<TlvWiegandEvent>, TlvOwningArray<TlvScratchPadString>,
    TlvOwningArray<TlvScratchPadInteger>, TlvOwningArray<TlvScratchPad64BitInteger>,
    TlvOwningArray<TlvScratchPadFloat>, TlvOwningArray<TlvScratchPadBitsObject>, TlvOwningArray<TlvModbusObject>,
    TlvOwningArray<TlvWirelessConfigObject>, TlvOwningArray<TlvStatusWriteObject>,
    TlvOwningArray<TlvBrevantConfig>, TlvOwningArray<TlvCommPortControl>, TlvOwningArray<TlvNokiaTerminalComm>,
    TlvOwningArray<TlvNokiaTerminalConnection>, TlvOwningArray<TlvProfibusModule>,
    TlvOwningArray<TlvMotionModule>, TlvOwningArray<TlvWiFiConfigObject>, TlvOwningArray<TlvSSIModule>,
    TlvOwningArray<TlvCANModule>, TlvOwningArray<TlvHARTModule>>;

class CVNXStorage {
public:
    static constexpr int kFeatureArrayCount = 35;
    static_assert(std::tuple_size_v<TlvFeatureArrays> == kFeatureArrayCount);

    CVNXStorage(const TlvDefinitionStore& definitions, platform::UiHooks& ui);
    CVNXStorage(const CVNXStorage&) = delete;
    CVNXStorage& operator=(const CVNXStorage&) = delete;
    // Deletes the feature objects (arrays 0..34 in order), the connections, the memory-map tags,
    // the assembly instances and then the data set, in that order.
    ~CVNXStorage();

    // Makes this store the context's: its data set, the definitions and the user-interface
    // hooks. The context must not be used for the store once the store is gone.
    void Attach(TlvModelContext& context);

    // The I/O unit data set (it has no lists until a tag database is created or opened).
    CIoUnitData& GetIoUnitData() noexcept { return *m_ioUnitData; }
    const CIoUnitData& GetIoUnitData() const noexcept { return *m_ioUnitData; }

    // --- the arrays
    // The feature array of one class, e.g. Objects<TlvAlarmEvent>().
    template <class T>
    TlvOwningArray<T>& Objects() noexcept {
        return std::get<TlvOwningArray<T>>(m_features);
    }
    template <class T>
    const TlvOwningArray<T>& Objects() const noexcept {
        return std::get<TlvOwningArray<T>>(m_features);
    }
    // The device connections named by the open tag database (not the Inspect device list).
    TlvOwningArray<TlvDeviceConnection>& Connections() noexcept { return m_connections; }
    const TlvOwningArray<TlvDeviceConnection>& Connections() const noexcept { return m_connections; }
    TlvOwningArray<TlvMemMapTag>& MemMapTags() noexcept { return m_memMapTags; }
    const TlvOwningArray<TlvMemMapTag>& MemMapTags() const noexcept { return m_memMapTags; }
    TlvOwningArray<CAssemblyInstance>& AssemblyInstances() noexcept { return m_assemblyInstances; }
    const TlvOwningArray<CAssemblyInstance>& AssemblyInstances() const noexcept { return m_assemblyInstances; }

    // Closing the tag database: deletes the data set's lists with their items, then every object
    // of the feature arrays, the connections, the memory-map tags and the assembly instances,
    // and empties those arrays (no empty entries remain). The definitions and the assembly
    // class list stay.
    void CloseDatabase();

    // The first connection whose name equals the text exactly (letter case counts); null when none.
    TlvDeviceConnection* FindDeviceConnection(const std::string& name) const;

    // --- the pending new item
    // While the event/reaction editor runs a point or PID loop configuration to create a missing
    // item, a plain item stands here: its type mask names the kinds wanted, its name the name
    // to propose. An editor that stores a new point of a wanted kind gives it that point's id
    // and name. None (null) otherwise.
    TlvSelkinItem* GetPendingNewItem() const noexcept { return m_pendingNewItem.get(); }
    // Puts item in place and hands back the one that stood there.
    std::unique_ptr<TlvSelkinItem> ExchangePendingNewItem(std::unique_ptr<TlvSelkinItem> item) {
        m_pendingNewItem.swap(item);
        return item;
    }

    // --- definitions (those of the application's definition store)
    const TlvDefinitionStore& Definitions() const noexcept { return m_definitions; }
    // Codes 1..127 among the analog inputs, 128..207 among the outputs; null otherwise.
    TlvAnalogModuleDefinition* FindAnalogModuleDefinition(unsigned code) const;
    // Inputs first, then outputs; null when neither has the code.
    TlvDigitalModuleDefinition* FindDigitalModuleDefinition(int code) const;

    // --- assemblies
    // The members of all that unit's instances.
    int CountAssemblyMembers(int unitId) const;
    // False, after telling the user, when the unit has limit members or more.
    bool CheckAssemblyMemberLimit(int limit, int unitId) const;
    bool HasAssemblyInstances(int unitId) const;
    // The first instance with both ids; null when none.
    CAssemblyInstance* FindAssemblyInstance(int instanceId, int unitId) const;
    std::string GetAssemblyClassName(std::uint16_t classId) const { return m_assemblyClasses.GetClassName(classId); }
    std::string GetAssemblyAttributeName(std::uint16_t classId, std::uint16_t attributeId) const {
        return m_assemblyClasses.GetAttributeName(classId, attributeId);
    }
    void DeleteAssemblyClasses() { m_assemblyClasses.DeleteAll(); }
    // Reads the class list from the file at that path (the program folder's "FormatMembers.xml";
    // see CAssemblyClassList::Load). Start-up runs it once, after the definition files, and goes
    // on when it fails: member names then read as empty.
    bool LoadFormatMembers(const std::string& path) { return m_assemblyClasses.Load(path, m_ui); }
    const CAssemblyClassList& AssemblyClasses() const noexcept { return m_assemblyClasses; }

private:
    void DeleteAllObjects();

    std::unique_ptr<CIoUnitData> m_ioUnitData;
    TlvFeatureArrays m_features;
    TlvOwningArray<TlvDeviceConnection> m_connections;
    TlvOwningArray<TlvMemMapTag> m_memMapTags;
    CAssemblyClassList m_assemblyClasses;
    TlvOwningArray<CAssemblyInstance> m_assemblyInstances;
    const TlvDefinitionStore& m_definitions;
    platform::UiHooks& m_ui;
    std::unique_ptr<TlvSelkinItem> m_pendingNewItem;
};
