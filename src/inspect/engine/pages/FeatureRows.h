#pragma once
// The rows of a feature page as data. A page is a table of row declarations, as an area class is
// a table of field declarations (memmap/areas/README.md): headings, blank rows and value rows,
// each value row bound to one MMValue<T> of the page's working area and carrying its caption,
// address, codec (how the value is shown and read back), when it is shown, and its flags.
//
// The table drives the three list operations of every page:
//   BuildRows     which declared rows the list shows, with their address text, caption, edit
//                 kind, parameter and choices (pane mode: a value row is shown when its rule
//                 holds for the last read; configuration mode: every row);
//   ShowValue     the Value text of one shown row from the working area;
//   GatherValues  parses the edited rows back into a copy of the working area. Rows the user did
//                 not touch are not parsed, so hidden rows and values outside the choices go
//                 back exactly as read. One bad text refuses the whole gather with the row's
//                 caption and the reason.
//
// No Qt here: texts are 8-bit bytes (the list shows them as Latin-1); a text from the device
// is cut at its first zero and non-printable bytes read "?".

#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "memmap/areas/CMM_Base.h"
#include "storage/TagTextCheck.h"

namespace platform {
class HostResolver;
}

namespace feature {

// The list's edit kinds (TlvHorizontalListControl).
enum class EditKind : int { None = 0, Text = 1, Hex = 2, Binary = 3, Ip = 4, Dropdown = 5, HexDropdown = 6, Choice = 7 };

// Reasons a typed value is refused.
inline constexpr const char* kNotANumber = "not a number";
inline constexpr const char* kOutOfRange = "out of range";
inline constexpr const char* kTooLong = "too long";
inline constexpr const char* kDoesNotResolve = "does not resolve";
inline constexpr const char* kNotLatin1 = "has characters that the device cannot hold";

// What a page's addresses and predicates may depend on besides the area: the instance index of
// an indexed page and the module position of a module page.
struct PageState {
    int index = -1;
    int module = 0;
};

// How one value type is shown and read back. parse returns false with the reason; a resolvable
// address text that is no dotted address sets pendingName instead (resolved in the write job).
template <class T>
struct Codec {
    EditKind kind = EditKind::Text;
    int parameter = -1;  // text editor: maximum length
    std::vector<std::string> choices;
    std::function<std::string(const T&)> format;
    std::function<bool(const std::string& text, T& value, std::string& reason)> parse;
    bool resolvable = false;
};

// The codecs, written once.
Codec<std::int32_t> Decimal();                // "%d"
// "%d" of a count or a time that cannot be negative (0 .. INT32_MAX): a negative text would
// write a word the device takes for another meaning (0xFFFFFFFF: not available).
Codec<std::int32_t> NonNegative();
// "%d" of a number that names an element of a table (an index from min to max).
Codec<std::int32_t> DecimalIn(std::int32_t min, std::int32_t max);
Codec<std::uint32_t> Unsigned();              // "%u"
Codec<std::uint32_t> Hex32();                 // "0x %8.8X"
Codec<std::int32_t> HexInt32();               // "0x %8.8X" of a signed word (addresses kept as int32)
Codec<std::uint64_t> Hex64();                 // "0x %8.8X  %8.8X", high word first
Codec<float> Float(int decimals = 6);         // "%f" (6) or "%0.3f" (3); finite values only
Codec<std::uint32_t> Ipv4();                  // dotted text in the IP address editor
Codec<std::uint32_t> Ipv4OrHostName(int width = 255);  // text editor: dotted, or a name resolved in the job
Codec<std::string> Text(int width);           // at most width bytes
// A text the tag database keeps in a field of that kind: also refuses what the field cannot hold.
Codec<std::string> Text(int width, tagtext::Field field);

// A choice list: the codes with their texts in display order, the texts the editor offers (all
// of them when empty), and the text of a value without one ("Out of range - %d"; empty: "<%d>").
template <class T>
struct ChoiceEntry {
    T code;
    const char* text;
};
Codec<std::int32_t> Choice(std::vector<ChoiceEntry<std::int32_t>> entries, std::vector<std::string> offered = {},
                           std::string fallback = "Out of range - %d");
// A 32-bit flag shown as one of two texts: on when non-zero.
Codec<bool> Flag(const char* onText, const char* offText);

// The entries of a list of code-and-text records (the settings tables of the model: an array
// or a span of them).
template <class Records>
std::vector<ChoiceEntry<std::int32_t>> Entries(const Records& records) {
    std::vector<ChoiceEntry<std::int32_t>> out;
    for (const auto& r : records) out.push_back({static_cast<std::int32_t>(r.code), r.text});
    return out;
}

// A 32-bit codec over a narrower integer (a byte the device keeps): shown and parsed as the
// 32-bit value; a parsed value outside T is refused.
template <class T>
Codec<T> Narrowed(Codec<std::int32_t> wide) {
    Codec<T> c;
    c.kind = wide.kind;
    c.parameter = wide.parameter;
    c.choices = std::move(wide.choices);
    c.format = [format = std::move(wide.format)](const T& v) { return format(static_cast<std::int32_t>(v)); };
    c.parse = [parse = std::move(wide.parse)](const std::string& text, T& v, std::string& reason) {
        std::int32_t value = static_cast<std::int32_t>(v);
        if (!parse(text, value, reason)) return false;
        if (value < static_cast<std::int32_t>(std::numeric_limits<T>::min()) ||
            value > static_cast<std::int32_t>(std::numeric_limits<T>::max())) {
            reason = kOutOfRange;
            return false;
        }
        v = static_cast<T>(value);
        return true;
    };
    return c;
}

// Formatting helpers the codecs share.
std::string FormatDecimal(std::int64_t value);
// The fallback text with its "%d" replaced by the number (the text is never a printf format).
std::string WithNumber(const std::string& text, std::int64_t value);
// A device text as the list shows it: up to the first zero, non-printable bytes as '?'.
std::string DeviceText(const std::string& bytes);
// The caption without leading and trailing blanks.
std::string TrimmedCaption(const std::string& caption);
// A value text without the figure shown after it: up to its ">>" marker, trailing blanks dropped.
std::string WithoutFigure(const std::string& text);
// The address column's text: "0xFFFF %4.4X %4.4X".
std::string AddressText(std::uint32_t address);

// When a row is shown in pane mode.
enum class Shown { Always, Answered, When };

struct FeatureRow {
    enum class Type { Heading, Blank, Value };
    Type type = Type::Value;
    std::string caption;
    // Null: the address of the bound field as the area's Layout declares it (for an indexed
    // area, in the record of the instance the area is set to).
    std::function<std::uint32_t(const PageState&)> address;
    // The row shows a word other than its field's own (a watched address, a word the value is
    // derived from): its explicit address is not its field's.
    bool otherWord = false;
    EditKind kind = EditKind::None;
    int parameter = -1;
    std::vector<std::string> choices;
    Shown shown = Shown::Answered;
    std::function<bool(const CMM_Base&)> when;      // Shown::When
    std::function<bool(const CMM_Base&)> exists;    // null: the row exists; else in both modes
    std::function<bool(const CMM_Base&)> editable;  // null: editable by its kind
    bool secret = false;
    bool inClear = false;  // shown in clear although the area declares the field secret
    bool notify = false;
    bool fullAddressAtOnce = true;
    // Rows whose address, caption or choices follow the area or the number on show; they
    // replace address, caption and choices when set.
    std::function<std::uint32_t(const CMM_Base&, const PageState&)> addressFrom;
    std::function<std::string(const CMM_Base&)> captionFrom;
    std::function<std::vector<std::string>(const PageState&)> choicesFrom;

