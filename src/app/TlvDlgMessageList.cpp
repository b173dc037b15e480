/*
 * Builds its text box and copy button in code, placed in dialog units converted through the
 * dialog's font. The constructor calls OnInitDialog last, which sets the title and text and sets
 * m_initialised. resizeEvent does nothing before that flag is set. The lines are stored so the
 * copy button joins the same text the box shows. An event filter on the text box handles focus.
 */
#include "app/TlvDlgMessageList.h"

#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>

#include "controls/ControlIds.h"
#include "controls/DialogUnits.h"
#include "controls/TextCodec.h"

TlvDlgMessageList::TlvDlgMessageList(const std::vector<std::string>& lines, const std::string& title, QWidget* parent)
    : QDialog(parent),
      m_lines(lines),
      m_title(title),
      m_edit(WithId(new QPlainTextEdit(this), kText)),
      m_button(WithId(new QPushButton(QStringLiteral("Copy To Clipboard"), this), kCopyButton)) {
    // The object name carries the template number, the same value as kTemplateId.
    setObjectName(QStringLiteral("d6251"));
    setSizeGripEnabled(true);
    m_edit->setReadOnly(true);
    m_edit->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Needed so eventFilter receives the text box's focus events.
    m_edit->installEventFilter(this);
    // With autoDefault off, the button does not become the dialog's default button, so Enter does
    // not copy.
    m_button->setAutoDefault(false);
    m_edit->setGeometry(DialogUnitsToPixels(font(), QRect(8, 8, 384, 82)));
    m_button->setGeometry(DialogUnitsToPixels(font(), QRect(8, 98, 80, 12)));
    resize(DialogUnitsToPixels(font(), 400, 118));
    connect(m_button, &QPushButton::clicked, this, [this] { OnCopyToClipboard(); });
    OnInitDialog();
}

void TlvDlgMessageList::OnInitDialog() {
    setWindowTitle(FromBytes(m_title));
    m_edit->setPlainText(FromBytes(JoinLines(m_lines)));
    m_initialised = true;
}

// Every line, the last included, gets "\r\n": {"a","b"} becomes "a\r\nb\r\n". An empty list gives
// an empty string.
std::string TlvDlgMessageList::JoinLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

void TlvDlgMessageList::OnCopyToClipboard() {
    const std::string text = JoinLines(m_lines);
    // Only an empty list stops here; a list of empty lines still copies its line breaks.
    if (text.empty()) return;
    // The wait cursor is set and restored in pairs around the clipboard write.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setText(FromBytes(text));
    QGuiApplication::restoreOverrideCursor();
}

void TlvDlgMessageList::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    if (!m_initialised) return;
    // The button keeps its x position and size and only moves, so its bottom sits kMargin above
    // the edge. With height 300, its bottom row is 283.
    QRect button = m_button->geometry();
    button.moveBottom(height() - 1 - kMargin);
    m_button->setGeometry(button);
    // The text box keeps its left and top. Its right edge goes to width-17, and its bottom ends 17
    // pixels above the button's top, matching QRect's inclusive edges.
    QRect edit = m_edit->geometry();
    edit.setRight(width() - 1 - kMargin);
    edit.setBottom(button.top() - 1 - kMargin);
    m_edit->setGeometry(edit);
}

bool TlvDlgMessageList::eventFilter(QObject* watched, QEvent* event) {
    // Tabbing into the text shows no selection; the caret stays in view.
    if (watched == m_edit && event->type() == QEvent::FocusIn) {
        QTextCursor cursor = m_edit->textCursor();
        cursor.clearSelection();
        m_edit->setTextCursor(cursor);
        m_edit->ensureCursorVisible();
    }
    return QDialog::eventFilter(watched, event);
}
