#pragma once
// What an edit box lets the user type, as bits (a character is accepted when any set bit accepts
// it). The number validators of the dialogs read a box's kind to parse its text as hexadecimal
// when the kind is exactly kInputHex.

#include <QChar>

enum EditInputKind : int {
    kInputIdentifier = 1,  // digits, letters A-Z and a-z, blank, '_'
    kInputInteger = 2,     // digits, '-'
    kInputFloat = 4,       // digits, '-', '.', 'E', 'e'
    kInputFreeText = 8,    // every character except '"'
    kInputHex = 16,        // digits, A-F, a-f, 'x', 'X'
};

// Whether a character may be typed into a box of that kind.
bool InputKindAccepts(int kind, QChar c);

// An edit box that tells its input kind.
class TlvInputKindSource {
public:
    virtual ~TlvInputKindSource() = default;
    virtual int GetInputKind() const = 0;
};
