/*
 * Turns a QTableWidget into a list that edits one cell at a time through an editor its owner
 * chooses. OpenEditor stores an EditorRequest, sets m_opening and calls edit; the single delegate
 * then asks the list back through CreateEditor, EditorGeometry, EditorText and CommitEditor. Qt's
 * own edit triggers are off, and CreateEditor only makes an editor while m_opening is set, so
 * editors open only through OpenEditor. While an editor is open (m_editor set), callbacks passed
 * to Notify wait and run when closeEditor clears it. Each cell also keeps the text code last
 * filled in, so IsCellEdited can tell which cells the user changed.
 */
#include "controls/TlvCellEditList.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTimer>
#include <algorithm>
#include <utility>

#include "controls/StringTable.h"
#include "controls/CInPlaceDropdown.h"
#include "controls/CInPlaceEdit.h"
#include "controls/CInPlaceIP.h"
#include "controls/CInPlaceList.h"
#include "controls/ControlIds.h"
#include "controls/TableRowCheck.h"
#include "controls/TlvOverwriteField.h"
#include "memmap/areas/MMFields.h"

namespace {

// Stored as item data. IsCellEdited compares the cell's current text with it, and ResetEditMarks
// makes every current text the new reference.
constexpr int kFilledRole = Qt::UserRole + 100;  // the text the dialog last filled in
// Set per cell by SetCopiedAsMask; OnCopy then puts the mask text on the clipboard in place of a
// non-empty cell text.
constexpr int kCopiedAsMaskRole = Qt::UserRole + 101;

const QString kCopySeparator = QStringLiteral("  |  ");

}  // namespace

// The one delegate of the cell-editing lists: it asks its list for each editor, its place and its
// text, and ends the edit box editors on Up and Down.
class TlvCellEditDelegate : public QStyledItemDelegate {
public:
    // Qt deletes the delegate with the list, its parent. m_list is a separate back pointer that
    // the list's destructor clears.
    explicit TlvCellEditDelegate(TlvCellEditList* list) : QStyledItemDelegate(list), m_list(list) {}

