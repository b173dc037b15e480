// The analog and digital point panes in the Inspect window, against the device simulator with
// its point behaviour: what each pane shows and enables after a read, its writes and commands
// with the wait before the read-back, and the two-point calibration.

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>

#include "controls/TlvHorizontalListControl.h"
#include "controls/TlvModuleListControl.h"
#include "controls/TlvPointListControl.h"
#include "inspect/PointPanesRegistration.h"
#include "inspect/PointPaneSupport.h"
#include "inspect/TlvDlgInspectAnalogPoint.h"
#include "inspect/TlvDlgInspectDigitalPoint.h"
#include "inspect/TlvDlgInspectPointConfig.h"
#include "definitions/ModuleRangeTables.h"
#include "sim/PointBehaviour.h"
#include "support/EventLoopWait.h"
#include "support/ListCellInput.h"
#include "tests/inspect/InspectTestSupport.h"
#include "tests/inspect/PointPaneTestSupport.h"

namespace {

using devsim::PointLayout;
using inspecttest::InspectFixture;

// Command ids passed to the window's OnCommand to open each pane; Open casts the resulting current
// pane to the type the test names, so a mismatched id shows up as a null pane and a failed
// expectation.
constexpr int kAnalogPointCommand = 41308;
constexpr int kDigitalPointCommand = 41304;
constexpr int kPointConfigCommand = 7712;

// Each test gets a freshly started simulator with point behaviour, with the app connected to its
// TCP port and the point panes registered; a test then opens one pane through Open and drives it
// by control id.
class PointPanesTest : public InspectFixture {
protected:
    // The simulator is started before its port is read for UseEthernet, and App() runs before
    // RegisterPointPanes uses *app.
    void SetUp() override {
        InspectFixture::SetUp();
        // A fatal assertion here stops the test when the simulator cannot start, reporting its
        // error text.
        ASSERT_TRUE(device.Start()) << device.ErrorText();
        devsim::InstallPointBehaviour(device);
        UseEthernet("sim", "127.0.0.1", device.TcpPort(), 2000);
        App();
        RegisterPointPanes(*app);
    }
    // window may be null here because several tests delete and null it themselves; deleting a null
    // pointer does nothing, so TearDown works either way.
    void TearDown() override {
        delete window;
        InspectFixture::TearDown();
    }

    // Opens the pane of the command on module m, point p and waits for its first read.
    template <typename Pane>
    Pane* Open(int command, int m, int p) {
        // Every call makes a new window and overwrites the pointer, so a test that opens twice
        // deletes the previous window first. Module and point are selected before the command, so
        // the pane's first read targets them.
        window = OpenWindow(false);
        window->SetSelectedModule(m);
        window->SetSelectedPoint(p);
        window->OnCommand(command);
        // A failed cast is only a non-fatal expectation, so Open can still return null; the
        // watchdog test checks that with ASSERT_NE.
        auto* pane = dynamic_cast<Pane*>(window->CurrentPane());
        EXPECT_NE(nullptr, pane);
        // From here on the pane's waits go to the fake clock, which records each one with the
        // simulator's request count instead of sleeping.
        if (pane) pane->SetClock(&clock);
        Settle();
        return pane;
    }
    // Waits up to ten seconds for the device job, processes the queued events, then waits again,
    // so that a job started by those events (such as the read after a corrected selection) has
    // also finished.
    void Settle() {
        EXPECT_EVENTUALLY(!window->IsDeviceJobRunning(), 10000);
        QCoreApplication::processEvents();
        EXPECT_EVENTUALLY(!window->IsDeviceJobRunning(), 10000);
    }
    // The click runs the pane's own handler, and Settle then waits for any device job it started.
    // ASSERT_NE returns only from Click, not from the test.
    void Click(int id) {
        auto* button = qobject_cast<QPushButton*>(FindControl(window, id));
        ASSERT_NE(nullptr, button) << id;
        button->click();
        Settle();
    }
    bool Enabled(int id) const { return FindControl(window, id)->isEnabled(); }
    // isVisibleTo the current pane reports whether the control would be visible within the pane,
    // whether or not the window is on screen.
    bool Shown(int id) const { return FindControl(window, id)->isVisibleTo(window->CurrentPane()); }
    // For a widget of any other kind, or none, the result is an empty string, so a comparison with
    // expected text fails instead of crashing.
    QString Text(int id) const {
        QWidget* w = FindControl(window, id);
        if (auto* edit = qobject_cast<QLineEdit*>(w)) return edit->text();
        if (auto* label = qobject_cast<QLabel*>(w)) return label->text();
        if (auto* box = qobject_cast<QPlainTextEdit*>(w)) return box->toPlainText();
        return {};
    }
    // setText alone does not emit editingFinished; emitting it by hand runs the pane's check on
    // finished editing, which the float-range test relies on, since it sees the error without any
    // click.
    void SetText(int id, const QString& text) {
        auto* edit = qobject_cast<QLineEdit*>(FindControl(window, id));
        edit->setText(text);
        Q_EMIT edit->editingFinished();
    }
    TlvHorizontalListControl* List(int id) const { return static_cast<TlvHorizontalListControl*>(FindControl(window, id)); }
    // Counts only the write requests logged since the last ClearLog; tests clear the log just
    // before the action, so any nonzero count means that action wrote.
    std::size_t Writes() const {
        std::size_t n = 0;
        for (const auto& r : device.Log()) n += r.kind == devsim::RequestKind::Write ? 1 : 0;
        return n;
    }
    // An analog input on a 4-channel module, gain 2, offset 0.5.
    void PresetAnalogInput(PointLayout layout, int n, float value) {
        devsim::SetPointLayout(device, layout);
        // The module index is n divided by 64 in Points4096 and by 4 otherwise: index 66 gives
        // module 1, point 2, and index 6 in Points64 also gives module 1, point 2, which is what
        // the first test opens.
        devsim::PresetModuleType(device, layout, n / (layout == PointLayout::Points4096 ? 64 : 4), 0x41);
        devsim::PresetPointRecord(device, layout, n, {0x41, 0x0C, 0, 0.5f, 2.0f, 10.0f, -10.0f, 0, 0, 0, "Level"});
        devsim::PresetAnalogValues(device, layout, n, value, 100.0f, 1.0f, 9.0f, 77);
    }

