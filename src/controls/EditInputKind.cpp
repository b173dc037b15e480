/*
 * Checks a character against each set bit in turn, and accepts it as soon as one kind allows it.
 */
#include "controls/EditInputKind.h"

namespace {
bool IsAsciiDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }
// Only ASCII letters count, so an accented letter is refused by the identifier kind.
bool IsAsciiLetter(QChar c) {
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}
}  // namespace

bool InputKindAccepts(int kind, QChar c) {
    const char16_t u = c.unicode();
    if ((kind & kInputIdentifier) && (IsAsciiDigit(c) || IsAsciiLetter(c) || u == ' ' || u == '_')) return true;
    if ((kind & kInputInteger) && (IsAsciiDigit(c) || u == '-')) return true;
    if ((kind & kInputFloat) && (IsAsciiDigit(c) || u == '-' || u == '.' || u == 'e' || u == 'E')) return true;
    // Free text accepts control characters and every non-ASCII character; only the double quote is
    // refused.
    if ((kind & kInputFreeText) && u != '"') return true;
    if ((kind & kInputHex) &&
        (IsAsciiDigit(c) || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F') || u == 'x' || u == 'X'))
        return true;
    return false;
}
