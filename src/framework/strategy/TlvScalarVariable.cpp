/*
 * Implements the storage shared by the float and 32-bit integer variables. The value always
 * travels as one 32-bit word, bit-cast so that a float keeps its IEEE bits. It goes ahead of the
 * variable part in the archive and at kRecordValueOffset in the packed record. Both template
 * instances are compiled here, matching the extern declarations.
 */
#include "framework/strategy/TlvScalarVariable.h"

#include <bit>

#include "framework/archive/TlvArchive.h"
#include "framework/archive/TlvPackedRecord.h"

template <typename T>
TlvScalarVariable<T>::TlvScalarVariable(const char* typeName, const TlvTypeMask& typeMask, T value, int mode,
                                        int kind, int initMode, int parameter, const TlvAppContext* context)
    : TlvSelkinVariable(mode, kind, initMode, context), m_value(value) {
    SetTypeName(typeName);
    SetTypeMask(typeMask);
    SetParameter(parameter);
}

template <typename T>
TlvScalarVariable<T>::TlvScalarVariable(const char* typeName, const TlvTypeMask& typeMask,
                                        std::span<const std::uint8_t> record, const TlvAppContext* context)
    : TlvSelkinVariable(record, context) {
    SetTypeName(typeName);
    SetTypeMask(typeMask);
    // A record too short for the value leaves m_value at its zero initialiser, though the base
    // constructor has already taken the variable part from it.
    if (record.size() >= kRecordSize)
        m_value = std::bit_cast<T>(tlv_record::GetUint32(record, kRecordValueOffset));
}

template <typename T>
void TlvScalarVariable<T>::Serialize(TlvArchive& ar) {
    if (ar.IsStoring()) {
        ar.Writer().WriteDword(std::bit_cast<std::uint32_t>(m_value));
        SerializeVariablePart(ar);
        return;
    }
    auto& r = ar.Reader();
    (void)r.GetObjectSchema();
    const T value = std::bit_cast<T>(r.ReadDword());
    // The value is held in a local and assigned only after the variable part has also been read,
    // so a truncated archive leaves the old value in place.
    if (!r.IsOk()) return;
    SerializeVariablePart(ar);
    if (r.IsOk()) m_value = value;
}

template <typename T>
void TlvScalarVariable<T>::ExportRecord(std::span<std::uint8_t> record) const {
    if (record.size() < kRecordSize) return;
    TlvSelkinVariable::ExportRecord(record);
    tlv_record::PutUint32(record, kRecordValueOffset, std::bit_cast<std::uint32_t>(m_value));
}

template class TlvScalarVariable<float>;
template class TlvScalarVariable<std::int32_t>;
