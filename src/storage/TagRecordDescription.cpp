/*
 * Writes and reads one field of a tag database line according to its encoding, and checks whether
 * a token holds a valid value for a field. WriteTagField turns a slot's value into line text.
 * ReadTagField takes one or two tokens from the read context, applies the field's absence and
 * forced rules, then parses by encoding into the slot. TagFieldHoldsValidValue checks syntax with
 * the local scanners below. The word tables map values to words in both directions.
 */
#include "storage/TagRecordDescription.h"

#include "framework/text/AsciiCase.h"
#include "framework/text/AsciiText.h"
#include "framework/util/CIpv4Address.h"
#include "framework/util/ConversionUtils.h"
#include "storage/TagFieldReader.h"

const TagMessage kTagIndexOutOfRange{kTagLead, "The index is out of range"};
// Quotes no value: the (empty) value stands at the end of the text.
const TagMessage kTagRecordRepeated{kTagLead, "Warning, this I/O unit already has this record; both are kept", true};

namespace {

// A one-entry table: value 1 is the named word, and everything else falls to the table's otherWord
// and otherValue.
constexpr TagWord kEnabled[] = {{1, "Enabled"}};
constexpr TagWord kYes[] = {{1, "Yes"}};

}  // namespace

// With otherValue 0, any value except 1 writes "Disabled", and any token except "Enabled" reads as
// 0. For example, a value of 5 writes "Disabled" and reads back as 0.
const TagWords kTagEnabledWords{kEnabled, "Disabled", 0, TagCase::Exact};
const TagWords kTagEnabledWordsAnyCase{kEnabled, "Disabled", 0, TagCase::Ignore};
const TagWords kTagYesWords{kYes, "No", 0, TagCase::Exact};
const TagWords kTagYesWordsAnyCase{kYes, "No", 0, TagCase::Ignore};

