#include "controls/TlvFilterEdit.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>

namespace {

// Whether the action calls that slot of the box (connected either way); the connection is cut,
// or kept when keep is set.
template <typename Slot>
bool CallsSlot(QAction* action, QLineEdit* box, const char* slotSignature, Slot slot, bool keep = false) {
    if (QObject::disconnect(action, SIGNAL(triggered()), box, slotSignature)) {
        if (keep) QObject::connect(action, SIGNAL(triggered()), box, slotSignature);
        return true;
    }
    if (QObject::disconnect(action, &QAction::triggered, box, slot)) {
        if (keep) QObject::connect(action, &QAction::triggered, box, slot);
        return true;
    }
    return false;
}

}  // namespace

TlvFilterEdit::TlvFilterEdit(QWidget* parent) : QLineEdit(parent) { setAcceptDrops(false); }

void TlvFilterEdit::PasteFrom(QClipboard::Mode mode) {
    if (isReadOnly()) return;
    if (const std::optional<QString> text = ClipboardText(mode)) PasteText(*text);
}

void TlvFilterEdit::PasteText(const QString& text) { insert(text); }

std::optional<QString> TlvFilterEdit::ClipboardText(QClipboard::Mode mode) const {
    const QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard || (mode == QClipboard::Selection && !clipboard->supportsSelection())) return std::nullopt;
    return clipboard->text(mode);
}

bool TlvFilterEdit::event(QEvent* event) {
    // Also reached when a combo box hands its keys on to its edit field.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste)) {
        PasteFrom(QClipboard::Clipboard);
        event->accept();
        return true;
    }
    return QLineEdit::event(event);
}

void TlvFilterEdit::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::MiddleButton) {
        if (ClipboardText(QClipboard::Selection)) {
            deselect();
            PasteFrom(QClipboard::Selection);
        }
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void TlvFilterEdit::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The standard items are told apart by the slots they call: Paste goes through the paste
    // rule, and a fixed-layout box keeps only the items that cannot break its layout.
    for (QAction* action : menu->actions()) {
        if (action->isSeparator()) continue;
        if (CallsSlot(action, this, SLOT(paste()), &QLineEdit::paste)) {
            connect(action, &QAction::triggered, this, [this] { PasteFrom(QClipboard::Clipboard); });
            continue;
        }
        if (AllowsFreeEditing()) continue;
        const bool harmless = CallsSlot(action, this, SLOT(copy()), &QLineEdit::copy, true) ||
                              CallsSlot(action, this, SLOT(selectAll()), &QLineEdit::selectAll, true) ||
                              CallsSlot(action, this, SLOT(undo()), &QLineEdit::undo, true) ||
                              CallsSlot(action, this, SLOT(redo()), &QLineEdit::redo, true);
        if (!harmless) action->setEnabled(false);
    }
    menu->popup(event->globalPos());
    event->accept();
}
