#pragma once
// The fixture of the dialog tests: the services dialogs are given, built over a temporary
// program folder with the shipped definitions, an in-memory data store with a new tag database
// open, in-memory settings and clipboard, recorders for messages, file dialogs and opened
// documents, and a registry that records every request. There is no application and no main
// window. A request whose dialog has a factory (the dialogs under test, or a fake a test
// registers) runs it (unless a fixture turns runFactories off); any other is answered from the
// recorder's queue (default: Cancel).
// Helpers put chosen units, points, connections and further addresses into the store, and run
// code once a modal dialog has opened.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/CTalvaneMorvDoc.h"
#include "app/CTalvaneMorvDocTemplate.h"
#include "app/CTalvaneMorvView.h"
#include "app/DialogServices.h"
#include "app/ShellModelDialogs.h"
#include "memmap/client/TlvDeviceConnection.h"
#include "model/CVNXStorage.h"
#include "model/TlvDeviceList.h"
#include "model/TlvDigitalAnalogIoUnit.h"
#include "model/TlvIPAddress.h"
#include "platform/ControllerCatalogue.h"
#include "storage/TagDatabasePath.h"
#include "support/DesktopRecorders.h"
#include "support/RecordingDialogRegistry.h"
#include "support/ShippedDefinitions.h"
#include "support/TagDatabaseItems.h"

namespace dialogtest {

// Shipped unit types.
inline constexpr std::uint64_t kEthernetDigital = 0x1;       // 16 digital points
inline constexpr std::uint64_t kEthernetAnalog = 0x2000000;  // analog
inline constexpr std::uint64_t kEthernetMixed = 0x80000000;  // digital and analog, modular
inline constexpr std::uint64_t kSerialMixed = 0x100;         // on a serial line
inline constexpr std::uint64_t kSerialDigital = 0x2;         // an older serial brain
inline constexpr std::uint64_t kController = 0x8000000;      // in no unit class
inline constexpr std::uint64_t kAnalogRack64 = 0x4000;       // 64 analog points on 16 modules, modular

class FactoryRecordingRegistry : public testsupport::RecordingDialogRegistry {
public:
    int Run(const DialogRequest& request) override {
        if (request.spec == nullptr || !HasFactory(request.spec->templateId))
            return RecordingDialogRegistry::Run(request);
        requests.push_back({request.spec->templateId, request.mode, true, request});
        return DialogRegistry::Run(request);
    }
};

// What the application builds for its dialogs, built here over the fixture's recorders: the
// definitions, the data store and model context, the device list, the services and the model's
// dialogs; and the open tag database with its window, which the template opens into.
class DialogBench final : public CTalvaneMorvDocTemplate::Slot {
public:
    DialogBench(const DialogServices::Parts& recorders, DialogRegistry& registry, const std::string& dataFolder)
        : store(definitions, *recorders.ui),
          deviceList(dataFolder, *recorders.settings, controllers, *recorders.ui),
          services(WithData(recorders, registry)),
          modelDialogs(services),
          docTemplate(services, *this) {
        store.Attach(context);
        context.clipboard = recorders.clipboard;
        context.dialogs = &modelDialogs;
        // The dialogs' edits reach the open document as the application passes them on.
        QObject::connect(&services, &DialogServices::dataChanged, &services, [this] {
            if (document) document->NoteDataChanged();
        });
        QObject::connect(&services, &DialogServices::modified, &services, [this] {
            if (document) document->SetModifiedFlag(true);
        });
        QObject::connect(&services, &DialogServices::objectRemoved, &services, [this](const TlvSelkinObject* removed) {
            if (document) document->OnObjectRemoved(removed);
        });
    }
    ~DialogBench() override { CloseDocument(); }

    CTalvaneMorvDoc* OpenDocument() const override { return document.get(); }
    std::unique_ptr<CTalvaneMorvDoc> NewDocument() override { return std::make_unique<CTalvaneMorvDoc>(services); }
    // The document's window holds the view with its tree, as in the main window.
    CTalvaneMorvDoc* InstallDocument(std::unique_ptr<CTalvaneMorvDoc> installed) override {
        document = std::move(installed);
        auto* window = new QMdiSubWindow;
        window->setWidget(new CTalvaneMorvView(services, *document));
        document->SetWindow(window);
        document->SetTitle(document->GetTitle());
        window->resize(320, 460);
        window->show();
        return document.get();
    }
    void CloseDocument() override {
        if (!document) return;
        document->OnCloseDocument();
        document.reset();
    }

