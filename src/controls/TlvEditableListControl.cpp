/*
 * Adds per-column edit settings to TlvCellEditList. m_columns holds one ColumnRecord per column
 * inserted here, with an editor kind (0 none, 1 text, 2 IPv4, 3 list), a parameter, choices and a
 * notify flag. A click or a typed character reaches StartEdit, which builds an EditorRequest from
 * the record and the cell text and calls OpenEditor. The accepted text returns in FinishEdit,
 * which stores it, ticks the row on a change and queues valueEdited through Notify.
 */
#include "controls/TlvEditableListControl.h"

TlvEditableListControl::TlvEditableListControl(QWidget* parent) : TlvCellEditList(parent) {}

int TlvEditableListControl::InsertColumn(int column, const QString& heading, Qt::Alignment alignment, int width) {
    const int index = TlvCellEditList::InsertColumn(column, heading, alignment, width);
    // The record goes in at the same index, so m_columns[i] describes column i. A refused position
    // (-1) adds no record.
    if (index >= 0) m_columns.insert(m_columns.begin() + index, ColumnRecord{});
    return index;
}

void TlvEditableListControl::SetColumnEditKind(int column, int kind, int parameter) {
    // Unknown columns and kinds outside 0..3 are ignored, and the earlier setting stays.
    if (column < 0 || column >= static_cast<int>(m_columns.size()) || kind < 0 || kind > 3) return;
    m_columns[column].kind = kind;
    m_columns[column].parameter = parameter;
}

void TlvEditableListControl::SetColumnNotify(int column) {
    if (column >= 0 && column < static_cast<int>(m_columns.size())) m_columns[column].notify = true;
}

void TlvEditableListControl::SetColumnData(int column, const QStringList* choices) {
    // The choices are copied, so the caller's list may go away after the call; a null pointer is
    // ignored.
    if (choices && column >= 0 && column < static_cast<int>(m_columns.size())) m_columns[column].choices = *choices;
}

void TlvEditableListControl::SetKeyColumn(int column) {
    // -1 means there is no key column.
    if (column >= -1 && column < static_cast<int>(m_columns.size())) m_keyColumn = column;
}

bool TlvEditableListControl::IsRowEdited(int row) const {
    for (int column = 0; column < columnCount(); ++column)
        if (IsCellEdited(row, column)) return true;
    return false;
}

// Subclasses return true and set the colour to tint a cell.
bool TlvEditableListControl::CustomDrawCell(int, int, QColor&) const { return false; }

QColor TlvEditableListControl::CellTextColour(int row, int column) const {
    // Column 0 keeps the list's default colours (an invalid QColor); every other column is black
    // unless CustomDrawCell supplies a colour.
    if (column == 0) return {};
    QColor colour;
    return CustomDrawCell(row, column, colour) ? colour : QColor(Qt::black);
}

void TlvEditableListControl::StartEdit(int row, int column, int typed) {
    if (column < 0 || column >= static_cast<int>(m_columns.size())) return;
    const ColumnRecord& record = m_columns[column];
    const QString cell = GetItemText(row, column);
    EditorRequest request;
    request.parameter = record.parameter;
    switch (record.kind) {
    case 1:
        request.kind = EditorKind::Text;
        // typed is a character code or -1. A typed character replaces the cell text as the
        // editor's initial text.
        request.typed = typed >= 0;
        request.text = request.typed ? QString(QChar(typed)) : cell;
        break;
    case 2:
        request.kind = EditorKind::Ipv4;
        request.text = cell;
        break;
    case 3:
        request.kind = EditorKind::List;
        request.choices = record.choices;
        request.dropAtOnce = true;
        // An empty cell preselects the first choice; otherwise the case-insensitive match is
        // preselected. With choices "On" and "Off", the cell "off" gives 1, and a cell matching no
        // choice leaves -1.
        request.preselected = cell.isEmpty() ? 0 : -1;
        for (int i = 0; i < record.choices.size() && request.preselected < 0; ++i)
            if (record.choices[i].compare(cell, Qt::CaseInsensitive) == 0) request.preselected = i;
        break;
    // Kind 0 opens no editor.
    default:
        return;
    }
    OpenEditor(row, column, request);
}

void TlvEditableListControl::CellClicked(int row, int column) {
    if (column < static_cast<int>(m_columns.size()) && m_columns[column].kind != 0) StartEdit(row, column, -1);
    else SelectAndFocusRow(row);
}

void TlvEditableListControl::CharacterTyped(QChar c) {
    const int row = GetFirstSelectedRow();
    // Typing edits the last column of the first selected row.
    const int column = columnCount() - 1;
    if (row < 0 || column < 0 || column >= static_cast<int>(m_columns.size()) || m_columns[column].kind == 0) return;
    // The character starts only a text editor with itself; the other editors open as on a click.
    StartEdit(row, column, m_columns[column].kind == 1 ? c.unicode() : -1);
}

void TlvEditableListControl::FinishEdit(int row, int column, const QString& text) {
    // This comparison runs before SetItemText overwrites the cell, so accepting unchanged text
    // does not tick the row.
    if (HasCheckBoxes() && text != GetItemText(row, column)) SetRowChecked(row, true);
    SetItemText(row, column, text);
    if (column == m_keyColumn) {
        // Emptying the key cell blanks the row's editable cells and sends nothing. A non-empty key
        // edit always notifies, whatever its flag says.
        if (text.isEmpty()) {
            for (int other = 0; other < columnCount() && other < static_cast<int>(m_columns.size()); ++other)
                if (m_columns[other].kind != 0) SetItemText(row, other, QString());
            return;
        }
        // The values are captured by copy, so the signal carries this edit's values when it is
        // emitted after the editor closes.
        Notify([this, row, column, text] { Q_EMIT valueEdited(row, column, text); });
        return;
    }
    if (column < static_cast<int>(m_columns.size()) && m_columns[column].notify)
        Notify([this, row, column, text] { Q_EMIT valueEdited(row, column, text); });
}