    // --- bound value (value rows)
    std::function<const void*(CMM_Base&)> member;  // the MMValue's value, to find its field flags
    std::function<bool(const CMM_Base&)> answered;
    std::function<std::string(const CMM_Base&)> show;
    std::function<bool(CMM_Base&, const std::string&, std::string& reason, std::string& pendingName)> parse;
    std::function<void(CMM_Base&, std::uint32_t)> setResolved;  // resolvable address rows
};

// Per-row options of a declaration: Answered() (the default), Always() or ShownWhen(predicate),
// then any of .ExistsWhen(predicate) (both modes), .EditableWhen(predicate), .ReadOnly(), .Secret(), .InClear(), .Notify(), and
// .AddressFrom(f), .CaptionFrom(f), .ChoicesFrom(f) for rows that follow the area or the number,
// .Figure(f) for a figure shown after the value.
struct RowOptions {
    Shown shown = Shown::Answered;
    std::function<bool(const CMM_Base&)> when;
    std::function<bool(const CMM_Base&)> exists;
    std::function<bool(const CMM_Base&)> editable;
    bool secret = false;  // besides fields declared mm::Secret
    bool inClear = false;  // a field declared mm::Secret that names its row (SNMP communities)
    bool notify = false;
    bool readOnly = false;  // shown with kind 0 whatever the codec's kind
    std::function<std::uint32_t(const CMM_Base&, const PageState&)> addressFrom;
    bool otherWord = false;
    std::function<std::string(const CMM_Base&)> captionFrom;
    std::function<std::vector<std::string>(const PageState&)> choicesFrom;
    std::function<std::string(const CMM_Base&)> figure;

