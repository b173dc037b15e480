#pragma once
// "Configure Serial Modules": the serial module ports of one I/O unit in the open tag database,
// all 32 at once (ports A and B of module positions 0 .. 15) in one table whose row is
// 2 * module + port. A port is configured when its row holds a TCP port; its Status says whether
// it is enabled ("ENABLED", shown in capitals, or "Disabled"), and "Clear" empties it again.
// Enabling an empty row fills the defaults of a new port. The cells of a row are editable only
// while the row is enabled. It never talks to a device (the serial module pane does).
//
// OK checks the end-of-message texts and the TCP ports, then replaces all the unit's serial
// module objects by one per row with a TCP port, enabled or not. The end-of-message characters
// are stored as exactly eight hexadecimal digits. Objects of the unit that no row shows (a port
// other than "A" or "B", a module past the last position) are gone after OK.

#include "app/TlvObjectFormDialog.h"

class TlvEditableListControl;
class TlvSerialModule;

class TlvDlgConfigureSerialModules : public TlvObjectFormDialog {
public:
    static const DialogDefinition kSpec;
    enum : int { kListId = 6951 };
    static constexpr int kModules = 16;
    static constexpr int kRows = 2 * kModules;
    enum Column : int {
        kStatusColumn, kModuleColumn, kPortColumn, kTcpPortColumn, kBaudRateColumn, kParityColumn,
        kDataBitsColumn, kStopBitsColumn, kEomColumn, kTestMessageColumn, kColumns
    };

    TlvDlgConfigureSerialModules(DialogServices& app, int unitId, QWidget* parent = nullptr);

    TlvEditableListControl* List() const { return m_list; }

    // The editors of columns 3 to 9 follow the row's Status: the text and drop-down editors while
    // it is enabled, none otherwise.
    void UpdateEditKinds(int row);
    // A double click on a row whose Status is "Disabled" enables it.
    void OnListDoubleClick(int row);
    // The Status of a row was chosen.
    void OnStatusEdited(int row);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowObject(int row, const TlvSerialModule& module);
    bool CheckForm() override;
    bool RefuseRow(int row, const char* field, const char* demand);
    bool StoreForm() override;
    bool IsEnabledRow(int row) const;

    TlvEditableListControl* m_list = nullptr;
    int m_unitId;
};
