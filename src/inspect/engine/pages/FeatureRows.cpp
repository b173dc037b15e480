/*
 * Text codecs and a declarative row table for feature pages. Each codec pairs a format function
 * with a parse function, plus an edit kind and optional choices or a width, for decimal,
 * hexadecimal, float, IPv4, host-name, text, choice and on/off values. FeatureRowTable collects
 * heading, blank and value declarations through chained calls. BuildRows lists the area's layout
 * once and turns the declarations into shown rows with their address, editor and secrecy.
 * GatherValues parses edited cells back into the area and sets pending host names aside for
 * ResolveNames. NotAnswered and AddressFaults report unanswered editable fields and rows whose
 * shown address differs from the layout's.
 */
#include "inspect/engine/pages/FeatureRows.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <unordered_map>

#include "framework/util/CIpv4Address.h"
#include "framework/util/ConversionUtils.h"
#include "framework/util/NetworkUtils.h"

namespace feature {

namespace {

// Only the blank character is trimmed, not tabs; text made only of blanks gives an empty string.
std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

// A decimal integer of the whole (trimmed) text, one leading sign allowed; 64-bit range.
bool ParseInteger(const std::string& text, std::int64_t lo, std::int64_t hi, std::int64_t& out, std::string& reason) {
    std::string t = Trimmed(text);
    // std::from_chars takes no plus sign, so a leading '+' is removed here.
    if (!t.empty() && t[0] == '+') t.erase(0, 1);
    // A lone "-" or an empty or all-blank text would otherwise reach from_chars; it is reported as
    // not a number.
    if (t.empty() || t == "-") {
        reason = kNotANumber;
        return false;
    }
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(t.data(), t.data() + t.size(), value);
    // Trailing characters such as "12a" leave end short of the text and count as not a number; an
    // overflowing value still consumes every digit and is reported as out of range below.
    if (end != t.data() + t.size() || (error != std::errc() && error != std::errc::result_out_of_range)) {
        reason = kNotANumber;
        return false;
    }
    // With the int32 bounds, "3000000000" parses in 64 bits but is above hi, and
    // "99999999999999999999" overflows 64 bits in from_chars; both give kOutOfRange.
    if (error == std::errc::result_out_of_range || value < lo || value > hi) {
        reason = kOutOfRange;
        return false;
    }
    out = value;
    return true;
}

// Hexadecimal digits after an optional "0x" (and the blank behind it); blanks between groups
// are dropped.
bool ParseHex(const std::string& text, int maxDigits, std::uint64_t& out, std::string& reason) {
    std::string t = Trimmed(text);
    // The prefix is removed before the blanks are, so the codecs' own output, such as "0x 0000
    // 00FF" or "0x 00000001  00000002", parses back.
    if (t.size() >= 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X')) t.erase(0, 2);
    t.erase(std::remove(t.begin(), t.end(), ' '), t.end());
    if (t.empty()) {
        reason = kNotANumber;
        return false;
    }
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(t.data(), t.data() + t.size(), value, 16);
    if (end != t.data() + t.size() || (error != std::errc() && error != std::errc::result_out_of_range)) {
        reason = kNotANumber;
        return false;
    }
    // Only significant digits count against maxDigits: "00000000FF" has 2, and an all-zero text
    // has 0 because the min turns npos into the text's size.
    const std::size_t digits = t.size() - std::min(t.find_first_not_of('0'), t.size());
    if (error == std::errc::result_out_of_range || static_cast<int>(digits) > maxDigits) {
        reason = kOutOfRange;
        return false;
    }
    out = value;
    return true;
}

std::string Hex8(std::uint32_t value) {
    char text[16];
    // The output is zero-padded to exactly eight upper-case digits, e.g. 255 gives "000000FF".
    std::snprintf(text, sizeof text, "%8.8X", static_cast<unsigned>(value));
    return text;
}

}  // namespace

// 24 characters hold any int64 including "-9223372036854775808", so the conversion cannot run out
// of room and its error is ignored.
std::string FormatDecimal(std::int64_t value) {
    char text[24];
    const auto [end, error] = std::to_chars(text, text + sizeof text, value);
    (void)error;
    return std::string(text, end);
}

// Only the first "%d" is replaced, e.g. "<%d>" with 7 gives "<7>"; a text without "%d" is returned
// unchanged.
std::string WithNumber(const std::string& text, std::int64_t value) {
    std::string out = text;
    const auto at = out.find("%d");
    if (at != std::string::npos) out.replace(at, 2, FormatDecimal(value));
    return out;
}

// The device bytes are cut at the first NUL, or kept whole if there is none; control bytes, DEL
// and 0x80..0x9F become '?', and other bytes are kept as they are.
std::string DeviceText(const std::string& bytes) {
    std::string out = bytes.substr(0, bytes.find('\0'));
    for (char& c : out) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b == 0x7F || (b >= 0x80 && b < 0xA0)) c = '?';
    }
    return out;
}

