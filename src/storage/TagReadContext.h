#pragma once
// What a record reader of the tag database file works with: the line being read, field by
// field; the import report, with the line quoted as read (a record with secrets masked from its
// first free text on); and the state that spans lines (the current I/O unit and its companion
// objects).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "framework/objects/TlvTypeMask.h"

#include "storage/TagImportReport.h"
#include "storage/TagLineFields.h"
#include "storage/TagLineTokenizer.h"

struct TagFileModel;
class CAssemblyInstance;
class TlvEmailObject;
class TlvIoUnit;
class TlvIoUnitAddressDefinition;
class TlvPPPObject;
class TlvSNMPAgent;
class TlvSelkinItem;
class TlvSelkinItemList;
class TlvStreamObject;

// How the report quotes a line of a record with secrets. It shows the keyword and the fields
// before the record's first free-text field (logins, user names, network names, phone numbers)
// and masks everything from there on. A field before it is shown only when it holds a valid
// value of its kind and no empty field stands before it: a field missing or empty anywhere
// before moves every later one, and an extra field after the secret can make the count right
// again, so the mask never depends on where the fields landed; it starts at the first field
// that is not what its place asks for. A line short of fields is masked from its second field:
// a password of digits or a key shaped like an address that missing fields moved into a number
// or address place would pass as a valid value there.
struct TagSecretLayout {
    std::uint64_t fields = 0;  // bit n set: field n (the keyword is field 1) is a secret
    TagFieldSplit split = TagFieldSplit::Tokens;
    int firstText = 2;                     // the record's first free-text field
    const TagLineFields* kinds = nullptr;  // of fields 2 to firstText - 1; none: masked from field 2
};

// What a record did with its line.
enum class TagOutcome {
    Stored,   // read (possibly with warnings)
    Failed,   // stopped at a bad field: its own message, if any, then "Syntax of tag is incorrect"
    Refused,  // stopped with its own message only
    Ignored,  // nothing stored and nothing reported
};

// An event/reaction group or an event/reaction read, stored after the last line: its name must
// be no other item's, and every other item is known only then, whatever the order of the lines.
// An event/reaction's item names are resolved then too.
struct PendingEventReaction {
    std::unique_ptr<TlvSelkinItem> item;  // a TlvEventReactionGroup or a TlvEventReaction
    std::string eventItemName;
    std::string reactionItemName;
    std::string line;  // as the report quotes it
};

// A PID loop's input, setpoint or output named by a point or another loop, whose name is
// resolved after the last line: records may stand in any order, so the item named may come later.
struct PendingLoopReference {
    enum class Field { Input, Setpoint, Output };
    int loopId = -1;
    Field field = Field::Input;
    bool fromLoop = false;  // else from a point
    std::string name;
    std::string line;  // as the report quotes it
};

// State that lives from one line to the next for the whole read.
struct TagReadState {
    // The unit that unit-owned records belong to; -1 = none (their lines are then dropped).
    int currentUnitId = -1;
    // The type of the last unit record whose type was found; what point records check against.
    const TlvIoUnitAddressDefinition* currentUnitDefinition = nullptr;
    // The current unit's companion objects that the e-mail, PPP, SNMP and streaming records
    // fill (owned by the store); none until a record of the kind is stored for the unit (see
    // TagReadContext::CurrentEmail).
    TlvEmailObject* currentEmail = nullptr;
    TlvPPPObject* currentPpp = nullptr;
    TlvSNMPAgent* currentSnmpAgent = nullptr;
    TlvStreamObject* currentStream = nullptr;
    int snmpCommunityCount = 0;
    int snmpHostCount = 0;
    // The assembly instance that member records fill (owned by the store), the position its
    // next member takes, and the members of the current unit read so far.
    CAssemblyInstance* currentAssemblyInstance = nullptr;
    int assemblyMemberPosition = 0;
    int assemblyMemberCount = 0;
    // The records read so far, by record, unit and index (see TagReadContext::FirstOfItsKind):
    // one bit per index, as a large file holds tens of thousands of indexed records per unit.
    class RecordsRead {
    public:
        // True the first time.
        bool Insert(const void* record, int unitId, int index);

