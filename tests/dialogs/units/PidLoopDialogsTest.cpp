/*
 * Tests for three dialogs: the PID loop editor (TlvDlgEditPID), the per-unit loop list
 * (TlvDlgConfigurePID) and the move dialog (TlvDlgMovePID), all run against the fixture's data
 * store. Each test builds units, points and loops through fixture helpers, opens a dialog on them,
 * and drives it by control id: it sets texts, chooses combo entries, clicks buttons or calls
 * accept. It then checks the stored loops, the messages collected in ui.shown, the focus and the
 * document's modified flag. Tests clear ui.shown just before accept so that only that accept's
 * messages are checked. The list dialog and the model's commands open the editor modally, so a
 * WhenModal callback must be set before the click or call that opens it.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <functional>

#include "app/ShellDialogs.h"
#include "app/TlvDataExchange.h"
#include "controls/ControlIds.h"
#include "controls/TlvListViewControl.h"
#include "dialogs/DialogTestFixture.h"
#include "dialogs/units/PidDialogsRegistration.h"
#include "dialogs/units/TlvDlgConfigureIO.h"
#include "dialogs/units/TlvDlgConfigurePID.h"
#include "dialogs/units/TlvDlgEditPID.h"
#include "dialogs/units/TlvDlgMovePID.h"
#include "model/CVNXStorage.h"
#include "model/TlvAnalogPoint.h"
#include "model/TlvDigitalPoint.h"
#include "model/TlvPidLoop.h"

namespace {

using namespace dialogtest;
using Edit = TlvDlgEditPID;
using List = TlvDlgConfigurePID;

// Type masks given to points and loops. The tests only compare stored masks with these constants,
// so only their identity matters here.
const TlvTypeMask kAnalogIn{0, 1, 0, 0, 0};
const TlvTypeMask kAnalogOut{0, 2, 0, 0, 0};
const TlvTypeMask kTimeProportional{0x10010000u, 0, 0, 0, 0};
const TlvTypeMask kOlderLoopKind{0, 0x200, 0, 0, 0};
constexpr std::uint64_t kEightLoops = 0x8;            // a unit type with 8 loop positions
constexpr std::uint64_t kNoLoops = kEthernetAnalog;   // and one without

// The fixture wraps DialogFixture's store access in short helpers that build units, points and
// loops and read loops back, plus static helpers that reach controls by id.
class PidLoopDialogs : public DialogFixture {
protected:
    // The base setup runs first and supplies App(). The registration is what lets
    // TlvPidLoop::RunAddDialog and Edit open the editor, as
    // TheModelsCommandsRunTheEditorThroughTheRegistry checks.
    void SetUp() override {
        DialogFixture::SetUp();
        RegisterPidDialogs(App());
    }

    // Unless a test asks for another type, the unit gets kEthernetMixed.
    std::unique_ptr<TlvIoUnit> Unit(const char* name, std::uint64_t type = kEthernetMixed) {
        return AddTypedUnit(name, type);
    }
    // The scales are set on the returned point and then written to the store with UpdateItem.
    // Valve, for example, gets zero 4 and full 20, and the editor then shows these as the output's
    // lower and upper clamps.
    std::unique_ptr<TlvAnalogPoint> Analog(const char* name, int unitId, int position, const TlvTypeMask& kind,
                                           float zero = 0, float full = 0) {
        auto point = AddPoint<TlvAnalogPoint>(name, unitId, position, kind);
        point->SetZeroScale(zero);
        point->SetFullScale(full);
        Data().UpdateItem(point.get());
        return point;
    }
    // The lookup is limited to kPidLoops. Tests treat an empty result as "no such loop", as in the
    // delete test's EXPECT_FALSE(Loop(...)).
    std::unique_ptr<TlvPidLoop> Loop(int id) {
        std::unique_ptr<TlvSelkinItem> item;
        Data().GetItemById(item, id, TlvModelMasks::kPidLoops);
        return CIoUnitData::As<TlvPidLoop>(std::move(item));
    }
    // The name lookup is also limited to PID loops, so a point with the same name is not returned.
    std::unique_ptr<TlvPidLoop> LoopNamed(const char* name) {
        std::unique_ptr<TlvSelkinItem> item;
        Data().GetItemByName(item, TlvTalvaneString(name), TlvModelMasks::kPidLoops);
        return CIoUnitData::As<TlvPidLoop>(std::move(item));
    }
    // Counts only PID loops. Tests compare the count before and after accept to prove that a
    // refusal stored nothing.
    int LoopCount() {
        int count = 0;
        Data().GetItemCount(count, TlvModelMasks::kPidLoops, false);
        return count;
    }

    // This is a static_cast with no check, so the id must name a control that really is a T (a
    // QLineEdit for SetText and Text, a QComboBox for Entries and Choose).
    template <typename T = QWidget>
    static T* Control(const QWidget& dialog, int id) {
        return static_cast<T*>(FindControl(&dialog, id));
    }
    static void SetText(const QWidget& dialog, int id, const QString& text) {
        Control<QLineEdit>(dialog, id)->setText(text);
    }
    static QString Text(const QWidget& dialog, int id) { return Control<QLineEdit>(dialog, id)->text(); }
    // Returns the combo's entry texts in their order. Tests use it to check which sources are
    // offered and how they are sorted.
    static QStringList Entries(const QWidget& dialog, int id) {
        QStringList texts;
        for (int i = 0; i < Control<QComboBox>(dialog, id)->count(); ++i)
            texts << Control<QComboBox>(dialog, id)->itemText(i);
        return texts;
    }
    // If the text is not an entry, the test fails. ASSERT_GE returns only from this helper, so the
    // calling test carries on with the combo unchanged.
    static void Choose(const QWidget& dialog, int id, const QString& text) {
        auto* combo = Control<QComboBox>(dialog, id);
        const int at = combo->findText(text);
        ASSERT_GE(at, 0) << text.toStdString();
        combo->setCurrentIndex(at);
    }
    // Uses isHidden rather than isVisible, so the check also works on dialogs that were never
    // shown. The children of a window that is not shown are never visible.
    static bool Shown(const QWidget& dialog, int id) { return !Control(dialog, id)->isHidden(); }
    // Host input and setpoint and a host output: no point needed.
    static void AllFromHost(const QWidget& dialog) {
        Choose(dialog, Edit::kInputSource, "Host");
        Choose(dialog, Edit::kSetpointSource, "Host");
        Choose(dialog, Edit::kOutputSource, "Host");
    }
    // After a refused accept, the dialog's result stays something other than Accepted. This is how
    // each test tells a refusal from a store.
    static bool Accepted(const QDialog& dialog) { return dialog.result() == QDialog::Accepted; }

    // Collects one column's text from every row of the list, top to bottom.
    static QStringList Column(const List& dialog, int column) {
        QStringList texts;
        for (int row = 0; row < dialog.List()->GetRowCount(); ++row) texts << dialog.List()->GetCellText(row, column);
        return texts;
    }
    static void Click(const QWidget& dialog, int id) { Control<QAbstractButton>(dialog, id)->click(); }
    // The selection is cleared first so only the chosen row is selected.
    static void ChooseRow(List& dialog, int row) {
        dialog.List()->clearSelection();
        dialog.List()->SelectRow(row);
        QTest::keyClick(dialog.List(), Qt::Key_Control);  // a key press takes the row
    }
    // The next editor opened gets the name and OK.
    static void WhenEditorNamed(const QString& name) {
        WhenModal([name](QWidget* modal) {
            auto* editor = dynamic_cast<Edit*>(modal);
            if (editor == nullptr) return static_cast<QDialog*>(modal)->reject();
            SetText(*editor, Edit::kName, name);
            AllFromHost(*editor);
            editor->accept();
            if (editor->isVisible()) editor->reject();
        });
    }
};

// ---------------------------------------------------------------------------------------------
// Edit PID Loop

TEST_F(PidLoopDialogs, EveryCheckOfOkInItsOrderWithItsBounds) {
    // Each case opens a new add dialog on this unit, fills the base values, then applies the
    // case's optional second edit and finally its tested edit.
    const auto unit = Unit("Rack");
    // Start values every case changes one or two of: clamps 4 and 20 (a span of 16).
    const std::vector<std::pair<int, const char*>> base{
        {Edit::kScanRate, "1"},  {Edit::kInputLow, "0"},   {Edit::kInputHigh, "10"}, {Edit::kInputInitial, "5"},
        {Edit::kSetpointInitial, "0"}, {Edit::kLowerClamp, "4"}, {Edit::kUpperClamp, "20"}, {Edit::kMinChange, "0"},
        {Edit::kMaxChange, "0"}, {Edit::kUnderRange, "0"}, {Edit::kOverRange, "0"}, {Edit::kGain, "1"},
        {Edit::kIntegral, "0"},  {Edit::kDerivative, "0"}, {Edit::kFeedForwardGain, "0"}, {Edit::kFeedForward, "0"}};
    // otherEdit and otherText are set before the tested edit so that the tested value is not
    // refused by a check against a base value. For example, input high 0 needs input initial 0,
    // because the base initial 5 lies outside 0 to 0. Min change 16 is paired with max change 16.
    // Max change 1 is paired with min change 2 to show that a maximum below the minimum is
    // refused.
    struct Case {
        int edit;
        const char* text;
        bool accepted;
        const char* label;  // in the refusal
        int otherEdit = 0;
        const char* otherText = nullptr;
    } cases[] = {
        {Edit::kScanRate, "4294967", true, nullptr},
        {Edit::kScanRate, "-0.5", false, "The scan rate"},
        {Edit::kScanRate, "4294968", false, "The scan rate"},
        {Edit::kInputLow, "-3.4e38", true, nullptr},
        {Edit::kInputLow, "-3.41e38", false, "The input's lower clamp"},
        {Edit::kInputHigh, "0", true, nullptr, Edit::kInputInitial, "0"},
        {Edit::kInputHigh, "-0.01", false, "The input's upper clamp"},
        // A host input lies within the input's range, both ends included.
        {Edit::kInputInitial, "10", true, nullptr},
        {Edit::kInputInitial, "0", true, nullptr},
        {Edit::kInputInitial, "10.01", false, "The input's initial value"},
        {Edit::kInputInitial, "-1", false, "The input's initial value"},
        {Edit::kSetpointInitial, "-3.4e38", true, nullptr},
        {Edit::kSetpointInitial, "3.41e38", false, "The setpoint's initial value"},
        {Edit::kLowerClamp, "3.41e38", false, "The output's lower clamp"},
        {Edit::kUpperClamp, "4", true, nullptr},
        {Edit::kUpperClamp, "3.9", false, "The output's upper clamp"},
        // Changes and forced values lie within 0 and the span (16), not within the clamps.
        {Edit::kMinChange, "16", true, nullptr, Edit::kMaxChange, "16"},
        {Edit::kMinChange, "16.5", false, "The output's minimum change"},
        {Edit::kMaxChange, "16", true, nullptr},
        {Edit::kMaxChange, "1", false, "The output's maximum change", Edit::kMinChange, "2"},
        {Edit::kUnderRange, "2", true, nullptr},
        {Edit::kUnderRange, "16", true, nullptr},
        {Edit::kUnderRange, "20", false, "The output's forced value when the input is under-range"},
        {Edit::kOverRange, "16", true, nullptr},
        {Edit::kOverRange, "-1", false, "The output's forced value when the input is over-range"},
        {Edit::kGain, "3.41e38", false, "The gain"},
        {Edit::kIntegral, "-3.41e38", false, "The integral"},
        {Edit::kDerivative, "3.41e38", false, "The derivative"},
        {Edit::kFeedForwardGain, "3.41e38", false, "The feed forward gain"},
        {Edit::kFeedForward, "-3.41e38", false, "The feed forward"},
    };
    // A new name for every run, Loop1, Loop2 and so on, because accepted loops stay in the store
    // and a repeated name would be refused as existing.
    int n = 0;
    // The order matters. The tested edit is set last so that it overrides its base value.
    auto run = [&](int edit, const char* text, int otherEdit, const char* otherText) {
        Edit dialog(App(), nullptr, nullptr, true, unit->GetId(), 0, -1);
        // The dialog is shown so that the focus a refusal moves to its edit can be read through
        // focusWidget.
        dialog.show();
        SetText(dialog, Edit::kName, QString("Loop%1").arg(++n));
        AllFromHost(dialog);
        Control<QAbstractButton>(dialog, Edit::kForceOutput)->setChecked(true);  // the forced values can take focus
        for (const auto& [id, value] : base) SetText(dialog, id, value);
        if (otherEdit != 0) SetText(dialog, otherEdit, otherText);
        SetText(dialog, edit, text);
        // Only messages from this accept are counted, so each refusal must show exactly one
        // message.
        ui.shown.clear();
        dialog.accept();
        // Returns whether the dialog accepted and whether the focus ended on the edit under test.
        return std::pair{Accepted(dialog), dialog.focusWidget() == Control(dialog, edit)};
    };
    // A value of -3.4e38 lies within a float's range, about ±3.40e38, while ±3.41e38 lies just
    // beyond it. This is why those pairs split between accepted and refused.
    for (const Case& c : cases) {
        const int before = LoopCount();
        const auto [accepted, focused] = run(c.edit, c.text, c.otherEdit, c.otherText);
        EXPECT_EQ(accepted, c.accepted) << c.edit << " " << c.text;
        // The loop count grows by one exactly when the case is accepted.
        EXPECT_EQ(LoopCount(), before + (c.accepted ? 1 : 0)) << c.edit << " " << c.text;
        if (c.accepted) continue;
        // A refusal names its field: the message must contain the case's label, and the focus must
        // be on that edit.
        ASSERT_EQ(ui.shown.size(), 1u) << c.edit << " " << c.text;
        EXPECT_NE(ui.shown[0].text.find(c.label), std::string::npos) << ui.shown[0].text;
        EXPECT_TRUE(focused) << c.edit;
    }
    // Not a number, in each edit.
    for (const auto& [id, value] : base) {
        const int before = LoopCount();
        // "1x" fails as a number in every numeric edit. Each edit must refuse it with one message,
        // keep the focus and store nothing.
        const auto [accepted, focused] = run(id, "1x", 0, nullptr);
        EXPECT_FALSE(accepted) << id;
        EXPECT_TRUE(focused) << id;
        EXPECT_EQ(ui.shown.size(), 1u) << id;
        EXPECT_EQ(LoopCount(), before) << id;
    }
}

TEST_F(PidLoopDialogs, ARefusalStopsAtItsStepAndStoresNothing) {
    // The order of checks matters: the first failing step reports and ends the accept.
    const auto unit = Unit("Rack");
    // The flag is cleared so the later IsModified check shows that a refusal does not mark the
    // document.
    Doc()->SetModifiedFlag(false);
    Edit dialog(App(), nullptr, nullptr, true, unit->GetId(), 0, -1);
    AllFromHost(dialog);
    SetText(dialog, Edit::kName, "Loop");
    SetText(dialog, Edit::kLowerClamp, "low");  // step f
    SetText(dialog, Edit::kGain, "high");       // step m, never reached
    dialog.accept();
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_NE(ui.shown[0].text.find("The output's lower clamp"), std::string::npos);
    EXPECT_FALSE(Accepted(dialog));
    EXPECT_EQ(LoopCount(), 0);
    EXPECT_FALSE(Doc()->IsModified());
    EXPECT_EQ(Text(dialog, Edit::kGain), "high");  // the entries stay

    // An empty name is refused before any number is read.
    SetText(dialog, Edit::kName, "");
    // Cleared so that Messages() holds only this accept's message.
    ui.shown.clear();
    dialog.accept();
    // The name check comes before the lower clamp check, so kEnterName is the only message, even
    // though "low" and "high" are still in the edits.
    EXPECT_EQ(Messages(), std::vector<std::string>{Edit::kEnterName});
}

TEST_F(PidLoopDialogs, SourcesOfferTheUnitsPointsAndOtherLoops) {
    // Another unit is made so that its point (Elsewhere) and loop (Foreign) can be shown not to be
    // offered.
    const auto unit = Unit("Rack");
    const auto other = Unit("Other");
    const auto zeta = Analog("Zeta", unit->GetId(), 0, kAnalogIn);
    const auto gone = Analog("Gone", unit->GetId(), 1, kAnalogIn);
    const auto alpha = Analog("alpha", unit->GetId(), 2, kAnalogIn);
    const auto valve = Analog("Valve", unit->GetId(), 3, kAnalogOut, 4, 20);
    // A digital point with the time-proportional mask is offered as an output but not as an input.
    const auto heater = AddPoint<TlvDigitalPoint>("Heater", unit->GetId(), 8, kTimeProportional);
    Analog("Elsewhere", other->GetId(), 0, kAnalogIn);
    // A slot whose point is gone is passed over; the points after it are still offered.
    std::unique_ptr<TlvSelkinItem> removed;
    // Removing Gone from position 1 leaves a gap between positions 0 and 2.
    Data().RemoveItemById(removed, gone->GetId(), TlvModelMasks::kAnalogPoints);

    Edit dialog(App(), nullptr, nullptr, true, unit->GetId(), 0, -1);
    // Analog inputs and outputs in name order; the first is taken untouched.
    EXPECT_EQ(Entries(dialog, Edit::kInput), (QStringList{"alpha", "Valve", "Zeta"}));
    EXPECT_EQ(Entries(dialog, Edit::kSetpoint), (QStringList{"alpha", "Valve", "Zeta"}));
    EXPECT_EQ(Entries(dialog, Edit::kOutput), (QStringList{"Heater", "Valve"}));
    EXPECT_TRUE(Shown(dialog, Edit::kInput));
    EXPECT_FALSE(Shown(dialog, Edit::kInputInitial));
    // A new loop takes the first output with its defaults: a time-proportional output 0 to 100.
    EXPECT_EQ(Text(dialog, Edit::kLowerClamp), "0");
    EXPECT_EQ(Text(dialog, Edit::kUpperClamp), "100");
    // An analog output: its scaled range; both changes 0.
    SetText(dialog, Edit::kMinChange, "3");
    Choose(dialog, Edit::kOutput, "Valve");
    EXPECT_EQ(Text(dialog, Edit::kLowerClamp), "4");
    EXPECT_EQ(Text(dialog, Edit::kUpperClamp), "20");
    EXPECT_EQ(Text(dialog, Edit::kMinChange), "0");
    EXPECT_EQ(Text(dialog, Edit::kMaxChange), "0");
    // Switching back to the time-proportional output brings back its default upper clamp of 100.
    Choose(dialog, Edit::kOutput, "Heater");
    EXPECT_EQ(Text(dialog, Edit::kUpperClamp), "100");

    SetText(dialog, Edit::kName, "First");
    dialog.accept();
    ASSERT_TRUE(Accepted(dialog));
    // LoopId gives the id of the stored loop. The loop is read back to confirm that the first
    // entries offered were stored.
    const auto first = Loop(dialog.LoopId());
    ASSERT_TRUE(first);
    EXPECT_EQ(first->inputSource, TlvPidLoop::kFromPoint);
    EXPECT_EQ(first->input, static_cast<std::uint32_t>(alpha->GetId()));
    EXPECT_EQ(first->setpoint, static_cast<std::uint32_t>(alpha->GetId()));
    EXPECT_EQ(first->outputPointId, heater->GetId());
    EXPECT_EQ(first->outputTypeMask, kTimeProportional);
    EXPECT_EQ(first->outputUpperClamp, 100.0f);

    // "PID Output" offers the unit's other loops, never the loop edited.
    AddLoop("Second", unit->GetId(), 1, TlvPidLoop::kCurrentKindMask);
    AddLoop("Foreign", other->GetId(), 0, TlvPidLoop::kCurrentKindMask);
    // The fourth argument picks add (true, titled "Add PID Loop") or edit (false, titled "Edit PID
    // Loop"). The last argument is the loop to edit, or -1 for a new one.
    Edit editing(App(), nullptr, nullptr, false, unit->GetId(), 0, first->GetId());
    EXPECT_EQ(editing.windowTitle(), "Edit PID Loop");
    EXPECT_EQ(Text(editing, Edit::kUpperClamp), "100");  // no defaults over stored values
    // Under "PID Output" the edited loop First is left out, so only Second remains.
    Choose(editing, Edit::kInputSource, "PID Output");
    EXPECT_EQ(Entries(editing, Edit::kInput), QStringList{"Second"});
    Choose(editing, Edit::kSetpointSource, "Host");
    EXPECT_FALSE(Shown(editing, Edit::kSetpoint));
    EXPECT_TRUE(Shown(editing, Edit::kSetpointInitial));
    Choose(editing, Edit::kOutputSource, "Host");
    EXPECT_FALSE(Shown(editing, Edit::kOutput));
    // A loop being added has no id yet, so every loop of the unit is offered, First included.
    Edit adding(App(), nullptr, nullptr, true, unit->GetId(), 2, -1);
    Choose(adding, Edit::kInputSource, "PID Output");
    EXPECT_EQ(Entries(adding, Edit::kInput), (QStringList{"First", "Second"}));
}

TEST_F(PidLoopDialogs, MissingSourcesAreRefusedWithTheirMessages) {
    // The unit has no points and no other loops, so each combo that needs a selection is empty.
    const auto unit = Unit("Rack");
    struct Case {
        int sourceCombo;
        const char* source;
        const char* message;
    } cases[] = {
        {Edit::kInputSource, "I/O Point", "Please select a valid I/O point for the input."},
        {Edit::kInputSource, "PID Output", "Please select a valid PID loop for the input."},
        {Edit::kSetpointSource, "I/O Point", "Please select a valid I/O point for the setpoint."},
        {Edit::kSetpointSource, "PID Output", "Please select a valid PID loop for the setpoint."},
        {Edit::kOutputSource, "I/O Point", "Please select a valid I/O point for the output."},
    };
    // AllFromHost sets every source to Host. Each case then changes only one source to one that
    // needs a selection, so exactly one message is expected.
    for (const Case& c : cases) {
        Edit dialog(App(), nullptr, nullptr, true, unit->GetId(), 0, -1);
        AllFromHost(dialog);
        SetText(dialog, Edit::kName, "Loop");
        Choose(dialog, c.sourceCombo, c.source);
        ui.shown.clear();
        dialog.accept();
        EXPECT_EQ(Messages(), std::vector<std::string>{c.message}) << c.source;
        EXPECT_EQ(LoopCount(), 0);
    }
}

// A reference the file named but that resolves to nothing is shown as no selection, never as
// the first entry that OK would then store unseen: OK asks for a choice.
TEST_F(PidLoopDialogs, AnUnresolvedReferenceShowsNoSelectionAndIsNotStoredUnseen) {
    // Alpha and Other give the input and setpoint combos entries, so the absence of a selection
    // cannot be blamed on an empty list.
    const auto unit = Unit("Rack");
    Analog("Alpha", unit->GetId(), 0, kAnalogIn);
    AddLoop("Other", unit->GetId(), 1, TlvPidLoop::kCurrentKindMask);
    auto loop = AddLoop("Loop", unit->GetId(), 0, TlvPidLoop::kCurrentKindMask);
    loop->inputSource = TlvPidLoop::kFromPoint;
    // A reference of all ones (-1 as uint32) matches no point or loop.
    loop->input = static_cast<std::uint32_t>(-1);
    loop->setpointSource = TlvPidLoop::kFromPidLoop;
    loop->setpoint = static_cast<std::uint32_t>(-1);
    loop->outputSource = TlvPidLoop::kFromHost;
    loop->inputHighRange = 10.0f;
    // Nothing but the host output and input range 0 to 10 are set, so validation would pass apart
    // from the two references.
    Data().UpdateItem(loop.get());

    Edit dialog(App(), nullptr, nullptr, false, unit->GetId(), 0, loop->GetId());
    EXPECT_EQ(Entries(dialog, Edit::kInput), QStringList{"Alpha"});
    EXPECT_EQ(Entries(dialog, Edit::kSetpoint), QStringList{"Other"});
    // Index -1 means no entry is selected, even though Alpha and Other are offered.
    EXPECT_EQ(Control<QComboBox>(dialog, Edit::kInput)->currentIndex(), -1);
    EXPECT_EQ(Control<QComboBox>(dialog, Edit::kSetpoint)->currentIndex(), -1);
    dialog.accept();
    EXPECT_FALSE(Accepted(dialog));
    EXPECT_EQ(Messages(), std::vector<std::string>{"Please select a valid I/O point for the input."});
    // The refused accept left the stored reference as it was.
    EXPECT_EQ(Loop(loop->GetId())->input, static_cast<std::uint32_t>(-1));

    // A choice of the user's own is stored; a new source still offers its first entry.
    Choose(dialog, Edit::kInput, "Alpha");
    // When the source changes, the combo is refilled and its first entry, Alpha, is selected,
    // unlike the unresolved load above.
    Choose(dialog, Edit::kSetpointSource, "I/O Point");
    EXPECT_EQ(Control<QComboBox>(dialog, Edit::kSetpoint)->currentText(), "Alpha");
    dialog.accept();
    ASSERT_TRUE(Accepted(dialog));
    EXPECT_NE(Loop(loop->GetId())->input, static_cast<std::uint32_t>(-1));
}

// A name combo stands for what its field shows: a typed name of an entry (letter case ignored)
// is that entry, chosen or not; a name of no entry is refused at its combo, even while an entry
// chosen before is still the combo's selection.
TEST_F(PidLoopDialogs, ANameComboStoresTheEntryItShows) {
    // Each of the three name combos (input, setpoint and output) is loaded with a stored choice
    // and then left alone, chosen from, typed into or cleared.
    const auto unit = Unit("Rack");
    const auto alpha = Analog("Alpha", unit->GetId(), 0, kAnalogIn);
    const auto beta = Analog("Beta", unit->GetId(), 1, kAnalogIn);
    const auto valve = Analog("Valve", unit->GetId(), 2, kAnalogOut, 4, 20);
    const auto heater = AddPoint<TlvDigitalPoint>("Heater", unit->GetId(), 8, kTimeProportional);
    // Cascade is the first entry under "PID Output", so a selection exists there before the typed
    // text is checked.
    AddLoop("Cascade", unit->GetId(), 1, TlvPidLoop::kCurrentKindMask);  // first of "PID Output"
    const auto chain = AddLoop("Chain", unit->GetId(), 2, TlvPidLoop::kCurrentKindMask);
    auto loop = AddLoop("Loop", unit->GetId(), 0, TlvPidLoop::kCurrentKindMask);
    loop->inputSource = loop->setpointSource = loop->outputSource = TlvPidLoop::kFromPoint;
    loop->input = loop->setpoint = static_cast<std::uint32_t>(alpha->GetId());
    loop->outputTypeMask = kAnalogOut;
    loop->outputPointId = valve->GetId();
    loop->inputHighRange = 10.0f;
    loop->outputLowerClamp = 4.0f;
    loop->outputUpperClamp = 20.0f;
    loop->SetDescription(TlvTalvaneString("Pump"));
    Data().UpdateItem(loop.get());
    // Reads the loop back and returns what a combo stored: the point id and type mask for the
    // output, or the reference with an empty mask for the input and setpoint.
    const auto stored = [&](int combo) {
        const auto now = Loop(loop->GetId());
        if (combo == Edit::kOutput) return std::pair{now->outputPointId, now->outputTypeMask};
        const std::uint32_t reference = combo == Edit::kInput ? now->input : now->setpoint;
        return std::pair{static_cast<int>(reference), TlvTypeMask()};
    };
    // The values loaded into the three combos, in the order of combos[]. A refusal must leave all
    // three unchanged in the store.
    const std::pair<int, TlvTypeMask> kept[] = {{alpha->GetId(), {}}, {alpha->GetId(), {}},
                                                {valve->GetId(), kAnalogOut}};
    const int combos[] = {Edit::kInput, Edit::kSetpoint, Edit::kOutput};

    // Typed and Cleared change only the combo's line edit, so the selection still points at the
    // loaded entry. This is what tests that the shown text, not the selection, decides the result.
    enum Action { Untouched, Chosen, Typed, Cleared };
    struct Case {
        int combo;
        const char* source;  // null: as loaded
        Action action;
        const char* text;     // chosen or typed
        int storedId;         // -1: refused
        TlvTypeMask storedKind;
        const char* refusal;
    } cases[] = {
        {Edit::kInput, nullptr, Untouched, nullptr, alpha->GetId(), {}, nullptr},
        {Edit::kInput, nullptr, Chosen, "Beta", beta->GetId(), {}, nullptr},
        {Edit::kInput, nullptr, Typed, "beta", beta->GetId(), {}, nullptr},
        {Edit::kInput, nullptr, Typed, "Gamma", -1, {}, "Please select a valid I/O point for the input."},
        {Edit::kInput, nullptr, Cleared, nullptr, -1, {}, "Please select a valid I/O point for the input."},
        {Edit::kSetpoint, nullptr, Untouched, nullptr, alpha->GetId(), {}, nullptr},
        {Edit::kSetpoint, nullptr, Chosen, "Beta", beta->GetId(), {}, nullptr},
        {Edit::kSetpoint, nullptr, Typed, "BETA", beta->GetId(), {}, nullptr},
        {Edit::kSetpoint, nullptr, Typed, "Gamma", -1, {}, "Please select a valid I/O point for the setpoint."},
        {Edit::kSetpoint, "PID Output", Typed, "chain", chain->GetId(), {}, nullptr},
        {Edit::kSetpoint, "PID Output", Typed, "Alpha", -1, {}, "Please select a valid PID loop for the setpoint."},
        {Edit::kOutput, nullptr, Untouched, nullptr, valve->GetId(), kAnalogOut, nullptr},
        {Edit::kOutput, nullptr, Chosen, "Heater", heater->GetId(), kTimeProportional, nullptr},
        {Edit::kOutput, nullptr, Typed, "heater", heater->GetId(), kTimeProportional, nullptr},
        {Edit::kOutput, nullptr, Typed, "Beta", -1, {}, "Please select a valid I/O point for the output."},
        {Edit::kOutput, nullptr, Cleared, nullptr, -1, {}, "Please select a valid I/O point for the output."},
    };
    // The case's combo, text and action are joined into a label for failure output.
    for (const Case& c : cases) {
        const std::string what = std::to_string(c.combo) + " " + (c.text ? c.text : "") + " " +
                                  std::to_string(static_cast<int>(c.action));
        Data().UpdateItem(loop.get());  // as loaded, whatever the case before stored
        // The flag is reset for every case so that the final check sees only this case's accept.
        Doc()->SetModifiedFlag(false);
        Edit dialog(App(), nullptr, nullptr, false, unit->GetId(), 0, loop->GetId());
        dialog.show();
        auto* combo = Control<QComboBox>(dialog, c.combo);
        if (c.source != nullptr)
            Choose(dialog, c.combo == Edit::kInput ? Edit::kInputSource : Edit::kSetpointSource, c.source);
        ASSERT_GE(combo->currentIndex(), 0) << what;  // an entry is chosen before the action
        switch (c.action) {
        case Untouched: break;
        case Chosen: Choose(dialog, c.combo, c.text); break;
        // The field's text changes; the combo's selection stays where it was.
        case Typed: combo->lineEdit()->setText(c.text); break;
        case Cleared: combo->lineEdit()->clear(); break;
        }
        ui.shown.clear();
        dialog.accept();
        if (c.refusal != nullptr) {
            EXPECT_FALSE(Accepted(dialog)) << what;
            EXPECT_EQ(Messages(), std::vector<std::string>{c.refusal}) << what;
            const QWidget* focus = dialog.focusWidget();
            // Focus may fall on the combo's own line edit, so either the combo or a child of it
            // counts.
            EXPECT_TRUE(focus == combo || combo->isAncestorOf(focus)) << what;
            EXPECT_EQ(combo->currentText(), QString::fromLatin1(c.text ? c.text : "")) << what;  // kept
            EXPECT_FALSE(Doc()->IsModified()) << what;
            // A refusal leaves all three stored references and the modified flag exactly as
            // loaded.
            for (int i = 0; i < 3; ++i) EXPECT_EQ(stored(combos[i]), kept[i]) << what;
            continue;
        }
        EXPECT_TRUE(Accepted(dialog)) << what;
        EXPECT_TRUE(Messages().empty()) << what;
        // An accepted case stores its combo's entry. Typed "beta" is stored as Beta, so matching
        // ignores letter case.
        EXPECT_EQ(stored(c.combo), std::pair(c.storedId, c.storedKind)) << what;
        // The other combos keep what they were loaded with; nothing changed stores nothing.
        for (int i = 0; i < 3; ++i)
            if (combos[i] != c.combo) EXPECT_EQ(stored(combos[i]), kept[i]) << what;
        // An untouched accept stores nothing. Any other accepted action changes the stored entry
        // from its loaded value and so marks the document.
        EXPECT_EQ(Doc()->IsModified(), c.action != Untouched) << what;
    }
}

// A text the tag database file could not keep is refused as the file refuses it: a control
// character set into a box by code (typing and pasting cannot put one there).
TEST_F(PidLoopDialogs, TextsWithAControlCharacterAreRefused) {
    const auto unit = Unit("Rack");
    // Tab, carriage return, newline, two other control codes and DEL are each put into the
    // description in turn.
    for (const char* control : {"\t", "\r", "\n", "\x01", "\x1B", "\x7F"}) {
        Edit dialog(App(), nullptr, nullptr, true, unit->GetId(), 0, -1);
        AllFromHost(dialog);
        SetText(dialog, Edit::kName, "Loop");
        SetText(dialog, Edit::kDescription, QStringLiteral("Pump") + QLatin1String(control) + QStringLiteral("loop"));
        ui.shown.clear();
        dialog.accept();
        // The character's code is printed on failure because the character itself would not show.
        EXPECT_FALSE(Accepted(dialog)) << int(control[0]);
        // The refusal uses the data exchange's own message, so the editor refuses what the file
        // format would refuse.
        EXPECT_EQ(Messages(), std::vector<std::string>{TlvDataExchange::kControlCharacter}) << int(control[0]);
        EXPECT_EQ(LoopCount(), 0);
    }
}

TEST_F(PidLoopDialogs, AnEditWithoutChangeStoresNothing) {
    const auto unit = Unit("Rack");
    // A loop with every source set to Host, plus hidden fields (algorithm, setpoint low range)
    // that OK must keep unchanged.
    auto loop = AddLoop("Loop", unit->GetId(), 0, TlvPidLoop::kCurrentKindMask);
    loop->inputSource = loop->setpointSource = loop->outputSource = TlvPidLoop::kFromHost;
    loop->input = TlvPidLoop::FloatBits(0.0f);
    loop->inputHighRange = 10.0f;
    loop->algorithm = 6;
    // setpointLowRange has no control in the editor. Checking it after the later change shows that
    // an edit keeps fields it does not show.
    loop->setpointLowRange = 7.0f;  // shown nowhere, kept
    loop->SetDescription(TlvTalvaneString("Pump loop"));
    Data().UpdateItem(loop.get());
    // A loop whose time-proportional output point is gone keeps its stored range.
    AddPoint<TlvDigitalPoint>("Heater", unit->GetId(), 8, kTimeProportional);
    auto orphan = AddLoop("Orphan", unit->GetId(), 2, TlvPidLoop::kCurrentKindMask);
    orphan->inputSource = orphan->setpointSource = TlvPidLoop::kFromHost;
    orphan->input = TlvPidLoop::FloatBits(0.0f);
    orphan->inputHighRange = 10.0f;
    orphan->outputTypeMask = kTimeProportional;
    orphan->outputPointId = 999;
    // Clamps 4 and 20, rather than the time-proportional default of 0 to 100, show whether the
    // stored range survives when the point is missing.
    orphan->outputLowerClamp = 4.0f;
    orphan->outputUpperClamp = 20.0f;
    orphan->SetDescription(TlvTalvaneString("Orphan"));
    Data().UpdateItem(orphan.get());
    // Cleared after all the setup updates, so only the two unchanged OKs below could set it.
    Doc()->SetModifiedFlag(false);
    for (const auto* unchanged : {loop.get(), orphan.get()}) {
        Edit dialog(App(), nullptr, nullptr, false, unit->GetId(), unchanged->loopIndex, unchanged->GetId());
        // A stored algorithm of 6 shows as ISA. The orphan's algorithm is not set here, and its
        // combo shows no text.
        EXPECT_EQ(Control<QComboBox>(dialog, Edit::kAlgorithm)->currentText(), unchanged == loop.get() ? "ISA" : "");
        // The orphan shows its stored 20, not the default 100 for its output kind.
        EXPECT_EQ(Text(dialog, Edit::kUpperClamp), unchanged == loop.get() ? "0" : "20");
        dialog.accept();
        EXPECT_TRUE(Accepted(dialog));
        // An accept with no change still reports the edited loop's id.
        EXPECT_EQ(dialog.LoopId(), unchanged->GetId());
    }
    EXPECT_FALSE(Doc()->IsModified());
    {
        Edit dialog(App(), nullptr, nullptr, false, unit->GetId(), 0, loop->GetId());
        SetText(dialog, Edit::kDescription, "Boiler");
        dialog.accept();
        EXPECT_TRUE(Accepted(dialog));
    }
    // Changing only the description marks the document. The checks below show that the hidden
    // fields were kept through the store.
    EXPECT_TRUE(Doc()->IsModified());
    const auto stored = Loop(loop->GetId());
    EXPECT_EQ(stored->GetDescription().str(), "Boiler");
    EXPECT_EQ(stored->setpointLowRange, 7.0f);
    EXPECT_EQ(stored->algorithm, 6);

    // A loop of the older kind (with a blank description) keeps its kind while nothing
    // changes; a change stores it with the current kind.
    auto older = AddLoop("Older", unit->GetId(), 1, kOlderLoopKind);
    older->inputSource = older->setpointSource = older->outputSource = TlvPidLoop::kFromHost;
    older->inputHighRange = 10.0f;
    older->SetDescription(TlvTalvaneString(""));
    Data().UpdateItem(older.get());
    // The blank description is set back to blank, which is no change. "Old" is a change.
    for (const char* description : {"", "Old"}) {
        Edit dialog(App(), nullptr, nullptr, false, unit->GetId(), 1, older->GetId());
        SetText(dialog, Edit::kDescription, description);
        dialog.accept();
        EXPECT_TRUE(Accepted(dialog)) << description;
        // A non-empty description is a change, so the loop is rewritten with the current kind
        // mask. A blank one leaves the older mask in place.
        EXPECT_EQ(Loop(older->GetId())->GetTypeMask(), *description ? TlvPidLoop::kCurrentKindMask : kOlderLoopKind)
            << description;
    }
}

TEST_F(PidLoopDialogs, NamesOfOtherItemsAreRefused) {
    // Names already used in the store: the point Flow, the unit Rack and the loop Other, alongside
    // the edited Loop.
    const auto unit = Unit("Rack");
    Analog("Flow", unit->GetId(), 0, kAnalogIn);
    AddLoop("Other", unit->GetId(), 1, TlvPidLoop::kCurrentKindMask);
    auto loop = AddLoop("Loop", unit->GetId(), 0, TlvPidLoop::kCurrentKindMask);
    loop->inputSource = loop->setpointSource = loop->outputSource = TlvPidLoop::kFromHost;
    loop->inputHighRange = 10.0f;
    Data().UpdateItem(loop.get());
    struct Case {
        const char* name;
        const char* message;  // null: accepted
    } cases[] = {
        {"FLOW", Edit::kNameExists},  {"Rack", Edit::kNameExists}, {"other", Edit::kNameExists},
        {"9Loop", Edit::kNameLetter}, {"LOOP", nullptr},           {"Loop2", nullptr},
    };
    // Tracks the last accepted name. The cases run in order, so after LOOP the stored name is
    // "LOOP" until Loop2 replaces it.
    std::string expected = "Loop";
    for (const Case& c : cases) {
        Edit dialog(App(), nullptr, nullptr, false, unit->GetId(), 0, loop->GetId());
        SetText(dialog, Edit::kName, c.name);
        ui.shown.clear();
        dialog.accept();
        EXPECT_EQ(Accepted(dialog), c.message == nullptr) << c.name;
        EXPECT_EQ(Messages(), c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{}) << c.name;
        if (c.message == nullptr) expected = c.name;
        EXPECT_EQ(Loop(loop->GetId())->GetName().str(), expected) << c.name;
    }
}

TEST_F(PidLoopDialogs, AnAddStoresTheLoopWithItsNodeAndReferenceAndTellsTheOwner) {
    const auto unit = Unit("Rack");
    // The unit's reference count before the add. A stored loop must raise it by exactly one.
    const int references = unit->GetTotalReferenceCount();
    // An event/reaction editor asked for a loop by name.
    auto pending = std::make_unique<TlvSelkinItem>(1);
    pending->SetTypeMask(TlvModelMasks::kPidLoops);
    pending->SetName(TlvTalvaneString("Asked"));
    TlvSelkinItem* asked = pending.get();
    App().Store().ExchangePendingNewItem(std::move(pending));
    // The hub is passed to the editor as the owner to notify. Its unitReferenceCountChanged signal
    // is recorded in heard.
    TlvDlgConfigureIO hub(App(), -1);
    std::vector<int> heard;
    QObject::connect(&hub, &TlvDlgConfigureIO::unitReferenceCountChanged, [&](int id) { heard.push_back(id); });

    // Position 3 is passed in and must come back as loopIndex.
    Edit dialog(App(), nullptr, &hub, true, unit->GetId(), 3, -1);
    EXPECT_EQ(dialog.windowTitle(), "Add PID Loop");
    EXPECT_EQ(Text(dialog, Edit::kName), "Asked");
    AllFromHost(dialog);
    dialog.accept();
    ASSERT_TRUE(Accepted(dialog));
    const auto loop = Loop(dialog.LoopId());
    ASSERT_TRUE(loop);
    EXPECT_EQ(loop->GetName().str(), "Asked");
    EXPECT_EQ(loop->GetTypeMask(), TlvPidLoop::kCurrentKindMask);
    EXPECT_EQ(loop->loopIndex, 3);
    EXPECT_EQ(loop->ioUnitId, unit->GetId());
    // A blank description is stored as a single space. The other fields below are the new loop's
    // defaults.
    EXPECT_EQ(loop->GetDescription().str(), " ");
    EXPECT_EQ(loop->scanRate, 1.0f);
    EXPECT_EQ(loop->gain, 1.0f);
    EXPECT_EQ(loop->algorithm, 5);
    EXPECT_EQ(loop->initializeOn, 1);
    EXPECT_EQ(loop->communicationEnabled, 1);
    // The stored loop gets a tree node as well as a store entry.
    EXPECT_NE(loop->GetTreeItem(), nullptr);
    EXPECT_EQ(UnitCopy(unit->GetId())->GetTotalReferenceCount(), references + 1);
    // The owner hears one signal, carrying the unit's id.
    EXPECT_EQ(heard, std::vector<int>{unit->GetId()});
    EXPECT_EQ(asked->GetId(), loop->GetId());
    EXPECT_EQ(asked->GetName().str(), "Asked");
    EXPECT_TRUE(Doc()->IsModified());
    // The pending item is cleared so that it does not outlive this test's exchange.
    App().Store().ExchangePendingNewItem(nullptr);
}

TEST_F(PidLoopDialogs, TheModelsCommandsRunTheEditorThroughTheRegistry) {
    const auto unit = Unit("Rack");
    // A loop object made only to run the model's add command, which opens the registered editor.
    TlvPidLoop command(1, &App().ModelContext());
    command.SetTypeMask(TlvPidLoop::kCurrentKindMask);
    WhenEditorNamed("Added");
    // RunAddDialog returns the id of the stored loop, and the loop sits at the given position 5.
    const int added = command.RunAddDialog(unit->GetId(), 5);
    const auto loop = LoopNamed("Added");
    ASSERT_TRUE(loop);
    EXPECT_EQ(added, loop->GetId());
    EXPECT_EQ(loop->loopIndex, 5);
    WhenEditorNamed("Edited");
    EXPECT_EQ(loop->Edit(unit->GetId(), 5), loop->GetId());
    EXPECT_EQ(Loop(loop->GetId())->GetName().str(), "Edited");
    WhenModal([](QWidget* modal) { static_cast<QDialog*>(modal)->reject(); });
    EXPECT_EQ(loop->Edit(unit->GetId(), 5), -1);
}

// ---------------------------------------------------------------------------------------------
// Configure PID Loops

TEST_F(PidLoopDialogs, RowsShowTheFirstLoopOfEachPosition) {
    // kEightLoops gives eight positions, rows 0 to 7. The kNoLoops unit has none.
    const auto unit = Unit("Rack", kEightLoops);
    const auto none = Unit("None", kNoLoops);
    const auto input = Analog("Temp", unit->GetId(), 0, kAnalogIn);
    auto first = AddLoop("First", unit->GetId(), 0, TlvPidLoop::kCurrentKindMask);
    first->input = static_cast<std::uint32_t>(input->GetId());
    first->setpointSource = TlvPidLoop::kFromHost;
    first->outputSource = TlvPidLoop::kFromPoint;
    first->outputTypeMask = kAnalogOut;
    // An output point id that matches no stored point.
    first->outputPointId = 999;  // gone
    first->mode = 1;
    first->communicationEnabled = 0;
    Data().UpdateItem(first.get());
    // A second loop at position 0 is not listed, because the row shows only the first loop found
    // at that position.
    AddLoop("Hidden", unit->GetId(), 0, TlvPidLoop::kCurrentKindMask);  // second at position 0
    // Position 8 has no row on an eight-position unit, so this loop is not shown.
    AddLoop("Beyond", unit->GetId(), 8, TlvPidLoop::kCurrentKindMask);  // beyond the count
    // A loop of the older kind is still listed.
    auto chained = AddLoop("Chained", unit->GetId(), 2, kOlderLoopKind);
    chained->inputSource = chained->setpointSource = TlvPidLoop::kFromPidLoop;
    chained->setpoint = static_cast<std::uint32_t>(first->GetId());
    chained->outputSource = TlvPidLoop::kFromHost;
    Data().UpdateItem(chained.get());

    // The third argument is the loop whose row is selected when the dialog opens.
    List dialog(App(), unit->GetId(), chained->GetId());
    // The unit with no positions is left out of the unit combo.
    EXPECT_EQ(Entries(dialog, List::kUnitCombo), (QStringList{"Rack"}));  // no positions, not offered
    ASSERT_EQ(dialog.List()->GetRowCount(), 8);
    // Position labels have two digits, starting at 00.
    EXPECT_EQ(Column(dialog, 0).mid(0, 4), (QStringList{"00", "01", "02", "03"}));
    EXPECT_EQ(Column(dialog, 1), (QStringList{"First", "Not Used", "Chained", "Not Used", "Not Used", "Not Used",
                                              "Not Used", "Not Used"}));
    EXPECT_EQ(Column(dialog, 2).mid(0, 4), (QStringList{"Temp", " ", " ", " "}));
    EXPECT_EQ(Column(dialog, 3).mid(0, 4), (QStringList{"Host", " ", " ", " "}));
    // First's output point is missing, so its output shows blank. Chained has a host output, which
    // shows as "Brick Variable".
    EXPECT_EQ(Column(dialog, 4).mid(0, 4), (QStringList{" ", " ", "Brick Variable", " "}));
    // A stored mode of 1 shows as Manual. Chained keeps its default and shows Automatic.
    EXPECT_EQ(Column(dialog, 5).mid(0, 4), (QStringList{"Manual", " ", "Automatic", " "}));
    // A communicationEnabled of 0 shows as Disabled. Chained keeps its default and shows Enabled.
    EXPECT_EQ(Column(dialog, 6).mid(0, 4), (QStringList{"Disabled", " ", "Enabled", " "}));
    EXPECT_EQ(Column(dialog, 7).mid(0, 4), (QStringList{"0", " ", "0", " "}));
    // The loop to select; a setpoint from a loop shows blank, but the position is not free.
    EXPECT_EQ(dialog.List()->GetSelectedRow(), 2);
    // The selected row holds a loop, so Add is off while Modify and the up arrow are on.
    EXPECT_FALSE(Control(dialog, List::kAdd)->isEnabled());
    EXPECT_TRUE(Control(dialog, List::kModify)->isEnabled());
    EXPECT_TRUE(Control(dialog, List::kUp)->isEnabled());
    EXPECT_FALSE(Shown(dialog, List::kAutoAdd));
    EXPECT_FALSE(Shown(dialog, List::kMoveTo));

    // Opened for a unit without positions: no rows.
    List empty(App(), none->GetId(), -1);
    EXPECT_EQ(empty.UnitId(), none->GetId());
    EXPECT_EQ(empty.List()->GetRowCount(), 0);
}

TEST_F(PidLoopDialogs, AddSelectsTheNextFreePositionWrapping) {
    // Positions 2 and 4 to 7 are taken, which leaves 0, 1 and 3 free.
    const auto unit = Unit("Rack", kEightLoops);
    AddLoop("Two", unit->GetId(), 2, TlvPidLoop::kCurrentKindMask);
    for (int position = 4; position < 8; ++position)
        AddLoop(("Full" + std::to_string(position)).c_str(), unit->GetId(), position, TlvPidLoop::kCurrentKindMask);
    TlvDlgConfigureIO hub(App(), -1);
    std::vector<int> heard;
    QObject::connect(&hub, &TlvDlgConfigureIO::unitReferenceCountChanged, [&](int id) { heard.push_back(id); });
    // The hub is passed last so that each add is reported through its signal.
    List dialog(App(), unit->GetId(), -1, &hub);
    struct Case {
        int row;
        const char* name;
        int selected;
    } cases[] = {
        {1, "One", 3},    // 2 is taken: the next free is 3
        {3, "Three", 0},  // wraps to the top
        {0, "Zero", 0},   // the last free position: the new loop stays selected
    };
    for (const Case& c : cases) {
        ChooseRow(dialog, c.row);
        WhenEditorNamed(c.name);
        Click(dialog, List::kAdd);
        // The added loop shows on the row it was added at, and its stored loopIndex matches that
        // row.
        EXPECT_EQ(dialog.List()->GetCellText(c.row, 1), c.name);
        EXPECT_EQ(dialog.List()->GetSelectedRow(), c.selected) << c.name;
        EXPECT_EQ(LoopNamed(c.name)->loopIndex, c.row);
    }
    // Three adds raise three signals for the same unit.
    EXPECT_EQ(heard, (std::vector<int>{unit->GetId(), unit->GetId(), unit->GetId()}));
    // Modify with an OK that changes nothing leaves the document unmarked.
    Doc()->SetModifiedFlag(false);
    ChooseRow(dialog, 1);
    bool confirmed = false;
    // confirmed records whether accept closed the editor. If it did not, reject ends the modal
    // loop so the click returns.
    WhenModal([&confirmed](QWidget* modal) {
        auto* editor = dynamic_cast<Edit*>(modal);
        if (editor == nullptr) return static_cast<QDialog*>(modal)->reject();
        editor->accept();
        confirmed = !editor->isVisible();
        if (editor->isVisible()) editor->reject();
    });
    Click(dialog, List::kModify);
    EXPECT_TRUE(confirmed);
    EXPECT_EQ(dialog.List()->GetCellText(1, 1), "One");
    // An OK with no change marks nothing, and the row keeps its name.
    EXPECT_FALSE(Doc()->IsModified());
    // Modify through the editor, which the list runs for the selected loop.
    ChooseRow(dialog, 2);
    WhenEditorNamed("Renamed");
    Click(dialog, List::kModify);
    EXPECT_EQ(dialog.List()->GetCellText(2, 1), "Renamed");
    EXPECT_EQ(dialog.List()->GetSelectedRow(), 2);
    EXPECT_TRUE(Doc()->IsModified());
}

TEST_F(PidLoopDialogs, ArrowsMoveTheLoopToTheNextFreePositionWrapping) {
    const auto unit = Unit("Rack", kEightLoops);
    // Loop at 0 and Last at 7, so moves must skip 7 and wrap.
    const auto loop = AddLoop("Loop", unit->GetId(), 0, TlvPidLoop::kCurrentKindMask);
    AddLoop("Last", unit->GetId(), 7, TlvPidLoop::kCurrentKindMask);
    List dialog(App(), unit->GetId(), loop->GetId());
    // Up from position 0 wraps to the bottom. Row 7 is taken, so the loop lands on 6.
    dialog.MoveSelected(true);  // up from the first position: the last free one
    // Rows 5 to 7 show the free 5, the moved loop at 6 and Last at 7, and row 0 is now free.
    EXPECT_EQ(Column(dialog, 1).mid(5), (QStringList{"Not Used", "Loop", "Last"}));
    EXPECT_EQ(dialog.List()->GetCellText(0, 1), "Not Used");
    EXPECT_EQ(dialog.List()->GetSelectedRow(), 6);
    EXPECT_EQ(Loop(loop->GetId())->loopIndex, 6);
    // Down from 6 finds 7 taken, then wraps to the first free position, 0.
    dialog.MoveSelected(false);  // down: past the last loop, to the top
    EXPECT_EQ(Loop(loop->GetId())->loopIndex, 0);
    EXPECT_TRUE(Doc()->IsModified());
}

// Tab from the list: a free position to Add, a loop to the arrows while a position is free,
// else to Modify; Shift+Tab to the unit combo.
TEST_F(PidLoopDialogs, TabFromTheListFollowsTheSelectedRow) {
    const auto unit = Unit("Rack", kEightLoops);
    // Positions 0 to 6 are filled, so only row 7 is free.
    for (int position = 0; position < 7; ++position)
        AddLoop(("Loop" + std::to_string(position)).c_str(), unit->GetId(), position, TlvPidLoop::kCurrentKindMask);
    List dialog(App(), unit->GetId(), -1);
    // Shown so that the Tab key moves real focus.
    dialog.show();
    // Selects the row, focuses the list, presses Tab with the given modifiers and returns where
    // the focus went.
    const auto tab = [&](int row, Qt::KeyboardModifiers modifiers) {
        ChooseRow(dialog, row);
        dialog.List()->setFocus();
        QTest::keyClick(dialog.List(), Qt::Key_Tab, modifiers);
        return dialog.focusWidget();
    };
    EXPECT_EQ(tab(7, {}), FindControl(&dialog, List::kAdd));
    EXPECT_EQ(tab(2, {}), FindControl(&dialog, List::kUp));
    EXPECT_EQ(tab(2, Qt::ShiftModifier), FindControl(&dialog, List::kUnitCombo));
    // Filling position 7 leaves no free position. FillPositions refills the rows so the list sees
    // the new loop before the last Tab.
    AddLoop("Loop7", unit->GetId(), 7, TlvPidLoop::kCurrentKindMask);
    dialog.FillPositions(0);
    EXPECT_EQ(tab(2, {}), FindControl(&dialog, List::kModify));
}

TEST_F(PidLoopDialogs, DeleteDropsTheUnitsReferenceUnlessTheLoopIsReferenced) {
    auto unit = Unit("Rack", kEightLoops);
    // Used gets a reference, so deleting it must be refused.
    auto used = AddLoop("Used", unit->GetId(), 0, TlvPidLoop::kCurrentKindMask);
    used->AddReference(77);
    Data().UpdateItem(used.get());
    const auto loop = AddLoop("Loop", unit->GetId(), 1, TlvPidLoop::kCurrentKindMask);
    // The unit is read again from the store before its references are added, so the update writes
    // over the unit as currently stored.
    unit = UnitCopy(unit->GetId());
    unit->AddReference(-1);
    unit->AddReference(-1);
    Data().UpdateItem(unit.get());
    // The count before any delete. Only the delete of the unreferenced loop may lower it, by one.
    const int references = unit->GetTotalReferenceCount();
    TlvDlgConfigureIO hub(App(), -1);
    std::vector<int> heard;
    QObject::connect(&hub, &TlvDlgConfigureIO::unitReferenceCountChanged, [&](int id) { heard.push_back(id); });
    List dialog(App(), unit->GetId(), -1, &hub);

    ChooseRow(dialog, 0);
    // The Delete key acts like the Delete button. For the referenced loop it shows
    // kStillReferenced, keeps the loop and signals nothing.
    QTest::keyClick(dialog.List(), Qt::Key_Delete);
    EXPECT_EQ(Messages(), std::vector<std::string>{List::kStillReferenced});
    EXPECT_TRUE(Loop(used->GetId()));
    EXPECT_TRUE(heard.empty());

    ChooseRow(dialog, 1);
    Click(dialog, List::kDelete);
    EXPECT_FALSE(Loop(loop->GetId()));
    // The freed row shows "Not Used" again, the unit's count drops by one and the hub hears one
    // signal.
    EXPECT_EQ(dialog.List()->GetCellText(1, 1), "Not Used");
    EXPECT_EQ(UnitCopy(unit->GetId())->GetTotalReferenceCount(), references - 1);
    EXPECT_EQ(heard, std::vector<int>{unit->GetId()});
    EXPECT_TRUE(Doc()->IsModified());
}

TEST_F(PidLoopDialogs, MoveDialogChangesNothing) {
    const auto unit = Unit("Rack", kEightLoops);
    AddLoop("Loop", unit->GetId(), 0, TlvPidLoop::kCurrentKindMask);
    // Cleared so the final check shows that neither OK nor Cancel marked the document.
    Doc()->SetModifiedFlag(false);
    // Runs once with OK and once with Cancel, each on a new dialog.
    for (const bool ok : {true, false}) {
        TlvDlgMovePID dialog(App());
        EXPECT_EQ(dialog.windowTitle(), "Move PID Loop To");
        EXPECT_EQ(dialog.GetControlHelpId(TlvDlgMovePID::kUnits), 7502u);
        EXPECT_EQ(dialog.GetControlHelpId(TlvDlgMovePID::kSetpointText), 7509u);
        // A control id that the dialog does not map has help id 0.
        EXPECT_EQ(dialog.GetControlHelpId(1), 0u);
        if (ok) dialog.accept();
        else dialog.reject();
    }
    // The loop count and modified flag are unchanged after both runs.
    EXPECT_EQ(LoopCount(), 1);
    EXPECT_FALSE(Doc()->IsModified());
}

}  // namespace
