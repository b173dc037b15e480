#pragma once
// An I/O unit ("brain") of the tag database: how it is reached (Ethernet address and port, or
// serial port and address), its communication watchdog, the limits of its type, and the tables
// that say which point stands at which point position, which module sits in which module
// position and which group object names each run of 16 event/reactions. Three kinds exist:
// digital, analog and mixed (TlvDigitalIoUnit, TlvAnalogIoUnit, TlvDigitalAnalogIoUnit).
//
// The item type mask is the unit type: word 2 the low half and word 4 the high half of the
// 64-bit type of its unit definition (typeKey holds the same 64 bits). Point position p
// belongs to module position p / GetPointsPerModule: pointCount / moduleCount on modular unit
// types, 1 on the others (module and point positions coincide there).
//
// The unit owns its tables; copies never share them. Every index a caller gives is checked
// against the table it names: positions outside a table are refused and read as free.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "framework/objects/TlvSelkinItem.h"
#include "framework/objects/TypeMaskWithValue.h"

class TlvDefinitionStore;
class TlvIoModuleDefinition;
class TlvIoUnitAddressDefinition;
class CIoUnitData;
struct TlvModelContext;

// The group nodes a unit's tree node holds; the tree sets them. They are copied with the unit
// and by the data set's update, never archived or written to a file.
enum class TlvUnitGroupNode { Points = 0, PidLoops = 1, EventReactions = 2, MemMapValues = 3 };

class TlvIoUnit : public TlvSelkinItem {
    TLV_DECLARE_CLASS(TlvIoUnit)

public:
    // Counts an archive may give a unit, whatever its type.
    static constexpr std::int32_t kMaxArchivedCount = 4096;
    static constexpr int kGroupNodeCount = 4;
    // The limits of the constructors.
    static constexpr std::int32_t kDefaultReservedLimit = 16;
    static constexpr std::int32_t kDefaultMaxAssemblyMembers = 4096;
    static constexpr std::int32_t kDefaultMaxAssemblyInstanceBytes = 500;

    // The object the archive reader makes: (1, 0, 0, 0, 0.5, 1, 1, 0, 2001, 16, 4096, 500).
    TlvIoUnit();
    TlvIoUnit(int mode, std::uint8_t controllerPort, std::uint16_t serialAddress, bool watchdogEnabled,
              float watchdogSeconds, bool enabled, bool hasEventReactionGroups, std::uint32_t addressValue,
              std::uint16_t ipPort, std::int32_t reservedLimit, std::int32_t maxAssemblyMembers,
              std::int32_t maxAssemblyInstanceBytes, const TlvAppContext* context = nullptr);
    // Every field but pidLoopCount, which becomes -1. Tables: the point and module tables
    // (pointCount and moduleCount entries) only when pointCount is not 0, the group-id table
    // only when hasEventReactionGroups and eventReactionCount / 16 > 0.
    TlvIoUnit(const TlvIoUnit& other);
    // As the copy; the tables are made anew for the new counts.
    TlvIoUnit& operator=(const TlvIoUnit& other);
    ~TlvIoUnit() override;

    std::unique_ptr<TlvSelkinItem> CloneItem() const override;
    int AssignFrom(const TlvSelkinItem& other) override;

    // --- dialog commands
    // The Edit I/O Unit dialog in its add form; on OK this unit takes the unit it built.
    // Returns the dialog's result (1 = OK).
    int RunAddDialog();
    // The dialog in its edit form on this unit (the dialog stores the change); on OK the
    // unit's tree node shows its name. The unit's id on OK, else -1.
    int RunEditDialog();
    // Puts this unit with its configured points, its PID loops (with the points they use, of
    // whatever unit, and those units) and its memory-map tags on the clipboard as one bundle,
    // under TlvCopyPasteItems::kClipboardFormat (see IoUnitClipboard.h). Runs on a copy of a
    // stored unit; what the data set does not hold is left out. A failure is told to the user.
    void CopyToClipboard() const;

