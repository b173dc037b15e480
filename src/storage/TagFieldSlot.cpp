/*
 * Reads and writes the value a slot points to as a whole number or as a float, converting by the
 * slot's stored type. GetFloat and SetFloat handle a float slot directly and pass every other type
 * through the Int pair. Texts and byte arrays take no part, so getters give 0 and setters do
 * nothing.
 */
#include "storage/TagFieldSlot.h"

#include <cmath>
#include <limits>

std::int64_t TagFieldSlot::GetInt() const {
    switch (m_type) {
        case Type::Bool: return *static_cast<bool*>(m_p) ? 1 : 0;
        case Type::Byte: return *static_cast<std::uint8_t*>(m_p);
        case Type::Int32: return *static_cast<std::int32_t*>(m_p);
        case Type::Uint32: return *static_cast<std::uint32_t*>(m_p);
        case Type::Int64: return *static_cast<std::int64_t*>(m_p);
        // A value above 2^63-1 keeps its bit pattern, so all bits set gives -1.
        case Type::Uint64: return static_cast<std::int64_t>(*static_cast<std::uint64_t*>(m_p));
        case Type::Float: {
            const float f = *static_cast<float*>(m_p);
            // Out of the 64-bit range (or NaN) there is no whole number to give.
            if (!(std::fabs(f) < 9.2e18f)) return 0;
            return static_cast<std::int64_t>(f);
        }
        case Type::Text:
        case Type::Bytes4: return 0;
    }
    return 0;
}

void TagFieldSlot::SetInt(std::int64_t value) const {
    const auto bits = static_cast<std::uint64_t>(value);
    switch (m_type) {
        case Type::Bool: *static_cast<bool*>(m_p) = value != 0; break;
        case Type::Byte: *static_cast<std::uint8_t*>(m_p) = static_cast<std::uint8_t>(bits); break;
        // Cutting to uint32 first keeps the low 32 bits, so 0x1FFFFFFFF stores -1.
        case Type::Int32: *static_cast<std::int32_t*>(m_p) = static_cast<std::int32_t>(static_cast<std::uint32_t>(bits)); break;
        case Type::Uint32: *static_cast<std::uint32_t*>(m_p) = static_cast<std::uint32_t>(bits); break;
        case Type::Int64: *static_cast<std::int64_t*>(m_p) = value; break;
        case Type::Uint64: *static_cast<std::uint64_t*>(m_p) = bits; break;
        case Type::Float: *static_cast<float*>(m_p) = static_cast<float>(value); break;
        case Type::Text:
        case Type::Bytes4: break;
    }
}

double TagFieldSlot::GetFloat() const {
    if (m_type == Type::Float) return *static_cast<float*>(m_p);
    return static_cast<double>(GetInt());
}

void TagFieldSlot::SetFloat(double value) const {
    if (m_type == Type::Float) {
        *static_cast<float*>(m_p) = static_cast<float>(value);
        return;
    }
    // This is the same bound as GetInt, so the cast stays in range, and NaN or a too large value
    // stores 0.
    if (!(std::fabs(value) < 9.2e18)) value = 0;
    SetInt(static_cast<std::int64_t>(value));
}