std::string TrimmedCaption(const std::string& caption) { return Trimmed(caption); }

// Keeps the text before the first ">>" and drops trailing blanks; an all-blank remainder becomes
// empty because npos + 1 wraps to 0.
std::string WithoutFigure(const std::string& text) {
    std::string value = text.substr(0, text.find(">>"));
    value.erase(value.find_last_not_of(' ') + 1);
    return value;
}

// Shows the two 16-bit halves after a fixed "0xFFFF " prefix, e.g. 0x00120034 gives "0xFFFF 0012
// 0034".
std::string AddressText(std::uint32_t address) {
    char text[32];
    std::snprintf(text, sizeof text, "0xFFFF %4.4X %4.4X", static_cast<unsigned>(address >> 16),
                  static_cast<unsigned>(address & 0xFFFF));
    return text;
}

// Parses through the 64-bit ParseInteger limited to the int32 range, so the cast back never
// truncates.
Codec<std::int32_t> Decimal() {
    Codec<std::int32_t> c;
    c.format = [](const std::int32_t& v) { return FormatDecimal(v); };
    c.parse = [](const std::string& text, std::int32_t& v, std::string& reason) {
        std::int64_t value = 0;
        if (!ParseInteger(text, INT32_MIN, INT32_MAX, value, reason)) return false;
        v = static_cast<std::int32_t>(value);
        return true;
    };
    return c;
}

Codec<std::int32_t> NonNegative() { return DecimalIn(0, INT32_MAX); }

// Keeps Decimal's format and edit kind and replaces only the parse with one limited to [min, max];
// with NonNegative, "-1" is out of range.
Codec<std::int32_t> DecimalIn(std::int32_t min, std::int32_t max) {
    Codec<std::int32_t> c = Decimal();
    c.parse = [min, max](const std::string& text, std::int32_t& v, std::string& reason) {
        std::int64_t value = 0;
        if (!ParseInteger(text, min, max, value, reason)) return false;
        v = static_cast<std::int32_t>(value);
        return true;
    };
    return c;
}

// Every uint32 fits in the signed 64-bit parse, so 0..UINT32_MAX is checked exactly and "-1" is
// out of range.
Codec<std::uint32_t> Unsigned() {
    Codec<std::uint32_t> c;
    c.format = [](const std::uint32_t& v) { return FormatDecimal(v); };
    c.parse = [](const std::string& text, std::uint32_t& v, std::string& reason) {
        std::int64_t value = 0;
        if (!ParseInteger(text, 0, UINT32_MAX, value, reason)) return false;
        v = static_cast<std::uint32_t>(value);
        return true;
    };
    return c;
}

// Formats as "0x " plus eight digits, e.g. "0x 000000FF", and accepts up to eight significant
// hexadecimal digits.
Codec<std::uint32_t> Hex32() {
    Codec<std::uint32_t> c;
    c.kind = EditKind::Hex;
    c.format = [](const std::uint32_t& v) { return "0x " + Hex8(v); };
    c.parse = [](const std::string& text, std::uint32_t& v, std::string& reason) {
        std::uint64_t value = 0;
        if (!ParseHex(text, 8, value, reason)) return false;
        v = static_cast<std::uint32_t>(value);
        return true;
    };
    return c;
}

// Reuses Hex32 through bit casts, so -1 is shown as "0x FFFFFFFF" and that text parses back to -1.
Codec<std::int32_t> HexInt32() {
    const Codec<std::uint32_t> hex = Hex32();
    Codec<std::int32_t> c;
    c.kind = hex.kind;
    c.format = [format = hex.format](const std::int32_t& v) { return format(static_cast<std::uint32_t>(v)); };
    c.parse = [parse = hex.parse](const std::string& text, std::int32_t& v, std::string& reason) {
        std::uint32_t value = static_cast<std::uint32_t>(v);
        if (!parse(text, value, reason)) return false;
        v = static_cast<std::int32_t>(value);
        return true;
    };
    return c;
}

