#pragma once
// Deletes stored device connections: every connection of the application's device list, sorted
// by name (case ignored); the ones selected are taken out of the device list and the
// recently-used list, which is then topped up from the device list. Windows that held a
// deleted connection learn of it from the device list and drop it. Several selected devices
// are deleted only after a question.

#include <memory>
#include <vector>

#include "app/DialogRegistry.h"
#include "app/TlvSelkinDialog.h"

class QListWidget;
class TlvDeviceConnection;

struct DeleteDeviceConnectionArgs {
    const TlvDeviceConnection* preselect = nullptr;
};

class TlvDlgDeleteDeviceConnection : public TlvSelkinDialog {
public:
    static const DialogSpec<DeleteDeviceConnectionArgs> kSpec;
    static constexpr int kList = 9801;

    // preselect: the connection selected and scrolled to the top at the start, or null.
    TlvDlgDeleteDeviceConnection(DialogServices& app, const TlvDeviceConnection* preselect, QWidget* parent = nullptr);

    QListWidget* List() const { return m_list; }
    // The connection of list row i.
    const TlvDeviceConnection* RowConnection(int row) const;

    void accept() override;

protected:
    void OnInitDialog() override;

private:
    QListWidget* m_list = nullptr;
    int m_preselectedRow = -1;
    std::vector<std::shared_ptr<TlvDeviceConnection>> m_connections;  // item data: an index into these
};