    // device is declared before clock, so it is built first and outlives it; clock's constructor
    // keeps a reference to it for the sleep callback.
    devsim::DeviceSimulator device;
    pointtest::RecordingClock clock{device};
    TlvDlgInspectMemMap* window = nullptr;
};

// Each case presets the same logical point, module 1 point 2, in one layout and checks the texts
// that depend on the layout. The window is deleted and nulled after each case, so the next Open
// starts clean and TearDown does not delete it twice.
TEST_F(PointPanesTest, AnalogPaneShowsThePointInEitherLayout) {
    struct Case {
        PointLayout layout;
        int index;
        int rows;
        QString scaledAddress, outputLabel, clearMinimum;
    };
    const Case cases[] = {
        {PointLayout::Points4096, 66, 5, "0xFFFF F026 1080", "Output Scaled (0xF02A 1080):", "0xF01D 4318"},
        {PointLayout::Points64, 6, 4, "0xFFFF F0A0 0180", "Output Scaled (0xF0B0 0180):", "0xF0F8 0018"},
    };
    for (const Case& c : cases) {
        // The row count differs between the two cases (five against four), so it labels which case
        // failed.
        SCOPED_TRACE(c.rows);
        PresetAnalogInput(c.layout, c.index, 5.0f);
        Open<TlvDlgInspectAnalogPoint>(kAnalogPointCommand, 1, 2);
        EXPECT_TRUE(window->StatusText().startsWith("Analog Point area last read at ")) << window->StatusText().toStdString();
        TlvHorizontalListControl* list = List(8054);
        ASSERT_EQ(c.rows, list->rowCount());
        EXPECT_EQ(c.scaledAddress, list->GetItemText(0, 0));
        EXPECT_EQ("Scaled Units", list->GetItemText(0, 1));
        // The simulator's value of 5.0 is shown with three decimals.
        EXPECT_EQ("5.000", list->GetItemText(0, 2));
        EXPECT_EQ(c.outputLabel, Text(8071));
        EXPECT_EQ(c.clearMinimum, Text(8060));
        EXPECT_TRUE(Shown(8051));
        EXPECT_EQ("Step 1: Choose a module", Text(8121));
        delete window;
        window = nullptr;
    }
}

// With unit type 226 the requested point 3 becomes 0, and the picker and the other controls
// checked below are hidden. The value still comes from index 64, which is module 1, point 0 in
// Points4096.
TEST_F(PointPanesTest, AnalogPaneOnASinglePointUnit) {
    devsim::PresetUnitType(device, 226);
    PresetAnalogInput(PointLayout::Points4096, 64, 5.0f);
    Open<TlvDlgInspectAnalogPoint>(kAnalogPointCommand, 1, 3);
    EXPECT_EQ(0, window->GetSelectedPoint());
    EXPECT_EQ("Choose a module", Text(8121));
    EXPECT_FALSE(Shown(8051));
    EXPECT_FALSE(Shown(8122));
    EXPECT_FALSE(Shown(8059));
    EXPECT_FALSE(Shown(8123));
    EXPECT_EQ("5.000", List(8054)->GetItemText(0, 2));
}

// Each case pairs a module type with a point type and lists the expected enable state of apply,
// TPO, clear, calculate and the value list. The last case leaves all of them off, and an enabled
// list always goes with a list that has rows.
TEST_F(PointPanesTest, AnalogClassificationEnablesTheControls) {
    struct Case {
        std::uint32_t module, point;
        bool output, tpo, clear, calculate, list;
    };
    const Case cases[] = {
        {0xCF, 0xA9, true, true, false, false, true},  {0xCF, 0xAA, true, true, false, false, true},
        {0xB9, 0x92, true, true, false, false, true},  {0xCF, 0x92, true, false, false, false, true},
        {0x48, 0xB6, false, false, true, false, true}, {0x48, 0xB7, false, false, true, false, true},
        {0x48, 0xBC, false, false, true, true, true},  {0, 0x0C, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.module << " " << c.point);
        // The record at index 0 is rewritten before every Open, so each case reads its own record
        // from module 0, point 0.
        devsim::PresetPointRecord(device, PointLayout::Points4096, 0, {c.module, c.point, 0, 0, 1, 10, 0, 0, 0, 0, "P"});
        Open<TlvDlgInspectAnalogPoint>(kAnalogPointCommand, 0, 0);
        EXPECT_EQ(c.output, Enabled(8063));
        EXPECT_EQ(c.tpo, Enabled(8067));
        EXPECT_EQ(c.clear, Enabled(8057));
        EXPECT_EQ(c.calculate, Enabled(8068));
        EXPECT_EQ(c.list, Enabled(8054));
        EXPECT_EQ(c.list, List(8054)->rowCount() > 0);
        delete window;
        window = nullptr;
    }
}

TEST_F(PointPanesTest, AnalogApplyWaitsBeforeTheReadBack) {
    devsim::PresetPointRecord(device, PointLayout::Points4096, 64, {0xCF, 0xA9, 0, 0, 1, 5, -5, 0, 0, 0, "Valve"});
    Open<TlvDlgInspectAnalogPoint>(kAnalogPointCommand, 1, 0);
    // The leading spaces still give the written 3.25 below, so the entry parses despite them.
    SetText(8062, "  3.25");
    // Cleared after opening, so the first write found in the log below belongs to this Apply.
    device.ClearLog();
    Click(8063);
    EXPECT_TRUE(window->StatusText().startsWith("Analog Point area last written and read at "));
    EXPECT_EQ(3.25f, device.GetFloat(0xF02A1000));
    EXPECT_EQ("3.250", List(8054)->GetItemText(0, 2));
    ASSERT_EQ(1u, clock.sleeps.size());
    EXPECT_EQ(250u, clock.sleeps[0].ms);
    const auto log = device.Log();
    std::size_t write = 0;
    while (write < log.size() && log[write].kind != devsim::RequestKind::Write) ++write;
    EXPECT_EQ(write + 1, clock.sleeps[0].requestsBefore);  // the wait follows the write at once

    // Not a number, or one no float holds (it would be written as an infinity): nothing is written.
    for (const char* text : {"fast", "1e39"}) {
        SetText(8066, text);
        device.ClearLog();
        Click(8067);
        // The message names the field and quotes the text as it was entered.
        EXPECT_EQ(QString("Error with data in \"TPO Period\": \"%1\" is not a number. Nothing written to brain.").arg(text),
                  window->StatusText());
        EXPECT_EQ(0u, Writes()) << text;
    }

    // The read-back fails.
    device.SetReadRcode(0xF0261000, 0xF026103F, devsim::kRcodeUnsupportedArea);
    // The error code covers only the read-back range, so the write succeeds. The pane says so,
    // disables Apply and empties the value list.
    Click(8065);
    EXPECT_EQ("Write succeeded but read did not", window->StatusText());
    EXPECT_FALSE(Enabled(8063));
    EXPECT_EQ(0, List(8054)->rowCount());
}

// The pane is taller than the pane area (it keeps a scroll position), but never wider.
TEST_F(PointPanesTest, AnalogPaneFitsThePaneAreasWidthAtTheWindowsOpeningSize) {
    // processEvents lets the layout settle before the scroll bar is checked. The first pass checks
    // the default view, and its click switches to the two-point view checked by the second pass.
    PresetAnalogInput(PointLayout::Points4096, 0, 2.0f);
    auto* pane = Open<TlvDlgInspectAnalogPoint>(kAnalogPointCommand, 0, 0);
    auto* scroll = pane->findChild<QScrollArea*>();
    ASSERT_NE(nullptr, scroll);
    for (const char* method : {"default", "two-point"}) {
        QCoreApplication::processEvents();
        EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible()) << method << " " << scroll->horizontalScrollBar()->maximum();
        Click(10419);
    }
}

