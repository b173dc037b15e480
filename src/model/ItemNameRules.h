#pragma once
// Which names the tag database reader keeps, as one rule for the reader and for every way an
// item gets its name (the editors' Add and Modify, Paste, a unit made from a device image, the
// import merge, the reader's own renaming of a repeated point). The reader compares a name
// ignoring letter case and as the file writes it (a comma becomes a blank): a name that another
// item holds in that sense is refused on the next open, and with it the whole item (a unit with
// its points and loops). So no path may store such a name.

#include <functional>
#include <string_view>

#include "framework/objects/TlvTypeMask.h"
#include "framework/text/TlvTalvaneString.h"

class CIoUnitData;

// The kinds of items whose names the reader compares, each with its own lists.
enum class NamedItemKind {
    IoUnit,         // against the units
    Point,          // against the points of both lists
    PidLoop,        // against the PID loops (the editors: against every item)
    EventReaction,  // event/reactions and their groups: against every item
    Other,          // any other item: against its own list
};

// The kind of an item's type mask.
NamedItemKind NamedItemKindOf(const TlvTypeMask& mask);

// The item that is being renamed: its id in the list of its mask. It does not hold its own name
// (renaming an item to its own name in other letter case is no clash).
struct OwnItem {
    int id = -1;  // none
    TlvTypeMask list{};
};

// Whether an item of the lists the reader compares a name of the kind with already holds the
// name. The reader's own test at a unit, point, PID loop or event/reaction record.
bool IsNameReadAsUsed(const CIoUnitData& data, NamedItemKind kind, std::string_view name, const OwnItem& own = {},
                      const TlvTypeMask& otherList = {});

// Whether the name would not come back with an item of the kind on the next open: the reader's
// test for the kind, or an event/reaction or group holding it (the reader refuses an
// event/reaction or group whose name any item has, so no item may take one's name).
bool IsItemNameTaken(const CIoUnitData& data, NamedItemKind kind, std::string_view name, const OwnItem& own = {},
                     const TlvTypeMask& otherList = {});

// Why a name cannot be stored for an item of the kind.
enum class ItemNameFault {
    None,
    Unwritable,  // empty, longer than 50 characters, a control character, or a lone comma or blank
    Taken,       // another item holds it (IsItemNameTaken)
};
ItemNameFault CheckItemName(const CIoUnitData& data, NamedItemKind kind, std::string_view name, const OwnItem& own = {},
                            const TlvTypeMask& otherList = {});
// The reason, as a window or a report shows it.
std::string_view ItemNameFaultText(ItemNameFault fault);

// The longest name the file reads back.
inline constexpr int kItemNameMax = 50;

// The base as the file writes it (commas as blanks) when that is free, else "<base>_<n>" with the
// first free n from counter + 1, the base shortened so that the name stays within kItemNameMax
// characters. counter ends at the n taken (unchanged when the base was free): a caller that makes
// many names of one base gives the counter back, so each name costs one or two tests. A counter
// of -1 numbers from "_0" and never gives the bare base.
TlvTalvaneString MakeUniqueItemName(std::string_view base, const std::function<bool(const TlvTalvaneString&)>& isUsed,
                                    int& counter);
