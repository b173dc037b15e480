/*
 * Lists one unit's memory-map tags and edits them as a working copy. m_rows runs in step with the
 * list rows by index. Add, Modify and Delete change both together and set m_modified, and Add and
 * Modify run TlvDlgEditTag through the dialog registry. accept writes the rows back to the unit's
 * tags only when m_modified is set, and then marks the document modified.
 */
#include "dialogs/network/TlvDlgConfigureTag.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "app/DialogServices.h"
#include "app/DialogRegistry.h"
#include "controls/StringTable.h"
#include "controls/ControlIds.h"
#include "controls/TextCodec.h"
#include "controls/TlvListViewControl.h"
#include "dialogs/network/TlvDlgEditTag.h"
#include "model/CVNXStorage.h"

const DialogDefinition TlvDlgConfigureTag::kSpec{
    5601, 0, "Configure Memory Map Tags", "Configure Memory Map Tags", {"Memory Map Tags List"}, 501, true};

namespace {

// The columns, in the order of the four texts TextsOf returns.
const std::vector<TlvListCommandDialog::Column> kColumns{
    {0, "Address", 0}, {0, "Value", 1}, {0, "Type", 2}, {0, "Description", 3}};

// The cells of a row; an empty text (no description, an empty string) shows as a blank cell,
// as the list takes no row with an empty cell: the tag is listed, not left out.
std::vector<std::string> TextsOf(const memmaptags::Row& row) {
    std::vector<std::string> texts{row.address, row.value, row.type, row.description};
    for (std::string& text : texts)
        if (text.empty()) text = " ";
    return texts;
}

}  // namespace

TlvDlgConfigureTag::TlvDlgConfigureTag(DialogServices& app, int unitId, QWidget* parent)
    : TlvListCommandDialog(app, kSpec, kListId, kColumns, parent), m_unitId(unitId) {
    // The title is "Configure " followed by a text from the string table.
    setWindowTitle(QStringLiteral("Configure ") + LoadText(strings::kMemMapValuesNode));
    List()->setSelectionMode(QAbstractItemView::ExtendedSelection);
    List()->setMinimumSize(200, 120);

    auto* layout = new QVBoxLayout(this);
    auto* body = new QHBoxLayout;
    body->addWidget(List(), 1);
    auto* side = new QVBoxLayout;
    AddCommandButtons(side, {{kAddId, "&Add...", [this] { OnAdd(); }},
                             {kModifyId, "&Modify...", [this] { OnModify(); }},
                             {kDeleteId, "&Delete", [this] { OnDelete(); }}});
    side->addStretch(1);
    body->addLayout(side);
    layout->addLayout(body, 1);
    AddClosingButtons(layout);
    setMinimumSize(437, 255);
    resize(560, 300);

    // Modify needs exactly one selected row (RowState supplies kOneRowSelected); Delete needs at
    // least one.
    SetButtonRules({{kModifyId, kRowSelected | kOneRowSelected}, {kDeleteId, kRowSelected}});
    CreateColumns();
    // The rows are read once here, and the list is built from them in the same order, which sets
    // up the index pairing with m_rows.
    m_rows = memmaptags::RowsOfUnit(App().Store().MemMapTags(), m_unitId);
    std::vector<std::pair<std::vector<std::string>, int>> texts;
    texts.reserve(m_rows.size());
    for (const auto& row : m_rows) texts.emplace_back(TextsOf(row), m_unitId);
    AppendRows(texts);
    UpdateButtons();
}

TlvDlgConfigureTag::~TlvDlgConfigureTag() = default;

void TlvDlgConfigureTag::OnInitDialog() {
    // The columns share the list's width as laid out (equal widths, the last takes the
    // remainder); stored widths are restored after this.
    const int width = List()->viewport()->width();
    // A viewport of 100 pixels or less keeps the default widths.
    if (width <= 100) return;
    // For example, a width of 403 gives three columns of 100 and a last column of 103.
    const int each = width / 4;
    for (int column = 0; column < 4; ++column) List()->setColumnWidth(column, column < 3 ? each : width - 3 * each);
}

