#include "controls/TlvHorizontalListControl.h"

#include <algorithm>

#include "memmap/areas/MMFields.h"

namespace {

// The row record, kept in the row's first cell so it goes with the row.
constexpr int kKindRole = Qt::UserRole + 1;
constexpr int kParameterRole = Qt::UserRole + 2;
constexpr int kNotifyRole = Qt::UserRole + 3;
constexpr int kChoicesRole = Qt::UserRole + 4;
constexpr int kSecretRole = Qt::UserRole + 5;

const QString kHexPrefix = QStringLiteral("0x");

// The digits of a cell that shows "0x " in front of them.
QString WithoutHexPrefix(const QString& cell) {
    if (!cell.startsWith(kHexPrefix)) return cell;
    return cell.mid(cell.size() > 2 && cell[2] == QLatin1Char(' ') ? 3 : 2);
}

// A value cell that shows a marker such as "24   >> 24 Max. <<" opens on the value before it.
QString BeforeMarker(const QString& cell) {
    const qsizetype marker = cell.indexOf(QStringLiteral(">>"));
    if (marker < 0) return cell;
    QString value = cell.left(std::max<qsizetype>(0, marker - 1));
    while (!value.isEmpty() && value.back() == QLatin1Char(' ')) value.chop(1);
    return value;
}

}  // namespace

TlvHorizontalListControl::TlvHorizontalListControl(QWidget* parent) : TlvCellEditList(parent) {}

void TlvHorizontalListControl::SetRowEditKind(int row, int kind, int parameter) {
    if (row < 0 || row >= rowCount() || kind < 0 || kind > 7 || !item(row, 0)) return;
    item(row, 0)->setData(kKindRole, kind);
    item(row, 0)->setData(kParameterRole, parameter);
    viewport()->update();
}

int TlvHorizontalListControl::GetRowEditKind(int row) const {
    const QTableWidgetItem* first = item(row, 0);
    return first ? first->data(kKindRole).toInt() : 0;
}

void TlvHorizontalListControl::SetRowNotify(int row) {
    if (row >= 0 && row < rowCount() && item(row, 0)) item(row, 0)->setData(kNotifyRole, true);
}

void TlvHorizontalListControl::SetRowSecret(int row) {
    if (row >= 0 && row < rowCount() && item(row, 0)) item(row, 0)->setData(kSecretRole, true);
}

bool TlvHorizontalListControl::IsRowSecret(int row) const {
    const QTableWidgetItem* first = item(row, 0);
    return first && first->data(kSecretRole).toBool();
}

void TlvHorizontalListControl::SetRowData(int row, const QStringList* choices) {
    if (!choices || row < 0 || row >= rowCount() || !item(row, 0)) return;
    item(row, 0)->setData(kChoicesRole, *choices);
}

int TlvHorizontalListControl::ClearColumn(int column) {
    for (int row = 0; row < rowCount(); ++row) FillItemText(row, column, QString());
    return rowCount();
}

