#pragma once
// The maintenance dialog over an application with in-memory settings and recorded messages, and
// a farm of simulated units: each unit's memory-map simulator and FTP peer listen on their own
// loopback address (127.0.0.2, 127.0.0.3, ...), the simulators all on one memory-map port (the
// dialog has one port box), each peer on a port of its own that the engine factory maps the
// unit's address to. The IP address dialog is answered by a fake that returns a preset entry.

#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QTest>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/AppTestSupport.h"
#include "app/DialogRegistry.h"
#include "controls/ControlIds.h"
#include "dialogs/units/TlvDlgEditIPAddress.h"
#include "support/EventLoopWait.h"
#include "support/UnusedLoopbackPort.h"
#include "tools/CMaintainIOUnitResultsListCtrl.h"
#include "tools/FileTransferFixture.h"
#include "tools/TlvDlgMaintainIOUnit.h"
#include "tools/engine/TlvTransferEngine.h"

namespace maintenancetest {

// Units on 127.0.0.2 .. 127.0.0.(1 + count), the simulators on one common port.
class UnitFarm {
public:
    ::testing::AssertionResult Start(int count) {
        // One port number for TCP and UDP on every address, so that either socket type reaches
        // the unit; a clash on any address tries another number.
        for (int attempt = 0; attempt < 8; ++attempt) {
            units.clear();
            const int port = testsupport::UnusedLoopbackPort();
            if (port <= 0) continue;
            bool clash = false;
            for (int i = 0; i < count && !clash; ++i) {
                auto unit = std::make_unique<transfertest::SimulatedUnit>();
                unit->options.bindAddress = Address(i);
                unit->options.tcpPort = static_cast<std::uint16_t>(port);
                unit->options.udpPort = static_cast<std::uint16_t>(port);
                if (!unit->Start()) {
                    clash = true;
                    break;
                }
                units.push_back(std::move(unit));
            }
            if (!clash) return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure() << "no common memory-map port";
    }

    static std::string Address(int i) { return "127.0.0." + std::to_string(2 + i); }
    int Port() const { return units.front()->device.TcpPort(); }
    transfertest::SimulatedUnit& Unit(int i) { return *units[static_cast<std::size_t>(i)]; }

    // Engines that reach the farm's FTP peers; other addresses get the first peer's port.
    MaintenanceEngineFactory Factory(platform::Clock* clock = nullptr) {
        return [this, clock](const MaintenanceEngineRequest& request) -> std::unique_ptr<TlvTransferEngine> {
            CFileManagerSettings settings;
            settings.access.socketType = request.installFirmware ? DeviceAccessSettings::kSocketStream : socketType;
            settings.ftpPort = units.front()->peer.Port();
            for (std::size_t i = 0; i < units.size(); ++i)
                if (Address(static_cast<int>(i)) == request.address) settings.ftpPort = units[i]->peer.Port();
            settings.ui = request.ui;
            settings.question = request.question;
            if (request.fallbackLogin) settings.fallbackLogin = *request.fallbackLogin;
            settings.clock = clock;
            settings.temporaryParent = units.front()->scratch.Str();
            return std::make_unique<CFileManagerTransferEngine>(std::move(settings));
        };
    }

    std::vector<std::unique_ptr<transfertest::SimulatedUnit>> units;
    // The socket type of engines other than a firmware install's (the application's).
    std::int32_t socketType = DeviceAccessSettings::kSocketStream;
};

// The IP address dialog's stand-in: answers OK with the preset entry.
class FakeAddressRegistry : public DialogRegistry {
public:
    TlvIpAddressEntry entry;
    int opened = 0;
    std::string lastText;

    int Run(const DialogRequest& request) override {
        if (const auto* args = request.ArgumentsAs<EditIpAddressArgs>()) {
            ++opened;
            lastText = args->text;
            if (args->result) *args->result = entry;
            return kOk;
        }
        return kCancel;
    }
};

class MaintenanceFixture : public apptest::AppFixture {
protected:
    void SetUp() override {
        auto registry = std::make_unique<FakeAddressRegistry>();
        addressDialog = registry.get();
        App().ReplaceDialogRegistry(std::move(registry));
    }

    void TearDown() override {
        dialog.reset();
        apptest::AppFixture::TearDown();
    }

    // The dialog, opened (first show) with these preset addresses, polling engines of the factory.
    TlvDlgMaintainIOUnit& Open(const std::vector<std::string>& presets = {}, MaintenanceEngineFactory factory = {}) {
        dialog = std::make_unique<TlvDlgMaintainIOUnit>(App(), presets, std::move(factory));
        dialog->SetFallbackLoginPath({});  // never the user's own login file
        dialog->SetMessageListPresenter(
            [this](const std::vector<std::string>& lines) { messageLists.push_back(lines); });
        dialog->show();
        QApplication::processEvents();
        return *dialog;
    }

    template <typename T>
    T* Control(int id) {
        return static_cast<T*>(FindControl(dialog.get(), id));
    }

    void SetText(int id, const std::string& text) { Control<QLineEdit>(id)->setText(QString::fromStdString(text)); }

    // Selects exactly these rows of the address list (by text).
    void SelectAddresses(const std::vector<std::string>& texts) {
        TlvListViewControl* list = dialog->AddressList();
        list->clearSelection();
        for (const std::string& text : texts)
            for (int row = 0; row < list->GetRowCount(); ++row)
                if (list->GetCellText(row, 0).toStdString() == text)
                    list->selectionModel()->select(list->model()->index(row, 0),
                                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    std::vector<std::string> ResultTexts() const {
        std::vector<std::string> rows;
        for (int row = 0; row < dialog->Results()->GetRowCount(); ++row)
            rows.push_back(dialog->Results()->RowText(row));
        return rows;
    }

    // Serves events until the condition holds (bounded in real time).
    static bool WaitFor(const std::function<bool()>& condition,
                        std::chrono::milliseconds limit = std::chrono::seconds(60)) {
        return testsupport::WaitFor(condition, limit);
    }

    bool WaitIdle() {
        return WaitFor([this] { return !dialog->IsPolling() && !dialog->IsJobRunning(); });
    }

    std::vector<std::string> Messages() const {
        std::vector<std::string> texts;
        for (const auto& shown : ui.shown) texts.push_back(shown.text);
        return texts;
    }

    FakeAddressRegistry* addressDialog = nullptr;
    std::unique_ptr<TlvDlgMaintainIOUnit> dialog;
    std::vector<std::vector<std::string>> messageLists;
};

}  // namespace maintenancetest
