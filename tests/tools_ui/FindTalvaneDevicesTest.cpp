// The device finder: a search of simulated units on loopback addresses, the module search, the
// list's sort and copy, the windows it opens and closing during a search.

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>
#include <chrono>
#include <functional>
#include <thread>

#include "app/AppTestSupport.h"
#include "app/ToolDialogs.h"
#include "controls/ControlIds.h"
#include "controls/TlvListViewControl.h"
#include "sim/DiscoveryPresets.h"
#include "support/EventLoopWait.h"
#include "support/RecordingDialogRegistry.h"
#include "support/SimulatorFarm.h"
#include "tools/TlvDlgFindTalvaneDevices.h"

namespace {

using testsupport::WaitFor;
using Dlg = TlvDlgFindTalvaneDevices;

class FindTalvaneDevices : public apptest::AppFixture {
protected:
    // The dialog was built on App(), so it is destroyed before the fixture's own teardown runs.
    void TearDown() override {
        dialog.reset();
        apptest::AppFixture::TearDown();
    }

    // Shows the dialog before filling the port and time-out edits, so those edits must exist once
    // show() and one event pass have run; the port is the farm's whether or not the farm was
    // started.
    Dlg& Open(bool moduleSearch, int timeoutMs = 500) {
        auto registry = std::make_unique<testsupport::RecordingDialogRegistry>();
        // recorder does not own the registry: ownership moves to App() on the next line, and the
        // pointer stays usable only while App() keeps this registry.
        recorder = registry.get();
        App().ReplaceDialogRegistry(std::move(registry));
        dialog = std::make_unique<Dlg>(App(), moduleSearch, nullptr, [this] {
            // Never the interfaces: tests broadcast nothing outside a network namespace.
            auto locator = std::make_unique<TlvDeviceLocator>();
            // With no units started the locator still gets one fixed target rather than an empty
            // list; nothing listens there, so a search ends with no rows.
            locator->SetTargets(farm.units.empty() ? std::vector<std::uint32_t>{0x7F000001} : farm.Targets());
            return locator;
        });
        dialog->show();
        QApplication::processEvents();
        Edit(Dlg::kPortId)->setText(QString::number(farm.Port()));
        Edit(Dlg::kTimeoutId)->setText(QString::number(timeoutMs));
        return *dialog;
    }

