/*
 * Moves a unit's memory-map tags between tag objects and the text rows an editor shows. RowOf
 * turns a tag into address, value, type and description texts and keeps a copy of it; CheckEntry
 * tests typed texts; TagOf gives back the kept tag or builds one from the texts; StoreRows
 * replaces the unit's listed tags by the rows. Type index i stands for value type i + 1: float,
 * 32-bit integer, 64-bit integer, string.
 */
#include "model/MemMapTagRows.h"

#include <charconv>
#include <cinttypes>
#include <cmath>
#include <cstdio>

#include "framework/text/AsciiText.h"
#include "framework/util/NumberTextChecks.h"

namespace memmaptags {

namespace {

std::string Printed(const char* format, auto... values) {
    char text[40];
    std::snprintf(text, sizeof text, format, values...);
    return text;
}

// The shortest text that reads back as the same float.
std::string FloatText(float value) {
    char text[40];
    const auto [end, ec] = std::to_chars(text, text + sizeof text, value);
    return ec == std::errc() ? std::string(text, end) : std::string();
}

std::string_view WithoutHexPrefix(std::string_view text) {
    if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) text.remove_prefix(2);
    return text;
}

// A whole hexadecimal text (optional 0x prefix, white space around ignored) that fits T.
template <class T>
bool ReadHex(std::string_view text, T& value) {
    text = AsciiTrimmed(text);
    if (!IsNumberText(text, kNumberHex)) return false;
    const std::string_view digits = WithoutHexPrefix(text);
    // A bare "0x" leaves no digits and is refused; a value too wide for T makes from_chars fail,
    // so "100000000" does not fit a 32-bit address.
    if (digits.empty()) return false;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
    return ec == std::errc() && end == digits.data() + digits.size();
}

// A whole signed decimal text (a leading '+' allowed) that fits T.
template <class T>
bool ReadDecimal(std::string_view text, T& value) {
    text = AsciiTrimmed(text);
    if (!IsNumberText(text, kNumberSigned)) return false;
    // from_chars does not take a leading '+', so it is dropped first: "+12" reads as 12.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size();
}

bool ReadFloat(std::string_view text, float& value) {
    text = AsciiTrimmed(text);
    if (!IsNumberText(text, kNumberFloat)) return false;
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size() && std::isfinite(value);
}

// An integer value as the editor takes it: hexadecimal when it has the "0x" prefix, else
// signed decimal, within the type's width.
template <class Signed, class Unsigned>
bool IsIntegerEntry(std::string_view value) {
    // Only a lower-case "0x" anywhere switches to hexadecimal, read as the unsigned type: for 32
    // bits "0xFFFFFFFF" and "-1" pass, while decimal "4294967295" exceeds int32 and is refused.
    if (value.find("0x") != std::string_view::npos) {
        Unsigned v{};
        return ReadHex(value, v);
    }
    Signed v{};
    return ReadDecimal(value, v);
}

// The rebuilt tag's integer reading: hexadecimal when any of these characters occurs.
bool LooksHexadecimal(std::string_view text) { return text.find_first_of("abcdefxABCDEFX") != std::string_view::npos; }

}  // namespace

std::optional<Row> RowOf(const TlvMemMapTag& tag) {
    Row row;
    // The address is written as upper-case hexadecimal without prefix, 0x1A as "1A", which ReadHex
    // reads back.
    row.address = Printed("%X", static_cast<unsigned>(tag.GetAddress()));
    const bool decimal = tag.GetDisplayFormat() == TlvMemMapTag::kDecimal;
    switch (tag.GetValueType()) {
    case TlvMemMapTag::kFloat: row.value = FloatText(tag.GetFloatValue()); break;
    case TlvMemMapTag::kInt32:
        row.value = decimal ? std::to_string(tag.GetIntValue())
                            : Printed("0x%08X", static_cast<unsigned>(tag.GetIntValue()));
        break;
    case TlvMemMapTag::kInt64:
        row.value = decimal ? std::to_string(tag.GetInt64Value())
                            : Printed("0x%016" PRIX64, static_cast<std::uint64_t>(tag.GetInt64Value()));
        break;
    case TlvMemMapTag::kString: row.value = tag.GetStringValue().str(); break;
    // A tag of any other value type has no row, so RowsOfUnit leaves it out and StoreRows leaves
    // it in place.
    default: return std::nullopt;
    }
    row.type = kTypeTexts[tag.GetValueType() - 1];
    // A tag without a description or with an empty string is listed like any other: the file
    // writes both as a blank and reads them back empty, and Send writes the tag.
    row.description = tag.GetDescription().str();
    // While the row keeps this copy, TagOf returns it unchanged; a row made from an Entry has none
    // and is built anew from its texts.
    row.tag = tag;
    return row;
}

