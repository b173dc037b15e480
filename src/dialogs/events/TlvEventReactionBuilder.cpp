/*
 * Backs the event/reaction edit dialog for the unit m_ioUnitId. From the unit's type key it
 * chooses the digital or analog definition sets, and for a given operand it lists the unit's
 * suiting items in name order. It also turns stored value words and masks into text and bounds a
 * float value edit by its operand's scaling. It converts between a must-on/must-off mask pair and
 * per-channel states for the mask dialog. Commit checks the name and then adds or replaces the
 * event/reaction and its references. Unit() fetches the unit afresh on each call rather than
 * keeping a copy.
 */
#include "dialogs/events/TlvEventReactionBuilder.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstring>

#include "model/ItemNameRules.h"
#include "model/CIoUnitData.h"
#include "model/TlvAnalogPoint.h"
#include "model/TlvAnalogScaling.h"
#include "model/TlvEventReaction.h"
#include "model/TlvEventReactionGroup.h"
#include "model/TlvIoPoint.h"
#include "model/TlvIoUnit.h"
#include "model/TlvModelMasks.h"
#include "model/TlvPidLoop.h"
#include "model/TlvTreeSink.h"

namespace {

constexpr TlvTypeMask kDigitalEventReactions = TlvModelMasks::kDigitalEventReaction;
constexpr TlvTypeMask kAnalogEventReactions = TlvModelMasks::kAnalogEventReaction;
// Word 0 bits of the digital point kinds and their features.
constexpr std::uint32_t kDigitalOperandBits = PointKindBits::kDigitalList;
// A digital operand's values: 0 .. the float with bits 0x48D1B717.
constexpr std::uint32_t kDigitalMaximumBits = 0x48D1B717u;
// The finite float range kept slightly inside the largest float (bits 0xFF7FFFFD, 0x7F7FFFFD).
constexpr std::uint32_t kFiniteMinimumBits = 0xFF7FFFFDu;
constexpr std::uint32_t kFiniteMaximumBits = 0x7F7FFFFDu;
// The smallest rate of the scaled-rate reaction per 4096 units of span (bits 0x3A1FE868).
constexpr std::uint32_t kScaledRateStepBits = 0x3A1FE868u;
constexpr float kScaledRateSpans = 20.0f;
constexpr float kScaledRateDivisor = 4096.0f;

// The output kinds of the mask dialog's reaction side.
constexpr TlvTypeMask kDigitalOutputs = TlvModelMasks::kDigitalOutputPoint;
constexpr TlvTypeMask kAnalogOutputs = TlvModelMasks::kAnalogOutputPoint;

// Compares character by character after lowering both, so "ab" sorts before "AC".
bool LessIgnoringCase(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
    });
}

}  // namespace

TlvEventReactionBuilder::TlvEventReactionBuilder(CIoUnitData& data, const TlvDefinitionStore& definitions,
                                                 int ioUnitId)
    : m_data(data), m_definitions(definitions), m_ioUnitId(ioUnitId) {}

// Null when the id names no item among the I/O units or the cast fails.
std::unique_ptr<TlvIoUnit> TlvEventReactionBuilder::Unit() const {
    std::unique_ptr<TlvSelkinItem> item;
    if (m_data.GetItemById(item, m_ioUnitId, TlvModelMasks::kIoUnits) == 0) return nullptr;
    return CIoUnitData::As<TlvIoUnit>(std::move(item));
}

const TlvIoUnitAddressDefinition* TlvEventReactionBuilder::UnitType(const TlvIoUnit& unit) const {
    const std::uint64_t key = unit.GetTypeKey();
    // The 64-bit key is passed to FindByMask64 as its low and high 32-bit halves.
    return m_definitions.IoUnitTypes().FindByMask64(static_cast<std::uint32_t>(key),
                                                    static_cast<std::uint32_t>(key >> 32));
}

// Only the low 32 bits are tested, against word 2 of each unit-type mask. Digital is checked
// first, so a key matching both counts as digital, and one matching neither gives an empty mask.
TlvTypeMask TlvEventReactionBuilder::EventReactionKindOf(std::uint64_t unitTypeKey) {
    const auto low = static_cast<std::uint32_t>(unitTypeKey);
    if (low & TlvModelMasks::kDigitalUnitTypes.GetWord(2)) return kDigitalEventReactions;
    if (low & TlvModelMasks::kAnalogUnitTypes.GetWord(2)) return kAnalogEventReactions;
    return {};
}