    TlvDefinitionStore definitions;
    // The store's items refer to the context and the store to the definitions: the store goes first.
    TlvModelContext context;
    CVNXStorage store;
    platform::EmptyControllerCatalogue controllers;
    TlvDeviceList deviceList;
    DialogServices services;
    ShellModelDialogs modelDialogs;
    CTalvaneMorvDocTemplate docTemplate;
    std::unique_ptr<CTalvaneMorvDoc> document;

private:
    DialogServices::Parts WithData(DialogServices::Parts parts, DialogRegistry& registry) {
        parts.definitions = &definitions;
        parts.store = &store;
        parts.modelContext = &context;
        parts.deviceList = &deviceList;
        parts.dialogs = &registry;
        return parts;
    }
};

class DialogFixture : public ::testing::Test,
                      protected testsupport::DesktopRecorders,
                      protected testsupport::TagDatabaseItems {
protected:
    void SetUp() override {
        testsupport::CopyShippedDefinitions(folder.Path());
        PrepareProgramFolder();
        std::unique_ptr<testsupport::RecordingDialogRegistry> recorder;
        if (runFactories) recorder = std::make_unique<FactoryRecordingRegistry>();
        else recorder = std::make_unique<testsupport::RecordingDialogRegistry>();
        registry = dynamic_cast<FactoryRecordingRegistry*>(recorder.get());
        dialogs = recorder.get();
        dialogRegistry = std::move(recorder);
        DialogServices::Parts recorders;
        recorders.programFolder = folder.Str();
        recorders.settings = &settings;
        recorders.ui = &MessageHooks();
        recorders.opener = &opener;
        recorders.clipboard = &clipboard;
        recorders.fileDialogs = &fileDialogs;
        bench = std::make_unique<DialogBench>(recorders, *dialogRegistry, dataFolder);
        ASSERT_NE(bench->definitions.LoadAtStartUp(folder.Str(), MessageHooks()), 0);
        bench->store.LoadFormatMembers(folder.Str() + "/" + CAssemblyClassList::kFileName);
        bench->deviceList.SetRecentLimit(App().Options().maxRecentDevices);
        ASSERT_NE(NewDatabase(databaseName), nullptr);
    }
    void TearDown() override {
        // The tag database closes first; windows that delete themselves on close and are still
        // open go before the services they use.
        if (bench) bench->CloseDocument();
        QList<QPointer<QWidget>> windows;
        for (QWidget* window : QApplication::topLevelWidgets()) windows.append(window);
        for (const QPointer<QWidget>& window : windows)
            if (window && window->testAttribute(Qt::WA_DeleteOnClose)) delete window.data();
        bench.reset();
    }
    // Runs before the definitions are read: a fixture changes its program folder's files here.
    virtual void PrepareProgramFolder() {}
    // Where the services show their messages: the recorder, unless a fixture gives other hooks.
    virtual platform::UiHooks& MessageHooks() { return ui; }

    DialogServices& App() { return bench->services; }
    CTalvaneMorvDoc* Doc() override { return bench->document.get(); }
    CIoUnitData& Data() override { return bench->store.GetIoUnitData(); }
    TlvModelContext& ItemContext() override { return bench->context; }
    const TlvDefinitionStore& ItemDefinitions() override { return bench->definitions; }
    std::string PathOf(const std::string& name) { return (folder.Path() / name).string(); }

    // A new database under the name (in the scratch folder), as the New command names it.
    CTalvaneMorvDoc* NewDatabase(const std::string& name) {
        const std::string path = TagDatabasePath(PathOf(name), TagPathUse::Save);
        return bench->docTemplate.OpenNewDocument(std::filesystem::absolute(path).string());
    }
    CTalvaneMorvDoc* OpenDocumentFile(const std::string& path) { return bench->docTemplate.OpenDocumentFile(path); }
    // A copy of a shipped sample, opened.
    CTalvaneMorvDoc* OpenSample(const std::string& sample, const std::string& as) {
        std::filesystem::copy_file(std::filesystem::path(GetProgramFolder()) / "samples" / sample, PathOf(as),
                                   std::filesystem::copy_options::overwrite_existing);
        return OpenDocumentFile(PathOf(as));
    }
    // Closes the open database without asking.
    void CloseDocument() { bench->CloseDocument(); }
    // Puts another registry in the recorder's place.
    void ReplaceDialogRegistry(std::unique_ptr<DialogRegistry> replacement) {
        dialogRegistry = std::move(replacement);
        App().SetDialogs(*dialogRegistry);
    }

    // A unit of the type with its definition's counts (see TagDatabaseItems::AddUnit), with its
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
        CloseDocument();
        ASSERT_NE(OpenDocumentFile(path), nullptr);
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

    std::string databaseName = "units.vnx";  // the new tag database SetUp opens
    // Requests of dialogs with a factory run them (else every request is only recorded).
    bool runFactories = true;
    std::unique_ptr<DialogRegistry> dialogRegistry;
    testsupport::RecordingDialogRegistry* dialogs = nullptr;
    FactoryRecordingRegistry* registry = nullptr;  // null unless runFactories
    std::unique_ptr<DialogBench> bench;
};

}  // namespace dialogtest
