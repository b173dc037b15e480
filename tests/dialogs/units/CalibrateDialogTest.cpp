/*
 * Tests the analog-input calibration dialog against a device simulator that listens on loopback
 * TCP. The fixture starts the simulator and presets the record of module 2, point 3 with offset
 * -0.5, gain 1.25 and upper scaled units 10, and its analog value with 4.0. The tests cover the
 * automatic calculation request, the More/Less manual part, and refusals and write errors on
 * manual values. They also cover a request the device holds back, and how a stored serial
 * connection becomes the target's route. Dialog work finishes asynchronously, so each test clicks,
 * then waits with WaitIdle until IsBusy clears before it checks messages or the device log.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <thread>

#include "app/ShellDialogs.h"
#include "controls/ControlIds.h"
#include "dialogs/DialogTestFixture.h"
#include "dialogs/units/PointDialogsRegistration.h"
#include "dialogs/units/TlvDlgCalibrate.h"
#include "sim/DeviceSimulator.h"
#include "sim/PointBehaviour.h"
#include "support/UnusedLoopbackPort.h"

namespace {

using namespace dialogtest;
using Dlg = TlvDlgCalibrate;

class Calibrate : public DialogFixture {
protected:
    // The point behaviour must be installed and the device started before the presets are written.
    // ASSERT_TRUE stops the test with the simulator's error text if it cannot start.
    void SetUp() override {
        DialogFixture::SetUp();
        devsim::InstallPointBehaviour(device);
        ASSERT_TRUE(device.Start()) << device.ErrorText();
        devsim::PresetPointRecord(device, devsim::PointLayout::Points4096, kPoint,
                                  {.offset = -0.5f, .gain = 1.25f, .upperScaledUnits = 10.0f, .name = ""});
        devsim::PresetAnalogValues(device, devsim::PointLayout::Points4096, kPoint, 4.0f, 0, 0, 0);
    }
    // A port of -1 means the simulator's own port. Any other port, such as an unused loopback
    // port, sends the dialog where nothing listens. The 2000 ms timeout bounds how long such a
    // connect takes.
    TlvCalibrationTarget Target(int port = -1) const {
        TlvCalibrationTarget target;
        target.pointName = "Temp";
        target.module = 2;
        target.channel = 3;
        target.host = "127.0.0.1";
        target.port = port < 0 ? device.TcpPort() : port;
        target.timeoutMs = 2000;
        return target;
    }
    static QString Text(QWidget* dialog, int id) { return static_cast<QLineEdit*>(FindControl(dialog, id))->text(); }
    static QAbstractButton* Button(QWidget* dialog, int id) {
        return static_cast<QAbstractButton*>(FindControl(dialog, id));
    }
    // Polls for up to 10 s while Qt events keep being processed, so the dialog can receive its
    // completion. It returns false on timeout, which the ASSERTs turn into a failure.
    static bool WaitIdle(Dlg& dialog) {
        return QTest::qWaitFor([&] { return !dialog.IsBusy(); }, 10000);
    }
    // Counts read requests whose start address equals the given one exactly. Each bool comparison
    // adds 0 or 1.
    std::size_t ReadsOf(std::uint32_t address) const {
        std::size_t n = 0;
        for (const auto& r : device.Log()) n += r.kind == devsim::RequestKind::Read && r.address == address;
        return n;
    }

    // Flat index of module 2, point 3 at 64 points per module: 2 * 64 + 3 = 131. It matches the
    // module and channel in Target.
    static constexpr int kPoint = 2 * 64 + 3;
    devsim::DeviceSimulator device;
};

// Gain is chosen before Set, so exactly one read goes to 0xF01C0004 + 8 * 131 = 0xF01C041C. The
// message carries the gain the simulator derives from gain 1.25, upper scaled units 10 and input
// 4.0.
TEST_F(Calibrate, OpensOnTheAutomaticPartAndCalculatesTheChosenValue) {
    Dlg dialog(App(), Target());
    EXPECT_EQ(dialog.windowTitle(), "Calibrate Analog Input - Temp (Module 2, Point 3)");
    EXPECT_TRUE(FindControl(&dialog, Dlg::kManualGroup)->isHidden());
    EXPECT_TRUE(Button(&dialog, Dlg::kOffsetRadio)->isChecked());
    EXPECT_EQ(Button(&dialog, Dlg::kSet)->text(), "&Set Offset");
    EXPECT_EQ(Button(&dialog, Dlg::kMore)->text(), "More >>");
    EXPECT_TRUE(static_cast<QPushButton*>(Button(&dialog, Dlg::kSet))->isDefault());

    Button(&dialog, Dlg::kGainRadio)->click();
    EXPECT_EQ(Button(&dialog, Dlg::kSet)->text(), "&Set Gain");
    Button(&dialog, Dlg::kSet)->click();
    ASSERT_TRUE(WaitIdle(dialog));
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0], "Calculation of Gain complete (" + std::to_string(devsim::CalculatedGain(1.25f, 10.0f, 4.0f)) +
                                 ") for module 2, point 3");
    EXPECT_EQ(ReadsOf(0xF01C0004 + 8 * kPoint), 1u);
    // The value the device calculated is not taken into the dialog.
    EXPECT_FLOAT_EQ(dialog.Gain(), 1.0f);
}

// The first case reaches the simulator: no message, and the edits show the preset -0.5 and 1.25.
// The second case targets an unused port: one "Could not connect" message, and the edits fall back
// to 0 and 1. ui.shown is cleared per case so Messages() holds only that case's output.
TEST_F(Calibrate, MoreShowsTheManualPartWithTheDevicesValuesOrTheFailure) {
    struct Case {
        int port;
        const char* message;
        const char* offset;
        const char* gain;
    } cases[] = {{-1, nullptr, "-0.5", "1.25"},
                 {testsupport::UnusedLoopbackPort(), "Could not connect to 127.0.0.1", "0", "1"}};
    for (const Case& c : cases) {
        ui.shown.clear();
        Dlg dialog(App(), Target(c.port));
        Button(&dialog, Dlg::kMore)->click();
        EXPECT_FALSE(FindControl(&dialog, Dlg::kManualGroup)->isHidden());
        EXPECT_EQ(Button(&dialog, Dlg::kMore)->text(), "<< Less");
        EXPECT_FALSE(Button(&dialog, Dlg::kSet)->isEnabled());  // busy
        ASSERT_TRUE(WaitIdle(dialog));
        EXPECT_TRUE(Button(&dialog, Dlg::kSet)->isEnabled());
        EXPECT_EQ(Messages(), c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{});
        EXPECT_EQ(Text(&dialog, Dlg::kOffsetEdit), c.offset);
        EXPECT_EQ(Text(&dialog, Dlg::kGainEdit), c.gain);
        // In the manual part the offset radio is disabled while its edit is enabled, so the
        // focused edit decides what Set sets.
        EXPECT_FALSE(FindControl(&dialog, Dlg::kOffsetRadio)->isEnabled());
        EXPECT_TRUE(FindControl(&dialog, Dlg::kOffsetEdit)->isEnabled());
        Button(&dialog, Dlg::kMore)->click();
        EXPECT_TRUE(FindControl(&dialog, Dlg::kManualGroup)->isHidden());
    }
}

// Moving focus to the gain edit switches Set to gain and Selection to 1. The offset typed as "5"
// was never set, so it returns to the device's -0.5.
TEST_F(Calibrate, ManualValuesFollowTheFocusAndRefusalsSendNothing) {
    Dlg dialog(App(), Target());
    Button(&dialog, Dlg::kMore)->click();
    ASSERT_TRUE(WaitIdle(dialog));
    static_cast<QLineEdit*>(FindControl(&dialog, Dlg::kOffsetEdit))->setText("5");
    dialog.OnControlFocus(Dlg::kGainEdit);
    EXPECT_EQ(Button(&dialog, Dlg::kSet)->text(), "&Set Gain");
    EXPECT_EQ(dialog.Selection(), 1);
    EXPECT_EQ(Text(&dialog, Dlg::kOffsetEdit), "-0.5");  // not set: discarded

    static_cast<QLineEdit*>(FindControl(&dialog, Dlg::kGainEdit))->setText("abc");
    const std::size_t before = device.Log().size();
    // "abc" is refused before any request: the device log keeps its size and one message is shown.
    Button(&dialog, Dlg::kSet)->click();
    EXPECT_FALSE(dialog.IsBusy());
    EXPECT_EQ(device.Log().size(), before);
    ASSERT_EQ(Messages().size(), 1u);

    // A device without the area reports its code.
    const std::uint32_t record = devsim::PointRecordAddress(devsim::PointLayout::Points4096, kPoint);
    // record + 191 covers the 192 bytes from the record's start. The gain write therefore fails
    // with the unsupported-area code, and the message quotes that code.
    device.SetWriteRcode(record, record + 191, devsim::kRcodeUnsupportedArea);
    static_cast<QLineEdit*>(FindControl(&dialog, Dlg::kGainEdit))->setText("3");
    Button(&dialog, Dlg::kSet)->click();
    ASSERT_TRUE(WaitIdle(dialog));
    EXPECT_EQ(Messages().back(), "An error occurred setting the Gain - 0xE005");

    device.ClearRcodes();
    dialog.OnControlFocus(Dlg::kOffsetEdit);
    static_cast<QLineEdit*>(FindControl(&dialog, Dlg::kOffsetEdit))->setText("0.75");
    Button(&dialog, Dlg::kSet)->click();
    ASSERT_TRUE(WaitIdle(dialog));
    EXPECT_EQ(Messages().back(), "Offset (0.750000) set for module 2, point 3");
    // The offset of 0.75 reads back as a float at record + 0x0C.
    EXPECT_FLOAT_EQ(device.GetFloat(record + 0x0C), 0.75f);
}

TEST_F(Calibrate, ASlowDeviceLeavesTheWindowRunningAndClosingWaitsForTheRequest) {
    // The device holds its answer to the calculation until the test lets it go (the simulator
    // stays locked meanwhile, so the test asks it nothing until then).
    std::atomic<bool> asked{false};
    std::atomic<bool> answer{false};
    // The hook sleeps in 5 ms steps, at most 2000 of them (about 10 s), until answer is set, then
    // returns 0. The address range covers the calculation read.
    device.BeforeRead(0xF01C0000, 0xF01C7FFF, [&](devsim::DeviceSimulator&, const devsim::HookCall&) {
        asked = true;
        for (int i = 0; i < 2000 && !answer; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return std::uint8_t{0};
    });
    Dlg dialog(App(), Target());
    dialog.show();
    // A 20 ms timer counts ticks. Three ticks while the request is held show the GUI event loop is
    // not blocked by it.
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(20);
    Button(&dialog, Dlg::kSet)->click();
    ASSERT_TRUE(dialog.IsBusy());
    EXPECT_EQ(dialog.cursor().shape(), Qt::BusyCursor);
    ASSERT_TRUE(QTest::qWaitFor([&] { return asked.load(); }, 5000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return ticks >= 3; }, 5000));  // the GUI thread keeps running
    // Neither OnSet nor OnMore starts anything while busy, and IsManual stays false. The reject is
    // deferred: the dialog stays visible until the request ends. Then it hides with Rejected, no
    // message is shown, and the log holds exactly one read at 0xF01C0000 + 8 * 131 = 0xF01C0418.
    dialog.OnSet();  // refused while the first runs
    dialog.OnMore();
    EXPECT_FALSE(dialog.IsManual());
    dialog.reject();  // closing during the request
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(dialog.IsBusy());
    answer = true;
    ASSERT_TRUE(WaitIdle(dialog));
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(ReadsOf(0xF01C0000 + 8 * kPoint), 1u);
}

// With no stored connection for "Rack", the target has no route and its place text is the host.
// Once a serial connection named "Rack" is stored, the route holds a SerialRoute and the place
// text becomes the unit name.
TEST_F(Calibrate, TheUnitsStoredConnectionIsTheRoad) {
    TlvCalibrationTarget plain = MakeCalibrationTarget(App().Store(), App().DeviceAccess(), "Rack", "P", 1, 2,
                                                       "10.0.0.9", 2001, 10000);
    EXPECT_FALSE(plain.route);
    EXPECT_EQ(plain.PlaceText(), "10.0.0.9");
    AddConnection(std::make_unique<TlvSerialConnection>("Rack", 1000, 3, 2, 115200));
    const TlvCalibrationTarget serial = MakeCalibrationTarget(App().Store(), App().DeviceAccess(), "Rack", "P", 1, 2,
                                                              "10.0.0.9", 2001, 10000);
    ASSERT_TRUE(serial.route);
    EXPECT_TRUE(std::holds_alternative<SerialRoute>(*serial.route));
    EXPECT_EQ(serial.PlaceText(), "Rack");

    // The tree's command hands over the unit, whose connection the dialog then uses.
    RegisterPointDialogs(App());
    bool opened = false;
    // The handler checks the title and then rejects, so RunModal must return kCancel. opened
    // confirms the registered calibrate dialog was built for P, module 1, point 2.
    WhenModal([&](QWidget* modal) {
        opened = modal->windowTitle() == "Calibrate Analog Input - P (Module 1, Point 2)";
        static_cast<QDialog*>(modal)->reject();
    });
    EXPECT_EQ(App().Dialogs().RunModal(shell_dialogs::kCalibrateDialog, {"P", 1, 2, "10.0.0.9", 2001, 10000, 1}),
              DialogRegistry::kCancel);
    EXPECT_TRUE(opened);
}

}  // namespace
