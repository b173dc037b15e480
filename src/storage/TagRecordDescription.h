#pragma once
// A record of the tag database file described once, as data: its keyword, the store array its
// objects live in, its index rule and, field by field, how the value is written and read, which
// model value it maps to, whether it may be absent (and what it then takes) and whether it is a
// secret. The writer, the reader and the tests all run from that one description, the way the
// area classes run Read, Write, Clear and Compare from their field tables.
//
//   using F = TagField<TlvModbusObject>;
//   constexpr TagWords kFloatOrder{kBigEndianWords, "Word Swapped", 1, TagCase::Exact};
//   constexpr F kModbusFields[] = {
//       F::Words(kFloatOrder, [](auto& o) { return TagFieldSlot(o.GetArea().floatFormat); }),
//   };
//   const TagRecordDescription<TlvModbusObject> kModbusRecord{"MODBUS", kModbusFields};
//
// A record whose object has an index (feature objects with an index range, scratch-pad elements)
// carries it as its second field; the object's constructor applies its own rule (an index out of
// range becomes 0), and a record with an index limit refuses an index outside 0..limit instead.
// One line is one new object appended to the store array; a second line for the same unit (and
// the same index) still adds one, with a warning. Records with rules of their own add a hook.

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <type_traits>

#include "model/CVNXStorage.h"
#include "model/TlvIoUnit.h"
#include "model/TlvOwningArray.h"
#include "storage/TagFieldSlot.h"
#include "storage/TagFileModel.h"
#include "storage/TagLineFields.h"
#include "storage/TagReadContext.h"
#include "storage/TagValueCodec.h"
#include "storage/TagWriteContext.h"

// How a field is written and read.
enum class TagEncoding : std::uint8_t {
    Int,       // "%d"/"%ld"; atoi
    Int64,     // "%I64d"; signed 64-bit decimal, a word reads 0
    Hex,       // "0x%X"; the hexadecimal rule (decimal without a lower-case 'x')
    Hex8,      // "0x%8.8X"; the hexadecimal rule
    Mask64,    // two fields "0x%8.8X", high word first; each by the hexadecimal rule
    Fixed,     // "%f" (six decimals); atof
    Text,      // the text, " " when empty; a comma or line break fails the save; " " reads empty
    Words,     // one word of a table (TagWords)
    Ipv4,      // dotted decimal; anything else reads as 0.0.0.0 with a warning (ReadTagAddress)
    HexBytes,  // four bytes as eight upper-case hexadecimal digits; read pair by pair
};

enum class TagCase : std::uint8_t { Exact, Ignore };
enum class TagTrim : std::uint8_t { None, Leading, Trailing };

// What a field takes when the line ends before it.
enum class TagAbsent : std::uint8_t {
    Fails,      // the record fails
    Default,    // the field's default
    KeepsArea,  // the value the new object starts with
};

struct TagWord {
    std::int64_t value;
    std::string_view word;
};

// The words of a field: a value that one of them names is written as that word, any other value
// as otherWord; a token that matches a word (exactly or ignoring letter case) reads as its value,
// any other token as otherValue, with the warning when there is one.
struct TagWords {
    std::span<const TagWord> words;
    std::string_view otherWord;
    std::int64_t otherValue = 0;
    TagCase match = TagCase::Exact;
    const TagMessage* unknownWarning = nullptr;

    std::string_view WordOf(std::int64_t value) const;
    // The value of the token; known is false when no word matched.
    std::int64_t ValueOf(std::string_view token, bool& known) const;
};

// The part of a field that does not depend on the object's class.
struct TagFieldCore {
    TagEncoding encoding = TagEncoding::Int;
    std::string_view name;  // names the field when a save fails (texts) or an address reads as 0
    const TagWords* words = nullptr;
    TagTrim trim = TagTrim::None;
    TagAbsent absent = TagAbsent::Fails;
    std::int64_t defaultInt = 0;
    double defaultFloat = 0;
    bool forced = false;         // the token is read and not used: the value takes the default
    bool secret = false;         // shown as the fixed mask in the import report
    bool blankWhenZero = false;  // Ipv4: 0 is written " ", and " " reads as 0
    bool omittedWhenDefault = false;  // a record's last field, left off while it writes as its default

    constexpr int Tokens() const { return encoding == TagEncoding::Mask64 ? 2 : 1; }
};

