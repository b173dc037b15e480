// Every window the program registers, with text typed into each box and each cell and an
// action started every way but a click on a button that takes the focus: its mnemonic, Enter
// for the default button, a click on a button that keeps no focus. When the action's start
// reaches its target, the box must have had its focus-out (what its window takes the text on)
// and an open cell editor must have ended with the typed text in its cell. The actions
// themselves are held back: only the moment they would start is looked at.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "EveryWindowFixture.h"
#include "controls/ControlIds.h"
#include "controls/TlvCellEditList.h"
#include "inspect/InspectAreaCommands.h"
#include "inspect/TlvDlgInspectMemMap.h"
#include "sim/DeviceSimulator.h"

namespace {

class TypedTextHandover : public everywindow::EveryWindow {};

// A way an action starts: the key or click that reaches its target.
struct Trigger {
    QString name;
    std::function<void(QWidget* focus)> start;
};

// Holds back every action start that reaches a watched target and records, for the first one,
// whether the typed text had been handed over by then.
class ActionCatcher : public QObject {
public:
    std::function<bool()> handedOver;
    bool seen = false;
    bool passed = false;

    void Watch(QObject* target) { target->installEventFilter(this); }
    void Arm(std::function<bool()> check) {
        handedOver = std::move(check);
        seen = passed = false;
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        bool start = false;
        switch (event->type()) {
            case QEvent::Shortcut:
            case QEvent::MouseButtonPress: start = true; break;
            case QEvent::MouseButtonRelease: return true;
            case QEvent::KeyPress: {
                const int key = static_cast<QKeyEvent*>(event)->key();
                start = key == Qt::Key_Return || key == Qt::Key_Enter;
                break;
            }
            default: break;
        }
        if (!start) return false;
        if (!seen && handedOver) {
            seen = true;
            passed = handedOver();
        }
        return true;
    }
};

// Counts the focus-outs a box gets.
class FocusOuts : public QObject {
public:
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::FocusOut) ++count;
        return false;
    }
};

QChar MnemonicOf(const QString& text) {
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != QLatin1Char('&')) continue;
        if (text[i + 1] == QLatin1Char('&')) {
            ++i;
            continue;
        }
        return text[i + 1].toUpper();
    }
    return {};
}

bool Shown(const QWidget* w, const QWidget* window) { return w->isVisibleTo(window) && w->isEnabled(); }

bool InsideList(const QWidget* w, const QWidget* window) {
    for (; w && w != window; w = w->parentWidget())
        if (qobject_cast<const QAbstractItemView*>(w)) return true;
    return false;
}

// The ways the window's actions start other than a focus-taking click: each mnemonic of a
// button that no other control of the window shares, Enter where a dialog has a default button,
// a click on each button that keeps no focus. Cancel, Close and Help act without the text.
std::vector<Trigger> TriggersOf(QWidget* window, QWidget* scope) {
    std::map<QChar, int> uses;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!Shown(w, window)) continue;
        QString text;
        if (auto* b = qobject_cast<QAbstractButton*>(w)) text = b->text();
        else if (auto* l = qobject_cast<QLabel*>(w)) text = l->text();
        else if (auto* g = qobject_cast<QGroupBox*>(w)) text = g->title();
        if (const QChar m = MnemonicOf(text); !m.isNull()) ++uses[m];
    }
    std::vector<Trigger> triggers;
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        const int id = ControlIdOf(button);
        const bool closes = QString(button->text()).remove(QLatin1Char('&')).compare(QLatin1String("Close"), Qt::CaseInsensitive) == 0;
        if (!Shown(button, window) || id == 2 || id == 57670 || closes || InsideList(button, window)) continue;
        const QChar m = MnemonicOf(button->text());
        if (!m.isNull() && uses[m] == 1) {
            const int key = Qt::Key_A + (m.unicode() - 'A');
            if (m >= QLatin1Char('A') && m <= QLatin1Char('Z'))
                triggers.push_back({QStringLiteral("Alt+") + m, [key](QWidget* focus) {
                                        QTest::keyClick(focus, static_cast<Qt::Key>(key), Qt::AltModifier);
                                    }});
        }
        if (!(button->focusPolicy() & Qt::ClickFocus)) {
            QPointer<QAbstractButton> target(button);
            triggers.push_back({QStringLiteral("click on ") + button->objectName() + QLatin1Char(' ') + button->text(),
                                [target](QWidget*) {
                                    if (target) QTest::mouseClick(target, Qt::LeftButton);
                                }});
        }
    }
    // Enter: the dialog (the pane or its window) with a default button.
    for (QWidget* w = scope; w; w = w->parentWidget()) {
        auto* dialog = qobject_cast<QDialog*>(w);
        bool hasDefault = false;
        if (dialog)
            for (QPushButton* b : dialog->findChildren<QPushButton*>())
                hasDefault = hasDefault || (b->isDefault() && Shown(b, window));
        if (hasDefault) {
            triggers.push_back({QStringLiteral("Enter"), [](QWidget* focus) { QTest::keyClick(focus, Qt::Key_Return); }});
            break;
        }
        if (w == window) break;
    }
    return triggers;
}

