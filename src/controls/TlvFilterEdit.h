#pragma once
// The base of the program's filtering edit boxes. Every way of pasting goes through the box's
// paste rule (PasteText): Ctrl+V and Shift+Insert, the context menu's Paste and the middle-button
// paste of the primary selection. Dropping dragged text is off, because it would bypass the rule.
// A box that keeps a fixed layout (AllowsFreeEditing false) also greys the context menu's
// Cut, Delete and every other item that could change the text's layout.

#include <QClipboard>
#include <QLineEdit>
#include <optional>

class TlvFilterEdit : public QLineEdit {
public:
    explicit TlvFilterEdit(QWidget* parent = nullptr);

    // Pastes the clipboard's (or the primary selection's) text through the paste rule. Nothing
    // happens for a read-only box or when the platform has no text of that kind.
    void PasteFrom(QClipboard::Mode mode);

protected:
    // The paste rule. The default inserts the text at the caret, as the plain edit box does.
    virtual void PasteText(const QString& text);
    // Whether Cut, Delete and the like may change the text outside the box's own rules.
    virtual bool AllowsFreeEditing() const { return true; }
    // The text of the clipboard or the primary selection; none when the platform has no such
    // clipboard.
    virtual std::optional<QString> ClipboardText(QClipboard::Mode mode) const;

    bool event(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
};