std::vector<Row> RowsOfUnit(const TlvOwningArray<TlvMemMapTag>& tags, int unitId) {
    std::vector<Row> rows;
    for (const TlvMemMapTag* tag : tags.OfUnit(unitId))
        if (auto row = RowOf(*tag)) rows.push_back(std::move(*row));
    return rows;
}

int TypeIndexOf(std::string_view typeText) {
    for (int i = 0; i < 4; ++i)
        if (typeText == kTypeTexts[i]) return i;
    return -1;
}

Entry EntryOf(const Row& row) {
    const int index = TypeIndexOf(row.type);
    // An unknown type text falls back to index 0, the float type.
    return {row.address, row.value, row.description, index < 0 ? 0 : index};
}

Row RowOf(const Entry& entry) {
    const int index = entry.typeIndex >= 0 && entry.typeIndex < 4 ? entry.typeIndex : 0;
    return {entry.address, entry.value, kTypeTexts[index], entry.description, std::nullopt};
}

Refusal CheckEntry(std::string_view address, std::string_view value, int typeIndex) {
    // Address is checked before value, and the first fault names the field to go back to.
    if (address.empty()) return {kEnterAddress, Field::Address};
    std::uint32_t at = 0;
    if (!ReadHex(address, at)) return {kInvalidAddress, Field::Address};
    if (value.empty()) return {kEnterValue, Field::Value};
    switch (typeIndex) {
    case 0: {
        float f = 0;
        if (!ReadFloat(value, f)) return {kInvalidFloat, Field::Value};
        break;
    }
    case 1:
        if (!IsIntegerEntry<std::int32_t, std::uint32_t>(value)) return {kInvalidValue, Field::Value};
        break;
    case 2:
        if (!IsIntegerEntry<std::int64_t, std::uint64_t>(value)) return {kInvalidValue, Field::Value};
        break;
    default:
        // The tag database file separates its fields with commas and its records with line ends,
        // and writes an empty string as one blank (a blank alone reads back empty).
        if (value.find_first_of(",\r\n") != std::string_view::npos || value == " ")
            return {kInvalidValue, Field::Value};
        break;
    }
    return {};
}

TlvMemMapTag TagOf(const Row& row, int unitId) {
    if (row.tag) return *row.tag;
    TlvMemMapTag tag;
    tag.SetIoUnitId(unitId);
    std::uint32_t address = 0;
    if (ReadHex(row.address, address)) tag.SetAddress(address);
    const int index = TypeIndexOf(row.type);
    if (index >= 0) tag.SetValueType(index + 1);
    // Any of a-f or x, in either case, makes the integer read as hexadecimal and kept in that
    // display format; "-12" stays decimal.
    const bool hex = LooksHexadecimal(row.value);
    switch (index) {
    case 0: {
        float f = 0;
        if (ReadFloat(row.value, f)) tag.SetFloatValue(f);
        break;
    }
    case 1: {
        std::uint32_t h = 0;
        std::int32_t d = 0;
        // The 32 bits read as unsigned are kept as the signed value, so "0xFFFFFFFF" is stored as
        // -1; a text that does not read leaves the value unset.
        if (hex && ReadHex(row.value, h)) tag.SetIntValue(static_cast<std::int32_t>(h));
        if (!hex && ReadDecimal(row.value, d)) tag.SetIntValue(d);
        tag.SetDisplayFormat(hex ? TlvMemMapTag::kHexadecimal : TlvMemMapTag::kDecimal);
        break;
    }
    case 2: {
        std::uint64_t h = 0;
        std::int64_t d = 0;
        if (hex) ReadHex(row.value, h);
        else if (ReadDecimal(row.value, d)) h = static_cast<std::uint64_t>(d);
        // The 64 bits go in as low and high 32-bit halves; a negative decimal is taken as its
        // two's-complement bits, so -1 gives 0xFFFFFFFF for both. An unreadable text gives 0.
        tag.SetInt64Value(static_cast<std::uint32_t>(h), static_cast<std::uint32_t>(h >> 32));
        tag.SetDisplayFormat(hex ? TlvMemMapTag::kHexadecimal : TlvMemMapTag::kDecimal);
        break;
    }
    case 3: tag.SetStringValue(TlvTalvaneString(row.value)); break;
    default: break;
    }
    tag.SetDescription(TlvTalvaneString(row.description));
    return tag;
}

void StoreRows(TlvOwningArray<TlvMemMapTag>& tags, int unitId, const std::vector<Row>& rows) {
    // Only the unit's tags that RowOf lists are removed before the rows are added, so tags of
    // other value types and of other units stay.
    tags.RemoveIf([unitId](const TlvMemMapTag& tag) { return tag.GetIoUnitId() == unitId && RowOf(tag).has_value(); });
    for (const Row& row : rows) tags.Add(std::make_unique<TlvMemMapTag>(TagOf(row, unitId)));
}

}  // namespace memmaptags
