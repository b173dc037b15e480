/*
 * Builds an editable combo box that never adds typed text to its list, optionally with a
 * hexadecimal overwrite field. It preselects the first choice that begins with the initial text
 * and emits closedUp each time its list closes.
 */
#include "controls/CInPlaceDropdown.h"

#include <algorithm>

#include "controls/FitComboDropWidth.h"
#include "controls/TlvOverwriteField.h"

CInPlaceDropdown::CInPlaceDropdown(const QStringList& choices, const QString& initialText, int hexWidth, QWidget* parent)
    : QComboBox(parent) {
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    if (hexWidth != -2) setLineEdit(new TlvOverwriteField(OverwriteFieldOptions::Hex(hexWidth, initialText, true), this));
    setCompleter(nullptr);
    setMaxVisibleItems(std::max(1, static_cast<int>(choices.size())));
    addItems(choices);
    const int match = initialText.isEmpty() ? -1 : findText(initialText, Qt::MatchStartsWith);
    setCurrentIndex(match);
    // With no match the edit text is emptied and the initial text is not kept.
    if (match < 0) setEditText(QString());
    lineEdit()->setCursorPosition(0);
    FitComboDropWidth(this);
}

void CInPlaceDropdown::hidePopup() {
    QComboBox::hidePopup();
    Q_EMIT closedUp();
}
