#include "controls/InputHandover.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QShortcutEvent>
#include <QTextEdit>
#include <QWindow>
#include <utility>

#include "controls/ControlIds.h"
#include "controls/TlvCellEditList.h"

namespace input_handover {
namespace {

constexpr int kCancelId = 2;
constexpr int kHelpId = 57670;

int g_depth = 0;
bool g_refused = false;
// A spontaneous mouse press on its way to a widget: the focus it moves may make a box refuse
// its text (outside any hand-over); the press then presses nothing, and the focus goes back.
bool g_inPress = false;
bool g_refusedInPress = false;
QPointer<QWidget> g_focusBeforePress;
// An Escape key on its way while a drop-down list or menu was open: the list's, not the window's.
bool g_escapeForPopup = false;

// A widget that holds typed text of its own (an editable combo box and a spin box hold it in
// their line edit, for which they take the focus).
bool TakesTypedText(const QWidget* widget) {
    if (const auto* edit = qobject_cast<const QLineEdit*>(widget)) return !edit->isReadOnly();
    if (const auto* combo = qobject_cast<const QComboBox*>(widget)) return combo->isEditable();
    return qobject_cast<const QAbstractSpinBox*>(widget) || qobject_cast<const QPlainTextEdit*>(widget) ||
           qobject_cast<const QTextEdit*>(widget);
}

// The item view whose cell editor holds the focus widget, or null. An editor is a child of the
// view's viewport; a widget the view shows in a cell for good (an index widget) is none.
QAbstractItemView* EditingView(QWidget* focus) {
    for (QWidget* w = focus; w && !w->isWindow(); w = w->parentWidget()) {
        QWidget* parent = w->parentWidget();
        auto* view = parent ? qobject_cast<QAbstractItemView*>(parent->parentWidget()) : nullptr;
        if (view && parent == view->viewport() && view->indexWidget(view->indexAt(w->geometry().center())) != w)
            return view;
    }
    return nullptr;
}

// Cancel, Close and Help run without the typed text: a refused text must never keep a window
// open or the help shut, and a text nobody took is dropped with the window rather than used.
bool ActsWithoutText(const QObject* target) {
    const auto* widget = qobject_cast<const QWidget*>(target);
    if (!widget) return false;
    const int id = ControlIdOf(widget);
    if (id == kCancelId || id == kHelpId) return true;
    const auto* button = qobject_cast<const QAbstractButton*>(widget);
    return button && button->text().remove(QLatin1Char('&')).compare(QLatin1String("Close"), Qt::CaseInsensitive) == 0;
}

// The keys that close a window or ask for help, whatever object answers them (a shortcut of the
// window, a button's own shortcut).
bool ClosesOrHelps(const QKeySequence& key) {
    if (key == QKeySequence(Qt::Key_Escape) || key == QKeySequence(Qt::Key_F1)) return true;
    return QKeySequence::keyBindings(QKeySequence::HelpContents).contains(key) ||
           QKeySequence::keyBindings(QKeySequence::Cancel).contains(key);
}

// The window whose typed text the target's action may use: the target's own, or for an action
// or shortcut that is no widget the window holding the focus.
QWidget* WindowFor(QObject* target) {
    if (auto* widget = qobject_cast<QWidget*>(target)) return widget->window();
    if (QWidget* focus = QApplication::focusWidget()) return focus->window();
    return QApplication::activeWindow();
}

class Filter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::Shortcut: {
                const QKeySequence key = static_cast<QShortcutEvent*>(event)->key();
                // Escape meant for an open drop-down list or menu closes that, and only that (the
                // list may have closed itself on the key already).
                if (key == QKeySequence(Qt::Key_Escape) && (std::exchange(g_escapeForPopup, false) ||
                                                            QApplication::activePopupWidget())) {
                    if (QWidget* popup = QApplication::activePopupWidget()) {
                        if (auto* combo = qobject_cast<QComboBox*>(popup->parentWidget())) combo->hidePopup();
                        else popup->close();
                    }
                    return true;
                }
                // Mnemonics, shortcuts of actions and menus: before the target acts.
                if (ClosesOrHelps(key) || ActsWithoutText(watched)) break;
                if (QWidget* window = WindowFor(watched); window && !HandOver(window)) return true;
                break;
            }
            case QEvent::ShortcutOverride:
            case QEvent::KeyRelease:
                // The list closes itself on the key's way to it, before any shortcut sees the key.
                if (static_cast<QKeyEvent*>(event)->key() != Qt::Key_Escape) break;
                if (event->type() == QEvent::KeyRelease) g_escapeForPopup = false;
                else if (QApplication::activePopupWidget()) g_escapeForPopup = true;
                break;
            case QEvent::KeyPress: {
                const int key = static_cast<QKeyEvent*>(event)->key();
                if (key == Qt::Key_Escape && QApplication::activePopupWidget()) g_escapeForPopup = true;
                // Enter that reached a dialog: its default button is about to be clicked.
                if ((key != Qt::Key_Return && key != Qt::Key_Enter) || !qobject_cast<QDialog*>(watched)) break;
                if (QWidget* window = WindowFor(watched); window && !HandOver(window)) return true;
                break;
            }
            case QEvent::MouseButtonPress: {
                if (!event->spontaneous()) break;
                if (qobject_cast<QWindow*>(watched)) {
                    // The press reaches its window first, before the focus moves.
                    g_inPress = true;
                    g_refusedInPress = false;
                    g_focusBeforePress = QApplication::focusWidget();
                    break;
                }
                const bool refusedByFocus = std::exchange(g_refusedInPress, false);
                g_inPress = false;
                // A button that takes the focus on a click gets the text handed over by that; one
                // that keeps no focus (a tool button, a menu bar) does not.
                auto* widget = qobject_cast<QWidget*>(watched);
                const bool button = qobject_cast<QAbstractButton*>(watched) || qobject_cast<QMenuBar*>(watched);
                if (!button || ActsWithoutText(watched)) break;
                if (widget->focusPolicy() & Qt::ClickFocus) {
                    // The box the click took the focus from refused its text: the button is not
                    // pressed, as it would not be by a key, and the box gets the focus back.
                    if (!refusedByFocus) break;
                    if (g_focusBeforePress) g_focusBeforePress->setFocus(Qt::OtherFocusReason);
                    return true;
                }
                if (QWidget* window = WindowFor(watched); window && !HandOver(window)) return true;
                break;
            }
            default: break;
        }
        return QObject::eventFilter(watched, event);
    }
};

