/*
 * Shows a scratch-pad element table in a QTableView, either as a modal configuration dialog or as
 * a pane of the Inspect window. ScratchPadTableModel holds only a row count and asks the page for
 * every text and tick, while ScratchPadTableView and its single shared ScratchPadDelegate open one
 * in-place editor at a time and pass the accepted text to the page's OnValueEdited. The page owns
 * the element table and m_ticked, which is indexed by element number. In configuration mode the
 * table loads from and stores to the application store. In a pane, reads and writes run as host
 * jobs on a cloned table whose values are taken back when the job is done.
 */
#include "inspect/pages/TlvScratchPadTablePage.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include "app/DialogServices.h"
#include "controls/StringTable.h"
#include "controls/CInPlaceEdit.h"
#include "controls/ControlIds.h"
#include "controls/TextCodec.h"
#include "controls/TlvCellEditList.h"
#include "controls/TlvOverwriteField.h"
#include "inspect/pages/TlvFeaturePage.h"

namespace {

// Hex view texts that start with this prefix have it drawn by the cell; the editor shows only the
// digits after it, and setModelData puts the prefix back.
const QString kHexPrefix = QStringLiteral("0x ");

// Replaces only the first match and returns the text unchanged when there is none. For example,
// "Keep %s?" with "3, 5" gives "Keep 3, 5?".
std::string Replaced(std::string text, const std::string& what, const std::string& with) {
    if (const auto at = text.find(what); at != std::string::npos) text.replace(at, what.size(), with);
    return text;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The page's rows as a model: texts made when a row is drawn.

class ScratchPadTableModel : public QAbstractTableModel {
public:
    // Parented to the page, so Qt deletes it with the page; it keeps a reference to the page for
    // every text and tick.
    explicit ScratchPadTableModel(TlvScratchPadTablePage& page) : QAbstractTableModel(&page), m_page(page) {}

    // A flat table: a valid parent has no children. m_rows changes only through Rebuild.
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : m_rows; }
    int columnCount(const QModelIndex& parent = {}) const override {
        // The declaration's widths fix the number of columns, and the last one is the value
        // column.
        return parent.isValid() ? 0 : static_cast<int>(m_page.m_page.widths.size());
    }

    // Nothing is cached: each draw asks the page, so a refresh only needs dataChanged.
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() >= m_rows) return {};
        const int row = index.row();
        if (role == Qt::CheckStateRole && index.column() == 0)
            return m_page.IsTicked(row) ? Qt::Checked : Qt::Unchecked;
        if (role == Qt::DisplayRole) return m_page.CellText(row, index.column());
        return {};
    }

    // Only the column 0 tick is set through the model. Value edits reach the page through the
    // delegate's setModelData instead.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override {
        if (role != Qt::CheckStateRole || index.column() != 0) return false;
        m_page.SetTicked(index.row(), value.toInt() == Qt::Checked);
        return true;
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override {
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        if (index.column() == 0) f |= Qt::ItemIsUserCheckable;
        // The flag allows editing, but the view has no edit triggers, so only EditCell opens an
        // editor.
        if (index.column() == m_page.ValueColumn()) f |= Qt::ItemIsEditable;
        return f;
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
        const bool strings = m_page.m_page.kind == scratchpad::Kind::Strings;
        switch (section) {
            case 0:
                return m_page.IsPane() ? QStringLiteral("Apply") : QStringLiteral("Used");
            case 1:
                return QStringLiteral("Address");
            case 2:
                // Section 2 is the length for string tables and the value for the others. String
                // tables show the value in section 3.
                return strings ? QStringLiteral("Length") : QStringLiteral("Value");
            case 3:
                return QStringLiteral("Value");
            default:
                return {};
        }
    }

    // A reset makes the view drop its rows and selection. The page commits any open editor before
    // calling this.
    void Rebuild(int rows) {
        beginResetModel();
        m_rows = rows;
        endResetModel();
    }
    // Redraws every cell without changing the row count; with no rows it emits nothing.
    void Refresh() {
        if (m_rows > 0) Q_EMIT dataChanged(index(0, 0), index(m_rows - 1, columnCount() - 1));
    }
    // There is no bounds check here, so callers check the row first.
    void RefreshRow(int row) { Q_EMIT dataChanged(index(row, 0), index(row, columnCount() - 1)); }

