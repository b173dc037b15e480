#pragma once
// "Configure Event Messages": the 128 event messages (numbers 0 .. 127) of one I/O unit of the
// open tag database, one row each ("#", name, text; a blank for an empty cell), and "Modify..."
// (or a double click) opening the event message editor on the selected number through the dialog
// registry. There are no working copies: the editor changes the application's objects on its own
// OK, and "Close" only closes.

#include <array>

#include "app/TlvListCommandDialog.h"

class TlvEventMessage;

class TlvDlgConfigureEventMessages : public TlvListCommandDialog {
public:
    static const DialogDefinition kSpec;
    static constexpr int kCount = 128;
    enum : int { kListId = 6901, kModifyId = 6902, kCloseId = 1 };

    TlvDlgConfigureEventMessages(DialogServices& app, int unitId, QWidget* parent = nullptr);

    // The stored message a row stands for; null while its number has none.
    TlvEventMessage* RowMessage(int row) const;
    // "Modify...": the editor on the selected row; nothing without a selection.
    void OnModify();

protected:
    void OnInitDialog() override;
    void OnModifyCommand() override { OnModify(); }

private:
    void ShowRow(int row);

    int m_unitId;
    std::array<TlvEventMessage*, kCount> m_messages{};
};
