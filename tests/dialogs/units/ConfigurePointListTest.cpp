/*
 * Exercises TlvDlgConfigurePoint through DialogFixture. Each test builds units and points in the
 * fixture's data store, opens the dialog on a unit and optionally a point, then drives it with row
 * selection, key presses, clicks and modal callbacks. It then checks list cells, enabled controls,
 * focus, stored slots and messages. The fixture helpers repeat the user's steps and read slots
 * back through a fresh unit copy. Tests that need the hub pass a TlvDlgConfigureIO as the dialog's
 * parent and record every id its unitReferenceCountChanged signal carries, in order.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QListWidget>
#include <QTest>

#include "app/ShellDialogs.h"
#include "controls/ControlIds.h"
#include "controls/TlvListViewControl.h"
#include "controls/WarningBeep.h"
#include "dialogs/DialogTestFixture.h"
#include "dialogs/units/TlvDlgConfigureIO.h"
#include "dialogs/units/TlvDlgConfigurePoint.h"
#include "dialogs/units/TlvDlgMovePoint.h"
#include "dialogs/units/UnitDialogsRegistration.h"
#include "model/TlvAnalogPoint.h"
#include "model/TlvDigitalPoint.h"

namespace {

using namespace dialogtest;
using Dlg = TlvDlgConfigurePoint;

// Type masks given to added points; slot masks read back later are compared with these exact
// values, so each kind must keep its own mask.
const TlvTypeMask kDigitalIn{0x40000000u, 0, 0, 0, 0};
const TlvTypeMask kQuadratureIn{0x40000002u, 0, 0, 0, 0};
const TlvTypeMask kDigitalOut{0x10000000u, 0, 0, 0, 0};
const TlvTypeMask kAnalogIn{0, 1, 0, 0, 0};
constexpr std::uint64_t kDigitalRack = 0x2000;  // shares a rack with the analog unit two addresses up
constexpr std::uint64_t kAnalogRack = 0x4000;
constexpr int kQuadratureDefinition = 606;     // two channels
constexpr int kDegreesDefinition = 1001;       // not scalable
constexpr int kVoltsDefinition = 1004;         // scalable

// Fixture helpers shared by all tests below; the static ones act only on the dialog passed in,
// while Unit and SlotOf go through the fixture's store.
class ConfigurePointList : public DialogFixture {
protected:
    // A nonzero code becomes the controller port, cast to 8 bits, so 0 leaves the port unset;
    // UpdateItem writes the change back so the dialog, which reads the store, sees the port.
    std::unique_ptr<TlvIoUnit> Unit(const char* name, std::uint64_t type, int address = 0, int code = 0) {
        auto unit = AddTypedUnit(name, type, "", address);
        if (code != 0) unit->SetControllerPort(static_cast<std::uint8_t>(code));
        Data().UpdateItem(unit.get());
        return unit;
    }
    // Returns one column's texts over every row, so tests can compare slices with mid; for
    // example, mid(0, 3) gives rows 0 to 2.
    static QStringList Column(const Dlg& dialog, int column) {
        QStringList texts;
        for (int row = 0; row < dialog.List()->GetRowCount(); ++row) texts << dialog.List()->GetCellText(row, column);
        return texts;
    }
    static bool Enabled(const QWidget& dialog, int id) { return FindControl(&dialog, id)->isEnabled(); }
    static void Click(const QWidget& dialog, int id) {
        static_cast<QAbstractButton*>(FindControl(&dialog, id))->click();
    }
    // Clearing first leaves exactly the chosen row selected, even when a row was picked at start.
    static void Choose(Dlg& dialog, int row) {
        dialog.List()->clearSelection();
        dialog.List()->SelectRow(row);
        QTest::keyClick(dialog.List(), Qt::Key_Control);  // a key press takes the row
    }
    // QComboBox::setCurrentIndex does not emit activated, so the signal is sent by hand to make
    // the dialog load the chosen unit's list; a missing name gives index -1.
    static void ChooseUnit(Dlg& dialog, const QString& name) {
        const int index = dialog.UnitCombo()->findText(name);
        dialog.UnitCombo()->setCurrentIndex(index);
        Q_EMIT dialog.UnitCombo()->activated(index);
    }
    // Double-clicks the centre of the row's column 1 cell; visualRect is in viewport coordinates,
    // which is why the click goes to the viewport.
    static void DoubleClick(Dlg& dialog, int row) {
        const QRect cell = dialog.List()->visualRect(dialog.List()->model()->index(row, 1));
        QTest::mouseDClick(dialog.List()->viewport(), Qt::LeftButton, {}, cell.center());
    }
    // Reads the slot from a fresh copy of the unit in the store, so it shows what the dialog
    // saved; a free slot reads -1, as the delete test checks.
    int SlotOf(int unitId, int position) { return UnitCopy(unitId)->GetPointSlot(position).value; }
};

// Checks the start row for several opening requests, then the cell texts of a unit with points on
// channels 0 and 3.
TEST_F(ConfigurePointList, RowsAndTheRowSelectedAtStart) {
    const auto digital = Unit("D", kEthernetDigital);
    const auto point = AddPoint<TlvDigitalPoint>("Pump", digital->GetId(), 0, kDigitalIn, 600);
    const auto second = AddPoint<TlvDigitalPoint>("Valve", digital->GetId(), 3, kDigitalOut, 610);
    // A unit added with this type is never offered: the combo keeps one entry, and opening on it
    // falls back to the first unit offered.
    auto hidden = AddUnit<TlvDigitalIoUnit>("Hidden", 0x80000);
    struct Case {
        int unit;
        int pointId;
        int row;
    } cases[] = {
        {digital->GetId(), -1, 1},                 // the first free row
        {digital->GetId(), second->GetId(), 3},    // the point's row
        {digital->GetId(), 999, 1},                // a point the unit does not hold
        {hidden->GetId(), -1, 1},                  // a hidden unit: the first unit offered
    };
    // Whatever was asked, the dialog ends on the single unit offered, shows 16 channels, and
    // stores the chosen row as the remembered row.
    for (const Case& c : cases) {
        Dlg dialog(App(), c.unit, c.pointId);
        EXPECT_EQ(dialog.UnitId(), digital->GetId());
        EXPECT_EQ(dialog.UnitCombo()->count(), 1);
        EXPECT_EQ(dialog.List()->GetSelectedRow(), c.row) << c.pointId;
        EXPECT_EQ(dialog.RememberedRow(), c.row);
        ASSERT_EQ(dialog.List()->GetRowCount(), 16);
        EXPECT_EQ(dialog.List()->horizontalHeaderItem(3)->text(), "Features");
    }
    Dlg dialog(App(), digital->GetId(), -1);
    // Column 0's item param holds the point id on a used row and -1 on a free one; free rows show
    // " " in every column after the name.
    EXPECT_EQ(dialog.List()->GetItemParam(0, 0), point->GetId());
    EXPECT_EQ(dialog.List()->GetItemParam(1, 0), -1);
    EXPECT_EQ(Column(dialog, 0).mid(0, 3), (QStringList{"00", "01", "02"}));
    EXPECT_EQ(Column(dialog, 1).mid(0, 4), (QStringList{"Pump", "Not Used", "Not Used", "Valve"}));
    EXPECT_EQ(Column(dialog, 2).mid(0, 4), (QStringList{"Digital Input", " ", " ", "Digital Output"}));
    EXPECT_EQ(Column(dialog, 3).mid(0, 2), (QStringList{"None", " "}));
    EXPECT_EQ(Column(dialog, 4).mid(0, 2), (QStringList{"Enabled", " "}));
    EXPECT_EQ(Column(dialog, 5).mid(0, 2), (QStringList{"0", " "}));
    EXPECT_FALSE(dialog.TypeText().isEmpty());

    // A point id the store no longer holds shows as a free channel.
    std::unique_ptr<TlvSelkinItem> removed;
    // Only the point item leaves the store; the unit is not updated, so slot 3 still names the id,
    // yet the row still shows as free with param -1.
    Data().RemoveItemById(removed, second->GetId(), TlvModelMasks::kDigitalPoints);
    Dlg after(App(), digital->GetId(), -1);
    EXPECT_EQ(after.List()->GetCellText(3, 1), "Not Used");
    EXPECT_EQ(after.List()->GetItemParam(3, 0), -1);
}

// With no unit offered, the list is empty, every command is disabled and auto-add is hidden; its
// handler only beeps, and Delete only asks for a selection.
TEST_F(ConfigurePointList, NoUnitOfferedLeavesEverythingEmptyAndDisabled) {
    AddUnit<TlvDigitalIoUnit>("Hidden", 0x40000);
    Dlg dialog(App(), -1, -1);
    EXPECT_EQ(dialog.UnitId(), -1);
    EXPECT_EQ(dialog.List()->GetRowCount(), 0);
    EXPECT_EQ(dialog.TypeText(), "Type Unknown");
    for (const int id : {Dlg::kAdd, Dlg::kModify, Dlg::kDelete, Dlg::kMoveTo, Dlg::kUp, Dlg::kDown})
        EXPECT_FALSE(Enabled(dialog, id)) << id;
    EXPECT_TRUE(FindControl(&dialog, Dlg::kAutoAdd)->isHidden());
    const int beeps = WarningBeepCount();
    dialog.OnAutoAdd();
    // Exactly one warning beep per refused auto-add.
    EXPECT_EQ(WarningBeepCount(), beeps + 1);
    QTest::keyClick(dialog.List(), Qt::Key_Delete);
    EXPECT_EQ(Messages(), std::vector<std::string>{"Please select an I/O point to delete.\n"});
}

// Units were added as beta, Alpha, Gamma; the combo lists Alpha, beta, Gamma, so the order ignores
// case.
TEST_F(ConfigurePointList, UnitsComeInTheTreeOrderAndAnUntypedUnitLeavesTheTypeBoxEmpty) {
    Unit("beta", kEthernetDigital);
    Unit("Alpha", kEthernetDigital);
    const auto untyped = Unit("Gamma", kEthernetDigital | kSerialDigital);  // no definition has this key
    Dlg dialog(App(), -1, -1);
    QStringList names;
    for (int i = 0; i < dialog.UnitCombo()->count(); ++i) names << dialog.UnitCombo()->itemText(i);
    EXPECT_EQ(names, (QStringList{"Alpha", "beta", "Gamma"}));
    EXPECT_FALSE(dialog.TypeText().isEmpty());
    // Choosing the untyped unit from the combo empties the type text, and opening the dialog on it
    // does the same.
    ChooseUnit(dialog, "Gamma");
    EXPECT_EQ(dialog.TypeText(), "");

    Dlg opened(App(), untyped->GetId(), -1);
    EXPECT_EQ(opened.TypeText(), "");
}

// The shared rack: digital units at 4 and 5, the analog unit at 6, one unit code.
TEST_F(ConfigurePointList, ChannelsThePartnerTakesOfferNoCommand) {
    // All three units share controller port 8; their addresses are 4, 5 and 6.
    const auto d4 = Unit("D4", kDigitalRack, 4, 8);
    const auto d5 = Unit("D5", kDigitalRack, 5, 8);
    const auto a6 = Unit("A6", kAnalogRack, 6, 8);
    // One analog point on A6's channel 1 is enough to make D4's channels 0 to 3 show as taken by
    // A6.
    AddPoint<TlvAnalogPoint>("Level", a6->GetId(), 1, kAnalogIn, kVoltsDefinition);
    AddPoint<TlvDigitalPoint>("Door", d5->GetId(), 0, kDigitalIn, 620);

    Dlg dialog(App(), d4->GetId(), -1);
    const QString analog = "Used by Frell analog module on I/O unit A6.";
    EXPECT_EQ(Column(dialog, 1).mid(0, 5), (QStringList{analog, analog, analog, analog, "Not Used"}));
    // A channel the partner takes has param -2, apart from -1 for free and point ids.
    EXPECT_EQ(dialog.List()->GetItemParam(0, 0), -2);
    EXPECT_EQ(dialog.List()->GetSelectedRow(), 4);  // the first free channel
    // On a taken channel every command is disabled, and a double-click sends no request to the
    // registry.
    Choose(dialog, 2);
    for (const int id : {Dlg::kAdd, Dlg::kModify, Dlg::kDelete, Dlg::kMoveTo, Dlg::kUp}) EXPECT_FALSE(Enabled(dialog, id));
    DoubleClick(dialog, 2);
    EXPECT_TRUE(registry->requests.empty());
    Choose(dialog, 4);
    EXPECT_TRUE(Enabled(dialog, Dlg::kAdd));

    // Seen from A6 the roles swap: the header reads Units, row 8 names D5 for its Door point, and
    // channel 0 is free.
    ChooseUnit(dialog, "A6");
    EXPECT_EQ(dialog.List()->horizontalHeaderItem(3)->text(), "Units");
    EXPECT_EQ(dialog.List()->GetCellText(8, 1), "Used by Frell digital module on I/O unit D5.");
    EXPECT_EQ(dialog.List()->GetCellText(0, 1), "Not Used");
}

// Tab from the list goes where the selected row's commands are: a free channel to Add, a point
// to the arrows (Modify when they cannot move it), a channel the partner takes to Close;
// Shift+Tab to the unit combo. The controls passed over come next from where it lands.
TEST_F(ConfigurePointList, TabFromTheListFollowsTheSelectedRow) {
    const auto d4 = Unit("D4", kDigitalRack, 4, 8);
    const auto a6 = Unit("A6", kAnalogRack, 6, 8);
    AddPoint<TlvAnalogPoint>("Level", a6->GetId(), 1, kAnalogIn, kVoltsDefinition);
    AddPoint<TlvDigitalPoint>("Lamp", d4->GetId(), 5, kDigitalOut, 600);
    const auto flat = Unit("F", kEthernetDigital);
    // All 16 of F's channels are used, so no point on F can move and its arrows stay disabled.
    for (int p = 0; p < 16; ++p) AddPoint<TlvDigitalPoint>("P", flat->GetId(), p, kDigitalIn, 600);
    const struct {
        const char* unit;
        int row;
        Qt::KeyboardModifiers modifiers;
        int focus;
    } tabs[] = {
        {"D4", 4, Qt::NoModifier, Dlg::kAdd},          // free
        {"D4", 5, Qt::NoModifier, Dlg::kUp},           // a point the arrows move
        {"D4", 0, Qt::NoModifier, Dlg::kCloseId},      // taken by the partner
        {"D4", 5, Qt::ShiftModifier, Dlg::kUnitCombo},
        {"F", 3, Qt::NoModifier, Dlg::kModify},        // no free channel: no arrows
    };
    Dlg dialog(App(), d4->GetId(), -1);
    // Shown so that focus changes take effect and focusWidget can be checked.
    dialog.show();
    for (const auto& tab : tabs) {
        // The unit is chosen only when it differs, since choosing reloads the list.
        if (dialog.UnitCombo()->currentText() != tab.unit) ChooseUnit(dialog, tab.unit);
        Choose(dialog, tab.row);
        // Focus starts on the list so that the Tab goes through the list's own handling.
        dialog.List()->setFocus();
        QTest::keyClick(dialog.List(), Qt::Key_Tab, tab.modifiers);
        EXPECT_EQ(dialog.focusWidget(), FindControl(&dialog, tab.focus)) << tab.unit << " " << tab.row;
    }
}

// The analog unit is set to Fahrenheit; only a point with a non-scalable definition and units of
// Degrees C shows Degrees F.
TEST_F(ConfigurePointList, DegreesFollowTheUnitOnlyForFixedRanges) {
    auto unit = Unit("A", kEthernetAnalog);
    static_cast<TlvAnalogIoUnit*>(unit.get())->SetFahrenheit(true);
    Data().UpdateItem(unit.get());
    struct Case {
        int definition;
        const char* units;
        const char* shown;
    } cases[] = {{kDegreesDefinition, "Degrees C", "Degrees F"},
                 {kVoltsDefinition, "Degrees C", "Degrees C"},
                 {kDegreesDefinition, "VDC", "VDC"},
                 {-1, "Degrees C", "Degrees C"}};
    // Position is both the channel and the list row, so row i is checked against cases[i].
    int position = 0;
    for (const Case& c : cases) {
        auto point = AddPoint<TlvAnalogPoint>(("T" + std::to_string(position)).c_str(), unit->GetId(), position,
                                              kAnalogIn, c.definition);
        point->SetUnits(TlvTalvaneString(c.units));
        Data().UpdateItem(point.get());
        ++position;
    }
    Dlg dialog(App(), unit->GetId(), -1);
    for (int row = 0; row < position; ++row)
        EXPECT_EQ(dialog.List()->GetCellText(row, 3), cases[row].shown) << row;
    EXPECT_EQ(dialog.List()->GetCellText(0, 2), "Analog Input");
}

TEST_F(ConfigurePointList, EachKindKeepsItsOwnColumnWidths) {
    Unit("A", kEthernetAnalog);
    const auto digital = Unit("D", kEthernetDigital);
    // Seeds seven stored widths for analog lists; digital widths are kept under their own key.
    settings.WriteText("Dialogs", Dlg::kAnalogWidths, "31,32,33,34,35,36,37");
    {
        Dlg dialog(App(), digital->GetId(), -1);
        dialog.show();
        // Widening digital column 0 to 51, then switching to the analog unit, saves the digital
        // widths starting with 51 and loads the analog ones.
        dialog.List()->setColumnWidth(0, 51);
        ChooseUnit(dialog, "A");
        EXPECT_EQ(dialog.List()->horizontalHeaderItem(3)->text(), "Units");
        EXPECT_EQ(dialog.List()->columnWidth(0), 31);
        EXPECT_EQ(dialog.List()->columnWidth(5), 36);
        // The description fills what the others leave, whatever width was stored for it.
        EXPECT_NE(dialog.List()->columnWidth(6), 37);
        EXPECT_EQ(settings.ReadText("Dialogs", Dlg::kDigitalWidths).value_or("").rfind("51,", 0), 0u);
        dialog.List()->setColumnWidth(1, 62);
        // Accepting saves the current analog widths, now with 62 in column 1, and also writes the
        // Configure I/O Point entry.
        dialog.accept();
    }
    // rfind with position 0 equals 0 only when the stored text begins with the prefix.
    EXPECT_EQ(settings.ReadText("Dialogs", Dlg::kAnalogWidths).value_or("").rfind("31,62,33,34,35,36,", 0), 0u);
    EXPECT_TRUE(settings.ReadText("Dialogs", "Configure I/O Point").has_value());
}

TEST_F(ConfigurePointList, AddRunsTheEditorAndSelectsTheNextFreeChannel) {
    const auto unit = Unit("D", kEthernetDigital);
    AddPoint<TlvDigitalPoint>("Taken", unit->GetId(), 1, kDigitalIn, 600);
    RegisterUnitDialogs(App());
    // The editor stores a point at the channel it was opened for.
    TlvPointDialogArgs opened;
    // The registered editor makes a point on the unit and channel it was given, adds it to the
    // store, reports its id and returns OK.
    registry->RegisterModal(shell_dialogs::kEditDigitalPointDialog, [&](const EditPointArgs& args) {
        opened = args.point;
        auto point = std::make_unique<TlvDigitalPoint>(TlvTalvaneString("New"), opened.ioUnitId, opened.pointIndex,
                                                       nullptr, 1, &App().ModelContext());
        point->SetId(NextId(TlvModelMasks::kDigitalPoints));
        point->SetTypeMask(kDigitalIn);
        point->SetModuleDefinitionId(600);
        Data().AddItem(point.get());
        *args.pointId = point->GetId();
        return DialogRegistry::kOk;
    });
    TlvDlgConfigureIO hub(App(), -1);
    std::vector<int> heard;
    QObject::connect(&hub, &TlvDlgConfigureIO::unitReferenceCountChanged, [&](int id) { heard.push_back(id); });
    Dlg dialog(App(), unit->GetId(), -1, &hub);
    // Channel 0 is the first free one, since only channel 1 is used.
    ASSERT_EQ(dialog.RememberedRow(), 0);
    DoubleClick(dialog, 0);  // a free row adds
    EXPECT_EQ(opened.pointIndex, 0);
    EXPECT_EQ(dialog.List()->GetCellText(0, 1), "New");
    // After the add, selection jumps to the next free channel: row 1 is taken, so row 2.
    EXPECT_EQ(dialog.List()->GetSelectedRow(), 2);  // row 1 is taken
    // The hub hears the unit once, and the new point's id is stored in slot 0.
    EXPECT_EQ(heard, std::vector<int>{unit->GetId()});
    EXPECT_NE(SlotOf(unit->GetId(), 0), -1);
}

TEST_F(ConfigurePointList, DeleteRefusesReferencedPointsAndTellsTheHub) {
    const auto unit = Unit("D", kEthernetDigital);
    // The quadrature definition covers two channels, so Pair fills rows 2 and 3.
    const auto pair = AddPoint<TlvDigitalPoint>("Pair", unit->GetId(), 2, kQuadratureIn, kQuadratureDefinition);
    auto used = AddPoint<TlvDigitalPoint>("Used", unit->GetId(), 5, kDigitalIn, 600);
    // One reference makes the point undeletable: a message, no change and no hub signal.
    used->AddReference(77);
    Data().UpdateItem(used.get());
    TlvDlgConfigureIO hub(App(), -1);
    std::vector<int> heard;
    QObject::connect(&hub, &TlvDlgConfigureIO::unitReferenceCountChanged, [&](int id) { heard.push_back(id); });
    Dlg dialog(App(), unit->GetId(), -1, &hub);
    EXPECT_EQ(Column(dialog, 1).mid(2, 2), (QStringList{"Pair", "Pair"}));

    Choose(dialog, 5);
    QTest::keyClick(dialog.List(), Qt::Key_Delete);
    EXPECT_EQ(Messages(), std::vector<std::string>{
                              "You cannot delete an I/O point with a\nreference count greater than zero.\n"});
    EXPECT_EQ(dialog.List()->GetCellText(5, 1), "Used");
    EXPECT_TRUE(heard.empty());

    Choose(dialog, 2);
    // Deleting the two-channel point frees both slots, removes it from the store, tells the hub
    // and marks the document modified.
    Click(dialog, Dlg::kDelete);
    EXPECT_EQ(Column(dialog, 1).mid(2, 2), (QStringList{"Not Used", "Not Used"}));
    EXPECT_EQ(heard, std::vector<int>{unit->GetId()});
    EXPECT_EQ(SlotOf(unit->GetId(), 2), -1);
    EXPECT_EQ(SlotOf(unit->GetId(), 3), -1);
    std::unique_ptr<TlvSelkinItem> gone;
    EXPECT_EQ(Data().GetItemById(gone, pair->GetId(), TlvModelMasks::kDigitalPoints), 0);
    EXPECT_TRUE(Doc()->IsModified());
}

TEST_F(ConfigurePointList, ArrowsMoveThePointToTheNextSuitableChannel) {
    const auto unit = Unit("D", kEthernetDigital);
    const auto point = AddPoint<TlvDigitalPoint>("Lamp", unit->GetId(), 1, kDigitalOut, 600);
    const auto pair = AddPoint<TlvDigitalPoint>("Pair", unit->GetId(), 4, kQuadratureIn, kQuadratureDefinition);
    Dlg dialog(App(), unit->GetId(), point->GetId());
    ASSERT_TRUE(Enabled(dialog, Dlg::kDown));
    // Up moves the one-channel point to the nearest lower free channel, updates the slot and
    // follows it with the selection.
    Click(dialog, Dlg::kUp);  // up the list: channel 0
    EXPECT_EQ(dialog.List()->GetCellText(0, 1), "Lamp");
    EXPECT_EQ(dialog.List()->GetCellText(1, 1), "Not Used");
    EXPECT_EQ(dialog.List()->GetSelectedRow(), 0);
    EXPECT_EQ(SlotOf(unit->GetId(), 0), point->GetId());
    // From channel 0, Up wraps round to channel 15.
    Click(dialog, Dlg::kUp);  // wraps to the last channel
    EXPECT_EQ(dialog.List()->GetCellText(15, 1), "Lamp");

    // The pair moves by two; with no free pair it says so and stays.
    Choose(dialog, 4);
    // The pair moves two channels at a time, from channels 4 and 5 to 6 and 7.
    dialog.MoveSelected(false);
    EXPECT_EQ(Column(dialog, 1).mid(4, 4), (QStringList{"Not Used", "Not Used", "Pair", "Pair"}));
    EXPECT_EQ(SlotOf(unit->GetId(), 6), pair->GetId());
    // With pairs on 0, 2, 4, 8, 10, 12 and the pair itself on 6, Last on 14 and Lamp on 15 since
    // the wrap, no even-started free pair remains.
    for (int p : {0, 2, 4, 8, 10, 12}) AddPoint<TlvDigitalPoint>("Fill", unit->GetId(), p, kQuadratureIn, kQuadratureDefinition);
    AddPoint<TlvDigitalPoint>("Last", unit->GetId(), 14, kDigitalIn, 600);
    Dlg full(App(), unit->GetId(), pair->GetId());
    full.MoveSelected(false);
    EXPECT_EQ(Messages(), std::vector<std::string>{
                              "This module requires two adjacent unused channels,\nstarting with an even-numbered "
                              "channel.\n"});
    EXPECT_EQ(SlotOf(unit->GetId(), 6), pair->GetId());

    // A one-channel point with no other free channel: the arrows are disabled.
    const auto flat = Unit("F", kEthernetDigital);
    for (int p = 0; p < 16; ++p) AddPoint<TlvDigitalPoint>("P", flat->GetId(), p, kDigitalIn, 600);
    // A one-channel point with every other channel used enables Modify but neither arrow.
    Dlg crowded(App(), flat->GetId(), -1);
    EXPECT_TRUE(Enabled(crowded, Dlg::kModify));
    EXPECT_FALSE(Enabled(crowded, Dlg::kUp));
    EXPECT_FALSE(Enabled(crowded, Dlg::kDown));
}

TEST_F(ConfigurePointList, MoveToRedrawsOnlyAfterAMove) {
    const auto unit = Unit("D", kEthernetDigital);
    const auto other = Unit("E", kEthernetDigital);
    const auto point = AddPoint<TlvDigitalPoint>("Lamp", unit->GetId(), 1, kDigitalOut, 600);
    TlvDlgConfigureIO hub(App(), -1);
    std::vector<int> heard;
    QObject::connect(&hub, &TlvDlgConfigureIO::unitReferenceCountChanged, [&](int id) { heard.push_back(id); });
    Dlg dialog(App(), unit->GetId(), point->GetId(), &hub);

    // OK with no position chosen: nothing moves, nothing is redrawn.
    WhenModal([](QWidget* move) { static_cast<TlvDlgMovePoint*>(move)->OnOK(); });
    dialog.OnMoveTo();
    EXPECT_EQ(dialog.List()->GetCellText(1, 1), "Lamp");
    EXPECT_EQ(SlotOf(unit->GetId(), 1), point->GetId());

    // Channel 5 of this unit.
    WhenModal([](QWidget* move) {
        auto* dialog = static_cast<TlvDlgMovePoint*>(move);
        dialog->PointList()->setCurrentRow(5);
        dialog->OnOK();
    });
    // Moving within the unit redraws rows 1 and 5 and tells the hub once.
    dialog.OnMoveTo();
    EXPECT_EQ(dialog.List()->GetCellText(1, 1), "Not Used");
    EXPECT_EQ(dialog.List()->GetCellText(5, 1), "Lamp");
    EXPECT_EQ(heard, std::vector<int>{unit->GetId()});

    // To the other unit: both units are heard of.
    heard.clear();
    // The unit list follows tree order, so row 1 is unit E.
    WhenModal([&](QWidget* move) {
        auto* dialog = static_cast<TlvDlgMovePoint*>(move);
        dialog->UnitList()->setCurrentRow(1);
        dialog->PointList()->setCurrentRow(0);
        dialog->OnOK();
    });
    // The point now sits on row 5, so that row is chosen before the next move.
    Choose(dialog, 5);
    dialog.OnMoveTo();
    EXPECT_EQ(dialog.List()->GetCellText(5, 1), "Not Used");
    EXPECT_EQ(SlotOf(other->GetId(), 0), point->GetId());
    // A move to another unit tells the hub of the source unit first, then the destination.
    EXPECT_EQ(heard, (std::vector<int>{unit->GetId(), other->GetId()}));
}

// Digital and analog points are numbered apart: Move To on an analog point whose id a digital
// point of another unit has too moves the analog point, and the file keeps both.
TEST_F(ConfigurePointList, MoveToMovesThePointOfTheRowsKind) {
    const auto tank = Unit("Tank", kEthernetAnalog);
    const auto line = Unit("Line", kEthernetDigital);
    const auto flow = AddPoint<TlvAnalogPoint>("Flow_In", tank->GetId(), 6, kAnalogIn, kDegreesDefinition);
    const auto door = AddPoint<TlvDigitalPoint>("Door_Closed", line->GetId(), 6, kDigitalIn, 600);
    // Analog and digital points are numbered apart, so both first points get the same id.
    ASSERT_EQ(flow->GetId(), door->GetId());
    Dlg dialog(App(), tank->GetId(), flow->GetId());
    int target = -1;
    // Picks the first listed channel whose stored index is even and not negative; negative entries
    // are skipped.
    WhenModal([&](QWidget* move) {
        auto* points = static_cast<TlvDlgMovePoint*>(move)->PointList();
        for (int row = 0; row < points->count() && target < 0; ++row)
            if (const int index = points->item(row)->data(Qt::UserRole).toInt(); index >= 0 && index % 2 == 0) {
                points->setCurrentRow(row);
                target = index;
            }
        static_cast<TlvDlgMovePoint*>(move)->OnOK();
    });
    dialog.OnMoveTo();
    ASSERT_GE(target, 0);
    EXPECT_EQ(dialog.List()->GetCellText(target, 1), "Flow_In");
    // The tank's new slot holds the analog id with the analog mask, and the line unit's channel 6
    // keeps the digital point.
    EXPECT_EQ(UnitCopy(tank->GetId())->GetPointSlot(target).mask, kAnalogIn);
    EXPECT_EQ(SlotOf(tank->GetId(), target), flow->GetId());
    EXPECT_TRUE(UnitCopy(tank->GetId())->GetPointSlot(6).IsFree());
    EXPECT_EQ(SlotOf(line->GetId(), 6), door->GetId());
    EXPECT_EQ(UnitCopy(line->GetId())->GetPointSlot(6).mask, kDigitalIn);

    // After saving and reopening, both slots keep their masks and each point is still found by
    // name in its own list.
    SaveAndReopen();
    EXPECT_EQ(UnitNamed("Tank")->GetPointSlot(target).mask, kAnalogIn);
    EXPECT_EQ(UnitNamed("Line")->GetPointSlot(6).mask, kDigitalIn);
    for (const auto& [name, list] : {std::pair{"Flow_In", TlvModelMasks::kAnalogPoints},
                                     std::pair{"Door_Closed", TlvModelMasks::kDigitalPoints}}) {
        std::unique_ptr<TlvSelkinItem> item;
        Data().GetItemByName(item, TlvTalvaneString(name), list);
        EXPECT_TRUE(item) << name;
    }
}

TEST_F(ConfigurePointList, PointsUsedByAnEventReactionMoveOnTheirUnitOnly) {
    const auto unit = Unit("D", kEthernetDigital);
    Unit("E", kEthernetDigital);
    const auto point = AddPoint<TlvDigitalPoint>("Lamp", unit->GetId(), 1, kDigitalOut, 600);
    // An event reaction on the unit names the point, so Move To warns before moving.
    auto er = AddEventReaction("ER", unit->GetId(), 0);
    er->eventItemId = point->GetId();
    Data().UpdateItem(er.get());
    Dlg dialog(App(), unit->GetId(), point->GetId());
    // The queued Cancel answers that warning, so no move dialog opens and only the warning is
    // shown.
    ui.answers.push_back(platform::Answer::Cancel);
    dialog.OnMoveTo();
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0].rfind("The selected point is used in a PID Loop or\n", 0), 0u);

    int units = -1;
    WhenModal([&](QWidget* move) {
        // After the warning is accepted, the move dialog offers only the point's own unit, though
        // E exists.
        units = static_cast<TlvDlgMovePoint*>(move)->UnitList()->count();
        static_cast<QDialog*>(move)->reject();
    });
    dialog.OnMoveTo();  // OK
    EXPECT_EQ(units, 1);
}

}  // namespace
