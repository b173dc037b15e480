/*
 * Implements an event/reaction item, which pairs an event definition and a reaction definition,
 * each looked up by id in a definition-store family. Each side has an operand item and a value
 * whose meaning comes from its definition's value kind. Values are copied, written to the download
 * text and shown in the report only through those definitions. Point masks packed into the values
 * also drive reference counts on the unit's points. The unit, the operands and the item itself are
 * all found through the model context's CIoUnitData, and the download text is written in three
 * passes.
 */
#include "model/TlvEventReaction.h"

#include <array>
#include <charconv>
#include <ostream>

#include "definitions/TlvDefinitionStore.h"
#include "framework/archive/TlvArchive.h"
#include "framework/objects/TlvReportDocument.h"
#include "model/CIoUnitData.h"
#include "model/TlvEventReactionGroup.h"
#include "model/TlvIoUnit.h"
#include "model/TlvModelContext.h"
#include "model/TlvModelDialogs.h"
#include "model/TlvModelMasks.h"

// Schema 3 is the first that stores the unit id, index and value words; from older archives
// Serialize reads only the two definition ids.
TLV_IMPLEMENT_SERIAL(TlvEventReaction, TlvSelkinItem, 3)

namespace {

// The report's texts, in one place.
struct ReportText {
    const char* text;
};
constexpr ReportText kName{"NAME: "};
constexpr ReportText kDescription{"DESCRIPTION: "};
constexpr ReportText kIoUnit{"I/O UNIT: "};
constexpr ReportText kScanOnRun{"SCAN ON RUN: "};
constexpr ReportText kInterruptOnEvent{"INTERRUPT ON EVENT: "};
constexpr ReportText kEventType{"EVENT TYPE: "};
constexpr ReportText kMustOnMask{"MUST ON MASK: "};
constexpr ReportText kMustOffMask{"MUST OFF MASK: "};
constexpr ReportText kReactionType{"REACTION TYPE: "};
constexpr ReportText kEnable{"ENABLE: "};
constexpr ReportText kSecurity{"SECURITY: "};
constexpr ReportText kReferenceCount{"REFERENCE COUNT: "};
constexpr ReportText kYes{"Yes"};
constexpr ReportText kNo{"No"};
constexpr ReportText kEnabled{"Enabled"};
constexpr ReportText kDisabled{"Disabled"};

// Report labels are bold and padded to 20 columns; values follow in the plain style.
constexpr int kBold = 1;
constexpr unsigned kLabelWidth = 20;

constexpr TlvTypeMask kDigitalPointFilter = TlvModelMasks::kDigitalPoints;
// kIoPointFilter holds the analog point mask; the report's event lookup tries it before the
// digital filter.
constexpr TlvTypeMask kIoPointFilter = TlvModelMasks::kAnalogPoints;

// A definition pair of the store.
struct Family {
    const TlvEventDefinitionList* events = nullptr;
    const TlvReactionDefinitionList* reactions = nullptr;
};

// The family an event/reaction's own kind bit names, tested in this order: digital, analog,
// third, fourth.
Family FamilyOfKind(const TlvDefinitionStore* defs, const TlvTypeMask& kind) {
    // With no store both lists stay null, so FindEvent and FindReaction give null and callers
    // treat the definition as missing.
    if (defs == nullptr) return {};
    // Only word 1 of the kind is tested. If several family bits are set, the first in this order
    // wins, and a kind with none of them gives an empty family.
    const std::uint32_t w1 = kind.GetWord(1);
    if (w1 & TlvKindBits::kDigitalEventReaction) return {&defs->DigitalEvents(), &defs->DigitalReactions()};
    if (w1 & TlvKindBits::kAnalogEventReaction) return {&defs->AnalogEvents(), &defs->AnalogReactions()};
    if (w1 & TlvKindBits::kThirdEventReaction) return {&defs->ThirdEvents(), &defs->ThirdReactions()};
    if (w1 & TlvKindBits::kFourthEventReaction) return {&defs->FourthEvents(), &defs->FourthReactions()};
    return {};
}

// Unlike FamilyOfKind these do not test defs; every caller checks it first.
Family DigitalFamily(const TlvDefinitionStore* defs) { return {&defs->DigitalEvents(), &defs->DigitalReactions()}; }
Family AnalogFamily(const TlvDefinitionStore* defs) { return {&defs->AnalogEvents(), &defs->AnalogReactions()}; }

const TlvEventDefinition* FindEvent(const Family& f, int id) { return f.events ? f.events->FindById(id) : nullptr; }
const TlvReactionDefinition* FindReaction(const Family& f, int id) {
    return f.reactions ? f.reactions->FindById(id) : nullptr;
}

// Only value kinds 1 to 4 hold a stored value; CopyValues copies a value only for these kinds.
bool HasValue(std::int32_t kind) { return kind >= 1 && kind <= 4; }

// The operand prefix of the download text by the operand mask; null when none fits.
const char* OperandPrefix(const TlvTypeMask& m, bool reaction) {
    // An empty mask means there is no operand, and the download writes a literal 0 in its place.
    if (m.IsEmpty()) return "0";
    const std::uint32_t w0 = m.GetWord(0), w1 = m.GetWord(1);
    if (w0 & TlvKindBits::kDigitalInputFeatures) return "~";
    // The plain output bit gives a prefix only on the reaction side. On the event side it falls
    // through, and with no other bit it returns null, which makes pass 2 of WriteDownload return
    // 0.
    if (reaction && (w0 & TlvKindBits::kPlainDigitalOutput)) return "~";
    if (w1 & TlvKindBits::kAnalog) return "~";
    if (w1 & TlvKindBits::kEventReactions) return "%~";
    if (w1 & TlvKindBits::kOlderPidLoop) return "|";
    if (reaction && (w1 & TlvKindBits::kEventReactionGroup)) return ")";
    return nullptr;
}

// A point-mask value packs must-on in the low 16 bits and must-off in the high 16; e.g. 0x00040001
// is must-on 0x0001 (slot 0) and must-off 0x0004 (slot 2).
std::uint16_t MustOn(std::uint32_t v) { return static_cast<std::uint16_t>(v & 0xFFFF); }
std::uint16_t MustOff(std::uint32_t v) { return static_cast<std::uint16_t>(v >> 16); }

// Fixed-point text of a float, right-aligned in the width, without the process locale.
std::string FixedText(float value, int precision, std::size_t width) {
    // A float has at most 39 integer digits, so 128 characters hold any fixed-notation text at the
    // precisions used here (3 and 4).
    std::array<char, 128> buf{};
    const auto r = std::to_chars(buf.data(), buf.data() + buf.size(), static_cast<double>(value),
                                 std::chars_format::fixed, precision);
    std::string s(buf.data(), r.ec == std::errc() ? r.ptr : buf.data());
    // E.g. 1.5 at precision 4 gives "1.5000", which width 9 pads to "   1.5000". If to_chars
    // fails, the text starts empty and can become spaces only.
    if (s.size() < width) s.insert(0, width - s.size(), ' ');
    return s;
}

// Only the first '&' is removed: "&&Value" becomes "&Value", and a label without one comes back
// unchanged.
TlvTalvaneString WithoutFirstAmpersand(const TlvTalvaneString& label) {
    std::string s = label.str();
    if (const auto at = s.find('&'); at != std::string::npos) s.erase(at, 1);
    return TlvTalvaneString(s);
}

// One report line: the label in bold, padded, then the value.
void Line(TlvReportDocument& report, const TlvTalvaneString& label, const std::string& value) {
    report.AppendText(label, kBold, kLabelWidth);
    report.AppendText(TlvTalvaneString(value), 0, 0);
    report.NewLine();
}
void Line(TlvReportDocument& report, const ReportText& label, const std::string& value) {
    Line(report, TlvTalvaneString(label.text), value);
}

// The report text of a value by kinds 1 to 3; empty for other kinds.
std::string ReportValue(std::uint32_t value, std::int32_t kind) {
    // Unlike ValueText, floats get 3 decimals with no padding, and point masks or kinds without a
    // value give empty text.
    switch (kind) {
    case TlvEventReaction::kUnsigned:
        return std::to_string(value);
    case TlvEventReaction::kSigned:
        return std::to_string(static_cast<std::int32_t>(value));
    case TlvEventReaction::kFloat:
        return FixedText(std::bit_cast<float>(value), 3, 0);
    default:
        return {};
    }
}

}  // namespace