    // CreateEditor returns null unless OpenEditor is in the middle of opening one, so any edit
    // started another way makes no editor.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override {
        return m_list->CreateEditor(parent, index);
    }
    // The editor gets its text when it is made; later changes of the cell leave it alone.
    void setEditorData(QWidget*, const QModelIndex&) const override {}
    // m_request still describes the open editor here, because OpenEditor ends any previous editor
    // before it replaces m_request.
    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override {
        // A secret's editor opens empty: closed with nothing typed, it reports nothing, as Esc
        // does, so the held secret stays. Typing and erasing everything reports the empty text.
        const auto* line = qobject_cast<const QLineEdit*>(editor);
        if (m_list->m_request.masked && line && line->text().isEmpty() && !line->isModified()) return;
        m_list->CommitEditor(index, m_list->EditorText(editor));
    }
    // The place is asked of the list each time Qt lays the editor out, so it follows the cell when
    // the view scrolls or columns change.
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem&, const QModelIndex& index) const override {
        editor->setGeometry(m_list->EditorGeometry(index, editor));
    }

    // Without a drop arrow, the cell is drawn the style's usual way. With one, the style draws the
    // cell empty. The text is then drawn by hand, elided to stop before the arrow, and a raised
    // button with a down arrow, as wide as a scroll bar, fills the cell's right edge.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem cell = option;
        initStyleOption(&cell, index);
        const QWidget* widget = option.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        const bool selected = cell.state.testFlag(QStyle::State_Selected);
        const QColor colour = m_list->CellTextColour(index.row(), index.column());
        // A colour from the list applies only to unselected cells, so selected text keeps the
        // highlight colour; an invalid colour leaves the palette alone.
        if (colour.isValid() && !selected) cell.palette.setColor(QPalette::All, QPalette::Text, colour);
        if (!m_list->ShowsDropArrow(index.row(), index.column())) {
            style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);
            return;
        }
        const QString text = cell.text;
        cell.text.clear();
        style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);
        const int arrowWidth = style->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, widget);
        const QRect button(cell.rect.right() - arrowWidth + 1, cell.rect.top(), arrowWidth, cell.rect.height() - 1);
        // The text starts 6 pixels in and ends where the button begins: in a 100-pixel cell with a
        // 16-pixel arrow width, the text gets 100 - 6 - 16 = 78 pixels.
        const QRect textRect = cell.rect.adjusted(6, 0, -arrowWidth, 0);
        // A disabled cell draws its text in the disabled colours, and the button and arrow copy
        // the enabled flag as well.
        const QPalette::ColorGroup group = cell.state.testFlag(QStyle::State_Enabled) ? QPalette::Normal : QPalette::Disabled;
        painter->save();
        painter->setPen(cell.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
        painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter,
                          cell.fontMetrics.elidedText(text, Qt::ElideRight, textRect.width()));
        painter->restore();
        QStyleOptionButton bevel;
        bevel.rect = button;
        bevel.palette = cell.palette;
        bevel.state = QStyle::State_Raised | (cell.state & QStyle::State_Enabled);
        style->drawPrimitive(QStyle::PE_PanelButtonBevel, &bevel, painter, widget);
        QStyleOption arrow;
        arrow.rect = button.adjusted(3, 3, -3, -3);
        arrow.palette = cell.palette;
        arrow.state = cell.state & QStyle::State_Enabled;
        style->drawPrimitive(QStyle::PE_IndicatorArrowDown, &arrow, painter, widget);
    }

    // Ends the open editor with its text accepted.
    void EndEdit(QWidget* editor) {
        // Ignores any widget other than the list's open editor and does nothing once the list is
        // gone. A queued closedUp that arrives after another editor has opened therefore cannot
        // end the newer one.
        if (!m_list || !editor || editor != m_list->m_editor) return;
        // commitData goes first, so setModelData stores the text before closeEditor removes the
        // editor.
        Q_EMIT commitData(editor);
        Q_EMIT closeEditor(editor, QAbstractItemDelegate::NoHint);
    }

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        auto* editor = qobject_cast<QWidget*>(object);
        // Only key presses on the open editor are looked at. Everything else, including Tab, Enter
        // and Esc, gets the base class's handling.
        if (m_list && editor && editor == m_list->m_editor && event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            const auto kind = m_list->m_request.kind;
            // Up and Down end the edit and move one row in every editor kind except List, which
            // uses those keys to pick among its entries. An open combo popup also keeps them, and
            // any of Alt, Ctrl or Shift leaves them to the editor.
            const bool walksRows = kind != TlvCellEditList::EditorKind::List;
            const auto* combo = qobject_cast<QComboBox*>(editor);
            if (walksRows && (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) &&
                !(key->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::ShiftModifier)) &&
                !(combo && combo->view()->isVisible())) {
                // closeEditor reads and clears this step once the editor has closed.
                m_list->m_move = key->key() == Qt::Key_Down ? 1 : -1;
                EndEdit(editor);
                // Consumed, so the editor itself never sees the key.
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    // Cleared when the list's own part is destroyed: the base classes' destructors still send
    // events (to an open editor this delegate filters) after that.
    TlvCellEditList* m_list;
    friend class TlvCellEditList;
};

