/*
 * A fixed-width line edit of hexadecimal or binary digits that the user overwrites in place
 * instead of inserting into. The options fix the kind of digit, the total width and where the
 * two-space gaps between digit groups sit. keyPressEvent and mouseReleaseEvent keep the cursor off
 * the gaps and within the width, Overwrite replaces one character at a time, and keys that could
 * change the length are swallowed. PastedText turns clipboard words into a complete field text,
 * and PasteText replaces the whole text with it, so the length and the gaps stay as the options
 * lay them out.
 */
#include "controls/TlvOverwriteField.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QStringList>
#include <cstdint>

#include "controls/WarningBeep.h"

namespace {

// A width of -1 asks for a width derived from text: 8 for no text, the text's length up to 8, and
// otherwise the grouped width (18 for hex, 38 for binary).
int DerivedWidth(int width, const QString& text, int grouped) {
    if (width != -1) return width;
    if (text.isEmpty()) return 8;
    return text.size() <= 8 ? static_cast<int>(text.size()) : grouped;
}

// Splits on any run of whitespace and drops empty pieces.
QStringList Words(const QString& text) { return text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts); }

// A word of 1 to 8 hexadecimal digits after an optional 0x: its value and digit count.
bool ReadHexWord(const QString& word, std::uint32_t& value, int& digits) {
    // The 0x prefix is stripped only when something follows it, so "0x" alone fails on its x.
    QStringView rest(word);
    if (rest.size() > 2 && rest[0] == QLatin1Char('0') && (rest[1] == QLatin1Char('x') || rest[1] == QLatin1Char('X')))
        rest = rest.mid(2);
    // Example: "0x1F" gives the value 31 and 2 digits; 9 or more digits fail.
    if (rest.isEmpty() || rest.size() > 8) return false;
    value = 0;
    for (QChar c : rest) {
        int v = -1;
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) v = c.unicode() - '0';
        else if (c >= QLatin1Char('a') && c <= QLatin1Char('f')) v = c.unicode() - 'a' + 10;
        else if (c >= QLatin1Char('A') && c <= QLatin1Char('F')) v = c.unicode() - 'A' + 10;
        if (v < 0) return false;
        value = value * 16 + static_cast<std::uint32_t>(v);
    }
    digits = static_cast<int>(rest.size());
    return true;
}

bool IsBinaryWord(const QString& word) {
    // A word longer than one group is refused.
    if (word.isEmpty() || word.size() > OverwriteFieldOptions::kGroup) return false;
    for (QChar c : word)
        if (c != QLatin1Char('0') && c != QLatin1Char('1')) return false;
    return true;
}

// Example: "101" with width 8 becomes "00000101"; a longer string keeps its leftmost width
// characters.
QString Padded(const QString& digits, int width) {
    if (digits.size() >= width) return digits.left(width);
    return QString(width - digits.size(), QLatin1Char('0')) + digits;
}

// Example: 255 becomes "000000FF".
QString Hex8(std::uint32_t value) { return QStringLiteral("%1").arg(value, 8, 16, QLatin1Char('0')).toUpper(); }

// Two spaces join the groups, and that is the width of each gap.
QString JoinGroups(const QStringList& groups) { return groups.join(QStringLiteral("  ")); }

}  // namespace

OverwriteFieldOptions OverwriteFieldOptions::Hex(int width, const QString& text, bool upperCase) {
    OverwriteFieldOptions options;
    options.digits = Digits::Hex;
    options.width = DerivedWidth(width, text, 18);
    if (options.width == 18) options.gaps = {8};
    options.upperCase = upperCase;
    return options;
}

OverwriteFieldOptions OverwriteFieldOptions::Binary(int width, const QString& text) {
    OverwriteFieldOptions options;
    options.digits = Digits::Binary;
    options.width = DerivedWidth(width, text, 38);
    if (options.width == 38) options.gaps = {8, 18, 28};
    return options;
}

TlvOverwriteField::TlvOverwriteField(const OverwriteFieldOptions& options, QWidget* parent)
    : TlvFilterEdit(parent), m_options(options) {}