// The first reading is taken with expected 0 and actual 0.5, the second with expected 100 and
// actual 2.5; then Calculate and Send follow.
TEST_F(PointPanesTest, AnalogTwoPointCalibration) {
    PresetAnalogInput(PointLayout::Points4096, 0, 2.0f);  // actual = 2 / 2 - 0.5 = 0.5
    auto* pane = Open<TlvDlgInspectAnalogPoint>(kAnalogPointCommand, 0, 0);
    ASSERT_TRUE(pane->ShowsDefaultMethod());
    Click(10419);
    EXPECT_FALSE(pane->ShowsDefaultMethod());
    EXPECT_EQ(1, pane->CalibrationStep());
    EXPECT_FALSE(Enabled(10412));

    // A failed reading is not taken.
    SetText(10405, "0");
    device.SetReadRcode(0xF0100010, 0xF0100013, devsim::kRcodeUnsupportedArea);  // the gain
    Click(10408);
    EXPECT_TRUE(window->StatusText().startsWith("Error reading area: "));
    EXPECT_EQ(1, pane->CalibrationStep());
    // With the error codes cleared, the same click takes the reading, moves to step 2 and enables
    // the second reading.
    device.ClearRcodes();
    Click(10408);
    EXPECT_EQ("0.500000", Text(10407));
    EXPECT_EQ(2, pane->CalibrationStep());
    EXPECT_TRUE(Enabled(10412));

    SetText(10410, "100");
    // The entered value is shown again with six decimals.
    EXPECT_EQ("100.000000", Text(10410));
    device.SetFloat(0xF0260000, 6.0f);  // actual = 6 / 2 - 0.5 = 2.5
    Click(10412);
    EXPECT_EQ(3, pane->CalibrationStep());
    Click(10418);
    // These fit both readings: 50 × (0.5 − 0.5) = 0 and 50 × (2.5 − 0.5) = 100.
    EXPECT_EQ("50.000000", Text(10415));
    EXPECT_EQ("-0.500000", Text(10417));
    ASSERT_TRUE(Enabled(8087));
    Click(8087);
    EXPECT_EQ("Values successfully sent. To calibrate another point, select the point above.", Text(8088));
    // The offset and gain land in the point's record at index 0. The first expected box is then
    // emptied and Send disabled.
    EXPECT_EQ(-0.5f, device.GetFloat(0xF010000C));
    EXPECT_EQ(50.0f, device.GetFloat(0xF0100010));
    EXPECT_TRUE(Text(10405).isEmpty());
    EXPECT_FALSE(Enabled(8087));

    // Returning to the default method resets the step to 0.
    Click(10420);
    EXPECT_TRUE(pane->ShowsDefaultMethod());
    EXPECT_EQ(0, pane->CalibrationStep());
}

