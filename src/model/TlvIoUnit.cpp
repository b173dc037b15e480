/*
 * Implements an I/O unit of the tag database: its connection fields, its type limits and sparse
 * tables that map point positions to points, module positions to module entries, and runs of
 * event/reactions to group ids. The point and module tables share one sorted vector in SlotTables,
 * which stores only entries that are not free, so reading a missing entry yields a free one.
 * Rarely set fields live in a lazily created Extras block, and each setter allocates it only for a
 * non-default value. Module definitions are looked up through the model context's definition store
 * by mask and id. Serialize bounds archived counts before they size any table, and the dialog
 * commands reach the model context's dialogs and tree.
 */
#include "model/TlvIoUnit.h"

#include <algorithm>

#include "definitions/TlvDefinitionStore.h"
#include "model/CIoUnitData.h"
#include "model/TlvFieldArchive.h"
#include "model/TlvIoPoint.h"
#include "model/TlvModelContext.h"
#include "model/TlvModelDialogs.h"
#include "model/TlvTreeSink.h"
#include "model/TlvModelMasks.h"

TLV_IMPLEMENT_SERIAL(TlvIoUnit, TlvSelkinItem, 6)

namespace {

// Each group id names a run of 16 event/reactions, so a count of 40 gives 2 groups and the last 8
// have none; every division by this truncates.
constexpr int kEventReactionsPerGroup = 16;

// Which test bits pick which definition list.
struct ModuleListRow {
    // The point-kind bits a mask must share for this row to apply.
    TlvTypeMask test;
    bool analog;
    bool input;
};

// Indexed by the ModuleList value, so the rows must stay in the enum's order: AnalogInput,
// AnalogOutput, DigitalInput, DigitalOutput.
constexpr ModuleListRow RowOf(int list) {
    constexpr ModuleListRow rows[] = {
        {TlvModelMasks::kAnalogInputPoint, true, true},
        {TlvModelMasks::kAnalogOutputPoint, true, false},
        {TlvModelMasks::kDigitalInputPoint, false, true},
        {TlvModelMasks::kDigitalOutputPoint, false, false},
    };
    return rows[list];
}

}  // namespace

// Delegates with the limit defaults, so none of the limit setters creates Extras for a
// default-constructed unit.
TlvIoUnit::TlvIoUnit()
    : TlvIoUnit(1, 0, 0, false, 0.5f, true, true, 0, 2001, kDefaultReservedLimit, kDefaultMaxAssemblyMembers,
                kDefaultMaxAssemblyInstanceBytes) {}

TlvIoUnit::TlvIoUnit(int mode, std::uint8_t controllerPort, std::uint16_t serialAddress, bool watchdogEnabled,
                     float watchdogSeconds, bool enabled, bool hasEventReactionGroups, std::uint32_t addressValue,
                     std::uint16_t ipPort, std::int32_t reservedLimit, std::int32_t maxAssemblyMembers,
                     std::int32_t maxAssemblyInstanceBytes, const TlvAppContext* context)
    : TlvSelkinItem(mode, context),
      m_controllerPort(controllerPort),
      m_watchdogEnabled(watchdogEnabled),
      m_hasEventReactionGroups(hasEventReactionGroups),
      m_enabled(enabled),
      m_ipPort(ipPort),
      m_serialAddress(serialAddress),
      m_watchdogSeconds(watchdogSeconds) {
    // These setters run after the member initializers because they create Extras only for
    // non-default values; with the defaults the unit carries no Extras at all.
    SetAddressValue(addressValue);
    // No setter exists for this limit, so Extras is made directly and only when the value differs
    // from 16.
    if (reservedLimit != kDefaultReservedLimit) MakeExtras().reservedLimit = reservedLimit;
    SetMaxAssemblyMembers(maxAssemblyMembers);
    SetMaxAssemblyInstanceBytes(maxAssemblyInstanceBytes);
}

TlvIoUnit::TlvIoUnit(const TlvIoUnit& other) : TlvSelkinItem(other) { CopyUnitFields(other); }

// The self-check matters: CopyUnitFields resets this unit's tables before copying the source's
// entries, and on self-assignment that would erase the entries it is about to copy.
TlvIoUnit& TlvIoUnit::operator=(const TlvIoUnit& other) {
    if (this == &other) return *this;
    TlvSelkinItem::operator=(other);
    CopyUnitFields(other);
    return *this;
}

