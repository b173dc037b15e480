#pragma once
// Where the writer of the tag database file puts its lines, and how a line is built. Lines end
// with CR LF. A save fails as a whole, with a reason naming the item and the field, as soon as
// one line could not be read back as written; the lines after it are not written.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "framework/objects/TlvTypeMask.h"
#include "model/IoUnitChecks.h"  // IsReadableItemName, the reader's name rule
#include "model/TlvOwningArray.h"

class TlvSelkinItem;

namespace platform {
class AtomicFile;
}

struct TagFileModel;

class TagWriteContext {
public:
    // Lines go to the file (flushed in blocks), or stay in Text() when file is null.
    TagWriteContext(const TagFileModel& model, platform::AtomicFile* file);
    ~TagWriteContext() = default;
    TagWriteContext(const TagWriteContext&) = delete;
    TagWriteContext& operator=(const TagWriteContext&) = delete;

    const TagFileModel& Model() const noexcept { return m_model; }

    bool Failed() const noexcept { return !m_reason.empty(); }
    const std::string& Reason() const noexcept { return m_reason; }
    // Fails the save: "Cannot save the <kind> "<name>": <what>." (the first failure stays).
    void Fail(std::string_view itemKind, std::string_view itemName, std::string_view what);

    // Hands what is left to the file; false when the file refused bytes.
    bool Flush();
    // What has not been flushed (all the lines when there is no file).
    const std::string& Text() const noexcept { return m_out; }

    std::string& Out() noexcept { return m_out; }
    void LineDone();

    // The entries (their indexes, in array order) of the store array that belong to the unit,
    // each array walked once per save.
    template <class T>
    const std::vector<int>& EntriesOfUnit(const TlvOwningArray<T>& array, int unitId) {
        return m_unitEntries.EntriesOfUnit(array, unitId);
    }
    // The objects of the store array that belong to the unit, in array order.
    template <class T>
    std::vector<T*> ObjectsOfUnit(const TlvOwningArray<T>& array, int unitId) {
        return m_unitEntries.ObjectsOfUnit(array, unitId);
    }

    // The items (in list order) of the data set list for the mask that are of class T, grouped
    // by their ioUnitId; those of the unit. As EntriesOfUnit, the list is walked once per save
    // (the save changes no list). Every item handed out is a T.
    template <class T>
    const std::vector<const TlvSelkinItem*>& ItemsOfUnit(const TlvTypeMask& list, int unitId) {
        return ItemsOfUnit(list, unitId, [](const TlvSelkinItem& item) {
            const auto* typed = dynamic_cast<const T*>(&item);
            return typed ? std::optional<int>(typed->ioUnitId) : std::nullopt;
        });
    }

private:
    const std::vector<const TlvSelkinItem*>& ItemsOfUnit(const TlvTypeMask& list, int unitId,
                                                        std::optional<int> (*ownerOf)(const TlvSelkinItem&));

    const TagFileModel& m_model;
    platform::AtomicFile* m_file;
    std::string m_out;
    std::string m_reason;
    TlvUnitEntriesIndex m_unitEntries;
    std::unordered_map<const void*, std::unordered_map<int, std::vector<const TlvSelkinItem*>>> m_unitItems;
    const std::vector<const TlvSelkinItem*> m_noItems;
};

// The kinds of text field of a line (TagLine::Text, UnquotedText and Quoted).
enum class TagTextKind { Text, Unquoted, Quoted };
// Why the writer cannot write the text as a field of the kind ("holds a double quote", ...);
// empty when it can. A reader that takes a text another way than by plain fields checks it
// with this rule, so that what it takes saves again.
std::string_view TagTextRefusal(TagTextKind kind, std::string_view text);

// One record line: the keyword, then each field after a comma, then CR LF when it ends. The
// item it describes names itself in any failure. A line that fails is taken back whole.
class TagLine {
public:
    TagLine(TagWriteContext& context, std::string_view keyword, std::string_view itemKind, std::string_view itemName);
    ~TagLine() { End(); }
    TagLine(const TagLine&) = delete;
    TagLine& operator=(const TagLine&) = delete;

    TagLine& Int(std::int32_t value);            // "%d", "%ld"
    TagLine& Int64(std::int64_t value);          // "%I64d"
    TagLine& Hex(std::uint32_t value);           // "0x%X"
    TagLine& HexLower(std::uint32_t value);      // "0x%x"
    TagLine& Hex8(std::uint32_t value);          // "0x%08X"
    TagLine& Hex64(std::uint64_t value);         // "0x%016I64X"
    TagLine& Fixed(float value);                 // "%f", more digits when needed (AppendFloatFixed)
    TagLine& Exponent(float value);              // "%e", more digits when needed (AppendFloatExponent)
    TagLine& Bool(bool value);                   // "TRUE" / "FALSE"
    TagLine& Word(std::string_view word);        // a fixed word of the format ("Yes", "1", ...)

    // A name, description, point-type name or units text: commas become blanks, an empty text
    // is written as " "; a line break or another control character fails the save.
    TagLine& Label(std::string_view text, std::string_view field);
    // An item name: as Label, and a name that the reader would refuse (empty, longer than 50
    // characters, a control character) fails the save.
    TagLine& ItemName(std::string_view name, std::string_view field);
    // Any other text: written as it is ("" as " "); a comma, a line break or another control
    // character fails the save.
    TagLine& Text(std::string_view text, std::string_view field);
    // A text of a record whose fields are picked from the whole line with quote-aware
    // splitting: as Text, and a double quote or a blank at either end (which reading would
    // take away) fails the save too.
    TagLine& UnquotedText(std::string_view text, std::string_view field);
    // A text in double quotes, which may hold commas; a double quote, a line break or another
    // control character fails the save (a quote would end the field).
    TagLine& Quoted(std::string_view text, std::string_view field);
    // An IPv4 address (host byte order) as dotted text.
    TagLine& Ipv4(std::uint32_t address);

    // Ends the line (done by the destructor when not called).
    void End();

private:
    TagLine& Begin();
    void Fail(std::string_view field, std::string_view what);
    // A text field of the kind, written when the rule lets it.
    TagLine& Checked(TagTextKind kind, std::string_view text, std::string_view field);

    TagWriteContext& m_context;
    std::string_view m_itemKind;
    std::string_view m_itemName;
    std::size_t m_start;
    bool m_ended = false;
};
