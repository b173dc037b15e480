// A secret row of the name/value list: typed anew with masked echo, handed to the dialog, never
// written into the cell (so Copy and the cell show only the mask).

#include <gtest/gtest.h>

#include <QClipboard>
#include <QLayout>
#include <QSignalSpy>

#include "controls/TlvHorizontalListControl.h"
#include "tests/controls/ListTestSupport.h"

namespace {

using SecretRow = controlstest::ListWindow<TlvHorizontalListControl>;

TEST_F(SecretRow, OpensEmptyMaskedAndHandsTheTextToTheDialog) {
    list->InsertColumn(0, QStringLiteral("Address"), Qt::AlignLeft, 130);
    list->InsertColumn(1, QStringLiteral("Description"), Qt::AlignLeft, 150);
    list->InsertColumn(2, QStringLiteral("Value"), Qt::AlignLeft, 200);
    list->InsertItem(0, QStringLiteral("0xFFFF F03E 0010"));
    list->FillItemText(0, 1, QStringLiteral("Password"));
    list->FillItemText(0, 2, QStringLiteral("********"));
    list->SetRowEditKind(0, 1);
    list->SetRowSecret(0);
    QSignalSpy secrets(list, &TlvHorizontalListControl::secretEdited);

    Click(0, 2);
    QLineEdit* editor = LineEditor();
    ASSERT_NE(nullptr, editor);
    EXPECT_EQ(QLineEdit::Password, editor->echoMode());
    EXPECT_TRUE(editor->text().isEmpty());
    QTest::keyClicks(editor, QStringLiteral("s3cret"));
    EditorKey(Qt::Key_Return);

    ASSERT_EQ(1, secrets.count());
    EXPECT_EQ(QStringLiteral("s3cret"), secrets[0][1].toString());
    EXPECT_EQ(QStringLiteral("********"), list->GetItemText(0, 2));
    EXPECT_FALSE(list->IsRowEdited(0));
    list->selectRow(0);
    list->OnCopy();
    EXPECT_FALSE(QApplication::clipboard()->text().contains(QStringLiteral("s3cret")));
}

// An editor closed with nothing typed, by Return or by the focus going elsewhere (a click on a
// dialog's button), hands nothing over and leaves the mask: the held secret stays. A text typed
// and erased is a deliberate clear, handed over and shown as an empty cell before it is applied.
TEST_F(SecretRow, AnEditorClosedWithNothingTypedKeepsTheHeldSecret) {
    list->InsertColumn(0, QStringLiteral("Address"), Qt::AlignLeft, 130);
    list->InsertColumn(1, QStringLiteral("Description"), Qt::AlignLeft, 150);
    list->InsertColumn(2, QStringLiteral("Value"), Qt::AlignLeft, 200);
    list->InsertItem(0, QStringLiteral("0xFFFF F03D 0040"));
    list->SetRowEditKind(0, 1);
    list->SetRowSecret(0);
    auto* elsewhere = new QLineEdit(&window);
    window.layout()->addWidget(elsewhere);
    QApplication::processEvents();

    enum class Close { Return, FocusOut };
    struct Case {
        const char* typed;  // then erased by as many Backspaces when erase is set
        bool erase;
        Close close;
        bool handed;
        const char* cell;
    };
    const Case cases[] = {
        {"", false, Close::Return, false, "********"},
        {"", false, Close::FocusOut, false, "********"},
        {"ab", true, Close::Return, true, ""},
        {"ab", true, Close::FocusOut, true, ""},
        {"pw", false, Close::FocusOut, true, "********"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.typed << "\" erase " << c.erase << " close " << int(c.close));
        list->FillItemText(0, 2, QStringLiteral("********"));
        QSignalSpy secrets(list, &TlvHorizontalListControl::secretEdited);
        Click(0, 2);
        QLineEdit* editor = LineEditor();
        ASSERT_NE(nullptr, editor);
        QTest::keyClicks(editor, QString::fromLatin1(c.typed));
        if (c.erase)
            for (const char* t = c.typed; *t; ++t) QTest::keyClick(editor, Qt::Key_Backspace);
        if (c.close == Close::Return) EditorKey(Qt::Key_Return);
        else elsewhere->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        EXPECT_EQ(nullptr, list->CurrentEditor());
        ASSERT_EQ(c.handed ? 1 : 0, secrets.count());
        if (c.handed) EXPECT_EQ(QString::fromLatin1(c.erase ? "" : c.typed), secrets[0][1].toString());
        EXPECT_EQ(QString::fromLatin1(c.cell), list->GetItemText(0, 2));
        EXPECT_FALSE(list->IsRowEdited(0));
        list->setFocus();
        QApplication::processEvents();
    }
}

}  // namespace