TlvIoUnit::~TlvIoUnit() = default;

// Shared by the copy constructor and assignment; the counts must be copied before the tables are
// reset, because the table sizes come from them.
void TlvIoUnit::CopyUnitFields(const TlvIoUnit& other) {
    m_controllerPort = other.m_controllerPort;
    m_ipPort = other.m_ipPort;
    m_serialAddress = other.m_serialAddress;
    m_primaryAddress = other.m_primaryAddress;
    m_watchdogEnabled = other.m_watchdogEnabled;
    m_hasEventReactionGroups = other.m_hasEventReactionGroups;
    m_watchdogSeconds = other.m_watchdogSeconds;
    m_enabled = other.m_enabled;
    m_moduleRebuildPending = other.m_moduleRebuildPending;
    m_typeKey = other.m_typeKey;
    m_eventReactionCount = other.m_eventReactionCount;
    m_pointCount = other.m_pointCount;
    m_moduleCount = other.m_moduleCount;
    // A deep copy, so no two units ever share one Extras block.
    m_extras = other.m_extras ? std::make_unique<Extras>(*other.m_extras) : nullptr;
    // A copy looks the PID loop count up again.
    m_pidLoopCount = -1;

    // The tables are sized by the counts; what the source's tables hold is copied into them.
    AllocPointSlots(m_pointCount, true);
    // Only source entries below the new tables' sizes are taken, which AllocPointSlots has just
    // set.
    m_slots.CopyEntriesOf(other.m_slots);
    // The group ids copied (in the extras) are cut or filled with -1 to the new table's size.
    m_eventReactionGroupIdCount =
        m_hasEventReactionGroups ? std::max(0, m_eventReactionCount / kEventReactionsPerGroup) : 0;
    if (m_extras && !m_extras->eventReactionGroupIds.empty())
        m_extras->eventReactionGroupIds.resize(static_cast<std::size_t>(m_eventReactionGroupIdCount), -1);
}

// Every setter that writes Extras goes through here; once it exists it is kept, even if all its
// fields go back to their defaults.
TlvIoUnit::Extras& TlvIoUnit::MakeExtras() {
    if (!m_extras) m_extras = std::make_unique<Extras>();
    return *m_extras;
}

// A unit without Extras returns one shared empty string rather than a member, so the reference
// stays valid.
const TlvTalvaneString& TlvIoUnit::GetSecondaryAddress() const noexcept {
    static const TlvTalvaneString none;
    return m_extras ? m_extras->secondaryAddress : none;
}

void TlvIoUnit::SetSecondaryAddress(const TlvTalvaneString& address) {
    // An empty address on a unit without Extras already reads back as empty, so nothing needs to
    // be allocated.
    if (m_extras || !address.IsEmpty()) MakeExtras().secondaryAddress = address;
}

void TlvIoUnit::SetAddressValue(std::uint32_t value) {
    // Same pattern: setting 0 without Extras changes nothing, because the getter already returns
    // 0.
    if (m_extras || value != 0) MakeExtras().addressValue = value;
}

void TlvIoUnit::SetReservedValue(std::uint32_t value) {
    if (m_extras || value != 0) MakeExtras().reservedValue = value;
}

void TlvIoUnit::SetMaxAssemblyMembers(std::int32_t count) {
    if (m_extras || count != kDefaultMaxAssemblyMembers) MakeExtras().maxAssemblyMembers = count;
}

void TlvIoUnit::SetMaxAssemblyInstanceBytes(std::int32_t bytes) {
    if (m_extras || bytes != kDefaultMaxAssemblyInstanceBytes) MakeExtras().maxAssemblyInstanceBytes = bytes;
}

void TlvIoUnit::SetGroupTreeItem(TlvUnitGroupNode node, TlvTreeItem item) {
    // A null item without Extras already reads back as null.
    if (m_extras || item != nullptr) MakeExtras().groupTreeItems[static_cast<std::size_t>(node)] = item;
}

// Goes through the copy constructor, so the clone looks its PID loop count up again.
std::unique_ptr<TlvSelkinItem> TlvIoUnit::CloneItem() const { return std::make_unique<TlvIoUnit>(*this); }

int TlvIoUnit::AssignFrom(const TlvSelkinItem& other) { return AssignIfSameClass(*this, other); }

// --- context