private:
    TlvScratchPadTablePage& m_page;
    int m_rows = 0;
};

// ---------------------------------------------------------------------------------------------
// The view: the shared in-place editors over the value cells, "Copy" and "Copy Address".

class ScratchPadDelegate : public QStyledItemDelegate {
public:
    ScratchPadDelegate(TlvScratchPadTablePage& page, QObject* parent) : QStyledItemDelegate(parent), m_page(page) {}

    // EditCell sets kind and initial before calling edit(), which calls this. Kind 2 builds a
    // hexadecimal overwrite field, kind 3 a binary one, and anything else a CInPlaceEdit. The
    // editor takes the cell's font and is recorded in open.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override {
        QWidget* editor = nullptr;
        int id = TlvCellEditList::kTextEditorId;
        if (kind == 2 || kind == 3) {
            auto* field = new TlvOverwriteField(
                kind == 2 ? OverwriteFieldOptions::Hex(-1, initial, true) : OverwriteFieldOptions::Binary(-1, initial),
                parent);
            field->setText(initial);
            editor = field;
            id = kind == 2 ? TlvCellEditList::kHexEditorId : TlvCellEditList::kBinaryEditorId;
        } else {
            editor = new CInPlaceEdit(initial, -1, parent);
        }
        editor->setObjectName(ControlName(id));
        editor->setFont(parent->font());
        open = editor;
        return editor;
    }
    // Left empty so the text given to createEditor stays. The base version would refill the editor
    // from the model's edit role, which this model leaves empty.
    void setEditorData(QWidget*, const QModelIndex&) const override {}
    // The model is not written. For example, a hex cell "0x 1A2B" edits as "1A2B", and committing
    // it unchanged gives back "0x 1A2B", which OnValueEdited sees as no change.
    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override {
        const auto* line = qobject_cast<const QLineEdit*>(editor);
        if (!line) return;
        QString text = line->text();
        if (kind == 2 && hexPrefix) text = kHexPrefix + text;
        m_page.OnValueEdited(index.row(), text);
    }
    // The editor is inset 4 pixels. In hex view it also starts past the prefix's width, so the
    // drawn "0x " stays visible. If the editor needs more height than the row, the rectangle grows
    // around the centre with the odd pixel going below. For example, a 20-pixel row and a 25-pixel
    // editor give 2 pixels above and 3 below.
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex&) const override {
        QRect r = option.rect.adjusted(4, 0, 0, 0);
        if (kind == 2 && hexPrefix) r.setLeft(r.left() + option.fontMetrics.horizontalAdvance(kHexPrefix));
        const int wanted = editor->minimumSizeHint().height();
        if (wanted > r.height())
            r.adjust(0, -(wanted - r.height()) / 2, 0, wanted - r.height() - (wanted - r.height()) / 2);
        editor->setGeometry(r);
    }

    // The request of the editor being opened.
    int kind = 1;
    // The text the next editor starts with.
    QString initial;
    // True when a typed character started a text edit; the editor then holds only that character.
    bool typed = false;
    // True when the hex cell began with kHexPrefix and the editor holds only what follows it.
    bool hexPrefix = false;
    // A QPointer, so it becomes null if the editor is deleted. It is mutable because createEditor
    // is const.
    mutable QPointer<QWidget> open;

private:
    TlvScratchPadTablePage& m_page;
};

class ScratchPadTableView : public QTableView {
public:
    // With NoEditTriggers Qt never opens editors by itself. Rows are a fixed font height plus 6
    // pixels.
    ScratchPadTableView(TlvScratchPadTablePage& page, QWidget* parent)
        : QTableView(parent), m_page(page), m_delegate(new ScratchPadDelegate(page, this)) {
        setItemDelegate(m_delegate);
        setEditTriggers(QAbstractItemView::NoEditTriggers);
        setSelectionBehavior(QAbstractItemView::SelectRows);
        setSelectionMode(QAbstractItemView::SingleSelection);
        setShowGrid(true);
        setWordWrap(false);
        verticalHeader()->hide();
        verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
        horizontalHeader()->setHighlightSections(false);
        setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    }

