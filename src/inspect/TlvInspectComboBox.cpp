#include "inspect/TlvInspectComboBox.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QSignalBlocker>

#include "controls/EditInputKind.h"
#include "inspect/TlvDlgInspectMemMap.h"

TlvInspectComboBox::TlvInspectComboBox(TlvDlgInspectMemMap& window, QComboBox* comboBox)
    : TlvComboBox(comboBox), m_window(&window) {
    SetAllowSpaces(true);
    setMaxLength(TlvDlgInspectMemMap::kDeviceNameLimit);
    SetFilterKind(kInputFreeText);
}

void TlvInspectComboBox::focusOutEvent(QFocusEvent* event) {
    {
        // Leaving the field ends its editing, upon which the combo box would pick an entry of
        // the same text as if it had been chosen from the list (selecting and reading at once,
        // also towards Close): the commit below decides instead.
        const QSignalBlocker block(ComboBox());
        TlvComboBox::focusOutEvent(event);
    }
    // The widget that takes the focus is already the application's focus widget here.
    if (!m_window || event->reason() == Qt::PopupFocusReason) return;
    QWidget* next = QApplication::focusWidget();
    if (m_window->ShouldCommitOnFocusLoss(next)) m_window->CommitDeviceText(next);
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