// The high and low words are separated by two blanks, e.g. "0x 00000001  00000002" for
// 0x0000000100000002; the parse drops the blanks and accepts 16 significant digits.
Codec<std::uint64_t> Hex64() {
    Codec<std::uint64_t> c;
    c.kind = EditKind::Hex;
    c.format = [](const std::uint64_t& v) {
        return "0x " + Hex8(static_cast<std::uint32_t>(v >> 32)) + "  " + Hex8(static_cast<std::uint32_t>(v));
    };
    c.parse = [](const std::string& text, std::uint64_t& v, std::string& reason) {
        return ParseHex(text, 16, v, reason);
    };
    return c;
}

Codec<float> Float(int decimals) {
    Codec<float> c;
    // Fixed notation with the given number of decimals, e.g. decimals 2 shows 1.5f as "1.50".
    c.format = [decimals](const float& v) {
        char text[64];
        const auto [end, error] =
            std::to_chars(text, text + sizeof text, static_cast<double>(v), std::chars_format::fixed, decimals);
        if (error != std::errc()) return std::string(std::isnan(v) ? "nan" : "inf");
        return std::string(text, end);
    };
    c.parse = [](const std::string& text, float& v, std::string& reason) {
        std::string t = Trimmed(text);
        if (!t.empty() && t[0] == '+') t.erase(0, 1);
        double value = 0;
        const auto [end, error] = std::from_chars(t.data(), t.data() + t.size(), value);
        // A NaN reading is refused as not a number, like empty text or trailing characters.
        if (t.empty() || end != t.data() + t.size() || std::isnan(value) ||
            (error != std::errc() && error != std::errc::result_out_of_range)) {
            reason = kNotANumber;
            return false;
        }
        // Only values that a single-precision float holds.
        if (error == std::errc::result_out_of_range || !FloatHoldsValue(value)) {
            reason = kOutOfRange;
            return false;
        }
        v = static_cast<float>(value);
        return true;
    };
    return c;
}

// Accepts only text that CheckIpv4Text accepts; any fault it reports is shown as kDoesNotResolve.
Codec<std::uint32_t> Ipv4() {
    Codec<std::uint32_t> c;
    c.kind = EditKind::Ip;
    c.format = [](const std::uint32_t& v) { return Ipv4ToText(v); };
    c.parse = [](const std::string& text, std::uint32_t& v, std::string& reason) {
        std::uint32_t value = 0;
        if (CheckIpv4Text(Trimmed(text), &value) != Ipv4TextFault::Ok) {
            reason = kDoesNotResolve;
            return false;
        }
        v = value;
        return true;
    };
    return c;
}

// The width is kept both as the row parameter and in the parse, and resolvable marks the row's
// text as possibly a host name.
Codec<std::uint32_t> Ipv4OrHostName(int width) {
    Codec<std::uint32_t> c;
    c.parameter = width;
    c.resolvable = true;
    c.format = [](const std::uint32_t& v) { return Ipv4ToText(v); };
    c.parse = [width](const std::string& text, std::uint32_t& v, std::string& reason) {
        const std::string t = Trimmed(text);
        std::uint32_t value = 0;
        if (CheckIpv4Text(t, &value) == Ipv4TextFault::Ok) {
            v = value;
            return true;
        }
        // Anything else is a name: resolved in the job (reason left empty), unless unusable.
        if (t.empty()) reason = kDoesNotResolve;
        else if (static_cast<int>(t.size()) > width) reason = kTooLong;
        return false;
    };
    return c;
}

// The width is counted in bytes of the typed text; the text is stored exactly as typed, without
// trimming, and shown through DeviceText.
Codec<std::string> Text(int width) {
    Codec<std::string> c;
    c.parameter = width;
    c.format = [](const std::string& v) { return DeviceText(v); };
    c.parse = [width](const std::string& text, std::string& v, std::string& reason) {
        if (static_cast<int>(text.size()) > width) {
            reason = kTooLong;
            return false;
        }
        v = text;
        return true;
    };
    return c;
}

Codec<std::string> Text(int width, tagtext::Field field) {
    Codec<std::string> c = Text(width);
    c.parse = [parse = std::move(c.parse), field](const std::string& text, std::string& v, std::string& reason) {
        // A non-empty refusal stops the parse before the width check runs, so the refusal's reason
        // is the one reported.
        reason = tagtext::Refusal(text, field);
        return reason.empty() && parse(text, v, reason);
    };
    return c;
}

