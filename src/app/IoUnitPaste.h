#pragma once
// Pasting an I/O unit from its clipboard bundle (IoUnitClipboard.h) as a new unit of the open
// tag database: the unit, the points its slots name and its PID loops get new ids and free
// names, the loops' references to those points and to each other follow the copies, the unit
// gets its address entry and its memory-map tags, and its node shows in the tree.
//
// Clipboard bytes may come from any program. Beyond the reader's own checks, everything the
// paste relies on is checked before anything is stored: the items are of their classes, a slot
// names a point whose position lies in the unit's table, loop ids are unique and their sources
// are known kinds, the bundle's further objects are memory-map tags. A bundle that fails any
// check pastes nothing.

#include <functional>
#include <span>
#include <cstdint>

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
    int unitId = -1;  // the new unit's id when pasted
};

// The paste's text for a clipboard that holds no valid unit.
inline constexpr const char* kInvalidClipboardUnitText = "The clipboard does not hold a valid I/O unit.";
// The longest name the tag database file reads back.
inline constexpr int kPasteNameMax = 50;

// The base when it is free, else "<base>_<n>" with the first free n from 1, the base shortened
// so that the name stays within kPasteNameMax characters.
TlvTalvaneString MakePasteName(const TlvTalvaneString& base, const std::function<bool(const TlvTalvaneString&)>& isUsed);

// Pastes the bundle's unit into the data set (nothing while it has no lists) and the store's
// address list and memory-map tags; the tree (may be null) gets the unit's node with its
// groups, points and PID loops. Nothing when the bundle holds no unit; Invalid, with nothing
// stored, when a check fails.
IoUnitPasteResult PasteIoUnitBundle(TlvCopyPasteItems& bundle, CIoUnitData& data, CVNXStorage& store,
                                    TlvTreeSink* tree);

// The Paste command over the context's data set, store and tree: reads the unit's format from
// the clipboard (nothing when it holds none) with the context's definitions, and pastes it; a
// clipboard that holds no valid unit is told with kInvalidClipboardUnitText (error icon) and
// pastes nothing.
IoUnitPasteResult PasteIoUnitFromClipboard(const platform::Clipboard& clipboard, const TlvModelContext& context,
                                           platform::UiHooks& ui);