    private:
        struct Key {
            const void* record;
            int unitId;
            bool operator==(const Key&) const = default;
        };
        struct KeyHash {
            std::size_t operator()(const Key& k) const noexcept {
                return std::hash<const void*>()(k.record) ^
                       (static_cast<std::size_t>(static_cast<unsigned>(k.unitId)) * 0x9E3779B97F4A7C15u);
            }
        };
        std::unordered_map<Key, std::vector<bool>, KeyHash> m_bits;  // bit index + 1
        std::unordered_map<Key, std::unordered_set<int>, KeyHash> m_far;  // indexes beyond the bits
    };
    RecordsRead recordsRead;
    // The address texts that units of the store answer to (AnswersToAddressText), gathered from
    // the units stored before the read at the first look-up, then kept up as units are read.
    std::unordered_set<std::string> unitAddresses;
    bool unitAddressesGathered = false;
    std::vector<PendingEventReaction> pendingEventReactionGroups;
    std::vector<PendingEventReaction> pendingEventReactions;
    std::vector<PendingLoopReference> pendingLoopReferences;
    // Points kept under another name than the file gives them, as another point held that name
    // (racks made from one template name their points alike): by unit, the file's name (in lower
    // case) -> the name kept. A reference by name from the same unit follows the rename. An
    // event/reaction or group whose name the reader gave such a point is kept so too.
    std::unordered_map<int, std::unordered_map<std::string, std::string>> renamedPoints;
    // By base name (in lower case), the last number a kept name took, so that the next point of
    // the name starts after it instead of testing every name taken before.
    std::unordered_map<std::string, int> renameCounters;
    // The names (in lower case) the reader made for repeated points, and, of those a later line
    // of the file gives a point of its own, the name that point is kept under: a reference by
    // that name means the file's point, not the one the reader named so.
    std::unordered_set<std::string> madePointNames;
    std::unordered_map<std::string, std::string> renamedMadeNames;
};

class TagReadContext {
public:
    TagReadContext(TagFileModel& model, TagImportReport& report);
    ~TagReadContext();  // stores a changed unit back
    TagReadContext(const TagReadContext&) = delete;
    TagReadContext& operator=(const TagReadContext&) = delete;

    TagFileModel& Model() noexcept { return m_model; }
    TagReadState& State() noexcept { return m_state; }

    // --- the line
    // Starts a line of a record whose secrets stand where secrets says (none by default).
    void BeginLine(std::string_view line, const TagSecretLayout& secrets = {});
    // The next field, or nothing when it is missing.
    std::optional<std::string_view> Next() { return m_tokens.Next(); }
    // The next field into token; false when it is missing.
    bool Next(std::string_view& token) {
        auto t = m_tokens.Next();
        if (!t) return false;
        token = *t;
        return true;
    }
    // The next field as a text of the model: a lone blank (how the writer writes an empty
    // text) reads as empty.
    bool NextText(std::string& text) {
        std::string_view token;
        if (!Next(token)) return false;
        text.assign(token == " " ? std::string_view() : token);
        return true;
    }
    std::string_view Line() const noexcept { return m_tokens.Line(); }
    // The record's keyword.
    std::string_view Keyword() const noexcept { return m_tokens.First(); }
    // The field reading stopped at, as the report prints it: "(null)" when it was missing.
    std::string_view LastField() const noexcept {
        return m_tokens.Last() && !m_stoppedAtMissing ? *m_tokens.Last() : kMissingField;
    }
    // For records that pick their fields from the whole line: reading stopped at a field that
    // is missing or empty.
    void StopAtMissingField() noexcept { m_stoppedAtMissing = true; }
    int FieldCount() const noexcept { return m_tokens.Count(); }

