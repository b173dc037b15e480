// Every window with the keyboard only, as some users work: Tab from the first control reaches
// every enabled control (going on, or coming back with Shift+Tab from where a list's route
// lands) in the order the controls are laid out; no control keeps the focus (Tab, Shift+Tab,
// Ctrl+Tab from a list); Shift+Tab takes each step back but those a list routes; Escape closes a dialog as
// its Cancel or Close does, also from inside a list.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QButtonGroup>
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "EveryWindowFixture.h"
#include "controls/ControlIds.h"
#include "dialogs/events/TlvDlgConfigureER.h"
#include "inspect/InspectAreaCommands.h"
#include "inspect/TlvDlgInspectMemMap.h"
#include "send/TlvDlgTagSend.h"
#include "support/WindowChecks.h"
#include "tools/TlvDlgFindTalvaneDevices.h"

namespace {

// Every window as the every-window tests open it, walked with the keyboard.
class KeyboardWalk : public everywindow::EveryWindow {};

bool InsideList(const QWidget* widget, const QWidget* window) {
    for (; widget && widget != window; widget = widget->parentWidget())
        if (qobject_cast<const QAbstractItemView*>(widget)) return true;
    return false;
}

// The controls a keyboard user must reach: visible, enabled, taking the focus by Tab. The parts
// of a compound control count as the control, a list's cell editors as the list.
QList<QWidget*> Controls(QWidget* window) {
    QList<QWidget*> controls;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (w->window() != window || !w->isVisibleTo(window) || !w->isEnabled() || w->focusProxy()) continue;
        if (!(w->focusPolicy() & Qt::TabFocus) || InsideList(w->parentWidget(), window)) continue;
        controls << w;
    }
    return controls;
}

// A radio button of an exclusive group: Tab stops at one button of the group (the checked one),
// the arrow keys move from there.
bool ReachedByArrows(const QWidget* control, const QList<QWidget*>& walk) {
    const auto* radio = qobject_cast<const QRadioButton*>(control);
    if (!radio) return false;
    QList<QAbstractButton*> group;
    if (radio->group() && radio->group()->exclusive()) group = radio->group()->buttons();
    else if (radio->autoExclusive())
        for (QRadioButton* other : radio->parentWidget()->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly))
            if (other->autoExclusive()) group << other;
    return std::any_of(group.begin(), group.end(), [&walk](QAbstractButton* other) { return walk.contains(other); });
}

// The control that holds the window's focus.
QWidget* Focused(QWidget* window, const QList<QWidget*>& controls) {
    for (QWidget* w = window->focusWidget(); w && w != window; w = w->parentWidget())
        if (controls.contains(w)) return w;
    return window->focusWidget();
}

QWidget* Press(QWidget* window, const QList<QWidget*>& controls, Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
    QTest::keyClick(window->focusWidget() ? window->focusWidget() : window, key, modifiers);
    return Focused(window, controls);
}

QString Name(const QWidget* widget) { return widget ? testsupport::Describe(widget) : QStringLiteral("nothing"); }

// The control id of a widget or of the control it is part of; -1 when none.
int IdOf(const QWidget* widget) {
    for (; widget; widget = widget->parentWidget())
        if (const int id = ControlIdOf(widget); id >= 0) return id;
    return -1;
}

// The controls Tab (back: Shift+Tab) takes from the focused one, until one comes again; the
// control it stays in, if any, is given as stuck.
QList<QWidget*> Walk(QWidget* window, const QList<QWidget*>& controls, bool back, QWidget** stuck) {
    QList<QWidget*> walk{Focused(window, controls)};
    *stuck = nullptr;
    for (qsizetype i = 0; i <= controls.size(); ++i) {
        QWidget* now = Press(window, controls, Qt::Key_Tab, back ? Qt::ShiftModifier : Qt::NoModifier);
        if (now == walk.front()) {  // round again (a window with one control included)
            walk << now;
            break;
        }
        if (now == walk.back()) {
            *stuck = now;
            break;
        }
        if (walk.contains(now) || !controls.contains(now)) {
            walk << now;
            break;
        }
        walk << now;
    }
    return walk;
}