// Edit triggers are off so that only OpenEditor opens editors. Single whole-row selection leaves
// at most one selected row. With Tab key navigation off, Tab leaves the list instead of walking
// its cells.
TlvCellEditList::TlvCellEditList(QWidget* parent) : QTableWidget(parent), m_delegate(new TlvCellEditDelegate(this)) {
    setItemDelegate(m_delegate);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setTabKeyNavigation(false);
    setWordWrap(false);
    setSortingEnabled(false);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 10);
    horizontalHeader()->setStretchLastSection(true);
    // A minimum section size of 0 lets a column be set to any width, down to none.
    horizontalHeader()->setMinimumSectionSize(0);
    for (QScrollBar* bar : {horizontalScrollBar(), verticalScrollBar()}) {
        // Using a scroll bar takes the focus to the list, as a click in its cells would.
        connect(bar, &QAbstractSlider::actionTriggered, this, [this] {
            if (!hasFocus()) setFocus(Qt::MouseFocusReason);
        });
    }
}

// From here on, EndEdit and the delegate's key filter do nothing.
TlvCellEditList::~TlvCellEditList() { m_delegate->m_list = nullptr; }

// A column number may run from 0 to columnCount, where the last appends; anything else gives -1.
// The heading's horizontal alignment is later copied to the column's new cells and text editors.
int TlvCellEditList::InsertColumn(int column, const QString& heading, Qt::Alignment alignment, int width) {
    if (column < 0 || column > columnCount()) return -1;
    insertColumn(column);
    auto* header = new QTableWidgetItem(heading);
    header->setTextAlignment(alignment | Qt::AlignVCenter);
    setHorizontalHeaderItem(column, header);
    setColumnWidth(column, width);
    return column;
}

// A row past the end is appended: InsertItem(99, ...) on 3 rows inserts at 3 and returns 3. Every
// cell gets an item at once, and the label is filled into column 0 so it counts as unedited.
int TlvCellEditList::InsertItem(int row, const QString& label) {
    if (row < 0) return -1;
    row = std::min(row, rowCount());
    insertRow(row);
    for (int column = 0; column < columnCount(); ++column) EnsureItem(row, column);
    FillItemText(row, 0, label);
    return row;
}

// A new cell is an editable item aligned like its heading. In column 0, while m_checkBoxes is set,
// it also gets an unchecked check box.
QTableWidgetItem* TlvCellEditList::EnsureItem(int row, int column) {
    if (QTableWidgetItem* existing = item(row, column)) return existing;
    auto* cell = new QTableWidgetItem;
    cell->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
    if (const QTableWidgetItem* header = horizontalHeaderItem(column))
        cell->setTextAlignment((Qt::Alignment(header->textAlignment()) & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter);
    if (column == 0 && m_checkBoxes) {
        cell->setFlags(cell->flags() | Qt::ItemIsUserCheckable);
        cell->setCheckState(Qt::Unchecked);
    }
    setItem(row, column, cell);
    return cell;
}

// Fails on any cell outside the table, without adding rows or columns. The filled mark is left as
// it was, so a text set this way counts as an edit.
bool TlvCellEditList::SetItemText(int row, int column, const QString& text) {
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount()) return false;
    EnsureItem(row, column)->setText(text);
    return true;
}

// Sets the text and records it as filled, so IsCellEdited reports false until the text changes.
bool TlvCellEditList::FillItemText(int row, int column, const QString& text) {
    if (!SetItemText(row, column, text)) return false;
    item(row, column)->setData(kFilledRole, text);
    return true;
}

// Returns an empty text for a cell with no item, which includes out-of-range cells such as row -1
// when nothing is selected.
QString TlvCellEditList::GetItemText(int row, int column) const {
    const QTableWidgetItem* cell = item(row, column);
    return cell ? cell->text() : QString();
}

void TlvCellEditList::ResetEditMarks() {
    for (int row = 0; row < rowCount(); ++row)
        for (int column = 0; column < columnCount(); ++column)
            if (QTableWidgetItem* cell = item(row, column)) cell->setData(kFilledRole, cell->text());
}

// A cell whose filled mark was never set compares with an empty text, so a non-empty text set only
// through SetItemText counts as edited.
bool TlvCellEditList::IsCellEdited(int row, int column) const {
    const QTableWidgetItem* cell = item(row, column);
    return cell && cell->text() != cell->data(kFilledRole).toString();
}

