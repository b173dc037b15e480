#include "inspect/TlvInspectComboBox.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QSignalBlocker>
#include <utility>

#include "controls/EditInputKind.h"

TlvInspectComboBox::TlvInspectComboBox(QComboBox* comboBox, int maxLength, Owner owner)
    : TlvComboBox(comboBox), m_owner(std::move(owner)) {
    SetAllowSpaces(true);
    setMaxLength(maxLength);
    SetFilterKind(kInputFreeText);
}

void TlvInspectComboBox::focusOutEvent(QFocusEvent* event) {
    {
        // Leaving the field ends its editing, upon which the combo box would pick an entry of
        // the same text as if it had been chosen from the list (selecting and reading at once,
        // also towards Close): the owner's commit decides instead.
        const QSignalBlocker block(ComboBox());
        TlvComboBox::focusOutEvent(event);
    }
    // The widget that takes the focus is already the application's focus widget here.
    if (!m_owner.focusLeft || event->reason() == Qt::PopupFocusReason) return;
    m_owner.focusLeft(QApplication::focusWidget(), event->reason());
}

void TlvInspectComboBox::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (m_owner.enterPressed && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
        event->accept();
        m_owner.enterPressed();
        return;
    }
    TlvComboBox::keyPressEvent(event);
}