TlvEventReaction::TlvEventReaction(int mode, const TlvAppContext* context) : TlvSelkinItem(mode, context) {}

TlvEventReaction::TlvEventReaction(std::span<const std::uint8_t> record, const TlvAppContext* context)
    : TlvSelkinItem(record, context) {}

// Copy construction zeroes all three values and then copies each one only when the source's
// definition gives it a value kind from 1 to 4.
TlvEventReaction::TlvEventReaction(const TlvEventReaction& other) : TlvSelkinItem(other) {
    CopyValues(other, false);
}

TlvEventReaction& TlvEventReaction::operator=(const TlvEventReaction& other) {
    if (this == &other) return *this;
    TlvSelkinItem::operator=(other);
    // Assignment passes keepUncopied true, so a value whose definition has no value kind keeps
    // what this object held instead of being zeroed.
    CopyValues(other, true);
    return *this;
}

TlvEventReaction::~TlvEventReaction() = default;

// The ids, indexes and flags are always copied. Definitions are looked up through other, so its
// context and kind bit choose the family.
void TlvEventReaction::CopyValues(const TlvEventReaction& other, bool keepUncopied) {
    ioUnitId = other.ioUnitId;
    index = other.index;
    interruptOnEvent = other.interruptOnEvent;
    scanOnRun = other.scanOnRun;
    eventDefinitionId = other.eventDefinitionId;
    eventItemId = other.eventItemId;
    eventIndex = other.eventIndex;
    reactionDefinitionId = other.reactionDefinitionId;
    reactionItemId = other.reactionItemId;
    reactionIndex = other.reactionIndex;
    reserved = other.reserved;
    enabled = other.enabled;
    if (!keepUncopied) eventValue = reactionValue = reactionValue2 = 0;
    // The values mean something only through their definitions.
    const TlvEventDefinition* ev = keepUncopied && eventDefinitionId < 0 ? nullptr : other.FindEventDefinition();
    // eventDefinitionId and reactionDefinitionId were already copied from other, so the
    // negative-id test checks the source's ids.
    const TlvReactionDefinition* re =
        keepUncopied && reactionDefinitionId < 0 ? nullptr : other.FindReactionDefinition();
    // E.g. an event definition of value kind 0 leaves eventValue at zero after copy construction
    // and unchanged after assignment.
    if (ev != nullptr && HasValue(ev->GetValueKind())) eventValue = other.eventValue;
    if (re != nullptr && HasValue(re->GetValueKind())) reactionValue = other.reactionValue;
    if (re != nullptr && HasValue(re->GetSecondValueKind())) reactionValue2 = other.reactionValue2;
}

