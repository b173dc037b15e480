// Writes a PNG capture of each named screen into the folder given first; further arguments
// choose screens by name. The application runs over the program's own folder with settings in
// memory, so captures never touch the user's settings. Windows of later features add a line
// to kScreens.

#include <QApplication>
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QListWidget>
#include <QMainWindow>
#include <QStringList>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <type_traits>
#include <thread>
#include <tuple>
#include <vector>

#include "app/CMainFrame.h"
#include "app/CTalvaneMorvApp.h"
#include "app/CTalvaneMorvDoc.h"
#include "app/CTalvaneMorvTree.h"
#include "app/TlvRichTextDocument.h"
#include "app/DialogRegistry.h"
#include "controls/CLinkButton.h"
#include "controls/FillComboWithObjectNames.h"
#include "controls/ControlIds.h"
#include "controls/ResourceImages.h"
#include "controls/TlvHDDListControl.h"
#include "controls/TlvHorizontalListControl.h"
#include "controls/TlvListViewControl.h"
#include "controls/TlvModuleListControl.h"
#include "controls/TlvPointListControl.h"
#include "controls/WindowFitting.h"
#include "dialogs/events/IndexedEventDialogsRegistration.h"
#include "dialogs/modules/ModuleSlotDialogsRegistration.h"
#include "dialogs/modules/TlvDlgConfigureCANModules.h"
#include "dialogs/events/TlvDlgConfigureER.h"
#include "dialogs/events/TlvDlgConfigureEventMessages.h"
#include "dialogs/events/TlvDlgEditEventMessage.h"
#include "dialogs/events/TlvDlgConfigureSerialEvents.h"
#include "dialogs/events/TlvDlgConfigureWiegandEvents.h"
#include "dialogs/events/TlvDlgConfigureMOMO.h"
#include "dialogs/events/TlvDlgEventReactionGroup.h"
#include "dialogs/events/TlvDlgEditEventReaction.h"
#include "dialogs/modules/SerialPortDialogsRegistration.h"
#include "dialogs/modules/TlvDlgConfigurePPP.h"
#include "dialogs/modules/TlvDlgConfigureSerialModules.h"
#include "inspect/TlvDlgConfigureEmail.h"
#include "inspect/TlvDlgConfigureSNMPAgent.h"
#include "inspect/TlvDlgConfigureStreaming.h"
#include "dialogs/network/NetworkServiceDialogsRegistration.h"
#include "dialogs/network/TlvDlgConfigureModbus.h"
#include "dialogs/network/TlvDlgConfigureWiFi.h"
#include "inspect/InspectAreaCommands.h"
#include "dialogs/network/TlvDlgConfigureTag.h"
#include "dialogs/network/TlvDlgConnectToBrain.h"
#include "dialogs/network/TlvDlgEditTag.h"
#include "controls/TlvIpAddressEdit.h"
#include "memmap/client/DeviceAddresses.h"
#include "sim/SerialFeaturePresets.h"
#include "sim/DiscoveryPresets.h"
#include "tools/TlvDlgAssignIP.h"
#include "tools/TlvDlgChangeIPAddress.h"
#include "tools/TlvDlgEditMacToIpMapping.h"
#include "tools/TlvDlgFindTalvaneDevices.h"
#include "tools/TlvDlgModbusCalculator.h"
#include <stdlib.h>
#include "tools/CDlgEthernetPassthrough.h"
#include "tools/CDlgSerialDirect.h"
#include "tools/TlvDlgInstallChoice.h"
#include "tools/TlvDlgInstallMaster.h"
#include "tools/TlvDlgIoUnitImportCopy.h"
#include "tools/ConfigurationImageSupport.h"
#include "sim/FirmwareTransferBehaviour.h"
#include "sim/PassThroughController.h"
#include "sim/SerialFrontEnd.h"
#include "framework/util/ProgramFolders.h"
#include "definitions/TlvIoUnitAddressDefinition.h"
#include "dialogs/units/PointDialogsRegistration.h"
#include "dialogs/units/TlvDlgCalibrate.h"
#include "dialogs/units/TlvDlgConfigureIO.h"
#include "dialogs/units/TlvDlgConfigurePID.h"
#include "dialogs/units/TlvDlgEditPID.h"
#include "dialogs/units/UnitDialogsRegistration.h"
#include "dialogs/units/TlvDlgConfigureModule.h"
#include "dialogs/units/TlvDlgConfigurePoint.h"
#include "dialogs/units/TlvDlgConfigurePoint2.h"
#include "dialogs/units/TlvDlgMovePoint.h"
#include "dialogs/units/TlvDlgEditAnalogPoint.h"
#include "dialogs/units/TlvDlgEditDigitalPoint.h"
#include "dialogs/units/TlvDlgScaleAnalogReadings.h"
#include "dialogs/units/TlvDlgEditIOUnit.h"
#include "dialogs/units/TlvDlgEditIPAddress.h"
#include "inspect/InspectWindowEntry.h"
#include "inspect/TlvDlgDeleteDeviceConnection.h"
#include "inspect/TlvDlgInspectDeviceConnection.h"
#include "inspect/TlvDlgInspectCustom.h"
#include "inspect/TlvDlgInspectMemMap.h"
#include "inspect/engine/TlvCustomInspectWindow.h"
#include "sim/PointBehaviour.h"
#include "inspect/TlvDlgInspectStatusWrite.h"
#include "inspect/TlvDlgInspectNokiaTerminalSimSecurity.h"
#include "sim/WirelessSettingsArea.h"
#include "sim/WirelessStatusArea.h"
#include "dialogs/network/ScratchPadDialogsRegistration.h"
#include "dialogs/network/TlvDlgConfigureScratchPadIntegers.h"
#include "dialogs/network/TlvDlgConfigureScratchPadStrings.h"
#include "inspect/pages/TlvFeaturePage.h"
#include "model/EventReactionEditing.h"
#include "model/CVNXStorage.h"
#include "model/TlvEventMessage.h"
#include "model/TlvFeatureObjects.h"
#include "model/SerialPortSettings.h"
#include "model/TlvSerialModule.h"
#include "model/TlvAnalogIoUnit.h"
#include "model/TlvAnalogPoint.h"
#include "model/TlvDigitalAnalogIoUnit.h"
#include "model/TlvDigitalIoUnit.h"
#include "model/TlvDigitalPoint.h"
#include "model/TlvModelContext.h"
#include "model/TlvModelMasks.h"
#include "model/TlvPidLoop.h"
#include "send/TlvDlgTagSend.h"
#include "sim/FtpPeer.h"
#include "support/UnusedLoopbackPort.h"
#include "tools/TlvDlgMaintainIOUnit.h"
#include "tools/engine/TlvTransferEngine.h"
#include "sim/DeviceCommandBehaviour.h"
#include "sim/ScratchPadBehaviour.h"
#include "sim/DeviceSimulator.h"
#include "sim/NetworkServiceAreas.h"
#include "sim/FeaturePanePresets.h"
#include "sim/ReportImages.h"
#include "support/OfflineAppServices.h"
#include "support/RecordingUiHooks.h"