QPointer<Filter> g_filter;

}  // namespace

void Install() {
    if (g_filter || !qApp) return;
    g_filter = new Filter(qApp);
    qApp->installEventFilter(g_filter);
}

bool HandOver(QWidget* window) {
    if (g_depth > 0 || !window) return true;
    ++g_depth;
    g_refused = false;
    QPointer<QWidget> focus = QApplication::focusWidget();
    if (focus && (focus == window || window->isAncestorOf(focus))) {
        if (QAbstractItemView* view = EditingView(focus)) {
            // The editor ends as a click beside it ends it: with its text accepted.
            view->setFocus(Qt::OtherFocusReason);
        } else if (TakesTypedText(focus)) {
            QFocusEvent out(QEvent::FocusOut, Qt::OtherFocusReason);
            QCoreApplication::sendEvent(focus, &out);
            if (focus && QApplication::focusWidget() == focus) {
                QFocusEvent in(QEvent::FocusIn, Qt::OtherFocusReason);
                QCoreApplication::sendEvent(focus, &in);
            }
        }
    }
    // A cell editor left open without the focus ends the same way.
    for (TlvCellEditList* list : window->findChildren<TlvCellEditList*>())
        if (list->CurrentEditor()) list->AcceptOpenEditor();
    --g_depth;
    return !std::exchange(g_refused, false);
}

void RefuseHandedOverText() {
    if (g_depth > 0) g_refused = true;
    else if (g_inPress) g_refusedInPress = true;
}

}  // namespace input_handover