TlvTypeMask TlvEventReactionBuilder::EventReactionKind() const {
    const auto unit = Unit();
    const TlvIoUnitAddressDefinition* type = unit ? UnitType(*unit) : nullptr;
    return type ? EventReactionKindOf(type->GetTypeMask64()) : TlvTypeMask();
}

// An empty Offered results when the unit, its type definition or a digital/analog kind is missing.
TlvEventReactionBuilder::Offered TlvEventReactionBuilder::OfferedDefinitions() const {
    const TlvTypeMask kind = EventReactionKind();
    if (kind == kDigitalEventReactions) return {&m_definitions.DigitalEvents(), &m_definitions.DigitalReactions()};
    if (kind == kAnalogEventReactions) return {&m_definitions.AnalogEvents(), &m_definitions.AnalogReactions()};
    return {};
}

// If the operand names any PID loop bit in word 1, every PID loop kind is accepted.
TlvTypeMask TlvEventReactionBuilder::SuitingMask(const TlvTypeMask& operandMask) {
    if (operandMask.GetWord(1) & TlvModelMasks::kPidLoops.GetWord(1)) return operandMask | TlvModelMasks::kPidLoops;
    return operandMask;
}

// Any other item kind gives -1, so ItemsFor never treats it as this unit's item.
int TlvEventReactionBuilder::OwnerUnitOf(const TlvSelkinItem& item) {
    if (const auto* point = dynamic_cast<const TlvIoPoint*>(&item)) return point->GetIoUnitId();
    if (const auto* loop = dynamic_cast<const TlvPidLoop*>(&item)) return loop->ioUnitId;
    if (const auto* er = dynamic_cast<const TlvEventReaction*>(&item)) return er->ioUnitId;
    if (const auto* group = dynamic_cast<const TlvEventReactionGroup*>(&item)) return group->ioUnitId;
    return -1;
}

std::vector<TlvEventReactionBuilder::ItemEntry> TlvEventReactionBuilder::ItemsFor(
    const TlvTypeMask& operandMask) const {
    std::vector<ItemEntry> items;
    const TlvTypeMask kind = TlvEventReaction::OperandItemFilter(operandMask);
    if (kind.IsEmpty()) return items;
    const TlvTypeMask suiting = SuitingMask(operandMask);
    std::unique_ptr<TlvSelkinItem> item;
    // Every item of the filtered kind is visited. Only those owned by this unit whose type
    // intersects the suiting mask are kept.
    for (m_data.GetFirstItem(item, kind, false); item; m_data.GetNextItem(item, kind, false)) {
        if (OwnerUnitOf(*item) != m_ioUnitId || !item->GetTypeMask().Intersects(suiting)) continue;
        items.push_back({item->GetName().str(), item->GetId()});
    }
    // Being stable, the sort keeps names that differ only in case in their store order.
    std::stable_sort(items.begin(), items.end(),
                     [](const ItemEntry& a, const ItemEntry& b) { return LessIgnoringCase(a.name, b.name); });
    return items;
}

// An unknown kind, or a failed conversion, yields an empty string.
std::string TlvEventReactionBuilder::ValueText(std::uint32_t word, std::int32_t kind) {
    char buffer[64];
    std::to_chars_result r{buffer, std::errc()};
    switch (kind) {
    case TlvEventReaction::kUnsigned:
        r = std::to_chars(buffer, buffer + sizeof buffer, word);
        break;
    case TlvEventReaction::kSigned:
        r = std::to_chars(buffer, buffer + sizeof buffer, static_cast<std::int32_t>(word));
        break;
    case TlvEventReaction::kFloat:
        return FormatScaleValue(std::bit_cast<float>(word));
    default:
        return {};
    }
    return r.ec == std::errc() ? std::string(buffer, r.ptr) : std::string();
}

std::string TlvEventReactionBuilder::MaskText(std::uint16_t word, int radix) {
    // Radix 1 means hexadecimal, 2 means binary and anything else decimal. The 24-byte buffer
    // holds the 16 binary digits of the largest word. For example, 255 with radix 1 gives "FF"
    // after upper-casing.
    const int base = radix == 1 ? 16 : radix == 2 ? 2 : 10;
    char buffer[24];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, word, base);
    std::string text(buffer, r.ptr);
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); });
    return text;
}

