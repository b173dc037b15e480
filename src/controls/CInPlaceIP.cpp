/*
 * Edits an IPv4 address shown with " . " between its numbers, and guards the separators by
 * intercepting input. Delete, Backspace and the arrow keys refuse a separator or skip over it; '.'
 * selects the next number; a digit goes through TypeOverSelection, which rebuilds the four
 * numbers, removes the selected digits, inserts the digit (at most three per number) and lets
 * KeepNumberInRange turn anything above 255 into 255. The mouse handlers keep the caret off the
 * dots, and AddressText strips the padding.
 */
#include "controls/CInPlaceIP.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <algorithm>

#include "controls/ControlMessages.h"
#include "controls/TextCodec.h"
#include "controls/WarningBeep.h"
#include "framework/util/NetworkUtils.h"

namespace {

// Three characters long; the +3 and -3 steps below step over one separator.
const QString kSeparator = QStringLiteral(" . ");

QString Spaced(const QString& address) {
    QString spaced = address;
    return spaced.replace(QLatin1Char('.'), kSeparator);
}

// The number around position: from after the previous blank to the next blank or the end.
std::pair<int, int> NumberAround(const QString& text, int position) {
    // In "10 . 0 . 0 . 1", position 1 gives {0, 2}, which is "10".
    int start = position;
    while (start > 0 && text[start - 1] != QLatin1Char(' ')) --start;
    int end = position;
    while (end < text.size() && text[end] != QLatin1Char(' ')) ++end;
    return {start, end};
}

constexpr int kMaxDigits = 3;

// The field (0 .. 3) a position of the text falls in and the offset within it; a position
// inside a separator belongs to the start of the next field.
std::pair<int, int> Locate(const QStringList& numbers, int position) {
    // With the numbers {"10", "0", "0", "1"} the fields start at 0, 5, 9 and 13; position 3 lies
    // in the first separator and gives {1, 0}, and position 6 gives {1, 1}.
    int start = 0;
    for (int i = 0; i < numbers.size(); ++i) {
        const int end = start + static_cast<int>(numbers[i].size());
        if (position < start) return {i, 0};
        if (position <= end) return {i, position - start};
        start = end + static_cast<int>(kSeparator.size());
    }
    return {static_cast<int>(numbers.size()) - 1, static_cast<int>(numbers.back().size())};
}

// Each earlier number's length plus 3: field 2 of the example above starts at 2 + 3 + 1 + 3 = 9.
int FieldStart(const QStringList& numbers, int field) {
    int start = 0;
    for (int i = 0; i < field; ++i) start += static_cast<int>(numbers[i].size() + kSeparator.size());
    return start;
}

}  // namespace

bool CInPlaceIP::CanEdit(const QString& text) {
    std::string error;
    return ValidateIpv4Text(ToBytes(text), error);
}

CInPlaceIP::CInPlaceIP(const QString& address, QWidget* parent) : TlvFilterEdit(parent) {
    setText(Spaced(address));
    SelectFirstNumber();
}

QString CInPlaceIP::AddressText() const {
    QString address = text();
    return address.replace(kSeparator, QStringLiteral("."));
}

// When there is no blank, or the text starts with one, only the caret goes to 0.
void CInPlaceIP::SelectFirstNumber() {
    const int blank = static_cast<int>(text().indexOf(QLatin1Char(' ')));
    if (blank > 0) setSelection(0, blank);
    else setCursorPosition(0);
}

// Text that is not a valid address is dropped without a warning; a valid one replaces the whole
// text.
void CInPlaceIP::PasteText(const QString& text) {
    const QString address = text.trimmed();
    if (!CanEdit(address)) return;
    selectAll();
    insert(Spaced(address));
}

void CInPlaceIP::SelectNumberAround(int position) {
    const auto [start, end] = NumberAround(text(), position);
    setSelection(start, end - start);
}

// An empty number reads as 0 and passes. Typing "6" after "25" gives "256", which becomes "255"
// and is selected, and the warning names the typed digits.
void CInPlaceIP::KeepNumberInRange() {
    const QString all = text();
    const auto [start, end] = NumberAround(all, cursorPosition());
    const QString digits = all.mid(start, end - start);
    if (digits.toInt() <= 255) return;
    QString fixed = all;
    fixed.replace(start, end - start, QStringLiteral("255"));
    setText(fixed);
    setSelection(start, 3);
    ControlWarning(ToBytes(digits) + " is not a valid entry: each number of an IP address lies in the range 0 to 255.");
}

// Acts only when there are exactly four numbers. From each number it removes the part of the
// selection that overlaps it, so the separators survive. In "192 . 168 . 0 . 1", selecting from 1
// to 8 and typing 5 gives "15 . 8 . 0 . 1" with the caret at 2. A null digit only deletes.
void CInPlaceIP::TypeOverSelection(QChar digit) {
    QStringList numbers = text().split(kSeparator);
    if (numbers.size() != 4) return;
    const int start = hasSelectedText() ? selectionStart() : cursorPosition();
    const int end = hasSelectedText() ? start + static_cast<int>(selectedText().size()) : start;
    const auto [field, offset] = Locate(numbers, start);
    QStringList kept = numbers;
    for (int i = 0; i < kept.size(); ++i) {
        const int first = FieldStart(numbers, i);
        const int from = std::clamp(start - first, 0, static_cast<int>(numbers[i].size()));
        const int to = std::clamp(end - first, 0, static_cast<int>(numbers[i].size()));
        if (to > from) kept[i].remove(from, to - from);
    }
    if (!digit.isNull()) {
        if (kept[field].size() >= kMaxDigits) {
            WarningBeep();
            return;
        }
        kept[field].insert(offset, digit);
    }
    setText(kept.join(kSeparator));
    setCursorPosition(FieldStart(kept, field) + offset + (digit.isNull() ? 0 : 1));
    KeepNumberInRange();
}

