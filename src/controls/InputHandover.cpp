#include "controls/InputHandover.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <utility>

#include "controls/ControlIds.h"
#include "controls/TlvCellEditList.h"

namespace input_handover {
namespace {

constexpr int kCancelId = 2;
constexpr int kHelpId = 57670;

int g_depth = 0;
bool g_refused = false;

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

// Cancel and Help run without the typed text: a refused text must never keep a window open.
bool ActsWithoutText(const QObject* target) {
    const auto* widget = qobject_cast<const QWidget*>(target);
    if (!widget) return false;
    const int id = ControlIdOf(widget);
    return id == kCancelId || id == kHelpId;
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
                // Mnemonics, shortcuts of actions and menus: before the target acts.
                if (ActsWithoutText(watched)) break;
                if (QWidget* window = WindowFor(watched); window && !HandOver(window)) return true;
                break;
            }
            case QEvent::KeyPress: {
                // Enter that reached a dialog: its default button is about to be clicked.
                const int key = static_cast<QKeyEvent*>(event)->key();
                if ((key != Qt::Key_Return && key != Qt::Key_Enter) || !qobject_cast<QDialog*>(watched)) break;
                if (QWidget* window = WindowFor(watched); window && !HandOver(window)) return true;
                break;
            }
            case QEvent::MouseButtonPress: {
                // A button that takes the focus on a click gets the text handed over by that; one
                // that keeps no focus (a tool button, a menu bar) does not.
                auto* widget = qobject_cast<QWidget*>(watched);
                const bool button = qobject_cast<QAbstractButton*>(watched) || qobject_cast<QMenuBar*>(watched);
                if (!event->spontaneous() || !button || (widget->focusPolicy() & Qt::ClickFocus) ||
                    ActsWithoutText(watched))
                    break;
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
}

}  // namespace input_handover
