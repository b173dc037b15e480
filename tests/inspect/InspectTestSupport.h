#pragma once
// The Inspect window's test bench: an application over a scratch program folder (its device
// list file there too), message boxes recorded with the thread that showed them, fake panes
// registered for every area command, and helpers to build the device list.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QGroupBox>
#include <QTest>
#include <atomic>
#include <vector>

#include "app/CTalvaneMorvApp.h"
#include "app/DialogRegistry.h"
#include "controls/ControlIds.h"
#include "inspect/InspectAreaCommands.h"
#include "inspect/InspectWindowEntry.h"
#include "inspect/TlvDlgInspectMemMap.h"
#include "inspect/TlvInspectHost.h"
#include "model/TlvIoUnit.h"
#include "support/GuiThreadMessages.h"
#include "support/MemorySettings.h"
#include "support/ScratchFolder.h"

namespace inspecttest {

// A pane as the later feature panes will be: constructed from the registry request, reading
// through its host. It counts the panes alive and its reads.
class FakePane : public TlvSelkinDialog {
public:
    static inline int alive = 0;
    static inline int mostAlive = 0;

    FakePane(CTalvaneMorvApp& app, const DialogDefinition& spec, QWidget* parent, const UnitPageArgs& args)
        : TlvSelkinDialog(app, spec, DialogMode::Pane, parent), host(args.host), args(args) {
        mostAlive = std::max(mostAlive, ++alive);
    }
    ~FakePane() override { --alive; }

    void ReadFromDevice() override {
        ++reads;
        if (onRead) onRead(*this);
    }

    TlvInspectHost* host;
    UnitPageArgs args;
    int reads = 0;
    std::function<void(FakePane&)> onRead;  // what the next panes do on a read
};

// Keys typed into the device box as the keyboard sends them: to the combo box, which holds the
// focus and hands them on to its field.
inline void TypeIntoDeviceBox(TlvDlgInspectMemMap* window, const QString& text) {
    QComboBox* box = window->DeviceBox();
    box->setFocus();
    box->lineEdit()->selectAll();
    QTest::keyClicks(box, text);
}

// An Ethernet connection, added to the device list and used (so it is recent and current).
inline TlvInspectHost::Connection UseEthernetDevice(TlvDeviceList& list, const std::string& name,
                                                    const std::string& host, int port, unsigned timeoutMs) {
    auto connection = std::make_shared<TlvEthernetConnection>(name, timeoutMs, host, port);
    list.UseDevice(connection);
    return connection;
}

// A new shown Inspect window (no address), made active.
inline TlvDlgInspectMemMap* ShowInspectWindow(DialogServices& services, bool openStatusRead) {
    auto* window = new TlvDlgInspectMemMap(services, std::nullopt, openStatusRead);
    window->show();
    window->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window));
    return window;
}

inline QString InspectPaneCaption(TlvDlgInspectMemMap* window) {
    return static_cast<QGroupBox*>(FindControl(window, TlvDlgInspectMemMap::kPaneFrame))->title();
}

class InspectFixture : public ::testing::Test, protected testsupport::GuiThreadMessages {
protected:
    void SetUp() override { FakePane::alive = FakePane::mostAlive = 0; }

    void TearDown() override {
        if (app) app->ExitInstance();
        app.reset();
    }

    CTalvaneMorvApp& App() {
        if (!app) {
            AppServices services;
            services.programFolder = folder.Str();
            services.configDirs = (folder.Path() / "xdg").string();
            services.settings = &settings;
            services.ui = &qtUi;
            services.dataFolder = (folder.Path() / "data").string();
            app = std::make_unique<CTalvaneMorvApp>(services);
            RegisterInspectDialogs(*app);
            RegisterFakePanes();
        }
        return *app;
    }

    void RegisterFakePanes() {
        for (const InspectAreaCommand& area : InspectAreaCommands()) RegisterFakePane(area.pane);
        RegisterFakePane(CustomInspectPaneDefinition());
    }
    void RegisterFakePane(const UnitPageSpec& spec) {
        app->Dialogs().RegisterModeless(spec, [this](const UnitPageArgs& args, const DialogRequest& request) -> QWidget* {
            auto* pane = new FakePane(*app, *request.spec, request.parent, args);
            pane->onRead = paneRead;
            panes.push_back(pane);
            return pane;
        });
    }

    TlvDeviceList& List() { return App().DeviceList(); }
    // An Ethernet connection, added to the device list and used (so it is recent and current).
    TlvInspectHost::Connection UseEthernet(const std::string& name, const std::string& host = "127.0.0.1",
                                           int port = 2001, unsigned timeoutMs = 1000) {
        return UseEthernetDevice(List(), name, host, port, timeoutMs);
    }
    TlvDlgInspectMemMap* OpenWindow(bool openStatusRead = true) { return ShowInspectWindow(App(), openStatusRead); }
    static QString PaneCaption(TlvDlgInspectMemMap* window) { return InspectPaneCaption(window); }
    static FakePane* Pane(TlvDlgInspectMemMap* window) { return dynamic_cast<FakePane*>(window->CurrentPane()); }
    testsupport::ScratchFolder folder;
    testsupport::MemorySettings settings;
    std::unique_ptr<CTalvaneMorvApp> app;
    std::vector<QPointer<FakePane>> panes;
    std::function<void(FakePane&)> paneRead;
};

}  // namespace inspecttest