    // Opens the value cell's editor; typed is the character that started it, -1 for a click.
    bool EditCell(int row, int typed) {
        const int column = m_page.ValueColumn();
        // Refuses a row outside the model and a disabled view, such as the list after a failed
        // read.
        if (row < 0 || row >= model()->rowCount() || !isEnabled()) return false;
        // The delegate's fields are shared. An editor that is still open must commit under its own
        // kind and prefix before they are overwritten.
        CommitOpen();
        const QString cell = m_page.CellText(row, column);
        m_delegate->kind = m_page.EditorKind();
        // Only the text editor starts from a typed character. Hex and binary editors always start
        // from the cell's text. For example, "0x 00FF" in hex view gives hexPrefix true and
        // initial "00FF".
        m_delegate->typed = typed >= 0 && m_delegate->kind == 1;
        m_delegate->hexPrefix = m_delegate->kind == 2 && cell.startsWith(kHexPrefix);
        if (m_delegate->typed)
            m_delegate->initial = QString(QChar(typed));
        else if (m_delegate->hexPrefix)
            m_delegate->initial = cell.mid(kHexPrefix.size());
        else
            m_delegate->initial = cell;
        const QModelIndex index = model()->index(row, column);
        scrollTo(index);
        selectRow(row);
        // AllEditTriggers lets this call open the editor despite the view's NoEditTriggers. It
        // returns false if no editor opened.
        if (!edit(index, QAbstractItemView::AllEditTriggers, nullptr)) return false;
        // The view selects an edit box's text when it opens; a typed start goes on after it.
        if (auto* line = qobject_cast<QLineEdit*>(m_delegate->open.data())) {
            // After a typed start the cursor goes after the character. A clicked text editor
            // selects all of its text, and hex and binary editors put the cursor at the start.
            if (m_delegate->typed)
                line->setCursorPosition(static_cast<int>(line->text().size()));
            else if (m_delegate->kind == 1)
                line->selectAll();
            else
                line->setCursorPosition(0);
        }
        return true;
    }

    QWidget* OpenEditor() const { return m_delegate->open; }
    // commitData makes the view call setModelData, which hands the text to the page. closeEditor
    // then clears open. It does nothing when no editor is open.
    void CommitOpen() {
        if (QWidget* editor = m_delegate->open) {
            Q_EMIT m_delegate->commitData(editor);
            Q_EMIT m_delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
        }
    }

    void OnCopy() {
        const int row = currentIndex().isValid() ? currentIndex().row() : -1;
        if (row < 0) return;
        QStringList texts;
        // Every column of the current row, joined by "  |  ". Column 0 gives " n", the row number.
        for (int column = 0; column < model()->columnCount(); ++column) texts << m_page.CellText(row, column);
        QApplication::clipboard()->setText(texts.join(QStringLiteral("  |  ")));
    }
    void OnCopyAddress() {
        const int row = currentIndex().isValid() ? currentIndex().row() : -1;
        if (row < 0) return;
        // "0xFFFF %4.4X %4.4X": the two groups of four are the address's lower 32 bits.
        const QString address = m_page.CellText(row, 1);
        // mid(7, 4) skips the 7 characters of "0xFFFF ". For example, "0xFFFF 0000 0014" is copied
        // as "00000014".
        QApplication::clipboard()->setText(address.mid(7, 4) + address.right(4));
    }

protected:
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override {
        // open is cleared before the base closes and deletes the editor, so nothing later reaches
        // the closed editor through it.
        if (editor == m_delegate->open) m_delegate->open = nullptr;
        // A Tab ends the edit without opening the next cell's editor.
        QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
        if (hint == QAbstractItemDelegate::EditNextItem)
            focusNextChild();
        else if (hint == QAbstractItemDelegate::EditPreviousItem)
            focusPreviousChild();
    }
    void mousePressEvent(QMouseEvent* event) override {
        // The base runs first, so selection, the current index and check-box clicks behave as
        // usual. Only a left click on a value cell then opens its editor.
        QTableView::mousePressEvent(event);
        if (event->button() != Qt::LeftButton) return;
        const QModelIndex index = indexAt(event->position().toPoint());
        if (index.isValid() && index.column() == m_page.ValueColumn()) EditCell(index.row(), -1);
    }
    void keyPressEvent(QKeyEvent* event) override {
        // Copy is handled before the check for typed characters.
        if (event->matches(QKeySequence::Copy)) {
            OnCopy();
            event->accept();
            return;
        }
        const QString typed = event->text();
        // A single printable character other than space, typed without Ctrl or Meta, opens the
        // current row's editor. A space and other keys go to the base view.
        if (typed.size() == 1 && typed[0].isPrint() && typed[0] != QLatin1Char(' ') &&
            !(event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) && currentIndex().isValid()) {
            EditCell(currentIndex().row(), typed[0].unicode());
            event->accept();
            return;
        }
        QTableView::keyPressEvent(event);
    }
    void contextMenuEvent(QContextMenuEvent* event) override {
        // The menu deletes itself when closed, and popup does not block.
        auto* menu = new QMenu(this);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->addAction(LoadText(TlvCellEditList::kCopyCommand), this, [this] { OnCopy(); });
        menu->addAction(LoadText(TlvCellEditList::kCopyAddressCommand), this, [this] { OnCopyAddress(); });
        menu->popup(event->globalPos());
        event->accept();
    }

private:
    TlvScratchPadTablePage& m_page;
    ScratchPadDelegate* m_delegate;
};