const TlvModelContext* TlvIoUnit::ModelContext() const { return TlvModelContext::From(GetContext()); }

// Null when the item has no model context; every definition lookup below then yields null or 0.
const TlvDefinitionStore* TlvIoUnit::Definitions() const {
    const TlvModelContext* context = ModelContext();
    return context != nullptr ? context->definitions : nullptr;
}

CIoUnitData* TlvIoUnit::IoUnitData() const {
    const TlvModelContext* context = ModelContext();
    return context != nullptr ? context->GetIoUnitData() : nullptr;
}

// --- unit type

const TlvIoUnitAddressDefinition* TlvIoUnit::GetUnitDefinition() const {
    const TlvDefinitionStore* definitions = Definitions();
    if (definitions == nullptr) return nullptr;
    // The 64-bit type key is split into its low and high 32-bit halves for the 64-bit mask lookup.
    return definitions->IoUnitTypes().FindByMask64(static_cast<std::uint32_t>(m_typeKey),
                                                   static_cast<std::uint32_t>(m_typeKey >> 32));
}

int TlvIoUnit::GetPidLoopCount() const {
    // -1 means not looked up yet; it stays -1 while no definition is found, so a later call tries
    // again.
    if (m_pidLoopCount == -1) {
        if (const TlvIoUnitAddressDefinition* definition = GetUnitDefinition())
            m_pidLoopCount = definition->GetPidLoopCount();
    }
    return m_pidLoopCount;
}

// The result decides whether points per module come from the counts and whether module positions
// coincide with point positions.
bool TlvIoUnit::IsModular() const noexcept { return GetTypeMask().Intersects(TlvModelMasks::kModularUnitTypes); }

// --- positions

int TlvIoUnit::GetPointsPerModule() const noexcept {
    // A modular type without module positions, or with fewer points than modules, still has
    // one point per module (no division by zero, no empty modules).
    if (!IsModular() || m_moduleCount <= 0) return 1;
    // E.g. 32 points on 8 modules gives 4 per module; 3 points on 8 modules gives 0, which is
    // raised to 1.
    return std::max(1, m_pointCount / m_moduleCount);
}

int TlvIoUnit::GetModuleOfPoint(int pointPosition) const noexcept {
    if (pointPosition < 0 || pointPosition >= m_pointCount) return -1;
    // With 4 points per module, position 13 gives module 3.
    return pointPosition / GetPointsPerModule();
}

int TlvIoUnit::CountModulePoints(int modulePosition) const noexcept {
    if (modulePosition < 0 || modulePosition >= m_moduleCount) return 0;
    // k is taken from the counts directly; if there are fewer points than modules, k is 0 and the
    // loop counts nothing.
    const int k = m_pointCount / m_moduleCount;
    int count = 0;
    for (int p = modulePosition * k; p < modulePosition * k + k; ++p) {
        // GetPointSlot returns a free entry for positions beyond the table, so a table smaller
        // than the counts is never indexed past its end.
        const TypeMaskWithValue entry = GetPointSlot(p);
        if (entry.value != -1 && !entry.mask.IsEmpty()) ++count;
    }
    return count;
}

int TlvIoUnit::CountConfiguredPoints() const noexcept {
    int count = 0;
    for (int p = 0; p < m_pointCount; ++p) {
        const TypeMaskWithValue entry = GetPointSlot(p);
        if (entry.value != -1 && !entry.mask.IsEmpty()) ++count;
    }
    return count;
}

// The first list in the order whose test bits the mask shares decides: its FindById result is
// returned, even if null, and later lists are not tried.
const TlvIoModuleDefinition* TlvIoUnit::LookUpModuleDefinition(const TlvTypeMask& mask, int definitionId,
                                                              std::initializer_list<ModuleList> order) const {
    const TlvDefinitionStore* definitions = Definitions();
    if (definitions == nullptr) return nullptr;
    for (const ModuleList list : order) {
        const ModuleListRow row = RowOf(static_cast<int>(list));
        if (!mask.Intersects(row.test)) continue;
        if (row.analog)
            return row.input ? static_cast<const TlvIoModuleDefinition*>(definitions->AnalogInputModules().FindById(definitionId))
                             : definitions->AnalogOutputModules().FindById(definitionId);
        return row.input ? static_cast<const TlvIoModuleDefinition*>(definitions->DigitalInputModules().FindById(definitionId))
                         : definitions->DigitalOutputModules().FindById(definitionId);
    }
    return nullptr;
}

