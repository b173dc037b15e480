/*
 * Builds a multi-select list of every stored device connection, sorted by name with case ignored;
 * each item carries an index into a copy of the device list taken at construction. An optional
 * preselected connection is selected in the constructor and scrolled to the top once the dialog is
 * laid out. On Delete, the selected rows are mapped back through their stored index and, after a
 * question when more than one is chosen, removed from the device list, whose recent list is then
 * topped up before the dialog closes.
 */
#include "inspect/TlvDlgDeleteDeviceConnection.h"

#include <QLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>
#include <numeric>

#include "app/DialogServices.h"
#include "controls/ControlIds.h"

const DialogSpec<DeleteDeviceConnectionArgs> TlvDlgDeleteDeviceConnection::kSpec{8901, 0, "Delete Device", nullptr, {}, 0, false};

TlvDlgDeleteDeviceConnection::TlvDlgDeleteDeviceConnection(DialogServices& app, const TlvDeviceConnection* preselect,
                                                           QWidget* parent)
    : TlvSelkinDialog(app, kSpec, DialogMode::Configuration, parent),
      m_connections(app.DeviceList().GetDevices()) {
    auto* layout = new QVBoxLayout(this);
    m_list = WithId(new QListWidget(this), kList);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    layout->addWidget(m_list);
    AddClosingButtons(layout, false, QStringLiteral("Delete"));
    ResizeInDialogUnits(200, 210);

    // Sorted by name with case ignored; equal names keep the device list's order.
    std::vector<std::size_t> order(m_connections.size());
    // Indices are sorted rather than the connections themselves, so each item can store its
    // position in m_connections; for example the names "beta", "Alpha", "alpha" give the order 1,
    // 2, 0.
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [this](std::size_t a, std::size_t b) {
        return QString::fromLatin1(m_connections[a]->GetName())
                   .compare(QString::fromLatin1(m_connections[b]->GetName()), Qt::CaseInsensitive) < 0;
    });
    for (const std::size_t index : order) {
        auto* item = new QListWidgetItem(QString::fromLatin1(m_connections[index]->GetName()), m_list);
        // The index, not the row, is stored, so RowConnection maps a row back to its connection
        // whatever order the list shows.
        item->setData(Qt::UserRole, static_cast<qulonglong>(index));
    }
    for (int row = 0; row < m_list->count(); ++row) {
        // With a null preselect, or one not in the list, nothing is selected and m_preselectedRow
        // stays -1, so OnInitDialog does not scroll.
        if (!preselect || RowConnection(row) != preselect) continue;
        m_list->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
        m_preselectedRow = row;
        break;
    }
}

void TlvDlgDeleteDeviceConnection::OnInitDialog() {
    // Scrolled once the list has its size.
    if (layout()) layout()->activate();
    if (m_preselectedRow >= 0)
        m_list->scrollToItem(m_list->item(m_preselectedRow), QAbstractItemView::PositionAtTop);
}

const TlvDeviceConnection* TlvDlgDeleteDeviceConnection::RowConnection(int row) const {
    const QListWidgetItem* item = m_list->item(row);
    if (!item) return nullptr;
    const auto index = item->data(Qt::UserRole).toULongLong();
    // A missing item or an index beyond the copied list gives null rather than reading past the
    // vector.
    return index < m_connections.size() ? m_connections[index].get() : nullptr;
}

void TlvDlgDeleteDeviceConnection::accept() {
    std::vector<const TlvDeviceConnection*> selected;
    for (int row = 0; row < m_list->count(); ++row)
        if (m_list->item(row)->isSelected()) selected.push_back(RowConnection(row));
    if (selected.size() > 1) {
        // The fixed text plus any int count fits well inside 128 bytes, and snprintf truncates
        // rather than overruns.
        char question[128];
        std::snprintf(question, sizeof question,
                      "%d devices are selected. Are you sure you want to remove these devices?",
                      static_cast<int>(selected.size()));
        // Answering no returns before anything is removed and leaves the dialog open with its
        // selection.
        if (!App().Ui().AskYesNo(question, DialogServices::kCaption)) return;
    }
    TlvDeviceList& list = App().DeviceList();
    for (const TlvDeviceConnection* connection : selected) list.RemoveDevice(connection);
    // Topped up once, after all removals, rather than once per device.
    list.TopUpRecentDevices();
    TlvSelkinDialog::accept();
}
