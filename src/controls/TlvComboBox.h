#pragma once
// The filtering edit field of a drop-down combo box. It sits on the combo box as its line edit
// and keeps typed characters within its input kind (EditInputKind.h; identifier by default).
// With the identifier kind a digit cannot start the text, typing completes from the combo box's
// entries (the completed rest selected, so the next character overwrites it), and a paste
// becomes a name: other characters turn into '_' and "A_" goes in front of a text that does not
// begin with a letter. Enter stays in the field (it does not press a dialog's default button)
// and adds no entry to the list.

#include <QComboBox>

#include "controls/TlvFilterEdit.h"

class TlvComboBox : public TlvFilterEdit {
public:
    // Makes the combo box editable and installs this field as its line edit.
    explicit TlvComboBox(QComboBox* comboBox);

    QComboBox* ComboBox() const { return m_combo; }
    // When off, a typed blank is entered as '_'.
    void SetAllowSpaces(bool allow) { m_allowSpaces = allow; }
    // Kinds 0 to 15 are kept; any other value gives kInputFreeText.
    void SetFilterKind(int kind);
    int GetFilterKind() const { return m_kind; }

    // The entry whose text is the combo box's text, letter case ignored as the data set looks
    // names up; -1 when none is. What was typed counts, whichever entry was chosen before.
    static int EntryNamed(const QComboBox* combo);

protected:
    void PasteText(const QString& text) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QComboBox* m_combo;
    int m_kind;
    bool m_allowSpaces = true;
};