std::uint32_t TlvEventReactionBuilder::FixedWord(std::int32_t kind, const MaskPair& masks, std::uint32_t stored,
                                                 ValueUse use) {
    // kAlwaysMinusOne gives all bits set. kPointMasks packs the dialog's mask pair, except for a
    // reaction's second value, which keeps the stored word. Every other kind gives 0.
    if (kind == TlvEventReaction::kAlwaysMinusOne) return 0xFFFFFFFFu;
    if (kind == TlvEventReaction::kPointMasks) return use == ValueUse::ReactionSecond ? stored : PackMasks(masks);
    return 0;
}

TlvEventReactionBuilder::FloatRange TlvEventReactionBuilder::FloatRangeFor(const TlvTypeMask& operandMask,
                                                                          int itemId, ValueUse use, int valueType,
                                                                          int reactionDefinitionId) const {
    const FloatRange finite{std::bit_cast<float>(kFiniteMinimumBits), std::bit_cast<float>(kFiniteMaximumBits)};
    // A digital point bit in word 0 decides the range before any item lookup, so it starts at 0
    // whatever item is chosen.
    if (operandMask.GetWord(0) & kDigitalOperandBits) return {0.0f, std::bit_cast<float>(kDigitalMaximumBits)};
    // Only an analog point operand has a scaled range; any other operand (a loop's setpoint,
    // no operand) takes any finite float.
    if ((operandMask.GetWord(1) & TlvModelMasks::kAnalogPoints.GetWord(1)) == 0) return finite;
    std::unique_ptr<TlvSelkinItem> item;
    if (m_data.GetItemById(item, itemId, TlvModelMasks::kAnalogPoints) == 0) return finite;
    const auto point = CIoUnitData::As<TlvAnalogPoint>(std::move(item));
    if (!point) return finite;
    // An event compared as a total is not bound by the point's scale.
    if (use == ValueUse::Event && valueType == kValueTypeTotal) return finite;

    const float low = point->GetZeroScale();
    const float high = point->GetFullScale();
    // The scaled-rate reaction's range is derived from the span. For zero 0 and full 100, the span
    // is 100, the upper bound is 2000, and the lower bound is 100/4096 times the step constant.
    if (use == ValueUse::ReactionFirst && reactionDefinitionId == kScaledRateReaction) {
        const float span = high - low;
        return {span / kScaledRateDivisor * std::bit_cast<float>(kScaledRateStepBits), span * kScaledRateSpans};
    }
    // Only analog input points are mapped through their module. Other analog points keep their
    // zero-to-full scale.
    if (!point->GetTypeMask().Intersects(TlvModelMasks::kAnalogInputPoint)) return {low, high};
    const TlvAnalogModuleDefinition* module = m_definitions.AnalogInputModules().FindById(point->GetModuleDefinitionId());
    if (module == nullptr) return {low, high};
    const auto& r = module->GetRangeValues();
    // A module without a measuring span cannot be mapped; its point keeps its scaled range.
    if (r[2] == r[1]) return {low, high};
    // Linear map sending r[1] to low and r[2] to high. For example, low 0, high 100 and r = {0, 4,
    // 20, 24} give k = 6.25 and the range -25 to 125.
    const float k = (high - low) / (r[2] - r[1]);
    return {(r[0] - r[1]) * k + low, (r[3] - r[1]) * k + low};
}

std::vector<TlvEventReactionBuilder::MaskChannel> TlvEventReactionBuilder::MaskChannels(bool eventSide,
                                                                                       const MaskPair& masks) const {
    std::vector<MaskChannel> channels;
    const auto unit = Unit();
    if (!unit) return channels;
    // Each channel is one bit of the 16-bit masks, so at most kMaskChannels channels are built,
    // and a negative point count gives none.
    const int count = std::clamp(unit->GetPointCount(), 0, kMaskChannels);
    channels.resize(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        MaskChannel& channel = channels[static_cast<std::size_t>(i)];
        const auto bit = static_cast<std::uint16_t>(1u << i);
        const TypeMaskWithValue slot = unit->GetPointSlot(i);
        // A slot value of -1 marks an empty slot. Its channel stays unused and disabled, and keeps
        // its default state.
        channel.used = slot.value != -1;
        if (channel.used) {
            channel.output = slot.mask.Intersects(kDigitalOutputs) || slot.mask.Intersects(kAnalogOutputs);
            const TlvTypeMask kind = slot.mask.Intersects(TlvModelMasks::kAnalogPoints) ? TlvModelMasks::kAnalogPoints
                                                                                       : TlvModelMasks::kDigitalPoints;
            std::unique_ptr<TlvSelkinItem> point;
            if (m_data.GetItemById(point, slot.value, kind) != 0 && point) channel.name = point->GetName().str();
        }
        // The event side enables every used channel, while the reaction side enables only outputs.
        channel.enabled = channel.used && (eventSide || channel.output);
        // State 2 means must-on, 3 must-off and 1 neither. If both bits are set, must-on wins.
        if (channel.enabled) channel.state = (masks.mustOn & bit) ? 2 : (masks.mustOff & bit) ? 3 : 1;
    }
    return channels;
}

