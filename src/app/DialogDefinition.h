#pragma once
// What every dialog declares once as a constant: its template ids, caption, the value names its
// placement and list column widths are kept under, and its help topic. The ids serve help,
// tests and traceability; nothing is looked up by number at run time.

#include <array>
#include <cstdint>

struct DialogDefinition {
    int templateId = 0;            // the configuration dialog
    int paneTemplateId = 0;        // the Inspect pane form (template + 1), 0 when there is none
    const char* caption = "";
    const char* placementName = nullptr;  // null: the caption
    std::array<const char*, 4> listNames{};  // value names of the lists' column widths
    std::uint32_t helpId = 0;      // 0: no help topic
    bool resizable = false;        // a fixed-size dialog takes only a stored position
    bool keepsPlacement = true;    // false: the configuration dialog's placement is not kept

    const char* PlacementName() const { return placementName ? placementName : caption; }
};

// The two forms of a dialog class: the modal configuration dialog on the tag database, and the
// pane that the Inspect window hosts on a live device.
enum class DialogMode { Pane = 0, Configuration = 1 };