const TlvIoModuleDefinition* TlvIoUnit::ModuleDefinitionAt(int pointPosition, const TlvTypeMask& unitTypes,
                                                           std::initializer_list<ModuleList> order) const {
    // Serves only the unit types the kind passes; any other type has no module definition here.
    if (!GetTypeMask().Intersects(unitTypes)) return nullptr;
    const int m = GetModuleOfPoint(pointPosition);
    // Both the point position and its module position must fall inside their tables.
    if (m < 0 || m >= GetModuleSlotCount()) return nullptr;
    const TypeMaskWithValue entry = m_slots.Get(SlotTables::kModules, m);
    return LookUpModuleDefinition(entry.mask, entry.value, order);
}

int TlvIoUnit::GetModuleChannelCount(int modulePosition) const {
    if (modulePosition < 0 || modulePosition >= m_moduleCount || modulePosition >= GetModuleSlotCount()) return 0;
    const TypeMaskWithValue entry = m_slots.Get(SlotTables::kModules, modulePosition);
    const TlvIoModuleDefinition* definition =
        LookUpModuleDefinition(entry.mask, entry.value,
                               {ModuleList::AnalogInput, ModuleList::AnalogOutput, ModuleList::DigitalInput,
                                ModuleList::DigitalOutput});
    return definition != nullptr ? definition->GetChannelCount() : 0;
}

// --- tables

TypeMaskWithValue TlvIoUnit::GetPointSlot(int pointPosition) const noexcept {
    // Reads outside the table return a default entry instead of failing.
    if (pointPosition < 0 || pointPosition >= GetPointSlotCount()) return {};
    return m_slots.Get(SlotTables::kPoints, pointPosition);
}

TypeMaskWithValue TlvIoUnit::GetModuleSlot(int modulePosition) const noexcept {
    if (modulePosition < 0 || modulePosition >= GetModuleSlotCount()) return {};
    return m_slots.Get(SlotTables::kModules, modulePosition);
}

int TlvIoUnit::SetPointSlot(int pointPosition, const TypeMaskWithValue& entry) noexcept {
    if (pointPosition < 0 || pointPosition >= GetPointSlotCount()) return 0;
    TypeMaskWithValue slot = entry;
    // The entry is stored as MakeConsistent leaves it, not as the caller gave it.
    slot.MakeConsistent();
    m_slots.Set(SlotTables::kPoints, pointPosition, slot);
    return 1;
}

int TlvIoUnit::SetModuleSlot(int modulePosition, const TypeMaskWithValue& entry) noexcept {
    if (modulePosition < 0 || modulePosition >= GetModuleSlotCount()) return 0;
    TypeMaskWithValue slot = entry;
    slot.MakeConsistent();
    m_slots.Set(SlotTables::kModules, modulePosition, slot);
    return 1;
}

std::int32_t TlvIoUnit::GetEventReactionGroupId(int groupIndex) const noexcept {
    // Both bounds are needed: the count may be changed without reallocating the table, so count /
    // 16 and the table size can differ.
    if (groupIndex < 0 || groupIndex >= m_eventReactionCount / kEventReactionsPerGroup ||
        groupIndex >= GetEventReactionGroupIdCount())
        return -1;
    // An empty id vector stands for a table in which every id is -1.
    if (!m_extras || m_extras->eventReactionGroupIds.empty()) return -1;
    return m_extras->eventReactionGroupIds[static_cast<std::size_t>(groupIndex)];
}

int TlvIoUnit::SetEventReactionGroupId(int groupIndex, std::int32_t groupId) noexcept {
    if (groupIndex < 0 || groupIndex >= m_eventReactionCount / kEventReactionsPerGroup ||
        groupIndex >= GetEventReactionGroupIdCount())
        return 0;
    // A table of -1 only needs no ids kept.
    if (groupId == -1 && (!m_extras || m_extras->eventReactionGroupIds.empty())) return 1;
    std::vector<std::int32_t>& ids = MakeExtras().eventReactionGroupIds;
    // The vector is made on the first id other than -1, filled with -1 to the table size, so later
    // indices stay valid.
    if (ids.empty()) ids.assign(static_cast<std::size_t>(m_eventReactionGroupIdCount), -1);
    ids[static_cast<std::size_t>(groupIndex)] = groupId;
    return 1;
}

