#pragma once
// The fixture of the dialog tests: the desktop shell started over a temporary program folder with
// the shipped definitions, a new tag database open, and a registry that records every request.
// A request whose dialog has a factory (the dialogs under test, or a fake a test registers)
// runs it; any other is answered from the recorder's queue (default: Cancel). Helpers put
// chosen units, points, connections and further addresses into the store, and run code once a
// modal dialog has opened.

#include <QApplication>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/ShellTestSupport.h"
#include "memmap/client/TlvDeviceConnection.h"
#include "model/TlvDigitalAnalogIoUnit.h"

namespace dialogtest {

// Shipped unit types.
inline constexpr std::uint64_t kEthernetDigital = 0x1;       // 16 digital points
inline constexpr std::uint64_t kEthernetAnalog = 0x2000000;  // analog
inline constexpr std::uint64_t kEthernetMixed = 0x80000000;  // digital and analog, modular
inline constexpr std::uint64_t kSerialMixed = 0x100;         // on a serial line
inline constexpr std::uint64_t kSerialDigital = 0x2;         // an older serial brain
inline constexpr std::uint64_t kController = 0x8000000;      // in no unit class

class FactoryRecordingRegistry : public testsupport::RecordingDialogRegistry {
public:
    int Run(const DialogRequest& request) override {
        if (request.spec == nullptr || !HasFactory(request.spec->templateId))
            return RecordingDialogRegistry::Run(request);
        requests.push_back({request.spec->templateId, request.mode, true, request});
        return DialogRegistry::Run(request);
    }
};

class DialogFixture : public apptest::ShellFixture {
protected:
    void SetUp() override {
        CopyDefinitions();
        ASSERT_TRUE(App().InitInstance(CTalvaneMorvApp::ParseCommandLine({"--nosplash"})));
        auto recorder = std::make_unique<FactoryRecordingRegistry>();
        registry = recorder.get();
        dialogs = recorder.get();
        App().ReplaceDialogRegistry(std::move(recorder));
        ASSERT_NE(NewDatabase("units.vnx"), nullptr);
    }

    // A unit of the type with its definition's counts (see ShellFixture::AddUnit), with its
    // address texts or serial address; class by the type.
    std::unique_ptr<TlvIoUnit> AddTypedUnit(const char* name, std::uint64_t typeKey, const std::string& host = "",
                                            int serialAddress = 0) {
        std::unique_ptr<TlvIoUnit> unit;
        if (typeKey & 0x01172007u) unit = AddUnit<TlvDigitalIoUnit>(name, typeKey);
        else if (typeKey & 0x02005008u) unit = AddUnit<TlvAnalogIoUnit>(name, typeKey);
        else unit = AddUnit<TlvDigitalAnalogIoUnit>(name, typeKey);
        unit->SetPrimaryAddress(TlvTalvaneString(host.c_str()));
        unit->SetSerialAddress(static_cast<std::uint16_t>(serialAddress));
        Data().UpdateItem(unit.get());
        return unit;
    }

    TlvDeviceConnection* AddConnection(std::unique_ptr<TlvDeviceConnection> connection) {
        TlvDeviceConnection* raw = connection.get();
        App().Store().Connections().Add(std::move(connection));
        return raw;
    }

    void AddFurtherAddress(int unitId, const std::string& address) {
        App().Store().Objects<TlvIPAddress>().Add(std::make_unique<TlvIPAddress>(unitId, address));
    }
    std::vector<std::string> AddressesOf(int unitId) {
        std::vector<std::string> out;
        for (const TlvIPAddress* address : App().Store().Objects<TlvIPAddress>().OfUnit(unitId))
            out.push_back(address->GetAddress());
        return out;
    }
    std::vector<const TlvDeviceConnection*> Connections() {
        std::vector<const TlvDeviceConnection*> out;
        for (const auto& entry : App().Store().Connections().Entries())
            if (entry) out.push_back(entry.get());
        return out;
    }
    std::unique_ptr<TlvIoUnit> UnitNamed(const std::string& name) {
        std::unique_ptr<TlvSelkinItem> item;
        Data().GetItemByName(item, TlvTalvaneString(name.c_str()), TlvModelMasks::kIoUnits);
        return CIoUnitData::As<TlvIoUnit>(std::move(item));
    }

    // Saves the database and opens it again.
    void SaveAndReopen() {
        const std::string path = Doc()->GetPathName();
        ASSERT_EQ(Doc()->SaveTagDatabase(path), 1);
        App().CloseDocument();
        ASSERT_NE(App().OpenDocumentFile(path), nullptr);
    }

    // Runs the action on the next modal dialog once it shows (it must close it).
    static void WhenModal(std::function<void(QWidget*)> action) {
        QTimer::singleShot(0, [action = std::move(action)] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal != nullptr) action(modal);
        });
    }

    std::vector<std::string> Messages() const {
        std::vector<std::string> texts;
        for (const auto& shown : ui.shown) texts.push_back(shown.text);
        return texts;
    }

    FactoryRecordingRegistry* registry = nullptr;
};

}  // namespace dialogtest
