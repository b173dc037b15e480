/*
 * Maps numeric ids to fixed strings and to command prompts held in constant tables. Each table is
 * searched by binary search, which only works while it is strictly ascending by id, so a
 * static_assert checks that at compile time. Lookups of an absent id return null, an empty QString
 * or an all-null prompt.
 */
#include "app/StringTable.h"

#include <algorithm>
#include <iterator>

namespace {

// text points to a string literal, so a returned pointer stays valid for the whole run.
struct Entry {
    unsigned id;
    const char* text;
};

// Sorted by number.
constexpr Entry kStrings[] = {
    {strings::kDialogNotBuilt, "This dialog is not built yet."},
    {strings::kHelpNotInstalled, "Help is not installed."},
    {strings::kMainFrameTitle, "Korelix"},
    {strings::kTagDatabaseDocument,
     "\nMorv\nMorv\nTag Database Files (*.vnx)\n.vnx\nTalvaneMorv.Document\nMorv Document"},
    {32809, "Copy"},          // "List Edit" menu of the cell-editing lists
    {32810, "Copy Address"},
    {strings::kAppTitle, "Korelix"},
    {61544, "Fatal Error: Unable to load I/O unit interface definitions."},
    {61545, "Fatal Error: Unable to load analog input definitions."},
    {61546, "Fatal Error: Unable to load analog output definitions."},
    {61547, "Fatal Error: Unable to load digital input definitions."},
    {61548, "Fatal Error: Unable to load digital output definitions."},
    {61549, "Fatal Error: Unable to load digital input feature definitions."},
    {61550, "Fatal Error: Unable to load digital output feature definitions."},
    {61551, "Fatal Error: Unable to load analog event definitions."},
    {61552, "Fatal Error: Unable to load analog reaction definitions."},
    {61553, "Fatal Error: Unable to load digital event definitions."},
    {61554, "Fatal Error: Unable to load digital reaction definitions."},
    {61555, "Fatal Error: Unable to load type mask definitions."},
    {strings::kRichEditMissing,
     "Could not load the RichEdit control DLL.  The file RICHED32.DLL may be missing or corrupt."},
    {61628, "Fatal error: Cannot load predefined Steinhart-Hart parameters."},
};

struct PromptEntry {
    unsigned id;
    CommandPrompt prompt;
};

// Sorted by command number; the commands' own windows add theirs.
constexpr PromptEntry kPrompts[] = {
    {57670, {"Display help for current task or command", "Help"}},
};

// Requires strictly increasing ids, so a duplicate id fails the build just as an out-of-order one
// does: 32809 followed by 32810 passes, two entries of 32810 do not.
template <typename Table>
constexpr bool IsSorted(const Table& table) {
    for (std::size_t i = 1; i < std::size(table); ++i)
        if (!(table[i - 1].id < table[i].id)) return false;
    return true;
}
static_assert(IsSorted(kStrings) && IsSorted(kPrompts), "string tables must stay sorted by number");

// lower_bound lands on the first entry whose id is not less than the key. That entry is returned
// only when its id equals the key; a missing id lands on the next larger id or on the end and
// yields null.
template <typename Table>
auto Find(const Table& table, unsigned id) {
    const auto it = std::lower_bound(std::begin(table), std::end(table), id,
                                     [](const auto& entry, unsigned key) { return entry.id < key; });
    return it != std::end(table) && it->id == id ? &*it : nullptr;
}

}  // namespace

const char* LoadResourceString(unsigned id) {
    const auto* entry = Find(kStrings, id);
    return entry ? entry->text : nullptr;
}

// The bytes are read as Latin-1, one character per byte; an unknown id gives a null QString.
QString LoadText(unsigned id) {
    const char* text = LoadResourceString(id);
    return text ? QString::fromLatin1(text) : QString();
}

CommandPrompt LoadCommandPrompt(unsigned commandId) {
    const auto* entry = Find(kPrompts, commandId);
    return entry ? entry->prompt : CommandPrompt{nullptr, nullptr};
}