namespace {

// Runs the event loop while busy() holds, at most limitMs, then once more so results are shown.
void WaitWhile(const std::function<bool()>& busy, int limitMs) {
    QElapsedTimer timer;
    timer.start();
    // The do-while runs the event loop at least once, so queued events are handled even when
    // busy() is already false. Each pass spends at most 50 ms in the loop.
    do QApplication::processEvents(QEventLoop::AllEvents, 50);
    while (busy() && timer.elapsed() < limitMs);
    // A final unbounded pass delivers whatever the last job posted, once busy() has turned false
    // or the time limit has run out.
    QApplication::processEvents();
}

using ScreenMaker = std::function<QWidget*(CTalvaneMorvApp& app)>;

QWidget* MainWindow(CTalvaneMorvApp& app) { return app.GetMainWindow(); }

// The main window with the rich sample open and every node of its tree expanded.
QWidget* TagDatabase(CTalvaneMorvApp& app) {
    // The sample comes from the program folder, so every run captures the same shipped data. If
    // opening fails, only the main window is resized.
    CTalvaneMorvDoc* document = app.OpenDocumentFile(GetProgramFolder() + "/samples/rich.vnx");
    if (document && document->GetTree()) {
        document->GetTree()->expandAll();
        document->GetWindow()->resize(360, 560);
    }
    app.GetMainWindow()->resize(1000, 680);
    return app.GetMainWindow();
}

// A report window over the main window, with text of every effect.
QWidget* ReportWindow(CTalvaneMorvApp& app) {
    // The report is created hidden, filled, and then shown with ShowAndRaise once all its text is
    // in place.
    auto* report = dynamic_cast<TlvRichTextDocument*>(app.GetMainFrame()->CreateHiddenReport());
    report->SetTitle("Tag Database Import Errors");
    report->NewLine();
    // The two numbers after each text vary between calls (1 and 12, 0 and 0, 4 and 0, 2 and 0), so
    // that one report shows text in each of its styles.
    report->AppendText(std::string("I/O Unit:"), 1, 12);
    report->AppendText(std::string("Demo_Rack"), 0, 0);
    report->NewLine();
    report->AppendText(std::string("Point:"), 1, 12);
    report->AppendText(std::string("Tank_Temp"), 4, 0);
    report->NewLines(2);
    report->AppendText(std::string("TAG: IOUNIT,not a number\r\n  not a number - Syntax of tag is incorrect"), 2, 0);
    report->ShowAndRaise();
    // The main window is returned rather than the report, so main captures it and does not delete
    // it afterwards.
    app.GetMainWindow()->resize(1000, 680);
    return app.GetMainWindow();
}

QWidget* ReportList(CTalvaneMorvApp&) {
    auto* dialog = new QDialog;
    dialog->setWindowTitle(QStringLiteral("Report list"));
    auto* layout = new QVBoxLayout(dialog);
    auto* list = WithId(new TlvListViewControl(dialog), 5552);
    list->SetCheckBoxes(true);
    const QStringList titles{QStringLiteral("I/O Unit"), QStringLiteral("Address"), QStringLiteral("Result")};
    list->SetColumns(QRect(0, 0, 420, 20), &titles, false);
    // The colour values are given per column. Only the third entry differs between the two
    // vectors, so the succeeded row and the failed row differ only in the Result column.
    const std::vector<std::uint32_t> colours{0, 0, 0x0000A000};
    const std::vector<std::uint32_t> failed{0, 0, 0x000000C0};
    QStringList rows[] = {
        {QStringLiteral("Pump station north"), QStringLiteral("10.0.0.5"), QStringLiteral("Configuration sent")},
        {QStringLiteral("Boiler house"), QStringLiteral("10.0.0.6"), QStringLiteral("Error reading area: time-out")},
        {QStringLiteral("Mixer"), QStringLiteral("127.0.0.1"), QStringLiteral("-")},
    };
    list->AddRow(0, &rows[0], false, 1, &colours);
    list->AddRow(1, &rows[1], false, 2, &failed);
    // The third row passes no colour vector, so it shows without the per-column colours of the
    // first two rows.
    list->AddRow(2, &rows[2], false, 3);
    // Row 0 is checked and row 1 is selected, so both states appear in one capture.
    list->SetRowChecked(0, true);
    list->SelectRow(1);
    layout->addWidget(list);
    auto* link = WithId(new CLinkButton(QStringLiteral("More Info"), dialog), 10131);
    link->SetImageGap(3);
    link->SetBitmap(resource_images::kLinkImages, 16, 16, 0x800080);
    link->SetImageIndex(2);
    layout->addWidget(link, 0, Qt::AlignLeft);
    // Every text shows whole, as the dialogs that hold such a list make it.
    FitColumnsToContents(list);
    const QMargins margins = layout->contentsMargins();
    // The dialog is at least 460 pixels wide, or wide enough for every fitted column plus the
    // layout's side margins. For example, columns totalling 500 with margins of 11 on each side
    // give 522.
    dialog->resize(std::max(460, WidthForColumns(list) + margins.left() + margins.right()), 220);
    return dialog;
}

// A name/value list with every kind of value cell (an editor open on the hexadecimal mask), the
// module and point pickers, and the high-density list's colours.
QWidget* NameValueList(CTalvaneMorvApp&) {
    auto* dialog = new QDialog;
    dialog->setWindowTitle(QStringLiteral("Name/value list and pickers"));
    auto* layout = new QVBoxLayout(dialog);
    auto* list = WithId(new TlvHorizontalListControl(dialog), 5590);
    list->SetCheckBoxes(true);
    list->InsertColumn(0, QStringLiteral("Address"), Qt::AlignLeft, 140);
    list->InsertColumn(1, QStringLiteral("Description"), Qt::AlignLeft, 170);
    list->InsertColumn(2, QStringLiteral("Value"), Qt::AlignLeft, 220);
    // Static, so the addresses passed to SetRowData below stay valid after this function returns.
    static const QStringList areas{QStringLiteral("F0A00000 - Analog Point"), QStringLiteral("F0B00000 - Digital Point")};
    static const QStringList states{QStringLiteral("Off"), QStringLiteral("On")};
    // kind goes to SetRowEditKind. The values 0 to 4, 6 and 7 each appear once, one for each kind
    // of value cell the function comment names.
    const struct {
        const char* address;
        const char* description;
        const char* value;
        int kind;
    } rows[] = {
        {"0xFFFF F0D8 1000", "Module type", "0x 00000044", 0},
        {"0xFFFF F0D8 1004", "Maximum", "24   >> 24 Max. <<", 1},
        {"0xFFFF F0D8 1008", "Event mask", "0x F0A00000", 2},
        {"0xFFFF F0D8 100C", "Bits", "00000000  00000000  00000101  00000001", 3},
        {"0xFFFF F0D8 1010", "Gateway", "10.0.0.1", 4},
        {"0xFFFF F0D8 1014", "Area", "0x F0B00000", 6},
        {"0xFFFF F0D8 1018", "Watchdog", "On", 7},
    };
    int row = 0;
    for (const auto& r : rows) {
        list->InsertItem(row, QString::fromLatin1(r.address));
        list->SetItemText(row, 1, QString::fromLatin1(r.description));
        list->FillItemText(row, 2, QString::fromLatin1(r.value));
        list->SetRowEditKind(row, r.kind);
        ++row;
    }
    // Rows 5 and 6, counted from 0 in table order, are the Area and Watchdog rows. They receive
    // the choice lists that their shown values come from.
    list->SetRowData(5, &areas);
    list->SetRowData(6, &states);
    list->SetRowChecked(4, true);
    layout->addWidget(list, 1);
    auto* modules = WithId(new TlvModuleListControl(dialog), 5591);
    auto* points = WithId(new TlvPointListControl(dialog), 5592);
    for (QTableWidget* picker : {static_cast<QTableWidget*>(modules), static_cast<QTableWidget*>(points)}) {
        // Each picker is fixed at three text rows: 3 × (font height + 4) + 6. For example, a
        // 13-pixel font gives 3 × 17 + 6 = 57 pixels.
        picker->setFixedSize(540, 3 * (picker->fontMetrics().height() + 4) + 6);
        layout->addWidget(picker);
    }
    modules->InitColumns(5);
    modules->SetModuleCount(32);
    points->InitColumns(2);
    points->SetPointCount(16, 4);
    auto* hdd = WithId(new TlvHDDListControl(dialog), 5593);
    hdd->InsertColumn(0, QStringLiteral("Point"), Qt::AlignLeft, 80);
    hdd->InsertColumn(1, QStringLiteral("State"), Qt::AlignLeft, 80);
    hdd->InsertColumn(2, QStringLiteral("On Latch"), Qt::AlignLeft, 80);
    for (int point = 0; point < 3; ++point) {
        hdd->InsertItem(point, QString::number(point));
        // Point 1 shows off and point 2 has an unknown latch marked '?', so each state text
        // appears in the high-density list.
        hdd->SetItemText(point, 1, point == 1 ? QStringLiteral("off") : QStringLiteral("on"));
        hdd->SetItemText(point, 2, point == 2 ? QStringLiteral("?") : QStringLiteral("off"));
    }
    hdd->setFixedHeight(110);
    layout->addWidget(hdd);
    dialog->resize(560, 620);
    // The dialog is shown first, so the focus and the open cell editor take effect on a visible
    // window before the capture.
    dialog->show();
    list->setFocus();
    list->selectRow(2);
    // Opens the editor on row 2, column 2: the Event mask value, which is the hexadecimal mask
    // named in the function comment.
    list->EditCell(2, 2, -1);
    return dialog;
}

// A device list with more devices than the recently-used limit, so every section shows.
void FillDeviceList(CTalvaneMorvApp& app) {
    // The list is filled only while it is empty, so later screens reuse the devices rather than
    // adding them again.
    if (!app.DeviceList().GetDevices().empty()) return;
    const char* names[] = {"10.0.0.10", "Boiler house", "10.0.0.9", "Pump station north", "Mixer", "demo unit"};
    for (const char* name : names)
        app.DeviceList().UseDevice(std::make_shared<TlvEthernetConnection>(name, 3000, "127.0.0.1", 2001));
    // The serial device goes in through AddDevice, while the six Ethernet devices go through
    // UseDevice, which is what makes them recently used.
    app.DeviceList().AddDevice(std::make_shared<TlvSerialConnection>("Line 3 (COM3)", 2000, 7, 3, 9600));
}

// A simulated unit with a status page, high-density modules and a few raw words.
devsim::DeviceSimulator& InspectedUnit() {
    // One simulator per process. The presets run only before the first Start, and later calls
    // return the simulator as it is.
    static devsim::DeviceSimulator device;
    if (device.IsRunning()) return device;
    devsim::PresetStatusPage(device);
    devsim::HighDensityModuleImage input;
    input.moduleType = 224;
    input.states = 0x0F0F00A5;
    input.onLatches = 0x00000021;
    input.offLatches = 0x00000400;
    // Counter p holds p × 17, so point 3 shows 51.
    for (std::uint32_t p = 0; p < 32; ++p) input.counters[p] = p * 17;
    devsim::PresetHighDensityModule(device, 0, input);
    device.SetText(0xF0D00000, "Line 3 batch 0042", 32);
    device.Start();
    return device;
}

// The Inspect window on the simulated unit with one area command run and its read done.
QWidget* InspectWindowWith(CTalvaneMorvApp& app, int command, std::function<void(TlvDlgInspectMemMap&)> before = {}) {
    FillDeviceList(app);
    auto& device = InspectedUnit();
    auto* window = new TlvDlgInspectMemMap(app, std::string("127.0.0.1"), false, device.TcpPort(), 3000, nullptr);
    // With WA_DeleteOnClose off, a close never deletes the window. Deleting it is left to main,
    // which deletes each captured widget after its capture.
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    window->show();
    // before runs after the window is shown and before the command, so the settings it makes are
    // in place when the command reads.
    if (before) before(*window);
    window->OnCommand(command);
    // Bounded at 10 s, so a device that never answers cannot stall the capture run.
    WaitWhile([window] { return window->IsDeviceJobRunning(); }, 10000);
    return window;
}

QWidget* InspectWindow(CTalvaneMorvApp& app) { return InspectWindowWith(app, 41301); }

QWidget* InspectRawBrowser(CTalvaneMorvApp& app) {
    // Points the browser at the address where InspectedUnit stored its text, as data type 0 over
    // 24 entries, before the command runs.
    return InspectWindowWith(app, 41345, [](TlvDlgInspectMemMap& window) {
        window.SetBrowserAddress(0xF0D00000);
        window.SetBrowserDataType(0);
        window.SetBrowserCount(24);
    });
}

QWidget* InspectHighDensity(CTalvaneMorvApp& app) { return InspectWindowWith(app, 7723); }

QWidget* DeviceConnectionEditor(CTalvaneMorvApp& app) {
    FillDeviceList(app);
    // Static, so the connection whose address the dialog receives stays valid after this function
    // returns.
    static TlvPassThroughConnection connection("Behind controller", 3000, "10.0.0.2", 2001, 12, 2, 57600, true);
    return new TlvDlgInspectDeviceConnection(app, &connection, nullptr);
}

QWidget* DeleteDevice(CTalvaneMorvApp& app) {
    FillDeviceList(app);
    // FillDeviceList runs first, so the list has a third entry to offer for deletion.
    return new TlvDlgDeleteDeviceConnection(app, app.DeviceList().GetDevices()[2].get(), nullptr);
}

// The custom pane of the shipped sample window, read from the device simulator through an
// Inspect window on it.
QWidget* CustomInspectPane(CTalvaneMorvApp& app) {
    static devsim::DeviceSimulator device;
    // If the simulator cannot start, an empty dialog is returned, so the run still writes a
    // capture and goes on.
    if (!device.IsRunning() && !device.Start()) return new QDialog;
    // These values are set on every call, including after the first start, so the running
    // simulator holds them whenever the pane reads.
    device.SetQuadlet(0xF0300000, 0x09010200);
    device.SetQuadlet(0xF0300020, 0x00000081);
    device.SetQuadlet(0xF0300034, 0xC0000264);
    device.SetBytes(0xF0300028, std::vector<std::uint8_t>{0x02, 0x00, 0x00, 0x01, 0x02, 0x03});
    device.SetQuadlet(0xF0300054, 200000);
    // -42 is stored as its 32-bit two's-complement bit pattern.
    device.SetQuadlet(0xF0D81000, static_cast<std::uint32_t>(-42));
    device.SetFloat(0xF0D82000, 21.5f);
    device.SetText(0xF0D83002, "Pump 3", 16);
    // Four points 0x40 apart. Point p holds 4 + 1.25p, which gives 4, 5.25, 6.5 and 7.75.
    for (int point = 0; point < 4; ++point) device.SetFloat(0xF0A00000 + 0x40 * point, 4.0f + point * 1.25f);
    static TlvCustomInspectWindow sample(GetProgramFolder() + "/samples/Sample.ciw");
    // The sample is loaded only once. The static window keeps its lines for later calls.
    if (sample.Lines().empty()) sample.Load();
    // The host is created once. It is shown and then hidden, so it stays out of the capture while
    // the pane uses it as its host.
    static auto* host = new TlvDlgInspectMemMap(app, std::string("127.0.0.1"), false, device.TcpPort(), 3000, nullptr);
    host->setAttribute(Qt::WA_DeleteOnClose, false);
    host->show();
    host->hide();
    auto* pane = new TlvDlgInspectCustom(app, nullptr, host, &sample);
    pane->setWindowTitle(CustomWindowMenuText(sample));
    pane->show();
    // Waits up to 20 s while the hidden host runs the device jobs for the pane's reads.
    WaitWhile([] { return host->IsDeviceJobRunning(); }, 20000);
    return pane;
}

// The Inspect window on the simulator's demo unit with a point pane open, after its read.
QWidget* PointPaneWindow(CTalvaneMorvApp& app, int command, int module, int point) {
    static devsim::DeviceSimulator device;
    // The demo preset is applied only before the first start, and a failed start returns an empty
    // dialog.
    if (!device.IsRunning()) {
        devsim::PresetDemoUnit(device);
        if (!device.Start()) return new QDialog;
    }
    auto* window = new TlvDlgInspectMemMap(app, std::string("127.0.0.1"), false, device.TcpPort(), 3000, nullptr);
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    window->resize(760, 700);
    window->show();
    // Lets the newly shown window handle its pending events before the module and point are
    // selected.
    QApplication::processEvents();
    // The module and point are chosen before the command runs, so the pane opens on that point.
    window->SetSelectedModule(module);
    window->SetSelectedPoint(point);
    window->OnCommand(command);
    WaitWhile([window] { return window->IsDeviceJobRunning(); }, 10000);
    return window;
}
QWidget* AnalogPointPane(CTalvaneMorvApp& app) { return PointPaneWindow(app, 41308, 0, 1); }
// The same scrolled down to its write area, with the two-point method shown.
QWidget* AnalogPointWriteArea(CTalvaneMorvApp& app) {
    auto* window = static_cast<TlvDlgInspectMemMap*>(PointPaneWindow(app, 41308, 0, 1));
    if (QWidget* pane = window->CurrentPane()) {
        // Clicks the control that shows the two-point method, so its rows exist before the scroll.
        if (auto* method = dynamic_cast<QPushButton*>(FindControl(pane, 10419))) method->click();
        if (auto* scroll = pane->findChild<QScrollArea*>()) {
            // Events are processed first, so the scroll bar's maximum already reflects the rows
            // that have just been shown.
            QApplication::processEvents();
            scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        }
    }
    return window;
}
QWidget* DigitalPointPane(CTalvaneMorvApp& app) { return PointPaneWindow(app, 41304, 2, 1); }
QWidget* PointConfigPane(CTalvaneMorvApp& app) { return PointPaneWindow(app, 7712, 1, 2); }

// The send dialog after a send of the rich sample's first unit to the device simulator.
QWidget* SendDialog(CTalvaneMorvApp& app) {
    static devsim::DeviceSimulator device;
    if (!device.IsRunning() && !device.Start()) return new QDialog;
    // The sample is opened only when no tag database is open, so units that earlier screens added
    // stay in place.
    if (!app.GetTagDatabaseDocument()) app.OpenDocumentFile(GetProgramFolder() + "/samples/rich.vnx");
    std::unique_ptr<TlvSelkinItem> item;
    app.IoUnitData().GetItemByName(item, TlvTalvaneString("Demo_Rack"), TlvModelMasks::kIoUnits);
    if (auto unit = CIoUnitData::As<TlvIoUnit>(std::move(item))) {
        // Points Demo_Rack at the simulator's TCP port so that the send reaches the simulator.
        // UpdateItem writes the changed unit back into the data.
        unit->SetIpPort(device.TcpPort());
        app.IoUnitData().UpdateItem(unit.get());
    }
    auto* dialog = new TlvDlgTagSend(app);
    dialog->show();
    QApplication::processEvents();
    // Row 0 of the address list is selected, so the send has a target.
    if (auto* addresses = dynamic_cast<QTableWidget*>(FindControl(dialog, TlvDlgTagSend::kAddressList)))
        addresses->selectRow(0);
    if (auto* send = dynamic_cast<QPushButton*>(FindControl(dialog, TlvDlgTagSend::kSendButton))) send->click();
    // Waits up to 20 s for the send to finish before the capture.
    WaitWhile([dialog] { return dialog->IsSending(); }, 20000);
    return dialog;
}

// Opens the sample unless a tag database is already open, then returns the open document. The
// result is null when opening failed.
CTalvaneMorvDoc* RichSample(CTalvaneMorvApp& app) {
    if (!app.GetTagDatabaseDocument()) app.OpenDocumentFile(GetProgramFolder() + "/samples/rich.vnx");
    return app.GetTagDatabaseDocument();
}

// The unit list on the rich sample.
QWidget* UnitList(CTalvaneMorvApp& app) {
    RichSample(app);
    return new TlvDlgConfigureIO(app, -1);
}

// The unit editor on the rich sample's first unit (an Ethernet unit).
QWidget* UnitEditorEthernet(CTalvaneMorvApp& app) {
    RichSample(app);
    // Static, so the unit the dialog edits stays alive after return. Each call replaces it with
    // the first unit, read afresh.
    static std::unique_ptr<TlvIoUnit> unit;
    std::unique_ptr<TlvSelkinItem> item;
    app.IoUnitData().GetFirstItem(item, TlvModelMasks::kIoUnits, false);
    unit = CIoUnitData::As<TlvIoUnit>(std::move(item));
    return new TlvDlgEditIOUnit(app, nullptr, false, unit.get());
}

// The add form of a unit on a serial line reached through a controller.
QWidget* UnitEditorPassThrough(CTalvaneMorvApp& app) {
    RichSample(app);
    auto* dialog = new TlvDlgEditIOUnit(app, nullptr, true, nullptr);
    auto* type = static_cast<QComboBox*>(FindControl(dialog, TlvDlgEditIOUnit::kType));
    // The type whose definition matches mask 0x100 is selected before PresetConnection is called.
    type->setCurrentIndex(FindComboDefinition(type, app.Definitions().IoUnitTypes().FindByMask64(0x100, 0)));
    IoUnitConnectionValues preset;
    preset.kind = IoUnitConnectionValues::Kind::PassThrough;
    preset.host = "10.0.0.2";
    preset.baud = 57600;
    preset.serialAddress = 12;
    dialog->PresetConnection(preset);
    return dialog;
}

// The fourth argument is true for the add form, which starts on an empty address. The edit form
// below starts on a given address.
QWidget* AddressAdd(CTalvaneMorvApp& app) { return new TlvDlgEditIPAddress(app, nullptr, true, true, ""); }
QWidget* AddressEdit(CTalvaneMorvApp& app) { return new TlvDlgEditIPAddress(app, nullptr, true, false, "10.0.0.6"); }
// A point to add: its name, its position among the unit's point slots, and its type mask.
// SampleUnit uses the mask to decide between an analog and a digital point.
struct SamplePoint {
    const char* name;
    int position;
    TlvTypeMask kind;
};
// A unit of the class and type added to the rich sample with its points (analog ones scaled 0
// to 100), unless a unit of that name is there already; the unit's id.
template <typename Unit>
int SampleUnit(CTalvaneMorvApp& app, const char* name, std::uint64_t type, int pointCount,
               std::initializer_list<SamplePoint> points) {
    RichSample(app);
    CIoUnitData& data = app.IoUnitData();
    std::unique_ptr<TlvSelkinItem> found;
    // A unit of this name already in the data is reused, so calling again on the same sample adds
    // nothing.
    if (data.GetItemByName(found, TlvTalvaneString(name), TlvModelMasks::kIoUnits) && found) return found->GetId();
    Unit unit(1, 8, 0, false, 0.5f, true, false, &app.ModelContext());
    int id = 0;
    // The unit's id is taken from the unit list before any of its points is added.
    data.GetNextId(id, TlvModelMasks::kIoUnits);
    unit.SetId(id);
    unit.SetName(name);
    unit.SetTypeMask(TlvTypeMask(0, 0, static_cast<std::uint32_t>(type), 0, 0));
    unit.SetTypeKey(type);
    unit.SetPointCount(pointCount);
    unit.SetModuleCount(16);
    unit.SetEventReactionCount(256);
    // The point slots are allocated before any point is assigned to them in the loop below.
    unit.AllocPointSlots(pointCount, true);
    for (const SamplePoint& p : points) {
        // A kind that intersects the analog masks makes an analog point, and any other kind makes
        // a digital one. The point's id comes from the list of that kind.
        const bool analog = p.kind.Intersects(TlvModelMasks::kAnalogPoints);
        const TlvTypeMask& list = analog ? TlvModelMasks::kAnalogPoints : TlvModelMasks::kDigitalPoints;
        int pointId = 0;
        data.GetNextId(pointId, list);
        std::unique_ptr<TlvIoPoint> point;
        if (analog) {
            auto made = std::make_unique<TlvAnalogPoint>(TlvTalvaneString(p.name), id, p.position, nullptr, 1,
                                                         &app.ModelContext());
            // A full scale of 100 gives the 0 to 100 scaling named in the function comment.
            made->SetFullScale(100);
            point = std::move(made);
        } else {
            point = std::make_unique<TlvDigitalPoint>(TlvTalvaneString(p.name), id, p.position, nullptr, 1,
                                                      &app.ModelContext());
        }
        point->SetId(pointId);
        point->SetTypeMask(p.kind);
        data.AddItem(point.get());
        // Passes -1 as the module definition, unlike RackModule, which records one.
        unit.AssignPointSlot(p.kind, pointId, p.position, -1);
    }
    // The unit is added only after all its points exist and fill its slots.
    data.AddItem(&unit);
    return id;
}

// The rich sample with an analog rack added ("Boiler_Rack": an input and two outputs); the
// rack's id.
int AnalogRack(CTalvaneMorvApp& app) {
    // Three points at positions 0, 8 and 9 of 64: one analog input and two analog outputs.
    return SampleUnit<TlvAnalogIoUnit>(app, "Boiler_Rack", 0x4000, 64,
                                       {{"Steam_Pressure", 0, TlvModelMasks::kAnalogInputPoint},
                                        {"Feed_Valve", 8, TlvModelMasks::kAnalogOutputPoint},
                                        {"Burner_Rate", 9, TlvModelMasks::kAnalogOutputPoint}});
}

// The rich sample with a kiln unit added ("Kiln": a temperature input, a setpoint input and a
// time-proportional heater output); the unit's id.
int KilnUnit(CTalvaneMorvApp& app) {
    // The heater output's mask is given directly rather than taken from TlvModelMasks. PidLoopList
    // uses the same mask as the first loop's output type.
    return SampleUnit<TlvDigitalAnalogIoUnit>(app, "Kiln", 0x80000000u, 512,
                                              {{"Chamber_Temp", 0, TlvModelMasks::kAnalogInputPoint},
                                               {"Kiln_Setpoint", 1, TlvModelMasks::kAnalogInputPoint},
                                               {"Kiln_Heater", 4, TlvTypeMask(0x10010000u, 0, 0, 0, 0)}});
}

// The PID loop list of the kiln unit with two loops: one on its points, one cascaded.
QWidget* PidLoopList(CTalvaneMorvApp& app) {
    const int unitId = KilnUnit(app);
    CIoUnitData& data = app.IoUnitData();
    // Looks up an analog point's id by name, giving 0 when no such point exists.
    const auto pointId = [&data](const char* name) {
        std::unique_ptr<TlvSelkinItem> point;
        data.GetItemByName(point, TlvTalvaneString(name), TlvModelMasks::kAnalogPoints);
        return point ? static_cast<std::uint32_t>(point->GetId()) : 0u;
    };
    int first = -1;
    // Two loops, at indexes 0 and 2. The second takes its setpoint from the first, so the first is
    // built and its id recorded first.
    for (const int position : {0, 2}) {
        TlvPidLoop loop(1, &app.ModelContext());
        int id = 0;
        data.GetNextId(id, TlvModelMasks::kPidLoops);
        loop.SetId(id);
        loop.SetTypeMask(TlvPidLoop::kCurrentKindMask);
        loop.ioUnitId = unitId;
        loop.loopIndex = static_cast<std::uint8_t>(position);
        loop.input = pointId("Chamber_Temp");
        if (position == 0) {
            first = id;
            loop.SetName("Kiln_Loop");
            loop.SetDescription("Chamber temperature");
            loop.setpoint = pointId("Kiln_Setpoint");
            loop.outputTypeMask = TlvTypeMask(0x10010000u, 0, 0, 0, 0);
            std::unique_ptr<TlvSelkinItem> heater;
            data.GetItemByName(heater, TlvTalvaneString("Kiln_Heater"), TlvModelMasks::kDigitalPoints);
            // -1 when the sample has no Kiln_Heater.
            loop.outputPointId = heater ? heater->GetId() : -1;
        } else {
            loop.SetName("Zone_Trim");
            loop.SetDescription("Cascaded from Kiln_Loop");
            loop.setpointSource = TlvPidLoop::kFromPidLoop;
            // The setpoint field holds the first loop's id, because setpointSource says that the
            // setpoint comes from a loop.
            loop.setpoint = static_cast<std::uint32_t>(first);
            loop.outputSource = TlvPidLoop::kFromHost;
            loop.mode = 1;
        }
        data.AddItem(&loop);
    }
    // The dialog opens on the kiln unit with the first loop selected.
    auto* dialog = new TlvDlgConfigurePID(app, unitId, first);
    dialog->resize(1000, 360);
    return dialog;
}

// A new loop on the kiln unit: the first input in name order, the time-proportional output.
QWidget* PidLoopEditor(CTalvaneMorvApp& app) {
    // KilnUnit runs before the editor opens, so the unit and its points are there for the editor
    // to list.
    auto* dialog = new TlvDlgEditPID(app, nullptr, nullptr, true, KilnUnit(app), 1, -1);
    static_cast<QLineEdit*>(FindControl(dialog, TlvDlgEditPID::kName))->setText(QStringLiteral("Kiln_Loop_2"));
    return dialog;
}

// Adding a ramp on the analog rack: item, rate and endpoint rows.
QWidget* EventReactionEditor(CTalvaneMorvApp& app) {
    auto* dialog = new TlvDlgEditEventReaction(app, true, AnalogRack(app), 4, -1);
    dialog->show();
    const auto choose = [dialog](int id, const char* text) {
        auto* combo = qobject_cast<QComboBox*>(FindControl(dialog, id));
        if (combo) combo->setCurrentIndex(combo->findText(QString::fromLatin1(text)));
    };
    // Each type change is followed by a direct call to its handler, so the rows the handler shows
    // exist before later choices and texts look for them.
    choose(TlvDlgEditEventReaction::kEventType, "Input >= Value");
    dialog->OnSelchangeEventType();
    choose(TlvDlgEditEventReaction::kReactionType, "Ramp Output to Endpoint");
    dialog->OnSelchangeReactionType();
    // Burner_Rate is one of AnalogRack's outputs, which makes it an item the ramp can target.
    choose(TlvDlgEditEventReaction::kReactionItem, "Burner_Rate");
    const struct {
        int id;
        const char* text;
    } texts[] = {{TlvDlgEditEventReaction::kName, "Ramp_Burner"},
                 {TlvDlgEditEventReaction::kDescription, "Ramps the burner up on high steam pressure"},
                 {TlvDlgEditEventReaction::kEventValue, "85.5"},
                 {TlvDlgEditEventReaction::kReactionValue, "2.5"},
                 {TlvDlgEditEventReaction::kEndpoint, "60"}};
    // An edit that the chosen types do not show is skipped rather than failing.
    for (const auto& t : texts)
        if (auto* edit = qobject_cast<QLineEdit*>(FindControl(dialog, t.id))) edit->setText(QString::fromLatin1(t.text));
    return dialog;
}

// Mask pairs on both sides of a digital unit's event/reaction, the event's shown in hexadecimal.
QWidget* EventReactionMasks(CTalvaneMorvApp& app) {
    if (!app.GetTagDatabaseDocument()) app.OpenDocumentFile(GetProgramFolder() + "/samples/rich.vnx");
    std::unique_ptr<TlvSelkinItem> unit;
    app.IoUnitData().GetItemByName(unit, TlvTalvaneString("Line_Digital"), TlvModelMasks::kIoUnits);
    // The unit id is -1 when the sample has no Line_Digital.
    auto* dialog = new TlvDlgEditEventReaction(app, true, unit ? unit->GetId() : -1, 0, -1);
    dialog->show();
    if (auto* name = qobject_cast<QLineEdit*>(FindControl(dialog, TlvDlgEditEventReaction::kName)))
        name->setText(QStringLiteral("Door_Alarm"));
    // The event side is chosen first, then the reaction side, each followed by its handler call.
    for (const bool reaction : {false, true}) {
        auto* combo = qobject_cast<QComboBox*>(FindControl(
            dialog, reaction ? TlvDlgEditEventReaction::kReactionType : TlvDlgEditEventReaction::kEventType));
        if (!combo) continue;
        combo->setCurrentIndex(combo->findText(reaction ? QStringLiteral("Set Outputs from Masks")
                                                        : QStringLiteral("Points Match Masks")));
        if (reaction)
            dialog->OnSelchangeReactionType();
        else
            dialog->OnSelchangeEventType();
    }
    // Clicking the event's hex control switches the event masks to hexadecimal.
    if (auto* hex = qobject_cast<QAbstractButton*>(FindControl(dialog, TlvDlgEditEventReaction::kEventHex)))
        hex->click();
    return dialog;
}

// The mask pair of a digital unit's reaction: inputs disabled, outputs set.
QWidget* MaskDialog(CTalvaneMorvApp& app) {
    if (!app.GetTagDatabaseDocument()) app.OpenDocumentFile(GetProgramFolder() + "/samples/rich.vnx");
    std::unique_ptr<TlvSelkinItem> unit;
    app.IoUnitData().GetItemByName(unit, TlvTalvaneString("Demo_Rack"), TlvModelMasks::kIoUnits);
    // Static, so the mask pair handed to the dialog outlives this call.
    static TlvEventReactionBuilder::MaskPair masks{0x0011, 0x0020};
    return new TlvDlgConfigureMOMO(app, masks, unit ? unit->GetId() : -1, false);
}

// Network security, Modbus, DNS and clock values for the network service panes.
void ApplyNetworkServiceValues(devsim::DeviceSimulator& device) {
    devsim::NetworkServiceAreas::ApplySecurity(device, {});
    devsim::NetworkServiceAreas::ApplyModbus(device, 1);
    devsim::NetworkServiceAreas::ApplyDns(device, {});
    // A fixed clock text, so the clock shows the same value in every run.
    devsim::NetworkServiceAreas::ApplyClock(device, "2026-12-14 09:30:15.42");
}

// The id of the rich sample's first unit that has event/reactions; -1 when none has.
int FirstUnitWithEventReactions(CTalvaneMorvApp& app) {
    RichSample(app);
    EventReactionEditing editing(app.IoUnitData(), &app.Definitions());
    std::vector<int> units;
    std::unique_ptr<TlvSelkinItem> item;
    // Collects the id of every unit in list order. The loop below then returns the first unit that
    // has a slot other than -1.
    for (app.IoUnitData().GetFirstItem(item, TlvModelMasks::kIoUnits, false); item;
         app.IoUnitData().GetNextItem(item, TlvModelMasks::kIoUnits, false))
        units.push_back(item->GetId());
    for (const int id : units) {
        const std::vector<int> slots = editing.SlotIds(id);
        // A slot of -1 holds no event/reaction.
        if (std::any_of(slots.begin(), slots.end(), [](int slot) { return slot != -1; })) return id;
    }
    return -1;
}

// The event/reaction list of that unit, its second event/reaction selected.
QWidget* EventReactionList(CTalvaneMorvApp& app) {
    auto* dialog = new TlvDlgConfigureER(app, FirstUnitWithEventReactions(app), -1);
    // found counts the rows whose parameter is not -1. The second such row is selected, and rows
    // with -1 are skipped.
    for (int row = 0, found = 0; row < dialog->List()->GetRowCount(); ++row)
        if (dialog->List()->GetItemParam(row, 0) != -1 && ++found == 2) {
            dialog->List()->SelectRow(row);
            break;
        }
    return dialog;
}

// The group names of that unit with its first (named) group selected.
QWidget* EventReactionGroups(CTalvaneMorvApp& app) {
    return new TlvDlgEventReactionGroup(app, FirstUnitWithEventReactions(app), 0);
}

// The wireless settings of the demo unit, kept in step with its wireless LAN status and its
// primary interface; the unit's secondary interface has no address.
devsim::WirelessSettings DemoWirelessSettings() {
    devsim::WirelessSettings settings;
    // Copies the values of a default-constructed status and preset, so these settings agree with
    // the values the simulator's other areas report.
    settings.ipAddress = devsim::WirelessStatus{}.ipAddress;
    settings.primaryIp = devsim::DeviceCommandBehaviour::Preset{}.primaryIp;
    settings.primaryMask = devsim::DeviceCommandBehaviour::Preset{}.primaryMask;
    settings.secondaryIp = 0;
    settings.secondaryMask = 0;
    settings.storedName = "\"PlantFloor\"";
    return settings;
}

// An Inspect window on the demo unit of the simulator with the pane of that area command open.
QWidget* InspectPane(CTalvaneMorvApp& app, int command) {
    static devsim::DeviceSimulator device;
    if (!device.IsRunning()) {
        // Every preset runs before the first Start. Later calls reuse the running simulator
        // unchanged.
        devsim::DeviceCommandBehaviour::ApplyPreset(device, {});
        devsim::DeviceCommandBehaviour::ApplyDemoValues(device);
        devsim::ScratchPadBehaviour::ApplyDemoValues(device);
        ApplyNetworkServiceValues(device);
        devsim::FeaturePanePresets::ApplyDemoValues(device);
        devsim::WirelessStatus{}.ApplyTo(device);
        devsim::SerialFeaturePresets::Communication(device);
        devsim::SerialFeaturePresets::Brevant(device);
        devsim::SerialFeaturePresets::CommPortControl(device);
        DemoWirelessSettings().ApplyTo(device);
        // The bearer records are written as raw bytes at their area's address.
        device.SetBytes(0xF0334300, devsim::SerialFeaturePresets::BearerRecords());
        if (!device.Start()) return new QDialog;
    }
    // UseDevice puts the demo unit with the simulator's port into the device list. The window
    // below then receives no address (nullopt), unlike the windows of InspectWindowWith.
    app.DeviceList().UseDevice(std::make_shared<TlvEthernetConnection>("demo unit", 3000, "127.0.0.1", device.TcpPort()));
    auto* window = new TlvDlgInspectMemMap(app, std::nullopt, false, 2001, 3000, nullptr);
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    window->show();
    window->OnCommand(command);
    WaitWhile([window] { return window->IsDeviceJobRunning(); }, 10000);
    return window;
}

// The configuration dialog of a unit with a stored WEP 128-bit key typed in hexadecimal.
QWidget* WifiConfiguration(CTalvaneMorvApp& app) {
    constexpr int kUnit = 9002;
    auto stored = std::make_unique<TlvWiFiConfigObject>(kUnit, 0, TlvDlgConfigureWiFi::kProfiles);
    CMM_WiFiConfig& area = stored->GetArea();
    area.wlanEnable.value = true;
    area.ipAddress.value = 0xC0A8020A;
    area.subnetMask.value = 0xFFFFFF00;
    area.networkName.value = "PlantFloor";
    area.SetEncryptionKind(CMM_WiFiConfig::kWep128);
    area.keyIsText = false;
    // 26 hexadecimal digits, or 13 bytes, the length of a WEP 128-bit key. The key is read as
    // hexadecimal because keyIsText is false.
    area.wepKeys[0].value = "00112233445566778899AABBCC";
    // The object is stored before the dialog is created, so the dialog starts with it.
    app.Store().Objects<TlvWiFiConfigObject>().Add(std::move(stored));
    auto* dialog = new TlvDlgConfigureWiFi(app, DialogMode::Configuration, nullptr, nullptr, kUnit);
    dialog->resize(720, 470);  // every row, down to the key
    return dialog;
}

QWidget* StatusWritePane(CTalvaneMorvApp& app) {
    auto* window = static_cast<TlvDlgInspectMemMap*>(InspectPane(app, 41302));
    // Selects row 2 of the command list. When the current pane is of another type, the window is
    // returned as it is.
    if (auto* pane = dynamic_cast<TlvDlgInspectStatusWrite*>(window->CurrentPane())) pane->CommandList()->setCurrentRow(2);
    return window;
}

QWidget* EthernetLinkPane(CTalvaneMorvApp& app) { return InspectPane(app, 32825); }

// An indexed pane with another number chosen after its first read.
QWidget* IndexedPane(CTalvaneMorvApp& app, int command, int number) {
    auto* window = static_cast<TlvDlgInspectMemMap*>(InspectPane(app, command));
    auto* pane = dynamic_cast<TlvFeaturePage*>(window->CurrentPane());
    // Without such a pane or a number list, the window is returned after its first read.
    if (!pane || !pane->NumberCombo()) return window;
    // findData matches item data rather than row text. A number that is not listed gives index -1,
    // which clears the selection.
    pane->NumberCombo()->setCurrentIndex(pane->NumberCombo()->findData(number));
    // Waits for the read that the number change starts.
    WaitWhile([window] { return window->IsDeviceJobRunning(); }, 10000);
    return window;
}

QWidget* PidLoopPane(CTalvaneMorvApp& app) { return IndexedPane(app, 41353, 2); }
QWidget* EventMessagePane(CTalvaneMorvApp& app) { return IndexedPane(app, 41331, 3); }
QWidget* EmailPane(CTalvaneMorvApp& app) { return InspectPane(app, 41322); }
QWidget* SnmpPane(CTalvaneMorvApp& app) { return InspectPane(app, 41339); }
QWidget* StreamingPane(CTalvaneMorvApp& app) { return InspectPane(app, 41319); }
QWidget* SerialModulePane(CTalvaneMorvApp& app) { return IndexedPane(app, 41317, 3); }
QWidget* PppPane(CTalvaneMorvApp& app) { return InspectPane(app, 41318); }
QWidget* PppStatusPane(CTalvaneMorvApp& app) { return InspectPane(app, 41346); }

// A serial or Wiegand events configuration dialog on one stored event of a unit, shown.
template <class Page, class Object>
QWidget* PortEventsConfiguration(CTalvaneMorvApp& app, int number, const char* pattern, const char* result) {
    constexpr int kUnit = 9001;
    auto event = std::make_unique<Object>(kUnit, number);
    auto& area = event->GetArea();
    // Mask 0x3 sets the two lowest port bits.
    area.portsMask.value = 0x3;
    area.patternString.value = pattern;
    area.resultingString.value = result;
    area.trapPeriod.value = 60;
    area.trapType.value = 6;
    area.trapPriority.value = 1;
    area.bitsOn.value = 0x10;
    // The event is stored before the page is created, so the page finds it.
    app.Store().Objects<Object>().Add(std::move(event));
    auto* page = new Page(app, DialogMode::Configuration, nullptr, nullptr, kUnit);
    page->show();
    // The page handles its events before its number list is set to the stored event's number.
    QApplication::processEvents();
    page->NumberCombo()->setCurrentIndex(page->NumberCombo()->findData(number));
    return page;
}

// The PPP configuration of a new unit (a unit without a stored object shows the defaults).
QWidget* PppConfiguration(CTalvaneMorvApp& app) { return new TlvDlgConfigurePPP(app, 9002); }

// The e-mail configuration of a unit with a server and a header.
QWidget* EmailConfiguration(CTalvaneMorvApp& app) {
    constexpr int kUnit = 9003;
    auto email = std::make_unique<TlvEmailObject>(kUnit);
    email->smtpServer = 0xC0A8010A;
    email->from = "pump-station-4@plant.example";
    email->to = "operators@plant.example";
    email->subject = "Pump station 4 alarm";
    app.Store().Objects<TlvEmailObject>().Add(std::move(email));
    return new TlvDlgConfigureEmail(app, kUnit);
}

// The SNMP agent of a unit with two communities and a management host.
QWidget* SnmpConfiguration(CTalvaneMorvApp& app) {
    constexpr int kUnit = 9004;
    auto agent = std::make_unique<TlvSNMPAgent>(kUnit);
    agent->sysName = "Pump station 4";
    agent->sysLocation = "North hall";
    agent->sysContact = "Shift lead";
    agent->coldStartTrap = 1;
    // Two communities in slots 0 and 1, of which only the second has write access.
    for (const auto& [slot, community, write] : {std::tuple{0, "public", 0}, std::tuple{1, "maintenance", 1}}) {
        auto group = std::make_unique<TlvCommunityGroup>();
        group->community = community;
        group->writeAccess = write;
        group->trap = 1;
        agent->communities[slot] = std::move(group);
    }
    auto host = std::make_unique<TlvManagementHost>();
    host->community = "public";
    host->address = 0xC0A80164;
    agent->hosts[0] = std::move(host);
    app.Store().Objects<TlvSNMPAgent>().Add(std::move(agent));
    return new TlvDlgConfigureSNMPAgent(app, kUnit);
}

// The streaming configuration of a unit in I/O mirroring mode.
QWidget* StreamingConfiguration(CTalvaneMorvApp& app) {
    constexpr int kUnit = 9005;
    auto stream = std::make_unique<TlvStreamObject>(kUnit);
    stream->mirroringEnabled = 1;
    stream->targets[0] = 0xC0A80120;
    stream->intervalMs = 250;
    app.Store().Objects<TlvStreamObject>().Add(std::move(stream));
    return new TlvDlgConfigureStreaming(app, kUnit);
}

// Three event messages of a unit, the second of them with its delivery groups.
TlvEventMessage* EventMessages(CTalvaneMorvApp& app, int unit) {
    auto& stored = app.Store().Objects<TlvEventMessage>();
    // When the unit already has messages, the second one is returned without adding any, so the
    // list and editor screens share the same three messages.
    if (!stored.OfUnit(unit).empty()) return stored.OfUnit(unit)[1];
    const std::tuple<int, const char*, const char*> messages[] = {
        {0, "Pump_On", "Pump 1 started"}, {3, "Tank_High", "Tank level above 90%"}, {7, "Door", "Cabinet door open"}};
    for (const auto& [number, name, text] : messages) {
        auto message = std::make_unique<TlvEventMessage>(unit, number);
        message->SetName(TlvTalvaneString(name));
        message->messageText = text;
        stored.Add(std::move(message));
    }
    // The second of the unit's messages is given its delivery settings: a scratch-pad mask, e-mail
    // and an SNMP trap.
    TlvEventMessage* high = stored.OfUnit(unit)[1];
    high->scratchPadOnMaskLow = 0x10;
    high->emailEnabled = 1;
    high->emailPeriod = 600;
    high->snmpTrapEnabled = 1;
    high->snmpTrapType = 6;
    high->snmpTrapPeriod = 60;
    return high;
}

QWidget* EventMessagesList(CTalvaneMorvApp& app) {
    EventMessages(app, 9006);
    auto* dialog = new TlvDlgConfigureEventMessages(app, 9006);
    dialog->show();
    dialog->List()->SelectRow(3);
    return dialog;
}

QWidget* EventMessageEditor(CTalvaneMorvApp& app) {
    // Calls EventMessages for the unit's message and passes it to the editor with number 3.
    return new TlvDlgEditEventMessage(app, 9006, EventMessages(app, 9006), 3);
}

QWidget* StatusWriteConfiguration(CTalvaneMorvApp& app) {
    return new TlvDlgInspectStatusWrite(app, DialogMode::Configuration, nullptr, nullptr, -1);
}

// The scratch-pad integers in the binary view.
QWidget* ScratchPadIntegersPane(CTalvaneMorvApp& app) {
    auto* window = static_cast<TlvDlgInspectMemMap*>(InspectPane(app, 41314));
    if (auto* pane = dynamic_cast<TlvDlgConfigureScratchPadIntegers*>(window->CurrentPane()))
        pane->SetView(scratchpad::kBinary);
    return window;
}
QWidget* ScratchPadFloatsPane(CTalvaneMorvApp& app) { return InspectPane(app, 41315); }
QWidget* ScratchPad64BitPane(CTalvaneMorvApp& app) { return InspectPane(app, 41371); }
QWidget* ScratchPadBitsPane(CTalvaneMorvApp& app) { return InspectPane(app, 41313); }
QWidget* ScratchPadStringsConfiguration(CTalvaneMorvApp& app) {
    auto* page = new TlvDlgConfigureScratchPadStrings(app, DialogMode::Configuration, nullptr, nullptr, -1);
    page->resize(560, 420);
    page->show();
    const char* const texts[] = {"Pump 1 running", "Tank level high", "", "Batch 2024-07"};
    // Each slot's text goes through OnValueEdited, as if typed. Slot 2 stays empty and is then
    // unticked.
    for (int slot = 0; slot < 4; ++slot) page->OnValueEdited(slot, QString::fromLatin1(texts[slot]));
    page->SetTicked(2, false);
    return page;
}

// The memory-map tags of the rich sample's unit that has them, the second row selected.
QWidget* MemMapTags(CTalvaneMorvApp& app) {
    RichSample(app);
    int unitId = -1;
    // The first non-null tag decides the unit. unitId stays -1 when there is none.
    for (const auto& tag : app.Store().MemMapTags().Entries())
        if (tag) {
            unitId = tag->GetIoUnitId();
            break;
        }
    auto* dialog = new TlvDlgConfigureTag(app, unitId);
    dialog->List()->SelectRow(1);
    return dialog;
}

QWidget* MemMapTagEditor(CTalvaneMorvApp& app) {
    return new TlvDlgEditTag(app, memmaptags::Entry{"F0D81000", "0xDEADBEEF", "Status word", 1}, false);
}

// The CAN module configuration dialog of a unit with no stored modules, on slot 2.
QWidget* CanModulesConfiguration(CTalvaneMorvApp& app) {
    auto* dialog = new TlvDlgConfigureCANModules(app, DialogMode::Configuration, nullptr, nullptr, -1);
    dialog->show();
    QApplication::processEvents();
    // Index 2 of the number list is slot 2, the slot named in the function comment.
    dialog->NumberCombo()->setCurrentIndex(2);
    return dialog;
}

// The serial modules of a unit with two enabled ports (module 0 port A at 19200 baud, module 1
// port B with its defaults) and a configured but disabled one.
QWidget* SerialModulesConfiguration(CTalvaneMorvApp& app) {
    constexpr int kUnit = 9003;
    const struct {
        int module;
        const char* port;
        int enabled;
        int baudRate;
    } ports[] = {{0, "A", 1, 19200}, {1, "B", 1, 9600}, {2, "A", 0, 9600}};
    for (const auto& p : ports) {
        auto module = std::make_unique<TlvSerialModule>(kUnit, p.module, p.port, p.enabled);
        // Port B maps to 1 and port A to 0 when the default TCP port is chosen for the module.
        module->tcpPort = serial_port::DefaultTcpPort(p.module, p.port[0] == 'B' ? 1 : 0);
        module->baudRate = p.baudRate;
        app.Store().Objects<TlvSerialModule>().Add(std::move(module));
    }
    auto* dialog = new TlvDlgConfigureSerialModules(app, kUnit);
    dialog->List()->selectRow(3);
    return dialog;
}

// The Modbus configuration dialog with the address calculator shown and one conversion done.
QWidget* ModbusConfiguration(CTalvaneMorvApp& app) {
    auto* dialog = new TlvDlgConfigureModbus(app, DialogMode::Configuration, nullptr, nullptr, -1);
    dialog->show();
    // The calculator is shown before its edits are looked up and filled in.
    dialog->OnToggleCalculator();
    const std::pair<int, const char*> texts[] = {{TlvDlgConfigureModbus::kUnitIdEditId, "12"},
                                                 {TlvDlgConfigureModbus::kRegisterEditId, "256"}};
    for (const auto& [id, text] : texts)
        if (auto* edit = qobject_cast<QLineEdit*>(FindControl(dialog, id))) edit->setText(QString::fromLatin1(text));
    // Converts once, so the capture shows a finished conversion.
    dialog->OnConvert(1);
    return dialog;
}

QWidget* ConnectToUnit(CTalvaneMorvApp& app) { return new TlvDlgConnectToBrain(app, "", 0x0A000105, 2001, 5000); }

// A unit of the shipped type for the point editors, added to the rich sample once.
template <typename Unit>
int PointEditorUnit(CTalvaneMorvApp& app, const char* name, std::uint64_t type) {
    if (!app.GetTagDatabaseDocument()) app.OpenDocumentFile(GetProgramFolder() + "/samples/rich.vnx");
    CIoUnitData& data = app.IoUnitData();
    std::unique_ptr<TlvSelkinItem> found;
    // A unit of this name that is already present is reused, so each point editor screen adds it
    // only once.
    if (data.GetItemByName(found, TlvTalvaneString(name), TlvModelMasks::kIoUnits) && found) return found->GetId();
    Unit unit(1, 8, 0, false, 0.5f, true, false, &app.ModelContext());
    int id = 0;
    data.GetNextId(id, TlvModelMasks::kIoUnits);
    unit.SetId(id);
    unit.SetName(name);
    unit.SetTypeMask(TlvTypeMask(0, 0, static_cast<std::uint32_t>(type), 0, 0));
    unit.SetTypeKey(type);
    unit.SetPointCount(16);
    unit.SetModuleCount(16);
    unit.AllocPointSlots(16, true);
    data.AddItem(&unit);
    return id;
}

// A unit with its type definition's counts and modules at the address, added to the rich sample
// (SampleUnit) without points.
template <typename Unit>
int RackUnit(CTalvaneMorvApp& app, const char* name, std::uint64_t type, int address) {
    // The type's definition is looked up by the low 32 bits. When none is found, 16 points are
    // used and the module count is left as SampleUnit set it.
    const auto* definition = app.Definitions().IoUnitTypes().FindByMask64(static_cast<std::uint32_t>(type), 0);
    const int id = SampleUnit<Unit>(app, name, type, definition ? definition->GetPointCount() : 16, {});
    std::unique_ptr<TlvSelkinItem> item;
    app.IoUnitData().GetItemById(item, id, TlvModelMasks::kIoUnits);
    if (auto unit = CIoUnitData::As<TlvIoUnit>(std::move(item))) {
        unit->SetSerialAddress(static_cast<std::uint16_t>(address));
        if (definition != nullptr) unit->SetModuleCount(definition->GetModuleCount());
        // The module slots are allocated after the module count is set.
        unit->AllocModuleSlots();
        app.IoUnitData().UpdateItem(unit.get());
    }
    return id;
}

// A module and named points at the positions given, on a unit of RackUnit.
void RackModule(CTalvaneMorvApp& app, int unitId, int module, const TlvTypeMask& mask, int definition,
                std::initializer_list<std::pair<int, const char*>> points) {
    CIoUnitData& data = app.IoUnitData();
    std::unique_ptr<TlvSelkinItem> item;
    data.GetItemById(item, unitId, TlvModelMasks::kIoUnits);
    auto unit = CIoUnitData::As<TlvIoUnit>(std::move(item));
    // Does nothing when the unit is missing.
    if (!unit) return;
    unit->SetModuleSlot(module, {mask, definition});
    const bool analog = mask.Intersects(TlvModelMasks::kAnalogPoints);
    for (const auto& [position, name] : points) {
        std::unique_ptr<TlvIoPoint> point;
        // Points are default-constructed here, then given their name, unit, position and
        // definition one by one.
        if (analog) point = std::make_unique<TlvAnalogPoint>(1, &app.ModelContext());
        else point = std::make_unique<TlvDigitalPoint>(1, &app.ModelContext());
        int id = 0;
        data.GetNextId(id, analog ? TlvModelMasks::kAnalogPoints : TlvModelMasks::kDigitalPoints);
        point->SetId(id);
        point->SetName(name);
        point->SetTypeMask(mask);
        point->SetIoUnitId(unitId);
        point->SetPointIndex(position);
        point->SetModuleDefinitionId(definition);
        point->SetEnabled(true);
        data.AddItem(point.get());
        // Unlike SampleUnit, the slot records the module definition of the point's module.
        unit->AssignPointSlot(mask, id, position, definition);
    }
    // The unit is written back once, after all its points and its module slot are in place.
    data.UpdateItem(unit.get());
}

// A shared rack on the rich sample: digital units at addresses 4 and 5, the analog unit at 6.
int SharedRack(CTalvaneMorvApp& app) {
    const TlvTypeMask in{0x40000000u, 0, 0, 0, 0};
    const TlvTypeMask out{0x10000000u, 0, 0, 0, 0};
    const TlvTypeMask analogIn{0, 1, 0, 0, 0};
    std::unique_ptr<TlvSelkinItem> found;
    // The presence of Rack_Digital_4 stands for the whole rack, so the three units and their
    // modules are built only once.
    if (app.GetTagDatabaseDocument() &&
        app.IoUnitData().GetItemByName(found, TlvTalvaneString("Rack_Digital_4"), TlvModelMasks::kIoUnits) && found)
        return found->GetId();
    const int d4 = RackUnit<TlvDigitalIoUnit>(app, "Rack_Digital_4", 0x2000, 4);
    RackUnit<TlvDigitalIoUnit>(app, "Rack_Digital_5", 0x2000, 5);
    const int a6 = RackUnit<TlvAnalogIoUnit>(app, "Rack_Analog_6", 0x4000, 6);
    // Inputs on module 1 and outputs on module 3 of the unit at address 4, and analog inputs on
    // modules 0 and 2 of the unit at address 6.
    RackModule(app, d4, 1, in, 620, {{4, "Door_Closed"}, {5, "Door_Open"}, {7, "Estop"}});
    RackModule(app, d4, 3, out, 620, {{12, "Horn"}, {13, "Beacon"}});
    RackModule(app, a6, 0, analogIn, 1004, {{0, "Tank_Level"}, {1, "Tank_Pressure"}});
    RackModule(app, a6, 2, analogIn, 1001, {{4, "Oven_Temp"}});
    return d4;
}

// A modular unit with modules of each kind, on the rich sample.
int ModularUnit(CTalvaneMorvApp& app) {
    std::unique_ptr<TlvSelkinItem> found;
    if (app.GetTagDatabaseDocument() &&
        app.IoUnitData().GetItemByName(found, TlvTalvaneString("Mixing_Station"), TlvModelMasks::kIoUnits) && found)
        return found->GetId();
    const int id = RackUnit<TlvDigitalAnalogIoUnit>(app, "Mixing_Station", 0x80000000, 0);
    // Point positions step by 32 from one module to the next: 0, 32, 64, 96 and 128.
    RackModule(app, id, 0, {0x40000000u, 0, 0, 0, 0}, 620, {{0, "Mixer_Running"}, {1, "Mixer_Fault"}});
    RackModule(app, id, 1, {0x40000002u, 0, 0, 0, 0}, 605, {{32, "Agitator_Encoder"}});
    RackModule(app, id, 2, {0x10000000u, 0, 0, 0, 0}, 620, {{64, "Feed_Pump"}});
    RackModule(app, id, 3, {0, 1, 0, 0, 0}, 1001, {{96, "Batch_Temp"}});
    RackModule(app, id, 4, {0, 2, 0, 0, 0}, 2020, {{128, "Valve_Position"}});
    return id;
}

QWidget* PointListForm(CTalvaneMorvApp& app) { return new TlvDlgConfigurePoint(app, SharedRack(app), -1); }

QWidget* PointTreeForm(CTalvaneMorvApp& app) {
    const int id = ModularUnit(app);
    std::unique_ptr<TlvSelkinItem> item;
    app.IoUnitData().GetItemById(item, id, TlvModelMasks::kIoUnits);
    auto* dialog = new TlvDlgConfigurePoint2(app, id, CIoUnitData::As<TlvIoUnit>(std::move(item)));
    // Every branch is expanded, so all modules and their points show in the capture.
    dialog->ExpandAll();
    return dialog;
}

QWidget* AddModule(CTalvaneMorvApp& app) {
    // Static, so the unit the dialog holds by reference stays alive after return.
    static std::unique_ptr<TlvIoUnit> unit;
    std::unique_ptr<TlvSelkinItem> item;
    app.IoUnitData().GetItemById(item, ModularUnit(app), TlvModelMasks::kIoUnits);
    unit = CIoUnitData::As<TlvIoUnit>(std::move(item));
    return new TlvDlgConfigureModule(app, true, *unit, 6);
}

QWidget* MovePoint(CTalvaneMorvApp& app) {
    const int id = SharedRack(app);
    std::unique_ptr<TlvSelkinItem> item;
    app.IoUnitData().GetItemById(item, id, TlvModelMasks::kIoUnits);
    const auto unit = CIoUnitData::As<TlvIoUnit>(std::move(item));
    // Position 12 is where SharedRack put Horn on the unit at address 4.
    const TypeMaskWithValue slot = unit->GetPointSlot(12);
    auto* dialog = new TlvDlgMovePoint(app, id, slot.value, slot.mask, false);
    // Row 14 of the target list is selected, so the capture shows a chosen destination.
    dialog->PointList()->setCurrentRow(14);
    return dialog;
}

// Does nothing when the control is missing or is not a combo box. A text that is not listed gives
// index -1, which clears the choice.
void ChooseText(QWidget* dialog, int id, const char* text) {
    if (auto* combo = qobject_cast<QComboBox*>(FindControl(dialog, id)))
        combo->setCurrentIndex(combo->findText(QString::fromLatin1(text)));
}

void SetEditText(QWidget* dialog, int id, const char* text) {
    if (auto* edit = qobject_cast<QLineEdit*>(FindControl(dialog, id))) edit->setText(QString::fromLatin1(text));
}

// Adding a pulse train output: every timing row shown.
QWidget* DigitalPointEditor(CTalvaneMorvApp& app) {
    TlvPointDialogArgs args;
    args.isAdd = true;
    args.ioUnitId = PointEditorUnit<TlvDigitalIoUnit>(app, "Packing_Line", 0x1);
    args.pointIndex = 4;
    auto* dialog = new TlvDlgEditDigitalPoint(app, args);
    auto* direction = qobject_cast<QComboBox*>(FindControl(dialog, TlvDlgEditDigitalPoint::kDirection));
    direction->setCurrentIndex(1);
    // setCurrentIndex does not emit activated, so the signal is emitted by hand, and the dialog's
    // handler reacts as it would to a user's pick.
    Q_EMIT direction->activated(1);
    ChooseText(dialog, TlvDlgEditDigitalPoint::kModules, "DC Output 5-60 VDC: DC Output");
    ChooseText(dialog, TlvDlgEditDigitalPoint::kFeatures, "Pulse Train");
    SetEditText(dialog, TlvDlgEditDigitalPoint::kName, "Label_Pulser");
    SetEditText(dialog, TlvDlgEditDigitalPoint::kDescription, "Pulses the label printer");
    SetEditText(dialog, TlvDlgEditDigitalPoint::kPeriod, "0.5");
    SetEditText(dialog, TlvDlgEditDigitalPoint::kPulses, "12");
    if (auto* yes = qobject_cast<QAbstractButton*>(FindControl(dialog, TlvDlgEditDigitalPoint::kWatchdogYes)))
        yes->setChecked(true);
    return dialog;
}

TlvAnalogScaling& ScreenScaling() {
    // Static, so the scaling the dialog edits outlives ScaleReadings.
    static TlvAnalogScaling scaling;
    return scaling;
}

// Adding an analog input with custom scaling in psi.
QWidget* AnalogPointEditor(CTalvaneMorvApp& app) {
    TlvPointDialogArgs args;
    args.isAdd = true;
    args.ioUnitId = PointEditorUnit<TlvAnalogIoUnit>(app, "Pump_House", 0x2000000);
    args.pointIndex = 2;
    // Registers the scaling dialog to answer without a window. It applies the psi scale and
    // answers OK unless ApplyCustomScale refuses, so OnCustomScaling below completes with no user
    // present.
    app.Dialogs().RegisterModal(TlvDlgScaleAnalogReadings::kSpec, [](const ScaleAnalogReadingsArgs& request) {
        TlvAnalogScaling* scaling = request.scaling;
        return scaling && !ApplyCustomScale(*scaling, {"psi", {"1", "0", "5", "150"}, {}}).Refused() ? DialogRegistry::kOk
                                                                                               : DialogRegistry::kCancel;
    });
    auto* dialog = new TlvDlgEditAnalogPoint(app, args);
    ChooseText(dialog, TlvDlgEditAnalogPoint::kModules, "QM-020 / QM-021 / QM-022: 0 - 5 VDC");
    dialog->OnCustomScaling();
    SetEditText(dialog, TlvDlgEditAnalogPoint::kName, "Discharge_Pressure");
    SetEditText(dialog, TlvDlgEditAnalogPoint::kDescription, "Pump discharge, 1-5 V transmitter");
    return dialog;
}

// An editor on a point of the rich sample's first unit (module layout); the digital one on an
// output whose stored default state the editor shows.
template <typename Editor, typename Point>
QWidget* SamplePointEditor(CTalvaneMorvApp& app, const char* name, const TlvTypeMask& list) {
    if (!app.GetTagDatabaseDocument()) app.OpenDocumentFile(GetProgramFolder() + "/samples/rich.vnx");
    std::unique_ptr<TlvSelkinItem> item;
    app.IoUnitData().GetItemByName(item, TlvTalvaneString(name), list);
    auto* point = dynamic_cast<Point*>(item.get());
    // Null when no point of this name and class exists.
    if (point == nullptr) return nullptr;
    if constexpr (std::is_same_v<Point, TlvDigitalPoint>) {
        // Only digital points get a stored default state of 2, written back before the editor
        // opens, so the editor shows a stored state.
        point->SetDefaultState(2);
        app.IoUnitData().UpdateItem(point);
    }
    TlvPointDialogArgs args;
    args.isAdd = false;
    args.ioUnitId = point->GetIoUnitId();
    args.pointIndex = point->GetPointIndex();
    args.pointId = point->GetId();
    // The editors are opened in the module layout that the rich sample's first unit uses.
    args.modularLayout = true;
    return new Editor(app, args);
}

QWidget* DigitalPointEdit(CTalvaneMorvApp& app) {
    return SamplePointEditor<TlvDlgEditDigitalPoint, TlvDigitalPoint>(app, "Pump_Start", TlvModelMasks::kDigitalPoints);
}

QWidget* AnalogPointEdit(CTalvaneMorvApp& app) {
    return SamplePointEditor<TlvDlgEditAnalogPoint, TlvAnalogPoint>(app, "Tank_Temp", TlvModelMasks::kAnalogPoints);
}

QWidget* ScaleReadings(CTalvaneMorvApp& app) {
    TlvAnalogScaling& scaling = ScreenScaling();
    scaling.units = "psi";
    scaling.defaultUnits = "VDC";
    scaling.rangeMinimum = 0.0f;
    scaling.rangeMaximum = 5.0f;
    // Actual readings of 1 and 5 pair with scaled values of 0 and 150, within a range of 0 to 5.
    scaling.lowerActual = 1.0f;
    scaling.lowerScaled = 0.0f;
    scaling.upperActual = 5.0f;
    scaling.upperScaled = 150.0f;
    return new TlvDlgScaleAnalogReadings(app, scaling);
}

// The calibration dialog expanded on a simulated unit, with the values it read.
QWidget* CalibrateExpanded(CTalvaneMorvApp& app) {
    static devsim::DeviceSimulator device;
    if (!device.IsRunning()) {
        devsim::InstallPointBehaviour(device);
        // Record 1 × 64 + 2 = 66 lies under module 1, channel 2, the module and channel that the
        // target below names.
        devsim::PresetPointRecord(device, devsim::PointLayout::Points4096, 1 * 64 + 2,
                                  {.offset = -0.0125f, .gain = 1.0042f, .name = ""});
        if (!device.Start()) return new QDialog;
    }
    TlvCalibrationTarget target;
    target.pointName = "Tank_Temp";
    target.module = 1;
    target.channel = 2;
    target.host = "127.0.0.1";
    target.port = device.TcpPort();
    target.timeoutMs = 3000;
    auto* dialog = new TlvDlgCalibrate(app, target);
    dialog->show();
    // OnMore expands the dialog before the wait, so the read fills the expanded rows.
    dialog->OnMore();
    WaitWhile([dialog] { return dialog->IsBusy(); }, 10000);
    return dialog;
}

// Three simulated units on 127.0.0.2 .. 127.0.0.4 (one memory-map port, an FTP peer each); the
// dialog after "Save Files To Flash" on all three and "Read Filenames" on the first.
QWidget* MaintenanceDialog(CTalvaneMorvApp& app) {
    struct Unit {
        devsim::DeviceSimulator device;
        devsim::FtpPeer peer;
    };
    static QTemporaryDir folder;
    static std::vector<std::unique_ptr<Unit>> units;
    int port = 0;
    // Up to 8 attempts to start all three units on one shared port. Any failed start clears the
    // list and the next attempt tries a new port.
    for (int attempt = 0; attempt < 8 && units.size() < 3; ++attempt) {
        units.clear();
        port = testsupport::UnusedLoopbackPort();
        for (int i = 0; i < 3; ++i) {
            auto unit = std::make_unique<Unit>();
            devsim::SimulatorOptions options;
            // Each unit binds its own loopback address, so all three can share the same port
            // number.
            options.bindAddress = "127.0.0." + std::to_string(2 + i);
            options.tcpPort = options.udpPort = static_cast<std::uint16_t>(port);
            const std::string base = folder.path().toStdString() + "/unit" + std::to_string(i);
            std::filesystem::create_directories(base + "/ram");
            std::filesystem::create_directories(base + "/flash");
            if (!unit->device.Start(options) ||
                !unit->peer.Start(base + "/ram", base + "/flash", options.bindAddress)) {
                units.clear();
                break;
            }
            if (i == 0) {
                // Files in the first unit's RAM folder, for Read Filenames to list.
                for (const char* name : {"config.txt", "startup.ini", "trend.log"})
                    std::ofstream(base + "/ram/" + name) << "1234";
            }
            units.push_back(std::move(unit));
        }
    }
    // Each engine is pointed at the FTP peer of the unit whose address the request names. Other
    // addresses keep the ftpPort that CFileManagerSettings starts with.
    auto factory = [](const MaintenanceEngineRequest& request) -> std::unique_ptr<TlvTransferEngine> {
        CFileManagerSettings settings;
        settings.ui = request.ui;
        settings.question = request.question;
        for (std::size_t i = 0; i < units.size(); ++i)
            if (request.address == "127.0.0." + std::to_string(2 + i)) settings.ftpPort = units[i]->peer.Port();
        return std::make_unique<CFileManagerTransferEngine>(std::move(settings));
    };
    // The last two addresses have no simulator behind them.
    std::vector<std::string> addresses{"127.0.0.2", "127.0.0.3", "127.0.0.4", "10.20.0.17", "plant-gateway"};
    auto* dialog = new TlvDlgMaintainIOUnit(app, addresses, factory);
    dialog->show();
    QApplication::processEvents();
    auto waitIdle = [dialog] {
        QElapsedTimer timer;
        timer.start();
        // Waits while either polling or a job is running, sleeping 5 ms per pass, for at most 30
        // s.
        while ((dialog->IsPolling() || dialog->IsJobRunning()) && timer.elapsed() < 30000) {
            QApplication::processEvents(QEventLoop::AllEvents, 20);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    };
    auto select = [dialog](int count) {
        TlvListViewControl* list = dialog->AddressList();
        list->clearSelection();
        // Selects the rows whose first column is one of the first count unit addresses. For
        // example, a count of 1 selects only the first unit's row.
        for (int row = 0; row < list->GetRowCount(); ++row)
            for (int i = 0; i < count; ++i)
                if (list->GetCellText(row, 0) == QStringLiteral("127.0.0.%1").arg(2 + i))
                    list->selectionModel()->select(list->model()->index(row, 0),
                                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
    };
    static_cast<QLineEdit*>(FindControl(dialog, TlvDlgMaintainIOUnit::kPort))->setText(QString::number(port));
    waitIdle();  // the host name's sort key is looked up first
    // Save To Flash on all three units finishes before Read Filenames starts on the first.
    dialog->SelectCommand(MaintenanceCommand::kSaveToFlash);
    select(3);
    dialog->OnExecute();
    waitIdle();
    dialog->SelectCommand(MaintenanceCommand::kReadFilenames);
    select(1);
    dialog->OnExecute();
    waitIdle();
    return dialog;
}

// The parameter rows of "Install CA Root Certificate" and of "Install Firmware".
QWidget* MaintenanceCertificate(CTalvaneMorvApp& app) {
    // Only a command is selected and nothing is executed, so no engine factory is given.
    auto* dialog = new TlvDlgMaintainIOUnit(app, {"10.20.0.17"}, {});
    dialog->show();
    dialog->SelectCommand(MaintenanceCommand::kInstallCertificate);
    return dialog;
}

QWidget* MaintenanceFirmware(CTalvaneMorvApp& app) {
    auto* dialog = new TlvDlgMaintainIOUnit(app, {"10.20.0.17"}, {});
    dialog->show();
    dialog->SelectCommand(MaintenanceCommand::kInstallFirmware);
    return dialog;
}

// Waits (bounded) until the device-tool dialog's job has ended and its results are shown.
void WaitForDeviceJob(TlvDeviceToolDialog* dialog) {
    WaitWhile([dialog] { return dialog->IsJobRunning(); }, 15000);
}

// Five simulated units on 127.0.0.2 .. 127.0.0.6 found by a search (given as targets, so nothing
// is broadcast), sorted by address.
QWidget* FindDevices(CTalvaneMorvApp& app) {
    static std::vector<std::unique_ptr<devsim::DeviceSimulator>> units;
    int port = 0;
    for (int attempt = 0; attempt < 8 && units.size() < 5; ++attempt) {
        units.clear();
        // The port is one that is unused for datagrams, which the search uses.
        port = testsupport::UnusedLoopbackPort(SOCK_DGRAM);
        for (int i = 0; i < 5; ++i) {
            auto unit = std::make_unique<devsim::DeviceSimulator>();
            devsim::SimulatorOptions options;
            options.bindAddress = "127.0.0." + std::to_string(2 + i);
            options.tcpPort = options.udpPort = static_cast<std::uint16_t>(port);
            if (!unit->Start(options)) {
                units.clear();
                break;
            }
            // Each unit gets its own discovered-unit preset, so the five rows in the results
            // differ.
            devsim::PresetDiscoveredUnit(*unit, devsim::DiscoveredUnitNumber(i));
            units.push_back(std::move(unit));
        }
    }
    auto* dialog = new TlvDlgFindTalvaneDevices(app, false, nullptr, [] {
        auto locator = std::make_unique<TlvDeviceLocator>();
        std::vector<std::uint32_t> targets;
        // 0x7F000002 + i gives the five loopback addresses the units bind to, so the locator asks
        // each unit directly and nothing is broadcast.
        for (std::uint32_t i = 0; i < 5; ++i) targets.push_back(0x7F000002u + i);
        locator->SetTargets(targets);
        return locator;
    });
    dialog->show();
    QApplication::processEvents();
    SetEditText(dialog, TlvDlgFindTalvaneDevices::kPortId, std::to_string(port).c_str());
    SetEditText(dialog, TlvDlgFindTalvaneDevices::kTimeoutId, "500");
    dialog->OnFind();
    WaitForDeviceJob(dialog);
    // Sorting on column 1 puts the rows in address order, as the function comment states.
    dialog->OnSort(1);
    return dialog;
}

// The settings of a simulated unit read into the dialog.
QWidget* ChangeIpAfterRead(CTalvaneMorvApp& app) {
    static devsim::DeviceSimulator device;
    if (!device.IsRunning()) {
        // These values are set before the first start, so the read finds them.
        device.SetQuadlet(mmaddr::kEthernet1Mask, 0xFFFFFF00);
        device.SetQuadlet(mmaddr::kEthernet1Gateway, 0xC0A80101);
        device.SetQuadlet(mmaddr::kEthernet1Dns, 0xC0A80102);
        if (!device.Start()) return new QDialog;
    }
    auto* dialog = new TlvDlgChangeIPAddress(app);
    dialog->show();
    QApplication::processEvents();
    if (auto* current = dynamic_cast<TlvIpAddressEdit*>(FindControl(dialog, TlvDlgChangeIPAddress::kCurrentAddressId)))
        current->SetValue(0x7F000001);
    SetEditText(dialog, TlvDlgChangeIPAddress::kPortId, std::to_string(device.TcpPort()).c_str());
    SetEditText(dialog, TlvDlgChangeIPAddress::kTimeoutId, "3000");
    dialog->OnReadCurrentSettings();
    WaitForDeviceJob(dialog);
    // The new address is set after the read, so the read does not overwrite it.
    if (auto* address = dynamic_cast<TlvIpAddressEdit*>(FindControl(dialog, TlvDlgChangeIPAddress::kNewAddressId)))
        address->SetValue(0xC0A8010A);
    return dialog;
}

// Two units asking (one of them Mapped) and three mappings from a map file, served by a server
// on the loopback interface that nothing talks to.
QWidget* AssignIp(CTalvaneMorvApp& app) {
    // A static path. The file is rewritten on every call, and the dialog finds it through the
    // setting written below.
    static std::string mapPath = (std::filesystem::temp_directory_path() / "korelix-screens-MacToIP.map").string();
    std::ofstream(mapPath, std::ios::binary)
        << "mac=02-56-4E-00-00-01, addr=192.168.1.50, subnet=255.255.255.0, gateway=192.168.1.1, dns=192.168.1.2, "
           "hostname=\"pump-house\"\r\n"
           "mac=02-56-4E-00-00-07, addr=192.168.1.57, subnet=255.255.255.0, gateway=192.168.1.1, dns=0.0.0.0, "
           "hostname=\"\"\r\n"
           "mac=02-56-4E-00-00-09, addr=192.168.1.59, subnet=255.255.255.0, gateway=0.0.0.0, dns=0.0.0.0, "
           "hostname=\"tank-farm\"\r\n";
    app.GetSettings().WriteText(TlvDlgAssignIP::kSettingsGroup, TlvDlgAssignIP::kMapFileKey, mapPath);
    app.GetSettings().WriteText("Defaults", "Vendor MAC Prefix", "02-56-4E");
    TlvDlgAssignIP::Engine engine;
    // Only the loopback interface is offered to the dialog.
    engine.interfaces = [] {
        return std::vector<Ipv4InterfaceInfo>{{"lo", 1, CIpv4Address("127.0.0.1"), CIpv4Address("255.0.0.0"), {}, true}};
    };
    engine.makeServer = [](const std::string& name, TlvDhcpBootpServer::ReportCallback report) {
        TlvDhcpServerSettings settings;
        settings.interfaceName = name;
        settings.vendorMacPrefix = "02-56-4E";
        settings.serverPort = 0;
        return std::make_unique<TlvDhcpBootpServer>(std::move(report), settings);
    };
    // The probe returns a default result for any address, so no traffic is sent.
    engine.probe = [](std::uint32_t) { return platform::TlvAddressProbe::Result{}; };
    auto* dialog = new TlvDlgAssignIP(app, std::move(engine));
    dialog->show();
    QApplication::processEvents();
    const std::uint8_t macs[2][6] = {{0x02, 0x56, 0x4E, 0x00, 0x00, 0x01}, {0x02, 0x56, 0x4E, 0x00, 0x00, 0x04}};
    const char* names[2] = {"pump-7", "QXR-0004"};
    for (int i = 0; i < 2; ++i) {
        TlvDhcpUnitRecord record(macs[i]);
        record.protocol = kDhcpProtocolDhcp;
        record.state = kDhcpStateDiscovered;
        record.hostName = names[i];
        // The records go straight into the dialog as if the server had reported them.
        dialog->OnServerReport(record);
    }
    dialog->UnitsList()->selectRow(0);
    return dialog;
}

// Adding a mapping for a unit that asked, with its MAC picked from the choices.
QWidget* EditMacToIpMapping(CTalvaneMorvApp& app) {
    app.GetSettings().WriteText("Defaults", "Vendor MAC Prefix", "02-56-4E");
    MacToIpMapping mapping{"02-56-4E-00-00-04", "192.168.1.54", "255.255.255.0", "QXR-0004", "192.168.1.1", ""};
    // The MAC is one of the two choices offered, so the combo box shows it picked.
    return new TlvDlgEditMacToIpMapping(app, true, mapping, {"02-56-4E-00-00-04", "02-56-4E-00-00-05"});
}

// Unit ID 10, register 100 converted to its memory-map address.
QWidget* ModbusCalculator(CTalvaneMorvApp& app) {
    auto* dialog = new TlvDlgModbusCalculator(app);
    SetEditText(dialog, TlvDlgModbusCalculator::kUnitId, "10");
    SetEditText(dialog, TlvDlgModbusCalculator::kRegisterId, "100");
    // Converts once, so the capture shows the address.
    dialog->ConvertToAddress();
    return dialog;
}

// The two install choice dialogs as the commands show them.
QWidget* InstallSerialChoice(CTalvaneMorvApp& app) {
    // Static, so the dialog can write the user's choice through this pointer after return.
    static int choice = 0;
    return new TlvDlgInstallChoice(app, TlvDlgInstallChoice::kSerial, &choice);
}
QWidget* InstallEthernetChoice(CTalvaneMorvApp& app) {
    static int choice = 0;
    return new TlvDlgInstallChoice(app, TlvDlgInstallChoice::kEthernet, &choice);
}

// A scratch folder with a firmware image for the first serial model; the pages keep their
// settings file there.
const std::string& FirmwareScratch() {
    static std::string folder;
    // Created once per process. mkdtemp replaces the six X characters with a unique suffix in
    // place.
    if (folder.empty()) {
        std::string pattern = std::filesystem::temp_directory_path().string() + "/varnel-screens-XXXXXX";
        if (::mkdtemp(pattern.data())) folder = pattern;
        std::string image(40000, '\0');
        // Byte i is 7i + 3 cut to a char, so byte 2 holds 17.
        for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<char>(i * 7 + 3);
        image[1010] = 0;
        image[1011] = 99;
        std::ofstream(folder + "/QM157.bin", std::ios::binary) << image;
    }
    return folder;
}

TlvDlgInstallMaster* FirmwareHost(CTalvaneMorvApp& app, int mode) {
    auto* host = new TlvDlgInstallMaster(app, mode);
    host->Page()->SetSettingsPath(FirmwareScratch() + "/FirmwareInstallSettings.ini");
    // The short periods and polling settings keep the update inside RunFirmwareUpdate's 30 s
    // bound.
    host->Page()->SetPeriods(20, 20);
    host->Page()->SetInstallPolling(1, 2000);
    host->show();
    QApplication::processEvents();
    // The page's template decides whether the serial or the pass-through file edit receives the
    // image path.
    const bool serial = host->Page()->Spec().templateId == CDlgSerialDirect::kSpec.templateId;
    SetEditText(host, serial ? static_cast<int>(CDlgSerialDirect::kFileId) : static_cast<int>(CDlgEthernetPassthrough::kFileId),
                (FirmwareScratch() + "/QM157.bin").c_str());
    return host;
}

void RunFirmwareUpdate(TlvDlgInstallMaster* host) {
    host->Page()->OnStartUpdate();
    QElapsedTimer timer;
    timer.start();
    while (host->Page()->InProgress() && timer.elapsed() < 30000) QApplication::processEvents(QEventLoop::AllEvents, 20);
}

// The serial page after an update of a simulated unit on a pseudo-terminal (reached as COM1).
QWidget* FirmwareSerialPage(CTalvaneMorvApp& app) {
    static devsim::DeviceSimulator unit;
    static devsim::FirmwareTransferBehaviour block(unit);
    static devsim::SerialFrontEnd front(unit, 1);
    // Setup runs only while the front end has no COM port number, so the pseudo-terminal and its
    // link are created once.
    if (front.ComPortNumber() == 0) {
        block.Install();
        if (!front.StartPty()) return new QDialog;
        // Links the terminal as tty0 in the scratch folder. With the prefix set below, the dialog
        // reaches it as COM1, as the function comment says.
        std::filesystem::create_symlink(front.TerminalPath(), FirmwareScratch() + "/tty0");
    }
    app.DeviceAccess().serialDevicePrefix = FirmwareScratch() + "/tty";
    TlvDlgInstallMaster* host = FirmwareHost(app, TlvDlgInstallMaster::kModeSerial);
    SetEditText(host, CDlgSerialDirect::kAddressId, "1");
    RunFirmwareUpdate(host);
    return host;
}

// The pass-through page after updates of the two units on a simulated controller's line.
QWidget* FirmwarePassThroughPage(CTalvaneMorvApp& app) {
    static devsim::DeviceSimulator unit1, unit2;
    static devsim::FirmwareTransferBehaviour block1(unit1), block2(unit2);
    static devsim::SerialFrontEnd front1(unit1, 1), front2(unit2, 2);
    static devsim::PassThroughController controller(front1);
    if (!controller.Controller().IsRunning()) {
        block1.Install();
        block2.Install();
        // The second unit's front end joins the controller's line before the controller starts.
        controller.AddSerialDevice(front2);
        if (!controller.Start()) return new QDialog;
    }
    TlvDlgInstallMaster* host = FirmwareHost(app, TlvDlgInstallMaster::kModePassThrough);
    SetEditText(host, CDlgEthernetPassthrough::kHostId, "127.0.0.1");
    SetEditText(host, CDlgEthernetPassthrough::kPortId, std::to_string(controller.TcpPort()).c_str());
    // Both serial addresses, so the update runs on both units in turn.
    SetEditText(host, CDlgEthernetPassthrough::kAddressesId, "1,2");
    RunFirmwareUpdate(host);
    return host;
}

// Import/Copy after the image of a simulated unit was read; a second unit chosen to send it to.
QWidget* ImportCopyAfterRead(CTalvaneMorvApp& app) {
    static devsim::DeviceSimulator unit;
    if (!unit.IsRunning()) {
        if (!unit.Start()) return new QDialog;
        std::vector<std::uint8_t> settings(600);
        // Byte i is 11i cut to 8 bits, so byte 3 holds 33.
        for (std::size_t i = 0; i < settings.size(); ++i) settings[i] = static_cast<std::uint8_t>(i * 11);
        imagetest::StoreImage(unit, {{0xF0C00000, settings}, {0xF0350000, {0, 0, 0x27, 0x10}}});
    }
    TlvDeviceList& list = app.DeviceList();
    const auto tank = std::make_shared<TlvEthernetConnection>("Tank Farm 1", 1000, "127.0.0.1", unit.TcpPort());
    for (const char* name : {"Pump House", "Spare Rack"})
        list.AddDevice(std::make_shared<TlvEthernetConnection>(name, 1000, "10.0.0.20", 2001));
    list.AddDevice(tank);
    // The simulated unit is the current device, so the read goes to it.
    list.SetCurrentDevice(tank);
    auto* dialog = new TlvDlgIoUnitImportCopy(app, 0);
    dialog->show();
    QApplication::processEvents();
    auto* destination = static_cast<QComboBox*>(FindControl(dialog, TlvDlgIoUnitImportCopy::kDestinationCombo));
    // Emitted by hand, since activated fires only on user interaction, so the dialog takes Spare
    // Rack as the destination.
    Q_EMIT destination->activated(destination->findText(QStringLiteral("Spare Rack")));
    dialog->OnRead();
    QElapsedTimer timer;
    timer.start();
    while (dialog->IsBusy() && timer.elapsed() < 30000) QApplication::processEvents(QEventLoop::AllEvents, 20);
    return dialog;
}

// Screens are made and captured in table order, and each name becomes the file name of its
// capture.
const struct {
    const char* name;
    ScreenMaker make;
} kScreens[] = {
    {"main-window", MainWindow},
    {"tag-database", TagDatabase},
    {"report-window", ReportWindow},
    {"report-list", ReportList},
    {"send-dialog", SendDialog},
    {"name-value-list", NameValueList},
    {"inspect-window", InspectWindow},
    {"inspect-raw-browser", InspectRawBrowser},
    {"inspect-high-density", InspectHighDensity},
    {"device-connection-editor", DeviceConnectionEditor},
    {"delete-device", DeleteDevice},
    {"custom-inspect-pane", CustomInspectPane},
    {"analog-point-pane", AnalogPointPane},
    {"analog-point-write-area", AnalogPointWriteArea},
    {"digital-point-pane", DigitalPointPane},
    {"point-config-pane", PointConfigPane},
    {"unit-list", UnitList},
    {"unit-editor-ethernet", UnitEditorEthernet},
    {"unit-editor-passthrough", UnitEditorPassThrough},
    {"ip-address-add", AddressAdd},
    {"ip-address-edit", AddressEdit},
    {"status-write-pane", StatusWritePane},
    {"status-write-configuration", StatusWriteConfiguration},
    {"ethernet-link-pane", EthernetLinkPane},
    {"pid-loop-pane", PidLoopPane},
    {"event-message-pane", EventMessagePane},
    {"email-pane", EmailPane},
    {"snmp-pane", SnmpPane},
    {"streaming-pane", StreamingPane},
    {"serial-module-pane", SerialModulePane},
    {"ppp-pane", PppPane},
    {"ppp-status-pane", PppStatusPane},
    {"ppp-configuration", PppConfiguration},
    {"email-configuration", EmailConfiguration},
    {"gsm-communication-pane", [](CTalvaneMorvApp& app) { return InspectPane(app, 41350); }},
    // Connection 3 (number 2), on GPRS.
    {"bearer-connection-pane", [](CTalvaneMorvApp& app) { return IndexedPane(app, 41351, 2); }},
    {"brevant-pane", [](CTalvaneMorvApp& app) { return InspectPane(app, 32821); }},
    {"comm-port-control-pane", [](CTalvaneMorvApp& app) { return InspectPane(app, 41348); }},
    {"snmp-configuration", SnmpConfiguration},
    {"streaming-configuration", StreamingConfiguration},
    {"alarm-events-pane", [](CTalvaneMorvApp& app) { return IndexedPane(app, 41333, 3); }},
    {"digital-events-old-pane", [](CTalvaneMorvApp& app) { return IndexedPane(app, 41332, 2); }},
    {"timers-pane", [](CTalvaneMorvApp& app) { return IndexedPane(app, 41343, 3); }},
    {"event-messages-list", EventMessagesList},
    {"event-message-editor", EventMessageEditor},
    {"serial-events-configuration",
     [](CTalvaneMorvApp& app) {
         // Stores serial event 3 with the pattern and result texts, and opens its page.
         return PortEventsConfiguration<TlvDlgConfigureSerialEvents, TlvSerialEvent>(app, 3, "ALARM*", "ACK");
     }},
    {"wiegand-events-configuration",
     [](CTalvaneMorvApp& app) {
         return PortEventsConfiguration<TlvDlgConfigureWiegandEvents, TlvWiegandEvent>(app, 5, "12345*", "DOOR OPEN");
     }},
    {"event-reaction-editor", EventReactionEditor},
    {"event-reaction-masks", EventReactionMasks},
    {"momo-dialog", MaskDialog},
    {"scratchpad-integers-pane", ScratchPadIntegersPane},
    {"scratchpad-floats-pane", ScratchPadFloatsPane},
    {"scratchpad-64bit-pane", ScratchPad64BitPane},
    {"scratchpad-bits-pane", ScratchPadBitsPane},
    {"scratchpad-strings-configuration", ScratchPadStringsConfiguration},
    {"network-security-pane", [](CTalvaneMorvApp& app) { return InspectPane(app, 41336); }},
    {"modbus-configuration", ModbusConfiguration},
    {"dns-resolver-pane", [](CTalvaneMorvApp& app) { return InspectPane(app, 41380); }},
    {"wifi-pane", [](CTalvaneMorvApp& app) { return InspectPane(app, 41375); }},
    {"wifi-configuration", WifiConfiguration},
    {"wireless-legacy-pane", [](CTalvaneMorvApp& app) { return InspectPane(app, inspect_commands::kWirelessLegacy); }},
    {"date-time-pane", [](CTalvaneMorvApp& app) { return InspectPane(app, 41337); }},
    {"memory-map-tags", MemMapTags},
    {"memory-map-tag-editor", MemMapTagEditor},
    // The demo unit keeps the module-slot modules on positions 8 (CAN) to 12 (PID).
    {"can-modules-pane", [](CTalvaneMorvApp& app) { return IndexedPane(app, 41379, 8); }},
    {"can-modules-configuration", CanModulesConfiguration},
    {"serial-modules", SerialModulesConfiguration},
    {"hart-modules-pane", [](CTalvaneMorvApp& app) { return IndexedPane(app, 41381, 9); }},
    {"motion-modules-pane", [](CTalvaneMorvApp& app) { return IndexedPane(app, 41355, 10); }},
    {"profibus-modules-pane", [](CTalvaneMorvApp& app) { return IndexedPane(app, 41354, 11); }},
    {"pid-module-pane", [](CTalvaneMorvApp& app) { return IndexedPane(app, 41330, 12); }},
    // The SSI module on position 7 (with its clock and delay figures), the Wiegand module on 14.
    {"ssi-pane", [](CTalvaneMorvApp& app) { return IndexedPane(app, 41378, 7); }},
    {"wiegand-pane", [](CTalvaneMorvApp& app) { return IndexedPane(app, 41321, 14); }},
    {"data-logging-pane", [](CTalvaneMorvApp& app) { return IndexedPane(app, 41325, 0); }},
    {"connect-to-unit", ConnectToUnit},
    {"digital-point-pulse-train", DigitalPointEditor},
    {"analog-point-custom-scaling", AnalogPointEditor},
    {"digital-point-edit", DigitalPointEdit},
    {"analog-point-edit", AnalogPointEdit},
    {"scale-analog-readings", ScaleReadings},
    {"calibrate-expanded", CalibrateExpanded},
    {"maintenance-dialog", MaintenanceDialog},
    {"maintenance-firmware", MaintenanceFirmware},
    {"maintenance-certificate", MaintenanceCertificate},
    {"event-reaction-list", EventReactionList},
    {"event-reaction-groups", EventReactionGroups},
    {"wireless-status-pane", [](CTalvaneMorvApp& app) { return InspectPane(app, 41376); }},
    {"sim-security-pane",
     [](CTalvaneMorvApp& app) {
         // Pane of this command, with row 6 of its command list selected.
         auto* window = static_cast<TlvDlgInspectMemMap*>(InspectPane(app, 41352));
         if (auto* pane = dynamic_cast<TlvDlgInspectNokiaTerminalSimSecurity*>(window->CurrentPane()))
             pane->CommandList()->setCurrentRow(6);  // both code lines
         return static_cast<QWidget*>(window);
     }},
    {"find-devices", FindDevices},
    {"change-ip-settings", ChangeIpAfterRead},
    {"assign-ip-address", AssignIp},
    {"mac-to-ip-mapping", EditMacToIpMapping},
    {"modbus-calculator", ModbusCalculator},
    {"pid-loop-list", PidLoopList},
    {"pid-loop-editor", PidLoopEditor},
    {"point-list-form", PointListForm},
    {"point-tree-form", PointTreeForm},
    {"add-module", AddModule},
    {"move-point", MovePoint},
    {"install-serial-choice", InstallSerialChoice},
    {"install-ethernet-choice", InstallEthernetChoice},
    {"firmware-serial-page", FirmwareSerialPage},
    {"firmware-passthrough-page", FirmwarePassThroughPage},
    {"import-copy-after-read", ImportCopyAfterRead},
};

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    // Without an output folder, prints usage and exits with 2.
    if (argc < 2) {
        std::fprintf(stderr, "usage: korelix-screens OUTPUT-FOLDER [SCREEN...]\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QStringList wanted;
    for (int i = 2; i < argc; ++i) wanted << QString::fromLocal8Bit(argv[i]);

    // Offline services and recording UI hooks. The hooks collect any messages the app shows, which
    // the failure path below prints.
    testsupport::OfflineAppServices offline;
    testsupport::RecordingUiHooks ui;
    const AppServices services = offline.For(ui);
    CTalvaneMorvApp app(services);
    // Every dialog registration happens before InitInstance and before any screen opens its
    // dialogs.
    RegisterInspectDialogs(app);
    RegisterScratchPadDialogs(app);
    RegisterNetworkServiceDialogs(app);
    RegisterSerialPortDialogs(app);
    RegisterPointDialogs(app);
    RegisterUnitDialogs(app);
    RegisterIndexedEventDialogs(app);
    RegisterModuleSlotDialogs(app);
    // Starts without the splash screen.
    if (!app.InitInstance(CTalvaneMorvApp::ParseCommandLine({QStringLiteral("--nosplash")}))) {
        for (const auto& message : ui.shown) std::fprintf(stderr, "%s\n", message.text.c_str());
        return 1;
    }
    int written = 0;
    for (const auto& screen : kScreens) {
        // With no names given, every screen is captured. Otherwise only the screens named are
        // captured.
        if (!wanted.isEmpty() && !wanted.contains(QLatin1String(screen.name))) continue;
        QWidget* widget = screen.make(app);
        widget->show();
        // Events are processed once so the widget is laid out and painted before grab.
        QApplication::processEvents();
        const QString path = folder + QLatin1Char('/') + QLatin1String(screen.name) + QStringLiteral(".png");
        // A capture that cannot be written stops the run at once with exit code 1.
        if (!widget->grab().save(path)) {
            std::fprintf(stderr, "could not write %s\n", qPrintable(path));
            return 1;
        }
        std::printf("%s\n", qPrintable(path));
        ++written;
        // The main window is kept for later screens, and every other widget is deleted after its
        // capture.
        if (widget != app.GetMainWindow()) delete widget;
    }
    app.ExitInstance();
    // Exits with 1 when no screen was written, for example when no given name matches.
    return written > 0 ? 0 : 1;
}