// What a keyboard user finds wrong in the window; order receives the controls in Tab order. A
// list dialog may route Tab and Shift+Tab from its list to the control its selected row calls
// for, past others: those are then reached from where it lands, going on or coming back.
QStringList WalkFaults(QWidget* window, QList<QWidget*>* order = nullptr) {
    QStringList faults;
    const QList<QWidget*> controls = Controls(window);
    if (controls.isEmpty()) return faults;
    QWidget* start = Focused(window, controls);
    if (!controls.contains(start)) start = Press(window, controls, Qt::Key_Tab);
    if (!controls.contains(start)) return {QStringLiteral("Tab reaches no control")};

    QWidget* stuck = nullptr;
    QList<QWidget*> walk = Walk(window, controls, false, &stuck);
    if (stuck) faults << QStringLiteral("Tab stays in ") + Name(stuck);
    if (!controls.contains(walk.back())) faults << QStringLiteral("Tab goes from %1 to %2").arg(Name(walk[walk.size() - 2]), Name(walk.back()));
    const bool routed = std::any_of(walk.begin(), walk.end(), [](QWidget* w) { return qobject_cast<QAbstractItemView*>(w); });
    if (walk.back() != start && !routed) faults << QStringLiteral("Tab does not come back to ") + Name(start);
    if (!faults.isEmpty()) return faults;
    // The walk ends where it comes round again: consecutive pairs are steps of Tab.
    QList<std::pair<QWidget*, QWidget*>> steps;
    for (qsizetype i = 1; i < walk.size(); ++i) steps.append(std::pair(walk[i - 1], walk[i]));
    walk.removeLast();

    start->setFocus(Qt::OtherFocusReason);
    const QList<QWidget*> backWalk = Walk(window, controls, true, &stuck);
    if (stuck) faults << QStringLiteral("Shift+Tab stays in ") + Name(stuck);
    for (QWidget* control : controls)
        if (!walk.contains(control) && !backWalk.contains(control) && !ReachedByArrows(control, walk))
            faults << QStringLiteral("Tab never reaches ") + Name(control);
    if (!faults.isEmpty()) return faults;

    // Shift+Tab takes each step of Tab back, but for the steps the list routes.
    for (const auto& [from, to] : steps) {
        if (qobject_cast<QAbstractItemView*>(from) || qobject_cast<QAbstractItemView*>(to)) continue;
        to->setFocus(Qt::OtherFocusReason);
        QWidget* now = Press(window, controls, Qt::Key_Tab, Qt::ShiftModifier);
        if (now != from) faults << QStringLiteral("Shift+Tab goes from %1 to %2, not to %3").arg(Name(to), Name(now), Name(from));
    }
    // Ctrl+Tab leaves a list as well.
    for (QWidget* control : walk) {
        if (!qobject_cast<QAbstractItemView*>(control)) continue;
        control->setFocus(Qt::OtherFocusReason);
        if (Press(window, controls, Qt::Key_Tab, Qt::ControlModifier) == control)
            faults << QStringLiteral("Ctrl+Tab stays in ") + Name(control);
    }
    if (order) *order = walk;
    return faults;
}

// Escape typed in the window's first list (else where the focus is) closes it.
bool ClosesOnEscape(QWidget* window) {
    QPointer<QWidget> alive(window);
    const QList<QAbstractItemView*> lists = window->findChildren<QAbstractItemView*>();
    const auto list = std::find_if(lists.begin(), lists.end(), [window](QAbstractItemView* view) {
        return view->isVisibleTo(window) && view->isEnabled() && (view->focusPolicy() & Qt::TabFocus);
    });
    if (list != lists.end()) (*list)->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(window->focusWidget() ? window->focusWidget() : window, Qt::Key_Escape);
    QApplication::processEvents();
    return !alive || !alive->isVisible();
}

// Controls in the order Tab takes them (others may come between), in windows where it went
// wrong: what stands beside or below a control comes after it, whenever it was created.
struct TabSequence {
    int window;  // template id
    std::vector<int> controls;
};
const TabSequence kSequences[] = {
    {TlvDlgTagSend::kSpec.templateId,
     {TlvDlgTagSend::kUnitList, TlvDlgTagSend::kAddressList, TlvDlgTagSend::kSendButton, TlvDlgTagSend::kClearFlashButton,
      TlvDlgTagSend::kCloseButton, TlvSelkinDialog::kHelpButtonId, TlvDlgTagSend::kSaveToFlash, TlvDlgTagSend::kTimeoutEdit}},
    {TlvDlgConfigureER::kSpec.templateId,
     {TlvDlgConfigureER::kUnitCombo, TlvDlgConfigureER::kList, TlvDlgConfigureER::kNameGroups, 1, TlvSelkinDialog::kHelpButtonId}},
    {TlvDlgInspectMemMap::kSpec.templateId,
     {TlvDlgInspectMemMap::kDeviceBox, TlvDlgInspectMemMap::kOptionsButton, 41301, 7713, TlvDlgInspectMemMap::kCloseButton,
      TlvSelkinDialog::kHelpButtonId, TlvDlgInspectMemMap::kAutoRefresh}},
    {TlvDlgFindTalvaneDevices::kSpec.templateId,
     {TlvDlgFindTalvaneDevices::kPortId, TlvDlgFindTalvaneDevices::kTimeoutId, TlvDlgFindTalvaneDevices::kListId,
      TlvDlgFindTalvaneDevices::kFindId}},
};

