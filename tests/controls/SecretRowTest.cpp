// A secret row of the name/value list: typed anew with masked echo, handed to the dialog, never
// written into the cell (so Copy and the cell show only the mask).

#include <gtest/gtest.h>

#include <QClipboard>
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

}  // namespace