// A field of the encoding (and words), for the kinds of a record read by hand.
constexpr TagFieldCore TagFieldOfKind(TagEncoding encoding, const TagWords* words = nullptr) {
    TagFieldCore field;
    field.encoding = encoding;
    field.words = words;
    return field;
}

enum class TagFieldRead : std::uint8_t { Read, Missing };

// The kinds of the fields of a record that is read by hand: the list stands for the fields
// from firstField on; the record's lines have requiredFields to allFields fields.
class TagFieldList final : public TagLineFields {
public:
    constexpr TagFieldList(std::span<const TagFieldCore> fields, int requiredFields, int allFields, int firstField = 2)
        : m_fields(fields), m_requiredFields(requiredFields), m_allFields(allFields), m_firstField(firstField) {}
    const TagFieldCore* FieldAt(int n) const override {
        const int i = n - m_firstField;
        return i >= 0 && i < static_cast<int>(m_fields.size()) ? &m_fields[static_cast<std::size_t>(i)] : nullptr;
    }
    int RequiredFields() const override { return m_requiredFields; }
    int AllFields() const override { return m_allFields; }
    // The field after the list: where the record's free texts begin.
    constexpr int End() const { return m_firstField + static_cast<int>(m_fields.size()); }

private:
    std::span<const TagFieldCore> m_fields;
    int m_requiredFields;
    int m_allFields;
    int m_firstField;
};

// Writes one field of the line from the slot.
void WriteTagField(TagLine& line, const TagFieldCore& field, const TagFieldSlot& slot);
// Reads one field of the line into the slot (a missing field that may be absent takes its
// default).
TagFieldRead ReadTagField(TagReadContext& context, const TagFieldCore& field, const TagFieldSlot& slot);

template <class Object>
struct TagField : TagFieldCore {
    using SlotOf = TagFieldSlot (*)(Object&);
    using Getter = std::int64_t (*)(const Object&);
    using Setter = void (*)(Object&, std::int64_t);

    // The model value: a slot, or (for values the object computes) a getter and a setter.
    SlotOf slot = nullptr;
    Getter get = nullptr;
    Setter set = nullptr;

    static constexpr TagField Make(TagEncoding encoding, SlotOf slot) {
        TagField f;
        f.encoding = encoding;
        f.slot = slot;
        return f;
    }
    static constexpr TagField Int(SlotOf s) { return Make(TagEncoding::Int, s); }
    static constexpr TagField Int64(SlotOf s) { return Make(TagEncoding::Int64, s); }
    static constexpr TagField Hex(SlotOf s) { return Make(TagEncoding::Hex, s); }
    static constexpr TagField Hex8(SlotOf s) { return Make(TagEncoding::Hex8, s); }
    static constexpr TagField Mask64(SlotOf s) { return Make(TagEncoding::Mask64, s); }
    static constexpr TagField Fixed(SlotOf s) { return Make(TagEncoding::Fixed, s); }
    // An address field; its name goes into the warning about a text that is no dotted address.
    static constexpr TagField Ipv4(std::string_view name, SlotOf s) {
        TagField f = Make(TagEncoding::Ipv4, s);
        f.name = name;
        return f;
    }
    static constexpr TagField HexBytes(SlotOf s) { return Make(TagEncoding::HexBytes, s); }
    static constexpr TagField Text(std::string_view name, SlotOf s, TagTrim trim = TagTrim::None) {
        TagField f = Make(TagEncoding::Text, s);
        f.name = name;
        f.trim = trim;
        return f;
    }
    static constexpr TagField Words(const TagWords& words, SlotOf s, TagTrim trim = TagTrim::None) {
        TagField f = Make(TagEncoding::Words, s);
        f.words = &words;
        f.trim = trim;
        return f;
    }
    // A whole number the object computes (written "%d", read with atoi).
    static constexpr TagField Computed(Getter get, Setter set) {
        TagField f;
        f.get = get;
        f.set = set;
        return f;
    }