// ---------------------------------------------------------------------------------------------

TlvScratchPadTablePage::TlvScratchPadTablePage(DialogServices& app, const DialogDefinition& spec,
                                               const ScratchPadPageDeclaration& page, DialogMode mode, QWidget* parent,
                                               TlvInspectHost* host, int unitId)
    : TlvSelkinDialog(app, spec, mode, parent),
      m_page(page),
      m_host(host),
      m_unitId(unitId),
      m_table(TlvScratchPadTable::Create(page.kind)) {
    // The ticks cover every element of the table (Count), while only Listed rows are shown. Row
    // and element numbers are the same index.
    m_ticked.assign(static_cast<std::size_t>(m_table->Count()), 0);
    m_model = new ScratchPadTableModel(*this);
    m_view = WithId(new ScratchPadTableView(*this, this), page.ids.list);
    m_view->setModel(m_model);
    // These are the declared starting widths; FitColumns later widens any column that is too
    // narrow.
    for (std::size_t c = 0; c < page.widths.size(); ++c) m_view->setColumnWidth(static_cast<int>(c), page.widths[c]);
    m_view->horizontalHeader()->setStretchLastSection(true);
    if (spec.listNames[0] != nullptr) AddPersistentList(page.ids.list, spec.listNames[0], kPlainList);

    auto* top = new QHBoxLayout;
    top->addWidget(m_view, 1);
    auto* buttons = new QVBoxLayout;
    // With auto-default off, none of these buttons becomes the target of Enter when it has focus.
    auto button = [this, buttons](const QString& text, int id) {
        auto* b = WithId(new QPushButton(text, this), id);
        b->setAutoDefault(false);
        buttons->addWidget(b);
        return b;
    };
    m_refresh = button(IsPane() ? QStringLiteral("&Refresh") : QStringLiteral("Read"), page.ids.refresh);
    m_apply = button(IsPane() ? QStringLiteral("&Apply") : QStringLiteral("Write"), page.ids.apply);
    QPushButton* clearAll = button(QStringLiteral("Clear All"), page.ids.clearAll);
    QPushButton* selectAll = button(QStringLiteral("Select All"), page.ids.selectAll);
    QPushButton* unselectAll = button(QStringLiteral("Unselect All"), page.ids.unselectAll);
    // At most one view control is made. Because SetView takes the combo index directly, the item
    // order must match kDecimal, kHex and kBinary.
    if (page.viewControl == ScratchPadPageDeclaration::ViewControl::Combo) {
        m_viewCombo = WithId(new QComboBox(this), page.ids.view);
        m_viewCombo->addItems(
            {QStringLiteral("View As Decimal"), QStringLiteral("View As Hex"), QStringLiteral("View As Binary")});
        buttons->addWidget(m_viewCombo);
    } else if (page.viewControl == ScratchPadPageDeclaration::ViewControl::HexCheck) {
        m_viewHex = WithId(new QCheckBox(QStringLiteral("View As Hex"), this), page.ids.view);
        buttons->addWidget(m_viewHex);
    }
    buttons->addStretch(1);
    top->addLayout(buttons);
    auto* main = new QVBoxLayout(this);
    main->addLayout(top, 1);

    // A pane reads and writes through the host. Configuration mode gets OK and Cancel instead.
    if (IsPane()) {
        connect(m_refresh, &QPushButton::clicked, this, [this] { ReadFromDevice(); });
        connect(m_apply, &QPushButton::clicked, this, [this] { OnApply(); });
    } else {
        // The configuration template keeps Read and Write hidden and disabled.
        for (QPushButton* hidden : {m_refresh, m_apply}) {
            hidden->hide();
            hidden->setEnabled(false);
        }
        auto* bottom = new QHBoxLayout;
        bottom->addStretch(1);
        auto* ok = WithId(new QPushButton(QStringLiteral("OK"), this), kOkId);
        auto* cancel = WithId(new QPushButton(QStringLiteral("Cancel"), this), kCancelId);
        ok->setDefault(true);
        bottom->addWidget(ok);
        bottom->addWidget(cancel);
        main->addLayout(bottom);
        connect(ok, &QPushButton::clicked, this, [this] { accept(); });
        // Room for every column and the buttons beside the list.
        int width = 160;
        for (const int w : page.widths) width += w;
        resize(std::max(width, 520), 440);
        connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
    }
    connect(clearAll, &QPushButton::clicked, this, [this] { OnClearAll(); });
    connect(selectAll, &QPushButton::clicked, this, [this] { OnSelectAll(); });
    connect(unselectAll, &QPushButton::clicked, this, [this] { OnUnselectAll(); });
    if (m_viewCombo) connect(m_viewCombo, &QComboBox::activated, this, [this](int index) { SetView(index); });
    // The check box switches only between decimal and hex.
    if (m_viewHex)
        connect(m_viewHex, &QCheckBox::clicked, this,
                [this](bool on) { SetView(on ? scratchpad::kHex : scratchpad::kDecimal); });
}

