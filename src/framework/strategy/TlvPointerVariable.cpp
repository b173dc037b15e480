/*
 * Stores a target id and two further values. The target is named by looking the id up in the
 * context's I/O unit data with the variable's own mask minus the pointer flag. The three values
 * are moved to and from archives before the shared variable part, and to and from fixed-size
 * records after the base part.
 */
#include "framework/strategy/TlvPointerVariable.h"

#include "framework/objects/TlvAppContext.h"
#include "framework/archive/TlvArchive.h"
#include "framework/objects/TlvIoUnitStore.h"
#include "framework/archive/TlvPackedRecord.h"
#include "framework/objects/TlvReportDocument.h"

TLV_IMPLEMENT_SERIAL(TlvPointerVariable, TlvSelkinVariable, 1)

TlvPointerVariable::TlvPointerVariable(int targetId, int furtherValue1, int furtherValue2, const TlvTypeMask& mask,
                                       int mode, int kind, int initMode, int parameter,
                                       const TlvAppContext* context)
    : TlvSelkinVariable(mode, kind, initMode, context),
      m_targetId(targetId),
      m_furtherValue1(furtherValue1),
      m_furtherValue2(furtherValue2) {
    SetTypeName("Pointer");
    SetTypeMask(mask);
    SetParameter(parameter);
}

TlvPointerVariable::TlvPointerVariable(std::span<const std::uint8_t> record, const TlvAppContext* context)
    : TlvSelkinVariable(record, context) {
    SetTypeName("Pointer");
    // A short record leaves the three values as their member initializers set them; only the base
    // part and the type name are taken.
    if (record.size() < kRecordSize) return;
    m_targetId = tlv_record::GetInt32(record, kRecordValueOffset);
    m_furtherValue1 = tlv_record::GetInt32(record, kRecordValueOffset + 4);
    m_furtherValue2 = tlv_record::GetInt32(record, kRecordValueOffset + 8);
}

TlvTypeMask TlvPointerVariable::GetTargetTypeMask() const {
    TlvTypeMask flag(0, 0, 0, kPointerFlag, 0);
    // Inverting a mask that holds only the pointer flag and ANDing it with the variable's mask
    // clears that one bit. The lookup therefore asks for the kind of item pointed to, not for a
    // pointer.
    return GetTypeMask() & flag.Invert();
}

std::unique_ptr<TlvSelkinItem> TlvPointerVariable::GetTarget() const {
    const TlvAppContext* context = GetContext();
    if (context == nullptr || context->ioUnitData == nullptr) return nullptr;
    std::unique_ptr<TlvSelkinItem> target;
    // Only a result of exactly 1 counts as found; any other result gives null.
    if (context->ioUnitData->GetItemById(target, m_targetId, GetTargetTypeMask()) != 1) return nullptr;
    return target;
}

bool TlvPointerVariable::FormatValue(TlvTalvaneString& out, TlvTalvaneString* error) const {
    // A resolvable target wins even when the id is kNoTarget. Only an unresolved kNoTarget prints
    // NULL, and any other unresolved id fails with the message.
    if (const auto target = GetTarget()) {
        out = target->GetName();
        return true;
    }
    if (m_targetId == kNoTarget) {
        out = "NULL";
        return true;
    }
    if (error != nullptr) *error = TlvTalvaneString::Formatted("Invalid initializer for pointer %s.", GetName().c_str());
    return false;
}

void TlvPointerVariable::WriteReportLine(TlvReportDocument& report, bool withDescription) const {
    TlvTalvaneString value;
    // On failure FormatValue does not touch value, so the report shows it as it was built here.
    FormatValue(value);
    const auto line = TlvTalvaneString::Formatted("%-50s %s   %-5s %10s %5d        %2d", GetName().c_str(), "PTR",
                                                  InitModeWord(GetInitMode()), value.c_str(),
                                                  static_cast<int>(GetSecurity()), GetTotalReferenceCount());
    AppendReportLine(report, line, false, withDescription);
}

std::unique_ptr<TlvSelkinItem> TlvPointerVariable::CloneItem() const {
    return std::make_unique<TlvPointerVariable>(*this);
}

int TlvPointerVariable::GetWatchAttributes(std::vector<TlvWatchAttribute>& attributes) {
    // One attribute, the value text, is appended; the returned count is the number appended, not
    // the vector's size.
    attributes.push_back({1, kValueTextId});
    return 1;
}

void TlvPointerVariable::Serialize(TlvArchive& ar) {
    if (ar.IsStoring()) {
        auto& w = ar.Writer();
        w.WriteInt32(m_targetId);
        w.WriteInt32(m_furtherValue1);
        w.WriteInt32(m_furtherValue2);
        SerializeVariablePart(ar);
        return;
    }
    auto& r = ar.Reader();
    (void)r.GetObjectSchema();
    const std::int32_t targetId = r.ReadInt32();
    const std::int32_t further1 = r.ReadInt32();
    const std::int32_t further2 = r.ReadInt32();
    if (!r.IsOk()) return;
    // Ids below kNoTarget are refused before the variable part is read, so no field of the object
    // changes.
    if (targetId < kNoTarget) return r.Fail("pointer target id out of range");
    SerializeVariablePart(ar);
    if (!r.IsOk()) return;
    m_targetId = targetId;
    m_furtherValue1 = further1;
    m_furtherValue2 = further2;
}

void TlvPointerVariable::ExportRecord(std::span<std::uint8_t> record) const {
    // A record too small for the values gets nothing written, not even the base part.
    if (record.size() < kRecordSize) return;
    TlvSelkinVariable::ExportRecord(record);
    tlv_record::PutInt32(record, kRecordValueOffset, m_targetId);
    tlv_record::PutInt32(record, kRecordValueOffset + 4, m_furtherValue1);
    tlv_record::PutInt32(record, kRecordValueOffset + 8, m_furtherValue2);
}
