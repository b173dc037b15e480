#pragma once
// The editable multi-column list of the table dialogs. Each column carries a record: its edit
// kind (0 none, 1 text with a maximum length, 2 dotted IPv4 address, 3 drop-down list of its
// choices), whether accepted edits are reported, and its choices. One column may be the row's
// key: emptying it empties every editable cell of the row and reports nothing; giving it a text
// reports the row. Other columns report accepted edits through valueEdited(row, column, text)
// when they are set to. A column narrower than 5 pixels is never edited.
//
// Column 0 is drawn in the list's default colours; the cells of column 1 onward in the colour
// that CustomDrawCell chooses, else black (also while the list is disabled).

#include <vector>

#include "controls/TlvCellEditList.h"

class TlvEditableListControl : public TlvCellEditList {
    Q_OBJECT
public:
    explicit TlvEditableListControl(QWidget* parent = nullptr);

    // A new column is neither editable nor reported until the dialog says so.
    int InsertColumn(int column, const QString& heading, Qt::Alignment alignment = Qt::AlignLeft, int width = 100) override;
    // Ignored for a column outside the list or a kind outside 0 to 3.
    void SetColumnEditKind(int column, int kind, int parameter = -1);
    void SetColumnNotify(int column);
    // The choices of a drop-down column, copied; ignored for null or a column outside the list.
    void SetColumnData(int column, const QStringList* choices);
    // -1 for none; ignored outside -1 to the last column.
    void SetKeyColumn(int column);
    int GetKeyColumn() const { return m_keyColumn; }

    // Whether any cell of the row differs from the text the dialog last filled in.
    bool IsRowEdited(int row) const;

    QColor CellTextColour(int row, int column) const override;

Q_SIGNALS:
    void valueEdited(int row, int column, const QString& text);

protected:
    // Sets the text colour of a cell of column 1 onward; false leaves it black.
    virtual bool CustomDrawCell(int row, int column, QColor& textColour) const;

    void CellClicked(int row, int column) override;
    void CharacterTyped(QChar c) override;
    void FinishEdit(int row, int column, const QString& text) override;

private:
    struct ColumnRecord {
        int kind = 0;
        int parameter = -1;
        bool notify = false;
        QStringList choices;
    };
    void StartEdit(int row, int column, int typed);

    std::vector<ColumnRecord> m_columns;
    int m_keyColumn = -1;
};
