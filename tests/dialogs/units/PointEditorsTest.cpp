/*
 * Tests the digital and analog point editors, the analog scaling dialog and the auto-add dialog
 * against a fixture that supplies the application, its data store and its module definitions. Each
 * test puts units and points in the store, then opens an editor in one of two ways: directly, or
 * through a model point command that shows it modally. It then drives the editor's controls by id
 * and presses OK. Afterwards it checks the dialog result, the messages shown and what the store
 * and document hold. A modal handler must be registered with WhenModal before the command that
 * opens the dialog runs. Tests clear ui.shown between cases so that Messages() holds only that
 * case's texts.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <cfloat>
#include <climits>
#include <cmath>
#include <limits>

#include "app/TlvDataExchange.h"
#include "controls/ControlIds.h"
#include "definitions/TlvDefinitionStore.h"
#include "dialogs/DialogTestFixture.h"
#include "dialogs/units/PointDialogsRegistration.h"
#include "dialogs/units/TlvDlgAutoAdd.h"
#include "dialogs/units/TlvDlgEditAnalogPoint.h"
#include "dialogs/units/TlvDlgEditDigitalPoint.h"
#include "dialogs/units/TlvDlgScaleAnalogReadings.h"
#include "model/CVNXStorage.h"
#include "model/TlvAnalogIoUnit.h"
#include "model/TlvAnalogPoint.h"
#include "model/TlvDigitalPoint.h"
#include "support/WindowChecks.h"

namespace {

using namespace dialogtest;
using Digital = TlvDlgEditDigitalPoint;
using Analog = TlvDlgEditAnalogPoint;

constexpr std::uint64_t kDigitalBoard = 0x4;   // direction bits only, no watchdog
constexpr std::uint64_t kDigitalRack = 0x20000;  // modules of four points, the same rules
// The foreign output module in RefusalsKeepTheEditorOpen is tied to this same value through
// UnitMaskFromKey, and the digital editor is expected to refuse an output there with
// kUnsupportedUnit.
constexpr std::uint64_t kNoDigitalModules = 0x40000000;
// Both editors refuse OK on a unit of this type with kIncompatibleType.
constexpr std::uint64_t kUnknownType = 0x100000000000ull;
// Masks of five words; stored masks are compared to these whole, so every word must match, not
// just the first.
const TlvTypeMask kInput{0x40000000u, 0, 0, 0, 0};
const TlvTypeMask kOutput{0x10000000u, 0, 0, 0, 0};

// Registers the point dialogs with the application before each test, so commands that open point
// editors through the dialog registry find them.
class PointEditors : public DialogFixture {
protected:
    void SetUp() override {
        DialogFixture::SetUp();
        RegisterPointDialogs(App());
    }

    // Args for adding a point at a slot index of a unit; pointId keeps its default.
    static TlvPointDialogArgs Adding(int unitId, int index) {
        TlvPointDialogArgs args;
        args.isAdd = true;
        args.ioUnitId = unitId;
        args.pointIndex = index;
        return args;
    }
    // Edit args are built from add args with isAdd cleared and the point id set, so unit and slot
    // are filled the same way for both.
    static TlvPointDialogArgs Editing(int unitId, int index, int pointId) {
        TlvPointDialogArgs args = Adding(unitId, index);
        args.isAdd = false;
        args.pointId = pointId;
        return args;
    }
    // Looks a control up by id and static_casts it without a check, so the id must name a control
    // that really is a T.
    template <typename T = QWidget>
    static T* Control(QWidget* dialog, int id) {
        return static_cast<T*>(FindControl(dialog, id));
    }
    static void SetText(QWidget* dialog, int id, const char* text) { Control<QLineEdit>(dialog, id)->setText(text); }
    // Collects every item text of a combo box in list order, so tests can compare order as well as
    // content.
    static QStringList Entries(QWidget* dialog, int id) {
        QStringList texts;
        auto* box = Control<QComboBox>(dialog, id);
        for (int i = 0; i < box->count(); ++i) texts << box->itemText(i);
        return texts;
    }
    // Picks an item by its exact text through setCurrentIndex, which emits currentIndexChanged but
    // not activated. An ASSERT in a void helper returns only from the helper: the test records the
    // failure and carries on.
    static void Select(QWidget* dialog, int id, const QString& text) {
        auto* box = Control<QComboBox>(dialog, id);
        const int at = box->findText(text);
        ASSERT_GE(at, 0) << text.toStdString();
        box->setCurrentIndex(at);
    }
    // setCurrentIndex never emits activated, so the signal is emitted here by hand to mimic a
    // user's pick; handlers tied only to activated run only through this helper.
    static void ChooseDirection(QWidget* dialog, int id, int item) {
        auto* box = Control<QComboBox>(dialog, id);
        box->setCurrentIndex(item);
        Q_EMIT box->activated(item);
    }
    // isHidden tests the widget's own hidden flag, so this answers correctly even for a dialog
    // that was never shown.
    static bool Shown(QWidget* dialog, int id) { return !FindControl(dialog, id)->isHidden(); }

    // Reads a fresh copy of a point from the store, choosing the analog or digital list by P. The
    // list matters because digital and analog points count their ids apart, so the same id can
    // name two points.
    template <typename P>
    std::unique_ptr<P> Point(int id) {
        std::unique_ptr<TlvSelkinItem> item;
        Data().GetItemById(item, id, std::is_same_v<P, TlvAnalogPoint> ? TlvModelMasks::kAnalogPoints
                                                                       : TlvModelMasks::kDigitalPoints);
        return CIoUnitData::As<P>(std::move(item));
    }
    // Reads the count from a stored copy of the unit, which shows whether adding or editing a
    // point changed how many references the unit holds.
    int UnitReferences(int unitId) { return UnitCopy(unitId)->GetTotalReferenceCount(); }

    // Runs a model point command; the dialog it opens is filled, then OK is pressed (and
    // Cancel when OK was refused).
    template <typename Editor>
    static void WhenEditor(std::function<void(Editor&)> fill) {
        // An accepted dialog hides, so isVisible after accept shows that OK was refused; the
        // editor is then rejected so the modal command returns instead of waiting. A modal of
        // another type is rejected untouched.
        WhenModal([fill](QWidget* modal) {
            auto* editor = dynamic_cast<Editor*>(modal);
            if (editor == nullptr) return static_cast<QDialog*>(modal)->reject();
            fill(*editor);
            editor->accept();
            if (editor->isVisible()) editor->reject();
        });
    }
    // Built on first use and reused, so every command-driven add in one test goes through the same
    // object.
    TlvIoPoint& Command() {
        if (!m_command) m_command = std::make_unique<TlvIoPoint>(1, &App().ModelContext());
        return *m_command;
    }
    // Adds a point through the model's add command with the module chosen.
    int AddThroughCommand(bool digital, int unitId, int index, const char* name, const QString& module) {
        // The handler is registered before the command runs, because the command opens the editor
        // modally and only returns once it closes.
        if (digital)
            WhenEditor<Digital>([name, module](Digital& d) {
                SetText(&d, Digital::kName, name);
                Select(&d, Digital::kModules, module);
            });
        else
            WhenEditor<Analog>([name, module](Analog& d) {
                SetText(&d, Analog::kName, name);
                Select(&d, Analog::kModules, module);
            });
        // Yields the new point's id, or -1 when the editor refused OK and WhenEditor cancelled it,
        // as TwoChannelModulesNeedAnEvenFreePair expects.
        return Command().RunAddDialog(unitId, index);
    }

    std::unique_ptr<TlvIoPoint> m_command;
};

// ---------------------------------------------------------------------------------------------
// Digital editor

TEST_F(PointEditors, DirectionsTheGroupOfPointsAllows) {
    // Rack points form groups of four, so an output at 4 leaves only output for 5 (group 4 to 7),
    // an input at 8 leaves only input for 9, and 12 starts a new group in which both are offered.
    // Direction 0 is input and 1 is output in the expected picks.
    struct Case {
        std::uint64_t type;
        int existing;  // position of a point already there, -1 none
        TlvTypeMask existingMask;
        int index;
        bool inputs, outputs;
        int direction;
    } cases[] = {
        {kEthernetDigital, -1, {}, 3, true, true, 0},
        {kDigitalRack, 4, kOutput, 5, false, true, 1},
        {kDigitalRack, 8, kInput, 9, true, false, 0},
        {kDigitalRack, 8, kInput, 12, true, true, 0},  // another group
    };
    // n is bumped before the point is named, so unit Un and point P(n+1) belong to one case, and
    // failures print the case's 1-based number.
    int n = 0;
    for (const Case& c : cases) {
        const auto unit = AddTypedUnit(("U" + std::to_string(n++)).c_str(), c.type);
        // The existing point must be in the store before the editor is built, since the allowed
        // directions are expected right after construction.
        if (c.existing >= 0) AddPoint<TlvDigitalPoint>(("P" + std::to_string(n)).c_str(), unit->GetId(), c.existing, c.existingMask, 600);
        Digital dialog(App(), Adding(unit->GetId(), c.index));
        EXPECT_EQ(dialog.InputsAllowed(), c.inputs) << n;
        EXPECT_EQ(dialog.OutputsAllowed(), c.outputs) << n;
        EXPECT_EQ(dialog.Direction(), c.direction) << n;
        EXPECT_EQ(Control<QComboBox>(&dialog, Digital::kDirection)->currentIndex(), c.direction) << n;
        // The direction box is enabled only when both directions are allowed; with one allowed it
        // is fixed on that one.
        EXPECT_EQ(FindControl(&dialog, Digital::kDirection)->isEnabled(), c.inputs && c.outputs) << n;
        EXPECT_EQ(dialog.windowTitle(), "Add Digital Point");
    }
}

TEST_F(PointEditors, ModuleAndFeatureListsFollowTheRules) {
    const auto unit = AddTypedUnit("Dig", kEthernetDigital);
    // Every module but a quadrature one offers a plain input first ("None"), also one whose
    // features include the quadrature counter; a quadrature module offers its counter alone.
    Digital dialog(App(), Adding(unit->GetId(), 0));
    // In the flat layout the two captions read swapped: the module caption says Type and the point
    // type caption says Module.
    EXPECT_EQ(Control<QLabel>(&dialog, Digital::kModuleCaption)->text(), "Type:");  // flat layout
    EXPECT_EQ(Control<QLabel>(&dialog, Digital::kPointTypeCaption)->text(), "Module:");
    EXPECT_FALSE(Shown(&dialog, Digital::kModuleLabel));
    // A DC input lists None first and also offers Quadrature Counter; the quadrature module offers
    // only its counter, and Dry Contact offers four entries in a fixed order.
    Select(&dialog, Digital::kModules, "DC Input 10-32 VDC: DC Input");
    EXPECT_EQ(Entries(&dialog, Digital::kFeatures).first(), "None");
    EXPECT_TRUE(Entries(&dialog, Digital::kFeatures).contains("Quadrature Counter"));
    EXPECT_EQ(Control<QComboBox>(&dialog, Digital::kFeatures)->currentText(), "None");
    Select(&dialog, Digital::kModules, "Quadrature Input: Quadrature Counter");
    EXPECT_EQ(Entries(&dialog, Digital::kFeatures), QStringList{"Quadrature Counter"});
    Select(&dialog, Digital::kModules, "Dry Contact Input: Dry Contact");
    EXPECT_EQ(Entries(&dialog, Digital::kFeatures),
              (QStringList{"None", "Counter", "On-Time Totalizer", "Off-Time Totalizer"}));
    // The feature chosen stays when the next module has it too.
    Select(&dialog, Digital::kFeatures, "Off-Time Totalizer");
    // Both DC input modules offer Off-Time Totalizer, so the chosen feature carries over when the
    // module changes.
    Select(&dialog, Digital::kModules, "DC Input 2.5-28 VDC: DC Input");
    EXPECT_EQ(Control<QComboBox>(&dialog, Digital::kFeatures)->currentText(), "Off-Time Totalizer");

    // A counter point that something refers to keeps its feature: only modules with the
    // counter bit, and the features list locked.
    const auto counter = AddPoint<TlvDigitalPoint>("Cnt", unit->GetId(), 0, TlvTypeMask(0x40000001u, 0, 0, 0, 0), 600);
    // The reference is added to a local copy, so UpdateItem writes it back and the ASSERT rereads
    // the store to be sure the count arrived.
    counter->AddReference(-1);
    Data().UpdateItem(counter.get());
    ASSERT_GT(Point<TlvDigitalPoint>(counter->GetId())->GetTotalReferenceCount(), 0);
    Digital edit(App(), Editing(unit->GetId(), 0, counter->GetId()));
    EXPECT_EQ(edit.windowTitle(), "Edit Digital Point");
    // With a reference, the feature bit is locked and both the feature and direction boxes are
    // disabled.
    EXPECT_EQ(edit.LockedFeatures(), TlvTypeMask(1, 0, 0, 0, 0));
    EXPECT_FALSE(FindControl(&edit, Digital::kFeatures)->isEnabled());
    EXPECT_FALSE(FindControl(&edit, Digital::kDirection)->isEnabled());
    // Only modules that offer the locked counter stay listed: Dry Contact stays, while the
    // quadrature and AC input modules are dropped.
    const QStringList modules = Entries(&edit, Digital::kModules);
    EXPECT_TRUE(modules.contains("Dry Contact Input: Dry Contact"));
    EXPECT_FALSE(modules.contains("Quadrature Input: Quadrature Counter"));
    EXPECT_FALSE(modules.contains("AC Input 90-140 VAC: AC Input"));
    EXPECT_EQ(Control<QComboBox>(&edit, Digital::kFeatures)->currentText(), "Counter");
}

// Opening an edited point and pressing OK stores it as it was: a point without a feature on a
// module that can count quadrature keeps none, a counter keeps its counter, and the default
// state the editor only shows (greyed) is kept whatever the list can show.
TEST_F(PointEditors, ConfirmingAnEditedDigitalPointKeepsItsFeatureAndDefaultState) {
    const auto unit = AddTypedUnit("Dig", kEthernetDigital);
    struct Case {
        const char* name;
        TlvTypeMask mask;
        int defaultState;
        const char* feature;  // shown
    } cases[] = {
        {"Plain", kInput, 0, "None"},
        {"Counting", TlvTypeMask(0x40000001u, 0, 0, 0, 0), 0, "Counter"},
        {"DefaultOn", kInput, 2, "None"},
        {"DefaultOdd", kInput, 7, "None"},
    };
    int position = 0;
    for (const Case& c : cases) {
        // Each case takes its own slot, since position advances once per case.
        auto point = AddPoint<TlvDigitalPoint>(c.name, unit->GetId(), position, c.mask, 600);  // quadrature-capable
        // The default state is set on the copy and stored, so the editor reads it from the store
        // when it opens.
        point->SetDefaultState(c.defaultState);
        Data().UpdateItem(point.get());
        Digital dialog(App(), Editing(unit->GetId(), position++, point->GetId()));
        EXPECT_EQ(Control<QComboBox>(&dialog, Digital::kFeatures)->currentText(), c.feature) << c.name;
        // The default list shows only for a nonzero state and is disabled in every case. State 7,
        // which the list need not name, must still come back unchanged after OK.
        EXPECT_EQ(Shown(&dialog, Digital::kDefaultList), c.defaultState != 0) << c.name;
        EXPECT_FALSE(FindControl(&dialog, Digital::kDefaultList)->isEnabled()) << c.name;
        EXPECT_FALSE(FindControl(&dialog, Digital::kDefaultYes)->isEnabled()) << c.name;
        // OK with nothing touched must store the same mask and default state; Accepted shows
        // validation passed.
        dialog.accept();
        ASSERT_EQ(dialog.result(), QDialog::Accepted) << c.name;
        const auto stored = Point<TlvDigitalPoint>(point->GetId());
        EXPECT_EQ(stored->GetTypeMask(), c.mask) << c.name;
        EXPECT_EQ(stored->GetDefaultState(), c.defaultState) << c.name;
    }
    // A new point has no default state.
    Digital add(App(), Adding(unit->GetId(), position));
    SetText(&add, Digital::kName, "Fresh");
    add.accept();
    ASSERT_EQ(add.result(), QDialog::Accepted);
    // PointId after accept names the point the add stored.
    EXPECT_EQ(Point<TlvDigitalPoint>(add.PointId())->GetDefaultState(), 0);
    EXPECT_EQ(Point<TlvDigitalPoint>(add.PointId())->GetTypeMask(), kInput);  // a plain input
}

// In the module layout the type and the module name are plain texts: their captions carry no
// mnemonic, and every caption that does reaches a control.
TEST_F(PointEditors, CaptionsOfPlainTextsHaveNoMnemonic) {
    const auto unit = AddTypedUnit("Mixed", kEthernetMixed);
    const auto digital = AddPoint<TlvDigitalPoint>("In", unit->GetId(), 0, kInput, 620);
    // The analog point sits at slot 8 of the mixed unit and the digital one at slot 0, so each
    // editor is opened on its own slot.
    const auto analog = AddPoint<TlvAnalogPoint>("Level", unit->GetId(), 8, TlvTypeMask(0, 1, 0, 0, 0), 1001);
    for (const bool isDigital : {true, false}) {
        TlvPointDialogArgs args = Editing(unit->GetId(), isDigital ? 0 : 8, isDigital ? digital->GetId() : analog->GetId());
        // modularLayout switches to the layout where type and module are plain labels.
        args.modularLayout = true;
        std::unique_ptr<TlvPointEditor> dialog;
        if (isDigital) dialog = std::make_unique<Digital>(App(), args);
        else dialog = std::make_unique<Analog>(App(), args);
        const int typeCaption = isDigital ? int(Digital::kTypeCaption) : int(Analog::kTypeCaption);
        const int moduleCaption = isDigital ? int(Digital::kModuleCaption) : int(Analog::kModuleCaption);
        dialog->show();
        EXPECT_EQ(Control<QLabel>(dialog.get(), typeCaption)->text(), "Type:") << isDigital;
        EXPECT_EQ(Control<QLabel>(dialog.get(), moduleCaption)->text(), "Module:") << isDigital;
        // The helper lists labels that have a mnemonic but no buddy control; an empty list means
        // every mnemonic reaches a control.
        EXPECT_EQ(testsupport::UnbuddiedMnemonicLabels(dialog.get()), QStringList{}) << isDigital;
        // Rejected so each pass closes the window it showed.
        dialog->reject();
    }
}

TEST_F(PointEditors, TheModuleLabelIsTheNameBeforeItsColonOrEmptyWithoutOne) {
    // An extra digital input module for the same unit type, whose name has no colon.
    auto plain = std::make_unique<TlvDigitalModuleDefinition>();
    plain->SetId(691);
    plain->SetName("Contact Block");
    plain->SetTypeMask(TlvIoModuleDefinition::UnitMaskFromKey(kEthernetDigital));
    plain->SetChannelCount(1);
    // Ownership moves into the definitions; it is added before the dialog is built, so its module
    // list includes it.
    App().Definitions().DigitalInputModules().Add(std::move(plain));

    const auto unit = AddTypedUnit("Dig", kEthernetDigital);
    Digital dialog(App(), Adding(unit->GetId(), 0));
    const struct {
        const char* module;
        const char* label;
    } cases[] = {{"Contact Block", ""}, {"Dry Contact Input: Dry Contact", "Dry Contact Input"}};
    for (const auto& c : cases) {
        Select(&dialog, Digital::kModules, c.module);
        EXPECT_EQ(Control<QLabel>(&dialog, Digital::kModuleLabel)->text(), c.label);
    }
}

TEST_F(PointEditors, TimingRowsFollowTheFeature) {
    const auto unit = AddTypedUnit("Dig", kEthernetDigital);
    Digital dialog(App(), Adding(unit->GetId(), 0));
    // Output is chosen first so the output module and its TPO and Pulse Train features are listed.
    ChooseDirection(&dialog, Digital::kDirection, 1);
    Select(&dialog, Digital::kModules, "DC Output 5-60 VDC: DC Output");
    EXPECT_EQ(Entries(&dialog, Digital::kFeatures), (QStringList{"None", "TPO", "Pulse Train"}));
    // These rows show only for Pulse Train, while the period rows show for both TPO and Pulse
    // Train.
    const int pulseRows[] = {Digital::kPercent, Digital::kDelay, Digital::kPulses, Digital::kInvert};
    struct Case {
        const char* feature;
        bool period, pulse;
    } cases[] = {{"TPO", true, false}, {"Pulse Train", true, true}, {"None", false, false}};
    for (const Case& c : cases) {
        Select(&dialog, Digital::kFeatures, c.feature);
        EXPECT_EQ(Shown(&dialog, Digital::kPeriod), c.period) << c.feature;
        EXPECT_EQ(Shown(&dialog, Digital::kPeriodSeconds), c.period) << c.feature;
        for (const int id : pulseRows) EXPECT_EQ(Shown(&dialog, id), c.pulse) << c.feature << " " << id;
    }
    // Back to an input: the lists are filled anew and the rows follow its first feature.
    Select(&dialog, Digital::kFeatures, "Pulse Train");
    ChooseDirection(&dialog, Digital::kDirection, 0);
    // The direction label follows the pick.
    EXPECT_EQ(Control<QLabel>(&dialog, Digital::kDirectionLabel)->text(), "Input");
    // Refilling the lists for input drops Pulse Train, so the period row hides and the watchdog
    // choice is disabled.
    EXPECT_FALSE(dialog.IsPulseTrain());
    EXPECT_FALSE(Shown(&dialog, Digital::kPeriod));
    EXPECT_FALSE(FindControl(&dialog, Digital::kWatchdogYes)->isEnabled());

    // A pulse train output stores its timing values.
    ChooseDirection(&dialog, Digital::kDirection, 1);
    Select(&dialog, Digital::kModules, "DC Output 5-60 VDC: DC Output");
    Select(&dialog, Digital::kFeatures, "Pulse Train");
    SetText(&dialog, Digital::kName, "Pulser");
    SetText(&dialog, Digital::kPeriod, "2.5");
    SetText(&dialog, Digital::kPulses, "7");
    // The watchdog is enabled again for an output and can be checked.
    Control<QAbstractButton>(&dialog, Digital::kWatchdogYes)->setChecked(true);
    dialog.accept();
    ASSERT_EQ(dialog.result(), QDialog::Accepted) << (Messages().empty() ? "" : Messages().back());
    const auto stored = Point<TlvDigitalPoint>(dialog.PointId());
    ASSERT_TRUE(stored);
    // Against kOutput, the first word also holds 0x20000 after Pulse Train is chosen; the other
    // four words stay zero.
    EXPECT_EQ(stored->GetTypeMask(), TlvTypeMask(0x10020000u, 0, 0, 0, 0));
    EXPECT_FLOAT_EQ(stored->GetPeriod(), 2.5f);
    // Percent was never typed, so 50 is the value the editor filled in itself.
    EXPECT_FLOAT_EQ(stored->GetPercent(), 50.0f);
    EXPECT_EQ(stored->GetPulseCount(), 7);
    EXPECT_TRUE(stored->GetWatchdogEnabled());
    EXPECT_TRUE(stored->GetEnabled());
    // An empty description is stored as a single space.
    EXPECT_EQ(stored->GetDescription().str(), " ");
    // An accepted add marks the document modified.
    EXPECT_TRUE(Doc()->IsModified());
}

TEST_F(PointEditors, PulseTimingTakesOnlyWhatTheDeviceCanRun) {
    const auto unit = AddTypedUnit("Dig", kEthernetDigital);
    // Period and delay take 0 to FLT_MAX, percent 0 to 100 and the pulse count 0 to INT_MAX. The
    // number 1e39 is past FLT_MAX (about 3.4e38) and 4294967296 is 2^32, past INT_MAX, so both get
    // the range message. inf, nan and 1e-50x (trailing text) are refused as not numbers, and 1.5
    // as not an integer.
    const std::string anyTime = TlvDataExchange::FloatMessage(0.0f, FLT_MAX);
    const std::string share = TlvDataExchange::FloatMessage(0.0f, 100.0f);
    const std::string count = TlvDataExchange::IntegerMessage(0, INT_MAX);
    struct Case {
        int box;
        const char* text;
        std::string message;
    } cases[] = {
        {Digital::kPeriod, "-1", anyTime},       {Digital::kPeriod, "1e39", anyTime},
        {Digital::kPeriod, "-1e39", anyTime},    {Digital::kPeriod, "inf", TlvDataExchange::kNotNumber},
        {Digital::kPeriod, "nan", TlvDataExchange::kNotNumber},
        {Digital::kPercent, "150", share},       {Digital::kPercent, "-0.5", share},
        {Digital::kDelay, "-5", anyTime},        {Digital::kDelay, "1e-50x", TlvDataExchange::kNotNumber},
        {Digital::kPulses, "-2", count},         {Digital::kPulses, "4294967296", count},
        {Digital::kPulses, "1.5", TlvDataExchange::kNotInteger},
    };
    for (const Case& c : cases) {
        // Cleared each case, so exactly one message is expected per bad box.
        ui.shown.clear();
        // A fresh dialog per case means only one box holds a bad value.
        Digital dialog(App(), Adding(unit->GetId(), 0));
        ChooseDirection(&dialog, Digital::kDirection, 1);
        Select(&dialog, Digital::kModules, "DC Output 5-60 VDC: DC Output");
        Select(&dialog, Digital::kFeatures, "Pulse Train");
        SetText(&dialog, Digital::kName, "Pulser");
        SetText(&dialog, c.box, c.text);
        dialog.accept();
        EXPECT_NE(dialog.result(), QDialog::Accepted) << c.text;
        EXPECT_EQ(Messages(), std::vector<std::string>{c.message}) << c.box << " " << c.text;
    }
    std::unique_ptr<TlvSelkinItem> any;
    // Finding no digital point shows that no refused OK stored anything.
    EXPECT_FALSE(Data().GetFirstItem(any, TlvModelMasks::kDigitalPoints, false) && any);
    EXPECT_FALSE(Doc()->IsModified());

    // The ends themselves are taken.
    Digital dialog(App(), Adding(unit->GetId(), 0));
    ChooseDirection(&dialog, Digital::kDirection, 1);
    Select(&dialog, Digital::kModules, "DC Output 5-60 VDC: DC Output");
    Select(&dialog, Digital::kFeatures, "Pulse Train");
    SetText(&dialog, Digital::kName, "Pulser");
    // The inclusive ends 0, 100 and 2147483647 (INT_MAX) must pass.
    SetText(&dialog, Digital::kPeriod, "0");
    SetText(&dialog, Digital::kPercent, "100");
    SetText(&dialog, Digital::kPulses, "2147483647");
    dialog.accept();
    ASSERT_EQ(dialog.result(), QDialog::Accepted) << (Messages().empty() ? "" : Messages().back());
    const auto stored = Point<TlvDigitalPoint>(dialog.PointId());
    EXPECT_EQ(stored->GetPercent(), 100.0f);
    EXPECT_EQ(stored->GetPulseCount(), INT_MAX);
}

TEST_F(PointEditors, AHiddenBoxNeitherBlocksOkNorLosesItsValue) {
    // Values no editor would take, stored behind choices that are off: a TPO output keeps a
    // pulse train's percent and count, an analog point a default and a watchdog value.
    const auto digitalUnit = AddTypedUnit("Dig", kEthernetDigital);
    // The out-of-range percent, negative count and NaN delay are set on a copy and stored
    // directly, never passing an editor's checks.
    const int tpo = AddPoint<TlvDigitalPoint>("Heater", digitalUnit->GetId(), 2, TlvTypeMask(0x10010000u, 0, 0, 0, 0), 600)
                        ->GetId();
    {
        auto point = Point<TlvDigitalPoint>(tpo);
        point->SetPeriod(2.0f);
        point->SetPercent(150.0f);
        point->SetPulseCount(-5);
        point->SetInitialDelay(std::numeric_limits<float>::quiet_NaN());
        Data().UpdateItem(point.get());
    }
    const auto analogUnit = AddTypedUnit("Ana", kEthernetAnalog);
    // An analog point is made through the command with the QM-023 module; the ASSERT stops the
    // test if the command refused it and returned -1.
    const int level = AddThroughCommand(false, analogUnit->GetId(), 1, "Level", "QM-023: 0 - 10 VDC");
    ASSERT_GE(level, 0);
    {
        auto point = Point<TlvAnalogPoint>(level);
        point->SetDefaultEnabled(false);
        point->SetDefaultValue(std::numeric_limits<float>::quiet_NaN());
        point->SetWatchdogEnabled(false);
        point->SetWatchdogValue(std::numeric_limits<float>::infinity());
        Data().UpdateItem(point.get());
    }
    Doc()->SetModifiedFlag(false);

    Digital digital(App(), Editing(digitalUnit->GetId(), 2, tpo));
    EXPECT_TRUE(Shown(&digital, Digital::kPeriod));
    // Percent belongs to the pulse train rows, hidden for this TPO point, so its 150 is neither
    // checked nor overwritten on OK.
    EXPECT_FALSE(Shown(&digital, Digital::kPercent));
    digital.accept();
    ASSERT_EQ(digital.result(), QDialog::Accepted) << (Messages().empty() ? "" : Messages().back());
    const auto heater = Point<TlvDigitalPoint>(tpo);
    EXPECT_EQ(heater->GetPercent(), 150.0f);
    EXPECT_EQ(heater->GetPulseCount(), -5);
    EXPECT_TRUE(std::isnan(heater->GetInitialDelay()));

    Analog analog(App(), Editing(analogUnit->GetId(), 1, level));
    EXPECT_FALSE(Shown(&analog, Analog::kDefaultValue));
    EXPECT_FALSE(Shown(&analog, Analog::kWatchdogValue));
    analog.accept();
    ASSERT_EQ(analog.result(), QDialog::Accepted) << (Messages().empty() ? "" : Messages().back());
    // No message at all confirms that neither the hidden NaN default nor the infinite watchdog
    // value was checked.
    EXPECT_TRUE(Messages().empty());
    const auto stored = Point<TlvAnalogPoint>(level);
    EXPECT_TRUE(std::isnan(stored->GetDefaultValue()));
    EXPECT_TRUE(std::isinf(stored->GetWatchdogValue()));

    // Once its choice is on, the box is read and its value checked like any other.
    Analog shown(App(), Editing(analogUnit->GetId(), 1, level));
    // The stored NaN now reaches validation, and the refusal is the not-a-number message rather
    // than a range one.
    Control<QAbstractButton>(&shown, Analog::kDefaultYes)->setChecked(true);
    ui.shown.clear();
    shown.accept();
    EXPECT_NE(shown.result(), QDialog::Accepted);
    EXPECT_EQ(Messages(), std::vector<std::string>{TlvDataExchange::kNotNumber});
}

TEST_F(PointEditors, UnitTypesWithoutFeaturesStoreTheDirectionOnly) {
    // Board and rack units list no features, so an output stores exactly kOutput, and the watchdog
    // stays unchecked and disabled.
    for (const std::uint64_t type : {kDigitalBoard, kDigitalRack}) {
        const auto unit = AddTypedUnit(type == kDigitalBoard ? "Board" : "Rack", type);
        Digital dialog(App(), Adding(unit->GetId(), 0));
        ChooseDirection(&dialog, Digital::kDirection, 1);
        EXPECT_FALSE(FindControl(&dialog, Digital::kWatchdogYes)->isEnabled());
        EXPECT_TRUE(Control<QAbstractButton>(&dialog, Digital::kWatchdogNo)->isChecked());
        SetText(&dialog, Digital::kName, type == kDigitalBoard ? "OutB" : "OutR");
        dialog.accept();
        ASSERT_EQ(dialog.result(), QDialog::Accepted) << (Messages().empty() ? "" : Messages().back());
        const auto stored = Point<TlvDigitalPoint>(dialog.PointId());
        EXPECT_EQ(stored->GetTypeMask(), kOutput);
        EXPECT_FALSE(stored->GetWatchdogEnabled());
    }
}

TEST_F(PointEditors, TwoChannelModulesNeedAnEvenFreePair) {
    const auto unit = AddTypedUnit("Dig", kEthernetDigital);
    // Slot 3 being taken is what makes index 2 fail, since its pair would be 2 and 3.
    AddPoint<TlvDigitalPoint>("Taken", unit->GetId(), 3, kInput, 600);
    const QString quadrature = "Quadrature Input: Quadrature Counter";
    const char* refusal = "This module requires two adjacent unused channels,\nstarting with an even-numbered channel.\n";
    // Index 5 fails for being odd and 2 because 3 is taken; 4, with 5 free, passes below.
    for (const int index : {5, 2}) {  // odd; even with the next taken
        ui.shown.clear();
        // -1 means the editor refused OK and was cancelled; the refusal text is the only message.
        EXPECT_EQ(AddThroughCommand(true, unit->GetId(), index, "Quad", quadrature), -1);
        EXPECT_EQ(Messages(), std::vector<std::string>{refusal}) << index;
    }
    const int before = UnitReferences(unit->GetId());
    const int id = AddThroughCommand(true, unit->GetId(), 4, "Quad", quadrature);
    ASSERT_GE(id, 0);
    // The pair adds one reference to the unit, yet its id fills both slot 4 and slot 5.
    EXPECT_EQ(UnitReferences(unit->GetId()), before + 1);
    EXPECT_EQ(UnitCopy(unit->GetId())->GetPointSlot(5).value, id);

    // Editing the pair passes; the unit's count stays.
    WhenEditor<Digital>([](Digital& d) { SetText(&d, Digital::kDescription, "encoder"); });
    // RunEditDialog on a fresh copy returns the id when the edit is accepted.
    EXPECT_EQ(Point<TlvDigitalPoint>(id)->RunEditDialog(unit->GetId(), 4), id);
    EXPECT_EQ(Point<TlvDigitalPoint>(id)->GetDescription().str(), "encoder");
    const auto after = UnitCopy(unit->GetId());
    // Editing must neither count the point again nor free its second slot.
    EXPECT_EQ(after->GetTotalReferenceCount(), before + 1);
    EXPECT_EQ(after->GetPointSlot(4).value, id);
    EXPECT_EQ(after->GetPointSlot(5).value, id);
}

TEST_F(PointEditors, RefusalsKeepTheEditorOpen) {
    // A digital output module for a unit type that takes no digital points.
    auto foreign = std::make_unique<TlvDigitalModuleDefinition>();
    foreign->SetId(690);
    foreign->SetName("Foreign: Output");
    // This ties the module to the kNoDigitalModules unit type, which has no digital modules of its
    // own.
    foreign->SetTypeMask(TlvIoModuleDefinition::UnitMaskFromKey(0x40000000));
    foreign->SetChannelCount(1);
    App().Definitions().DigitalOutputModules().Add(std::move(foreign));

    // An unknown type gets kIncompatibleType from both editors. A unit of the other kind gets
    // kSelectModule, since no listed module fits it. An output on the no-digital-modules type,
    // where only the foreign module matches, gets kUnsupportedUnit.
    struct Case {
        bool digital;
        std::uint64_t type;
        int direction;
        const char* message;
    } cases[] = {
        {true, kUnknownType, 0, TlvPointEditor::kIncompatibleType},
        {false, kUnknownType, 0, TlvPointEditor::kIncompatibleType},
        {true, kEthernetAnalog, 0, TlvPointEditor::kSelectModule},
        {false, kEthernetDigital, 0, TlvPointEditor::kSelectModule},
        {true, kNoDigitalModules, 1, Digital::kUnsupportedUnit},
    };
    int n = 0;
    for (const Case& c : cases) {
        ui.shown.clear();
        const auto unit = AddTypedUnit(("U" + std::to_string(n++)).c_str(), c.type);
        std::unique_ptr<TlvPointEditor> dialog;
        if (c.digital) dialog = std::make_unique<Digital>(App(), Adding(unit->GetId(), 0));
        else dialog = std::make_unique<Analog>(App(), Adding(unit->GetId(), 0));
        // Every case sets a direction; only the last picks 1 (output), the rest keep 0.
        ChooseDirection(dialog.get(), c.digital ? int(Digital::kDirection) : int(Analog::kDirection), c.direction);
        // Each case gets a name, so the one listed message is the only one expected.
        SetText(dialog.get(), c.digital ? int(Digital::kName) : int(Analog::kName), "Named");
        dialog->accept();
        EXPECT_NE(dialog->result(), QDialog::Accepted) << n;
        EXPECT_EQ(Messages(), std::vector<std::string>{c.message}) << n;
    }
    // No refused case may mark the document or store a digital point.
    EXPECT_FALSE(Doc()->IsModified());
    std::unique_ptr<TlvSelkinItem> any;
    EXPECT_EQ(Data().GetFirstItem(any, TlvModelMasks::kDigitalPoints, false) && any, false);
}

TEST_F(PointEditors, NamesAreUniqueOverBothListsButACaseOnlyRenameIsKept) {
    const auto unit = AddTypedUnit("Dig", kEthernetDigital);
    const auto analogUnit = AddTypedUnit("Ana", kEthernetAnalog);
    const auto alpha = AddPoint<TlvDigitalPoint>("Alpha", unit->GetId(), 0, kInput, 600);
    const auto beta = AddPoint<TlvDigitalPoint>("Beta", unit->GetId(), 1, kInput, 600);
    const auto gamma = AddPoint<TlvAnalogPoint>("Gamma", analogUnit->GetId(), 0, TlvTypeMask(0, 1, 0, 0, 0), 204);
    // Renaming alpha to ALPHA changes only case and is kept, while alpha on beta clashes when case
    // is ignored. GAMMA on a digital point clashes with the analog list, and an added analog named
    // beta clashes with the digital one.
    struct Case {
        bool digital;
        int pointId;
        const char* name;
        bool taken;
    } cases[] = {
        {true, alpha->GetId(), "ALPHA", false},
        {true, beta->GetId(), "alpha", true},
        {true, beta->GetId(), "GAMMA", true},
        {false, gamma->GetId(), "gamma", false},
        {false, gamma->GetId(), "bEtA", true},
        {false, -1, "beta", true},
        // Digital and analog points count their ids apart: a point of the other list with the
        // same id is another point.
        {true, alpha->GetId(), "gamma", true},
        {false, gamma->GetId(), "Alpha", true},
    };
    // Alpha and gamma share an id, so the cross-list cases prove that a name check keys on the
    // kind as well as the id.
    ASSERT_EQ(alpha->GetId(), gamma->GetId());
    for (const Case& c : cases) {
        ui.shown.clear();
        const int unitId = c.digital ? unit->GetId() : analogUnit->GetId();
        // A pointId of -1 opens an add at slot 3; the other cases edit at slot 0.
        const TlvPointDialogArgs args = c.pointId < 0 ? Adding(unitId, 3) : Editing(unitId, 0, c.pointId);
        std::unique_ptr<TlvPointEditor> dialog;
        if (c.digital) dialog = std::make_unique<Digital>(App(), args);
        else dialog = std::make_unique<Analog>(App(), args);
        SetText(dialog.get(), c.digital ? int(Digital::kName) : int(Analog::kName), c.name);
        dialog->accept();
        EXPECT_EQ(dialog->result() == QDialog::Accepted, !c.taken) << c.name;
        // The refusal text names the kind of point being edited.
        const std::string kind = c.digital ? "digital point" : "analog point";
        EXPECT_EQ(Messages(), c.taken ? std::vector<std::string>{"This name already exists. Please enter a\nunique name for the " + kind + ".\n"}
                                      : std::vector<std::string>{})
            << c.name;
    }
    // Only the accepted case-only renames changed the stored names.
    EXPECT_EQ(Point<TlvDigitalPoint>(alpha->GetId())->GetName().str(), "ALPHA");
    EXPECT_EQ(Point<TlvAnalogPoint>(gamma->GetId())->GetName().str(), "gamma");
}

TEST_F(PointEditors, ThePendingTemplateNamesTheNewPointAndLearnsItsId) {
    const auto unit = AddTypedUnit("Dig", kEthernetDigital);
    const auto analogUnit = AddTypedUnit("Ana", kEthernetAnalog);
    struct Case {
        bool digital;
        int unitId;
        TlvTypeMask mask;
        const char* name;
    } cases[] = {{true, unit->GetId(), TlvTypeMask(1, 0, 0, 0, 0), "WantedCounter"},
                 {false, analogUnit->GetId(), TlvTypeMask(0, 1, 0, 0, 0), "WantedInput"}};
    for (const Case& c : cases) {
        // The same digital point type serves as the template for both editors; the test sets only
        // its mask and name.
        auto wanted = std::make_unique<TlvDigitalPoint>(1, &App().ModelContext());
        wanted->SetTypeMask(c.mask);
        wanted->SetName(c.name);
        // The template is swapped into the pending slot before the editor is built, and the editor
        // fills its name from it.
        App().Store().ExchangePendingNewItem(std::move(wanted));
        std::unique_ptr<TlvPointEditor> dialog;
        if (c.digital) dialog = std::make_unique<Digital>(App(), Adding(c.unitId, 2));
        else dialog = std::make_unique<Analog>(App(), Adding(c.unitId, 2));
        EXPECT_EQ(Control<QLineEdit>(dialog.get(), c.digital ? int(Digital::kName) : int(Analog::kName))->text(), c.name);
        if (c.digital) {
            // A template mask of 1 in the first word preselects Counter, the same bit
            // LockedFeatures reports for a counter.
            EXPECT_EQ(Control<QComboBox>(dialog.get(), Digital::kFeatures)->currentText(), "Counter");
        }
        dialog->accept();
        ASSERT_EQ(dialog->result(), QDialog::Accepted) << (Messages().empty() ? "" : Messages().back());
        // Swapping in nullptr takes the template back and leaves the slot empty for the next case;
        // by now it carries the id the editor stored.
        const auto pending = App().Store().ExchangePendingNewItem(nullptr);
        EXPECT_EQ(pending->GetId(), dialog->PointId());
        EXPECT_EQ(pending->GetName().str(), c.name);
    }
}

TEST_F(PointEditors, EditsKeepTheUnitsCountAndAFlatUnitsModuleFollows) {
    struct Case {
        bool digital;
        std::uint64_t type;
        QString first, second;
        // secondId is the module id expected in the unit's module slot 2 after the switch to the
        // second module.
        int secondId;
    } cases[] = {
        {true, kEthernetDigital, "DC Input 10-32 VDC: DC Input", "DC Input 2.5-28 VDC: DC Input", 601},
        {false, kEthernetAnalog, "QM-018 / QM-019: Type J Thermocouple", "QM-020 / QM-021 / QM-022: 0 - 5 VDC", 205},
    };
    for (const Case& c : cases) {
        const auto unit = AddTypedUnit(c.digital ? "Dig" : "Ana", c.type);
        // The count is read before the add, so the add is expected to raise it by exactly one.
        const int before = UnitReferences(unit->GetId());
        const int id = AddThroughCommand(c.digital, unit->GetId(), 2, c.digital ? "DPt" : "APt", c.first);
        ASSERT_GE(id, 0) << c.digital << (Messages().empty() ? "" : Messages().back());
        EXPECT_EQ(UnitReferences(unit->GetId()), before + 1);
        std::unique_ptr<TlvIoPoint> point;
        if (c.digital) {
            // The handler captures c by reference and runs inside RunEditDialog, within this same
            // loop pass.
            WhenEditor<Digital>([&c](Digital& d) { Select(&d, Digital::kModules, c.second); });
            point = Point<TlvDigitalPoint>(id);
        } else {
            WhenEditor<Analog>([&c](Analog& d) { Select(&d, Analog::kModules, c.second); });
            point = Point<TlvAnalogPoint>(id);
        }
        EXPECT_EQ(point->RunEditDialog(unit->GetId(), 2), id);
        const auto after = UnitCopy(unit->GetId());
        // Changing a point's module while editing must not count the point again.
        EXPECT_EQ(after->GetTotalReferenceCount(), before + 1) << c.digital;
        EXPECT_EQ(after->GetPointSlot(2).value, id);
        // Module slot 2, the point's own index, now holds the new module's id.
        EXPECT_EQ(after->GetModuleSlot(2).value, c.secondId) << c.digital;
    }
}

// ---------------------------------------------------------------------------------------------
// Analog editor and scaling

TEST_F(PointEditors, TemperatureRangesFollowTheUnitsTemperatureUnits) {
    // Celsius 0 to 700 becomes 32 to 1292 in Fahrenheit: 700 × 9 / 5 + 32 = 1292.
    struct Case {
        bool fahrenheit;
        const char* units;
        const char* zero;
        const char* full;
    } cases[] = {{true, "Degrees F", "32", "1292"}, {false, "Degrees C", "0", "700"}};
    for (const Case& c : cases) {
        auto unit = AddTypedUnit(c.fahrenheit ? "F" : "C", kEthernetAnalog);
        // The flag is set on the unit copy and stored, so the editor reads it when it opens.
        static_cast<TlvAnalogIoUnit&>(*unit).SetFahrenheit(c.fahrenheit);
        Data().UpdateItem(unit.get());
        Analog dialog(App(), Adding(unit->GetId(), 0));
        Select(&dialog, Analog::kModules, "QM-018 / QM-019: Type J Thermocouple");
        EXPECT_EQ(Control<QLineEdit>(&dialog, Analog::kUnits)->text(), c.units);
        EXPECT_EQ(Control<QLineEdit>(&dialog, Analog::kZero)->text(), c.zero);
        EXPECT_EQ(Control<QLineEdit>(&dialog, Analog::kFull)->text(), c.full);
        // A thermocouple module leaves every scaling control disabled.
        for (const int id : {Analog::kScalingGroup, Analog::kDefaultScaling, Analog::kCustomScaling})
            EXPECT_FALSE(FindControl(&dialog, id)->isEnabled());
    }
}

TEST_F(PointEditors, CustomScalingLastsUntilTheModuleChanges) {
    const auto unit = AddTypedUnit("Ana", kEthernetAnalog);
    // Stands in for the scaling dialog by applying psi and the four values 0, 100, 5 and 0 to the
    // passed scaling. It answers OK unless ApplyCustomScale refuses them.
    App().Dialogs().RegisterModal(TlvDlgScaleAnalogReadings::kSpec, [](const ScaleAnalogReadingsArgs& args) {
        return ApplyCustomScale(*args.scaling, {"psi", {"0", "100", "5", "0"}, {}}).Refused() ? DialogRegistry::kCancel
                                                                                       : DialogRegistry::kOk;
    });
    Analog dialog(App(), Adding(unit->GetId(), 0));
    Select(&dialog, Analog::kModules, "QM-020 / QM-021 / QM-022: 0 - 5 VDC");
    EXPECT_TRUE(FindControl(&dialog, Analog::kCustomScaling)->isEnabled());
    // The button is enabled for a 0-5 VDC module, and clicking it runs the handler above.
    Control<QPushButton>(&dialog, Analog::kCustomScaling)->click();
    EXPECT_TRUE(dialog.Scaling().custom);
    EXPECT_EQ(Control<QLineEdit>(&dialog, Analog::kUnits)->text(), "psi");
    EXPECT_EQ(Control<QLineEdit>(&dialog, Analog::kZero)->text(), "100");
    EXPECT_EQ(Control<QLineEdit>(&dialog, Analog::kFull)->text(), "0");

    // A default value is checked against the range between the two ends, reversed or not.
    SetText(&dialog, Analog::kName, "Pressure");
    Control<QAbstractButton>(&dialog, Analog::kDefaultYes)->setChecked(true);
    EXPECT_TRUE(Shown(&dialog, Analog::kDefaultValue));
    SetText(&dialog, Analog::kDefaultValue, "150");
    dialog.accept();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    // The scaled ends are 100 and 0, reversed, and the check orders them, so 150 is outside while
    // 50 passes below.
    EXPECT_EQ(Messages(), std::vector<std::string>{
                              "The default value for this point is outside the scaled range of\n  100.000000 to 0.000000."});

    // A direction change keeps custom scaling (a module change ends it, below).
    ChooseDirection(&dialog, Analog::kDirection, 1);
    EXPECT_TRUE(dialog.Scaling().custom);
    ChooseDirection(&dialog, Analog::kDirection, 0);
    EXPECT_TRUE(dialog.Scaling().custom);
    EXPECT_EQ(Control<QLineEdit>(&dialog, Analog::kUnits)->text(), "psi");
    SetText(&dialog, Analog::kDefaultValue, "50");
    dialog.accept();
    ASSERT_EQ(dialog.result(), QDialog::Accepted) << Messages().back();
    const auto stored = Point<TlvAnalogPoint>(dialog.PointId());
    EXPECT_TRUE(stored->GetCustomScaling());
    EXPECT_EQ(stored->GetUnits().str(), "psi");
    EXPECT_FLOAT_EQ(stored->GetZeroScale(), 100.0f);
    EXPECT_FLOAT_EQ(stored->GetFullScale(), 0.0f);
    // The four custom values are stored as entered, next to the scaled ends they produce.
    EXPECT_EQ(stored->GetCustomScalingValues(), (std::array<float, 4>{0.0f, 100.0f, 5.0f, 0.0f}));
    EXPECT_TRUE(stored->GetDefaultEnabled());

    // Reopening the stored point keeps its custom units and ends and lets its default be edited.
    Analog edit(App(), Editing(unit->GetId(), 0, stored->GetId()));
    EXPECT_TRUE(Shown(&edit, Analog::kDefaultYes));  // a stored default value can be corrected
    EXPECT_EQ(Control<QLineEdit>(&edit, Analog::kZero)->text(), "100");
    // A module change ends custom scaling and loads the new module's own units and range.
    Select(&edit, Analog::kModules, "QM-023: 0 - 10 VDC");
    EXPECT_FALSE(edit.Scaling().custom);
    EXPECT_EQ(Control<QLineEdit>(&edit, Analog::kUnits)->text(), "VDC");
    EXPECT_EQ(Control<QLineEdit>(&edit, Analog::kZero)->text(), "0");
    EXPECT_EQ(Control<QLineEdit>(&edit, Analog::kFull)->text(), "10");
}

TEST_F(PointEditors, AnUnchangedAnalogPointIsNotStoredAgain) {
    const auto unit = AddTypedUnit("Ana", kEthernetAnalog);
    const int id = AddThroughCommand(false, unit->GetId(), 1, "Level", "QM-023: 0 - 10 VDC");
    ASSERT_GE(id, 0);
    // Cleared so IsModified afterwards reflects only the edits below.
    Doc()->SetModifiedFlag(false);
    {
        Analog edit(App(), Editing(unit->GetId(), 1, id));
        // OK with no change accepts and keeps the id but leaves the document unmodified.
        edit.accept();
        EXPECT_EQ(edit.result(), QDialog::Accepted);
        EXPECT_EQ(edit.PointId(), id);
        EXPECT_FALSE(Doc()->IsModified());
    }
    Analog edit(App(), Editing(unit->GetId(), 1, id));
    // A changed description is stored, and the untouched 0-10 VDC scaling stays as it was.
    SetText(&edit, Analog::kDescription, "tank level");
    edit.accept();
    EXPECT_EQ(edit.result(), QDialog::Accepted);
    EXPECT_TRUE(Doc()->IsModified());
    const auto stored = Point<TlvAnalogPoint>(id);
    EXPECT_EQ(stored->GetDescription().str(), "tank level");
    EXPECT_FLOAT_EQ(stored->GetFullScale(), 10.0f);
    EXPECT_EQ(stored->GetUnits().str(), "VDC");
}

TEST_F(PointEditors, TheScaleDialogTakesTheEntryOrSaysWhy) {
    // Range and mapping both start at 0 to 10 VDC, so scaled equals actual.
    TlvAnalogScaling scaling;
    scaling.units = scaling.defaultUnits = "VDC";
    scaling.rangeMinimum = scaling.lowerActual = scaling.lowerScaled = 0.0f;
    scaling.rangeMaximum = scaling.upperActual = scaling.upperScaled = 10.0f;
    // The dialog edits this scaling object in place; the unchanged VDC after the refused OK shows
    // that it writes only when OK is accepted.
    TlvDlgScaleAnalogReadings dialog(App(), scaling);
    using S = TlvDlgScaleAnalogReadings;
    EXPECT_EQ(Control<QLineEdit>(&dialog, S::kUpperActual)->text(), "10");
    EXPECT_EQ(Control<QLineEdit>(&dialog, S::kLowerActualUnits)->text(), "VDC");
    SetText(&dialog, S::kUnits, "gal");
    // The focus-out is sent by hand, and the new units then appear in both scaled-units boxes.
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(FindControl(&dialog, S::kUnits), &out);
    EXPECT_EQ(Control<QLineEdit>(&dialog, S::kLowerScaledUnits)->text(), "gal");
    EXPECT_EQ(Control<QLineEdit>(&dialog, S::kUpperScaledUnits)->text(), "gal");

    SetText(&dialog, S::kLowerActual, "2");
    // 1.2.3 is not a float, so OK is refused with the zero-scale scaled message.
    SetText(&dialog, S::kLowerScaled, "1.2.3");
    SetText(&dialog, S::kUpperActual, "8");
    SetText(&dialog, S::kUpperScaled, "600");
    dialog.accept();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(Messages(), std::vector<std::string>{"Invalid float value entered for zero-scale scaled value."});
    EXPECT_EQ(scaling.units, "VDC");
    SetText(&dialog, S::kLowerScaled, "0");
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(scaling.units, "gal");
    // The line through (2, 0) and (8, 600) has slope 100, so actual 0 maps to -200 (zero scale)
    // and actual 10 to 800 (full scale).
    EXPECT_FLOAT_EQ(scaling.zeroScale, -200.0f);
    EXPECT_FLOAT_EQ(scaling.fullScale, 800.0f);
}

TEST_F(PointEditors, AutoAddChangesNothing) {
    const auto unit = AddTypedUnit("Dig", kEthernetDigital);
    Digital dialog(App(), Adding(unit->GetId(), 0));
    SetText(&dialog, Digital::kName, "Kept");
    // The hidden button still answers click(), which opens the auto-add dialog modally.
    EXPECT_TRUE(FindControl(&dialog, Digital::kAutoAdd)->isHidden());
    for (const bool ok : {true, false}) {
        // The auto-add dialog is answered OK on the first pass and Cancel on the second; neither
        // answer may change the name or the store.
        WhenModal([ok](QWidget* modal) {
            EXPECT_EQ(modal->windowTitle(), "Auto Add I/O Point");
            ok ? static_cast<QDialog*>(modal)->accept() : static_cast<QDialog*>(modal)->reject();
        });
        Control<QPushButton>(&dialog, Digital::kAutoAdd)->click();
    }
    EXPECT_EQ(Control<QLineEdit>(&dialog, Digital::kName)->text(), "Kept");
    std::unique_ptr<TlvSelkinItem> any;
    // The return value is ignored; any staying empty means no digital point was stored.
    Data().GetFirstItem(any, TlvModelMasks::kDigitalPoints, false);
    EXPECT_FALSE(any);
}

}  // namespace