// Existing entries of the reset tables are dropped; the counts themselves are left for the caller
// to set.
void TlvIoUnit::AllocPointSlots(int count, bool withModules) {
    m_slots.Reset(SlotTables::kPoints, count);
    if (withModules) AllocModuleSlots();
}

void TlvIoUnit::AllocModuleSlots() {
    m_slots.Reset(SlotTables::kModules, m_moduleCount);
}

void TlvIoUnit::AllocEventReactionGroupIds(int eventReactionCount) {
    m_eventReactionGroupIdCount = std::max(0, eventReactionCount / kEventReactionsPerGroup);
    if (m_extras) {
        // Clearing the vector makes every id read -1, and shrink_to_fit returns its memory.
        m_extras->eventReactionGroupIds.clear();
        m_extras->eventReactionGroupIds.shrink_to_fit();
    }
}

// --- the slot tables

void TlvIoUnit::SlotTables::Reset(Table table, int count) {
    // Point keys all sort below module keys because the table is in the top key bit, so the point
    // range ends where module key 0 would be found.
    const auto first = Find(Key(table, 0));
    const auto last = table == kPoints ? Find(Key(kModules, 0)) : m_entries.cend();
    m_entries.erase(first, last);
    // An empty vector also gives up its capacity, which matters across thousands of units.
    if (m_entries.empty()) m_entries.shrink_to_fit();
    m_sizes[table] = std::max(0, count);
}

std::vector<TlvIoUnit::SlotTables::Entry>::const_iterator TlvIoUnit::SlotTables::Find(std::uint32_t key) const noexcept {
    // The vector is kept sorted by key, so lower_bound finds either the entry or the place where
    // it would be inserted.
    return std::lower_bound(m_entries.begin(), m_entries.end(), key,
                            [](const Entry& entry, std::uint32_t k) { return entry.key < k; });
}

TypeMaskWithValue TlvIoUnit::SlotTables::Get(Table table, int position) const noexcept {
    const std::uint32_t key = Key(table, position);
    const auto at = Find(key);
    // A missing key means a free position and yields a default entry.
    if (at == m_entries.end() || at->key != key) return {};
    const auto& w = at->words;
    return {TlvTypeMask(w[0], w[1], w[2], w[3], w[4]), at->value};
}

void TlvIoUnit::SlotTables::Set(Table table, int position, const TypeMaskWithValue& entry) {
    const std::uint32_t key = Key(table, position);
    const auto found = Find(key);
    // Find returns a const_iterator, so it is turned into a mutable one by its offset from the
    // start.
    const auto at = m_entries.begin() + (found - m_entries.cbegin());
    const bool present = at != m_entries.end() && at->key == key;
    // A default entry is never stored: setting one erases any stored entry, which keeps only
    // non-free entries in the vector.
    if (entry == TypeMaskWithValue{}) {
        if (present) m_entries.erase(at);
        return;
    }
    Entry stored{key, entry.value, {}};
    for (int w = 0; w < TlvTypeMask::kWordCount; ++w) stored.words[static_cast<std::size_t>(w)] = entry.mask.GetWord(w);
    // Inserting at the lower_bound position keeps the vector sorted.
    if (present)
        *at = stored;
    else
        m_entries.insert(at, stored);
}

// The sizes must already be set; e.g. with sizes {8, 2}, source points at 3 and 10 and modules at
// 1 and 5 copy only point 3 and module 1.
void TlvIoUnit::SlotTables::CopyEntriesOf(const SlotTables& other) {
    std::vector<Entry> entries;
    const auto pointsEnd = other.Find(Key(kPoints, m_sizes[kPoints]));
    const auto modules = other.Find(Key(kModules, 0));
    const auto modulesEnd = other.Find(Key(kModules, m_sizes[kModules]));
    // The source's point entries run from its start to pointsEnd, because points sort first.
    entries.reserve(static_cast<std::size_t>((pointsEnd - other.m_entries.begin()) + (modulesEnd - modules)));
    entries.insert(entries.end(), other.m_entries.begin(), pointsEnd);
    entries.insert(entries.end(), modules, modulesEnd);
    m_entries = std::move(entries);
}

