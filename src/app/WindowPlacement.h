#pragma once
// The one check every window applies to a stored placement "left,top,right,bottom" before it
// takes it: settings files are edited by hand and survive screen changes, and a window made as
// large as a stored text says can take the machine's memory with it.

#include <QRect>
#include <QSize>
#include <optional>
#include <string>

struct StoredPlacement {
    long long left = 0, top = 0, right = 0, bottom = 0;
};

// Reads "%d,%d,%d,%d" as the dialogs always have: numbers that cannot be read stay 0. complete:
// set to whether all four numbers and nothing else were there.
StoredPlacement ParsePlacement(const std::string& text, bool* complete = nullptr);

// A placement is usable on a screen when it has a size, both its corners lie on the screen
// (the right and bottom edges of the screen are off it) and it is no larger than the screen's
// available area (the desktop less panels). Computed without overflow for any numbers.
bool PlacementFits(const StoredPlacement& placement, const QRect& screen, const QSize& available);

// The rectangle to give the window: the placement when its top-left corner's screen takes it
// and its bottom-right corner lies on a screen as well; nothing otherwise.
std::optional<QRect> UsablePlacement(const StoredPlacement& placement);
