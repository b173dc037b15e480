/*
 * Keeps an edit box's text within its input kind and binds it to a TlvTalvaneString. The
 * constructor reads the bound bytes in, and the destructor writes the text back, so the bound
 * string sees edits only when the box goes. keyPressEvent asks Refuses about each printable
 * character: InputKindAccepts first, then position rules for '.', the exponent and the hex mark.
 * PasteText instead checks the finished text with IsNumberText.
 */
#include "controls/TlvEditControl.h"

#include <QKeyEvent>
#include <algorithm>

#include "controls/TextCodec.h"
#include "framework/text/TlvTalvaneString.h"
#include "framework/util/NumberTextChecks.h"

namespace {
bool IsAsciiDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }
bool IsExponent(QChar c) { return c == QLatin1Char('e') || c == QLatin1Char('E'); }
bool IsHexMark(QChar c) { return c == QLatin1Char('x') || c == QLatin1Char('X'); }
}  // namespace

TlvEditControl::TlvEditControl(int kind, TlvTalvaneString* bound, QWidget* parent)
    : TlvFilterEdit(parent), m_kind(kind), m_bound(bound) {
    if (m_bound) setText(FromBytes(m_bound->view()));
}

TlvEditControl::~TlvEditControl() {
    if (m_bound) *m_bound = ToBytes(text());
}

bool TlvEditControl::Refuses(QChar c) const {
    if (!InputKindAccepts(m_kind, c)) return true;
    const QString all = text();
    // The character will replace any selection, so it goes at the selection start.
    const int start = hasSelectedText() ? selectionStart() : cursorPosition();
    const QString selected = selectedText();
    const bool wholeSelected = !all.isEmpty() && selected.size() == all.size();
    auto holds = [](const QString& text, auto test) { return std::any_of(text.begin(), text.end(), test); };

    // A second '.' is refused unless the existing one lies inside the selection being replaced.
    if ((m_kind & kInputFloat) && c == QLatin1Char('.'))
        return all.contains(QLatin1Char('.')) && !selected.contains(QLatin1Char('.'));
    // An exponent must follow a digit, or a '.' that itself follows a digit. For example, "12."
    // with the cursor at 3 accepts 'e', but "." with the cursor at 1 refuses it.
    if (m_kind == kInputFloat && IsExponent(c)) {
        if (wholeSelected || all.isEmpty() || start == 0) return true;
        if (holds(all, IsExponent) && !holds(selected, IsExponent)) return true;
        const QChar before = all[start - 1];
        if (!IsAsciiDigit(before) && before != QLatin1Char('.')) return true;
        if (before == QLatin1Char('.') && (start < 2 || !IsAsciiDigit(all[start - 2]))) return true;
        return false;
    }
    // With the cursor at 1, "0" becomes "0x", while "10" refuses the 'x'. A second 'x' is allowed
    // only if it replaces the selected one.
    if (m_kind == kInputHex && IsHexMark(c)) {
        if (wholeSelected || all.isEmpty()) return true;
        if (holds(all, IsHexMark) && !holds(selected, IsHexMark)) return true;
        return !(start == 1 && all[0] == QLatin1Char('0'));
    }
    return false;
}

void TlvEditControl::keyPressEvent(QKeyEvent* event) {
    const QString typed = event->text();
    // A refused character is swallowed; all other keys go to the base.
    if (typed.size() == 1 && typed[0].unicode() >= 32 && typed[0].unicode() <= 255 &&
        !(event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) && Refuses(typed[0])) {
        event->accept();
        return;
    }
    TlvFilterEdit::keyPressEvent(event);
}

void TlvEditControl::PasteText(const QString& text) {
    const QString before = this->text();
    insert(text);
    int mode = -1;
    // Float kinds, alone or with integer, parse as kNumberFloat, and the pure integer kind as
    // kNumberSigned. Other kinds keep whatever was pasted. A failed parse restores the text from
    // before the paste.
    if (m_kind == kInputFloat || m_kind == (kInputFloat | kInputInteger)) mode = kNumberFloat;
    else if (m_kind == kInputInteger) mode = kNumberSigned;
    if (mode >= 0 && !IsNumberText(ToBytes(this->text()), mode)) setText(before);
}
