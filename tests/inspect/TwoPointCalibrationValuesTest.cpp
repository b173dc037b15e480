// The two-point calibration of the analog point pane sends only a gain and offset calculated
// from the values on show, to the point the device's layout places them at: a changed expected
// value or reading takes the calculation back, and a layout probe without an answer sends
// nothing.

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>

#include "inspect/PointPanesRegistration.h"
#include "inspect/TlvDlgInspectAnalogPoint.h"
#include "memmap/client/TlvFrellIoMemMap4096.h"
#include "sim/PointBehaviour.h"
#include "support/EventLoopWait.h"
#include "tests/inspect/InspectTestSupport.h"
#include "tests/inspect/PointPaneTestSupport.h"

namespace {

using devsim::PointLayout;

// Window command that opens the analog point pane on the selected module and point.
constexpr int kAnalogPointCommand = 41308;

// A simulator with point behaviour in the 4096-point layout, where module 0 is an analog input
// whose point 0 has gain 2 and offset 0.5, and the analog point pane opened on that point with a
// recording clock.
class TwoPointCalibrationValuesTest : public inspecttest::InspectFixture {
protected:
    void SetUp() override {
        InspectFixture::SetUp();
        ASSERT_TRUE(device.Start()) << device.ErrorText();
        devsim::InstallPointBehaviour(device);
        UseEthernet("sim", "127.0.0.1", device.TcpPort(), 1000);
        App();
        RegisterPointPanes(*app);
        // An analog input on a 4-channel module, gain 2, offset 0.5, reading 2 (actual 0.5).
        devsim::SetPointLayout(device, PointLayout::Points4096);
        devsim::PresetModuleType(device, PointLayout::Points4096, 0, 0x41);
        devsim::PresetPointRecord(device, PointLayout::Points4096, 0,
                                  {0x41, 0x0C, 0, 0.5f, 2.0f, 10.0f, -10.0f, 0, 0, 0, "Level"});
        devsim::PresetAnalogValues(device, PointLayout::Points4096, 0, 2.0f, 100.0f, 1.0f, 9.0f, 77);
        window = OpenWindow(false);
        window->SetSelectedModule(0);
        window->SetSelectedPoint(0);
        window->OnCommand(kAnalogPointCommand);
        pane = dynamic_cast<TlvDlgInspectAnalogPoint*>(window->CurrentPane());
        ASSERT_NE(nullptr, pane);
        pane->SetClock(&clock);
        Settle();
    }
    void TearDown() override {
        delete window;
        InspectFixture::TearDown();
    }
    void Settle() {
        // The second wait, after pending events are handled, covers a job that those events start
        // once the first job ends.
        EXPECT_EVENTUALLY(!window->IsDeviceJobRunning(), 10000);
        QCoreApplication::processEvents();
        EXPECT_EVENTUALLY(!window->IsDeviceJobRunning(), 10000);
    }
    void Click(int id) {
        qobject_cast<QPushButton*>(FindControl(window, id))->click();
        Settle();
    }
    bool Enabled(int id) const { return FindControl(window, id)->isEnabled(); }
    QString Text(int id) const {
        QWidget* w = FindControl(window, id);
        if (auto* edit = qobject_cast<QLineEdit*>(w)) return edit->text();
        if (auto* label = qobject_cast<QLabel*>(w)) return label->text();
        return {};
    }
    void Enter(int id, const QString& text) {
        auto* edit = qobject_cast<QLineEdit*>(FindControl(window, id));
        edit->clear();
        QTest::keyClicks(edit, text);
        // Typing alone does not finish the edit, so the pane sees the new value only when
        // editingFinished is sent.
        Q_EMIT edit->editingFinished();
    }
    // Both readings taken and the gain and offset calculated: 50 and -0.5.
    void Calculated() {
        Click(10419);
        device.SetFloat(0xF0260000, 2.0f);  // actual = 2 / 2 - 0.5 = 0.5
        Enter(10405, QStringLiteral("0"));
        Click(10408);
        Enter(10410, QStringLiteral("100"));
        device.SetFloat(0xF0260000, 6.0f);  // actual = 6 / 2 - 0.5 = 2.5
        Click(10412);
        Click(10418);
        // Expected 0 at actual 0.5 and expected 100 at actual 2.5 give gain (100 - 0) / (2.5 -
        // 0.5) = 50, shown with six decimals, and offset 0 / 50 - 0.5 = -0.5.
        ASSERT_EQ("50.000000", Text(10415));
        // Sending is allowed only once the gain and offset are calculated.
        ASSERT_TRUE(Enabled(8087));
    }
    std::size_t Writes() const {
        std::size_t n = 0;
        for (const auto& r : device.Log()) n += r.kind == devsim::RequestKind::Write ? 1 : 0;
        return n;
    }

    devsim::DeviceSimulator device;
    // Records the pane's pauses against the device's requests.
    pointtest::RecordingClock clock{device};
    TlvDlgInspectAnalogPoint* pane = nullptr;
    TlvDlgInspectMemMap* window = nullptr;
};

TEST_F(TwoPointCalibrationValuesTest, AChangedExpectedValueOrReadingTakesTheCalculationBack) {
    struct Case {
        const char* change;
        std::function<void()> make;
    };
    // Each case changes one input after a fresh calculation. Clicking the high-reading button
    // again counts as a change even though the device still reads 6.
    const Case cases[] = {
        {"the low expected value", [this] { Enter(10405, QStringLiteral("1")); }},
        {"the high expected value", [this] { Enter(10410, QStringLiteral("90")); }},
        {"the high reading", [this] { Click(10412); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        Calculated();
        c.make();
        // Both calculated fields are empty and the send button is disabled, so no stale values can
        // be sent.
        EXPECT_TRUE(Text(10415).isEmpty());
        EXPECT_TRUE(Text(10417).isEmpty());
        EXPECT_FALSE(Enabled(8087));
        Click(10420);
    }
}

TEST_F(TwoPointCalibrationValuesTest, AnUnansweredLayoutProbeSendsNothing) {
    Calculated();
    // Reads of the four bytes at the layout probe get no reply.
    devsim::FaultRule lost;
    lost.kind = devsim::FaultKind::NoReply;
    lost.onlyKind = devsim::RequestKind::Read;
    lost.first = TlvFrellIoMemMap4096::kAnalogProbe;
    lost.last = lost.first + 3;
    device.AddFault(lost);
    device.ClearLog();
    Click(8087);
    EXPECT_EQ("Values not sent successfully.", Text(8088));
    // No write at all: point 0's offset and gain keep their preset 0.5 and 2.
    EXPECT_EQ(0u, Writes());
    EXPECT_EQ(0.5f, device.GetFloat(0xF010000C));
    EXPECT_EQ(2.0f, device.GetFloat(0xF0100010));
}

}  // namespace
