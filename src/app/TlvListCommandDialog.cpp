/*
 * Implements the base of the list-command dialogs: a single-selection list filled from a column
 * table, where each column picks its cell text from a row's texts by index. Event filters on the
 * list and its viewport update the remembered row on focus loss, on key presses and on double
 * clicks. The same filters refresh the command buttons from the button rules on selection changes,
 * focus and mouse release. Keys are routed to the virtual commands, TabTargets, the default button
 * or reject; a double click goes to add or modify.
 */
#include "app/TlvListCommandDialog.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>

#include "controls/StringTable.h"
#include "controls/ControlIds.h"
#include "controls/TextCodec.h"
#include "controls/TlvListViewControl.h"

namespace {
// The width columns are made over while the list has no size of its own yet.
constexpr int kDesignedListWidth = 600;
}  // namespace

TlvListCommandDialog::TlvListCommandDialog(DialogServices& app, const DialogDefinition& spec, int listId,
                                           std::vector<Column> columns, QWidget* parent)
    : TlvSelkinDialog(app, spec, DialogMode::Configuration, parent),
      m_list(WithId(new TlvListViewControl(this), listId)),
      m_columns(std::move(columns)) {
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    // The list receives the key and focus events, but mouse events arrive at its viewport, so both
    // are filtered.
    m_list->installEventFilter(this);
    m_list->viewport()->installEventFilter(this);
    connect(m_list, &QTableWidget::itemSelectionChanged, this, [this] { UpdateButtons(); });
    // Only a spec that names a list gets its column widths kept.
    if (spec.listNames[0] != nullptr) AddPersistentList(listId, spec.listNames[0], kListViewControl);
}

void TlvListCommandDialog::CreateColumns() {
    QStringList titles;
    for (const Column& column : m_columns) {
        const QString text = LoadText(column.titleId);
        titles << (text.isEmpty() ? QString::fromLatin1(column.title) : text);
    }
    // Before the list is laid out, its viewport is still tiny; at 100 pixels or less the designed
    // width of 600 is used instead.
    const int width = m_list->viewport()->width() > 100 ? m_list->viewport()->width() : kDesignedListWidth;
    m_list->SetColumns(QRect(0, 0, width, 10), &titles, true);
}

namespace {

// Example: columns with cells 0 and 2 over the texts {"A", "B"} give {"A", ""}, because an index
// outside the texts yields an empty cell.
QStringList CellsOf(const std::vector<TlvListCommandDialog::Column>& columns, const std::vector<std::string>& texts) {
    QStringList cells;
    for (const TlvListCommandDialog::Column& column : columns)
        cells << (column.cell >= 0 && column.cell < static_cast<int>(texts.size())
                      ? FromBytes(texts[static_cast<std::size_t>(column.cell)])
                      : QString());
    return cells;
}

}  // namespace

bool TlvListCommandDialog::InsertRow(int row, const std::vector<std::string>& texts, int itemData) {
    const QStringList cells = CellsOf(m_columns, texts);
    return m_list->AddRow(row, &cells, true, itemData);
}

bool TlvListCommandDialog::AppendRows(const std::vector<std::pair<std::vector<std::string>, int>>& rows) {
    std::vector<TlvListViewControl::RowTexts> batch;
    batch.reserve(rows.size());
    bool all = true;
    for (const auto& [texts, itemData] : rows) {
        QStringList cells = CellsOf(m_columns, texts);
        // A row the list refuses is left out alone, as InsertRow leaves it out.
        if (!m_list->IsValidRow(&cells, nullptr)) {
            all = false;
            continue;
        }
        batch.push_back({std::move(cells), itemData, {}});
    }
    // Rows go after the last one. The result is false when the batch fails or when any row was
    // left out.
    return m_list->AddRows(m_list->GetRowCount(), batch, true) && all;
}

void TlvListCommandDialog::RememberSelectedRow() { m_rememberedRow = m_list->GetSelectedRow(); }