// Both lookups return null when the item has no model context.
const TlvDefinitionStore* TlvEventReaction::Definitions() const {
    const TlvModelContext* context = TlvModelContext::From(GetContext());
    return context != nullptr ? context->definitions : nullptr;
}

CIoUnitData* TlvEventReaction::Data() const {
    const TlvModelContext* context = TlvModelContext::From(GetContext());
    return context != nullptr ? context->GetIoUnitData() : nullptr;
}

TlvTypeMask TlvEventReaction::OperandItemFilter(const TlvTypeMask& operandMask) {
    const std::uint32_t w0 = operandMask.GetWord(0), w1 = operandMask.GetWord(1);
    // The plain output bit names digital points on either side: the editor offers the outputs
    // to an event whose operand names them, so the item it stores must be found again for its
    // use count, its save and a paste. (The shipped definitions name outputs alone for
    // reactions only; the download text has no event operand for them.)
    if (w0 & (TlvKindBits::kDigitalInputFeatures | TlvKindBits::kPlainDigitalOutput)) return kDigitalPointFilter;
    // Analog operands are looked up among the analog points.
    if (w1 & TlvKindBits::kAnalog) return kIoPointFilter;
    if (w1 & TlvKindBits::kEventReactions) return TlvModelMasks::kEventReactions;
    if (w1 & TlvKindBits::kEventReactionGroup) return TlvModelMasks::kEventReactionGroups;
    // Either loop kind names both: the definitions name the older kind, while the loops made
    // now have the current one, and a paste maps an item only under a kind it has.
    if (w1 & TlvKindBits::kPidLoops) return TlvModelMasks::kPidLoops;
    // Unknown operand kinds give an empty filter, which countItem treats as a failure.
    return {};
}

