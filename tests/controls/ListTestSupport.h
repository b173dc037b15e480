#pragma once
// A shown, active window around a cell-editing list, with clicks in cell centres and the open
// editor at hand.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include "controls/TlvCellEditList.h"

namespace controlstest {

template <typename List>
class ListWindow : public ::testing::Test {
protected:
    void SetUp() override {
        window.resize(520, 320);
        auto* layout = new QVBoxLayout(&window);
        list = new List(&window);
        layout->addWidget(list);
        window.show();
        QApplication::setActiveWindow(&window);
        list->setFocus();
        QApplication::processEvents();
    }

    QPoint Centre(int row, int column) const { return list->visualRect(list->model()->index(row, column)).center(); }
    void Click(int row, int column, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mouseClick(list->viewport(), button, Qt::NoModifier, Centre(row, column));
        QApplication::processEvents();
    }
    QLineEdit* LineEditor() const { return qobject_cast<QLineEdit*>(list->CurrentEditor()); }
    QComboBox* ComboEditor() const { return qobject_cast<QComboBox*>(list->CurrentEditor()); }
    // Sends a key to the open editor (a drop-down gets it itself) and lets queued work run.
    void EditorKey(Qt::Key key) {
        QTest::keyClick(list->CurrentEditor(), key);
        QApplication::processEvents();
    }

    QWidget window;
    List* list = nullptr;
};

}  // namespace controlstest