// Nothing a float cannot hold reaches the device: an expected value beyond any float is refused
// in its box, and a gain or offset that the calculation would make infinite is refused by
// Calculate, with nothing offered for sending.
TEST_F(PointPanesTest, AnalogTwoPointCalibrationRefusesWhatNoFloatHolds) {
    PresetAnalogInput(PointLayout::Points4096, 0, 2.0f);  // actual = 2 / 2 - 0.5 = 0.5
    auto* pane = Open<TlvDlgInspectAnalogPoint>(kAnalogPointCommand, 0, 0);
    Click(10419);
    // −3.5e38 lies below the lowest float, as 1e40 lies above the highest. The box keeps the text,
    // but a reading click after it leaves the step at 1.
    for (const char* text : {"1e40", "-3.5e38"}) {
        SetText(10405, text);
        EXPECT_EQ(QString("Error with data: \"%1\" is beyond the range of a float.").arg(text), window->StatusText());
        EXPECT_EQ(text, Text(10405).toStdString());
        Click(10408);
        EXPECT_EQ(1, pane->CalibrationStep()) << text;
    }

    // Finite entries whose gain overflows.
    SetText(10405, "-3e38");
    Click(10408);
    ASSERT_EQ(2, pane->CalibrationStep());
    SetText(10410, "3e38");
    device.SetFloat(0xF0260000, 2.00002f);  // actual = 0.50001
    Click(10412);
    ASSERT_EQ(3, pane->CalibrationStep());
    device.ClearLog();
    Click(10418);
    EXPECT_EQ("Error with data: the gain or offset for these values is beyond the range of a float. Nothing to send.",
              window->StatusText().toStdString());
    EXPECT_TRUE(Text(10415).isEmpty());
    EXPECT_TRUE(Text(10417).isEmpty());
    EXPECT_FALSE(Enabled(8087));
    EXPECT_EQ(0u, Writes());
}

