/*
 * Module face of the number grid: the count sets its rows, and a choice is stored first and
 * reported queued afterwards.
 */
#include "controls/TlvModuleListControl.h"

TlvModuleListControl::TlvModuleListControl(QWidget* parent) : TlvNumberGridControl(QStringLiteral("Module"), 16, parent) {}

void TlvModuleListControl::SetModuleCount(int count) {
    if (count <= 0) return;
    SetCount(count);
    // Example: a count of 16 with module 20 selected leaves row 1 gone, so module 0 is chosen.
    if (GetSelection() / kCellsPerRow >= count / kCellsPerRow) SelectModule(0);
    RebuildRows();
}

bool TlvModuleListControl::SelectModule(int module) {
    if (module < 0 || module >= 32) return false;
    SetSelection(module);
    QMetaObject::invokeMethod(this, [this, module] { Q_EMIT moduleSelected(module); }, Qt::QueuedConnection);
    return true;
}
