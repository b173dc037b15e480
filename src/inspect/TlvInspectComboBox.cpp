#include "inspect/TlvInspectComboBox.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>

#include "controls/EditInputKind.h"
#include "inspect/TlvDlgInspectMemMap.h"

TlvInspectComboBox::TlvInspectComboBox(TlvDlgInspectMemMap& window, QComboBox* comboBox)
    : TlvComboBox(comboBox), m_window(&window) {
    SetAllowSpaces(true);
    setMaxLength(TlvDlgInspectMemMap::kDeviceNameLimit);
    SetFilterKind(kInputFreeText);
}

void TlvInspectComboBox::focusOutEvent(QFocusEvent* event) {
    TlvComboBox::focusOutEvent(event);
    // The widget that takes the focus is already the application's focus widget here.
    if (!m_window || event->reason() == Qt::PopupFocusReason) return;
    if (m_window->ShouldCommitOnFocusLoss(QApplication::focusWidget())) m_window->CommitDeviceText();
}

void TlvInspectComboBox::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (m_window && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
        event->accept();
        m_window->OnCommand(inspect_commands::kCommitAndRefresh);
        return;
    }
    TlvComboBox::keyPressEvent(event);
}
