#pragma once
// The base of the module-slot pages (CAN, HART, motion, Profibus, PID and the other modules that
// sit on one of the 16 module positions of an I/O unit): one class serves as the modal
// configuration dialog of the unit's 16 slots and as the Inspect pane on one slot of the device.
// A page is a declaration (ModuleSlotDeclaration), its row table per mode and the feature class
// it edits; see README.md in this folder.
//
// It stands on the indexed event page (a working object per slot, the used flags, the labels
// "%d" / "%d *" made once, gathering on every switch, the OK with its question and the
// replacement of the unit's stored objects in slot order) and on the module combo of the feature
// page (the pane opens on the Inspect window's selected module and hands the slot chosen on).
//
// On top: a pane on a selected module past the last slot opens slot 0 and stores 0 back (where
// the declaration says so); the
// module-kind flag (a successful open clears it, a read that counts as success sets it from the
// area's verdict, a failed open leaves it; a write never changes it) with its text below the
// list; rows editable only in configuration mode or while the flag is set; Apply disabled while
// it is not. Refresh is never disabled.

#include <functional>
#include <memory>
#include <vector>

#include "inspect/pages/TlvIndexedEventPage.h"

class QLabel;

struct ModuleSlotDeclaration {
    IndexedEventDeclaration page;  // count 16; ids, combo, labels, area name, question
    int kindTextId = 0;            // the module-kind text (pane)
    const char* kindText = "";     // "Module %d is a CAN Module"
    const char* notKindText = "";  // "Module %d is NOT a CAN Module"
    // The verdict on the module a read found in the slot.
    std::function<bool(const CMM_Base&)> isKind;
    // The read-back results of Apply that count as success (empty: 1 and -13).
    std::vector<int> readBackSuccess;
    // The configuration dialog's "&Help" button (the page's help id is in its DialogDefinition).
    bool helpButton = false;
    // A pane opened on a selected module past the last slot stores slot 0 back as the Inspect
    // window's selection; false: the window keeps its selection.
    bool storesPastSelection = true;
};

class TlvModuleSlotPage : public TlvIndexedEventPage {
public:
    static constexpr int kSlots = 16;

    TlvModuleSlotPage(DialogServices& app, const DialogDefinition& spec, DialogMode mode, QWidget* parent,
                      TlvInspectHost* host, int unitId, const ModuleSlotDeclaration& declaration,
                      std::unique_ptr<IndexedEventObjects> objects, feature::FeatureRowTable rows);

    // --- state, for tests
    bool IsModuleOfKind() const { return m_kind; }
    // The module-kind text as shown (empty while hidden).
    QString KindText() const;

protected:
    void OnReadResult(const feature::FeatureFlowResult& result) override;
    void OnValuesShown() override;
    void OnControlsEnabled(bool enabled) override;

private:
    static feature::FeatureRowTable Gated(feature::FeatureRowTable rows, DialogMode mode,
                                          const std::function<bool(const CMM_Base&)>& isKind);

    ModuleSlotDeclaration m_declaration;
    bool m_kind = false;
    QLabel* m_kindText = nullptr;
};