void CInPlaceIP::keyPressEvent(QKeyEvent* event) {
    const QString all = text();
    const int start = hasSelectedText() ? selectionStart() : cursorPosition();
    const int end = hasSelectedText() ? start + static_cast<int>(selectedText().size()) : start;
    const auto at = [&all](int i) { return i >= 0 && i < all.size() ? all[i] : QChar(); };
    event->accept();
    switch (event->key()) {
    case Qt::Key_Delete:
        // Deleting the blank of a separator with the bare caret does nothing; a selection that
        // holds a dot loses only its digits.
        if (at(start) == QLatin1Char(' ') && !hasSelectedText()) return;
        if (hasSelectedText() && selectedText().contains(QLatin1Char('.'))) {
            TypeOverSelection(QChar());
            return;
        }
        TlvFilterEdit::keyPressEvent(event);
        return;
    // Skips the separator: the caret moves 3 places to the next number's start, or a selection
    // collapses to its end.
    case Qt::Key_Right:
        if (at(end) == QLatin1Char(' ')) {
            setCursorPosition(hasSelectedText() ? end : end + 3);
            return;
        }
        TlvFilterEdit::keyPressEvent(event);
        return;
    // Skips back to the end of the previous number; a selection that crosses a dot is left as it
    // is.
    case Qt::Key_Left:
        if (start > 2 && at(start - 1) == QLatin1Char(' ')) {
            setCursorPosition(hasSelectedText() ? start : start - 3);
            return;
        }
        if (hasSelectedText() && selectedText().contains(QLatin1Char('.'))) return;
        TlvFilterEdit::keyPressEvent(event);
        return;
    case Qt::Key_Backspace:
        if (hasSelectedText()) {
            TypeOverSelection(QChar());
            return;
        }
        // Backspace just after a separator does nothing.
        if (start > 2 && at(start - 1) == QLatin1Char(' ')) return;
        TlvFilterEdit::keyPressEvent(event);
        return;
    default:
        break;
    }
    const QString typed = event->text();
    // Keys that are not a single printable character, and Ctrl or Meta chords, go to the base
    // editor.
    if (typed.size() != 1 || !typed[0].isPrint() || (event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))) {
        TlvFilterEdit::keyPressEvent(event);
        return;
    }
    const QChar c = typed[0];
    // '.' selects the number after the next separator: in "192 . 168 . 0 . 1" with the caret in
    // 192 it selects 168; after the last number it does nothing.
    if (c == QLatin1Char('.')) {
        if (hasSelectedText() && selectedText().contains(QLatin1Char('.'))) return;
        const int next = static_cast<int>(all.indexOf(kSeparator, start));
        if (next < 0) return;
        SelectNumberAround(next + 3);
        return;
    }
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
        WarningBeep();
        return;
    }
    TypeOverSelection(c);
}

// Focus from the keyboard selects the first number unless something is already selected; mouse and
// popup focus keep where the click put the caret.
void CInPlaceIP::focusInEvent(QFocusEvent* event) {
    TlvFilterEdit::focusInEvent(event);
    if (event->reason() != Qt::MouseFocusReason && event->reason() != Qt::PopupFocusReason && !hasSelectedText())
        SelectFirstNumber();
}

// A caret on a dot moves one place left, and a caret just after a dot moves one place right.
void CInPlaceIP::mouseReleaseEvent(QMouseEvent* event) {
    TlvFilterEdit::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton || hasSelectedText()) return;
    const QString all = text();
    const int position = cursorPosition();
    if (position < all.size() && all[position] == QLatin1Char('.')) setCursorPosition(position - 1);
    else if (position > 0 && all[position - 1] == QLatin1Char('.')) setCursorPosition(position + 1);
}

// On a blank or at the end it selects back to the start of the preceding number; elsewhere it
// selects the number around the caret.
void CInPlaceIP::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && !hasSelectedText()) {
        const int position = cursorPosition();
        const QString all = text();
        if (position >= all.size() || all[position] == QLatin1Char(' ')) {
            int start = position;
            while (start > 0 && all[start - 1] != QLatin1Char(' ')) --start;
            setSelection(start, position - start);
        } else {
            SelectNumberAround(position);
        }
        event->accept();
        return;
    }
    TlvFilterEdit::mouseDoubleClickEvent(event);
}

// Dragging with the left button is swallowed, so dragging selects nothing.
void CInPlaceIP::mouseMoveEvent(QMouseEvent* event) {
    if (event->buttons() & Qt::LeftButton) {
        event->accept();
        return;
    }
    TlvFilterEdit::mouseMoveEvent(event);
}