// The family comes from this item's own kind bit. WriteDownload and WriteReport instead choose it
// from the unit's type.
const TlvEventDefinition* TlvEventReaction::FindEventDefinition() const {
    return FindEvent(FamilyOfKind(Definitions(), GetTypeMask()), eventDefinitionId);
}

const TlvReactionDefinition* TlvEventReaction::FindReactionDefinition() const {
    return FindReaction(FamilyOfKind(Definitions(), GetTypeMask()), reactionDefinitionId);
}

// Gives the reaction operand id only when the reaction acts on another event/reaction; otherwise,
// including when the definition is missing, it gives -1.
int TlvEventReaction::GetReactionTargetId() const {
    const TlvReactionDefinition* re = FindReactionDefinition();
    return re != nullptr && re->ActsOnEventReaction() ? reactionItemId : -1;
}

// Adds or removes one reference on each item this event/reaction names, first the two operands and
// then each point whose slot bit is set in a mask. Nothing happens without data or without both
// definitions.
void TlvEventReaction::UpdateItemReferences(bool add) {
    CIoUnitData* data = Data();
    const TlvEventDefinition* ev = FindEventDefinition();
    const TlvReactionDefinition* re = FindReactionDefinition();
    if (data == nullptr || ev == nullptr || re == nullptr) return;

    const auto count = [&](std::unique_ptr<TlvSelkinItem>& item) {
        if (add)
            item->AddReference(-1);
        else
            item->RemoveReference(-1);
        // The changed item is written back to the data, and the result tells whether that update
        // succeeded.
        return data->UpdateItem(item.get()) != 0;
    };
    // The item a definition names; false stops the whole operation.
    const auto countItem = [&](const TlvTypeMask& operandMask, int itemId) {
        // A side with no operand has nothing to count, and the walk goes on.
        if (operandMask.IsEmpty()) return true;
        const TlvTypeMask filter = OperandItemFilter(operandMask);
        std::unique_ptr<TlvSelkinItem> item;
        if (filter.IsEmpty() || data->GetItemById(item, itemId, filter) == 0 || !item) return false;
        return count(item);
    };
    // The event operand is counted before the reaction's, so a failure on the reaction side leaves
    // the event operand's change in place.
    if (!countItem(ev->GetOperandMask(), eventItemId)) return;
    if (!countItem(re->GetOperandMask(), reactionItemId)) return;

    std::vector<std::uint16_t> masks;  // event must-on, must-off, reaction must-on, must-off
    if (ev->GetValueKind() == kPointMasks) masks.insert(masks.end(), {MustOn(eventValue), MustOff(eventValue)});
    if (re->GetValueKind() == kPointMasks) masks.insert(masks.end(), {MustOn(reactionValue), MustOff(reactionValue)});
    // Without point-mask values the unit is never fetched.
    if (masks.empty()) return;
    std::unique_ptr<TlvSelkinItem> item;
    if (data->GetItemById(item, ioUnitId, TlvModelMasks::kIoUnits) == 0) return;
    const auto unit = CIoUnitData::As<TlvIoUnit>(std::move(item));
    if (!unit) return;
    // A mask has 16 bits: slots from 16 on are never named.
    const int slots = std::min({unit->GetPointCount(), unit->GetPointSlotCount(), 16});
    for (int slot = 0; slot < slots; ++slot) {
        const auto bit = static_cast<std::uint16_t>(1u << slot);
        const TypeMaskWithValue entry = unit->GetPointSlot(slot);
        // A slot set in several masks is counted once per mask; a bit in both the event must-on
        // and the reaction must-off adds two references.
        for (const std::uint16_t mask : masks) {
            if ((mask & bit) == 0) continue;
            std::unique_ptr<TlvSelkinItem> point;
            // Free slots and points that cannot be found are skipped, and the walk ignores the
            // result of each point's update.
            if (entry.IsFree() || data->GetItemById(point, entry.value, entry.mask) == 0 || !point) continue;
            count(point);
        }
    }
}

// Returns the union of all must-on and must-off bits of both sides; e.g. an event value of
// 0x00020001 gives 0x0003. Returns zero if a definition is missing.
std::uint16_t TlvEventReaction::MaskedPositions() const {
    const TlvEventDefinition* ev = FindEventDefinition();
    const TlvReactionDefinition* re = FindReactionDefinition();
    if (ev == nullptr || re == nullptr) return 0;
    std::uint16_t positions = 0;
    if (ev->GetValueKind() == kPointMasks) positions |= MustOn(eventValue) | MustOff(eventValue);
    if (re->GetValueKind() == kPointMasks) positions |= MustOn(reactionValue) | MustOff(reactionValue);
    return positions;
}

