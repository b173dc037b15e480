#pragma once
// Helpers of the edit-box tests: typing into a box with a given text and selection, pasting
// through each road a user has, and counting warning beeps.

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <optional>

#include "controls/WarningBeep.h"

namespace controlstest {

// Counts the beeps sounded while it lives.
class BeepCounter {
public:
    int Beeps() const { return WarningBeepCount() - m_start; }

private:
    int m_start = WarningBeepCount();
};

// Gives a box its text and selection (start, length; a length of 0 only places the caret).
inline void Prepare(QLineEdit& box, const QString& text, int start, int length = 0) {
    box.setText(text);
    if (length > 0) box.setSelection(start, length);
    else box.setCursorPosition(start);
}

// The roads by which a user pastes.
enum class PasteRoad { CtrlV, ShiftInsert, ContextMenu, MiddleButton };

inline const char* RoadName(PasteRoad road) {
    switch (road) {
    case PasteRoad::CtrlV: return "Ctrl+V";
    case PasteRoad::ShiftInsert: return "Shift+Insert";
    case PasteRoad::ContextMenu: return "context menu";
    case PasteRoad::MiddleButton: return "middle button";
    }
    return "?";
}

// Pastes clipboard text into the box (at the caret; the middle button at the end of a short text);
// the middle-button road needs a box whose primary selection
// the test supplies (see WithSelection).
inline void Paste(QLineEdit& box, PasteRoad road, const QString& text) {
    QGuiApplication::clipboard()->setText(text);
    switch (road) {
    case PasteRoad::CtrlV:
        QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
        break;
    case PasteRoad::ShiftInsert:
        QTest::keyClick(&box, Qt::Key_Insert, Qt::ShiftModifier);
        break;
    case PasteRoad::ContextMenu: {
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2), box.mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(&box, &event);
        QMenu* menu = box.findChild<QMenu*>();
        if (!menu) return;
        for (QAction* action : menu->actions())
            if (action->text().contains(QStringLiteral("Paste"))) action->trigger();
        menu->close();
        delete menu;
        break;
    }
    case PasteRoad::MiddleButton:
        // Clicked right of the text, so the text goes to its end.
        QTest::mouseClick(&box, Qt::MiddleButton, Qt::NoModifier, QPoint(box.width() - 3, box.height() / 2));
        break;
    }
}

// A box whose primary selection is the clipboard's text, so the middle-button road can be driven
// on platforms without a primary selection.
template <typename Box>
class WithSelection : public Box {
public:
    using Box::Box;

protected:
    std::optional<QString> ClipboardText(QClipboard::Mode) const override {
        return QGuiApplication::clipboard()->text(QClipboard::Clipboard);
    }
};

}  // namespace controlstest