int TlvIoUnit::AssignPointSlot(const TlvTypeMask& pointType, int pointId, int p, int moduleDefinitionId) {
    if (p < 0 || p >= GetPointSlotCount()) return 0;
    // Taken before any change: whether a next position exists for a partner.
    const bool inside = p + 1 < GetPointSlotCount();
    m_slots.Set(SlotTables::kPoints, p, {pointType, pointId});
    // One reference is added for each placed point; ReleasePointSlot removes one.
    AddReference(-1);

    const int m = GetModuleOfPoint(p);
    if (m >= 0 && m < GetModuleSlotCount()) {
        const TypeMaskWithValue module = m_slots.Get(SlotTables::kModules, m);
        // Only a free module position (empty mask or id -1) takes this point's type and module
        // definition; an occupied one keeps its entry.
        if (module.mask.IsEmpty() || module.value == -1) m_slots.Set(SlotTables::kModules, m, {pointType, moduleDefinitionId});
    }

    // Only digital points have partner positions; analog points end here.
    if (!pointType.Intersects(TlvModelMasks::kDigitalPoints)) return 1;
    const TlvIoModuleDefinition* definition =
        LookUpModuleDefinition(pointType, moduleDefinitionId, {ModuleList::DigitalInput, ModuleList::DigitalOutput});
    if (definition == nullptr) return 1;
    if (definition->GetChannelCount() == 2) {
        // A two-channel module's point takes its position pair where each module position
        // holds one point; the partner is touched only inside the table.
        if (!IsModular() && inside) m_slots.Set(SlotTables::kPoints, p + 1, {pointType, pointId});
    } else if (p % 2 == 1) {
        // A point placed on a module that is not two-channel frees its partner if the partner
        // still holds its id, e.g. id 7 moved from positions 4 and 5 to one slot at 4 frees 5.
        if (m_slots.Get(SlotTables::kPoints, p - 1).value == pointId) m_slots.Set(SlotTables::kPoints, p - 1, {});
    } else if (inside && m_slots.Get(SlotTables::kPoints, p + 1).value == pointId) {
        m_slots.Set(SlotTables::kPoints, p + 1, {});
    }
    return 1;
}

int TlvIoUnit::ReleasePointSlot(const TlvTypeMask& pointType, int p, int moduleDefinitionId) {
    if (p < 0 || p >= GetPointSlotCount()) return 0;
    m_slots.Set(SlotTables::kPoints, p, {});
    RemoveReference(-1);
    // On a non-modular unit module and point positions coincide, so the module entry at p goes
    // with the point.
    if (!IsModular() && p < GetModuleSlotCount()) m_slots.Set(SlotTables::kModules, p, {});
    if (!pointType.Intersects(TlvModelMasks::kDigitalPoints)) return 1;
    const TlvIoModuleDefinition* definition =
        LookUpModuleDefinition(pointType, moduleDefinitionId, {ModuleList::DigitalInput, ModuleList::DigitalOutput});
    if (definition != nullptr && definition->GetChannelCount() == 2) {
        // Partners pair an even position with the next odd one: 4 with 5, 5 with 4.
        const int partner = p % 2 == 0 ? p + 1 : p - 1;
        // An odd p always has p - 1 >= 0, so only the upper bound needs checking.
        if (partner < GetPointSlotCount()) m_slots.Set(SlotTables::kPoints, partner, {});
    }
    return 1;
}

