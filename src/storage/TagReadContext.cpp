#include "storage/TagReadContext.h"

#include <algorithm>
#include <bit>
#include <cstdint>

#include "framework/text/AsciiCase.h"
#include "framework/objects/TlvItemListsManager.h"
#include "framework/objects/TlvSelkinItemList.h"
#include "memmap/areas/CMM_Base.h"
#include "model/CIoUnitData.h"
#include "model/CVNXStorage.h"
#include "model/IoUnitChecks.h"
#include "model/TlvIoUnit.h"
#include "model/TlvModelMasks.h"
#include "storage/TagFileModel.h"

namespace {

// Calls visit(fieldNumber, field) for every field of the line as the split cuts it; a field is
// a part of the line (the blanks around a field of the quoted split left out).
template <typename Visit>
void ForEachField(std::string_view line, TagFieldSplit split, Visit visit) {
    if (split == TagFieldSplit::Tokens) {
        TagLineTokenizer tokens(line);
        while (auto token = tokens.Next()) visit(tokens.Count(), *token);
        return;
    }
    int field = 1;
    std::size_t start = 0;
    bool quoted = false;
    for (std::size_t i = 0; i <= line.size(); ++i) {
        const bool atEnd = i == line.size();
        if (!atEnd && line[i] == '"' && split == TagFieldSplit::Quoted) quoted = !quoted;
        if (!atEnd && line[i] != '\n' && (line[i] != ',' || quoted)) continue;
        std::string_view part = line.substr(start, i - start);
        if (split == TagFieldSplit::Quoted) {
            const std::size_t first = part.find_first_not_of(' ');
            part = first == std::string_view::npos ? part.substr(part.size())
                                                   : part.substr(first, part.find_last_not_of(' ') - first + 1);
        }
        visit(field++, part);
        start = i + 1;
    }
}

// Whether the part [start, start + length) of the line meets the value: the value points into
// the line and overlaps the part, or (a copy) it stands somewhere in the line where it does.
bool Meets(std::string_view line, std::size_t start, std::size_t length, std::string_view value) {
    const auto overlaps = [&](std::size_t offset) { return offset < start + length && start < offset + value.size(); };
    const auto begin = reinterpret_cast<std::uintptr_t>(line.data());
    const auto at = reinterpret_cast<std::uintptr_t>(value.data());
    if (at >= begin && at <= begin + line.size()) return overlaps(at - begin);
    if (value.empty()) return false;
    for (std::size_t pos = line.find(value); pos != std::string_view::npos; pos = line.find(value, pos + 1))
        if (overlaps(pos)) return true;
    return false;
}

}  // namespace

void TagReadContext::BeginLine(std::string_view line, const TagSecretLayout& secrets) {
    m_tokens = TagLineTokenizer(line);
    m_split = secrets.split;
    m_stoppedAtMissing = false;
    // A CR inside the line may have joined it to the next one, which can be a line of secrets
    // under another keyword; so may any other control character that a file's own line ends
    // never hold (the end-of-file mark of an appended file, a NUL, a tab, ...): nothing from
    // the first of them on is quoted.
    const std::string_view body = Body(line);
    const auto control = std::find_if(body.begin(), body.end(), IsControlCharacter);
    m_maskFrom = control == body.end() ? std::string_view::npos : static_cast<std::size_t>(control - body.begin());
    if (secrets.fields) FindSecrets(secrets);
}

std::string_view TagReadContext::Body(std::string_view line) noexcept {
    return line.substr(0, line.size() - (line.ends_with('\n') ? 1 : 0));
}

void TagReadContext::FindSecrets(const TagSecretLayout& secrets) {
    const std::string_view line = m_tokens.Line();
    const std::string_view body = Body(line);
    const int shownUpTo = secrets.kinds ? secrets.firstText : 2;
    // Fields missing before a secret move it towards the fields shown: with so few fields that
    // it may stand in one of them (or with fewer than the record needs), the line is masked
    // from its second field.
    int enough = 0;
    if (secrets.kinds) {
        const int firstSecret = std::countr_zero(secrets.fields);
        enough = std::max(secrets.kinds->RequiredFields(),
                          secrets.kinds->AllFields() - std::max(firstSecret - secrets.firstText, 0));
    }
    int count = 0;
    std::size_t secondField = std::string_view::npos;
    std::size_t maskFrom = std::string_view::npos;
    std::size_t previousEnd = 0;
    ForEachField(body, secrets.split, [&](int n, std::string_view part) {
        count = n;
        const auto start = static_cast<std::size_t>(part.data() - line.data());
        if (n == 2) secondField = start;
        if (maskFrom != std::string_view::npos) return;
        bool shown = n == 1;
        if (!shown && n < shownUpTo) {
            const TagFieldCore* kind = secrets.kinds->FieldAt(n);
            // The tokens skip an empty field: more than one separator before this one.
            const bool afterEmpty = secrets.split == TagFieldSplit::Tokens && start - previousEnd != 1;
            shown = kind && !afterEmpty && TagFieldHoldsValidValue(*kind, part, secrets.split);
        }
        previousEnd = start + part.size();
        if (!shown) maskFrom = start;
    });
    if (count < enough) maskFrom = secondField;
    m_maskFrom = std::min(m_maskFrom, maskFrom);
}

std::string TagReadContext::QuotedLine() const {
    const std::string_view line = m_tokens.Line();
    if (m_maskFrom >= line.size()) return std::string(line);
    // The line's own end stays.
    const std::size_t end = line.ends_with('\n') ? line.size() - 1 : line.size();
    std::string quoted(line.substr(0, m_maskFrom));
    quoted.append(mm::kSecretMask).append(line.substr(end));
    return quoted;
}

