/*
 * Lists the unit's event messages as a fixed set of kCount rows, one per message number, and keeps
 * in m_messages a pointer to the stored message for each number found. The constructor builds the
 * list, a Modify button and Close/Help, creates a blank row for every number, then fills the rows
 * of the unit's messages. OnModify runs the editor through the dialog registry on the selected row
 * and, when it returns OK with an object, puts that pointer into the array and redraws the row.
 */
#include "dialogs/events/TlvDlgConfigureEventMessages.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/DialogServices.h"
#include "app/DialogRegistry.h"
#include "controls/ControlIds.h"
#include "controls/TextCodec.h"
#include "controls/TlvListViewControl.h"
#include "dialogs/events/TlvDlgEditEventMessage.h"
#include "model/CVNXStorage.h"
#include "model/TlvEventMessage.h"

const DialogDefinition TlvDlgConfigureEventMessages::kSpec{
    6001, 0, "Configure Event Messages", "Configure Event Messages", {"List Event Messages"}, 2501, true};

namespace {

// The list refuses empty cell texts.
QString Cell(const std::string& text) { return text.empty() ? QStringLiteral(" ") : FromBytes(text); }

}  // namespace

TlvDlgConfigureEventMessages::TlvDlgConfigureEventMessages(DialogServices& app, int unitId, QWidget* parent)
    : TlvListCommandDialog(app, kSpec, kListId,
                           {{0, "#", 0}, {0, "Message Name", 1}, {0, "Message Text", 2}}, parent),
      m_unitId(unitId) {
    setWindowTitle(QString::fromLatin1(kSpec.caption));
    List()->setSelectionBehavior(QAbstractItemView::SelectRows);
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(List(), 1);
    auto* side = new QVBoxLayout;
    AddCommandButtons(side, {{kModifyId, "Modify...", [this] { OnModify(); }}});
    side->addStretch(1);
    top->addLayout(side);
    layout->addLayout(top, 1);
    auto* bottom = new QHBoxLayout;
    auto* close = WithId(new QPushButton(QStringLiteral("Close"), this), kCloseId);
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, [this] { accept(); });
    bottom->addWidget(close);
    bottom->addWidget(WithId(new QPushButton(QStringLiteral("&Help"), this), kHelpButtonId));
    bottom->addStretch(1);
    layout->addLayout(bottom);
    setMinimumSize(400, 200);
    resize(520, 360);

    CreateColumns();
    std::vector<std::pair<std::vector<std::string>, int>> rows;
    // Every number gets a row first, paired with its number n, so row and number are always the
    // same index and ShowRow can address a row directly.
    for (int n = 0; n < kCount; ++n) rows.emplace_back(std::vector<std::string>{std::to_string(n), " ", " "}, n);
    AppendRows(rows);
    // A message whose index is outside 0 .. kCount-1 is skipped and never reaches the array; if
    // two messages share an index, the later one in the store's order replaces the earlier
    // pointer.
    for (TlvEventMessage* message : App().Store().Objects<TlvEventMessage>().OfUnit(unitId))
        if (message->messageIndex >= 0 && message->messageIndex < kCount) {
            m_messages[static_cast<std::size_t>(message->messageIndex)] = message;
            ShowRow(message->messageIndex);
        }
    List()->setColumnWidth(0, 25);
    List()->setColumnWidth(1, 125);
    List()->horizontalHeader()->setStretchLastSection(true);
}

void TlvDlgConfigureEventMessages::OnInitDialog() {
    List()->horizontalHeader()->setStretchLastSection(true);
    // The rows were scrolled into view as they were added: the list opens at the top, its first
    // row current, so that the focus shows when Tab reaches the list.
    List()->setCurrentCell(0, 0, QItemSelectionModel::NoUpdate);
    List()->scrollToTop();
}

TlvEventMessage* TlvDlgConfigureEventMessages::RowMessage(int row) const {
    return row >= 0 && row < kCount ? m_messages[static_cast<std::size_t>(row)] : nullptr;
}

void TlvDlgConfigureEventMessages::ShowRow(int row) {
    const TlvEventMessage* message = RowMessage(row);
    // A free number shows a single blank in both cells, because Cell turns the empty text into a
    // space.
    List()->SetCellText(row, 1, Cell(message ? message->GetName().str() : std::string()));
    List()->SetCellText(row, 2, Cell(message ? message->messageText : std::string()));
}

void TlvDlgConfigureEventMessages::OnModify() {
    const int row = List()->GetSelectedRow();
    // Without a selection GetSelectedRow is negative and nothing opens.
    if (row < 0 || row >= kCount) return;
    TlvEventMessage* edited = nullptr;
    // The editor gets the unit, the row's current message (null for a free number), the number and
    // an out-pointer; a cancelled run or a null result leaves the row as it was.
    if (App().Dialogs().RunModal(TlvDlgEditEventMessage::kSpec, {m_unitId, RowMessage(row), row, &edited}, this) !=
            DialogRegistry::kOk ||
        edited == nullptr)
        return;
    // From here on a message created for a free number is shown and handed to the next edit of
    // that row.
    m_messages[static_cast<std::size_t>(row)] = edited;
    ShowRow(row);
}