TEST_F(PointPanesTest, AnalogPickerCountsAndAutoCorrect) {
    // Shift on a power monitor: 16 points.
    devsim::PresetPointRecord(device, PointLayout::Points4096, 64, {0x48, 0xB6, 0, 0, 1, 10, 0, 0, 0, 0, "Power"});
    auto* pane = Open<TlvDlgInspectAnalogPoint>(kAnalogPointCommand, 1, 0);
    // Replaces the shift-key check, so the picker opens as if shift were held.
    pane->SetShiftQuery([] { return true; });
    Click(8053);
    EXPECT_EQ(16, static_cast<TlvPointListControl*>(FindControl(window, 8051))->GetSelectableCount());
    // Deleted but not nulled; the next Open overwrites the pointer, so TearDown deletes only the
    // second window.
    delete window;

    // A type-0 point beyond the channels: the last channel is picked and read next.
    devsim::PresetModuleType(device, PointLayout::Points4096, 2, 0x41);
    // Index 128 + 3 is module 2, point 3. The requested point 9 is corrected to 3, and the extra
    // Settle covers the read that follows the correction.
    devsim::PresetPointRecord(device, PointLayout::Points4096, 128 + 3, {0x41, 0x0C, 0, 0, 1, 10, 0, 0, 0, 0, "Last"});
    Open<TlvDlgInspectAnalogPoint>(kAnalogPointCommand, 2, 9);
    Settle();
    EXPECT_EQ(3, window->GetSelectedPoint());
    EXPECT_TRUE(window->StatusText().startsWith("Analog Point area last read at "));
    EXPECT_TRUE(Text(8059).contains("Name:\tLast")) << Text(8059).toStdString();
}

TEST_F(PointPanesTest, BalloonLaysOutTabbedLinesAsTable) {
    // The title's angle brackets come out escaped. A line with tabs becomes a two-cell row, the
    // text before the tabs then the rest after non-breaking spaces, while a line without tabs
    // spans both cells.
    const QString html = pointpane::BalloonHtml("Tank <1>", "TYPE:\t\t\tAnalog Input\n\nplain line");
    EXPECT_TRUE(html.startsWith("<b>Tank &lt;1&gt;</b><table")) << html.toStdString();
    EXPECT_TRUE(html.contains("<tr><td>TYPE:</td><td>&nbsp;&nbsp;Analog Input</td></tr>")) << html.toStdString();
    EXPECT_TRUE(html.contains("<td colspan=\"2\">plain line&nbsp;</td>"));
}