namespace {

// Trims only the side the rule names, and None returns the token unchanged. To trim both sides,
// nest two calls, as the Ipv4 check does.
std::string_view Trimmed(std::string_view token, TagTrim trim) {
    if (trim == TagTrim::Leading)
        while (!token.empty() && IsAsciiSpace(token.front())) token.remove_prefix(1);
    if (trim == TagTrim::Trailing)
        while (!token.empty() && IsAsciiSpace(token.back())) token.remove_suffix(1);
    return token;
}

// An empty token counts as blank. Callers that need a non-empty blank must check for emptiness
// themselves.
bool IsBlank(std::string_view token) {
    for (const char c : token)
        if (!IsAsciiSpace(c)) return false;
    return true;
}

// The default depends on the slot's type: float slots take defaultFloat, text is emptied,
// four-byte slots are zeroed, and every other slot takes defaultInt.
void ApplyDefault(const TagFieldCore& field, const TagFieldSlot& slot) {
    switch (slot.GetType()) {
        case TagFieldSlot::Type::Float: slot.SetFloat(field.defaultFloat); break;
        case TagFieldSlot::Type::Text: slot.Text().clear(); break;
        case TagFieldSlot::Type::Bytes4: slot.Bytes() = {}; break;
        default: slot.SetInt(field.defaultInt); break;
    }
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsHexDigit(char c) { return IsDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

// Takes a run of digits from the front; false when there is none.
bool TakeDigits(std::string_view& text, bool (*digit)(char)) {
    // For example, "1Fz" scanned with IsHexDigit takes "1F", leaves "z" and returns true. The
    // caller's empty() check then rejects it.
    std::size_t n = 0;
    while (n < text.size() && digit(text[n])) ++n;
    text.remove_prefix(n);
    return n > 0;
}

// [blanks][sign]digits
bool IsDecimal(std::string_view token) {
    while (!token.empty() && token.front() == ' ') token.remove_prefix(1);
    // Only one sign is allowed, so "--5" fails. Only leading spaces are skipped, so "5 " fails
    // unless the field trims trailing blanks.
    if (!token.empty() && (token.front() == '+' || token.front() == '-')) token.remove_prefix(1);
    return TakeDigits(token, IsDigit) && token.empty();
}

// A decimal number, or "0x" and hexadecimal digits.
bool IsHexOrDecimal(std::string_view token) {
    // Only a lower-case "0x" prefix marks hexadecimal. "0X1F" falls through to IsDecimal and
    // fails.
    if (token.starts_with("0x")) {
        token.remove_prefix(2);
        return TakeDigits(token, IsHexDigit) && token.empty();
    }
    return IsDecimal(token);
}

// [blanks][sign]digits[.digits][e[sign]digits], or with the digits after the point only.
bool IsFloat(std::string_view token) {
    while (!token.empty() && token.front() == ' ') token.remove_prefix(1);
    if (!token.empty() && (token.front() == '+' || token.front() == '-')) token.remove_prefix(1);
    bool digits = TakeDigits(token, IsDigit);
    if (!token.empty() && token.front() == '.') {
        token.remove_prefix(1);
        // Digits on either side of the point are enough: ".5" and "5." pass, while "." alone
        // fails.
        digits = TakeDigits(token, IsDigit) || digits;
    }
    if (!digits) return false;
    // An exponent marker needs digits after it: "1e" fails, while "1e+3" passes.
    if (!token.empty() && (token.front() == 'e' || token.front() == 'E')) {
        token.remove_prefix(1);
        if (!token.empty() && (token.front() == '+' || token.front() == '-')) token.remove_prefix(1);
        if (!TakeDigits(token, IsDigit)) return false;
    }
    return token.empty();
}

}  // namespace

bool TagFieldHoldsValidValue(const TagFieldCore& field, std::string_view token, TagFieldSplit split) {
    // Numeric and word encodings check the trimmed token. Text checks the raw token, and Ipv4 and
    // HexBytes apply their own trimming.
    const std::string_view trimmed = Trimmed(token, field.trim);
    switch (field.encoding) {
        case TagEncoding::Int:
        case TagEncoding::Int64: return IsDecimal(trimmed);
        case TagEncoding::Hex:
        case TagEncoding::Hex8:
        case TagEncoding::Mask64: return IsHexOrDecimal(trimmed);
        case TagEncoding::Fixed: return IsFloat(trimmed);
        case TagEncoding::Text:
            // One quoted text: a quote left open would join the fields after it into this one.
            if (split == TagFieldSplit::Quoted)
                return token.size() >= 2 && token.front() == '"' && token.back() == '"' &&
                       token.substr(1, token.size() - 2).find('"') == std::string_view::npos;
            // An unquoted text is valid whenever it is non-empty.
            return !token.empty();
        case TagEncoding::Words: {
            bool known = false;
            // Only the known flag is used here; the returned value is discarded.
            field.words->ValueOf(trimmed, known);
            const std::string_view other = field.words->otherWord;
            // The table's otherWord is also valid, and it is compared under the same case rule as
            // the words.
            return known || (field.words->match == TagCase::Exact ? trimmed == other : AsciiEqualNoCase(trimmed, other));
        }
        case TagEncoding::Ipv4:
            // With blankWhenZero, a non-empty all-blank token is valid, matching the " " the
            // writer emits for 0.
            return (field.blankWhenZero && !token.empty() && IsBlank(token)) ||
                   tagvalue::ReadIpv4(Trimmed(Trimmed(token, TagTrim::Leading), TagTrim::Trailing)).has_value();
        case TagEncoding::HexBytes: {
            std::string_view digits = Trimmed(token, TagTrim::Leading);
            // Exactly eight hexadecimal digits must remain after the leading blanks. Trailing
            // blanks make it fail.
            return digits.size() == 8 && TakeDigits(digits, IsHexDigit) && digits.empty();
        }
    }
    return false;
}

// The first entry with a matching value wins, so a later entry with the same value is never
// written.
std::string_view TagWords::WordOf(std::int64_t value) const {
    for (const TagWord& w : words)
        if (w.value == value) return w.word;
    return otherWord;
}

std::int64_t TagWords::ValueOf(std::string_view token, bool& known) const {
    // known is set first and cleared only when no word matched, so the caller never sees a stale
    // flag.
    known = true;
    for (const TagWord& w : words)
        if (match == TagCase::Exact ? token == w.word : AsciiEqualNoCase(token, w.word)) return w.value;
    known = false;
    return otherValue;
}

void WriteTagField(TagLine& line, const TagFieldCore& field, const TagFieldSlot& slot) {
    const auto bits = static_cast<std::uint64_t>(slot.GetInt());
    // Int, Hex, Hex8 and Ipv4 write only the low 32 bits of the slot's value.
    const auto low = static_cast<std::uint32_t>(bits);
    switch (field.encoding) {
        // The low word is reinterpreted as signed, so 0xFFFFFFFF writes -1.
        case TagEncoding::Int: line.Int(static_cast<std::int32_t>(low)); break;
        case TagEncoding::Int64: line.Int64(slot.GetInt()); break;
        case TagEncoding::Hex: line.Hex(low); break;
        case TagEncoding::Hex8: line.Hex8(low); break;
        // For example, 0x0000000100000002 writes 0x00000001 and then 0x00000002.
        case TagEncoding::Mask64: line.Hex8(static_cast<std::uint32_t>(bits >> 32)).Hex8(low); break;
        case TagEncoding::Fixed: line.Fixed(static_cast<float>(slot.GetFloat())); break;  // float fields only
        case TagEncoding::Text: line.Text(slot.Text(), field.name); break;
        case TagEncoding::Words: line.Word(field.words->WordOf(slot.GetInt())); break;
        case TagEncoding::Ipv4:
            // A zero address is written as one blank, which the reader turns back into 0.
            if (low == 0 && field.blankWhenZero)
                line.Word(" ");
            else
                line.Word(FormatIpv4Address(low));
            break;
        case TagEncoding::HexBytes: {
            const auto& bytes = slot.Bytes();
            line.Word(BytesToHexText(bytes.data(), static_cast<int>(bytes.size())));
            break;
        }
    }
}

TagFieldRead ReadTagField(TagReadContext& context, const TagFieldCore& field, const TagFieldSlot& slot) {
    std::string_view tokens[2];
    // When the line runs out, Fails refuses the record, Default applies the default, and KeepsArea
    // leaves the slot untouched. For a Mask64 with only its high word, that token is consumed but
    // not parsed.
    for (int t = 0; t < field.Tokens(); ++t) {
        if (context.Next(tokens[t])) continue;
        if (field.absent == TagAbsent::Fails) return TagFieldRead::Missing;
        if (field.absent == TagAbsent::Default) ApplyDefault(field, slot);
        return TagFieldRead::Read;
    }
    // A forced field still consumes its token or tokens, so the fields after it stay aligned. Its
    // value is then always the default.
    if (field.forced) {
        ApplyDefault(field, slot);
        return TagFieldRead::Read;
    }
    // Mask64 instead reads tokens[0] and tokens[1] untrimmed.
    const std::string_view token = Trimmed(tokens[0], field.trim);
    switch (field.encoding) {
        case TagEncoding::Int: slot.SetInt(tagvalue::ReadInt(token)); break;
        case TagEncoding::Int64: slot.SetInt(tagvalue::ReadInt64(token)); break;
        case TagEncoding::Hex:
        case TagEncoding::Hex8: slot.SetInt(tagvalue::ReadHex(token)); break;
        case TagEncoding::Mask64: {
            const std::uint64_t high = tagvalue::ReadHex(tokens[0]);
            const std::uint64_t low = tagvalue::ReadHex(tokens[1]);
            slot.SetInt(static_cast<std::int64_t>(high << 32 | low));
            break;
        }
        case TagEncoding::Fixed: slot.SetFloat(tagvalue::ReadFloat(token)); break;
        // A single space reads as empty text, since that is how the writer emits an empty text.
        case TagEncoding::Text: slot.Text().assign(token == " " ? std::string_view() : token); break;
        case TagEncoding::Words: {
            bool known = false;
            slot.SetInt(field.words->ValueOf(token, known));
            // The warning quotes the untrimmed token as it stood in the line.
            if (!known && field.words->unknownWarning) context.Warning(*field.words->unknownWarning, tokens[0]);
            break;
        }
        case TagEncoding::Ipv4: {
            // A blank token (including an empty one after trimming) reads as 0 without going
            // through the address warning.
            if (field.blankWhenZero && IsBlank(token)) {
                slot.SetInt(0);
                break;
            }
            slot.SetInt(ReadTagAddress(context, token, field.name));
            break;
        }
        case TagEncoding::HexBytes: {
            auto& bytes = slot.Bytes();
            // The read takes twice the slot's byte count in hexadecimal digits, for example eight
            // digits for four bytes.
            HexTextToBytes(Trimmed(token, TagTrim::Leading), static_cast<int>(bytes.size() * 2), bytes.data());
            break;
        }
    }
    return TagFieldRead::Read;
}
