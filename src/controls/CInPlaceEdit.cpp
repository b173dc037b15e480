/*
 * Applies an optional length limit and calls Widen on every text change.
 */
#include "controls/CInPlaceEdit.h"

#include <algorithm>

CInPlaceEdit::CInPlaceEdit(const QString& text, int maximumLength, QWidget* parent) : TlvFilterEdit(parent) {
    if (maximumLength >= 0) setMaxLength(maximumLength);
    setText(text);
    connect(this, &QLineEdit::textChanged, this, [this] { Widen(); });
}

void CInPlaceEdit::Widen() {
    // The text advance plus the frame plus 9 pixels; the box only grows, and never past the
    // parent's right edge.
    const int wanted = fontMetrics().horizontalAdvance(text()) + 5 + (width() - contentsRect().width()) + 4;
    if (width() >= wanted || !parentWidget()) return;
    const int limit = parentWidget()->width() - x();
    resize(std::max(width(), std::min(wanted, limit)), height());
}
