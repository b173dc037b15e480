#include "storage/TagReadContext.h"

#include <cstdint>

#include "memmap/areas/CMM_Base.h"
#include "model/CIoUnitData.h"
#include "model/IoUnitChecks.h"
#include "model/TlvIoUnit.h"
#include "model/TlvModelMasks.h"
#include "storage/TagFileModel.h"
#include "storage/TagRecordDescription.h"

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

void TagReadContext::FindSecrets(const TagSecretLayout& secrets) {
    const std::string_view line = m_tokens.Line();
    // The line end is no field.
    const std::string_view body = line.substr(0, line.size() - (line.ends_with('\n') ? 1 : 0));
    const int shownUpTo = secrets.kinds ? secrets.firstText : 2;
    std::size_t previousEnd = 0;
    bool decided = false;
    ForEachField(body, secrets.split, [&](int n, std::string_view part) {
        if (decided) return;
        const auto start = static_cast<std::size_t>(part.data() - line.data());
        bool shown = n == 1;
        if (!shown && n < shownUpTo) {
            const TagFieldCore* kind = secrets.kinds->FieldAt(n);
            // The tokens skip an empty field: more than one separator before this one.
            const bool afterEmpty = secrets.split == TagFieldSplit::Tokens && start - previousEnd != 1;
            shown = kind && !afterEmpty && TagFieldHoldsValidValue(*kind, part, secrets.split);
        }
        previousEnd = start + part.size();
        if (shown) return;
        m_maskFrom = start;
        decided = true;
    });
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
    std::string_view line = m_tokens.Line();
    if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
    if (!HasControlCharacter(line)) return std::nullopt;  // the usual line, seen at a glance
    std::optional<std::string_view> found;
    ForEachField(m_tokens.Line(), m_split, [&](int, std::string_view field) {
        if (!found && HasControlCharacter(field)) found = field;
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

bool TagReadContext::UnitInStore(int unitId) {
    if (m_unit && m_unit->GetId() == unitId) return true;
    std::unique_ptr<TlvSelkinItem> item;
    m_model.Items().GetItemById(item, unitId, TlvModelMasks::kIoUnits);
    return item != nullptr;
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