std::optional<std::string_view> TagReadContext::FieldWithControlCharacter() const {
    const std::string_view line = Body(m_tokens.Line());
    if (!HasControlCharacter(line)) return std::nullopt;  // the usual line, seen at a glance
    // The field of the line break, when there is one: that is what the message names.
    const std::size_t lineBreak = line.find('\r');
    std::optional<std::string_view> found;
    ForEachField(m_tokens.Line(), m_split, [&](int, std::string_view field) {
        if (found) return;
        const auto start = static_cast<std::size_t>(field.data() - line.data());
        if (lineBreak == std::string_view::npos ? HasControlCharacter(field)
                                                : start <= lineBreak && lineBreak < start + field.size())
            found = field;
    });
    return found;
}

std::string_view TagReadContext::Shown(std::string_view value) const {
    const std::string_view line = m_tokens.Line();
    if (m_maskFrom < line.size() && Meets(line, m_maskFrom, line.size() - m_maskFrom, value)) return mm::kSecretMask;
    return value;
}

TagReadContext::TagReadContext(TagFileModel& model, TagImportReport& report) : m_model(model), m_report(report) {}

TagReadContext::~TagReadContext() {
    // Also left when memory ran out: the read has then failed, and nothing may escape here.
    try {
        StoreCurrentUnit();
    } catch (...) {
    }
}

namespace {

template <class T>
T& MadeAtFirstUse(T*& current, const TagFileModel& model, int unitId) {
    if (current == nullptr) {
        auto object = std::make_unique<T>(unitId);
        current = object.get();
        model.storage->Objects<T>().Add(std::move(object));
    }
    return *current;
}

}  // namespace

TlvEmailObject& TagReadContext::CurrentEmail() {
    return MadeAtFirstUse(m_state.currentEmail, m_model, m_state.currentUnitId);
}
TlvPPPObject& TagReadContext::CurrentPpp() {
    return MadeAtFirstUse(m_state.currentPpp, m_model, m_state.currentUnitId);
}
TlvSNMPAgent& TagReadContext::CurrentSnmpAgent() {
    return MadeAtFirstUse(m_state.currentSnmpAgent, m_model, m_state.currentUnitId);
}
TlvStreamObject& TagReadContext::CurrentStream() {
    return MadeAtFirstUse(m_state.currentStream, m_model, m_state.currentUnitId);
}

TlvIoUnit* TagReadContext::CurrentUnit() {
    const int unitId = m_state.currentUnitId;
    if (unitId == -1 || m_state.currentUnitDefinition == nullptr) return nullptr;
    if (m_unit && m_unit->GetId() == unitId) return m_unit.get();
    StoreCurrentUnit();
    std::unique_ptr<TlvSelkinItem> item;
    m_model.Items().GetItemById(item, unitId, TlvModelMasks::kIoUnits);
    m_unit = CIoUnitData::As<TlvIoUnit>(std::move(item));
    return m_unit.get();
}

// The stored unit list; null without lists.
const TlvSelkinItemList* TagReadContext::UnitList() const {
    const TlvItemListsManager* lists = m_model.Items().GetItemLists();
    return lists ? lists->GetListForMask(TlvModelMasks::kIoUnits) : nullptr;
}

std::string_view TagReadContext::PointNameInUnit(int unitId, std::string_view fileName) const {
    if (m_state.renamedPoints.empty()) return fileName;
    const std::string key = AsciiFoldLower(fileName);
    if (const auto unit = m_state.renamedPoints.find(unitId); unit != m_state.renamedPoints.end())
        if (const auto renamed = unit->second.find(key); renamed != unit->second.end()) return renamed->second;
    const auto made = m_state.renamedMadeNames.find(key);
    return made == m_state.renamedMadeNames.end() ? fileName : std::string_view(made->second);
}

bool TagReadContext::UnitInStore(int unitId) {
    if (m_unit && m_unit->GetId() == unitId) return true;
    // Looked up, not copied: a unit's copy holds its point and module tables.
    const TlvSelkinItemList* units = UnitList();
    return units && units->FindById(unitId) != nullptr;
}

bool TagReadContext::AddressInUse(const std::string& address) {
    if (!m_state.unitAddressesGathered) {
        m_state.unitAddressesGathered = true;
        if (const TlvSelkinItemList* units = UnitList())
            for (const TlvSelkinItem* item : *units)
                if (const auto* unit = dynamic_cast<const TlvIoUnit*>(item)) NoteUnitAddress(*unit);
    }
    return m_state.unitAddresses.count(address) != 0;
}

void TagReadContext::NoteUnitAddress(const TlvIoUnit& unit) {
    if (m_state.unitAddressesGathered && AnswersToAddressText(unit))
        m_state.unitAddresses.insert(unit.GetPrimaryAddress().str());
}

void TagReadContext::StoreCurrentUnit() {
    if (m_unit && m_unitChanged) m_model.Items().UpdateItem(m_unit.get());
    m_unit.reset();
    m_unitChanged = false;
}

bool TagReadState::RecordsRead::Insert(const void* record, int unitId, int index) {
    // Indexes of records lie far below this; a file may still give any number.
    constexpr int kBitLimit = 1 << 16;
    const Key key{record, unitId};
    if (index < -1 || index >= kBitLimit) return m_far[key].insert(index).second;
    std::vector<bool>& bits = m_bits[key];
    const auto slot = static_cast<std::size_t>(index + 1);
    if (slot >= bits.size()) bits.resize(slot + 1);
    if (bits[slot]) return false;
    bits[slot] = true;
    return true;
}