void TlvCellEditList::SetRowChecked(int row, bool checked) { tablerow::SetChecked(*this, row, checked); }

bool TlvCellEditList::IsRowChecked(int row) const { return tablerow::IsChecked(*this, row); }

// The smallest selected row, or -1 when nothing is selected or there is no selection model.
int TlvCellEditList::GetFirstSelectedRow() const {
    if (!selectionModel()) return -1;
    int first = -1;
    for (const QModelIndex& index : selectionModel()->selectedRows())
        if (first < 0 || index.row() < first) first = index.row();
    return first;
}

// Walks the columns in visual order, starting from the left edge less the scroll offset and
// skipping hidden ones, because header sections can be moved. Edges are inclusive, so a point on a
// border hits the left column. Past the last column, or outside every row, the result is -1 with
// the column left at 0.
int TlvCellEditList::HitTestCell(const QPoint& point, int* column) const {
    if (column) *column = 0;
    const int row = rowAt(point.y());
    if (row < 0) return -1;
    int left = -horizontalOffset();
    for (int visual = 0; visual < columnCount(); ++visual) {
        const int logical = horizontalHeader()->logicalIndex(visual);
        if (isColumnHidden(logical)) continue;
        const int width = columnWidth(logical);
        if (point.x() >= left && point.x() <= left + width) {
            if (column) *column = logical;
            return row;
        }
        left += width;
    }
    return -1;
}

// Found by its heading text, so only a column headed exactly "Address" enables Copy Address.
int TlvCellEditList::FindAddressColumn() const {
    for (int column = 0; column < columnCount(); ++column)
        if (const QTableWidgetItem* header = horizontalHeaderItem(column); header && header->text() == QLatin1String("Address"))
            return column;
    return -1;
}

void TlvCellEditList::SetCopiedAsMask(int row, int column) {
    if (row >= 0 && row < rowCount() && column >= 0 && column < columnCount())
        EnsureItem(row, column)->setData(kCopiedAsMaskRole, true);
}

// Copies every column in model order, hidden ones included, joined by the separator. A cell marked
// by SetCopiedAsMask gives the mask text instead, but only when it holds text, so an empty cell
// stays empty.
void TlvCellEditList::OnCopy() {
    const int row = GetFirstSelectedRow();
    QStringList texts;
    for (int column = 0; column < columnCount(); ++column) {
        const QTableWidgetItem* cell = item(row, column);
        const QString text = GetItemText(row, column);
        const bool masked = cell && cell->data(kCopiedAsMaskRole).toBool() && !text.isEmpty();
        texts << (masked ? QString::fromLatin1(mm::kSecretMask) : text);
    }
    const QString line = texts.join(kCopySeparator);
    if (!line.isEmpty()) QApplication::clipboard()->setText(line);
}

void TlvCellEditList::OnCopyAddress() {
    const int column = FindAddressColumn();
    if (column < 0) return;
    // The cell shows "0xFFFF %4.4X %4.4X"; its two groups of four are the address's lower 32 bits.
    const QString address = GetItemText(GetFirstSelectedRow(), column);
    if (address.isEmpty()) return;
    // mid(7, 4) skips "0xFFFF " and takes the first group, and right(4) takes the second: "0xFFFF
    // 0A1B 2C3D" gives "0A1B2C3D".
    QApplication::clipboard()->setText(address.mid(7, 4) + address.right(4));
}

// The menu is built anew on every right click; Copy Address is disabled while no column is headed
// "Address".
QMenu* TlvCellEditList::CreateContextMenu() {
    auto* menu = new QMenu(this);
    menu->addAction(LoadText(kCopyCommand), this, &TlvCellEditList::OnCopy);
    QAction* address = menu->addAction(LoadText(kCopyAddressCommand), this, &TlvCellEditList::OnCopyAddress);
    address->setEnabled(FindAddressColumn() >= 0);
    return menu;
}