unsigned TlvDlgConfigureTag::RowState(int row) const {
    std::vector<int> selected;
    // Adds kOneRowSelected only when the selection count is exactly one.
    return TlvListCommandDialog::RowState(row) | (List()->GetSelectedRows(selected) == 1 ? kOneRowSelected : 0u);
}

bool TlvDlgConfigureTag::Edit(memmaptags::Entry& entry, bool add) {
    memmaptags::Entry result;
    // Only OK copies the editor's result into the entry; on cancel the entry keeps its value.
    if (App().Dialogs().RunModal(TlvDlgEditTag::kSpec, {entry, add, &result}, this) != DialogRegistry::kOk) return false;
    entry = result;
    return true;
}

void TlvDlgConfigureTag::ShowRow(int row) {
    // The row must be a valid index into m_rows; OnModify checks this before calling.
    const std::vector<std::string> texts = TextsOf(m_rows[static_cast<std::size_t>(row)]);
    for (int column = 0; column < 4; ++column)
        List()->SetCellText(row, column, FromBytes(texts[static_cast<std::size_t>(column)]));
}

void TlvDlgConfigureTag::OnAdd() {
    memmaptags::Entry entry;
    if (!Edit(entry, true)) return;
    // The row is pushed first so its index is the new last row; if the list refuses the row, the
    // push is undone.
    m_rows.push_back(memmaptags::RowOf(entry));
    const int row = static_cast<int>(m_rows.size()) - 1;
    if (!InsertRow(row, TextsOf(m_rows.back()), m_unitId)) {
        m_rows.pop_back();  // the list refused it: nothing changed
        return;
    }
    m_modified = true;
    UpdateButtons();
}

void TlvDlgConfigureTag::OnModify() {
    const int row = List()->GetSelectedRow();
    // With no selection, or a row outside m_rows, nothing happens.
    if (row < 0 || row >= static_cast<int>(m_rows.size())) return;
    memmaptags::Entry entry = memmaptags::EntryOf(m_rows[static_cast<std::size_t>(row)]);
    const memmaptags::Entry before = entry;
    if (!Edit(entry, false)) return;
    // An editor OK with no field changed leaves the row, the list and m_modified untouched.
    if (entry.address == before.address && entry.value == before.value && entry.description == before.description &&
        entry.typeIndex == before.typeIndex)
        return;
    m_rows[static_cast<std::size_t>(row)] = memmaptags::RowOf(entry);
    ShowRow(row);
    List()->InvalidateSelectedRows();
    m_modified = true;
}

void TlvDlgConfigureTag::OnDelete() {
    std::vector<int> selected;
    if (List()->GetSelectedRows(selected) == 0) return;
    // The list rows go first, then m_rows is compacted to match.
    List()->DeleteRows(selected);
    // One pass over the kept rows, in step with the list.
    std::sort(selected.begin(), selected.end());
    std::size_t kept = 0;
    auto next = selected.begin();
    for (std::size_t row = 0; row < m_rows.size(); ++row) {
        while (next != selected.end() && *next < static_cast<int>(row)) ++next;
        if (next != selected.end() && *next == static_cast<int>(row)) continue;
        if (kept != row) m_rows[kept] = std::move(m_rows[row]);
        ++kept;
    }
    m_rows.resize(kept);
    m_modified = true;
    UpdateButtons();
}

void TlvDlgConfigureTag::accept() {
    if (m_modified) {
        // Writes only this unit's tags from the working rows.
        memmaptags::StoreRows(App().Store().MemMapTags(), m_unitId, m_rows);
        App().MarkModified();
    }
    // The dialog closes whether or not anything was stored.
    TlvListCommandDialog::accept();
}
