#pragma once
// The device-name field of the Inspect window's device box: any printable character but the
// double quote, blanks allowed, at most a given number of characters. Losing the focus offers
// the typed text to its owner together with the widget that takes the focus and why (the owner
// decides whether to commit: not towards its Close button, outside the window, or while busy);
// a popup taking the focus offers nothing. Enter asks the owner to commit and refresh. The
// field knows its owner only through these two calls.

#include <functional>

#include "controls/TlvComboBox.h"

class TlvInspectComboBox : public TlvComboBox {
public:
    struct Owner {
        std::function<void(QWidget* newFocus, Qt::FocusReason reason)> focusLeft;
        std::function<void()> enterPressed;
    };

    TlvInspectComboBox(QComboBox* comboBox, int maxLength, Owner owner);
    // The owner is going: focus changes while the widgets are torn down concern it no more.
    void Detach() { m_owner = {}; }

protected:
    void focusOutEvent(QFocusEvent* event) override;
    // Enter commits the typed device and refreshes the pane. Handled here, not by a filter on
    // this field: the combo box holds the focus and hands its keys straight to this field's
    // handlers.
    void keyPressEvent(QKeyEvent* event) override;

private:
    Owner m_owner;
};