// The boxes text is typed into: line edits, editable combo boxes and spin boxes of the scope.
std::vector<QWidget*> BoxesOf(QWidget* window, QWidget* scope) {
    std::vector<QWidget*> boxes;
    for (QWidget* w : scope->findChildren<QWidget*>()) {
        if (w->window() != window || !Shown(w, window) || InsideList(w, window)) continue;
        if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            if (edit->isReadOnly() || qobject_cast<QComboBox*>(w->parentWidget()) ||
                qobject_cast<QAbstractSpinBox*>(w->parentWidget()))
                continue;
            boxes.push_back(w);
        } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
            if (combo->isEditable()) boxes.push_back(w);
        } else if (auto* spin = qobject_cast<QAbstractSpinBox*>(w)) {
            if (!spin->isReadOnly()) boxes.push_back(w);
        }
    }
    return boxes;
}

QString TextOf(QWidget* box) {
    if (auto* combo = qobject_cast<QComboBox*>(box)) return combo->currentText();
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(box)) return spin->text();
    if (auto* edit = qobject_cast<QLineEdit*>(box)) return edit->text();
    return {};
}

// Types a new text into the focused widget: all of it replaced by a digit, else a digit added.
bool TypeNew(QWidget* typedInto, QWidget* shown) {
    for (const char* digit : {"7", "1"}) {
        const QString before = TextOf(shown);
        QTest::keyClick(typedInto, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(typedInto, QString::fromLatin1(digit));
        if (TextOf(shown) != before) return true;
        QTest::keyClick(typedInto, Qt::Key_End);
        QTest::keyClicks(typedInto, QString::fromLatin1(digit));
        if (TextOf(shown) != before) return true;
    }
    return false;
}

// Keys reach the window only while it is active (a closed drop-down list may leave none active).
void Activate(QWidget* window) {
    if (window->isActiveWindow()) return;
    window->activateWindow();
    (void)QTest::qWaitForWindowActive(window);  // a window that stays inactive shows in the checks that follow
}

// A cell of a list that opens an edit box.
struct EditableCell {
    TlvCellEditList* list = nullptr;
    int row = -1;
    int column = -1;
};

QLineEdit* OpenCell(const EditableCell& cell) {
    const QModelIndex index = cell.list->model()->index(cell.row, cell.column);
    cell.list->scrollTo(index);
    QTest::mouseClick(cell.list->viewport(), Qt::LeftButton, {}, cell.list->visualRect(index).center());
    return qobject_cast<QLineEdit*>(cell.list->CurrentEditor());
}

// Cancels the open editor; a drop-down that opened its list on its way is closed too.
void CloseCell(TlvCellEditList* list) {
    if (QWidget* editor = list->CurrentEditor()) QTest::keyClick(editor, Qt::Key_Escape);
    QApplication::processEvents();
    while (QWidget* popup = QApplication::activePopupWidget()) {
        popup->close();
        QApplication::processEvents();
    }
}

std::vector<EditableCell> CellsOf(QWidget* window, QWidget* scope) {
    std::vector<EditableCell> cells;
    for (TlvCellEditList* list : scope->findChildren<TlvCellEditList*>()) {
        if (!Shown(list, window)) continue;
        bool found = false;
        for (int row = 0; row < std::min(list->rowCount(), 40) && !found; ++row) {
            for (int column = 0; column < list->columnCount() && !found; ++column) {
                if (list->isColumnHidden(column)) continue;
                const EditableCell cell{list, row, column};
                QLineEdit* editor = OpenCell(cell);
                if (editor && !editor->isReadOnly()) {
                    cells.push_back(cell);
                    found = true;
                }
                CloseCell(list);
            }
        }
    }
    return cells;
}

// Runs every trigger after typing into every box and every cell of the scope; what went wrong
// into faults, and how many starts were looked at into the counts.
struct Looked {
    int boxes = 0;
    int cells = 0;
};

void Sweep(QWidget* window, QWidget* scope, const QString& name, QStringList& faults, Looked& looked) {
    ActionCatcher catcher;
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) catcher.Watch(button);
    for (QDialog* dialog : window->findChildren<QDialog*>()) catcher.Watch(dialog);
    if (auto* dialog = qobject_cast<QDialog*>(window)) catcher.Watch(dialog);
    const std::vector<Trigger> triggers = TriggersOf(window, scope);

    for (QWidget* box : BoxesOf(window, scope)) {
        QPointer<QWidget> guard(box);
        for (const Trigger& trigger : triggers) {
            if (!guard || !Shown(box, window)) break;
            Activate(window);
            box->setFocus(Qt::OtherFocusReason);
            if (QApplication::focusWidget() != box) break;
            FocusOuts outs;
            box->installEventFilter(&outs);
            if (!TypeNew(box, box)) {
                box->removeEventFilter(&outs);
                break;
            }
            const int typedOuts = outs.count;
            catcher.Arm([&outs, typedOuts] { return outs.count > typedOuts; });
            trigger.start(box);
            if (guard) box->removeEventFilter(&outs);
            if (!catcher.seen) continue;  // refused, or taken by the box itself
            ++looked.boxes;
            if (!catcher.passed)
                faults << name + QStringLiteral(": ") + (guard ? box->objectName() : QStringLiteral("?")) +
                              QStringLiteral(" [") + trigger.name + QStringLiteral("] acted before the box took its text");
        }
    }
    for (const EditableCell& cell : CellsOf(window, scope)) {
        for (const Trigger& trigger : triggers) {
            Activate(window);
            QLineEdit* editor = OpenCell(cell);
            if (!editor) break;
            const QString before = cell.list->GetItemText(cell.row, cell.column);
            if (!TypeNew(editor, editor)) {
                CloseCell(cell.list);
                break;
            }
            const QString typed = editor->text();
            QString seenText;
            bool editorOpen = false;
            catcher.Arm([&cell, &seenText, &editorOpen, typed, before] {
                seenText = cell.list->GetItemText(cell.row, cell.column);
                editorOpen = cell.list->CurrentEditor() != nullptr;
                return !editorOpen && (seenText.endsWith(typed) || seenText != before);
            });
            trigger.start(editor);
            CloseCell(cell.list);
            if (!catcher.seen) continue;
            ++looked.cells;
            if (!catcher.passed)
                faults << name + QStringLiteral(": cell ") + QString::number(cell.row) + QLatin1Char(',') +
                              QString::number(cell.column) + QStringLiteral(" of ") + cell.list->objectName() +
                              QStringLiteral(" [") + trigger.name + QStringLiteral("] acted before the cell took \"") +
                              typed + QStringLiteral("\" (it held \"") + before + QStringLiteral("\", then \"") + seenText +
                              QStringLiteral("\"") + (editorOpen ? QStringLiteral(", its editor still open)") : QStringLiteral(")"));
        }
    }
}