// An invalid colour, which the delegate takes to mean that the list sets no text colour of its
// own.
QColor TlvCellEditList::CellTextColour(int, int) const { return {}; }

// With false, the delegate paints the cell the style's usual way, without a button.
bool TlvCellEditList::ShowsDropArrow(int, int) const { return false; }

// Returns false for a cell out of range, no editor kind, a choice editor without choices, an
// address CInPlaceIP cannot edit, or a column narrower than 5 pixels after being scrolled into
// view. An editor already open is ended with its text accepted before the new request replaces
// m_request.
bool TlvCellEditList::OpenEditor(int row, int column, const EditorRequest& request) {
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount()) return false;
    const bool choice = request.kind == EditorKind::Dropdown || request.kind == EditorKind::HexDropdown ||
                        request.kind == EditorKind::List;
    if (request.kind == EditorKind::None || (choice && request.choices.isEmpty())) return false;
    if (request.kind == EditorKind::Ipv4 && !CInPlaceIP::CanEdit(request.text)) return false;
    QTableWidgetItem* cell = EnsureItem(row, column);
    scrollToItem(cell, QAbstractItemView::EnsureVisible);
    if (columnWidth(column) < 5) return false;
    if (m_editor) m_delegate->EndEdit(m_editor);

    m_request = request;
    m_opening = true;
    // m_opening is true only for this call, so CreateEditor makes an editor only when asked from
    // here. AllEditTriggers passes the view's trigger check even though its triggers are off.
    const bool opened = edit(indexFromItem(cell), QAbstractItemView::AllEditTriggers, nullptr);
    m_opening = false;
    QWidget* editor = m_editor;
    // CreateEditor sets m_editor during edit; null here means no editor was made.
    if (!opened || !editor) return false;

    // A request marked typed puts the cursor after the text, so further typing appends. Otherwise
    // the whole text is selected, ready to be replaced.
    if (auto* text = dynamic_cast<CInPlaceEdit*>(editor)) {
        if (request.typed) text->setCursorPosition(static_cast<int>(text->text().size()));
        else text->selectAll();
    } else if (auto* ip = dynamic_cast<CInPlaceIP*>(editor)) {
        ip->SelectFirstNumber();
    } else if (auto* field = dynamic_cast<TlvOverwriteField*>(editor)) {
        field->setCursorPosition(0);
    }
    // The popup opens on a later pass of the event loop, after the editor has been placed, and not
    // at all if the combo is gone by then.
    if (request.dropAtOnce) {
        if (auto* combo = qobject_cast<QComboBox*>(editor))
            QTimer::singleShot(0, combo, [combo] { combo->showPopup(); });
    }
    return true;
}