    // May be absent: then takes this value (a text takes "").
    constexpr TagField Optional(std::int64_t value) const {
        TagField f = *this;
        f.absent = TagAbsent::Default;
        f.defaultInt = value;
        f.defaultFloat = static_cast<double>(value);
        return f;
    }
    constexpr TagField OptionalFloat(double value) const {
        TagField f = *this;
        f.absent = TagAbsent::Default;
        f.defaultFloat = value;
        return f;
    }
    // A last field added to a record: left off the line while it would be written as its
    // default, so files that never use it stay as they were written before it existed.
    constexpr TagField OptionalOmittedWhenDefault(std::int64_t value) const {
        TagField f = Optional(value);
        f.omittedWhenDefault = true;
        return f;
    }
    // May be absent: then keeps the value the new object starts with.
    constexpr TagField OptionalKeepingArea() const {
        TagField f = *this;
        f.absent = TagAbsent::KeepsArea;
        return f;
    }
    // Read and not used: the value always takes this one.
    constexpr TagField ForcedTo(std::int64_t value) const {
        TagField f = *this;
        f.forced = true;
        f.defaultInt = value;
        f.defaultFloat = static_cast<double>(value);
        return f;
    }
    constexpr TagField Secret() const {
        TagField f = *this;
        f.secret = true;
        return f;
    }
    constexpr TagField Trimmed(TagTrim trim) const {
        TagField f = *this;
        f.trim = trim;
        return f;
    }
    constexpr TagField BlankWhenZero() const {
        TagField f = *this;
        f.blankWhenZero = true;
        return f;
    }
};

// A described record as the keyword table sees it.
class TagRecordKind : public TagLineFields {
public:
    constexpr explicit TagRecordKind(std::string_view keyword) : m_keyword(keyword) {}
    std::string_view Keyword() const noexcept { return m_keyword; }

    virtual TagOutcome Read(TagReadContext& context) const = 0;
    // One line per object of the unit, in array order.
    virtual void WriteUnit(TagWriteContext& context, const TlvIoUnit& unit) const = 0;
    // Where the secrets stand in a line (for the import report's masking).
    virtual TagSecretLayout Secrets() const = 0;
    // Bit n set: field n (the keyword is field 1) is a secret.
    std::uint64_t SecretFields() const { return Secrets().fields; }

protected:
    ~TagRecordKind() = default;

private:
    std::string_view m_keyword;
};

// Word pairs many records share: "Enabled"/"Disabled" and "Yes"/"No", the first word giving 1
// (exactly, or in any letter case), any other token 0.
extern const TagWords kTagEnabledWords;
extern const TagWords kTagEnabledWordsAnyCase;
extern const TagWords kTagYesWords;
extern const TagWords kTagYesWordsAnyCase;

// The messages every described record may give.
extern const TagMessage kTagIndexOutOfRange;
extern const TagMessage kTagRecordRepeated;

template <class Object>
struct TagRecordOptions {
    // Indexed records: refuse an index outside 0..indexLimit ("The index is out of range");
    // -1: the object's constructor keeps the index in its range.
    int indexLimit = -1;
    // Objects that keep their count (the expanded and old digital events): the count the
    // reader creates them with.
    int count = 0;
    // The line is ignored unless the data set holds the current unit.
    bool needsUnitInStore = false;
    // Rules of the record's own, run on the new object after its fields were read.
    void (*afterRead)(Object& object) = nullptr;
};

template <class Object>
class TagRecordDescription final : public TagRecordKind {
public:
    // Objects constructed from (owner, index, count), (owner, index) or (owner).
    static constexpr bool kCounted = std::is_constructible_v<Object, int, int, int>;
    static constexpr bool kIndexed = kCounted || std::is_constructible_v<Object, int, int>;

    constexpr TagRecordDescription(std::string_view keyword, std::span<const TagField<Object>> fields,
                                   TagRecordOptions<Object> options = {})
        : TagRecordKind(keyword), m_fields(fields), m_options(options) {}

    std::span<const TagField<Object>> Fields() const noexcept { return m_fields; }

    const TagFieldCore* FieldAt(int n) const override {
        static constexpr TagFieldCore kIndex{};  // "%d", atoi
        int number = 2;
        if constexpr (kIndexed) {
            if (n == number) return &kIndex;
            ++number;
        }
        for (const TagField<Object>& field : m_fields) {
            number += field.Tokens();
            if (n < number) return &field;
        }
        return nullptr;
    }
    int RequiredFields() const override { return CountFields(true); }
    int AllFields() const override { return CountFields(false); }
    const TagRecordOptions<Object>& Options() const noexcept { return m_options; }

    // A new object of the unit, as the reader makes it.
    std::unique_ptr<Object> Make(int unitId, int index) const {
        if constexpr (kCounted)
            return std::make_unique<Object>(unitId, index, m_options.count);
        else if constexpr (kIndexed)
            return std::make_unique<Object>(unitId, index);
        else
            return std::make_unique<Object>(unitId);
    }
    static int IndexOf(const Object& object) {
        if constexpr (requires { object.GetIndex(); })
            return object.GetIndex();
        else if constexpr (requires { object.index; })
            return object.index;
        else
            return -1;
    }
    static TlvOwningArray<Object>& Array(CVNXStorage& storage) { return storage.Objects<Object>(); }