QStringList OrderFaults(int templateId, const QList<QWidget*>& order) {
    QStringList faults;
    for (const TabSequence& sequence : kSequences) {
        if (sequence.window != templateId) continue;
        // Where each control comes, counted from the first one round the walk.
        std::vector<qsizetype> at;
        for (const int id : sequence.controls) {
            qsizetype found = -1;
            for (qsizetype i = 0; i < order.size() && found < 0; ++i)
                if (IdOf(order[i]) == id) found = i;
            at.push_back(found);
        }
        QStringList walked;
        if (at.front() >= 0)
            for (qsizetype i = 0; i < order.size(); ++i) walked << QStringLiteral("c%1").arg(IdOf(order[(at.front() + i) % order.size()]));
        for (std::size_t i = 1; i < at.size(); ++i) {
            const auto distance = [&](std::size_t k) { return (at[k] - at.front() + order.size()) % order.size(); };
            if (at.front() < 0 || at[i] < 0 || distance(i) <= distance(i - 1)) {
                faults << QStringLiteral("Tab takes c%1 before c%2: ").arg(sequence.controls[i - 1]).arg(sequence.controls[i]) +
                              walked.join(QLatin1Char(' '));
                break;
            }
        }
    }
    return faults;
}

TEST_F(KeyboardWalk, EveryWindowIsWalkedWithTabAndClosedWithEscape) {
    ASSERT_GE(FirstUnitId(), 0);
    std::map<std::string, QStringList> faults;
    const auto check = [&faults](QWidget* window, int templateId, const std::string& name) {
        QList<QWidget*> order;
        QStringList found = WalkFaults(window, &order);
        found += OrderFaults(templateId, order);
        if (!ClosesOnEscape(window)) found << QStringLiteral("Escape does not close it");
        if (!found.isEmpty()) faults[name] << found;
    };

    // Each modal dialog once it is up (the commands open them in the order of their ids).
    std::vector<std::string> names;
    const auto commands = EveryModalDialog(names);
    const auto ids = app->Dialogs().ModalTemplateIds();
    int opened = 0;
    everywindow::WatchModals(commands, [&](QWidget* modal, std::size_t command) {
        ++opened;
        modal->activateWindow();
        (void)QTest::qWaitForWindowActive(modal);
        const int id = ids[command];
        check(modal, id, std::to_string(id) + " " + modal->windowTitle().toStdString());
    });
    EXPECT_GE(opened, 20);

    // The device finder, and the Inspect window with each of its panes.
    QPointer<QWidget> finder = OpenModeless(tool_dialogs::kFindDevicesDialog);
    ASSERT_TRUE(finder);
    finder->activateWindow();
    (void)QTest::qWaitForWindowActive(finder);
    check(finder, TlvDlgFindTalvaneDevices::kSpec.templateId, tool_dialogs::kFindDevicesDialog.caption);
    if (finder) finder->close();

    int panes = 0;
    for (const InspectAreaCommand& command : InspectAreaCommands()) {
        QPointer<QWidget> opened = OpenModeless(tool_dialogs::kInspectWindow);
        auto* window = dynamic_cast<TlvDlgInspectMemMap*>(opened.data());
        ASSERT_NE(nullptr, window);
        const auto waitIdle = [window] { everywindow::WaitIdle(window); };
        window->activateWindow();
        (void)QTest::qWaitForWindowActive(window);
        waitIdle();
        window->OnCommand(command.command);
        waitIdle();
        if (window->CurrentPane()) ++panes;
        check(window, TlvDlgInspectMemMap::kSpec.templateId, std::string("Inspect: ") + command.pane.caption);
        if (opened) opened->close();
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_GE(panes, 10);
    for (const auto& [name, found] : faults) ADD_FAILURE() << name << ":\n  " << found.join(QStringLiteral("\n  ")).toStdString();
}

}  // namespace