// Each editor takes its first text from the request, since setEditorData does nothing. Hex, binary
// and address editors get object names of their own, while text and choice editors share the text
// editor's name.
QWidget* TlvCellEditList::CreateEditor(QWidget* parent, const QModelIndex& index) {
    if (!m_opening) return nullptr;
    const EditorRequest& request = m_request;
    QWidget* editor = nullptr;
    int id = kTextEditorId;
    switch (request.kind) {
    case EditorKind::Text: {
        auto* text = new CInPlaceEdit(request.text, request.parameter, parent);
        if (request.masked) text->setEchoMode(QLineEdit::Password);
        if (const QTableWidgetItem* header = horizontalHeaderItem(index.column()))
            text->setAlignment(Qt::Alignment(header->textAlignment()) & Qt::AlignHorizontal_Mask);
        editor = text;
        break;
    }
    case EditorKind::Hex:
    case EditorKind::Binary: {
        const bool hex = request.kind == EditorKind::Hex;
        auto* field = new TlvOverwriteField(hex ? OverwriteFieldOptions::Hex(request.parameter, request.text, true)
                                                : OverwriteFieldOptions::Binary(request.parameter, request.text),
                                            parent);
        field->setText(request.text);
        editor = field;
        id = hex ? kHexEditorId : kBinaryEditorId;
        break;
    }
    case EditorKind::Ipv4:
        editor = new CInPlaceIP(request.text, parent);
        id = kIpEditorId;
        break;
    case EditorKind::Dropdown:
    case EditorKind::HexDropdown: {
        auto* combo = new CInPlaceDropdown(request.choices, request.text,
                                           request.kind == EditorKind::HexDropdown ? -1 : -2, parent);
        // Queued, so the edit ends only after the combo's own closing has finished. The QPointer
        // turns a deleted combo into null, which EndEdit ignores.
        connect(combo, &CInPlaceDropdown::closedUp, this, [this, combo = QPointer<QWidget>(combo)] { m_delegate->EndEdit(combo); },
                Qt::QueuedConnection);
        editor = combo;
        break;
    }
    case EditorKind::List: {
        auto* combo = new CInPlaceList(request.choices, request.preselected, parent);
        connect(combo, &CInPlaceList::closedUp, this, [this, combo = QPointer<QWidget>(combo)] { m_delegate->EndEdit(combo); },
                Qt::QueuedConnection);
        editor = combo;
        break;
    }
    case EditorKind::None:
        return nullptr;
    }
    editor->setObjectName(ControlName(id));
    // Uses the list's font, so the editor's text looks like the cell's.
    editor->setFont(font());
    m_editor = editor;
    return editor;
}

// The editor starts 4 pixels plus the request's shift right of the cell's left edge and ends at
// the cell's right edge, cut at the viewport. Its width never drops below 1. Combos are raised 2
// pixels. An editor that needs more than the row's height gets that height: a text editor wanting
// 30 in a 24-pixel row at top 100 becomes top 97, height 30, while a combo grows downward only.
QRect TlvCellEditList::EditorGeometry(const QModelIndex& index, const QWidget* editor) const {
    const int column = index.column();
    const int cellLeft = columnViewportPosition(column);
    const int left = cellLeft + 4 + m_request.shift;
    const int right = std::min(cellLeft + columnWidth(column), viewport()->width());
    int top = rowViewportPosition(index.row());
    int height = rowHeight(index.row());
    const bool combo = qobject_cast<const QComboBox*>(editor) != nullptr;
    if (combo) top -= 2;
    const int wanted = editor->minimumSizeHint().height();
    if (wanted > height) {
        if (!combo) top -= (wanted - height) / 2;
        height = wanted;
    }
    return QRect(left, top, std::max(1, right - left), height);
}

// The address editor is tested first and answers with AddressText. A combo gives its current text,
// a line edit its text, and any other widget an empty text.
QString TlvCellEditList::EditorText(const QWidget* editor) const {
    if (const auto* ip = dynamic_cast<const CInPlaceIP*>(editor)) return ip->AddressText();
    if (const auto* combo = qobject_cast<const QComboBox*>(editor)) return combo->currentText();
    if (const auto* text = qobject_cast<const QLineEdit*>(editor)) return text->text();
    return {};
}

void TlvCellEditList::CommitEditor(const QModelIndex& index, const QString& text) {
    // An editable drop-down reports no empty text.
    if ((m_request.kind == EditorKind::Dropdown || m_request.kind == EditorKind::HexDropdown) && text.isEmpty()) return;
    // The row or column may have been removed while the editor was open; the text is then dropped
    // instead of reaching FinishEdit.
    if (index.row() >= rowCount() || index.column() >= columnCount()) return;
    FinishEdit(index.row(), index.column(), text);
}

// While an editor is open, the callback waits and runs when closeEditor clears m_editor. Otherwise
// it runs at once, after any that were waiting, in the order they were given.
void TlvCellEditList::Notify(std::function<void()> notification) {
    m_notifications.push_back(std::move(notification));
    if (!m_editor) FlushNotifications();
}

