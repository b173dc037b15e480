#pragma once
// The name/value list of the dialogs and Inspect panes: one row per field, the value in the last
// column. Each row carries a record (edit kind, parameter, notify flag, choices) that says how its
// value is edited; a click on the value, or a character typed while the row is selected, opens
// the kind's editor over the value cell:
//
//   0 none (the value is drawn grey)   1 free text (parameter: maximum length, -1 none)
//   2 hexadecimal digits (parameter: field width, -1 from the text)   3 binary digits (likewise)
//   4 dotted IPv4 address   5 editable drop-down   6 editable drop-down with a hexadecimal field
//   7 drop-down list
//
// A text cell showing "24   >> 24 Max. <<" opens on "24"; a hexadecimal cell showing "0x " and
// its digits opens on the digits, and the accepted digits are written back after "0x " (a picked
// choice "F0A00000 - Analog Point" is cut to "0x F0A00000"). Drop-down cells show an arrow. For
// rows with the notify flag, valueEdited(row, text) reports the text as the editor delivered it.
// A row's record goes with its row.

#include "controls/TlvCellEditList.h"

class TlvHorizontalListControl : public TlvCellEditList {
    Q_OBJECT
public:
    explicit TlvHorizontalListControl(QWidget* parent = nullptr);

    // Ignored for a row outside the list or a kind outside 0 to 7.
    void SetRowEditKind(int row, int kind, int parameter = -1);
    int GetRowEditKind(int row) const;
    void SetRowNotify(int row);
    // A secret row (kind 1): its editor opens empty with masked echo, and an accepted text is
    // handed to secretEdited(row, text) instead of being written into the cell, which shows the
    // mask (or nothing for a text typed and erased to clear the secret). An editor closed with
    // nothing typed hands nothing over.
    void SetRowSecret(int row);
    bool IsRowSecret(int row) const;
    // The choices of a drop-down row (kinds 5 to 7), copied; ignored for null or a row outside
    // the list. A drop-down row without choices opens no editor.
    void SetRowData(int row, const QStringList* choices);

    // Empties the column in every row (as a fill: no edit marks); returns the row count.
    int ClearColumn(int column);
    // Opens the editor of that kind over the row's value; typed is the character that started
    // the edit, -1 for a click.
    void EditCell(int row, int kind, int typed);

    int ValueColumn() const { return columnCount() - 1; }
    // Whether the row's value differs from the text the dialog last filled in.
    bool IsRowEdited(int row) const { return IsCellEdited(row, ValueColumn()); }

    QColor CellTextColour(int row, int column) const override;
    bool ShowsDropArrow(int row, int column) const override;

Q_SIGNALS:
    void valueEdited(int row, const QString& text);
    void secretEdited(int row, const QString& text);

protected:
    void CellClicked(int row, int column) override;
    void CharacterTyped(QChar c) override;
    void FinishEdit(int row, int column, const QString& text) override;
};