// The inverse of MaskChannels' states. For example, {1, 2, 3} gives mustOn 0b010 and mustOff
// 0b100. Other states leave both bits clear, and entries past kMaskChannels are ignored.
TlvEventReactionBuilder::MaskPair TlvEventReactionBuilder::PackChannelStates(const std::vector<int>& states) {
    MaskPair masks;
    const int count = std::min(static_cast<int>(states.size()), kMaskChannels);
    for (int i = 0; i < count; ++i) {
        const auto bit = static_cast<std::uint16_t>(1u << i);
        if (states[static_cast<std::size_t>(i)] == 2) masks.mustOn |= bit;
        if (states[static_cast<std::size_t>(i)] == 3) masks.mustOff |= bit;
    }
    return masks;
}

bool TlvEventReactionBuilder::IsNameTaken(const std::string& name, int ownId) const {
    // The file reader refuses an event/reaction whose name any other item has.
    return IsItemNameTaken(m_data, NamedItemKind::EventReaction, name, OwnItem{ownId, TlvModelMasks::kEventReactions});
}

TlvEventReactionBuilder::CommitResult TlvEventReactionBuilder::Commit(TlvEventReaction& e, bool add,
                                                                     int& eventReactionId,
                                                                     const CommitHooks& hooks) {
    std::unique_ptr<TlvEventReaction> stored;
    if (!add) {
        std::unique_ptr<TlvSelkinItem> item;
        // An edit needs the stored copy first, both for the name comparison and for the tree node
        // it keeps.
        if (m_data.GetItemById(item, eventReactionId, TlvModelMasks::kEventReactions) == 0) return CommitResult::Failed;
        stored = CIoUnitData::As<TlvEventReaction>(std::move(item));
        if (!stored) return CommitResult::Failed;
    }
    const std::string& name = e.GetName().str();
    // An unchanged name skips both checks, so re-saving an event/reaction never clashes with
    // itself.
    if (add || name != stored->GetName().str()) {
        // The event/reaction's own name in another case is no clash.
        if (IsNameTaken(name, add ? -1 : eventReactionId)) return CommitResult::NameUsed;
        // A nonzero answer from the hook refuses the name before anything is stored.
        if (hooks.checkName && hooks.checkName(name, e.GetTypeMask()) != 0) return CommitResult::NameRefused;
    }

    if (add) {
        int id = -1;
        // The id is drawn for this type mask and set on the item before AddItem, and a failure
        // leaves nothing added.
        if (m_data.GetNextId(id, e.GetTypeMask()) == 0 || id == -1) return CommitResult::Failed;
        e.SetId(id);
        if (m_data.AddItem(&e) == 0) return CommitResult::Failed;
        if (hooks.tree != nullptr) {
            // A tree node is inserted only when a tree is given, and the item is updated again
            // after the insertion.
            hooks.tree->InsertObjectNode(&e);
            m_data.UpdateItem(&e);
        }
        if (auto unit = Unit()) {
            // After an add, the unit's reference changes and the unit is saved before the hook
            // reports the unit id.
            unit->AddReference(-1);
            m_data.UpdateItem(unit.get());
        }
        if (hooks.unitReferenceCountChanged) hooks.unitReferenceCountChanged(m_ioUnitId);
    } else {
        // The stored tree node stays the event/reaction's. The values go in before the old
        // references are dropped, so that an event/reaction acting on itself keeps its count.
        e.SetTreeItem(stored->GetTreeItem());
        m_data.UpdateItem(&e);
        stored->UpdateItemReferences(false);
    }
    // The id is written back in both cases; for an add it is the newly drawn id.
    eventReactionId = e.GetId();
    // The new references are added last, after an edit has dropped the stored copy's references.
    e.UpdateItemReferences(true);
    return CommitResult::Stored;
}
