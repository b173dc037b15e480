#pragma once
// The indexed event pages on a tag database with one unit and a simulated device: configuration
// dialogs on the unit, panes on a fake Inspect host with a recording clock, helpers to edit a
// row, read a cell, choose a number, and read the simulator's requests as "W F1100184 4".

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "controls/TlvHorizontalListControl.h"
#include "dialogs/DialogTestFixture.h"
#include "dialogs/events/EventDialogs.h"
#include "dialogs/events/TlvIndexedEventPage.h"
#include "memmap/client/TlvDeviceConnection.h"
#include "sim/DeviceSimulator.h"
#include "sim/EventAreaPresets.h"
#include "support/FakeInspectHost.h"
#include "support/RecordingClock.h"
#include "support/SimulatorClient.h"

namespace eventtest {

using devsim::EventAreaPresets;

class IndexedEventFixture : public dialogtest::DialogFixture {
protected:
    void SetUp() override {
        DialogFixture::SetUp();
        ASSERT_TRUE(device.Start()) << device.ErrorText();
        host = std::make_unique<testsupport::FakeInspectHost>(App());
        host->connection = std::make_shared<TlvEthernetConnection>("sim", 1000, "127.0.0.1", device.TcpPort());
        RegisterEventDialogs(App());
        unitId = AddTypedUnit("Tank", dialogtest::kEthernetMixed, "10.0.0.9")->GetId();
    }
    void TearDown() override {
        host.reset();
        DialogFixture::TearDown();
    }

    // A pane on the fake host after its first read.
    template <class Page>
    Page* Pane() {
        auto* page = new Page(App(), DialogMode::Pane, host.get(), host.get(), unitId);
        page->SetClock(&clock);
        page->resize(640, 520);
        host->show();
        page->show();
        WaitIdle();
        return page;
    }
    template <class Page>
    std::unique_ptr<Page> Configuration() {
        auto page = std::make_unique<Page>(App(), DialogMode::Configuration, nullptr, nullptr, unitId);
        page->show();
        QCoreApplication::processEvents();
        return page;
    }
    void WaitIdle() {
        QTRY_VERIFY_WITH_TIMEOUT(!host->IsDeviceJobRunning(), 10000);
        QCoreApplication::processEvents();
    }
    void Choose(TlvFeaturePage* page, int number) {
        page->NumberCombo()->setCurrentIndex(page->NumberCombo()->findData(number));
        WaitIdle();
    }
    void Refresh(TlvFeaturePage* page) {
        page->ReadFromDevice();
        WaitIdle();
    }
    void Apply(TlvFeaturePage* page) {
        page->OnApply();
        WaitIdle();
    }

    // The n-th shown row of a caption (captions repeat under the headings), -1 when not shown.
    static int RowOf(TlvFeaturePage* page, const std::string& caption, int nth = 0) {
        const auto& rows = page->ShownRows();
        for (std::size_t r = 0; r < rows.size(); ++r)
            if (feature::TrimmedCaption(rows[r].caption) == caption && nth-- == 0) return static_cast<int>(r);
        return -1;
    }
    static void Edit(TlvFeaturePage* page, const std::string& caption, const QString& text, int nth = 0) {
        const int row = RowOf(page, caption, nth);
        ASSERT_GE(row, 0) << caption;
        page->List()->SetItemText(row, 2, text);
    }
    static QString Value(TlvFeaturePage* page, const std::string& caption, int nth = 0) {
        const int row = RowOf(page, caption, nth);
        return row < 0 ? QStringLiteral("<no row>") : page->List()->GetItemText(row, 2);
    }
    static QString Address(TlvFeaturePage* page, const std::string& caption, int nth = 0) {
        const int row = RowOf(page, caption, nth);
        return row < 0 ? QStringLiteral("<no row>") : page->List()->GetItemText(row, 0);
    }
    static std::vector<std::string> Captions(TlvFeaturePage* page) {
        std::vector<std::string> out;
        for (const auto& row : page->ShownRows()) out.push_back(row.caption);
        return out;
    }
    static std::vector<std::string> ComboTexts(TlvFeaturePage* page) {
        std::vector<std::string> out;
        for (int i = 0; i < page->NumberCombo()->count(); ++i) out.push_back(page->NumberCombo()->itemText(i).toStdString());
        return out;
    }
    static QCheckBox* Used(QWidget* dialog, int id) { return static_cast<QCheckBox*>(FindControl(dialog, id)); }

    // The requests the simulator logged, as "R F1100180 128" / "W F1100184 4".
    std::vector<std::string> Requests() const {
        std::vector<std::string> out;
        for (const auto& r : device.Log())
            out.push_back(r.kind == devsim::RequestKind::Write ? testsupport::W(r.address, r.length)
                                                               : testsupport::R(r.address, r.length));
        return out;
    }
    std::vector<std::string> Writes() const {
        std::vector<std::string> out;
        for (const auto& r : device.Log())
            if (r.kind == devsim::RequestKind::Write) out.push_back(testsupport::W(r.address, r.length));
        return out;
    }
    std::string Status() const { return host->status.toStdString(); }

    devsim::DeviceSimulator device;
    std::unique_ptr<testsupport::FakeInspectHost> host;
    testsupport::RecordingClock clock;
    int unitId = -1;
};

}  // namespace eventtest
