#pragma once
// The rows of the memory-map tags dialog of one I/O unit, and the rules that turn tags into row
// texts and typed texts back into tags. A row is four texts (Address, Value, Type, Description)
// and, while the user has not changed it, the stored tag it shows: storing keeps such a tag
// exactly as it was (a float's every bit, an integer's number format) and builds tags only from
// rows that were added or modified.
//
// Every tag of the unit is listed, those without a description or with an empty string too.
// Only a value type outside 1 to 4 cannot be shown: such a tag is never listed, survives a
// store untouched, and Send does not write it (it reports the type instead).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/TlvMemMapTag.h"
#include "model/TlvOwningArray.h"

namespace memmaptags {

// The type texts by type index (the value type less one).
inline constexpr const char* kTypeTexts[4] = {"Float", "4-byte Int", "8-byte Int", "String"};

inline constexpr const char* kEnterAddress = "Please enter an Address.";
inline constexpr const char* kInvalidAddress = "Invalid Address! Please enter a valid Address.";
inline constexpr const char* kEnterValue = "Please enter a Value.";
inline constexpr const char* kInvalidFloat = "Invalid float value! Please enter a valid float value.";
inline constexpr const char* kInvalidValue = "Invalid value! Please enter a valid value.";

struct Row {
    std::string address;
    std::string value;
    std::string type;
    std::string description;
    std::optional<TlvMemMapTag> tag;  // the stored tag while the row is unchanged
};

// What the editor returns: its three texts and the type index (0 Float .. 3 String).
struct Entry {
    std::string address;
    std::string value;
    std::string description;
    int typeIndex = 0;
};

// The row of a tag; none when the list cannot show it.
std::optional<Row> RowOf(const TlvMemMapTag& tag);
// The listable tags of the unit, in list order.
std::vector<Row> RowsOfUnit(const TlvOwningArray<TlvMemMapTag>& tags, int unitId);

// 0 "Float", 1 "4-byte Int", 2 "8-byte Int", 3 "String"; -1 for any other text.
int TypeIndexOf(std::string_view typeText);
// The row's texts as an editor entry, and a row of an entry (no stored tag).
Entry EntryOf(const Row& row);
Row RowOf(const Entry& entry);

// The editor's checks in order; the first failure's message and the edit it names.
enum class Field { None, Address, Value };
struct Refusal {
    const char* message = nullptr;
    Field focus = Field::None;
    explicit operator bool() const { return message != nullptr; }
};
Refusal CheckEntry(std::string_view address, std::string_view value, int typeIndex);

// The tag of a row: the stored one when unchanged, else built from the texts for the unit.
TlvMemMapTag TagOf(const Row& row, int unitId);
// Replaces the unit's listable tags by the rows' tags, in row order, after every other tag.
void StoreRows(TlvOwningArray<TlvMemMapTag>& tags, int unitId, const std::vector<Row>& rows);

}  // namespace memmaptags
