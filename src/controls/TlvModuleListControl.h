#pragma once
// The module picker of the point panes: modules 0 to 15 or 0 to 31 in one or two rows. A chosen
// module is reported by moduleSelected(module), queued.

#include "controls/TlvNumberGridControl.h"

class TlvModuleListControl : public TlvNumberGridControl {
    Q_OBJECT
public:
    explicit TlvModuleListControl(QWidget* parent = nullptr);

    // 16 or 32 from the panes; 0 or less changes nothing. A selection in a row that no longer
    // exists becomes module 0 (reported).
    void SetModuleCount(int count);
    // Accepted for 0 to 31: stores and reports it.
    bool SelectModule(int module);
    int GetSelectedModule() const { return GetSelection(); }

Q_SIGNALS:
    void moduleSelected(int module);

protected:
    bool Choose(int number) override { return SelectModule(number); }
};