TlvScratchPadTablePage::~TlvScratchPadTablePage() {
    // The view goes first: it asks the model, which asks this page, while it is torn down.
    delete m_view;
}

QTableView* TlvScratchPadTablePage::List() const { return m_view; }

int TlvScratchPadTablePage::RowCount() const { return m_model->rowCount(); }

// With three widths the value column is 2, and with four it is 3.
int TlvScratchPadTablePage::ValueColumn() const { return static_cast<int>(m_page.widths.size()) - 1; }

// Only the integer kinds get hex or binary editors. Floats and strings always edit as text,
// whatever the view.
int TlvScratchPadTablePage::EditorKind() const {
    if (m_page.kind == scratchpad::Kind::Integers || m_page.kind == scratchpad::Kind::Integers64) {
        if (m_viewMode == scratchpad::kHex) return 2;
        if (m_viewMode == scratchpad::kBinary) return 3;
    }
    return 1;
}

// An out-of-range row or an unlisted column gives an empty text.
QString TlvScratchPadTablePage::CellText(int row, int column) const {
    if (row < 0 || row >= RowCount()) return {};
    const bool strings = m_page.kind == scratchpad::Kind::Strings;
    if (column == 0) return QStringLiteral(" %1").arg(row);
    if (column == 1) return FromBytes(scratchpad::AddressText(m_table->Address(row)));
    if (strings && column == 2)
        return QString::number(IsPane() ? m_table->Length(row) : static_cast<int>(m_table->Text(row, 0).size()));
    if (column == ValueColumn()) return FromBytes(m_table->Text(row, m_viewMode));
    return {};
}

bool TlvScratchPadTablePage::IsTicked(int row) const {
    // Checked against the tick vector, which covers all elements, and not against the listed rows.
    return row >= 0 && row < static_cast<int>(m_ticked.size()) && m_ticked[static_cast<std::size_t>(row)] != 0;
}

void TlvScratchPadTablePage::SetTicked(int row, bool ticked) {
    if (row < 0 || row >= RowCount()) return;
    m_ticked[static_cast<std::size_t>(row)] = ticked ? 1 : 0;
    m_model->RefreshRow(row);
}

// rowAt(0) is -1 when the view has no rows, which is turned into 0.
int TlvScratchPadTablePage::TopRow() const { return std::max(0, m_view->rowAt(0)); }