TEST_F(PointPanesTest, DigitalPaneShowsAndCommandsAStandardPoint) {
    devsim::PresetModuleType(device, PointLayout::Points4096, 1, 0);
    devsim::PresetPointRecord(device, PointLayout::Points4096, 66, {0, 0x100, 0, 0, 1, 0, 0, 0, 0, 0, "Door"});
    devsim::PresetDigitalValues(device, 6, 1, 1, 0, 1, 42);
    Open<TlvDlgInspectDigitalPoint>(kDigitalPointCommand, 1, 2);
    EXPECT_TRUE(window->StatusText().startsWith("Digital Point area last read at "));
    TlvHorizontalListControl* list = List(8006);
    ASSERT_EQ(8, list->rowCount());
    EXPECT_EQ("ON", list->GetItemText(1, 2));
    EXPECT_EQ("42", list->GetItemText(7, 2));
    EXPECT_FALSE(Enabled(8007));  // an input: no output commands
    EXPECT_TRUE(Enabled(8011));
    EXPECT_EQ("0xF0F0 0018", Text(8022));

    // A command acts on the point of the last refresh, even when the selection moved since.
    window->SetSelectedPoint(3);
    // The selection now names point 3, but the clear-counter command acts on the point read
    // before: its counter word and list row 7 go from 42 to 0.
    Click(8013);
    EXPECT_TRUE(window->StatusText().startsWith("Digital Point area last written and read at "));
    EXPECT_EQ(0u, device.GetQuadlet(0xF0800000 + 64 * 6 + 0x10));
    EXPECT_EQ("0", list->GetItemText(7, 2));
    // The only wait recorded is the one between this command's write and its read-back.
    ASSERT_EQ(1u, clock.sleeps.size());
}

TEST_F(PointPanesTest, DigitalPaneOnHighDensityAndAnalogModules) {
    devsim::PresetHighDensityModule(device, 0, 224, 0, 0, 0);
    Open<TlvDlgInspectDigitalPoint>(kDigitalPointCommand, 0, 5);
    EXPECT_FALSE(Enabled(8011));  // no counter switches on high-density inputs
    EXPECT_FALSE(Enabled(8012));
    EXPECT_TRUE(Enabled(8013));
    EXPECT_EQ("0xF180 9000", Text(8020));
    delete window;

    devsim::PresetHighDensityModule(device, 0, 225, 0, 0, 0);  // a 32-point output module
    Open<TlvDlgInspectDigitalPoint>(kDigitalPointCommand, 0, 5);
    Click(8007);
    // Point 5 is bit 5 of the output word: 1 << 5 = 0x20.
    EXPECT_EQ(0x20u, device.GetQuadlet(0xF1808004));
    EXPECT_EQ("ON", List(8006)->GetItemText(1, 2));
    delete window;

    // The next Open overwrites the deleted pointer with a new window.
    devsim::PresetModuleType(device, PointLayout::Points4096, 0, 0x41);  // analog: read, nothing to do
    Open<TlvDlgInspectDigitalPoint>(kDigitalPointCommand, 0, 0);
    EXPECT_TRUE(window->StatusText().startsWith("Digital Point area last read at "));
    EXPECT_FALSE(Enabled(8010));
    EXPECT_EQ(0, List(8006)->rowCount());
}

TEST_F(PointPanesTest, DigitalPaneOnAType88Unit) {
    // With unit type 88 the point is corrected from 3 to 0 while module 20 stays, the point picker
    // is hidden, and the list has five rows.
    devsim::PresetUnitType(device, 88);
    Open<TlvDlgInspectDigitalPoint>(kDigitalPointCommand, 20, 3);
    EXPECT_EQ(0, window->GetSelectedPoint());
    EXPECT_EQ(20, window->GetSelectedModule());
    EXPECT_EQ("Choose a module", Text(8026));
    EXPECT_FALSE(Shown(8003));
    EXPECT_EQ(5, List(8006)->rowCount());  // no counters
    EXPECT_FALSE(Enabled(8013));
}

TEST_F(PointPanesTest, DigitalPaneFixesTheSelectionEvenWhenTheValuesReadFails) {
    // The unit-type read alone decides the selection; a failing values read afterwards does not
    // undo it.
    devsim::PresetUnitType(device, 225);
    devsim::PresetModuleType(device, PointLayout::Points4096, 0, 0);
    devsim::PresetPointRecord(device, PointLayout::Points4096, 0, {0, 0x100, 0, 0, 1, 0, 0, 0, 0, 0, "Door"});
    // Only the values area fails to read; the unit type has already been read by then.
    device.SetReadRcode(0xF0800000, 0xF080003F, devsim::kRcodeUnsupportedArea);
    Open<TlvDlgInspectDigitalPoint>(kDigitalPointCommand, 20, 3);
    EXPECT_TRUE(window->StatusText().startsWith("Error reading area: ")) << window->StatusText().toStdString();
    // Module 20, point 3 becomes module 0, point 0 from the unit type alone.
    EXPECT_EQ(0, window->GetSelectedModule());
    EXPECT_EQ(0, window->GetSelectedPoint());
    EXPECT_EQ("Module:", Text(8002));
}

