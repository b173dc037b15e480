#include "storage/TagReadContext.h"

#include "memmap/areas/CMM_Base.h"
#include "model/CIoUnitData.h"
#include "model/TlvIoUnit.h"
#include "model/TlvModelMasks.h"
#include "storage/TagFileModel.h"

namespace {

// Calls visit(fieldNumber, token) for every field of the line.
template <typename Visit>
void ForEachField(std::string_view line, Visit visit) {
    TagLineTokenizer tokens(line);
    while (auto token = tokens.Next()) visit(tokens.Count(), *token);
}

bool IsSecret(std::uint64_t secretFields, int field) { return field < 64 && (secretFields >> field) & 1u; }

}  // namespace

std::string TagReadContext::QuotedLine() const {
    const std::string_view line = m_tokens.Line();
    if (m_secretFields == 0) return std::string(line);
    std::string quoted;
    std::size_t done = 0;
    ForEachField(line, [&](int field, std::string_view token) {
        if (!IsSecret(m_secretFields, field)) return;
        const auto start = static_cast<std::size_t>(token.data() - line.data());
        quoted.append(line.substr(done, start - done)).append(mm::kSecretMask);
        done = start + token.size();
    });
    quoted.append(line.substr(done));
    return quoted;
}

std::string_view TagReadContext::Shown(std::string_view value) const {
    if (m_secretFields == 0) return value;
    const std::string_view line = m_tokens.Line();
    bool secret = false;
    ForEachField(line, [&](int field, std::string_view token) {
        if (token.data() == value.data() && token.size() == value.size() && IsSecret(m_secretFields, field)) secret = true;
    });
    return secret ? std::string_view(mm::kSecretMask) : value;
}

TagReadContext::TagReadContext(TagFileModel& model, TagImportReport& report) : m_model(model), m_report(report) {}

TagReadContext::~TagReadContext() { StoreCurrentUnit(); }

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

void TagReadContext::StoreCurrentUnit() {
    if (m_unit && m_unitChanged) m_model.Items().UpdateItem(m_unit.get());
    m_unit.reset();
    m_unitChanged = false;
}