// With no offered list, the entries' texts are offered in their order; an unknown code is shown
// through the fallback, by default "<%d>", so code 12 shows "<12>".
Codec<std::int32_t> Choice(std::vector<ChoiceEntry<std::int32_t>> entries, std::vector<std::string> offered,
                           std::string fallback) {
    Codec<std::int32_t> c;
    c.kind = EditKind::Choice;
    if (offered.empty())
        for (const auto& e : entries) offered.emplace_back(e.text);
    c.choices = std::move(offered);
    if (fallback.empty()) fallback = "<%d>";
    c.format = [entries, fallback](const std::int32_t& v) {
        for (const auto& e : entries)
            if (e.code == v) return std::string(e.text);
        return WithNumber(fallback, v);
    };
    // A text that is none of the choices leaves the value as it is.
    c.parse = [entries](const std::string& text, std::int32_t& v, std::string&) {
        // The loop does not stop at a match, so if two entries share a text the later entry's code
        // wins; this parse always succeeds.
        for (const auto& e : entries)
            if (text == e.text) v = e.code;
        return true;
    };
    return c;
}

// The choices are listed on first, then off; any text other than onText, including empty text,
// parses as false.
Codec<bool> Flag(const char* onText, const char* offText) {
    Codec<bool> c;
    c.kind = EditKind::Choice;
    c.choices = {onText, offText};
    const std::string on = onText, off = offText;
    c.format = [on, off](const bool& v) { return v ? on : off; };
    c.parse = [on](const std::string& text, bool& v, std::string&) {
        v = text == on;
        return true;
    };
    return c;
}

// A heading has no member, so BuildRows gives it a one-blank address and no value.
FeatureRowTable& FeatureRowTable::Heading(std::string caption, RowOptions options) {
    FeatureRow row;
    row.type = FeatureRow::Type::Heading;
    row.caption = std::move(caption);
    row.shown = options.shown;
    row.when = std::move(options.when);
    row.exists = std::move(options.exists);
    return Add(std::move(row));
}

FeatureRowTable& FeatureRowTable::Blank(RowOptions options) {
    FeatureRow row;
    row.type = FeatureRow::Type::Blank;
    row.shown = options.shown;
    row.when = std::move(options.when);
    row.exists = std::move(options.exists);
    return Add(std::move(row));
}

// A read-only row that, outside configuration mode, is shown only when answered(area) holds; show
// produces its text.
FeatureRowTable& FeatureRowTable::Getter(std::string caption, std::function<const void*(CMM_Base&)> field,
                                         std::function<bool(const CMM_Base&)> answered,
                                         std::function<std::string(const CMM_Base&)> show) {
    FeatureRow row;
    row.type = FeatureRow::Type::Value;
    row.caption = std::move(caption);
    row.member = std::move(field);
    row.kind = EditKind::None;
    row.shown = Shown::Answered;
    row.answered = std::move(answered);
    row.show = std::move(show);
    return Add(std::move(row));
}

// Applies only to value rows added before this call; an existing predicate is combined so that
// both must hold, with the new predicate checked first.
FeatureRowTable& FeatureRowTable::EditableOnlyWhen(std::function<bool(const CMM_Base&)> predicate) {
    for (FeatureRow& row : m_rows) {
        if (row.type != FeatureRow::Type::Value) continue;
        if (row.editable)
            row.editable = [own = row.editable, predicate](const CMM_Base& a) { return predicate(a) && own(a); };
        else
            row.editable = predicate;
    }
    return *this;
}

FeatureRowTable& FeatureRowTable::Add(FeatureRow row) {
    m_rows.push_back(std::move(row));
    return *this;
}

