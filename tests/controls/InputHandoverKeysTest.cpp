// The hand-over of typed text against a box that refuses every text it is handed: the actions
// that take the text (a mnemonic, a click on a button that takes the focus) do not run, those
// that close or ask for help (Escape, F1, a Close button's mnemonic) run without it, and Escape
// meant for an open drop-down list closes the list only.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>

#include "controls/InputHandover.h"

namespace {

// Refuses whatever it holds when it loses the focus, as a box whose value no float holds does.
class RefusingBox : public QLineEdit {
public:
    using QLineEdit::QLineEdit;
    int focusOuts = 0;

protected:
    void focusOutEvent(QFocusEvent* event) override {
        QLineEdit::focusOutEvent(event);
        ++focusOuts;
        input_handover::RefuseHandedOverText();
    }
};

class InputHandoverKeys : public ::testing::Test {
protected:
    void SetUp() override {
        input_handover::Install();
        auto* layout = new QVBoxLayout(&dialog);
        box = new RefusingBox(&dialog);
        apply = new QPushButton(QStringLiteral("&Apply"), &dialog);
        close = new QPushButton(QStringLiteral("&Close"), &dialog);
        choice = new QComboBox(&dialog);
        choice->addItems({QStringLiteral("one"), QStringLiteral("two")});
        for (QWidget* w : std::initializer_list<QWidget*>{box, apply, close, choice}) layout->addWidget(w);
        for (QPushButton* b : {apply, close}) b->setAutoDefault(false);
        QObject::connect(apply, &QPushButton::clicked, [this] { ++applied; });
        QObject::connect(close, &QPushButton::clicked, [this] { ++closed; });
        auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), &dialog);
        escape->setContext(Qt::WidgetWithChildrenShortcut);
        QObject::connect(escape, &QShortcut::activated, [this] { ++escapes; });
        auto* help = new QShortcut(QKeySequence(Qt::Key_F1), &dialog);
        help->setContext(Qt::WidgetWithChildrenShortcut);
        QObject::connect(help, &QShortcut::activated, [this] { ++helps; });
        dialog.show();
        dialog.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        box->setFocus();
        ASSERT_EQ(box, QApplication::focusWidget());
        QTest::keyClicks(box, QStringLiteral("1e40"));
        box->focusOuts = 0;
    }

    QDialog dialog;
    RefusingBox* box = nullptr;
    QPushButton* apply = nullptr;
    QPushButton* close = nullptr;
    QComboBox* choice = nullptr;
    int applied = 0, closed = 0, escapes = 0, helps = 0;
};

TEST_F(InputHandoverKeys, AnActionThatTakesTheTextDoesNotRunOnARefusal) {
    QTest::keyClick(box, Qt::Key_A, Qt::AltModifier);
    QTest::qWait(300);  // a mnemonic clicks after a moment
    EXPECT_EQ(1, box->focusOuts);
    EXPECT_EQ(0, applied);
    EXPECT_EQ(box, QApplication::focusWidget());
}

TEST_F(InputHandoverKeys, EscapeHelpAndCloseRunWithoutTheText) {
    QTest::keyClick(box, Qt::Key_C, Qt::AltModifier);
    QTest::qWait(300);  // a mnemonic clicks after a moment
    EXPECT_EQ(1, closed);
    QTest::keyClick(box, Qt::Key_F1);
    QTest::keyClick(box, Qt::Key_Escape);
    EXPECT_EQ(1, helps);
    EXPECT_EQ(1, escapes);
    EXPECT_EQ(0, box->focusOuts);
    EXPECT_EQ(QStringLiteral("1e40"), box->text());
}

TEST_F(InputHandoverKeys, EscapeInAnOpenListClosesTheListOnly) {
    choice->showPopup();
    ASSERT_NE(nullptr, QApplication::activePopupWidget());
    // As the keyboard gives it: to the list's own window.
    QTest::keyClick(QApplication::activePopupWidget()->windowHandle(), Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_EQ(nullptr, QApplication::activePopupWidget());
    EXPECT_EQ(0, escapes);
}

// A click as the mouse gives it, through the window: the button takes the focus on the press,
// the box refuses, and the click presses nothing.
TEST_F(InputHandoverKeys, AClickThatTakesTheFocusFromARefusingBoxPressesNothing) {
    QTest::mouseClick(dialog.windowHandle(), Qt::LeftButton, {}, apply->mapTo(&dialog, apply->rect().center()));
    QApplication::processEvents();
    EXPECT_EQ(1, box->focusOuts);
    EXPECT_EQ(0, applied);
    EXPECT_EQ(box, QApplication::focusWidget());
}

}  // namespace
