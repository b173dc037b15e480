#pragma once
// The field-by-field senders write a feature object's values one request each, at fixed
// memory-map addresses. Each feature is a table of rows (address, kind, value, condition, error
// line) and one runner sends any table: a failed field writes its error line and the next field
// follows; the runner returns early only once the connection is lost or a stop was requested.
//
// Kinds:
//   Word      the 32-bit value
//   Flag      1 when the value is not 0, else 0
//   Text      a field of `width` bytes: first `width` zero bytes (their result is not reported),
//             then, for a non-empty text, at most width - 1 of its characters without a zero
//   HexWord   the text's first 8 hexadecimal digits taken two at a time into four bytes, most
//             significant first (missing pairs give zero bytes)
//   Bytes     the first `width` bytes (1 to 4) of the value's big-endian form

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <type_traits>

#include "send/engine/TlvSendContext.h"

enum class SendFieldKind : std::uint8_t { Word, Flag, Text, HexWord, Bytes };

// A row's value: a number, or a text for Text and HexWord.
struct SendFieldValue {
    std::uint32_t word = 0;
    std::string_view text;
};

template <class T>
struct SendField {
    std::uint32_t address;         // added to the row's base
    SendFieldKind kind;
    std::uint16_t width;           // Text and Bytes
    SendFieldValue (*value)(const T&);
    const char* error;             // null: the result is not reported (nor counted)
    bool (*when)(const T&) = nullptr;   // null: always
    std::uint8_t base = 0;         // which of the runner's two bases the address is added to
    bool afterPrevious = false;    // only when the row before it succeeded
    const char* unsupported = nullptr;  // the line written instead when the device lacks the field
};

namespace send_detail {

template <class M>
struct MemberOf;
template <class C, class V>
struct MemberOf<V C::*> {
    using Class = C;
    using Value = V;
};

}  // namespace send_detail

// The value of a data member, as a row's value: SendMember<&TlvPPPObject::baudRate>.
template <auto Member>
SendFieldValue SendMember(const typename send_detail::MemberOf<decltype(Member)>::Class& object) {
    const auto& value = object.*Member;
    if constexpr (std::is_convertible_v<decltype(value), std::string_view>)
        return {0, std::string_view(value)};
    else {
        // A float member would be cut to a whole number (undefined beyond the word's range);
        // floats are sent as their bits by a row of their own.
        static_assert(!std::is_floating_point_v<std::remove_cvref_t<decltype(value)>>);
        return {static_cast<std::uint32_t>(value), {}};
    }
}

// The word of a hexadecimal text: its first 8 digits, two per byte, most significant first.
std::uint32_t HexTextWord(std::string_view text);

// Writes one row; the result of the write whose outcome the row reports.
int SendOneField(TlvFrellIoMemMap& client, std::uint32_t address, SendFieldKind kind, std::uint16_t width,
                 const SendFieldValue& value);

// Sends the rows in order; true when no reported field failed. Returns false at once when the
// connection is lost or a stop was requested (the caller then writes nothing more).
template <class T>
bool SendFields(TlvSendContext& ctx, std::span<const SendField<T>> rows, const T& object,
                std::array<std::uint32_t, 2> bases = {}) {
    bool good = true;
    bool previousOk = true;
    for (const SendField<T>& row : rows) {
        if (row.when && !row.when(object)) continue;
        if (row.afterPrevious && !previousOk) continue;
        const int r = ctx.Check(
            SendOneField(ctx.Client(), bases[row.base] + row.address, row.kind, row.width, row.value(object)));
        if (ctx.ShouldStop()) return false;
        previousOk = r == kMemMapSuccess;
        if (previousOk || !row.error) continue;
        if (row.unsupported && r == kMemMapNotSupported) {
            ctx.Note(row.unsupported);
            continue;
        }
        ctx.Failure(row.error);
        good = false;
    }
    return good;
}

template <class T, std::size_t N>
bool SendFields(TlvSendContext& ctx, const std::array<SendField<T>, N>& rows, const T& object,
                std::array<std::uint32_t, 2> bases = {}) {
    return SendFields(ctx, std::span<const SendField<T>>(rows), object, bases);
}