namespace {

// The area's fields from one listing of its layout, by the address of their value: the address
// of the declaration that holds in the present state, else of the first one, and the flags of
// the declarations that hold. Building the rows looks up every row in it, so a build runs the
// layout once however many rows the page has.
class FieldListing {
public:
    explicit FieldListing(const CMM_Base& area) {
        const std::vector<MMFieldInfo> infos = area.DescribeDeclarations();
        m_fields.reserve(infos.size());
        for (const MMFieldInfo& info : infos) {
            // try_emplace keeps the first declaration's address while no declaration of that value
            // holds.
            auto [it, added] = m_fields.try_emplace(info.value, Field{info.address, 0, info.holds});
            if (!info.holds) continue;
            // The first declaration that holds replaces the address; later ones that hold update
            // only the flags, so with a second and third holding, the address is the second's and
            // the flags the third's.
            if (!it->second.holds) it->second = Field{info.address, 0, true};
            it->second.flags = info.flags;  // as the last declaration that holds sets them
        }
    }
    // 0 when the layout declares no such field.
    std::uint32_t Address(const void* value) const {
        const auto found = m_fields.find(value);
        return found == m_fields.end() ? 0 : found->second.address;
    }
    unsigned Flags(const void* value) const {
        const auto found = m_fields.find(value);
        return found == m_fields.end() ? 0 : found->second.flags;
    }

private:
    struct Field {
        std::uint32_t address = 0;
        unsigned flags = 0;
        bool holds = false;
    };
    std::unordered_map<const void*, Field> m_fields;
};

// 0 for a row without a member or whose member the layout does not list.
std::uint32_t LayoutAddress(const FeatureRow& decl, CMM_Base& area, const FieldListing& fields) {
    return decl.member ? fields.Address(decl.member(area)) : 0;
}

// A row's own addressFrom (area and state) comes first, then address (state only), then the
// layout's address.
std::uint32_t ShownAddress(const FeatureRow& decl, CMM_Base& area, const PageState& state, const FieldListing& fields) {
    if (decl.addressFrom) return decl.addressFrom(area, state);
    if (decl.address) return decl.address(state);
    return LayoutAddress(decl, area, fields);
}

}  // namespace

std::vector<std::string> FeatureRowTable::AddressFaults(CMM_Base& area, const PageState& state) const {
    const FieldListing fields(area);
    std::vector<std::string> faults;
    for (const FeatureRow& decl : m_rows) {
        // Headings, blanks, rows without a member and otherWord rows are not compared.
        if (decl.type != FeatureRow::Type::Value || !decl.member || decl.otherWord) continue;
        const std::uint32_t shown = ShownAddress(decl, area, state, fields);
        const std::uint32_t field = LayoutAddress(decl, area, fields);
        // A row with its own address on a field of another area the page keeps (a pane over
        // several areas) has nothing here to be compared with.
        const bool ownAddress = decl.address || decl.addressFrom;
        if (field == 0 && ownAddress) continue;
        char text[64];
        if (field == 0)  // it would show 0x0: a member the layout never declares
            std::snprintf(text, sizeof text, ": its field is not in the area's layout");
        else if (shown != field)
            std::snprintf(text, sizeof text, ": shows 0x%08X, its field 0x%08X", shown, field);
        else
            continue;
        // The caption comes from captionFrom when the row has one, trimmed of blanks.
        faults.push_back(TrimmedCaption(decl.captionFrom ? decl.captionFrom(area) : decl.caption) + text);
    }
    return faults;
}

std::vector<ShownRow> FeatureRowTable::BuildRows(CMM_Base& area, const PageState& state,
                                                 bool configurationMode) const {
    const FieldListing fields(area);
    std::vector<ShownRow> out;
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        const FeatureRow& decl = m_rows[i];
        // exists is checked in every mode; outside configuration mode the shown rule also applies,
        // and a missing predicate counts as shown.
        if (decl.exists && !decl.exists(area)) continue;
        bool shown = true;
        if (!configurationMode) {
            switch (decl.shown) {
                case Shown::Always: shown = true; break;
                case Shown::Answered: shown = decl.answered ? decl.answered(area) : true; break;
                case Shown::When: shown = decl.when ? decl.when(area) : true; break;
            }
        }
        if (!shown) continue;
        ShownRow row;
        // The declaration's index lets ShowValue and GatherValues find the declaration again from
        // a shown row.
        row.decl = i;
        row.caption = decl.caption;
        if (decl.type != FeatureRow::Type::Value) {
            // A heading shows one blank as its address, a blank row nothing.
            row.address.assign(decl.type == FeatureRow::Type::Heading ? 1 : 0, ' ');
            out.push_back(std::move(row));
            continue;
        }
        row.value = true;
        row.address = AddressText(ShownAddress(decl, area, state, fields));
        if (decl.captionFrom) row.caption = decl.captionFrom(area);
        // A row whose editable predicate is false right now gets no editor, whatever its declared
        // kind.
        row.kind = decl.editable && !decl.editable(area) ? EditKind::None : decl.kind;
        row.parameter = decl.parameter;
        row.choices = decl.choicesFrom ? decl.choicesFrom(state) : decl.choices;
        row.notify = decl.notify;
        row.secret = decl.secret;
        row.copiedAsMask = decl.inClear;
        // A field the layout flags as mm::Secret is treated as secret unless the row declares
        // inClear.
        if (decl.member && (fields.Flags(decl.member(area)) & mm::Secret) && !decl.inClear) row.secret = true;
        // An editable secret row always gets a plain text editor, whatever its declared kind.
        if (row.secret && row.kind != EditKind::None) row.kind = EditKind::Text;
        out.push_back(std::move(row));
    }
    return out;
}