    // --- fields
    std::uint8_t GetControllerPort() const noexcept { return m_controllerPort; }
    void SetControllerPort(std::uint8_t port) noexcept { m_controllerPort = port; }
    std::uint16_t GetIpPort() const noexcept { return m_ipPort; }
    void SetIpPort(std::uint16_t port) noexcept { m_ipPort = port; }
    std::uint16_t GetSerialAddress() const noexcept { return m_serialAddress; }
    void SetSerialAddress(std::uint16_t address) noexcept { m_serialAddress = address; }
    // An IPv4 address as a number, host byte order (0 unless a paste set it).
    std::uint32_t GetAddressValue() const noexcept { return m_extras ? m_extras->addressValue : 0; }
    void SetAddressValue(std::uint32_t value);
    std::uint32_t GetReservedValue() const noexcept { return m_extras ? m_extras->reservedValue : 0; }
    void SetReservedValue(std::uint32_t value);
    const TlvTalvaneString& GetPrimaryAddress() const noexcept { return m_primaryAddress; }
    void SetPrimaryAddress(const TlvTalvaneString& address) { m_primaryAddress = address; }
    const TlvTalvaneString& GetSecondaryAddress() const noexcept;
    void SetSecondaryAddress(const TlvTalvaneString& address);
    bool GetWatchdogEnabled() const noexcept { return m_watchdogEnabled; }
    void SetWatchdogEnabled(bool enabled) noexcept { m_watchdogEnabled = enabled; }
    bool GetHasEventReactionGroups() const noexcept { return m_hasEventReactionGroups; }
    void SetHasEventReactionGroups(bool has) noexcept { m_hasEventReactionGroups = has; }
    float GetWatchdogSeconds() const noexcept { return m_watchdogSeconds; }
    void SetWatchdogSeconds(float seconds) noexcept { m_watchdogSeconds = seconds; }
    bool GetEnabled() const noexcept { return m_enabled; }
    void SetEnabled(bool enabled) noexcept { m_enabled = enabled; }
    bool GetModuleRebuildPending() const noexcept { return m_moduleRebuildPending; }
    void SetModuleRebuildPending(bool pending) noexcept { m_moduleRebuildPending = pending; }
    std::uint64_t GetTypeKey() const noexcept { return m_typeKey; }
    void SetTypeKey(std::uint64_t key) noexcept { m_typeKey = key; }
    std::int32_t GetEventReactionCount() const noexcept { return m_eventReactionCount; }
    void SetEventReactionCount(std::int32_t count) noexcept { m_eventReactionCount = count; }
    std::int32_t GetPointCount() const noexcept { return m_pointCount; }
    void SetPointCount(std::int32_t count) noexcept { m_pointCount = count; }
    std::int32_t GetModuleCount() const noexcept { return m_moduleCount; }
    void SetModuleCount(std::int32_t count) noexcept { m_moduleCount = count; }
    // The limits every unit type has (the constructors' defaults); a unit holds others only
    // when they are set.
    std::int32_t GetMaxAssemblyMembers() const noexcept {
        return m_extras ? m_extras->maxAssemblyMembers : kDefaultMaxAssemblyMembers;
    }
    void SetMaxAssemblyMembers(std::int32_t count);
    std::int32_t GetMaxAssemblyInstanceBytes() const noexcept {
        return m_extras ? m_extras->maxAssemblyInstanceBytes : kDefaultMaxAssemblyInstanceBytes;
    }
    void SetMaxAssemblyInstanceBytes(std::int32_t bytes);
    // The constructors' third limit (16); nothing depends on it.
    std::int32_t GetReservedLimit() const noexcept { return m_extras ? m_extras->reservedLimit : kDefaultReservedLimit; }
    TlvTreeItem GetGroupTreeItem(TlvUnitGroupNode node) const noexcept {
        return m_extras ? m_extras->groupTreeItems[static_cast<std::size_t>(node)] : nullptr;
    }
    void SetGroupTreeItem(TlvUnitGroupNode node, TlvTreeItem item);

    // --- unit type
    // The I/O unit definition whose 64-bit type equals typeKey; null when none (or no
    // definitions reachable).
    const TlvIoUnitAddressDefinition* GetUnitDefinition() const;
    // The PID loop count of the unit definition, looked up once and kept; -1 while no
    // definition is found.
    int GetPidLoopCount() const;
    // The cached value itself (-1 = not looked up).
    std::int32_t GetCachedPidLoopCount() const noexcept { return m_pidLoopCount; }
    void SetCachedPidLoopCount(std::int32_t count) noexcept { m_pidLoopCount = count; }
    // Whether the unit type is modular (UnitFamily::kModular).
    bool IsModular() const noexcept;

