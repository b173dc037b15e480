#pragma once
// The free-text cell editor of the lists: an edit box, optionally limited in length, that widens
// while the text grows (up to the right edge of the list's visible area).

#include "controls/TlvFilterEdit.h"

class CInPlaceEdit : public TlvFilterEdit {
public:
    // A negative maximum length means no limit.
    CInPlaceEdit(const QString& text, int maximumLength, QWidget* parent);

private:
    void Widen();
};
