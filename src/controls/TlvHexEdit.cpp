/*
 * Fills the overwrite field with the initial text, caret at its start.
 */
#include "controls/TlvHexEdit.h"

TlvHexEdit::TlvHexEdit(const QString& initialText, int length, QWidget* parent)
    : TlvOverwriteField(OverwriteFieldOptions::Hex(length, initialText), parent) {
    setText(initialText);
    setCursorPosition(0);
}