    // --- positions
    // pointCount / moduleCount on modular types (1 when that gives less than one), else 1.
    int GetPointsPerModule() const noexcept;
    // -1 outside 0 .. pointCount - 1.
    int GetModuleOfPoint(int pointPosition) const noexcept;
    // The channel count of the definition of the module at that module position; 0 outside
    // the module table, for a module of neither kind or without a definition.
    int GetModuleChannelCount(int modulePosition) const;
    // The configured points (id not -1, mask not empty) of a module position / of the unit.
    int CountModulePoints(int modulePosition) const noexcept;
    int CountConfiguredPoints() const noexcept;

    // --- tables
    int GetPointSlotCount() const noexcept { return m_slots.Size(SlotTables::kPoints); }
    int GetModuleSlotCount() const noexcept { return m_slots.Size(SlotTables::kModules); }
    int GetEventReactionGroupIdCount() const noexcept { return m_eventReactionGroupIdCount; }
    bool HasPointSlots() const noexcept { return GetPointSlotCount() > 0; }
    bool HasModuleSlots() const noexcept { return GetModuleSlotCount() > 0; }
    bool HasEventReactionGroupIds() const noexcept { return m_eventReactionGroupIdCount > 0; }
    // The entry, or a free entry outside the table.
    TypeMaskWithValue GetPointSlot(int pointPosition) const noexcept;
    TypeMaskWithValue GetModuleSlot(int modulePosition) const noexcept;
    // 1 when stored (made consistent); 0 outside the table.
    int SetPointSlot(int pointPosition, const TypeMaskWithValue& entry) noexcept;
    int SetModuleSlot(int modulePosition, const TypeMaskWithValue& entry) noexcept;
    // Entry g names event/reactions 16g .. 16g + 15. -1 for g outside eventReactionCount / 16
    // and the table; the setter refuses those (0).
    std::int32_t GetEventReactionGroupId(int groupIndex) const noexcept;
    int SetEventReactionGroupId(int groupIndex, std::int32_t groupId) noexcept;

    // A new point table of count free entries (none for count <= 0), and with withModules a
    // new module table; the counts are not changed (the caller sets them first).
    void AllocPointSlots(int count, bool withModules);
    // A new module table of moduleCount free entries (none when moduleCount <= 0).
    void AllocModuleSlots();
    // A new group-id table of count / 16 entries, all -1.
    void AllocEventReactionGroupIds(int eventReactionCount);

    // Places a point: its entry, one reference to the unit, the module entry of a free module
    // position; a point on a two-channel digital module takes the next position too on a
    // non-modular unit, one on another module frees a partner position that holds its id.
    // 0 (nothing changed) for a position outside the point table.
    int AssignPointSlot(const TlvTypeMask& pointType, int pointId, int pointPosition, int moduleDefinitionId);
    // Frees a point's entry and one reference; on a non-modular unit also the module entry,
    // and for a two-channel digital module the partner position. 0 outside the point table.
    int ReleasePointSlot(const TlvTypeMask& pointType, int pointPosition, int moduleDefinitionId);
    // With moduleRebuildPending: every module entry from the first point of its positions that
    // the data set holds, then clears the flag; on modular types frees odd positions holding a
    // paired point.
    void RebuildModuleSlots();

    // --- per kind
    // The definition of the module that holds the point position; null in the base.
    virtual const TlvIoModuleDefinition* GetModuleDefinition(int pointPosition) const;
    // 1 when the first configured point of the position's module group has the asked
    // direction; 0 in the base.
    virtual int ModuleDirectionMatches(bool wantOutput, int pointPosition) const;
    virtual int ReservedUnitHook();

    // Schema 6. Loading bounds the counts (see the .cpp) and fails the read beyond them.
    void Serialize(TlvArchive& ar) override;

protected:
    // The module definition lists a point or module mask may name, in the order they are
    // tried: the first whose test bits the mask has decides the list.
    enum class ModuleList { AnalogInput, AnalogOutput, DigitalInput, DigitalOutput };
    const TlvIoModuleDefinition* LookUpModuleDefinition(const TlvTypeMask& mask, int definitionId,
                                                        std::initializer_list<ModuleList> order) const;
    // The definition of the module entry that holds the point position, by the kind's order.
    const TlvIoModuleDefinition* ModuleDefinitionAt(int pointPosition, const TlvTypeMask& unitTypes,
                                                    std::initializer_list<ModuleList> order) const;

