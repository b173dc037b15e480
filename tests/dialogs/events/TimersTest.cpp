// The expanded digital events page: the count and layout of a unit's type or of the device's
// answers to the probes, the data selection word composed from the rows (and left as read while
// they are not edited), the module and index rows following the selections, the questions on
// OK, and in the pane the status list, the count clamping the number on show, and an Apply
// that leaves a running delay alone.

#include <QPushButton>
#include <QShortcut>
#include <algorithm>
#include <set>

#include "controls/ControlIds.h"
#include "dialogs/events/TlvDlgConfigureTimers.h"
#include "inspect/engine/pages/FeatureRows.h"
#include "memmap/client/DeviceErrorText.h"
#include "model/TlvFeatureObjects.h"
#include "support/WindowChecks.h"
#include "tests/dialogs/events/IndexedEventFixture.h"

namespace {

using eventtest::EventAreaPresets;
using eventtest::IndexedEventFixture;
using Page = TlvDlgConfigureTimers;

// Each event takes 128 bytes from 0xF0D40000, so Event(3) is 0xF0D40000 + 384 = 0xF0D40180 and
// Event(63) is 0xF0D41F80; the tests add the offsets of single fields to this.
constexpr std::uint32_t Event(std::uint32_t n) { return 0xF0D40000 + 128 * n; }

class TimersTest : public IndexedEventFixture {
protected:
    std::unique_ptr<Page> Open(int unit) {
        auto page = std::make_unique<Page>(App(), DialogMode::Configuration, nullptr, nullptr, unit);
        page->show();
        QCoreApplication::processEvents();
        return page;
    }
    void Switch(TlvFeaturePage* page, int number) {
        // findData gives -1 for a number the combo lacks, and setCurrentIndex(-1) leaves no number
        // chosen, so callers pass only numbers within the count; processEvents lets the page load
        // the event before the test goes on.
        page->NumberCombo()->setCurrentIndex(page->NumberCombo()->findData(number));
        QCoreApplication::processEvents();
    }
    // The used box is checked after the switch so that it marks the newly chosen number and not
    // the one before it.
    void Use(Page* page, int number) {
        Switch(page, number);
        Used(page, Page::kUsedId)->setChecked(true);
    }
    // An edit of a row that notifies, as the list reports it.
    static void Pick(TlvFeaturePage* page, const std::string& caption, const char* text, int nth = 0) {
        const int row = RowOf(page, caption, nth);
        ASSERT_GE(row, 0) << caption;
        // The cell gets the text before valueEdited is emitted, so a handler that reads the cell
        // back finds the new choice; processEvents then lets rows that follow the selection be
        // added or removed before the caller looks them up.
        page->List()->SetItemText(row, 2, QString::fromLatin1(text));
        Q_EMIT page->List()->valueEdited(row, QString::fromLatin1(text));
        QCoreApplication::processEvents();
    }
    // Collects the configuration word of each stored event of the fixture's unit in the order
    // OfUnit returns them; the tests compare the result with lists written in event-number order.
    std::vector<std::uint32_t> StoredWords() {
        std::vector<std::uint32_t> out;
        for (const TlvTimerEvent* e : App().Store().Objects<TlvTimerEvent>().OfUnit(unitId))
            out.push_back(e->GetArea().configurationWord.value);
        return out;
    }
    std::vector<std::string> Asked() const {
        std::vector<std::string> out;
        for (const auto& shown : ui.shown) out.push_back(shown.text);
        return out;
    }
    // Matches the whole request text against every entry of the device log; callers clear the log
    // first, so only the requests of the step under test count.
    bool Requested(const std::string& request) const {
        const auto log = Requests();
        return std::find(log.begin(), log.end(), request) != log.end();
    }
    static std::string StatusCell(Page* page, int row, int column) {
        return page->StatusList()->GetItemText(row, column).toStdString();
    }
};

TEST_F(TimersTest, TheUnitsTypeGivesTheCountAndTheLayout) {
    struct Case {
        std::uint64_t type;
        int count;
        bool expanded;
    };
    int made = 0;
    // Each case pairs a unit type with the number count the combo must offer and whether the
    // expanded layout is used; every case gets a fresh unit named T1, T2, and so on.
    for (const Case c : {Case{0x80000, 64, false}, Case{0x200000, 64, false}, Case{0x100000, 128, false},
                         Case{0x40000, 128, false}, Case{0x400000, 128, false}, Case{0x80000000, 512, true}}) {
        SCOPED_TRACE(c.type);
        const int unit = AddTypedUnit(("T" + std::to_string(++made)).c_str(), c.type)->GetId();
        auto page = Open(unit);
        EXPECT_EQ(c.count, page->NumberCombo()->count());
        EXPECT_EQ(c.count, Page::CountForUnitType(c.type));
        // The layout is told by which rows exist: only the expanded layout has "Event
        // Enable/Disable", and only the fixed one has "Digital ON".
        EXPECT_EQ(c.expanded, RowOf(page.get(), "Event Enable/Disable") >= 0);
        EXPECT_EQ(!c.expanded, RowOf(page.get(), "Digital ON") >= 0);
        page->reject();
    }
    auto fixed = Open(AddTypedUnit("F", 0x80000)->GetId());
    // The leading spaces are part of the captions, and the empty caption separates the EVENT group
    // from the REACTION group.
    EXPECT_EQ((std::vector<std::string>{"EVENT", "    Digital ON", "    Digital Off", "    Scratch Pad ON",
                                        "    Scratch Pad OFF", "    Length of Delay Before Reaction (msec.)", "",
                                        "REACTION", "    Digital ON", "    Digital OFF", "    Scratch Pad ON",
                                        "    Scratch Pad OFF"}),
              Captions(fixed.get()));
}

TEST_F(TimersTest, ANewEventShowsItsDefaultsAndTheRowsComposeTheSelectionWord) {
    auto page = Open(unitId);
    const std::pair<const char*, const char*> defaults[] = {
        {"Event Enable/Disable", "Enabled"},
        {"Use which data for trigger #1?", "Digital Point State"},
        {"Use which data for trigger #2?", "Digital Point State"},
        {"Reaction Occurs", "Continuously"},
        {"Use which data for reaction #1?", "Digital Point State"},
        {"Use which data for reaction #2?", "Digital Point State"},
        {"ON Mask", "0x 00000000  00000000"},
        {"Length of Delay Before Reaction (msec.)", "0"},
    };
    for (const auto& [caption, value] : defaults) EXPECT_EQ(value, Value(page.get(), caption).toStdString()) << caption;

    // One selection at a time on a new event, then Once and the scratch-pad bits everywhere.
    struct Case {
        int number;
        std::vector<std::pair<const char*, const char*>> edits;
        std::uint32_t word;
    };
    // Each case uses its own event number, so every word is composed independently; case 0 has no
    // edits and gives a new event's word, 0x210000, and case 3 changes only reaction #1, so its
    // 0x210028 differs from that by 0x28 alone.
    const Case cases[] = {
        {0, {}, 0x210000},
        {1, {{"Use which data for trigger #1?", "Scratch Pad Integer 64"}}, 0x1218000},
        {2, {{"Use which data for trigger #2?", "High Density Digital On-Latch"}}, 0x670000},
        {3, {{"Use which data for reaction #1?", "Clear High Density Digital Latches"}}, 0x210028},
        {4, {{"Use which data for reaction #2?", "Scratch Pad Integer 64"}}, 0x10080},
        {5, {{"Use which data for trigger #1?", "Digital Point Off-Latch"}, {"Reaction Occurs", "Once"}}, 0x210102},
        {6,
         {{"Reaction Occurs", "Once"},
          {"Use which data for trigger #1?", "Scratch Pad Bits"},
          {"Use which data for trigger #2?", "Scratch Pad Bits"},
          {"Use which data for reaction #1?", "Scratch Pad Bits"},
          {"Use which data for reaction #2?", "Scratch Pad Bits"}},
         0x108100},
    };
    // Use comes before the edits so that they land on the chosen number; a single accept then
    // stores all seven events.
    for (const Case& c : cases) {
        Use(page.get(), c.number);
        for (const auto& [caption, text] : c.edits) Pick(page.get(), caption, text);
    }
    page->accept();
    std::vector<std::uint32_t> expected;
    for (const Case& c : cases) expected.push_back(c.word);
    EXPECT_EQ(expected, StoredWords());
    EXPECT_TRUE(Doc()->IsModified());
}

TEST_F(TimersTest, AWordGoesBackAsStoredUntilASelectionIsEdited) {
    auto& stored = App().Store().Objects<TlvTimerEvent>();
    for (int n = 0; n < 2; ++n) {
        auto event = std::make_unique<TlvTimerEvent>(unitId, n, 512);
        // DecodeFlags makes the rows show what the word says; the word is then given back
        // unchanged or recomposed, depending on which rows are edited.
        event->GetArea().configurationWord.value = 0x80210000;  // bit 31 is none of the table's
        event->GetArea().DecodeFlags();
        stored.Add(std::move(event));
    }
    auto page = Open(unitId);
    // Event 0 changes only its ON Mask, which is no selection row, so its word is stored as read,
    // bit 31 included; event 1 has a selection edited, so its word is recomposed from the rows,
    // giving 0x10000 without bit 31.
    Edit(page.get(), "ON Mask", QStringLiteral("0x 00000000  00000001"));
    Switch(page.get(), 1);
    Pick(page.get(), "Use which data for reaction #2?", "Scratch Pad Bits");
    page->accept();
    EXPECT_EQ((std::vector<std::uint32_t>{0x80210000, 0x10000}), StoredWords());
}

TEST_F(TimersTest, ModuleAndIndexRowsFollowTheSelectionAndKeepTheirValues) {
    auto page = Open(unitId);
    const int selection = RowOf(page.get(), "Use which data for trigger #1?");
    EXPECT_EQ(-1, RowOf(page.get(), "High Density Digital Module #"));
    Pick(page.get(), "Use which data for trigger #1?", "High Density Digital On-Latch");
    // The module row is inserted directly below the selection that needs it, at selection + 1.
    EXPECT_EQ(selection + 1, RowOf(page.get(), "High Density Digital Module #"));
    Edit(page.get(), "High Density Digital Module #", QStringLiteral("7"));
    // Edit alone does not report the change, so valueEdited is emitted to have the page take the
    // module number.
    Q_EMIT page->List()->valueEdited(selection + 1, QStringLiteral("7"));

    Pick(page.get(), "Use which data for trigger #1?", "Scratch Pad Integer 64");
    EXPECT_EQ(-1, RowOf(page.get(), "High Density Digital Module #"));
    // Choosing Scratch Pad Integer 64 replaces the module row with the index row at the same
    // place, and the index row shows its own field address, Event(0) + 0x6C.
    EXPECT_EQ(selection + 1, RowOf(page.get(), "Index of Scratch Pad Integer 64 To Use"));
    EXPECT_EQ(feature::AddressText(Event(0) + 0x6C), Address(page.get(), "Index of Scratch Pad Integer 64 To Use").toStdString());

    Pick(page.get(), "Use which data for trigger #1?", "High Density Digital State");
    // The module number typed earlier survives the time its row was hidden.
    EXPECT_EQ("7", Value(page.get(), "High Density Digital Module #").toStdString());
    // Reaction #2's module row belongs to codes 2 and 3; its index row to 5.
    Pick(page.get(), "Use which data for reaction #2?", "High Density Digital State");
    // This row shows address Event(0) + 0x68, which is 0xF0D40068, and not trigger #1's module
    // address.
    EXPECT_EQ(feature::AddressText(Event(0) + 0x68),
              Address(page.get(), "High Density Digital Output Module #").toStdString());
}

TEST_F(TimersTest, NumbersThatAreNoNumbersAreRefused) {
    for (const char* caption : {"Length of Delay Before Reaction (msec.)", "High Density Digital Module #"}) {
        SCOPED_TRACE(caption);
        auto page = Open(unitId);
        Pick(page.get(), "Use which data for trigger #1?", "High Density Digital State");
        Used(page.get(), Page::kUsedId)->setChecked(true);
        ui.shown.clear();
        Edit(page.get(), caption, QStringLiteral("12x"));
        page->accept();
        ASSERT_EQ(1u, ui.shown.size());
        EXPECT_EQ("Error with data in \"" + feature::TrimmedCaption(caption) + "\": not a number.", ui.shown[0].text);
        EXPECT_TRUE(page->isVisible());
        page->reject();
    }
    EXPECT_TRUE(StoredWords().empty());
}

TEST_F(TimersTest, OkAsksAboutUsedEventsAfterAnUnusedOne) {
    const std::string gaps = "The following events are not consecutive.\n\n";
    struct Case {
        std::vector<int> used;
        const char* list;  // null: no question
    };
    // {0, 1, 3} skips 2, so 3 is listed; {0, 1, 2} has no gap and asks nothing; {5} alone lists 5,
    // because 0 is unused.
    for (const Case& c : {Case{{0, 1, 3}, "(3"}, Case{{0, 1, 2}, nullptr}, Case{{5}, "(5"}}) {
        App().Store().Objects<TlvTimerEvent>().DeleteOfUnit(unitId);
        auto page = Open(unitId);
        for (int n : c.used) Use(page.get(), n);
        ui.shown.clear();
        ui.answers.assign({platform::Answer::Yes});
        page->accept();
        if (!c.list) {
            EXPECT_TRUE(ui.shown.empty());
        } else {
            ASSERT_EQ(1u, ui.shown.size());
            EXPECT_EQ(gaps + c.list + ")\n\nTo reduce scanning time, scanning of events stops when an unused event is "
                                      "reached. Make sure to use event numbers in order, starting with the lowest."
                                      "\n\nAre you sure you want to continue?",
                      ui.shown[0].text);
        }
        EXPECT_EQ(c.used.size(), StoredWords().size());
    }
}

TEST_F(TimersTest, OnlyOkKeepsThePlacement) {
    auto page = Open(unitId);
    page->reject();
    // Cancel does not write the "Dialogs"/"Enhanced Digital Events" setting, and OK does.
    EXPECT_FALSE(App().GetSettings().ReadText("Dialogs", "Enhanced Digital Events"));
    page = Open(unitId);
    page->accept();
    EXPECT_TRUE(App().GetSettings().ReadText("Dialogs", "Enhanced Digital Events"));
}

// --- the pane

TEST_F(TimersTest, TheProbesGiveThePanesCountAndLayout) {
    for (const int count : {512, 128, 64}) {
        SCOPED_TRACE(count);
        // The rcodes and the log are cleared for each round, so the requests and the count seen
        // come from this round's preset alone.
        device.ClearRcodes();
        EventAreaPresets::Timers(device, count);
        device.ClearLog();
        Page* page = Pane<Page>();
        EXPECT_TRUE(Requested(testsupport::R(0xF0D4FF80, 4)));
        // The probe at 0xF0D42000 is read only when the one at 0xF0D4FF80 has not already given
        // 512.
        EXPECT_EQ(count < 512, Requested(testsupport::R(0xF0D42000, 4)));
        EXPECT_EQ(count, page->NumberCombo()->count());
        EXPECT_EQ(count, page->EventCount());
        EXPECT_EQ(count > 128, RowOf(page, "Event Enable/Disable") >= 0);
        // In this preset numbers 0 and 3 carry the " *" mark and number 2 does not.
        EXPECT_EQ("0 *", ComboTexts(page)[0]);
        EXPECT_EQ("2", ComboTexts(page)[2]);
        EXPECT_EQ("3 *", ComboTexts(page)[3]);
        EXPECT_EQ(0u, Status().find("Status area last read at ")) << Status();
        delete page;
    }
    // With the first flag true the count is 512, with only the second 128, and with neither 64.
    EXPECT_EQ(512, Page::CountFromProbes(true, false));
    EXPECT_EQ(128, Page::CountFromProbes(false, true));
    EXPECT_EQ(64, Page::CountFromProbes(false, false));
}

TEST_F(TimersTest, TheStatusListShowsTheStateTheTimeLeftAndTheWatchedValues) {
    EventAreaPresets::Timers(device, 512);
    Page* page = Pane<Page>();
    Choose(page, 3);
    EXPECT_EQ("Scratch Pad Integer 64", Value(page, "Use which data for trigger #1?").toStdString());
    // Trigger #1 reads 64-bit element 3; at 8 bytes an element that is offset 0x18, hence
    // 0xF0DE0018 in the third status row below.
    EXPECT_EQ("3", Value(page, "Index of Scratch Pad Integer 64 To Use").toStdString());
    const std::vector<std::vector<std::string>> expected = {
        {" ", "CURRENT STATUS", ""},
        {feature::AddressText(Event(3) + 0x4C), "    Event State", "Timing"},
        {feature::AddressText(Event(3) + 0x48), "    Time Remaining (msec.)", "1500"},
        {feature::AddressText(0xF0DE0018), "    Current 1st Trigger Value - Scratch Pad Integer 64",
         "0x 00000001  23456789"},
        {feature::AddressText(0xF0400000), "    Current 2nd Trigger Value - Digital Point State",
         "0x 00000000  0000000F"},
    };
    ASSERT_EQ(static_cast<int>(expected.size()), page->StatusList()->rowCount());
    for (int r = 0; r < page->StatusList()->rowCount(); ++r)
        for (int c = 0; c < 3; ++c) EXPECT_EQ(expected[r][c], StatusCell(page, r, c)) << r << "," << c;
    // The columns line up with the event list's, but a description that names the watched data
    // takes the room it needs from the values, and nothing is cut.
    EXPECT_EQ(page->List()->columnWidth(0), page->StatusList()->columnWidth(0));
    // The description column may be wider than the event list's, so that long descriptions are not
    // cut; CutTexts finding nothing confirms that no cell is cut.
    EXPECT_GE(page->StatusList()->columnWidth(1), page->List()->columnWidth(1));
    EXPECT_EQ("", testsupport::CutTexts(page->StatusList()).join('\n').toStdString());

    // "Re&fresh" reads the status alone; F5 the whole.
    device.ClearLog();
    // The status button reads only time remaining, state and the two trigger values, in that
    // order, as the last four requests; the configuration field at +0x40 is not read.
    QTest::mouseClick(static_cast<QPushButton*>(FindControl(page, Page::kStatusRefreshId)), Qt::LeftButton);
    WaitIdle();
    const std::vector<std::string> status{testsupport::R(Event(3) + 0x48, 4), testsupport::R(Event(3) + 0x4C, 4),
                                          testsupport::R(0xF0DE0018, 8), testsupport::R(0xF0400000, 8)};
    auto log = Requests();
    EXPECT_FALSE(Requested(testsupport::R(Event(3) + 0x40, 4)));
    ASSERT_GE(log.size(), status.size());
    EXPECT_EQ(status, std::vector<std::string>(log.end() - static_cast<long>(status.size()), log.end()));
    device.ClearLog();
    // F5 is found among the page's shortcuts; it reads the whole area, the count probe first, and
    // ends with the second trigger value.
    QShortcut* f5 = nullptr;
    for (QShortcut* shortcut : page->findChildren<QShortcut*>())
        if (shortcut->key() == QKeySequence(Qt::Key_F5)) f5 = shortcut;
    ASSERT_NE(nullptr, f5);
    Q_EMIT f5->activated();
    WaitIdle();
    EXPECT_TRUE(Requested(testsupport::R(0xF0D4FF80, 4)));
    EXPECT_EQ(testsupport::R(0xF0400000, 8), Requests().back());

    // A new source in the list reads its value at once.
    device.ClearLog();
    Pick(page, "Use which data for trigger #1?", "High Density Digital On-Latch");
    WaitIdle();
    Edit(page, "High Density Digital Module #", QStringLiteral("2"));
    Q_EMIT page->List()->valueEdited(RowOf(page, "High Density Digital Module #"), QStringLiteral("2"));
    WaitIdle();
    // Module 2 moves the read by 64 * 2 bytes, to 0xF1808088, and row 3 takes the new source's
    // caption and value.
    EXPECT_TRUE(Requested(testsupport::R(0xF1808008 + 64 * 2, 8)));
    EXPECT_EQ("    Current 1st Trigger Value - High Density Digital On-Latch", StatusCell(page, 3, 1));
    EXPECT_EQ("0x 00000000  00000100", StatusCell(page, 3, 2));
    delete page;
}

TEST_F(TimersTest, AReadOfADeviceWithFewerEventsShowsItsLastEvent) {
    EventAreaPresets::Timers(device, 512);
    Page* page = Pane<Page>();
    Choose(page, 300);
    EXPECT_EQ(300, page->NumberCombo()->currentData().toInt());
    EventAreaPresets::Timers(device, 64);
    Refresh(page);
    EXPECT_EQ(64, page->NumberCombo()->count());
    // The device now has 64 events, so the chosen 300 is clamped to the last one, 63, whose
    // Digital ON is at Event(63).
    EXPECT_EQ(63, page->NumberCombo()->currentData().toInt());
    EXPECT_EQ(63, page->CurrentNumber());
    EXPECT_EQ(feature::AddressText(Event(63)), Address(page, "Digital ON").toStdString());
    // The event may be read as its first 8 bytes or as the whole 128-byte block.
    EXPECT_TRUE(Requested(testsupport::R(Event(63), 8)) || Requested(testsupport::R(Event(63), 128)));
    delete page;
}

TEST_F(TimersTest, AFailedAreaReadReadsNoStatusAndAStatusReadEnablesNoFailedList) {
    EventAreaPresets::Timers(device, 512);
    // Event-area reads are refused with 0xE005, and the status line shows that code's text; no
    // status field is then read, and the list is disabled.
    EventAreaPresets::RefuseEventAreas(device);
    Page* page = Pane<Page>();
    std::string refused;
    FormatDeviceErrorText(0xE005, &refused);
    EXPECT_EQ("Error reading area: " + refused, Status());
    EXPECT_FALSE(Requested(testsupport::R(Event(0) + 0x48, 4)));
    EXPECT_FALSE(page->List()->isEnabled());

    // The status alone answers: the list stays disabled.
    device.ClearRcodes();
    QTest::mouseClick(static_cast<QPushButton*>(FindControl(page, Page::kStatusRefreshId)), Qt::LeftButton);
    WaitIdle();
    EXPECT_EQ(0u, Status().find("Status area last read at ")) << Status();
    EXPECT_FALSE(page->List()->isEnabled());
    EXPECT_FALSE(FindControl(page, Page::kApplyId)->isEnabled());
    delete page;
}

TEST_F(TimersTest, ApplyLeavesTheTimeRemainingAndSendsTheStateOnlyWhenEdited) {
    EventAreaPresets::Timers(device, 512);
    Page* page = Pane<Page>();
    Choose(page, 3);
    const std::string timeRemaining = testsupport::W(Event(3) + 0x48, 4);
    const std::string state = testsupport::W(Event(3) + 0x4C, 4);
    // The writes are collected into a set, so each check asks only whether an address was written,
    // not how often or in what order.
    const auto writes = [this] {
        const auto w = Writes();
        return std::set<std::string>(w.begin(), w.end());
    };

    device.ClearLog();
    Edit(page, "Length of Delay Before Reaction (msec.)", QStringLiteral("6000"));
    Apply(page);
    EXPECT_EQ(0u, Status().find("Expanded Digital Event area last written and read at ")) << Status();
    // Apply writes the delay at +0x40 and the word at +0x44; 0x01218000 is the word that trigger
    // #1 on Scratch Pad Integer 64 composes in the selection-word test.
    EXPECT_EQ(6000u, device.GetQuadlet(Event(3) + 0x40));
    EXPECT_EQ(0x01218000u, device.GetQuadlet(Event(3) + 0x44));
    EXPECT_FALSE(writes().count(timeRemaining));
    EXPECT_FALSE(writes().count(state));
    EXPECT_EQ(2u, device.GetQuadlet(Event(3) + 0x4C));

    device.ClearLog();
    // Only an edit of Event Enable/Disable sends the state, which goes from 2 to 4; the time
    // remaining stays at the device's 1500 in both applies.
    Edit(page, "Event Enable/Disable", QStringLiteral("Disabled"));
    Apply(page);
    EXPECT_FALSE(writes().count(timeRemaining));
    EXPECT_TRUE(writes().count(state));
    EXPECT_EQ(4u, device.GetQuadlet(Event(3) + 0x4C));
    EXPECT_EQ(1500u, device.GetQuadlet(Event(3) + 0x48));
    delete page;
}

}  // namespace
