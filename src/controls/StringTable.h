#pragma once
// The program's texts, keyed by the numbers they have always carried. Windows take their
// captions and messages from here; a text is shown exactly as it stands and is never used as a
// format for data. Command prompts are pairs of status tip and tool tip.

#include <QString>

namespace strings {

constexpr unsigned kAppTitle = 57344;          // the application's title
constexpr unsigned kMainFrameTitle = 128;      // the main window's title
constexpr unsigned kTagDatabaseDocument = 129; // document type string of tag databases
constexpr unsigned kRichEditMissing = 61562;
constexpr unsigned kUnitDefinitionsFatal = 61544;
constexpr unsigned kHelpNotInstalled = 2;      // shown when the help folder is missing (the program's own)
constexpr unsigned kNotTagDatabase = 3;        // Open of a file of another extension (the program's own)
constexpr unsigned kEventReactionsNode = 4;    // the tree's event/reaction group (the program's own)
constexpr unsigned kDuplicateAddresses = 5;    // the save's duplicate address question
constexpr unsigned kNotAFile = 6;              // Open of a path that is no regular file (the program's own)
constexpr unsigned kTagDatabaseFilter = 61493;
constexpr unsigned kFileNotFound = 61494;
constexpr unsigned kSaveChangesTo = 61496;
constexpr unsigned kSaveChangesEnd = 61497;
constexpr unsigned kSaveAsTitle = 61498;
constexpr unsigned kFileExists = 61499;
constexpr unsigned kNewTitle = 61500;
constexpr unsigned kPointsNode = 61509;
constexpr unsigned kIoUnitsNode = 61527;
constexpr unsigned kOpenFilter = 61542;
constexpr unsigned kOpenTitle = 61543;
constexpr unsigned kDeleteUnitQuestion = 61561;
constexpr unsigned kMemMapValuesNode = 61563;
constexpr unsigned kGenericDigitalPoints = 61594;
constexpr unsigned kPidsNode = 61611;

}  // namespace strings

struct CommandPrompt {
    const char* statusTip;
    const char* toolTip;
};

// The text of that number; null when the table has none.
const char* LoadResourceString(unsigned id);
// The same as a window text; empty when the table has none.
QString LoadText(unsigned id);
// The prompt pair of a command; both null when the command has none.
CommandPrompt LoadCommandPrompt(unsigned commandId);
