#pragma once
// The dotted IPv4 cell editor. It shows the address with its dots as " . ", keeps each number at
// most 255 (a larger number beeps and becomes 255), jumps over the separators with the arrow
// keys, selects the next number on '.', and never lets a separator be deleted. It opens only
// over a valid dotted address. A paste of a valid dotted address replaces the whole address.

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
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void SelectNumberAround(int position);
    void KeepNumberInRange();
};