// An operand naming either loop kind accepts items of both kinds, as OperandItemFilter does. Any
// other operand must share a bit with the item's kind.
bool TlvEventReaction::OperandTakes(const TlvTypeMask& operandMask, const TlvTypeMask& itemKind) {
    const bool loops = (operandMask.GetWord(1) & TlvModelMasks::kPidLoops.GetWord(1)) != 0;
    return itemKind.Intersects(loops ? operandMask | TlvModelMasks::kPidLoops : operandMask);
}

// Returns ')' and the name of the first group of the same unit whose firstIndex..lastIndex range
// holds this index (e.g. a 4..7 group holds index 5). With no match or no data it returns "0".
TlvTalvaneString TlvEventReaction::GetGroupOperand() const {
    CIoUnitData* data = Data();
    if (data != nullptr) {
        std::unique_ptr<TlvSelkinItem> item;
        for (data->GetFirstItem(item, TlvModelMasks::kEventReactionGroups, false); item;
             data->GetNextItem(item, TlvModelMasks::kEventReactionGroups, false)) {
            const auto* group = dynamic_cast<const TlvEventReactionGroup*>(item.get());
            if (group != nullptr && group->ioUnitId == ioUnitId && group->firstIndex <= index &&
                index <= group->lastIndex)
                return TlvTalvaneString(")" + group->GetName().str());
        }
    }
    return TlvTalvaneString("0");
}

// Fixed kinds print "-1" or "0", and floats get 4 decimals right-aligned in 9 columns. Unknown
// kinds give empty text, which WriteDownload treats as a failure.
std::string TlvEventReaction::ValueText(std::uint32_t value, std::int32_t kind) {
    switch (kind) {
    case kAlwaysMinusOne:
        return "-1";
    case kNoValue:
        return "0";
    case kUnsigned:
        return std::to_string(value);
    case kSigned:
        return std::to_string(static_cast<std::int32_t>(value));
    case kFloat:
        return FixedText(std::bit_cast<float>(value), 4, 9);
    case kPointMasks:
        // The halves are swapped for download: a stored 0x00040001 (must-on 1, must-off 4) prints
        // as 65540, which is 0x00010004.
        return std::to_string((static_cast<std::uint32_t>(MustOn(value)) << 16) | MustOff(value));
    default:
        return {};
    }
}