void TlvHorizontalListControl::EditCell(int row, int kind, int typed) {
    const int column = ValueColumn();
    const QTableWidgetItem* first = item(row, 0);
    if (row < 0 || row >= rowCount() || column < 0 || !first) return;
    const QString cell = GetItemText(row, column);
    const int parameter = first->data(kParameterRole).isValid() ? first->data(kParameterRole).toInt() : -1;
    const QStringList choices = first->data(kChoicesRole).toStringList();
    EditorRequest request;
    request.parameter = parameter;
    switch (kind) {
    case 1:
        request.kind = EditorKind::Text;
        request.typed = typed >= 0;
        request.text = request.typed ? QString(QChar(typed)) : BeforeMarker(cell);
        if (IsRowSecret(row)) {
            // A secret is typed anew: the editor never holds the mask or the old value.
            request.masked = true;
            if (!request.typed) request.text.clear();
        }
        break;
    case 2:
    case 3:
        request.kind = kind == 2 ? EditorKind::Hex : EditorKind::Binary;
        request.text = kind == 2 ? WithoutHexPrefix(cell) : cell;
        if (kind == 2 && cell.startsWith(kHexPrefix)) request.shift = 15;  // "0x " stays visible
        break;
    case 4:
        request.kind = EditorKind::Ipv4;
        request.text = cell;
        break;
    case 5:
    case 6: {
        request.kind = kind == 5 ? EditorKind::Dropdown : EditorKind::HexDropdown;
        request.choices = choices;
        request.dropAtOnce = kind == 5;
        const QString bare = WithoutHexPrefix(cell);
        if (!bare.isEmpty()) {
            const auto match = std::find_if(choices.begin(), choices.end(), [&bare](const QString& choice) {
                return choice.startsWith(bare, Qt::CaseInsensitive);
            });
            if (match != choices.end()) request.text = *match;
        }
        if (kind == 6 && cell.startsWith(kHexPrefix)) request.shift = 15;
        break;
    }
    case 7: {
        request.kind = EditorKind::List;
        request.choices = choices;
        request.dropAtOnce = true;
        request.preselected = -1;
        if (cell.isEmpty()) request.preselected = 0;
        for (int i = 0; i < choices.size() && request.preselected < 0; ++i)
            if (choices[i].compare(cell, Qt::CaseInsensitive) == 0) request.preselected = i;
        break;
    }
    default:
        return;
    }
    OpenEditor(row, column, request);
}

void TlvHorizontalListControl::CellClicked(int row, int column) {
    const int kind = GetRowEditKind(row);
    if (kind == 0) return;
    if (column == ValueColumn()) EditCell(row, kind, -1);
    else SelectAndFocusRow(row);
}

void TlvHorizontalListControl::CharacterTyped(QChar c) {
    const int row = GetFirstSelectedRow();
    if (row < 0) return;
    if (const int kind = GetRowEditKind(row); kind != 0) EditCell(row, kind, c.unicode());
}

void TlvHorizontalListControl::FinishEdit(int row, int column, const QString& text) {
    if (IsRowSecret(row)) {
        // The cell shows what Apply or OK will do: the mask for a typed secret, nothing for a
        // cleared one. It is filled, not edited: the text itself goes only to the dialog.
        FillItemText(row, column, text.isEmpty() ? QString() : QString::fromLatin1(mm::kSecretMask));
        Notify([this, row, text] { Q_EMIT secretEdited(row, text); });
        return;
    }
    const int kind = GetRowEditKind(row);
    const QString cell = GetItemText(row, column);
    QString written = text;
    if (kind == 2 || kind == 6) {
        if (cell.startsWith(kHexPrefix)) written = QStringLiteral("0x ") + text;
        // A picked choice such as "0x F0A00000 - Analog Point" keeps only its value.
        if (const qsizetype dash = written.indexOf(QLatin1Char('-')); dash >= 0)
            written = written.left(std::max<qsizetype>(0, dash - 1));
    }
    // A changed value ticks its row; the cell's own text is compared, so accepting a
    // hexadecimal value unchanged does not.
    if (HasCheckBoxes() && written != cell) SetRowChecked(row, true);
    SetItemText(row, column, written);
    const QTableWidgetItem* first = item(row, 0);
    if (first && first->data(kNotifyRole).toBool()) Notify([this, row, text] { Q_EMIT valueEdited(row, text); });
}

QColor TlvHorizontalListControl::CellTextColour(int row, int column) const {
    if (column == ValueColumn() && GetRowEditKind(row) == 0) return QColor(0x80, 0x80, 0x80);
    return {};
}

bool TlvHorizontalListControl::ShowsDropArrow(int row, int column) const {
    const int kind = GetRowEditKind(row);
    return column == ValueColumn() && kind >= 5 && kind <= 7;
}