void TlvCellEditList::FlushNotifications() {
    // Swapped out before running, so a callback that calls Notify again does not change the vector
    // being walked.
    auto pending = std::exchange(m_notifications, {});
    for (auto& notification : pending) notification();
}

void TlvCellEditList::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    // The step set by the delegate's Up or Down is read and cleared first, so it applies to this
    // closing only. The current row is read before the base class closes the editor.
    const int move = std::exchange(m_move, 0);
    const int row = currentRow();
    const bool ours = editor && editor == m_editor;
    // A Tab moves the focus on instead of opening the next cell's editor.
    QTableWidget::closeEditor(editor, QAbstractItemDelegate::NoHint);
    // An editor that is not the list's own only gets the base handling, and no waiting callbacks
    // run for it.
    if (!ours) return;
    m_editor = nullptr;
    FlushNotifications();
    // Down from row 4 selects row 5 if it exists; at the first or last row the selection stays
    // where it is.
    if (move != 0 && row + move >= 0 && row + move < rowCount())
        selectionModel()->setCurrentIndex(model()->index(row + move, 0),
                                          QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // Tab or Shift+Tab in the editor passes the focus to the next or previous control of the
    // window.
    if (hint == QAbstractItemDelegate::EditNextItem) focusNextChild();
    else if (hint == QAbstractItemDelegate::EditPreviousItem) focusPreviousChild();
}

// Makes the row current and selects it alone; rows out of range are ignored.
void TlvCellEditList::SelectAndFocusRow(int row) {
    if (row < 0 || row >= rowCount()) return;
    selectionModel()->setCurrentIndex(model()->index(row, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void TlvCellEditList::mousePressEvent(QMouseEvent* event) {
    // Only left clicks take this path; other buttons get the base class's handling unchanged.
    if (event->button() != Qt::LeftButton) {
        QTableWidget::mousePressEvent(event);
        return;
    }
    int column = 0;
    const int row = HitTestCell(event->position().toPoint(), &column);
    if (row < 0) {
        event->accept();  // beside every row: no selection change, no notification
        return;
    }
    // Emitted before the base class changes the selection, so the check below sees any rows
    // changed by whoever handles it.
    Q_EMIT cellActivated(row);
    if (row >= rowCount() || column >= columnCount()) return;  // the dialog changed the rows
    QTableWidget::mousePressEvent(event);
    // CellClicked runs after the base class has made the row current and selected.
    CellClicked(row, column);
}

void TlvCellEditList::keyPressEvent(QKeyEvent* event) {
    // The copy shortcut copies the selected row, as the context menu's Copy does.
    if (event->matches(QKeySequence::Copy)) {
        OnCopy();
        event->accept();
        return;
    }
    const QString typed = event->text();
    // Any printable character without Ctrl or Meta goes to CharacterTyped and never reaches the
    // base class, so the view's keyboard search does not run; navigation keys still reach it.
    if (typed.size() == 1 && typed[0].isPrint() && !(event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))) {
        CharacterTyped(typed[0]);
        event->accept();
        return;
    }
    QTableWidget::keyPressEvent(event);
}

void TlvCellEditList::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = CreateContextMenu();
    // popup returns at once, so WA_DeleteOnClose is what frees the menu after it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
    event->accept();
}

void TlvCellEditList::wheelEvent(QWheelEvent* event) {
    // Turning the wheel also takes the focus to the list.
    if (!hasFocus()) setFocus(Qt::MouseFocusReason);
    QTableWidget::wheelEvent(event);
}

void TlvCellEditList::focusInEvent(QFocusEvent* event) {
    QTableWidget::focusInEvent(event);
    // Repaints the cells, whose drawing depends on whether the list has the focus.
    viewport()->update();
}

void TlvCellEditList::focusOutEvent(QFocusEvent* event) {
    QTableWidget::focusOutEvent(event);
    viewport()->update();
}