TEST_F(PointPanesTest, TheDemoUnitShowsLivePointsInBothPanes) {
    // For each module of the demo unit, the pane for its kind reads it, lists values and enables
    // the action named in the case comment.
    devsim::PresetDemoUnit(device);
    const struct {
        int command, module;
        int list, write;
        const char* status;
    } cases[] = {
        {kDigitalPointCommand, 0, 8006, 8013, "Digital Point area last read at "},  // input: clear counter
        {kDigitalPointCommand, 1, 8006, 8007, "Digital Point area last read at "},  // output: turn on
        {kAnalogPointCommand, 2, 8054, 8057, "Analog Point area last read at "},    // input: clear minimum
        {kAnalogPointCommand, 3, 8054, 8063, "Analog Point area last read at "},    // output: apply
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.module);
        // Open is a template on the pane type, so the branch picks the type that matches the
        // command.
        if (c.command == kDigitalPointCommand) Open<TlvDlgInspectDigitalPoint>(c.command, c.module, 0);
        else Open<TlvDlgInspectAnalogPoint>(c.command, c.module, 0);
        EXPECT_TRUE(window->StatusText().startsWith(QLatin1String(c.status))) << window->StatusText().toStdString();
        EXPECT_GT(List(c.list)->rowCount(), 0);
        EXPECT_TRUE(Enabled(c.write));
        delete window;
        window = nullptr;
    }
}

TEST_F(PointPanesTest, EscapeInTheDigitalPaneClosesTheInspectWindow) {
    devsim::PresetModuleType(device, PointLayout::Points4096, 0, 0);
    Open<TlvDlgInspectDigitalPoint>(kDigitalPointCommand, 0, 0);
    // A QPointer becomes null when the window is destroyed, so the test waits for that and then
    // nulls window, so TearDown does not delete it again.
    QPointer<TlvDlgInspectMemMap> open = window;
    QWidget* list = FindControl(window, 8006);
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Escape);
    EXPECT_EVENTUALLY(open.isNull(), 5000);
    window = nullptr;
}

TEST_F(PointPanesTest, PointConfigAsksBeforeAVoltageCurrentChange) {
    devsim::PresetPointRecord(device, PointLayout::Points4096, 64, {207, 145, 0, 0, 1, 10, 0, 0, 0, 0, "Loop"});
    auto* pane = Open<TlvDlgInspectPointConfig>(kPointConfigCommand, 1, 0);
    ASSERT_TRUE(window->StatusText().startsWith("Point Configuration area last read at ")) << window->StatusText().toStdString();
    const QString before = window->StatusText();
    const int row = pane->RowOf(PointConfigRowKind::PointType);
    ASSERT_GE(row, 0);
    std::string current;
    // Puts the description of type 148 into the type cell, just as a pick from the list would.
    GetPointTypeDescription(207, 64, 148, &current);
    List(8303)->SetItemText(row, 2, QString::fromLatin1(current.c_str()));

    // Sets the fixture's answer to the next yes/no prompt; ShownTexts lists the prompts that were
    // shown.
    nextYesNo = platform::Answer::No;
    device.ClearLog();
    Click(8305);
    ASSERT_EQ(std::vector<std::string>{"Are you sure you want to change the point type from Voltage to Current?"}, ShownTexts());
    EXPECT_EQ(0u, Writes());
    EXPECT_EQ(before, window->StatusText());

    nextYesNo = platform::Answer::Yes;
    Click(8305);
    EXPECT_TRUE(window->StatusText().startsWith("Point Configuration area last written and read at "));
    // Only after the yes answer does the new type reach the record at index 64.
    EXPECT_EQ(148u, device.GetQuadlet(0xF0100004 + 192 * 64));
}