// Pass 1 declares the item with its security, pass 3 writes its name followed by a comma, and pass
// 2 writes the full definition. Any other pass writes nothing and returns 1.
int TlvEventReaction::WriteDownload(std::ostream& out, int pass) {
    if (!out) return 0;
    const std::string& name = GetName().str();
    if (pass == 1) {
        out << static_cast<int>(GetSecurity()) << " E/R %~" << name << '\n';
        return 1;
    }
    if (pass == 3) {
        out << " %~" << name << " ,\n";
        return 1;
    }
    if (pass != 2) return 1;

    CIoUnitData* data = Data();
    const TlvDefinitionStore* defs = Definitions();
    std::unique_ptr<TlvSelkinItem> unit;
    if (data == nullptr || data->GetItemById(unit, ioUnitId, TlvModelMasks::kIoUnits) == 0 || !unit) return 0;
    out << '%' << unit->GetName().str() << ' ';
    const std::uint32_t unitKinds = unit->GetTypeMask().GetWord(2);
    // Only the unit's name and kind word are needed, so the unit is released before the rest.
    unit.reset();

    // Digital is tested first. A unit of neither type leaves the family empty, and pass 2 then
    // returns 0 after the unit name is already written.
    Family family;
    if (defs != nullptr && (unitKinds & TlvModelMasks::kDigitalUnitTypes.GetWord(2)))
        family = DigitalFamily(defs);
    else if (defs != nullptr && (unitKinds & TlvModelMasks::kAnalogUnitTypes.GetWord(2)))
        family = AnalogFamily(defs);
    const TlvEventDefinition* ev = FindEvent(family, eventDefinitionId);
    if (ev == nullptr) return 0;
    // E.g. scan on run set with interrupt off gives flags 128.
    const unsigned flags = (scanOnRun ? 0x80u : 0u) | (interruptOnEvent ? 0x40u : 0u);
    out << ev->GetEventCode() << ' ' << flags << '\n';

    // The operand: a prefix by the item kind, then the item's name.
    const auto operand = [&](const TlvTypeMask& mask, int itemId, bool reaction, std::string& text) {
        const char* prefix = OperandPrefix(mask, reaction);
        if (prefix == nullptr) return false;
        text = prefix;
        // A "0" prefix stands for no operand, so no item is looked up.
        if (text.empty() || text == "0") return true;
        std::unique_ptr<TlvSelkinItem> item;
        if (data->GetItemById(item, itemId, mask) == 0 || !item) return false;
        text += item->GetName().str();
        return true;
    };
    std::string operandText;
    if (!operand(ev->GetOperandMask(), eventItemId, false, operandText)) return 0;
    const std::string valueText = ValueText(eventValue, ev->GetValueKind());
    if (valueText.empty()) return 0;
    // With the definition's value-type flag set, the index is written offset by 16 (eventIndex 2
    // gives 18); otherwise the field is "0".
    const std::string indexText = ev->GetValueTypeFlag() != 0 ? std::to_string(eventIndex + 16) : "0";
    out << operandText << ' ' << valueText << ' ' << indexText << " \n";

    const TlvReactionDefinition* re = FindReaction(family, reactionDefinitionId);
    if (re == nullptr) return 0;
    if (!operand(re->GetOperandMask(), reactionItemId, true, operandText)) return 0;
    // With the flag set, the first reaction field is the index plus 16 instead of the value.
    const std::string first = re->GetValueTypeFlag() != 0 ? std::to_string(reactionIndex + 16)
                                                          : ValueText(reactionValue, re->GetValueKind());
    const std::string second = ValueText(reactionValue2, re->GetSecondValueKind());
    if (first.empty() || second.empty()) return 0;
    out << re->GetReactionCode() << ' ' << operandText << ' ' << first << ' ' << second << " \n";
    out << static_cast<int>(index) << ' ' << GetGroupOperand().str() << " %~" << name << " EventReaction\n";

    std::unique_ptr<TlvSelkinItem> self;
    // Pass 2 succeeds only if this item itself is also found in the data under its id.
    return data->GetItemById(self, GetId(), TlvModelMasks::kEventReactions) != 0 && self ? 1 : 0;
}