std::optional<QString> TlvOverwriteField::PastedText(const QString& clipboard, const OverwriteFieldOptions& options) {
    const QStringList words = Words(clipboard);
    if (words.isEmpty()) return std::nullopt;
    QStringList groups;  // the pasted groups, the last one lowest
    if (options.digits == OverwriteFieldOptions::Digits::Hex) {
        std::uint32_t first = 0;
        std::uint32_t second = 0;
        int firstDigits = 0;
        int secondDigits = 0;
        // Only the first two words are read as hex; any further words are ignored.
        if (!ReadHexWord(words[0], first, firstDigits)) return std::nullopt;
        std::uint32_t single = first;  // what a field of one group takes
        if (words.size() == 1) {
            groups = {Hex8(first)};
        } else {
            if (!ReadHexWord(words[1], second, secondDigits)) return std::nullopt;
            // Example: "12 34" has two short words and becomes the single value 0x00120034; "12345
            // 1" keeps two groups, 00012345 and 00000001.
            if (firstDigits > 4 || secondDigits > 4) {
                groups = {Hex8(first), Hex8(second)};
            } else {
                single = (first << 16) | second;
                groups = {Hex8(single)};
            }
        }
        // An ungrouped field takes the single value without leading zeros, padded or cut to the
        // width; after two long words that value is the first word.
        if (!options.Grouped()) return Padded(QString::number(single, 16).toUpper(), options.width);
    } else {
        for (const QString& word : words) {
            // Binary takes leading words of 0s and 1s, at most 4 of them, and stops at the first
            // other word.
            if (!IsBinaryWord(word) || groups.size() == 4) break;
            groups << word;
        }
        if (groups.isEmpty()) return std::nullopt;
        if (!options.Grouped()) {
            // An ungrouped binary field accepts exactly one word.
            if (groups.size() > 1) return std::nullopt;
            return Padded(groups[0], options.width);
        }
    }
    // More groups than the field has make the paste fail.
    if (groups.size() > options.Groups()) return std::nullopt;
    QStringList field;
    // Missing groups are zero-filled in front, so the pasted groups land at the right end with the
    // last word lowest, each zero-padded on the left.
    for (int i = 0; i < options.Groups() - groups.size(); ++i) field << QString(OverwriteFieldOptions::kGroup, QLatin1Char('0'));
    for (const QString& group : groups) field << Padded(group, OverwriteFieldOptions::kGroup);
    return JoinGroups(field);
}

void TlvOverwriteField::PasteText(const QString& text) {
    // An unusable clipboard leaves the field unchanged; otherwise the whole text is replaced in
    // one insert.
    if (const std::optional<QString> field = PastedText(text, m_options)) {
        selectAll();
        insert(*field);
    }
}

bool TlvOverwriteField::IsDigit(QChar c) const {
    if (m_options.digits == OverwriteFieldOptions::Digits::Binary) return c == QLatin1Char('0') || c == QLatin1Char('1');
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('a') && c <= QLatin1Char('f')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
}

// Example with a gap at 8: positions 8 and 9, on the gap's two spaces, return 8, while 10, the
// first digit after it, returns -1.
int TlvOverwriteField::GapAt(int position) const {
    for (int gap : m_options.gaps)
        if (position == gap || position == gap + 1) return gap;
    return -1;
}

void TlvOverwriteField::Overwrite(QChar c) {
    int position = cursorPosition();
    // A cursor in a gap writes to the first digit after the gap.
    if (const int gap = GapAt(position); gap >= 0) position = gap + 2;
    if (m_options.upperCase) c = c.toUpper();
    // Selecting one character and inserting over it replaces it without changing the length; at
    // the end the character is appended.
    if (position < text().size()) setSelection(position, 1);
    else setCursorPosition(position);
    insert(QString(c));
    position = cursorPosition();
    // Example with a gap at 8: typing at 7 leaves the cursor at 8, which then moves to 10, the
    // next digit.
    for (int gap : m_options.gaps)
        if (position == gap) setCursorPosition(gap + 2);
}