void TlvIoUnit::RebuildModuleSlots() {
    // Runs only once a caller has set the flag; the flag is cleared after the pass.
    if (!m_moduleRebuildPending) return;
    const int k = GetPointsPerModule();
    const CIoUnitData* data = IoUnitData();
    for (int m = 0; m < GetModuleSlotCount(); ++m) {
        TypeMaskWithValue module = m_slots.Get(SlotTables::kModules, m);
        for (int p = m * k; p < m * k + k && p < GetPointSlotCount(); ++p) {
            const TypeMaskWithValue entry = m_slots.Get(SlotTables::kPoints, p);
            // Without a data set every point is skipped, so each module keeps its current entry,
            // made consistent.
            if (entry.mask.IsEmpty() || data == nullptr) continue;
            const bool analogRange = !PointKindBits::IsDigital(entry.mask);
            // A non-digital mask must carry analog point bits to be fetched; any other mask is
            // skipped.
            if (analogRange && !entry.mask.Intersects(TlvModelMasks::kAnalogPoints)) continue;
            std::unique_ptr<TlvSelkinItem> point;
            data->GetItemById(point, entry.value, analogRange ? TlvModelMasks::kAnalogPoints : TlvModelMasks::kDigitalPoints);
            const auto* ioPoint = dynamic_cast<const TlvIoPoint*>(point.get());
            if (ioPoint == nullptr) continue;
            // The first point that resolves to a TlvIoPoint supplies the module's type and module
            // definition id; the remaining positions are not looked at.
            module = {ioPoint->GetTypeMask(), ioPoint->GetModuleDefinitionId()};
            break;
        }
        module.MakeConsistent();
        m_slots.Set(SlotTables::kModules, m, module);
    }
    m_moduleRebuildPending = false;
    if (!IsModular()) return;
    // On modular types odd positions still holding a paired point are freed after the module pass,
    // e.g. positions 1, 3, 5.
    for (int p = 1; p < GetPointSlotCount() && p < m_pointCount; p += 2) {
        if (m_slots.Get(SlotTables::kPoints, p).mask.Intersects(TlvModelMasks::kPairedPoint)) m_slots.Set(SlotTables::kPoints, p, {});
    }
}

// --- per kind

const TlvIoModuleDefinition* TlvIoUnit::GetModuleDefinition(int pointPosition) const {
    (void)pointPosition;
    // The base has no module definition; the kinds supply their own.
    return nullptr;
}

int TlvIoUnit::ModuleDirectionMatches(bool wantOutput, int pointPosition) const {
    (void)wantOutput;
    (void)pointPosition;
    return 0;
}

int TlvIoUnit::ReservedUnitHook() { return 0; }

// Returns 1 when the first configured point in the group has the asked direction, and 0 otherwise,
// including when that point cannot be fetched.
int TlvIoUnit::DirectionMatches(const DirectionRule& rule, bool wantOutput, int p) const {
    if (!GetTypeMask().Intersects(rule.unitTypes) || p < 0) return 0;
    int start = 0;
    int count = 0;
    if (rule.pairGroup) {
        // Pair group: the even position and the next one, e.g. p = 7 gives 6 and 7.
        start = p - p % 2;
        count = 2;
    } else {
        // Otherwise four positions from the module's first position: with 4 points per module, p =
        // 6 gives 4 to 7.
        start = p - p % GetPointsPerModule();
        count = 4;
    }
    const CIoUnitData* data = IoUnitData();
    for (int q = start; q < start + count; ++q) {
        // GetPointSlot returns a free entry past the table end, so the fixed count of four never
        // reads out of range.
        const TypeMaskWithValue entry = GetPointSlot(q);
        if (entry.value == -1) continue;
        // The first configured position decides.
        std::unique_ptr<TlvSelkinItem> point;
        if (data != nullptr)
            data->GetItemById(point, entry.value, rule.pointList.IsEmpty() ? entry.mask : rule.pointList);
        if (!point) return 0;
        const bool input = point->GetTypeMask().Intersects(rule.inputBits);
        // An input point matches only when an input is asked for, and a non-input point only when
        // an output is asked for.
        return input ? (wantOutput ? 0 : 1) : (wantOutput ? 1 : 0);
    }
    return 0;
}

// --- archive

bool TlvIoUnit::CountAllowed(std::int32_t count, int definitionCount) const {
    // A negative definition count means the unit type is unknown, so only 0 .. 4096 applies; e.g.
    // 64 against a definition's 32 fails.
    return count >= 0 && count <= kMaxArchivedCount && (definitionCount < 0 || count <= definitionCount);
}

