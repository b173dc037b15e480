#pragma once
// The hexadecimal field of the dialogs: one 32-bit value (8 digits) or a 64-bit value as two
// groups of 8 digits with two blanks between them, typed in overwrite mode (TlvOverwriteField).
// Typed letters keep their case.

#include "controls/TlvOverwriteField.h"

class TlvHexEdit : public TlvOverwriteField {
public:
    // Length -1 is taken from the text: empty gives 8, 1 to 8 characters that length, longer 18.
    explicit TlvHexEdit(const QString& initialText = QString(), int length = -1, QWidget* parent = nullptr);
};
