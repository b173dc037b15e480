#pragma once
// One value of a model object as a record field of the tag database file sees it: a typed
// reference to an area field (MMValue) or to a plain member. The record descriptions name each
// field's value by a function that gives its slot, so one description drives the writer, the
// reader and the tests. Only the value is touched, never an area field's valid flag.

#include <array>
#include <cstdint>
#include <string>

#include "memmap/areas/MMFields.h"

class TagFieldSlot {
public:
    enum class Type : std::uint8_t { Bool, Byte, Int32, Uint32, Int64, Uint64, Float, Text, Bytes4 };
    using Bytes4 = std::array<std::uint8_t, 4>;

    TagFieldSlot(bool& v) : m_type(Type::Bool), m_p(&v) {}
    TagFieldSlot(std::uint8_t& v) : m_type(Type::Byte), m_p(&v) {}
    TagFieldSlot(std::int32_t& v) : m_type(Type::Int32), m_p(&v) {}
    TagFieldSlot(std::uint32_t& v) : m_type(Type::Uint32), m_p(&v) {}
    TagFieldSlot(std::int64_t& v) : m_type(Type::Int64), m_p(&v) {}
    TagFieldSlot(std::uint64_t& v) : m_type(Type::Uint64), m_p(&v) {}
    TagFieldSlot(float& v) : m_type(Type::Float), m_p(&v) {}
    TagFieldSlot(std::string& v) : m_type(Type::Text), m_p(&v) {}
    TagFieldSlot(Bytes4& v) : m_type(Type::Bytes4), m_p(&v) {}
    template <class T>
    TagFieldSlot(MMValue<T>& v) : TagFieldSlot(v.value) {}

    Type GetType() const noexcept { return m_type; }

    // Whole numbers (and a bool as 0/1): unsigned types zero-extended, a 64-bit mask as its bit
    // pattern; a float as its value cut to a whole number. A text or bytes gives 0.
    std::int64_t GetInt() const;
    // Cut to the slot's width (a bool takes value != 0); ignored by texts and bytes.
    void SetInt(std::int64_t value) const;
    double GetFloat() const;
    void SetFloat(double value) const;
    std::string& Text() const { return *static_cast<std::string*>(m_p); }
    Bytes4& Bytes() const { return *static_cast<Bytes4*>(m_p); }

private:
    Type m_type;
    void* m_p;
};