    // --- the report; the value is a field of the line (masked when it is a secret) or a number
    void Error(const TagMessage& message, std::string_view value) { m_report.Error(message, QuotedLine(), Shown(value)); }
    void Error(const TagMessage& message, std::int64_t value) { m_report.Error(message, QuotedLine(), std::to_string(value)); }
    void Warning(const TagMessage& message, std::string_view value) { m_report.Warning(message, QuotedLine(), Shown(value)); }
    void Warning(const TagMessage& message, std::int64_t value) { m_report.Warning(message, QuotedLine(), std::to_string(value)); }
    // An error or a warning about an earlier line, quoted as given.
    void ErrorFor(const TagMessage& message, std::string_view line, std::string_view value) {
        m_report.Error(message, line, value);
    }
    void WarningFor(const TagMessage& message, std::string_view line, std::string_view value) {
        m_report.Warning(message, line, value);
    }
    // An error whose value is the field reading stopped at.
    void ErrorAtField(const TagMessage& message) { Error(message, LastField()); }

    // The line as the report shows it: everything from the first part that holds or may hold
    // a secret, or from a CR or another control character inside the line, to the line's end
    // replaced by the fixed mask.
    std::string QuotedLine() const;

    // The field of the line (cut as the record cuts it) that holds a CR, else the first that
    // holds another control character: a tab, a NUL, ... The line's own end is no part of a
    // field.
    std::optional<std::string_view> FieldWithControlCharacter() const;
    // Whether the line holds a CR: a line break that the line's end did not take.
    bool HoldsLineBreak() const noexcept { return Body(m_tokens.Line()).find('\r') != std::string_view::npos; }

    // True the first time a record (any object that names the record kind) is read for that unit
    // and index (-1 for records without an index); false for every repetition.
    bool FirstOfItsKind(const void* record, int unitId, int index) {
        return m_state.recordsRead.Insert(record, unitId, index);
    }
    // The name a point of the unit that the file names so is kept under: the file's name unless
    // the reader renamed the point (TagReadState::renamedPoints).
    std::string_view PointNameInUnit(int unitId, std::string_view fileName) const;

    // Whether the data set holds a unit with that id.
    bool UnitInStore(int unitId);
    // Whether a unit of the store answers to the address text; NoteUnitAddress adds a unit read.
    bool AddressInUse(const std::string& address);
    void NoteUnitAddress(const TlvIoUnit& unit);

    // --- the current unit's companion objects
    // The object of the kind the current unit has, made with its defaults and put in the store
    // the first time a record of the kind is stored for the unit. A unit gets only the kinds
    // its records fill: the writer, Send and the dialogs take a unit without one as a unit with
    // the defaults (not in use), and a file holds thousands of units that use none of them.
    // Only while there is a current unit.
    TlvEmailObject& CurrentEmail();
    TlvPPPObject& CurrentPpp();
    TlvSNMPAgent& CurrentSnmpAgent();
    TlvStreamObject& CurrentStream();

    // --- the current unit, changed in place by the point and module records
    // A copy of the current unit, fetched once per unit and changed in place; null when there
    // is no current unit or the store has none with its id.
    TlvIoUnit* CurrentUnit();
    // Marks the copy as changed.
    void CurrentUnitChanged() noexcept { m_unitChanged = true; }
    // Stores a changed copy back in the data set. The reader runs it before every record that
    // does not change the unit in place, and at the end of the file, so no other record ever
    // sees a stale unit.
    void StoreCurrentUnit();

private:
    const TlvSelkinItemList* UnitList() const;
    // The line without its own end.
    static std::string_view Body(std::string_view line) noexcept;
    void FindSecrets(const TagSecretLayout& secrets);
    // The value as the report prints it: the mask when it is (or, copied out of the line, may
    // be) a part of the masked rest.
    std::string_view Shown(std::string_view value) const;

    TagFileModel& m_model;
    TagImportReport& m_report;
    TagReadState m_state;
    TagLineTokenizer m_tokens;
    std::size_t m_maskFrom = std::string_view::npos;  // the line is masked from here to its end
    TagFieldSplit m_split = TagFieldSplit::Tokens;  // how the line's fields are cut
    bool m_stoppedAtMissing = false;
    std::unique_ptr<TlvIoUnit> m_unit;
    bool m_unitChanged = false;
};