void TlvScratchPadTablePage::ScrollToTop(int row) {
    if (RowCount() == 0) return;
    // For example, row 500 in a 100-row table becomes 99.
    row = std::clamp(row, 0, RowCount() - 1);
    // The view goes to the last row first and then puts the wanted row at the top. Rows near the
    // end stay as high as the scroll range allows.
    m_view->scrollTo(m_model->index(RowCount() - 1, 0), QAbstractItemView::PositionAtBottom);
    m_view->scrollTo(m_model->index(row, 0), QAbstractItemView::PositionAtTop);
}

void TlvScratchPadTablePage::CommitOpenEditor() { m_view->CommitOpen(); }

// ---------------------------------------------------------------------------------------------
// Rows

void TlvScratchPadTablePage::OnInitDialog() {
    // The view mode is set before rows are built so the first texts use it. A pane shows nothing
    // until its first read.
    m_viewMode = InitialView();
    if (m_viewCombo) m_viewCombo->setCurrentIndex(m_viewMode);
    if (m_viewHex) m_viewHex->setChecked(m_viewMode == scratchpad::kHex);
    BuildRows();
    if (!IsPane()) {
        m_table->Load(App().Store(), m_unitId);
        ShowValues();
    }
    FitColumns();
}

// Only columns before the value column are widened, and at most the first three. Columns wider
// than the sample texts are left alone.
void TlvScratchPadTablePage::FitColumns() {
    // The number, the address and the length are never clipped; the value column takes the rest.
    const QFontMetrics metrics(m_view->font());
    const int check = m_view->style()->pixelMetric(QStyle::PM_IndicatorWidth) + 12;
    const int wanted[] = {check + metrics.horizontalAdvance(QStringLiteral(" 10239")) + 12,
                          metrics.horizontalAdvance(QStringLiteral("0xFFFF FFFF FFFF")) + 16,
                          metrics.horizontalAdvance(QStringLiteral("Length")) + 16};
    for (int c = 0; c < ValueColumn() && c < 3; ++c)
        if (m_view->columnWidth(c) < wanted[c]) m_view->setColumnWidth(c, wanted[c]);
}

void TlvScratchPadTablePage::BuildRows() {
    // A model reset destroys the editor's cell, so its text is taken first.
    m_view->CommitOpen();
    m_model->Rebuild(m_table->Listed());
}

void TlvScratchPadTablePage::ShowValues() {
    // Every tick is replaced by the table's used flags, which drops ticks from earlier edits.
    for (int e = 0; e < m_table->Count(); ++e) m_ticked[static_cast<std::size_t>(e)] = m_table->IsUsed(e) ? 1 : 0;
    m_model->Refresh();
    ScrollToTop(m_savedTop);
}

void TlvScratchPadTablePage::EnableControls(bool success, bool clearOnFailure) {
    // The values stay shown either way.
    const bool enable = success || !clearOnFailure;
    m_view->setEnabled(enable);
    m_apply->setEnabled(enable && IsPane());
}

bool TlvScratchPadTablePage::HasPendingEdits() const {
    // An open editor counts: its text is not taken yet. An edited value ticks its row, and
    // only ticked rows are written: unticking every row drops the edits as far as a read goes.
    if (m_clearedSinceRead || m_view->OpenEditor() != nullptr) return true;
    return std::any_of(m_ticked.begin(), m_ticked.end(), [](std::uint8_t t) { return t != 0; });
}

void TlvScratchPadTablePage::OnValueEdited(int row, const QString& text) {
    // Text equal to the cell's text is no edit and does not tick the row.
    if (row < 0 || row >= RowCount() || text == ValueText(row)) return;
    std::string bytes;
    std::string reason;
    bool changed = false;
    if (!TryToBytes(text, bytes)) {
        // Text that cannot become bytes is refused before the table sees it. The row is redrawn,
        // so the cell shows its old value again.
        Refuse(row, scratchpad::kNotLatin1);
        m_model->RefreshRow(row);
        return;
    }
    // The table parses the bytes in the current view. The fourth argument is true only in
    // configuration mode. On refusal it gives the reason shown to the user.
    if (!m_table->TakeText(row, bytes, m_viewMode, !IsPane(), &changed, &reason)) {
        Refuse(row, reason);
        m_model->RefreshRow(row);
        return;
    }
    // Any text the table takes ticks the row, so the next Apply writes it.
    m_ticked[static_cast<std::size_t>(row)] = 1;
    m_model->RefreshRow(row);
}