    // The row exists only while the predicate holds, in configuration mode as in a pane (rows
    // that follow a layout or a selection of the object); the shown rule applies on top in a pane.
    RowOptions& ExistsWhen(std::function<bool(const CMM_Base&)> predicate) {
        exists = std::move(predicate);
        return *this;
    }
    RowOptions& EditableWhen(std::function<bool(const CMM_Base&)> predicate) {
        editable = std::move(predicate);
        return *this;
    }
    RowOptions& ReadOnly() {
        readOnly = true;
        return *this;
    }
    RowOptions& Secret() {
        secret = true;
        return *this;
    }
    RowOptions& Notify() {
        notify = true;
        return *this;
    }
    // Shown and edited in clear although the area declares it secret: only for values that
    // identify their row (the SNMP community strings); they still never reach a log or report.
    RowOptions& InClear() {
        inClear = true;
        return *this;
    }
    // The address from the area (a record size it learnt, a watched address it holds).
    RowOptions& AddressFrom(std::function<std::uint32_t(const CMM_Base&, const PageState&)> address) {
        addressFrom = std::move(address);
        return *this;
    }
    // The row's address is a word other than its field's own (a watched address, the word the
    // value is derived from): the one case in which the address does not come from the field.
    RowOptions& OtherWord() {
        otherWord = true;
        return *this;
    }
    // The Description text from the area, taken whenever the rows are built.
    RowOptions& CaptionFrom(std::function<std::string(const CMM_Base&)> caption) {
        captionFrom = std::move(caption);
        return *this;
    }
    // The choices (suggestions of a drop-down) for the number on show.
    RowOptions& ChoicesFrom(std::function<std::vector<std::string>(const PageState&)> choices) {
        choicesFrom = std::move(choices);
        return *this;
    }
    // A figure the area gives, shown after the value ("   >> 200.0 kHz <<"); a text taken back
    // is read up to its ">>" marker, as the list's editor opens on it.
    RowOptions& Figure(std::function<std::string(const CMM_Base&)> f) {
        figure = std::move(f);
        return *this;
    }
};
inline RowOptions Answered() { return {}; }
inline RowOptions Always() {
    RowOptions options;
    options.shown = Shown::Always;
    return options;
}
inline RowOptions ShownWhen(std::function<bool(const CMM_Base&)> predicate) {
    RowOptions options;
    options.shown = Shown::When;
    options.when = std::move(predicate);
    return options;
}

// A row the list shows: the declaration it comes from and what BuildRows inserted.
struct ShownRow {
    std::size_t decl = 0;
    std::string address;  // the Address column
    std::string caption;
    EditKind kind = EditKind::None;
    int parameter = -1;
    std::vector<std::string> choices;
    bool secret = false;
    bool copiedAsMask = false;  // a secret shown in clear (InClear): Copy gives the mask
    bool notify = false;
    bool value = false;  // a value row (not a heading or blank)
};

// One edited cell handed to GatherValues: the shown row's position and the text.
struct CellEdit {
    std::size_t row = 0;
    std::string text;
};

// A name typed in an address row, resolved in the write job before anything is sent.
struct PendingName {
    std::size_t decl = 0;
    std::string name;
    std::string caption;
};

struct GatherOutcome {
    bool ok = true;
    std::string caption;  // refused row, without its blanks
    std::string reason;
    std::vector<PendingName> names;
};

class FeatureRowTable {
public:
    FeatureRowTable& Heading(std::string caption, RowOptions options = Always());
    FeatureRowTable& Blank(RowOptions options = Always());
    FeatureRowTable& Add(FeatureRow row);
    // A read-only row whose text a getter of the area gives (a text over several fields), at
    // the address the area's Layout declares for field (the value of the field the text starts
    // with); answered decides when a pane shows it.
    FeatureRowTable& Getter(std::string caption, std::function<const void*(CMM_Base&)> field,
                            std::function<bool(const CMM_Base&)> answered,
                            std::function<std::string(const CMM_Base&)> show);

    // A value row on a member (pointer to member, or a callable giving MMValue<T>& of an Area&),
    // at the address the area's Layout declares for it.
    template <class Area, class T, class Access>
    FeatureRowTable& Value(std::string caption, Access access, Codec<T> codec, RowOptions options = {}) {
        return Value<Area, T>(std::move(caption), std::function<std::uint32_t(const PageState&)>(), std::move(access),
                              std::move(codec), std::move(options));
    }
    // The same at an address of its own, a function of the number on show: only for a pane over
    // several areas whose own layout declares none of the fields (the PID loop pane); rows of an
    // indexed area take the record of the number on show from the area's layout. It must be the
    // field's own (AddressFaults checks it where the area declares the field) unless the options
    // say OtherWord.
    template <class Area, class T, class Access>
    FeatureRowTable& Value(std::string caption, std::function<std::uint32_t(const PageState&)> address,
                           Access access, Codec<T> codec, RowOptions options = {});
    // A row shown at a word other than its field's own (OtherWord).
    template <class Area, class T, class Access>
    FeatureRowTable& ValueAtOtherWord(std::string caption, std::uint32_t address, Access access, Codec<T> codec,
                                      RowOptions options = {}) {
        return Value<Area, T>(
            std::move(caption), [address](const PageState&) { return address; }, std::move(access), std::move(codec),
            std::move(options.OtherWord()));
    }