    // The field's value written into line / read from the context.
    static void WriteField(TagLine& line, const TagField<Object>& field, const Object& object) {
        if (field.omittedWhenDefault && WritesAsDefault(field, object)) return;
        if (field.slot) {
            WriteTagField(line, field, field.slot(const_cast<Object&>(object)));  // the slot is only read
        } else {
            std::int64_t value = field.get(object);
            WriteTagField(line, field, TagFieldSlot(value));
        }
    }
    static bool WritesAsDefault(const TagField<Object>& field, const Object& object) {
        const std::int64_t value = field.slot ? field.slot(const_cast<Object&>(object)).GetInt() : field.get(object);
        if (field.encoding == TagEncoding::Words)
            return field.words->WordOf(value) == field.words->WordOf(field.defaultInt);
        return value == field.defaultInt;
    }
    static TagFieldRead ReadField(TagReadContext& context, const TagField<Object>& field, Object& object) {
        if (field.slot) return ReadTagField(context, field, field.slot(object));
        std::int64_t value = field.get(object);
        const TagFieldRead result = ReadTagField(context, field, TagFieldSlot(value));
        if (result == TagFieldRead::Read) field.set(object, value);
        return result;
    }

    TagOutcome Read(TagReadContext& context) const override {
        const int unitId = context.State().currentUnitId;
        if (unitId == -1) return TagOutcome::Ignored;
        if (m_options.needsUnitInStore && !context.UnitInStore(unitId)) return TagOutcome::Ignored;
        int index = -1;
        if constexpr (kIndexed) {
            std::string_view token;
            if (!context.Next(token)) return TagOutcome::Failed;
            index = tagvalue::ReadInt(token);
            if (m_options.indexLimit >= 0 && (index < 0 || index > m_options.indexLimit)) {
                context.Error(kTagIndexOutOfRange, token);
                return TagOutcome::Refused;
            }
        }
        std::unique_ptr<Object> object = Make(unitId, index);
        for (const TagField<Object>& field : m_fields) {
            const TagFieldRead result = ReadField(context, field, *object);
            if (result == TagFieldRead::Missing) return TagOutcome::Failed;
        }
        if (m_options.afterRead) m_options.afterRead(*object);
        if (!context.FirstOfItsKind(this, unitId, IndexOf(*object))) context.Warning(kTagRecordRepeated, "");
        Array(*context.Model().storage).Add(std::move(object));
        return TagOutcome::Stored;
    }

    void WriteUnit(TagWriteContext& context, const TlvIoUnit& unit) const override {
        const TlvOwningArray<Object>& array = Array(*context.Model().storage);
        for (const int i : context.EntriesOfUnit(array, unit.GetId())) {
            if (context.Failed()) return;
            const Object& object = *array.GetAt(i);
            TagLine line(context, Keyword(), "I/O unit", unit.GetName().view());
            if constexpr (kIndexed) line.Int(IndexOf(object));
            for (const TagField<Object>& field : m_fields) WriteField(line, field, object);
        }
    }

    // The free texts begin at the first text or secret field.
    TagSecretLayout Secrets() const override {
        TagSecretLayout secrets;
        secrets.kinds = this;
        secrets.firstText = 0;
        int number = kIndexed ? 3 : 2;
        for (const TagField<Object>& field : m_fields) {
            if (secrets.firstText == 0 && (field.secret || field.encoding == TagEncoding::Text)) secrets.firstText = number;
            for (int t = 0; t < field.Tokens(); ++t, ++number)
                if (field.secret && number < 64) secrets.fields |= std::uint64_t{1} << number;
        }
        if (secrets.firstText == 0) secrets.firstText = number;
        return secrets;
    }

private:
    // The fields of a line up to its last required one, or up to its last one.
    int CountFields(bool requiredOnly) const {
        int number = kIndexed ? 2 : 1;
        int count = number;
        for (const TagField<Object>& field : m_fields) {
            number += field.Tokens();
            if (!requiredOnly || field.absent == TagAbsent::Fails) count = number;
        }
        return count;
    }

    std::span<const TagField<Object>> m_fields;
    TagRecordOptions<Object> m_options;
};
