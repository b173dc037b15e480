#pragma once
// The feature commands of the I/O unit list: each opens one configuration dialog of a unit's
// feature objects (events, modules, scratch pad, communications, others) through the dialog
// registry, in configuration mode, on a copy of the unit that the caller deletes afterwards.
// The dialogs' own code registers their factories under these template ids, taking the unit copy
// as UnitPageArgs. Each dialog stores what it changes itself and marks the document modified.

#include <array>

#include "inspect/UnitPageArgs.h"

struct TlvUnitFeatureCommand {
    enum Menu { Modules, Events, ScratchPad, Communications, Others, Nokia };
    // Commands shown only while an option switch is on.
    enum Option { Always, NokiaOption, BrevantOption };

    int commandId;
    Menu menu;
    const char* text;
    UnitPageSpec spec;
    // Whether the dialog class takes a mode as its third argument (the others are
    // configuration dialogs only).
    bool takesMode;
    Option option;
    // An entry after which the menu shows a separator.
    bool separatorAfter = false;
};

extern const std::array<TlvUnitFeatureCommand, 33> kUnitFeatureCommands;

// The entry of a command; null when none.
const TlvUnitFeatureCommand* FindUnitFeatureCommand(int commandId);
