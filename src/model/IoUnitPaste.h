#pragma once
// Pasting an I/O unit from its clipboard bundle (IoUnitClipboard.h) as a new unit of the open
// tag database: the unit, the points its slots name and its PID loops get new ids and free
// names, the loops' references to those points and to each other follow the copies, the unit
// gets its address entry, its memory-map tags and (when the copy carries it) its device
// connection under its new name, and its node shows in the tree.
//
// Clipboard bytes may come from any program. Beyond the archive reader's own checks, the copy
// is checked before anything is stored by the rules the tag database reader applies to its
// records (IoUnitChecks.h): a unit type of the definitions with its tables, items of their
// lists' classes and kinds, point types and feature bits, one point per channel, PID loop
// references inside the unit (or to nothing, as reading leaves a reference whose item is not
// there), names by the name rules; loop ids are unique, the bundle's further objects are
// memory-map tags of a value type the file keeps, its unit objects at most one device
// connection whose host and port the file keeps. Old analog point type numbers become their new
// ones, as reading does. A bundle that fails any check pastes nothing, so that what is pasted
// saves and reads back as it is.

#include <functional>
#include <span>
#include <cstdint>
#include <string>

#include "framework/text/TlvTalvaneString.h"

class CIoUnitData;
class CVNXStorage;
class TlvCopyPasteItems;
class TlvTreeSink;
struct TlvModelContext;

namespace platform {
class Clipboard;
class UiHooks;
}

enum class IoUnitPasteOutcome { Pasted, Nothing, Invalid };

struct IoUnitPasteResult {
    IoUnitPasteOutcome outcome = IoUnitPasteOutcome::Nothing;
    int unitId = -1;      // the new unit's id when pasted
    std::string refusal;  // why an invalid bundle pastes nothing ("Point "Pump": ...")
    std::string note;     // what a paste left out (PID loops of other units); empty when nothing
};

// The paste's text for a clipboard that holds no valid unit.
inline constexpr const char* kInvalidClipboardUnitText = "The clipboard does not hold a valid I/O unit.";
// The longest name the tag database file reads back.
inline constexpr int kPasteNameMax = 50;

// The base as the file writes it (commas as blanks) when that is free, else "<base>_<n>" with
// the first free n from 1, the base shortened so that the name stays within kPasteNameMax
// characters.
TlvTalvaneString MakePasteName(const TlvTalvaneString& base, const std::function<bool(const TlvTalvaneString&)>& isUsed);

// Pastes the bundle's unit into the data set (nothing while it has no lists) and the store's
// address list and memory-map tags; the tree (may be null) gets the unit's node with its
// groups, points and PID loops. Nothing when the bundle holds no unit; Invalid, with nothing
// stored, when a check fails.
IoUnitPasteResult PasteIoUnitBundle(TlvCopyPasteItems& bundle, CIoUnitData& data, CVNXStorage& store,
                                    TlvTreeSink* tree);

// The Paste command over the context's data set, store and tree: reads the unit's format from
// the clipboard (nothing when it holds none) with the context's definitions, and pastes it; a
// clipboard that holds no valid unit is told with kInvalidClipboardUnitText, followed by the
// refusal when there is one (error icon), and pastes nothing. A paste that left something out
// says so with its note (warning icon).
IoUnitPasteResult PasteIoUnitFromClipboard(const platform::Clipboard& clipboard, const TlvModelContext& context,
                                           platform::UiHooks& ui);