void TlvScratchPadTablePage::Refuse(int element, const std::string& reason) {
    // The caption names the element, such as "<elementName> 12".
    const std::string caption = std::string(m_page.elementName) + " " + std::to_string(element);
    if (IsPane()) {
        if (m_host) m_host->SetStatusText(FromBytes(feature::DataRefusalText(caption, reason)));
        return;
    }
    App().Ui().Message("Error with data in \"" + caption + "\": " + reason + ".", "Talvane",
                       platform::MessageIcon::Warning, platform::Buttons::Ok);
}

void TlvScratchPadTablePage::OnSelectAll() {
    // Ticks only the listed rows. Entries for unlisted elements keep their value.
    std::fill(m_ticked.begin(), m_ticked.begin() + RowCount(), 1);
    m_model->Refresh();
}

void TlvScratchPadTablePage::OnUnselectAll() {
    // Unticks every element, listed or not.
    std::fill(m_ticked.begin(), m_ticked.end(), 0);
    m_model->Refresh();
}

void TlvScratchPadTablePage::OnClearAll() {
    m_view->CommitOpen();
    for (int e = 0; e < RowCount(); ++e)
        if (!m_table->IsEmpty(e)) m_table->Clear(e);
    // Cleared rows are not ticked, so this flag alone holds back the auto-refresh until the next
    // read.
    m_clearedSinceRead = true;
    m_model->Refresh();
}

void TlvScratchPadTablePage::SetView(int view) {
    // Any value outside kDecimal to kBinary falls back to decimal.
    if (view < scratchpad::kDecimal || view > scratchpad::kBinary) view = scratchpad::kDecimal;
    // The open editor's text is parsed in the old view, so it is committed before m_viewMode
    // changes.
    m_view->CommitOpen();
    const int top = TopRow();
    m_viewMode = view;
    if (m_viewCombo) m_viewCombo->setCurrentIndex(view);
    if (m_viewHex) m_viewHex->setChecked(view == scratchpad::kHex);
    ViewChanged(view);
    m_model->Refresh();
    ScrollToTop(top);
}

// ---------------------------------------------------------------------------------------------
// Device jobs

feature::FeatureFlowSetup TlvScratchPadTablePage::FlowSetup() const {
    feature::FeatureFlowSetup setup;
    setup.areaName = m_page.readArea;
    setup.writtenAreaName = m_page.writtenArea;
    // The table says which read results count (a partly supported area except for strings).
    setup.success.clear();
    // The table decides whether a partly supported area counts as a read success.
    for (const int code : {kMemMapSuccess, kMemMapPartlySupported})
        if (m_table->ReadSucceeded(code)) setup.success.push_back(code);
    setup.writeSuccess = {kMemMapSuccess};  // every ticked element written
    setup.readBackSuccess = setup.success;
    return setup;
}

void TlvScratchPadTablePage::ReadFromDevice() {
    // Does nothing in configuration mode, without a host, or while a job is running.
    if (!IsPane() || !m_host || m_host->IsDeviceJobRunning()) return;
    m_savedTop = TopRow();
    m_host->SetStatusText(QString::fromLatin1(feature::kAttemptingRead));
    // The worker reads into a clone, so the shown table is not touched during the job. Both
    // closures share the clone through the shared_ptr.
    std::shared_ptr<TlvScratchPadTable> copy = m_table->Clone();
    feature::StartFlowJob(
        *m_host, this, m_clock,
        [copy, setup = FlowSetup()](const feature::FeatureDevice& device) {
            return feature::ReadFlow(device, setup, [&copy](TlvFrellIoMemMap& client) { return copy->Read(client); });
        },
        [this, copy](const feature::FeatureFlowResult& result) { OnReadDone(copy, result); });
}

void TlvScratchPadTablePage::TakeRead(const TlvScratchPadTable& copy) {
    const bool second = m_table->HasSecondBlock();
    const bool third = m_table->HasThirdBlock();
    m_table->TakeValues(copy);
    // The listed row count depends on which blocks exist, so the rows are rebuilt only when that
    // changes.
    if (second != m_table->HasSecondBlock() || third != m_table->HasThirdBlock()) BuildRows();
    m_clearedSinceRead = false;
}

