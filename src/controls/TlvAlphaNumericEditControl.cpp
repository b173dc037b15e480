/*
 * Keeps a name field to ASCII letters, digits and '_'. Key presses are filtered as they arrive,
 * and a textChanged hook rewrites whatever still gets in, by paste or by code, replacing each
 * other character with '_'.
 */
#include "controls/TlvAlphaNumericEditControl.h"

#include <QKeyEvent>

namespace {
bool IsNameCharacter(QChar c) {
    const char16_t u = c.unicode();
    return (u >= '0' && u <= '9') || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || u == '_';
}
}  // namespace

TlvAlphaNumericEditControl::TlvAlphaNumericEditControl(QWidget* parent) : TlvFilterEdit(parent) {
    connect(this, &QLineEdit::textChanged, this, [this] { Normalise(); });
}

QString TlvAlphaNumericEditControl::NameCharacters(const QString& text) {
    QString result = text;
    for (QChar& c : result)
        if (!IsNameCharacter(c)) c = QLatin1Char('_');
    return result;
}

void TlvAlphaNumericEditControl::Normalise() {
    const QString normal = NameCharacters(text());
    // Returning when nothing changed ends the recursion: setText below fires textChanged again,
    // and the second pass finds the text already normal.
    if (normal == text()) return;
    // The replacement keeps the length, so the old cursor position is still valid afterwards.
    const int position = cursorPosition();
    setText(normal);
    setCursorPosition(position);
}

void TlvAlphaNumericEditControl::PasteText(const QString& text) { insert(NameCharacters(text)); }

void TlvAlphaNumericEditControl::keyPressEvent(QKeyEvent* event) {
    const QString typed = event->text();
    // Printable single characters without Ctrl or Meta are always consumed here. Anything else,
    // such as arrows, Backspace or shortcuts, goes to the base class.
    if (typed.size() == 1 && typed[0].isPrint() && !(event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))) {
        const QChar c = typed[0];
        if (c == QLatin1Char(' ')) insert(QStringLiteral("_"));
        else if (IsNameCharacter(c)) TlvFilterEdit::keyPressEvent(event);
        event->accept();
        return;
    }
    TlvFilterEdit::keyPressEvent(event);
}
