/*
 * Holds the program's texts and command prompts in two constant tables sorted by number, and finds
 * an entry by binary search. A static_assert checks at compile time that each table is strictly
 * ascending. An entry added out of place or a repeated number therefore stops the build instead of
 * making lookups miss. LoadResourceString and LoadCommandPrompt hand out pointers into the tables
 * themselves, which live for the whole program. LoadText copies the text into a QString.
 */
#include "controls/StringTable.h"

#include <algorithm>
#include <iterator>

namespace {

// One text: the number it is looked up by, and a null-terminated string literal with static
// storage.
struct Entry {
    unsigned id;
    const char* text;
};

// Sorted by number.
constexpr Entry kStrings[] = {
    {strings::kHelpNotInstalled, "Help is not installed."},
    {strings::kNotTagDatabase, "%s is not a tag database file."},
    {strings::kEventReactionsNode, "Event/Reactions"},
    {strings::kDuplicateAddresses,
     "Duplicate IP Addresses exist in the I/O Units list. Do you want to continue the Save operation?"},
    {strings::kNotAFile, "%s is not a file that can be opened: it is a %k."},
    {strings::kMainFrameTitle, "Korelix"},
    {strings::kTagDatabaseDocument,
     "\nMorv\nMorv\nTag Database Files (*.vnx)\n.vnx\nTalvaneMorv.Document\nMorv Document"},
    {32809, "Copy"},          // "List Edit" menu of the cell-editing lists
    {32810, "Copy Address"},
    {strings::kAppTitle, "Korelix"},
    {strings::kTagDatabaseFilter, "Talvane Tag Database Files (*.vnx)"},
    {strings::kFileNotFound, "%s was not found."},
    {strings::kSaveChangesTo, "Save changes to "},
    {strings::kSaveChangesEnd, "?"},
    {strings::kSaveAsTitle, "Save Tag Database As"},
    {strings::kFileExists, "A file by that name already exists. Please choose another name."},
    {strings::kNewTitle, "Create New Tag Database"},
    {strings::kPointsNode, "Points"},
    {strings::kIoUnitsNode, "I/O Units"},
    {strings::kOpenFilter, "Talvane Tag Database Files (*.vnx)"},
    {strings::kOpenTitle, "Open Tag Database"},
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
    {strings::kDeleteUnitQuestion, "Are you sure you want to delete this I/O Unit?"},
    {strings::kRichEditMissing,
     "Could not load the RichEdit control DLL.  The file RICHED32.DLL may be missing or corrupt."},
    {strings::kMemMapValuesNode, "Memory Map Values"},
    {strings::kGenericDigitalPoints,
     "This configuration contains generic digital points. These\nmust be changed to specific digital points before "
     "saving."},
    {strings::kPidsNode, "PIDs"},
    {61628, "Fatal error: Cannot load predefined Steinhart-Hart parameters."},
};

// A command's status tip and tool tip. Either member may be null, as the many entries without a
// tool tip show.
struct PromptEntry {
    unsigned id;
    CommandPrompt prompt;
};

// Sorted by command number; the commands' own windows add theirs.
constexpr PromptEntry kPrompts[] = {
    {32771, {"Modify the selected item", nullptr}},
    {32772, {"Configure the selected item", nullptr}},
    {32773, {"Delete the selected item", nullptr}},
    {32774, {"Add a new item", nullptr}},
    {32775, {"Copy the selected item", nullptr}},
    {32776, {"Paste from the clipboard", nullptr}},
    {32777, {"Display Help contents", "Online Help"}},
    {32778, {"Send configuration information to I/O Unit(s)", "Send to I/O Unit(s)"}},
    {32780, {"Import/Copy the Memory Map Flash Image Between Devices", "Import/Copy Device Data"}},
    {32781, {"Calibrate Analog Input", nullptr}},
    {32784, {"Assign an IP Address to an Talvane Device", "Assign IP"}},
    {32785, {"Install Firmware on an Talvane Device Through a Serial Connection", "Install Firmware via Serial"}},
    {32798, {"Inspect an I/O Unit", "Inspect"}},
    {32814, {"Maintain I/O units", "Maintenance"}},
    {32818, {"Change the IP Address of an Talvane Device", "Change IP"}},
    {32830, {"Install Firmware on an Talvane Device Through an Ethernet Connection", "Install Firmware via Ethernet"}},
    {32832, {"Search for Talvane Memory Map Protocol Devices on the Network", "Find Talvane Devices"}},
    {32840, {"Run the Loader Mode Firmware Update Utility", "Install Firmware via Loader Mode"}},
    {32842, {"Modbus Address Conversion Calculator", "Modbus Calculator"}},
    {32850, {"Choose the device each COM port opens", "Serial Ports"}},
    {57600, {"Create a new tag database", "New"}},
    {57601, {"Open an existing tag database", "Open"}},
    {57602, {"Close the tag database", "Close"}},
    {57603, {"Save the tag database", "Save"}},
    {57604, {"Save the tag database with a new name", "Save As"}},
    {57634, {"Copy the selection and put it on the Clipboard", "Copy"}},
    {57635, {"Cut the selection and put it on the Clipboard", "Cut"}},
    {57637, {"Insert Clipboard contents", "Paste"}},
    {57664, {"Display program information, version number and copyright", "About"}},
    {57665, {"Quit the application; prompts to save documents", "Exit"}},
    {57670, {"Display help for current task or command", "Help"}},
};

// Tests strict ascent, so equal neighbours fail as well and each number can appear at most once.
// Being constexpr, it runs inside the static_assert below.
template <typename Table>
constexpr bool IsSorted(const Table& table) {
    for (std::size_t i = 1; i < std::size(table); ++i)
        if (!(table[i - 1].id < table[i].id)) return false;
    return true;
}
// Find's binary search depends on this order; an unsorted table could return null for a number it
// holds.
static_assert(IsSorted(kStrings) && IsSorted(kPrompts), "string tables must stay sorted by number");

// std::lower_bound yields the first entry whose number is not below id, and only an exact match
// counts. In kPrompts, id 32779 lands on the entry for 32780, whose number differs, so the result
// is null; id 32780 gives that entry's address.
template <typename Table>
auto Find(const Table& table, unsigned id) {
    const auto it = std::lower_bound(std::begin(table), std::end(table), id,
                                     [](const auto& entry, unsigned key) { return entry.id < key; });
    // Returns a pointer into the static table, never a copy, so it stays valid after the call. It
    // is null both past the end and on a different number.
    return it != std::end(table) && it->id == id ? &*it : nullptr;
}

}  // namespace

// Null for a number without text, so a caller must check before using it.
const char* LoadResourceString(unsigned id) {
    const auto* entry = Find(kStrings, id);
    return entry ? entry->text : nullptr;
}

QString LoadText(unsigned id) {
    const char* text = LoadResourceString(id);
    // fromLatin1 maps each byte to one character, reading the table's bytes one for one. A missing
    // text yields a null QString, which reports itself as empty.
    return text ? QString::fromLatin1(text) : QString();
}

CommandPrompt LoadCommandPrompt(unsigned commandId) {
    const auto* entry = Find(kPrompts, commandId);
    // A command absent from the table gets both pointers null, so a caller tests each member
    // before showing it.
    return entry ? entry->prompt : CommandPrompt{nullptr, nullptr};
}
