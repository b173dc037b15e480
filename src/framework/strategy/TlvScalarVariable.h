#pragma once
// The common part of the strategy variables that hold one 32-bit number (TlvFloatVariable,
// TlvIntegerVariable): the value, stored before the variable part in the archive and at
// kRecordValueOffset in the packed record, and the class's type name and mask.

#include <cstdint>
#include <span>
#include <type_traits>

#include "framework/strategy/TlvSelkinVariable.h"

template <typename T>
class TlvScalarVariable : public TlvSelkinVariable {
    static_assert(std::is_same_v<T, float> || std::is_same_v<T, std::int32_t>);

public:
    static constexpr std::size_t kRecordSize = kRecordValueOffset + 4;

    T GetValue() const noexcept { return m_value; }
    TlvScalarVariable& SetValue(T value) noexcept {
        m_value = value;
        return *this;
    }

    // The value (an integer, or a float as its IEEE single bits), then the variable part.
    // Loading keeps the value only when the variable part was read too.
    void Serialize(TlvArchive& ar) override;
    void ExportRecord(std::span<std::uint8_t> record) const override;

protected:
    // Type name and mask are set first, the parameter last (an item of mode 0 refuses -1 and
    // keeps its initial -1).
    TlvScalarVariable(const char* typeName, const TlvTypeMask& typeMask, T value, int mode, int kind, int initMode,
                      int parameter, const TlvAppContext* context);
    // The variable part, the type name and mask as the other constructor sets them, and the
    // value at kRecordValueOffset when the record is long enough.
    TlvScalarVariable(const char* typeName, const TlvTypeMask& typeMask, std::span<const std::uint8_t> record,
                      const TlvAppContext* context);
    TlvScalarVariable(const TlvScalarVariable&) = default;
    TlvScalarVariable& operator=(const TlvScalarVariable&) = default;

private:
    T m_value{};
};

extern template class TlvScalarVariable<float>;
extern template class TlvScalarVariable<std::int32_t>;