    // How a kind judges the direction of a module group.
    struct DirectionRule {
        TlvTypeMask unitTypes;      // the unit types the test serves
        bool pairGroup;             // the even position and the next; else four from the module start
        TlvTypeMask pointList;      // the list the point is fetched from; empty: by the entry's mask
        TlvTypeMask inputBits;      // a point meeting these is an input
    };
    int DirectionMatches(const DirectionRule& rule, bool wantOutput, int pointPosition) const;

    const TlvModelContext* ModelContext() const;
    const TlvDefinitionStore* Definitions() const;
    CIoUnitData* IoUnitData() const;

private:
    void CopyUnitFields(const TlvIoUnit& other);
    // Loading: a count the unit type allows.
    bool CountAllowed(std::int32_t count, int definitionCount) const;

    // The point and module tables: each its size, and only the entries that are not free, kept
    // together in one array ordered by table and position. A unit type's tables have room for
    // every position it may hold, most of which a small unit leaves free, and a database holds
    // thousands of units.
    class SlotTables {
    public:
        enum Table : std::uint32_t { kPoints = 0, kModules = 1 };
        int Size(Table table) const noexcept { return m_sizes[table]; }
        // The table of count free entries (none for count <= 0); the other table stays.
        void Reset(Table table, int count);
        // The entry at 0 .. Size(table) - 1.
        TypeMaskWithValue Get(Table table, int position) const noexcept;
        // Stores the entry as given at 0 .. Size(table) - 1.
        void Set(Table table, int position, const TypeMaskWithValue& entry);
        // The entries of another unit's tables at the positions these have.
        void CopyEntriesOf(const SlotTables& other);

    private:
        struct Entry {
            std::uint32_t key;  // the table in the top bit, the position below it
            std::int32_t value;
            std::array<std::uint32_t, TlvTypeMask::kWordCount> words;
        };
        static std::uint32_t Key(Table table, int position) noexcept {
            return (static_cast<std::uint32_t>(table) << 31) | static_cast<std::uint32_t>(position);
        }
        std::vector<Entry>::const_iterator Find(std::uint32_t key) const noexcept;
        std::vector<Entry> m_entries;
        std::array<std::int32_t, 2> m_sizes{};
    };

    // What few units hold: made the first time one of them is set to other than its default,
    // and copied with the unit; without it the accessors give the defaults.
    struct Extras {
        TlvTalvaneString secondaryAddress;
        // The group ids as set, sized to the group-id table; empty while every id is -1.
        std::vector<std::int32_t> eventReactionGroupIds;
        std::array<TlvTreeItem, kGroupNodeCount> groupTreeItems{};
        std::uint32_t addressValue = 0;
        std::uint32_t reservedValue = 0;
        std::int32_t maxAssemblyMembers = kDefaultMaxAssemblyMembers;
        std::int32_t maxAssemblyInstanceBytes = kDefaultMaxAssemblyInstanceBytes;
        std::int32_t reservedLimit = kDefaultReservedLimit;
    };
    Extras& MakeExtras();

    // Grouped by size from the smallest, so that the first fill the bytes after the item part
    // and no field leaves a hole before the next.
    std::uint8_t m_controllerPort = 0;
    bool m_watchdogEnabled = false;
    bool m_hasEventReactionGroups = true;
    bool m_enabled = true;
    bool m_moduleRebuildPending = false;
    std::uint16_t m_ipPort = 2001;
    std::uint16_t m_serialAddress = 0;
    float m_watchdogSeconds = 0.5f;
    std::int32_t m_eventReactionCount = 0;
    std::int32_t m_pointCount = 0;
    std::int32_t m_moduleCount = 0;
    mutable std::int32_t m_pidLoopCount = -1;
    // The size of the group-id table (its ids are in the extras).
    std::int32_t m_eventReactionGroupIdCount = 0;
    std::uint64_t m_typeKey = 0;
    TlvTalvaneString m_primaryAddress;
    SlotTables m_slots;
    std::unique_ptr<Extras> m_extras;
};
