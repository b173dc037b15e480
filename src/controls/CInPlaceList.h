#pragma once
// The drop-down list cell editor: a choice of fixed entries (no free text), with one preselected
// (an index outside the entries preselects nothing) and the drop-down as wide as the widest
// entry. When its list closes up, by a choice or by dismissal, it says so (closedUp), and the
// list then ends the edit.

#include <QComboBox>
#include <QStringList>

class CInPlaceList : public QComboBox {
    Q_OBJECT
public:
    CInPlaceList(const QStringList& choices, int preselected, QWidget* parent);

    void hidePopup() override;

Q_SIGNALS:
    void closedUp();
};
