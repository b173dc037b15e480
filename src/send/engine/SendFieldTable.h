#pragma once
// The field-by-field senders write a feature object's values one request each, into fields of
// the device's area classes. Each feature is a table of rows (area field, value, condition, error
// line) and one runner sends any table: a failed field writes its error line and the next field
// follows; the runner returns early only once the connection is lost or a stop was requested.
//
// A row names the area field it fills (MMFieldOf.h) and where the object's value comes from:
//     {Put<&CMM_Email::from, &TlvEmailObject::from>(), "    Error writing E-mail FROM: Address"}
// The address and the width come from the area's Layout, the one place that declares them; the
// kind follows from the field's type and the value's type, and a value that does not fit the
// field (a text into a number or bool field, a number into a text field) does not compile. Rows of
// indexed areas name record 0; the runner adds the record's offset (its bases).
//
// Kinds (how the value travels; the field's type decides):
//   Word      a quadlet field (int32/uint32) filled with a number: the 32-bit value
//   Flag      a bool field: 1 when the value is not 0, else 0, as a quadlet
//   Text      a text field of `width` bytes: first `width` zero bytes (their result is not
//             reported), then, for a non-empty text, at most width - 1 of its characters
//             without a zero
//   HexWord   a 4-byte block field filled with a text: its first 8 hexadecimal digits taken two at a
//             time into four bytes, most significant first (missing pairs give zero bytes), as
//             a quadlet
//   Bytes     byte fields (PutSpan: a run of them): the value's low `width` bytes, most
//             significant first, as one block

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "memmap/areas/MMFieldOf.h"
#include "send/engine/TlvSendContext.h"

enum class SendFieldKind : std::uint8_t { Word, Flag, Text, HexWord, Bytes };

// A row's value: a number, or a text for Text and HexWord.
struct SendFieldValue {
    std::uint32_t word = 0;
    std::string_view text;
};

// Where a row writes (record 0 of an indexed area) and how many bytes the field holds.
struct SendTarget {
    std::uint32_t address = 0;
    std::uint16_t width = 0;
};

// What a row writes: the target, looked up in the area's layout, the kind and the value.
template <class T>
struct SendPut {
    SendTarget (*target)();
    SendFieldKind kind;
    SendFieldValue (*value)(const T&);
};

template <class T>
struct SendField {
    SendPut<T> put;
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

// A row's value source: a data member of the object, or a function of the object returning a
// number (std::uint32_t) or a text (std::string_view).
template <auto Value>
struct ValueSource;

template <class C, class V, V C::*Member>
struct ValueSource<Member> {
    using Object = C;
    static constexpr bool kText = std::is_convertible_v<const V&, std::string_view>;
    // A float member would be cut to a whole number (undefined beyond the word's range); floats
    // are sent as their bits by a row of their own.
    static_assert(kText || std::is_integral_v<V>, "a member that is a number or a text");
    static SendFieldValue Get(const C& object) {
        if constexpr (kText)
            return {0, std::string_view(object.*Member)};
        else
            return {static_cast<std::uint32_t>(object.*Member), {}};
    }
};

template <class C, class R, R (*Fn)(const C&)>
struct ValueSource<Fn> {
    using Object = C;
    static constexpr bool kText = std::is_same_v<R, std::string_view>;
    static_assert(kText || std::is_same_v<R, std::uint32_t>,
                  "a value function returns std::uint32_t or std::string_view");
    static SendFieldValue Get(const C& object) {
        if constexpr (kText)
            return {0, Fn(object)};
        else
            return {Fn(object), {}};
    }
};

template <class Field>
inline constexpr bool kQuadletField = std::is_same_v<Field, std::int32_t> || std::is_same_v<Field, std::uint32_t>;

// Whether a value (a text, else a number) fits a field holding Field: a text fills a text field,
// or a 4-byte block with its hexadecimal digits; a number fills a quadlet, a bool or a byte field.
template <class Field, bool Text>
concept FitsField =
    (Text ? (std::is_same_v<Field, std::string> || std::is_same_v<Field, std::array<std::uint8_t, 4>>)
         : (kQuadletField<Field> || std::is_same_v<Field, bool> || std::is_same_v<Field, std::uint8_t>));

// The kind in which such a value fills the field.
template <class Field, bool Text>
constexpr SendFieldKind KindFor() {
    if constexpr (Text) return std::is_same_v<Field, std::string> ? SendFieldKind::Text : SendFieldKind::HexWord;
    if constexpr (std::is_same_v<Field, bool>) return SendFieldKind::Flag;
    if constexpr (std::is_same_v<Field, std::uint8_t>) return SendFieldKind::Bytes;
    return SendFieldKind::Word;
}

template <auto Field, int Nth>
SendTarget FieldTarget() {
    const MMFieldInfo& info = MMFieldOf<Field, Nth>::Written();
    return {info.address, info.width};
}

// The bytes from the first field to the end of the last.
template <auto First, auto Last>
SendTarget SpanTarget() {
    const MMFieldInfo& first = MMFieldOf<First>::Written();
    const MMFieldInfo& last = MMFieldOf<Last>::Written();
    return {first.address, static_cast<std::uint16_t>(last.address + last.width - first.address)};
}

// One quadlet of a 64-bit field (high word first): Half 0 the high, 1 the low word.
template <auto Field, int Half>
SendTarget HalfTarget() {
    const MMFieldInfo& info = MMFieldOf<Field>::Written();
    return {info.address + 4u * Half, 4};
}

}  // namespace send_detail

