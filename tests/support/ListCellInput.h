#pragma once
// Editing a value cell of a name/value list as the user does: the row's editor opened by a
// click, the text typed or the choice taken, then Return.

#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include "controls/TlvHorizontalListControl.h"
#include "inspect/engine/pages/FeatureRows.h"
#include "support/EventLoopWait.h"

namespace testsupport {

// Opens the row's editor as a click on its Value cell does and gives it the focus; the line
// editor, or null when the row opens none.
inline QLineEdit* OpenLineEditor(TlvHorizontalListControl* list, int row) {
    if (row < 0) return nullptr;
    list->EditCell(row, list->GetRowEditKind(row), -1);
    auto* editor = qobject_cast<QLineEdit*>(list->CurrentEditor());
    if (editor) editor->setFocus();
    return editor;
}

// Return in the row's open editor; the list takes the text once the editor has closed.
inline void EndWithReturn(TlvHorizontalListControl* list) {
    if (QWidget* editor = list->CurrentEditor()) QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EVENTUALLY(list->CurrentEditor() == nullptr, 5000);
}

// Types text into the row's editor (a line or overwrite field from its start) and ends it.
inline void TypeInCell(TlvHorizontalListControl* list, int row, const QString& text) {
    ASSERT_GE(row, 0);
    list->EditCell(row, list->GetRowEditKind(row), -1);
    auto* editor = qobject_cast<QLineEdit*>(list->CurrentEditor());
    ASSERT_NE(nullptr, editor);
    editor->setFocus();
    QTest::keyClick(editor, Qt::Key_Home);
    if (!list->IsRowSecret(row) && list->GetRowEditKind(row) != static_cast<int>(feature::EditKind::Hex)) editor->clear();
    if (!text.isEmpty()) QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EVENTUALLY(list->CurrentEditor() == nullptr, 5000);
}

// Picks a text in the row's choice list.
inline void PickInCell(TlvHorizontalListControl* list, int row, const QString& text) {
    ASSERT_GE(row, 0);
    list->EditCell(row, list->GetRowEditKind(row), -1);
    auto* editor = qobject_cast<QComboBox*>(list->CurrentEditor());
    ASSERT_NE(nullptr, editor);
    const int index = editor->findText(text);
    ASSERT_GE(index, 0) << text.toStdString();
    editor->setCurrentIndex(index);
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EVENTUALLY(list->CurrentEditor() == nullptr, 5000);
}

}  // namespace testsupport