TEST_F(TypedTextHandover, EveryDialogActsOnTheTextTypedIntoItsBoxesHoweverTheActionStarts) {
    std::vector<std::string> names;
    const std::vector<std::function<void()>> commands = EveryModalDialog(names);
    QStringList faults;
    Looked looked;
    everywindow::WatchModals(commands, [&](QWidget* modal, std::size_t command) {
        modal->activateWindow();
        if (!QTest::qWaitForWindowActive(modal)) return;
        Sweep(modal, modal, modal->windowTitle() + QStringLiteral(" (") + QString::fromStdString(names[command]) +
                                QLatin1Char(')'),
              faults, looked);
    });
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
    EXPECT_GT(looked.boxes, 0);
}

// The panes on a simulated unit, so that their lists and boxes are filled and enabled.
TEST_F(TypedTextHandover, EveryPaneActsOnTheTextTypedIntoItsBoxesAndCellsHoweverTheActionStarts) {
    devsim::DeviceSimulator device;
    ASSERT_TRUE(device.Start()) << device.ErrorText();
    QPointer<QWidget> opened = app->Dialogs().OpenModeless(
        tool_dialogs::kInspectWindow, {"127.0.0.1", false, device.TcpPort(), 1000}, app->GetMainWindow());
    auto* window = dynamic_cast<TlvDlgInspectMemMap*>(opened.data());
    ASSERT_NE(nullptr, window);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    QStringList faults;
    Looked looked;
    for (const InspectAreaCommand& command : InspectAreaCommands()) {
        everywindow::WaitIdle(window);
        window->OnCommand(command.command);
        everywindow::WaitIdle(window);
        QWidget* pane = window->CurrentPane();
        if (!pane) continue;
        Sweep(window, pane, QString::fromLatin1(command.pane.caption), faults, looked);
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
    EXPECT_GT(looked.boxes, 0);
    EXPECT_GT(looked.cells, 0);
    window->close();
    QApplication::processEvents();
}

}  // namespace
