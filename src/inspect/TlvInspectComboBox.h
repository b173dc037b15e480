#pragma once
// The device-name field of the Inspect window's device box: any printable character but the
// double quote, blanks allowed, at most 50 characters. Losing the focus commits the typed
// text, unless the focus goes to the window's Close or Options button, leaves the window (the
// main window included, or another application), or a popup takes it, or command 41356 runs.

#include "controls/TlvComboBox.h"

class TlvDlgInspectMemMap;

class TlvInspectComboBox : public TlvComboBox {
public:
    TlvInspectComboBox(TlvDlgInspectMemMap& window, QComboBox* comboBox);
    // The window is going: focus changes while the widgets are torn down concern it no more.
    void Detach() { m_window = nullptr; }

protected:
    void focusOutEvent(QFocusEvent* event) override;
    // Enter commits the typed device and refreshes the pane (command 41356). Handled here, not
    // by a filter on this field: the combo box holds the focus and hands its keys straight to
    // this field's handlers.
    void keyPressEvent(QKeyEvent* event) override;

private:
    TlvDlgInspectMemMap* m_window;
};