void TlvScratchPadTablePage::OnReadDone(const std::shared_ptr<TlvScratchPadTable>& copy,
                                        const feature::FeatureFlowResult& result) {
    // A failed read disables the list. The values already shown stay.
    if (result.succeeded) {
        EnableControls(true, true);
        TakeRead(*copy);
        ShowValues();
    } else {
        EnableControls(false, true);
    }
    m_host->SetStatusText(FromBytes(result.status));
}

void TlvScratchPadTablePage::OnApply() {
    if (!IsPane() || !m_host || m_host->IsDeviceJobRunning()) return;
    // The last edit must be in both the table and the ticks before they are captured.
    m_view->CommitOpen();
    m_savedTop = TopRow();
    m_host->SetStatusText(QString::fromLatin1(feature::kAttemptingWrite));
    std::vector<int> ticked;
    for (int e = 0; e < RowCount(); ++e)
        if (IsTicked(e)) ticked.push_back(e);
    // The clone and the ticked element numbers are captured by value, so later edits on the page
    // do not affect this job.
    std::shared_ptr<TlvScratchPadTable> copy = m_table->Clone();
    feature::StartFlowJob(
        *m_host, this, m_clock,
        [copy, ticked = std::move(ticked), setup = FlowSetup(), name = std::string(m_page.elementName)](
            const feature::FeatureDevice& device) {
            // WriteElements fills this with the elements the device did not get.
            std::vector<int> left;
            feature::FeatureFlowResult result = feature::WriteFlow(
                device, setup,
                [&](TlvFrellIoMemMap& client, platform::Clock&) { return copy->WriteElements(client, ticked, &left); },
                [&copy](TlvFrellIoMemMap& client) { return copy->Read(client); });
            // A device that stopped answering: the elements it did not get are named.
            std::vector<std::string> names;
            for (const int element : left) names.push_back(name + " " + std::to_string(element));
            // Names are added only when the write did not complete.
            if (!result.wrote) result.status += feature::NotWrittenText(names);
            return result;
        },
        [this, copy](const feature::FeatureFlowResult& result) { OnWriteDone(copy, result); });
}

void TlvScratchPadTablePage::OnWriteDone(const std::shared_ptr<TlvScratchPadTable>& copy,
                                         const feature::FeatureFlowResult& result) {
    if (result.succeeded) {
        m_host->SetStatusText(FromBytes(result.status));
        EnableControls(true, false);
        // The clone holds the read-back values. ShowValues then resets the ticks from its used
        // flags.
        TakeRead(*copy);
        ShowValues();
        return;
    }
    // The flow result decides whether the list stays enabled.
    EnableControls(result.enableSuccess, result.clearOnFailure);
    m_host->SetStatusText(FromBytes(result.status));
}

// ---------------------------------------------------------------------------------------------
// Closing

void TlvScratchPadTablePage::reject() {
    if (IsPane()) {
        // Cancel and Esc of a pane close the Inspect window.
        if (m_host) m_host->CloseWindow();
        return;
    }
    TlvSelkinDialog::reject();
}

void TlvScratchPadTablePage::accept() {
    if (IsPane()) return;
    m_view->CommitOpen();
    // Each element's used flag follows its tick. Elements beyond the listed rows are marked
    // unused.
    for (int e = 0; e < m_table->Count(); ++e) m_table->SetUsed(e, e < RowCount() && IsTicked(e));
    // If there are modified elements that are not used, the user is asked first. Answering no
    // keeps the dialog open with nothing stored.
    const std::vector<int> unused = m_table->ModifiedUnused();
    if (!unused.empty()) {
        // The numbers are the program's own: put in place of "%s", never used as a format.
        const std::string question = Replaced(m_page.unusedQuestion, "%s", TlvScratchPadTable::NumberList(unused));
        if (!App().Ui().AskYesNo(question)) return;
    }
    // The store is written and the application marked modified before the dialog closes.
    m_table->Store(App().Store(), m_unitId);
    App().MarkModified();
    TlvSelkinDialog::accept();
}