    // Every value row declared so far is editable only while predicate holds, besides its own
    // rule (the rows of a module position that holds no module of the page's kind).
    FeatureRowTable& EditableOnlyWhen(std::function<bool(const CMM_Base&)> predicate);

    const std::vector<FeatureRow>& Rows() const { return m_rows; }
    std::size_t Size() const { return m_rows.size(); }

    // The rows the list shows for this area, in declaration order.
    std::vector<ShownRow> BuildRows(CMM_Base& area, const PageState& state, bool configurationMode) const;
    // The value rows whose shown address is not the address the area's Layout declares for
    // their field ("caption: shows 0x..., its field 0x..."); rows marked OtherWord, rows without
    // a field, and rows with their own address on a field the area does not declare left out.
    std::vector<std::string> AddressFaults(CMM_Base& area, const PageState& state) const;
    // The Value text of a shown row; a secret shows mm::kSecretMask (empty when empty).
    std::string ShowValue(const ShownRow& row, const CMM_Base& area) const;
    // Parses the edited cells into area (a copy of the working area), in row order. Stops at
    // the first refusal; area may then hold the rows parsed before it.
    GatherOutcome GatherValues(const std::vector<ShownRow>& rows, const std::vector<CellEdit>& edits,
                               CMM_Base& area) const;
    // What a write of area leaves out because the last read did not get it (and nobody typed
    // it): the editable value rows that exist and are not answered, by the heading they stand
    // under when none of its rows was answered, else by their captions (without blanks).
    std::vector<std::string> NotAnswered(const CMM_Base& area) const;
    // Resolves the names GatherValues left (in the job, before any write). nullopt when all
    // resolved; else the refusal (caption and kDoesNotResolve).
    std::optional<GatherOutcome> ResolveNames(const std::vector<PendingName>& names, CMM_Base& area,
                                              platform::HostResolver& resolver) const;

private:
    std::vector<FeatureRow> m_rows;
};

template <class Area, class T, class Access>
FeatureRowTable& FeatureRowTable::Value(std::string caption, std::function<std::uint32_t(const PageState&)> address,
                                        Access access, Codec<T> codec, RowOptions options) {
    auto value = [access](CMM_Base& a) -> MMValue<T>& { return std::invoke(access, static_cast<Area&>(a)); };
    auto constValue = [value](const CMM_Base& a) -> const MMValue<T>& { return value(const_cast<CMM_Base&>(a)); };
    FeatureRow row;
    row.type = FeatureRow::Type::Value;
    row.caption = std::move(caption);
    row.address = std::move(address);
    row.kind = options.readOnly ? EditKind::None : codec.kind;
    row.parameter = codec.parameter;
    row.choices = codec.choices;
    row.shown = options.shown;
    row.when = std::move(options.when);
    row.exists = std::move(options.exists);
    row.editable = std::move(options.editable);
    row.secret = options.secret;
    row.inClear = options.inClear;
    row.notify = options.notify;
    row.addressFrom = std::move(options.addressFrom);
    row.otherWord = options.otherWord;
    row.captionFrom = std::move(options.captionFrom);
    row.choicesFrom = std::move(options.choicesFrom);
    row.member = [value](CMM_Base& a) -> const void* { return &value(a).value; };
    row.answered = [constValue](const CMM_Base& a) { return constValue(a).valid; };
    row.show = [constValue, format = codec.format, figure = options.figure](const CMM_Base& a) {
        return figure ? format(constValue(a).value) + figure(a) : format(constValue(a).value);
    };
    row.parse = [value, parse = codec.parse, resolvable = codec.resolvable, figured = bool(options.figure)](
                    CMM_Base& a, const std::string& text, std::string& reason, std::string& pendingName) {
        T parsed = value(a).value;
        if (!parse(figured ? WithoutFigure(text) : text, parsed, reason)) {
            // A resolvable address row takes a name as pending, not as a refusal.
            if (resolvable && reason.empty()) {
                pendingName = text;
                return true;
            }
            return false;
        }
        value(a).value = parsed;
        return true;
    };
    if constexpr (std::is_same_v<T, std::uint32_t>) {
        if (codec.resolvable) row.setResolved = [value](CMM_Base& a, std::uint32_t ip) { value(a).value = ip; };
    }
    return Add(std::move(row));
}

}  // namespace feature