// The value of a data member, as a row's value.
template <auto Member>
SendFieldValue SendMember(const typename send_detail::MemberOf<decltype(Member)>::Class& object) {
    return send_detail::ValueSource<Member>::Get(object);
}

// A row's write: the area field (Nth: which of the field's written declarations, for a field
// the area writes in more than one form) filled with the value (a member or a function of the
// object).
template <auto Field, auto Value, int Nth = 0>
    requires send_detail::FitsField<typename MMFieldOf<Field>::Value, send_detail::ValueSource<Value>::kText>
constexpr SendPut<typename send_detail::ValueSource<Value>::Object> Put() {
    using Source = send_detail::ValueSource<Value>;
    return {&send_detail::FieldTarget<Field, Nth>,
            send_detail::KindFor<typename MMFieldOf<Field>::Value, Source::kText>(), &Source::Get};
}

// A run of byte fields from First to Last (of one area) filled from one number, as one block.
template <auto First, auto Last, auto Value>
    requires std::is_same_v<typename MMFieldOf<First>::Area, typename MMFieldOf<Last>::Area> &&
             std::is_same_v<typename MMFieldOf<First>::Value, std::uint8_t> &&
             std::is_same_v<typename MMFieldOf<Last>::Value, std::uint8_t> && (!send_detail::ValueSource<Value>::kText)
constexpr SendPut<typename send_detail::ValueSource<Value>::Object> PutSpan() {
    using Source = send_detail::ValueSource<Value>;
    return {&send_detail::SpanTarget<First, Last>, SendFieldKind::Bytes, &Source::Get};
}

// The high (Half 0) or low (Half 1) word of a 64-bit field filled from a number.
template <auto Field, int Half, auto Value>
    requires std::is_same_v<typename MMFieldOf<Field>::Value, std::uint64_t> &&
             (!send_detail::ValueSource<Value>::kText) && (Half == 0 || Half == 1)
constexpr SendPut<typename send_detail::ValueSource<Value>::Object> PutHalf() {
    using Source = send_detail::ValueSource<Value>;
    return {&send_detail::HalfTarget<Field, Half>, SendFieldKind::Word, &Source::Get};
}

// The word of a text of hexadecimal byte pairs (a list of characters, first byte first): its first
// 8 digits, two per byte, most significant first. A hexadecimal number is HexTextNumber's.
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
        const SendTarget target = row.put.target();
        const int r = ctx.Check(SendOneField(ctx.Client(), bases[row.base] + target.address, row.put.kind,
                                             target.width, row.put.value(object)));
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