int TlvListCommandDialog::RememberedItem() const {
    // The item datum is read from column 0 of the row.
    return m_rememberedRow < 0 ? -1 : m_list->GetItemParam(m_rememberedRow, 0);
}

unsigned TlvListCommandDialog::RowState(int row) const { return row >= 0 ? kRowSelected : 0u; }

void TlvListCommandDialog::UpdateButtons() {
    const int row = m_list->GetSelectedRow();
    // With no selection the state is 0: a rule that needs nothing stays enabled and every other
    // rule is disabled. Example: needs of kRowSelected|4 against a state of 1 gives 1 & 5 = 1, not
    // 5, so that control is disabled.
    const unsigned state = row < 0 ? 0u : RowState(row);
    for (const ButtonRule& rule : m_rules)
        if (QWidget* control = FindControl(this, rule.controlId))
            control->setEnabled((state & rule.needs) == rule.needs);
}

bool TlvListCommandDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_list) {
        switch (event->type()) {
        case QEvent::FocusIn: UpdateButtons(); break;
        case QEvent::FocusOut: RememberSelectedRow(); break;
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(event);
            // The row is taken before the key is acted on, so Delete works on the row selected at
            // that moment.
            RememberSelectedRow();
            switch (key->key()) {
            case Qt::Key_Delete: OnDeleteCommand(); return true;
            case Qt::Key_Tab:
            case Qt::Key_Backtab:
                // Ctrl or Alt with Tab, or a Tab with no usable target, falls through to the usual
                // handling.
                if (!(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) &&
                    FocusTabTarget(key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier)))
                    return true;
                break;
            case Qt::Key_Escape: reject(); return true;
            case Qt::Key_Return:
            case Qt::Key_Enter:
                // Clicks the first enabled default button; Enter is consumed even when there is
                // none.
                for (QPushButton* button : findChildren<QPushButton*>())
                    if (button->isDefault() && button->isEnabled()) {
                        button->click();
                        return true;
                    }
                return true;
            default: break;
            }
            break;
        }
        default: break;
        }
    } else if (watched == m_list->viewport()) {
        if (event->type() == QEvent::MouseButtonRelease) {
            UpdateButtons();
        } else if (event->type() == QEvent::MouseButtonDblClick &&
                   static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            // rowAt gives -1 below the last row, and OnListDoubleClick treats that as a request to
            // add.
            const int row = m_list->rowAt(static_cast<QMouseEvent*>(event)->position().toPoint().y());
            RememberSelectedRow();
            OnListDoubleClick(row);
            return true;
        }
    }
    return TlvSelkinDialog::eventFilter(watched, event);
}

bool TlvListCommandDialog::FocusTabTarget(bool back) {
    for (const int id : TabTargets(back)) {
        QWidget* target = FindControl(this, id);
        // A target must exist, be visible within the dialog, be enabled and accept Tab focus.
        if (!target || !target->isVisibleTo(this) || !target->isEnabled() || !(target->focusPolicy() & Qt::TabFocus))
            continue;
        target->setFocus(back ? Qt::BacktabFocusReason : Qt::TabFocusReason);
        return true;
    }
    return false;
}

void TlvListCommandDialog::OnListDoubleClick(int row) {
    if (row < 0) OnAddCommand();
    else if (m_list->GetItemParam(row, 0) != -1) OnModifyCommand();
}

void TlvListCommandDialog::AddCommandButtons(QBoxLayout* column, std::initializer_list<CommandButton> buttons) {
    for (const CommandButton& button : buttons) {
        auto* push = WithId(new QPushButton(QString::fromLatin1(button.text), this), button.id);
        // These buttons are not auto-default, so giving one the focus does not make Enter press
        // it.
        push->setAutoDefault(false);
        if (button.handler) connect(push, &QPushButton::clicked, this, button.handler);
        column->addWidget(push);
    }
}