std::string FeatureRowTable::ShowValue(const ShownRow& row, const CMM_Base& area) const {
    if (!row.value || row.decl >= m_rows.size()) return {};
    const std::string text = m_rows[row.decl].show(area);
    // A secret shows the mask only when its text is non-empty, so an unset secret still shows
    // empty.
    if (row.secret) return text.empty() ? std::string() : std::string(mm::kSecretMask);
    return text;
}

GatherOutcome FeatureRowTable::GatherValues(const std::vector<ShownRow>& rows, const std::vector<CellEdit>& edits,
                                            CMM_Base& area) const {
    // Edits are handled in row order, so the first failing row in display order is reported; rows
    // parsed before it have already been written into the area.
    std::vector<CellEdit> ordered = edits;
    std::sort(ordered.begin(), ordered.end(), [](const CellEdit& a, const CellEdit& b) { return a.row < b.row; });
    GatherOutcome outcome;
    for (const CellEdit& edit : ordered) {
        if (edit.row >= rows.size()) continue;
        const ShownRow& shown = rows[edit.row];
        // Edits of headings, read-only rows or rows out of range are ignored.
        if (!shown.value || shown.kind == EditKind::None || shown.decl >= m_rows.size()) continue;
        const FeatureRow& decl = m_rows[shown.decl];
        std::string reason, pending;
        if (!decl.parse(area, edit.text, reason, pending)) {
            outcome.ok = false;
            outcome.caption = TrimmedCaption(decl.caption);
            outcome.reason = reason;
            return outcome;
        }
        // A typed value is the user's: a write sends it whether or not the read got the field.
        if (decl.member) area.MarkAnswered(decl.member(area));
        // A host name waiting to be resolved is kept with its row and caption for ResolveNames.
        if (!pending.empty()) outcome.names.push_back({shown.decl, pending, TrimmedCaption(decl.caption)});
    }
    return outcome;
}

// Lists the editable fields the read did not answer, grouped under headings: if no field of a
// heading's section was answered, only the heading is listed; otherwise each unanswered caption
// is. With A and B unanswered under "Network", the list gets "Network"; with only B unanswered, it
// gets "B".
std::vector<std::string> FeatureRowTable::NotAnswered(const CMM_Base& area) const {
    std::vector<std::string> names;
    std::string heading;
    std::vector<std::string> unanswered;
    bool anyAnswered = false;
    const auto close = [&] {
        // Rows before the first heading have an empty heading, so they are always listed one by
        // one.
        if (!unanswered.empty() && !anyAnswered && !heading.empty()) names.push_back(heading);
        else names.insert(names.end(), unanswered.begin(), unanswered.end());
        unanswered.clear();
        anyAnswered = false;
    };
    for (const FeatureRow& row : m_rows) {
        if (row.exists && !row.exists(area)) continue;
        if (row.type == FeatureRow::Type::Heading) {
            close();
            heading = TrimmedCaption(row.caption);
            continue;
        }
        // Only rows that track answering and can parse take part; read-only rows are skipped next.
        if (row.type != FeatureRow::Type::Value || !row.answered || !row.parse) continue;
        if (row.kind == EditKind::None || (row.editable && !row.editable(area))) continue;
        if (row.answered(area)) anyAnswered = true;
        else unanswered.push_back(TrimmedCaption(row.caption));
    }
    close();
    return names;
}

// Resolves the names in order; the first that fails, or resolves to 0, or whose row has no
// setResolved, returns a refusal with its caption, leaving the earlier names already set in the
// area. nullopt means every name was set.
std::optional<GatherOutcome> FeatureRowTable::ResolveNames(const std::vector<PendingName>& names, CMM_Base& area,
                                                           platform::HostResolver& resolver) const {
    for (const PendingName& name : names) {
        const auto address = TryResolveHost(name.name, resolver);
        if (!address || *address == 0 || name.decl >= m_rows.size() || !m_rows[name.decl].setResolved) {
            GatherOutcome refused;
            refused.ok = false;
            refused.caption = name.caption;
            refused.reason = kDoesNotResolve;
            return refused;
        }
        m_rows[name.decl].setResolved(area, *address);
    }
    return std::nullopt;
}

}  // namespace feature
