#pragma once
// The dotted IPv4 cell editor. It shows the address with its dots as " . ", takes at most three
// digits per number, jumps over the separators with the arrow keys, selects the next number on
// '.', and never lets a separator be deleted. A number above 255 is refused with a message
// naming the range 0 to 255 (ControlWarning) and becomes 255. A digit typed over a selection
// that spans separators (as after select-all) empties the numbers it covers and goes where the
// selection began, so an address typed over a selected one fills it from its first number;
// Delete and Backspace empty the selected numbers. It opens only over a valid dotted address.
// A paste of a valid dotted address replaces the whole address.

#include "controls/TlvFilterEdit.h"

class CInPlaceIP : public TlvFilterEdit {
public:
    // Whether an editor may open over a cell holding that text.
    static bool CanEdit(const QString& text);

    // The text must pass CanEdit.
    CInPlaceIP(const QString& address, QWidget* parent);

    // The address as typed, with plain dots.
    QString AddressText() const;
    // Selects the first number (as when the editor opens).
    void SelectFirstNumber();

protected:
    void PasteText(const QString& text) override;
    bool AllowsFreeEditing() const override { return false; }
    void keyPressEvent(QKeyEvent* event) override;
    // Reached other than by Tab (which selects the whole address) or a click (which places the
    // caret), the box selects its first number, ready to be typed over.
    void focusInEvent(QFocusEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void SelectNumberAround(int position);
    void KeepNumberInRange();
    // Types the digit (or, for a null character, only empties the selected numbers) at the
    // caret or over the selection.
    void TypeOverSelection(QChar digit);
};
