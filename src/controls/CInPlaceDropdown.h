#pragma once
// The editable drop-down cell editor: the choices in list order, the first one that begins with
// the initial text (without regard to case) selected, the drop-down as wide as the widest
// choice. Its edit field may be a hexadecimal overwrite field. When its list closes up it says
// so (closedUp), and the list then ends the edit.

#include <QComboBox>
#include <QStringList>

class CInPlaceDropdown : public QComboBox {
    Q_OBJECT
public:
    // With hexWidth of -2 the edit field is a plain one; otherwise a hexadecimal overwrite field
    // of that width (-1: taken from the initial text).
    CInPlaceDropdown(const QStringList& choices, const QString& initialText, int hexWidth, QWidget* parent);

    void hidePopup() override;

Q_SIGNALS:
    void closedUp();
};
