#include "storage/TagReadContext.h"

#include <algorithm>
#include <bit>
#include <cstdint>

#include "memmap/areas/CMM_Base.h"
#include "model/CIoUnitData.h"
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

bool IsSecret(std::uint64_t secretFields, int field) { return field < 64 && (secretFields >> field) & 1u; }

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
    std::vector<std::size_t> starts;  // starts[n - 1]: where field n starts
    ForEachField(body, secrets.split, [&](int, std::string_view part) {
        starts.push_back(static_cast<std::size_t>(part.data() - line.data()));
    });
    const int count = static_cast<int>(starts.size());
    const bool quotesBalance = std::count(body.begin(), body.end(), '"') % 2 == 0;
    if (quotesBalance && count == secrets.fieldCount && !secrets.optionalTail) {
        ForEachField(body, secrets.split, [&](int field, std::string_view part) {
            if (!part.empty() && IsSecret(secrets.fields, field))
                m_masked.push_back({static_cast<std::size_t>(part.data() - line.data()), part.size()});
        });
        return;
    }
    // Fields missing before the secret move it as many places towards the keyword; extra
    // commas move it away. Unbalanced quotes leave no field boundary to trust.
    int first = std::countr_zero(secrets.fields);
    first = quotesBalance ? std::max(2, first - std::max(0, secrets.fieldCount - count)) : 2;
    if (first > count) return;
    const std::size_t start = starts[static_cast<std::size_t>(first - 1)];
    if (start < body.size()) m_masked.push_back({start, body.size() - start});
}

std::string TagReadContext::QuotedLine() const {
    const std::string_view line = m_tokens.Line();
    if (m_masked.empty()) return std::string(line);
    std::string quoted;
    std::size_t done = 0;
    for (const MaskedPart& part : m_masked) {
        quoted.append(line.substr(done, part.start - done)).append(mm::kSecretMask);
        done = part.start + part.length;
    }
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
    for (const MaskedPart& part : m_masked)
        if (Meets(m_tokens.Line(), part.start, part.length, value)) return mm::kSecretMask;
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
