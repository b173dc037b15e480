#include "storage/TagReadContext.h"

#include "memmap/areas/CMM_Base.h"
#include "model/CIoUnitData.h"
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

bool IsSecret(std::uint64_t secretFields, int field) { return field < 64 && (secretFields >> field) & 1u; }

bool IsControlCharacter(char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }

bool HasControlCharacter(std::string_view text) {
    for (const char c : text)
        if (IsControlCharacter(c)) return true;
    return false;
}

}  // namespace

std::string TagReadContext::QuotedLine() const {
    const std::string_view line = m_tokens.Line();
    if (m_secretFields == 0) return std::string(line);
    std::string quoted;
    std::size_t done = 0;
    ForEachField(line, m_split, [&](int field, std::string_view token) {
        if (token.empty() || !IsSecret(m_secretFields, field)) return;
        const auto start = static_cast<std::size_t>(token.data() - line.data());
        quoted.append(line.substr(done, start - done)).append(mm::kSecretMask);
        done = start + token.size();
    });
    quoted.append(line.substr(done));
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
    if (m_secretFields == 0) return value;
    const std::string_view line = m_tokens.Line();
    bool secret = false;
    ForEachField(line, m_split, [&](int field, std::string_view token) {
        if (token.data() == value.data() && token.size() == value.size() && IsSecret(m_secretFields, field)) secret = true;
    });
    return secret ? std::string_view(mm::kSecretMask) : value;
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