// A missing unit, event definition or reaction definition ends the block after its bare bold
// label, with no new line.
void TlvEventReaction::WriteReport(TlvReportDocument& report, bool withDescription) const {
    Line(report, kName, GetName().str());
    if (withDescription) Line(report, kDescription, GetDescription().str());
    CIoUnitData* data = Data();
    const TlvDefinitionStore* defs = Definitions();
    std::unique_ptr<TlvSelkinItem> item;
    if (data == nullptr || data->GetItemById(item, ioUnitId, TlvModelMasks::kIoUnits) == 0 || !item) {
        report.AppendText(TlvTalvaneString(kIoUnit.text), kBold, kLabelWidth);
        return;
    }
    Line(report, kIoUnit, item->GetName().str());
    const auto unit = CIoUnitData::As<TlvIoUnit>(std::move(item));
    // Here the family comes from the unit's type key, with analog tested before digital. An item
    // that is not a TlvIoUnit gives key 0 and no family.
    const auto low = static_cast<std::uint32_t>(unit ? unit->GetTypeKey() : 0);
    Family family;
    if (defs != nullptr && (low & TlvModelMasks::kAnalogUnitTypes.GetWord(2)))
        family = AnalogFamily(defs);
    else if (defs != nullptr && (low & TlvModelMasks::kDigitalUnitTypes.GetWord(2)))
        family = DigitalFamily(defs);

    const auto yesNo = [](std::int32_t v) { return std::string(v ? kYes.text : kNo.text); };
    Line(report, kScanOnRun, yesNo(scanOnRun));
    Line(report, kInterruptOnEvent, yesNo(interruptOnEvent));

    // The operand and value lines of one side; false ends the block.
    const auto side = [&](const TlvTalvaneString& operandLabel, int itemId, auto&& findItem,
                          const TlvTalvaneString& valueLabel, std::uint32_t value, std::int32_t kind) {
        // With an operand label, the side prints the operand's name and, if labelled, its value.
        // Without one, it prints mask lines only for point-mask values. Only a missing operand
        // returns false.
        if (!operandLabel.str().empty()) {
            std::unique_ptr<TlvSelkinItem> operand = findItem(itemId);
            if (!operand) return false;
            Line(report, WithoutFirstAmpersand(operandLabel), operand->GetName().str());
            if (!valueLabel.str().empty()) Line(report, WithoutFirstAmpersand(valueLabel), ReportValue(value, kind));
        } else if (kind == kPointMasks) {
            Line(report, kMustOnMask, std::to_string(MustOn(value)));
            Line(report, kMustOffMask, std::to_string(MustOff(value)));
        }
        return true;
    };

    const TlvEventDefinition* ev = FindEvent(family, eventDefinitionId);
    if (ev == nullptr) {
        report.AppendText(TlvTalvaneString(kEventType.text), kBold, kLabelWidth);
        return;
    }
    Line(report, kEventType, ev->GetName().str());
    const auto findEventItem = [&](int id) {
        std::unique_ptr<TlvSelkinItem> found;
        // Event operands are sought among the analog points first, then among the digital points.
        if (data->GetItemById(found, id, kIoPointFilter) == 0) data->GetItemById(found, id, kDigitalPointFilter);
        return found;
    };
    if (!side(ev->GetOperandLabel(), eventItemId, findEventItem, ev->GetValueLabel(), eventValue, ev->GetValueKind()))
        return;

    const TlvReactionDefinition* re = FindReaction(family, reactionDefinitionId);
    if (re == nullptr) {
        report.AppendText(TlvTalvaneString(kReactionType.text), kBold, kLabelWidth);
        return;
    }
    Line(report, kReactionType, re->GetName().str());
    const auto findReactionItem = [&](int id) {
        std::unique_ptr<TlvSelkinItem> found;
        // Reaction operands are looked up with the definition's operand mask as the filter; a
        // failed lookup leaves found empty.
        data->GetItemById(found, id, re->GetOperandMask());
        return found;
    };
    if (!side(re->GetOperandLabel(), reactionItemId, findReactionItem, re->GetValueLabel(), reactionValue,
              re->GetValueKind()))
        return;
    // The second reaction value is shown only when the reaction has both an operand label and an
    // endpoint label.
    if (!re->GetOperandLabel().str().empty() && !re->GetEndpointLabel().str().empty())
        Line(report, WithoutFirstAmpersand(re->GetEndpointLabel()), ReportValue(reactionValue2, re->GetSecondValueKind()));

    Line(report, kEnable, enabled ? kEnabled.text : kDisabled.text);
    Line(report, kSecurity, std::to_string(GetSecurity()));
    Line(report, kReferenceCount, std::to_string(const_cast<TlvEventReaction*>(this)->GetTotalReferenceCount()));
    // Two new lines separate this block from the next one.
    report.NewLines(2);
}

// Appends kWatchAttributes without clearing what the caller already put in the list, and always
// returns 1.
int TlvEventReaction::GetWatchAttributes(std::vector<TlvWatchAttribute>& attributes) {
    attributes.insert(attributes.end(), std::begin(kWatchAttributes), std::end(kWatchAttributes));
    return 1;
}

void TlvEventReaction::ExportRecord(std::span<std::uint8_t> record) const { (void)record; }

void TlvEventReaction::ReservedNotify(int argument) { (void)argument; }

std::unique_ptr<TlvSelkinItem> TlvEventReaction::CloneItem() const { return std::make_unique<TlvEventReaction>(*this); }

int TlvEventReaction::AssignFrom(const TlvSelkinItem& other) { return AssignIfSameClass(*this, other); }

