// The indexed event pages in configuration mode, as one table over the alarm, old digital,
// serial and Wiegand events dialogs: the number labels from the stored objects, "Used" following
// the number on show, the questions before storing (No keeps every edit), the unit's objects
// replaced on OK and nothing changed on Cancel; then what is particular to each dialog.

#include <functional>

#include "controls/ControlIds.h"
#include "dialogs/events/TlvDlgConfigureAlarms.h"
#include "dialogs/events/TlvDlgConfigureDigitalEvents.h"
#include "dialogs/events/TlvDlgConfigureSerialEvents.h"
#include "dialogs/events/TlvDlgConfigureWiegandEvents.h"
#include "dialogs/events/TlvPortEventsPage.h"
#include "model/TlvFeatureObjects.h"
#include "support/EventLoopWait.h"
#include "tests/dialogs/events/IndexedEventFixture.h"

namespace {

using eventtest::IndexedEventFixture;

// Serves only as an edit marker: number 5 gets this mask without being marked used, so OK must
// name it in the unused question and then drop it.
constexpr std::uint64_t kMask = 0xFF;  // typed as "0x 00000000  000000FF"

// One dialog of the table: how to open it, store an object of a number, and read back the
// "Scratch Pad Bits ON" mask (the first row of that caption) of the stored objects.
struct PageCase {
    // Shown by SCOPED_TRACE so that a failure names the dialog it came from.
    const char* name;
    // Entries the number combo must hold, numbered from 0: 64, 128, 32 and 32 in Cases().
    int count;
    // Control id of the dialog's "Used" checkbox, taken from Page::kUsedId and looked up through
    // Used().
    int usedId;
    const char* noun;  // "Alarm Events": "The following Alarm Events have been modified ..."
    // True when OK also asks about used numbers that are not consecutive; only alarms are false,
    // so their OK asks only the unused question.
    bool consecutive;
    // Builds the page in configuration mode for a unit, shows it and runs pending events so its
    // combo and rows are filled before the test reads them.
    std::function<std::unique_ptr<TlvIndexedEventPage>(DialogServices&, int unit)> open;
    // Adds one stored object of the given unit and number, with its bits-on mask set to the given
    // value.
    std::function<void(CVNXStorage&, int unit, int number, std::uint64_t mask)> store;
    // number -> mask of the unit's stored objects, in store order.
    std::function<std::vector<std::pair<int, std::uint64_t>>(const CVNXStorage&, int unit)> stored;
};

// Make turns (unit, number) into an Object; Mask returns a reference to the object's 64-bit
// bits-on field, so one lambda writes the mask in store and reads it in stored.
template <class Page, class Object, class Make, class Mask>
PageCase Case(const char* name, int count, const char* noun, bool consecutive, Make make, Mask mask) {
    PageCase c;
    c.name = name;
    c.count = count;
    c.usedId = Page::kUsedId;
    c.noun = noun;
    c.consecutive = consecutive;
    // Captureless, so it fits std::function with no state; the caller owns the returned page, and
    // it is destroyed when its unique_ptr goes out of scope.
    c.open = [](DialogServices& app, int unit) -> std::unique_ptr<TlvIndexedEventPage> {
        auto page = std::make_unique<Page>(app, DialogMode::Configuration, nullptr, nullptr, unit);
        page->show();
        QCoreApplication::processEvents();
        return page;
    };
    // Captures make and mask by value, because Case's parameters are gone by the time the lambda
    // runs.
    c.store = [make, mask](CVNXStorage& store, int unit, int number, std::uint64_t value) {
        auto object = std::make_unique<Object>(make(unit, number));
        mask(object->GetArea()) = value;
        store.Objects<Object>().Add(std::move(object));
    };
    c.stored = [mask](const CVNXStorage& store, int unit) {
        std::vector<std::pair<int, std::uint64_t>> out;
        // OfUnit filters by unit, so another unit's objects never appear in the pairs.
        for (Object* object : store.Objects<Object>().OfUnit(unit)) out.emplace_back(object->GetIndex(), mask(object->GetArea()));
        return out;
    };
    return c;
}

// Each entry stores a different object type, so objects stored by one case of a loop are not seen
// by the next; digital events pass 128 as the make's third argument.
std::vector<PageCase> Cases() {
    return {
        Case<TlvDlgConfigureAlarms, TlvAlarmEvent>(
            "alarms", 64, "Alarm Events", false, [](int u, int n) { return TlvAlarmEvent(u, n); },
            [](CMM_AlarmEvent& a) -> std::uint64_t& { return a.deviation.bitsOn.value; }),
        Case<TlvDlgConfigureDigitalEvents, TlvDigitalEvent>(
            "old digital events", 128, "Digital Events", true, [](int u, int n) { return TlvDigitalEvent(u, n, 128); },
            [](CMM_DigitalEvent& a) -> std::uint64_t& { return a.eventScratchPadOn.value; }),
        Case<TlvDlgConfigureSerialEvents, TlvSerialEvent>(
            "serial events", 32, "Serial Events", true, [](int u, int n) { return TlvSerialEvent(u, n); },
            [](CMM_PortEvent& a) -> std::uint64_t& { return a.bitsOn.value; }),
        Case<TlvDlgConfigureWiegandEvents, TlvWiegandEvent>(
            "Wiegand events", 32, "Wiegand Events", true, [](int u, int n) { return TlvWiegandEvent(u, n); },
            [](CMM_PortEvent& a) -> std::uint64_t& { return a.bitsOn.value; }),
    };
}

class IndexedEventConfigurationTest : public IndexedEventFixture {
protected:
    // Selects the combo entry whose data is the number and runs events so the page shows that
    // number's values and Used state.
    void Switch(TlvFeaturePage* page, int number) {
        page->NumberCombo()->setCurrentIndex(page->NumberCombo()->findData(number));
        QCoreApplication::processEvents();
    }
    // Shows the number first, because the Used checkbox applies to whichever number is on show.
    void Mark(TlvFeaturePage* page, const PageCase& c, int number, bool used) {
        Switch(page, number);
        Used(page, c.usedId)->setChecked(used);
    }
    // Formats text the way the page's mask cell shows it: the high and low 32-bit halves, eight
    // hex digits each, so 0x11 gives "0x 00000000  00000011".
    static QString MaskText(std::uint64_t mask) {
        return QString::asprintf("0x %8.8X  %8.8X", static_cast<unsigned>(mask >> 32), static_cast<unsigned>(mask));
    }
};

TEST_F(IndexedEventConfigurationTest, LabelsComeFromTheStoredObjectsAndUsedFollowsTheNumberOnShow) {
    for (const PageCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        // Numbers 1 and 3 of this unit get objects; number 2 belongs to unitId + 100, so its label
        // must stay unmarked.
        c.store(App().Store(), unitId, 1, 0x11);
        c.store(App().Store(), unitId, 3, 0x33);
        c.store(App().Store(), unitId + 100, 2, 0x22);  // another unit's
        auto page = c.open(App(), unitId);
        const std::vector<std::string> labels = ComboTexts(page.get());
        // Every number appears whether stored or not; only labels 1 and 3 carry " *".
        ASSERT_EQ(static_cast<std::size_t>(c.count), labels.size());
        EXPECT_EQ("0", labels[0]);
        EXPECT_EQ("1 *", labels[1]);
        EXPECT_EQ("2", labels[2]);
        EXPECT_EQ("3 *", labels[3]);
        // Number 0 is on show at opening and has no stored object.
        EXPECT_FALSE(Used(page.get(), c.usedId)->isChecked());

        Switch(page.get(), 1);
        EXPECT_TRUE(Used(page.get(), c.usedId)->isChecked());
        EXPECT_EQ(MaskText(0x11), Value(page.get(), "Scratch Pad Bits ON"));
        // Clears 1, marks 2, then switches back and forth: each number keeps its own Used state
        // across switches.
        Used(page.get(), c.usedId)->setChecked(false);
        Mark(page.get(), c, 2, true);
        Switch(page.get(), 1);
        EXPECT_FALSE(Used(page.get(), c.usedId)->isChecked());
        Switch(page.get(), 2);
        EXPECT_TRUE(Used(page.get(), c.usedId)->isChecked());
        EXPECT_EQ(labels, ComboTexts(page.get()));  // the marks stay as opened

        // Cancel changes nothing.
        Doc()->SetModifiedFlag(false);
        // reject() is Cancel: the stored pairs stay 1 and 3 with their masks, and the document
        // flag cleared just before stays clear.
        page->reject();
        EXPECT_EQ((std::vector<std::pair<int, std::uint64_t>>{{1, 0x11}, {3, 0x33}}), c.stored(App().Store(), unitId));
        EXPECT_FALSE(Doc()->IsModified());
    }
}

TEST_F(IndexedEventConfigurationTest, OkAsksItsQuestionsInOrderThenReplacesTheUnitsObjects) {
    for (const PageCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        // Stores 0 and 7 for the unit and 0 for another unit, so that the edits below run into
        // both questions on OK.
        c.store(App().Store(), unitId, 0, 0x1);
        c.store(App().Store(), unitId, 7, 0x7);
        c.store(App().Store(), unitId + 100, 0, 0x100);
        auto page = c.open(App(), unitId);
        // 5 edited but not used; 0, 2 and 3 used; 7 no longer used.
        Switch(page.get(), 5);
        Edit(page.get(), "Scratch Pad Bits ON", MaskText(kMask));
        Mark(page.get(), c, 2, true);
        Edit(page.get(), "Scratch Pad Bits ON", MaskText(0x2));
        Mark(page.get(), c, 3, true);
        Mark(page.get(), c, 7, false);
        Doc()->SetModifiedFlag(false);
        // Number 5 is the only one edited without Used, so the list reads (5).
        const std::string unused = std::string("The following ") + c.noun +
                                   " have been modified but not marked as used. Unused events will not be saved.\n\n(5)"
                                   "\n\nAre you sure you want to continue?";
        // Used numbers 0, 2 and 3 leave 1 empty, so 2 and 3 are named; only the start of the
        // message is checked.
        const std::string gaps = std::string("The following ") + c.noun + " are not consecutive.\n\n(2, 3)\n\n";

        // Clears what the fake host recorded, queues its answers in order and presses OK.
        const auto ok = [&](std::vector<platform::Answer> answers) {
            ui.shown.clear();
            ui.answers.assign(answers.begin(), answers.end());
            page->accept();
            QCoreApplication::processEvents();
        };
        // No to the unused question keeps the page open, with its edits and the store unchanged.
        ok({platform::Answer::No});
        ASSERT_EQ(1u, ui.shown.size());
        EXPECT_EQ(unused, ui.shown[0].text);
        EXPECT_EQ(platform::Buttons::YesNo, ui.shown[0].buttons);
        EXPECT_TRUE(page->isVisible());
        Switch(page.get(), 2);
        EXPECT_EQ(MaskText(0x2), Value(page.get(), "Scratch Pad Bits ON"));  // the edits stay
        EXPECT_EQ((std::vector<std::pair<int, std::uint64_t>>{{0, 0x1}, {7, 0x7}}), c.stored(App().Store(), unitId));

        if (c.consecutive) {
            // Yes gets past the unused question; No to the gaps question stops OK again, before
            // anything is stored or the document is marked.
            ok({platform::Answer::Yes, platform::Answer::No});
            ASSERT_EQ(2u, ui.shown.size());
            EXPECT_EQ(0u, ui.shown[1].text.find(gaps)) << ui.shown[1].text;
            EXPECT_TRUE(page->isVisible());
            EXPECT_FALSE(Doc()->IsModified());
        }
        // With no queued answers, the same questions come up again (two or one) and the page still
        // closes, so an empty answer list lets OK go on.
        ok({});
        EXPECT_FALSE(page->isVisible());
        EXPECT_EQ(c.consecutive ? 2u : 1u, ui.shown.size());
        // Number 0 is kept with 0x1, 2 gets the edited 0x2, and 3 is newly used with a zero mask;
        // 7 is dropped and 5 is not saved.
        EXPECT_EQ((std::vector<std::pair<int, std::uint64_t>>{{0, 0x1}, {2, 0x2}, {3, 0}}), c.stored(App().Store(), unitId));
        // The other unit's object survives the replacement.
        EXPECT_EQ(1u, c.stored(App().Store(), unitId + 100).size());
        EXPECT_TRUE(Doc()->IsModified());
    }
}

// OK on what was opened stores nothing and leaves the document unmarked; OK after "Used" was
// cleared and set again on the same number does too.
TEST_F(IndexedEventConfigurationTest, AnUnchangedOkLeavesTheDocumentUnmarked) {
    for (const PageCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        c.store(App().Store(), unitId, 0, 0x1);
        c.store(App().Store(), unitId, 1, 0x11);
        // false opens the page and presses OK; true first clears and then sets Used on 1, which
        // must not count as a change.
        for (const bool toggled : {false, true}) {
            auto page = c.open(App(), unitId);
            if (toggled) {
                Mark(page.get(), c, 1, false);
                Mark(page.get(), c, 1, true);
            }
            Doc()->SetModifiedFlag(false);
            ui.shown.clear();
            page->accept();
            EXPECT_FALSE(page->isVisible()) << toggled;
            // No question is shown in either pass.
            EXPECT_EQ(Messages(), std::vector<std::string>{}) << toggled;
            EXPECT_FALSE(Doc()->IsModified()) << toggled;
            EXPECT_EQ((std::vector<std::pair<int, std::uint64_t>>{{0, 0x1}, {1, 0x11}}), c.stored(App().Store(), unitId));
        }
    }
}

// An event past the numbers the dialog has was never shown: OK keeps it as it was.
TEST_F(IndexedEventConfigurationTest, OkKeepsStoredDigitalEventsOfNumbersTheDialogDoesNotHave) {
    auto& stored = App().Store().Objects<TlvDigitalEvent>();
    // Number 200 is past the combo's 128 entries (0 to 127), so the page never shows it; it is
    // stored first and number 4 second.
    stored.Add(std::make_unique<TlvDigitalEvent>(unitId, 200, 256));
    stored.Add(std::make_unique<TlvDigitalEvent>(unitId, 4, 128));
    auto page = Configuration<TlvDlgConfigureDigitalEvents>();
    // Number 4 is in range and carries the mark.
    EXPECT_EQ("4 *", ComboTexts(page.get())[4]);
    Doc()->SetModifiedFlag(false);
    page->accept();
    std::vector<int> numbers;
    for (const TlvDigitalEvent* event : stored.OfUnit(unitId)) numbers.push_back(event->GetIndex());
    // OK keeps 200, but it now comes after 4.
    EXPECT_EQ((std::vector<int>{4, 200}), numbers);
    // Stored in that order, an unchanged OK changes nothing: the kept event is no reason to mark.
    Doc()->SetModifiedFlag(false);
    Configuration<TlvDlgConfigureDigitalEvents>()->accept();
    EXPECT_FALSE(Doc()->IsModified());
}

TEST_F(IndexedEventConfigurationTest, AlarmsOfANewUnitShowTheirDefaultsAndTheWatchedAddressSuggestionsOfTheirNumber) {
    // Opens on a unit with no stored alarms, so every row shows the defaults of number 0.
    auto page = Configuration<TlvDlgConfigureAlarms>();
    const std::pair<const char*, const char*> defaults[] = {
        {"In Alarm State?", "N/A"},
        {"Enable/Disable Alarm", "Disabled"},
        {"Middle of deviation range", "0.000000"},
        {"Deviation Amount (Scaled Units)", "0.000000"},
        {"Scratch Pad Bits ON", "0x 00000000  00000000"},
        {"Limit (Scaled Units)", "0.000000"},
        {"Address of value to check", "0x F0A00000"},
        {"Is Value a Float?", "Yes"},
        {"Value being alarmed", "N/A"},
    };
    for (const auto& [caption, value] : defaults) EXPECT_EQ(QString::fromLatin1(value), Value(page.get(), caption)) << caption;
    // The third Enable/Disable row (nth 2) has its own default.
    EXPECT_EQ("Disabled", Value(page.get(), "Enable/Disable Alarm", 2).toStdString());
    EXPECT_EQ("0xFFFF F0A0 0000", Address(page.get(), "Value being alarmed").toStdString());
    // These are the row addresses of alarm 0; for alarm 3 the same row sits 3 × 0x80 further, at
    // 0xFFFF F110 01E0.
    EXPECT_EQ("0xFFFF F110 0060", Address(page.get(), "Address of value to check").toStdString());
    // Configuration pages have no scratch-pad boxes; the panes do.
    EXPECT_EQ(nullptr, page->ScratchPadBox(0));

    // Alarm 3 suggests its analog point and digital counter; picking the counter keeps its address.
    Switch(page.get(), 3);
    const int row = RowOf(page.get(), "Address of value to check");
    // Column 2 holds the value and column 0 the address.
    EXPECT_EQ("0x F0A000C0", page->List()->GetItemText(row, 2).toStdString());
    EXPECT_EQ("0xFFFF F110 01E0", page->List()->GetItemText(row, 0).toStdString());
    // Opens the row's hex dropdown editor, whose suggestions depend on the number on show.
    page->List()->EditCell(row, static_cast<int>(feature::EditKind::HexDropdown), -1);
    auto* editor = qobject_cast<QComboBox*>(page->List()->CurrentEditor());
    ASSERT_NE(nullptr, editor);
    ASSERT_EQ(2, editor->count());
    EXPECT_EQ("F0A000C0 - Analog Point", editor->itemText(0).toStdString());
    EXPECT_EQ("F08000D0 - Digital Counter", editor->itemText(1).toStdString());
    editor->setCurrentIndex(1);
    // Return commits the chosen suggestion; the editor closes later, so the test waits up to 5000
    // ms for it.
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EVENTUALLY(page->List()->CurrentEditor() == nullptr, 5000);
    EXPECT_EQ("0x F08000D0", page->List()->GetItemText(row, 2).toStdString());
    // Marks alarm 3 as used so that OK stores it together with the picked address.
    Used(page.get(), TlvDlgConfigureAlarms::kUsedId)->setChecked(true);
    page->accept();
    const auto stored = App().Store().Objects<TlvAlarmEvent>().OfUnit(unitId);
    ASSERT_EQ(1u, stored.size());
    EXPECT_EQ(3, stored[0]->GetIndex());
    // The field holds a signed 32-bit value, so the expected address is cast to std::int32_t.
    EXPECT_EQ(static_cast<std::int32_t>(0xF08000D0), stored[0]->GetArea().watchedAddress.value);
}

TEST_F(IndexedEventConfigurationTest, AlarmsEditedButUnusedAreListedTogether) {
    auto page = Configuration<TlvDlgConfigureAlarms>();
    for (const int n : {17, 3}) {
        // Edited in the order 17, then 3.
        Switch(page.get(), n);
        Edit(page.get(), "Enable/Disable Alarm", QStringLiteral("Enabled"), 1);
    }
    ui.answers = {platform::Answer::No};
    page->accept();
    ASSERT_EQ(1u, ui.shown.size());
    // The list is in ascending order, (3, 17), not in the order of the edits.
    EXPECT_EQ(
        "The following Alarm Events have been modified but not marked as used. Unused events will not be "
        "saved.\n\n(3, 17)\n\nAre you sure you want to continue?",
        ui.shown[0].text);
    // After No, number 3, which is on show, keeps its edit in the second Enable/Disable row.
    EXPECT_EQ("Enabled", Value(page.get(), "Enable/Disable Alarm", 1).toStdString());
}

TEST_F(IndexedEventConfigurationTest, SerialEventRowsStoreTheirCodesAndRefuseWhatTheFieldOrTheFileCannotHold) {
    auto page = Configuration<TlvDlgConfigureSerialEvents>();
    Switch(page.get(), 3);
    // The record spacing of the working area: 116 bytes.
    EXPECT_EQ("0xFFFF F154 015C", Address(page.get(), "Serial Ports Mask").toStdString());
    // The per-number trap priority lies past the 32 records of 116 bytes (0xE80), 4 bytes per
    // number: 0xE80 + 3 × 4 = 0xE8C.
    EXPECT_EQ("0xFFFF F154 0E8C", Address(page.get(), "SNMP Trap Priority").toStdString());
    EXPECT_EQ("High", Value(page.get(), "SNMP Trap Priority").toStdString());
    EXPECT_EQ("No", Value(page.get(), "Disable SNMP Trap").toStdString());

    const std::string pattern = "Pattern String (wildcards allowed - e.g. *,?)";
    // Each text with the reason the error names: over 40 characters, a comma or newline, a tab or
    // other control character, and a leading blank, including a lone blank.
    const std::pair<std::string, std::string> refused[] = {
        {std::string(41, 'A'), "too long"},
        {"A,B", TlvPortEventsPage::kNotInTagDatabase},
        {"A\nB", TlvPortEventsPage::kNotInTagDatabase},
        {"A\tB", TlvPortEventsPage::kControlInTagDatabase},
        {std::string("A\x01" "B"), TlvPortEventsPage::kControlInTagDatabase},
        {"  Pad", TlvPortEventsPage::kLeadingBlankInTagDatabase},
        {" ", TlvPortEventsPage::kLeadingBlankInTagDatabase},
    };
    for (const auto& [text, reason] : refused) {
        ui.shown.clear();
        Edit(page.get(), pattern, QString::fromLatin1(text.c_str()));
        page->accept();
        // Both OK and the switch show the error, so each text gives two messages and number 3
        // stays on show.
        Switch(page.get(), 4);  // leaving the number is refused the same way, never silently
        ASSERT_EQ(2u, ui.shown.size()) << text;
        for (const auto& shown : ui.shown) EXPECT_EQ("Error with data in \"" + pattern + "\": " + reason + ".", shown.text);
        EXPECT_TRUE(page->isVisible());
        EXPECT_EQ(3, page->CurrentNumber());
        EXPECT_EQ(3, page->NumberCombo()->currentData().toInt());
    }
    // No refused text reached the store.
    EXPECT_TRUE(App().Store().Objects<TlvSerialEvent>().OfUnit(unitId).empty());

    // Forty characters are accepted where 41 were refused.
    Edit(page.get(), pattern, QString::fromLatin1(std::string(40, 'A').c_str()));
    Edit(page.get(), "Serial Ports Mask", QStringLiteral("F"));
    Edit(page.get(), "SNMP Trap Priority", QStringLiteral("Low"));
    Edit(page.get(), "Disable SNMP Trap", QStringLiteral("Yes"));
    Used(page.get(), TlvDlgConfigureSerialEvents::kUsedId)->setChecked(true);
    ui.answers = {platform::Answer::Yes};  // 3 follows unused numbers
    page->accept();
    const auto stored = App().Store().Objects<TlvSerialEvent>().OfUnit(unitId);
    ASSERT_EQ(1u, stored.size());
    const CMM_SerialEvent& e = stored[0]->GetArea();
    EXPECT_EQ(0xFu, e.portsMask.value);
    // "Low" is stored as 1.
    EXPECT_EQ(1, e.trapPriority.value);
    EXPECT_TRUE(e.trapDisabled.value);
    EXPECT_EQ(std::string(40, 'A'), e.patternString.value);
}

TEST_F(IndexedEventConfigurationTest, OldDigitalEventsStartWithTheTriggerMasks) {
    auto page = Configuration<TlvDlgConfigureDigitalEvents>();
    const std::vector<std::string> captions = Captions(page.get());
    ASSERT_GE(captions.size(), 2u);
    EXPECT_EQ("EVENT", captions[0]);
    EXPECT_EQ("    Digital ON", captions[1]);
    EXPECT_EQ(RowOf(page.get(), "Is Event Occurring?"), -1);
    EXPECT_EQ("0xFFFF F0D0 0000", Address(page.get(), "Digital ON").toStdString());
    EXPECT_EQ("0xFFFF F0D0 0010", Address(page.get(), "Digital ON", 1).toStdString());
}

}  // namespace