TEST_F(PointPanesTest, PointConfigRefusesAnEditedCellThatIsNoNumber) {
    devsim::PresetPointRecord(device, PointLayout::Points4096, 0, {0x41, 0x0C, 0, 0, 1, 10, 0, 0, 0, 0, "A"});
    auto* pane = Open<TlvDlgInspectPointConfig>(kPointConfigCommand, 0, 0);
    const int row = pane->RowOf(PointConfigRowKind::Gain);
    ASSERT_GE(row, 0);
    List(8303)->SetItemText(row, 2, "two");
    device.ClearLog();
    Click(8305);
    // The bad text stays in its cell and Apply stays enabled, so the entry can be corrected and
    // applied again.
    EXPECT_EQ("Error with data in \"Gain\". Nothing written to brain.", window->StatusText());
    EXPECT_EQ(0u, Writes());
    EXPECT_EQ("two", List(8303)->GetItemText(row, 2));
    EXPECT_TRUE(Enabled(8305));
}

// A new point type and the watchdog rows it opens or resets are written in one Apply: the rows
// are taken as they stand when Apply is pressed, not as they were built.
TEST_F(PointPanesTest, PointConfigWritesTheWatchdogWithTheNewPointTypeInOneApply) {
    // The first case turns an input into an output, opens the watchdog rows and writes the typed
    // values. The second turns an output into an input, makes the rows read-only and writes them
    // as zero and disabled in the same Apply.
    constexpr std::uint32_t kInput = 0x100, kOutput = 0x180;  // digital input and output
    const struct {
        std::uint32_t before;
        float watchdogBefore;
        std::uint32_t enabledBefore;
        std::uint32_t after;
        const char* typedValue;  // null: the row is read-only after the choice
        const char* typedEnabled;
        float watchdogAfter;
        std::uint32_t enabledAfter;
    } cases[] = {
        {kInput, 0, 0, kOutput, "5.0", "Enabled", 5.0f, 1},
        {kOutput, 1.5f, 1, kInput, nullptr, nullptr, 0.0f, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.after);
        // On the first pass window is still null. Later passes delete the previous case's window,
        // and TearDown deletes the last one.
        delete window;
        devsim::PresetPointRecord(device, PointLayout::Points4096, 0, {0, c.before, 0, 0, 1, 0, 0, 0, c.watchdogBefore, c.enabledBefore, "P"});
        auto* pane = Open<TlvDlgInspectPointConfig>(kPointConfigCommand, 0, 0);
        ASSERT_NE(nullptr, pane);
        TlvHorizontalListControl* list = List(8303);
        const int value = pane->RowOf(PointConfigRowKind::WatchdogValue);
        const int enabled = pane->RowOf(PointConfigRowKind::WatchdogEnabled);
        ASSERT_GE(value, 0);
        ASSERT_GE(enabled, 0);
        std::string label;
        GetPointTypeDescription(0, 0, static_cast<int>(c.after), &label);
        testsupport::PickInCell(list, pane->RowOf(PointConfigRowKind::PointType), QString::fromLatin1(label.c_str()));
        if (c.typedValue) {
            testsupport::TypeInCell(list, value, QString::fromLatin1(c.typedValue));
            testsupport::PickInCell(list, enabled, QString::fromLatin1(c.typedEnabled));
        } else {
            // An edit kind of 0 on both rows marks them read-only after the type choice.
            EXPECT_EQ(0, list->GetRowEditKind(value));
            EXPECT_EQ(0, list->GetRowEditKind(enabled));
        }
        Click(8305);
        EXPECT_TRUE(window->StatusText().startsWith("Point Configuration area last written and read at "))
            << window->StatusText().toStdString();
        // These are the point-type, watchdog-value and watchdog-enabled words of the record at
        // index 0.
        EXPECT_EQ(c.after, device.GetQuadlet(0xF0100004));
        EXPECT_EQ(c.watchdogAfter, device.GetFloat(0xF0100024));
        EXPECT_EQ(c.enabledAfter, device.GetQuadlet(0xF0100028));
        // The rows read back show what was written.
        EXPECT_EQ(QString::number(c.watchdogAfter, 'f', 3), list->GetItemText(value, 2));
        // The enabled row shows Enabled for a nonzero word and Disabled for zero.
        EXPECT_EQ(c.enabledAfter ? QStringLiteral("Enabled") : QStringLiteral("Disabled"), list->GetItemText(enabled, 2));
    }
}

}  // namespace
