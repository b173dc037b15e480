/*
 * Installs a filtering line edit on a combo box and limits typed and pasted text to an input kind.
 * keyPressEvent sends Enter and any non-printable, Ctrl or Meta key to TlvFilterEdit, checks other
 * characters with InputKindAccepts, and for identifiers completes from the entries. PasteText
 * inserts first, then rewrites the whole text as a name. EntryNamed is a static lookup that only
 * reads the combo box.
 */
#include "controls/TlvComboBox.h"

#include <QKeyEvent>

#include "controls/EditInputKind.h"
#include "controls/TlvAlphaNumericEditControl.h"

TlvComboBox::TlvComboBox(QComboBox* comboBox) : TlvFilterEdit(comboBox), m_combo(comboBox), m_kind(kInputIdentifier) {
    m_combo->setEditable(true);
    m_combo->setInsertPolicy(QComboBox::NoInsert);
    m_combo->setLineEdit(this);
    setCompleter(nullptr);  // completion follows the rule below, not the combo box's own
}

int TlvComboBox::EntryNamed(const QComboBox* combo) {
    const QString text = combo->currentText();
    // Where names repeat (a file may hold some that differ only in letter case), the entry spelt
    // as shown comes first, and of equal entries the chosen one.
    for (const Qt::CaseSensitivity sensitivity : {Qt::CaseSensitive, Qt::CaseInsensitive}) {
        // There are two passes, case-sensitive and then case-insensitive; in each pass the current
        // index wins, then the lowest row. For example, with entries "Foo" and "FOO", current
        // index 1 and text "foo", the second pass returns 1.
        const auto named = [&](int row) { return row >= 0 && combo->itemText(row).compare(text, sensitivity) == 0; };
        if (named(combo->currentIndex())) return combo->currentIndex();
        for (int row = 0; row < combo->count(); ++row)
            if (named(row)) return row;
    }
    return -1;
}

void TlvComboBox::SetFilterKind(int kind) { m_kind = kind >= 0 && kind <= 15 ? kind : kInputFreeText; }

void TlvComboBox::PasteText(const QString& text) {
    insert(text);
    // Only an identifier is rewritten. The whole text is converted, not just the pasted part, and
    // an empty result gets "A_" in front.
    if (m_kind != kInputIdentifier) return;
    QString name = TlvAlphaNumericEditControl::NameCharacters(this->text());
    const char16_t first = name.isEmpty() ? 0 : name[0].unicode();
    if (!((first >= 'a' && first <= 'z') || (first >= 'A' && first <= 'Z'))) name.prepend(QStringLiteral("A_"));
    // setText runs only on a real change, so an unchanged paste keeps the cursor where insert left
    // it.
    if (name != this->text()) setText(name);
}

void TlvComboBox::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        TlvFilterEdit::keyPressEvent(event);
        event->accept();
        return;
    }
    const QString typed = event->text();
    // Only a single character in 32..255 without Ctrl or Meta is filtered here.
    if (typed.size() != 1 || typed[0].unicode() < 32 || typed[0].unicode() > 255 ||
        (event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))) {
        TlvFilterEdit::keyPressEvent(event);
        return;
    }
    QChar c = typed[0];
    event->accept();
    if (!InputKindAccepts(m_kind, c)) return;
    // The insertion point is the selection start, so overtyping a selection that begins at 0 with
    // a digit is refused too.
    const int start = hasSelectedText() ? selectionStart() : cursorPosition();
    if (m_kind == kInputIdentifier && c.isDigit() && start == 0) return;
    if (c == QLatin1Char(' ') && !m_allowSpaces) c = QLatin1Char('_');
    insert(QString(c));
    if (m_kind != kInputIdentifier) return;
    const QString entered = text();
    // findText with MatchStartsWith is case-insensitive by default. The entry's text then replaces
    // what was typed, so its letter case wins. The negative length selects backwards: typing "ab"
    // against "abcde" selects "cde" and leaves the cursor at 2.
    const int index = m_combo->findText(entered, Qt::MatchStartsWith);
    if (index < 0) return;
    const QString entry = m_combo->itemText(index);
    m_combo->setCurrentIndex(index);
    setText(entry);
    setSelection(static_cast<int>(entry.size()), static_cast<int>(entered.size() - entry.size()));
}