void TlvIoUnit::Serialize(TlvArchive& ar) {
    TlvFieldArchive f(ar);
    // Archives below schema 3 carry only the item part.
    if (f.Since(3)) {
        f.Byte(m_controllerPort).Word(m_serialAddress).Bool(m_watchdogEnabled).Bool(m_hasEventReactionGroups);
        f.Float(m_watchdogSeconds).Bool(m_enabled).Qword(m_typeKey).Int32(m_eventReactionCount);
        std::int32_t pidLoopCount = m_pidLoopCount;
        f.Int32(pidLoopCount).Int32(m_pointCount);
        m_pidLoopCount = pidLoopCount;

        // The clipboard is outside input: the counts size the tables, so they must be what the
        // unit type allows (its definition's counts when it is known, 4096 at most).
        const TlvIoUnitAddressDefinition* definition = f.IsLoading() ? GetUnitDefinition() : nullptr;
        if (f.IsLoading()) {
            // A truncated read stops here, before any count sizes a table.
            if (!f.IsOk()) return;
            if (!CountAllowed(m_pointCount, definition ? definition->GetPointCount() : -1) ||
                !CountAllowed(m_eventReactionCount, definition ? definition->GetEventReactionCount() : -1)) {
                ar.Reader().Fail("I/O unit counts beyond its unit type");
                return;
            }
            // Only the point table is made here; the module table waits for the module count,
            // which schema 4 adds.
            if (GetPointSlotCount() != m_pointCount) AllocPointSlots(m_pointCount, false);
        }
        // Every loop stops at the first read failure, so a short archive cannot keep filling the
        // table.
        for (int p = 0; p < m_pointCount && f.IsOk(); ++p) {
            TypeMaskWithValue entry = GetPointSlot(p);
            f.Mask(entry.mask).Int32(entry.value);
            if (f.IsLoading()) SetPointSlot(p, entry);
        }
        if (m_hasEventReactionGroups) {
            const int groups = m_eventReactionCount / kEventReactionsPerGroup;
            // Reallocating clears the ids, so every group reads -1 until the loop sets it.
            if (f.IsLoading() && GetEventReactionGroupIdCount() != groups) AllocEventReactionGroupIds(m_eventReactionCount);
            for (int g = 0; g < groups && f.IsOk(); ++g) {
                std::int32_t id = GetEventReactionGroupId(g);
                f.Int32(id);
                if (f.IsLoading()) SetEventReactionGroupId(g, id);
            }
        }

        if (f.Since(4)) {
            std::uint32_t addressValue = GetAddressValue();
            f.Dword(addressValue).Int32(m_moduleCount);
            if (f.IsLoading()) {
                // Stored before the state check; a failed read stops right after.
                SetAddressValue(addressValue);
                if (!f.IsOk()) return;
                if (!CountAllowed(m_moduleCount, definition ? definition->GetModuleCount() : -1)) {
                    ar.Reader().Fail("I/O unit module count beyond its unit type");
                    return;
                }
                // The module count is checked against the unit type before it sizes the table.
                if (GetModuleSlotCount() != m_moduleCount) AllocModuleSlots();
            }
            for (int m = 0; m < m_moduleCount && f.IsOk(); ++m) {
                TypeMaskWithValue entry = GetModuleSlot(m);
                f.Mask(entry.mask).Int32(entry.value);
                if (f.IsLoading()) SetModuleSlot(m, entry);
            }
        }
        // Each later schema appends its fields, so older archives leave them at their constructed
        // values.
        if (f.Since(5)) f.Word(m_ipPort);
        if (f.Since(6)) {
            std::uint32_t reservedValue = GetReservedValue();
            TlvTalvaneString secondaryAddress = GetSecondaryAddress();
            f.Dword(reservedValue).String(m_primaryAddress).String(secondaryAddress);
            if (f.IsLoading()) {
                SetReservedValue(reservedValue);
                SetSecondaryAddress(secondaryAddress);
            }
        }
        if (!f.IsOk()) return;
    }
    // The item part follows the unit part in every schema, and is reached only if the unit part
    // was read without failure.
    SerializeItemPart(ar);
}

int TlvIoUnit::RunAddDialog() {
    const TlvModelContext* context = ModelContext();
    // 0 is returned when no context or no dialogs are reachable.
    if (context == nullptr || context->dialogs == nullptr) return 0;
    std::unique_ptr<TlvIoUnit> created;
    const int result = context->dialogs->EditIoUnit(true, false, nullptr, created);
    // On OK this unit takes a full copy of the built unit, tables included, through the assignment
    // operator.
    if (result == 1 && created) *this = *created;
    return result;
}

int TlvIoUnit::RunEditDialog() {
    const TlvModelContext* context = ModelContext();
    // A missing context or dialogs is reported like a cancel, as -1.
    if (context == nullptr || context->dialogs == nullptr) return -1;
    std::unique_ptr<TlvIoUnit> unused;
    if (context->dialogs->EditIoUnit(false, false, this, unused) != 1) return -1;
    // The tree is optional; without it the edit still succeeds and returns the id.
    if (context->tree != nullptr) context->tree->SetItemText(GetTreeItem(), GetName());
    return GetId();
}