void TlvOverwriteField::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    const bool shortcut = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    // Copying and selecting keep the selection; every other key first collapses it to its start.
    if (event->matches(QKeySequence::Copy) || event->matches(QKeySequence::SelectAll) ||
        event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo)) {
        // The base handles these with the selection left untouched.
        QLineEdit::keyPressEvent(event);
        return;
    }
    switch (key) {
    // A modifier key on its own changes nothing, not even the selection.
    case Qt::Key_Shift: case Qt::Key_Control: case Qt::Key_Alt: case Qt::Key_Meta:
        return;
    default:
        break;
    }
    const QString typed = event->text();
    const bool printable = !shortcut && typed.size() == 1 && typed[0].isPrint();
    // Shift keeps the selection only for the keys that extend it; a character typed with Shift
    // (a capital letter) replaces from the selection's start like any other.
    const bool extends = (event->modifiers() & Qt::ShiftModifier) && !printable &&
                         (key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Home || key == Qt::Key_End);
    // Example: with positions 3 to 6 selected, a typed digit overwrites position 3.
    if (hasSelectedText() && !extends) setCursorPosition(selectionStart());
    const int position = cursorPosition();
    switch (key) {
    case Qt::Key_Backspace:
    case Qt::Key_Left: {
        // Example with a gap at 8: from 9 or 10 the cursor first goes to 8, so one step back lands
        // on 7, the last digit before the gap. Backspace only moves the cursor back; it deletes
        // nothing.
        for (int gap : m_options.gaps)
            if (position == gap + 1 || position == gap + 2) setCursorPosition(gap);
        if (key == Qt::Key_Backspace) cursorBackward(false);
        else QLineEdit::keyPressEvent(event);
        event->accept();
        return;
    }
    case Qt::Key_Space:
    case Qt::Key_Right: {
        // Nothing lies past the width, so the cursor cannot move there.
        if (position >= m_options.width) {
            WarningBeep();
            event->accept();
            return;
        }
        // Example with a gap at 8: from 7 or 8 the cursor goes to 9 first, so one step lands on
        // 10.
        for (int gap : m_options.gaps)
            if (position == gap - 1 || position == gap) setCursorPosition(gap + 1);
        if (key == Qt::Key_Space) cursorForward(false);
        else QLineEdit::keyPressEvent(event);
        event->accept();
        return;
    }
    // Deleting would shorten the field, so Delete does nothing.
    case Qt::Key_Delete:
        event->accept();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Accepting after the signals keeps Enter from also reaching the dialog's default button.
        Q_EMIT returnPressed();
        Q_EMIT editingFinished();
        event->accept();
        return;
    case Qt::Key_Escape:
        // Not the field's: a cell editor's list cancels the edit, a dialog closes.
        event->ignore();
        return;
    case Qt::Key_Home: case Qt::Key_End: case Qt::Key_Up: case Qt::Key_Down:
    case Qt::Key_Tab: case Qt::Key_Backtab: case Qt::Key_PageUp: case Qt::Key_PageDown:
        // Navigation and focus keys keep their usual behaviour.
        QLineEdit::keyPressEvent(event);
        return;
    default:
        break;
    }
    // Ctrl, Alt or Meta combinations, cut and paste included, are not printable and end here.
    if (!printable) {
        event->accept();  // other editing keys could break the field's layout
        return;
    }
    // A digit past the width, or any character that is not a digit, beeps and changes nothing.
    if (position >= m_options.width || !IsDigit(typed[0])) WarningBeep();
    else Overwrite(typed[0]);
    event->accept();
}

void TlvOverwriteField::mouseReleaseEvent(QMouseEvent* event) {
    TlvFilterEdit::mouseReleaseEvent(event);
    // Only a plain left click moves the cursor; a drag that selected text keeps its selection.
    if (event->button() != Qt::LeftButton || hasSelectedText()) return;
    const int position = cursorPosition();
    // Example with a gap at 8: a click at 8 or 9 puts the cursor at 10, and a click past the width
    // puts it at the width.
    if (const int gap = GapAt(position); gap >= 0) setCursorPosition(gap + 2);
    else if (position > m_options.width) setCursorPosition(m_options.width);
}