// Storing writes the two definition ids, the unit id, the index byte, eleven dwords and then the
// item part. Reading changes fields only when the whole read succeeds.
void TlvEventReaction::Serialize(TlvArchive& ar) {
    if (ar.IsStoring()) {
        auto& w = ar.Writer();
        w.WriteInt32(eventDefinitionId);
        w.WriteInt32(reactionDefinitionId);
        w.WriteInt32(ioUnitId);
        w.WriteByte(index);
        // This dword order is the archive layout and must match the read branch's targets and
        // value positions 3, 6 and 8.
        for (std::uint32_t v : {static_cast<std::uint32_t>(interruptOnEvent), static_cast<std::uint32_t>(scanOnRun),
                                static_cast<std::uint32_t>(eventItemId), eventValue,
                                static_cast<std::uint32_t>(eventIndex), static_cast<std::uint32_t>(reactionItemId),
                                reactionValue, static_cast<std::uint32_t>(reactionIndex), reactionValue2,
                                static_cast<std::uint32_t>(reserved), static_cast<std::uint32_t>(enabled)})
            w.WriteDword(v);
        SerializeItemPart(ar);
        return;
    }
    // Read into locals so that a damaged archive changes nothing.
    auto& r = ar.Reader();
    const auto schema = static_cast<unsigned>(r.GetObjectSchema());
    const std::int32_t eventDef = r.ReadInt32();
    const std::int32_t reactionDef = r.ReadInt32();
    // Older archives hold only the two definition ids, so the unit id and index start from the
    // current values.
    std::int32_t unitId = ioUnitId;
    std::uint8_t idx = index;
    // The null entries mark the three unsigned values, which are copied separately from words 3, 6
    // and 8.
    std::array<std::int32_t*, 11> targets{&interruptOnEvent, &scanOnRun, &eventItemId, nullptr, &eventIndex,
                                          &reactionItemId, nullptr, &reactionIndex, nullptr, &reserved, &enabled};
    std::array<std::uint32_t, 11> words{};
    const bool full = schema > 2;
    if (full) {
        unitId = r.ReadInt32();
        idx = r.ReadByte();
        for (auto& word : words) word = r.ReadDword();
    }
    // The item part follows this class's fields in older archives as well.
    SerializeItemPart(ar);
    if (!r.IsOk()) return;
    eventDefinitionId = eventDef;
    reactionDefinitionId = reactionDef;
    // An older archive sets only the two definition ids.
    if (!full) return;
    ioUnitId = unitId;
    index = idx;
    for (std::size_t i = 0; i < words.size(); ++i)
        if (targets[i] != nullptr) *targets[i] = static_cast<std::int32_t>(words[i]);
    eventValue = words[3];
    reactionValue = words[6];
    reactionValue2 = words[8];
}

// Returns the dialog's result only when the dialog returns 1, and -1 otherwise, including when no
// dialogs are set.
int TlvEventReaction::RunEditDialog(int ioUnitId, std::uint8_t group) {
    const TlvModelContext* context = TlvModelContext::From(GetContext());
    if (context == nullptr || context->dialogs == nullptr) return -1;
    int result = -1;
    return context->dialogs->EditEventReaction(false, ioUnitId, group, GetId(), result) == 1 ? result : -1;
}

int TlvEventReaction::RunAddDialog(int ioUnitId, int group) {
    const TlvModelContext* context = TlvModelContext::From(GetContext());
    CIoUnitData* data = Data();
    std::unique_ptr<TlvSelkinItem> item;
    if (data == nullptr || data->GetItemById(item, ioUnitId, TlvModelMasks::kIoUnits) == 0) return -1;
    const auto unit = CIoUnitData::As<TlvIoUnit>(std::move(item));
    if (!unit) return -1;
    const int count = unit->GetEventReactionCount();
    // With count 8, groups 0 to 8 pass. context is not null here, because Data() only finds data
    // through a context.
    if (count <= 0 || group < 0 || group > count || context->dialogs == nullptr) return -1;
    int result = -1;
    if (context->dialogs->EditEventReaction(true, ioUnitId, static_cast<std::uint8_t>(group), -1, result) != 1)
        return -1;
    // The document is marked changed only after the add dialog returns 1.
    context->dialogs->NoteDocumentChanged();
    return result;
}

void TlvEventReaction::RunConfigureDialog(int ioUnitId) {
    const TlvModelContext* context = TlvModelContext::From(GetContext());
    if (context == nullptr || context->dialogs == nullptr) return;
    // An ioUnitId of -1 opens the unit configuration; any other id opens that unit's
    // event/reaction configuration.
    if (ioUnitId == -1)
        context->dialogs->ConfigureIoUnits(-1);
    else
        context->dialogs->ConfigureEventReactions(ioUnitId, -1);
}