    // The cast is unchecked, so id must name a QLineEdit control.
    QLineEdit* Edit(int id) { return static_cast<QLineEdit*>(FindControl(dialog.get(), id)); }
    std::string Cell(int row, int column) { return dialog->List()->GetCellText(row, column).toStdString(); }
    // Reads one column for every row in the order the list now shows it, which is what the sort
    // checks compare.
    std::vector<std::string> Column(int column) {
        std::vector<std::string> texts;
        for (int row = 0; row < dialog->List()->rowCount(); ++row) texts.push_back(Cell(row, column));
        return texts;
    }
    // Replaces the selection with whole rows at the given indices; each index must be an existing
    // row.
    void Select(std::initializer_list<int> rows) {
        dialog->List()->clearSelection();
        for (int row : rows)
            dialog->List()->selectionModel()->select(dialog->List()->model()->index(row, 0),
                                                     QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    // Centre of the row's first cell in viewport coordinates, where the mouse double clicks land.
    QPoint RowPoint(int row) { return dialog->List()->visualItemRect(dialog->List()->item(row, 0)).center(); }
    // True only when the search job ends within WaitFor's limit; the second WaitFor runs one pass
    // of the event loop so that whatever the ended job left queued is handled before the list is
    // read.
    bool Find() {
        dialog->OnFind();
        return WaitFor([this] { return !dialog->IsJobRunning(); }) && WaitFor([] {
                   QApplication::processEvents();
                   return true;
               });
    }

    testsupport::SimulatorFarm farm;
    testsupport::RecordingDialogRegistry* recorder = nullptr;
    // Each Open replaces this pointer and so destroys the dialog it held before.
    std::unique_ptr<Dlg> dialog;
};

TEST_F(FindTalvaneDevices, SearchListsEveryUnitAndTheFirstIpClickSortsByValue) {
    ASSERT_TRUE(farm.Start(3));
    for (int i = 0; i < 3; ++i) devsim::PresetDiscoveredUnit(farm.Unit(i), devsim::DiscoveredUnitNumber(i));
    Open(false);
    // Four columns without the module search; the module search adds a fifth.
    EXPECT_EQ(4, dialog->List()->columnCount());
    ASSERT_TRUE(Find());
    EXPECT_TRUE(ui.shown.empty());
    ASSERT_EQ(3, dialog->List()->rowCount());
    // The count edit shows the number of rows found.
    EXPECT_EQ("3", Edit(Dlg::kCountId)->text().toStdString());
    dialog->OnSort(0);
    // After sorting on the MAC column, the address and firmware columns are read in that same row
    // order, so each row's values are checked together.
    EXPECT_EQ((std::vector<std::string>{"02-00-00-00-10-01", "02-00-00-00-10-02", "02-00-00-00-10-03"}), Column(0));
    EXPECT_EQ((std::vector<std::string>{"127.0.0.2", "127.0.0.3", "127.0.0.4"}), Column(1));
    EXPECT_EQ((std::vector<std::string>{"R10.0a", "R10.1a", "R10.2a"}), Column(2));
    EXPECT_EQ("0x7A QM-147", Cell(0, 3));

    // Hand-made rows: the addresses sort by their value, not their text; the next click descends.
    dialog = std::make_unique<Dlg>(App(), false);
    // These rows come from AddRow, with no search; the new dialog replaced, and so destroyed, the
    // searched one.
    for (const char* address : {"192.168.1.5", "10.0.0.5", "9.1.1.1"})
        dialog->AddRow(MakeFoundDeviceRow(address, 0, 0x7A, {0, 0, 0, 0, 0, 1}));
    QTest::mouseClick(dialog->List()->horizontalHeader()->viewport(), Qt::LeftButton, {},
                      QPoint(dialog->List()->horizontalHeader()->sectionViewportPosition(1) + 10, 5));
    EXPECT_EQ((std::vector<std::string>{"9.1.1.1", "10.0.0.5", "192.168.1.5"}), Column(1));
    // A second sort on the same column reverses the order.
    dialog->OnSort(1);
    EXPECT_EQ((std::vector<std::string>{"192.168.1.5", "10.0.0.5", "9.1.1.1"}), Column(1));
}

// Only unit 0 has modules preset: positions 3 and 7 share type 240, position 5 has 241. With
// QM-160 chosen, unit 0's row lists 3 and 7 and the other unit's row lists none.
TEST_F(FindTalvaneDevices, ModuleSearchFillsThePositionColumnRowByRow) {
    ASSERT_TRUE(farm.Start(2));
    for (int i = 0; i < 2; ++i) devsim::PresetDiscoveredUnit(farm.Unit(i), devsim::DiscoveredUnitNumber(i));
    devsim::PresetModuleTypes(farm.Unit(0), {{3, 240}, {5, 241}, {7, 240}});
    Open(true);
    ASSERT_EQ(5, dialog->List()->columnCount());
    auto* combo = static_cast<QComboBox*>(FindControl(dialog.get(), Dlg::kModuleComboId));
    ASSERT_TRUE(combo->isVisible());
    // The combo starts on its second entry before QM-160 is chosen.
    EXPECT_EQ(1, combo->currentIndex());
    const int qm160 = combo->findText(QStringLiteral("QM-160"));
    ASSERT_GE(qm160, 0);
    combo->setCurrentIndex(qm160);
    ASSERT_TRUE(Find());
    // Find returns when the search job ends, but the position cells are filled row by row
    // afterwards, so this waits until both are non-empty.
    ASSERT_TRUE(WaitFor([&] { return dialog->List()->rowCount() == 2 && !Cell(0, 4).empty() && !Cell(1, 4).empty(); }));
    // Sorting by address fixes the row order before the position cells are compared.
    dialog->OnSort(1);
    EXPECT_EQ("Modules: 3 7", Cell(0, 4));
    EXPECT_EQ("Modules:", Cell(1, 4));
}

TEST_F(FindTalvaneDevices, CopyPutsTheSelectedRowsOnTheClipboard) {
    Open(false);
    dialog->AddRow(MakeFoundDeviceRow("10.0.0.5", 0x0A000201, 0x7A, {0x02, 0x00, 0x00, 0, 0, 1}));
    dialog->AddRow(MakeFoundDeviceRow("10.0.0.6", 0x0A000201, 0x1234, {0x02, 0x00, 0x00, 0, 0, 2}));
    dialog->AddRow(MakeFoundDeviceRow("10.0.0.7", 0x0A000201, 0x7A, {0x02, 0x00, 0x00, 0, 0, 3}));
    // Copy stays disabled until a row is selected.
    EXPECT_FALSE(FindControl(dialog.get(), Dlg::kCopyId)->isEnabled());
    Select({0, 2});
    EXPECT_TRUE(FindControl(dialog.get(), Dlg::kCopyId)->isEnabled());
    dialog->OnCopy();
    // Only the selected rows, in row order, with fields separated by four spaces and each row
    // ended by CR LF; row 1 is left out.
    EXPECT_EQ("02-00-00-00-00-01    10.0.0.5    R10.0b    0x7A QM-147\r\n"
              "02-00-00-00-00-03    10.0.0.7    R10.0b    0x7A QM-147\r\n",
              QGuiApplication::clipboard()->text().toStdString());
    // Copying also tells the user once, with the information icon.
    ASSERT_EQ(1u, ui.shown.size());
    EXPECT_EQ(Dlg::kCopiedText, ui.shown[0].text);
    EXPECT_EQ(platform::MessageIcon::Information, ui.shown[0].icon);
}

TEST_F(FindTalvaneDevices, DoubleClicksOpenInspectAndMaintenance) {
    Open(false);
    Edit(Dlg::kPortId)->setText(QStringLiteral("2101"));
    Edit(Dlg::kTimeoutId)->setText(QStringLiteral("700"));
    // The search makes the dialog take the port 2101 and time-out 700 that the inspect request
    // must carry.
    ASSERT_TRUE(Find());  // takes the port and time-out (nothing answers: no targets listen)
    dialog->AddRow(MakeFoundDeviceRow("10.0.0.5", 0, 0x7A, {0, 0, 0, 0, 0, 1}));
    dialog->AddRow(MakeFoundDeviceRow("10.0.0.6", 0, 0x7A, {0, 0, 0, 0, 0, 2}));
    // A left double click on row 1 asks for one non-modal inspect window with that row's address
    // and the status read opened.
    QTest::mouseDClick(dialog->List()->viewport(), Qt::LeftButton, {}, RowPoint(1));
    ASSERT_EQ(1u, recorder->requests.size());
    const auto& inspect = recorder->requests[0];
    EXPECT_EQ(tool_dialogs::kInspectWindow.templateId, inspect.templateId);
    EXPECT_FALSE(inspect.modal);
    const auto& args = inspect.As<InspectWindowArgs>();
    EXPECT_EQ("10.0.0.6", args.address);
    EXPECT_TRUE(args.openStatusRead);
    EXPECT_EQ(2101, args.port);
    EXPECT_EQ(700, args.timeoutMs);

    Select({0, 1});
    // A right double click with rows 0 and 1 selected asks for the maintenance dialog with every
    // selected address, in row order, not only the clicked row.
    QTest::mouseDClick(dialog->List()->viewport(), Qt::RightButton, {}, RowPoint(0));
    ASSERT_EQ(2u, recorder->requests.size());
    EXPECT_EQ(tool_dialogs::kMaintenanceDialog.templateId, recorder->requests[1].templateId);
    EXPECT_EQ((std::vector<std::string>{"10.0.0.5", "10.0.0.6"}),
              recorder->requests[1].As<MaintenanceArgs>().addresses);
}

TEST_F(FindTalvaneDevices, BoxesAreCheckedAndClosingCancelsTheSearch) {
    ASSERT_TRUE(farm.Start(1));
    // A time-out of 1000000 keeps the search running long enough for close to interrupt it.
    Open(false, 1000000);
    // 65536 is one above the highest port, so the search is refused with a message and no job
    // starts.
    Edit(Dlg::kPortId)->setText(QStringLiteral("65536"));
    dialog->OnFind();
    ASSERT_EQ(1u, ui.shown.size());
    EXPECT_EQ("Please enter an integer between 0 and 65535.", ui.shown[0].text);
    EXPECT_FALSE(dialog->IsJobRunning());

    Edit(Dlg::kPortId)->setText(QString::number(farm.Port()));
    dialog->OnFind();
    ASSERT_TRUE(dialog->IsJobRunning());
    // Find is disabled while a search runs.
    EXPECT_FALSE(FindControl(dialog.get(), Dlg::kFindId)->isEnabled());
    const auto start = std::chrono::steady_clock::now();
    // Closing cancels the search: it must end well inside 10 seconds, far below the time-out set,
    // and the window ends hidden.
    dialog->close();
    ASSERT_TRUE(WaitFor([&] { return !dialog->IsJobRunning(); }));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_FALSE(dialog->isVisible());

    // Destroyed while it searches: the search ends first and nothing it found reaches the window.
    Open(false, 1000000);
    dialog->OnFind();
    ASSERT_TRUE(dialog->IsJobRunning());
    // Passes only if destroying the dialog during a search returns without hanging.
    dialog.reset();
}

}  // namespace
