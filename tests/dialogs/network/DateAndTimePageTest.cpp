// The date and time page: the clock text split into seven rows and rebuilt by the clock
// object's rules, refused entries, a unit without the clock area, and a new unit's clock.

#include "dialogs/network/TlvDlgConfigureDateAndTime.h"
#include "inspect/engine/FeatureWork.h"
#include "inspect/pages/PageRegistration.h"
#include "memmap/areas/CMM_Clock.h"
#include "tests/dialogs/network/NetworkPageFixture.h"

namespace {

using networktest::NetworkPageFixture;
using networktest::NetworkServiceAreas;
using Page = TlvDlgConfigureDateAndTime;

using Rows = std::vector<std::pair<const char*, const char*>>;

// Returns whatever FormatDeviceErrorText writes for the code, so an expected status is built with
// the same formatting the page uses instead of a spelled-out message.
std::string ErrorTextOf(int code) {
    std::string text;
    FormatDeviceErrorText(code, &text);
    return text;
}

class DateAndTimePageTest : public NetworkPageFixture {
protected:
    // Checks only the captions listed, so a test can check just the rows an edit changed; the
    // caption is streamed so a failure names its row.
    static void ExpectRows(Page* page, const Rows& rows) {
        for (const auto& [caption, value] : rows) EXPECT_EQ(QString::fromLatin1(value), Value(page, caption)) << caption;
    }
    // Reads the simulated device's clock area back as text, to compare with the text ApplyClock
    // set or an Apply wrote.
    std::string ClockText() const { return device.GetText(NetworkServiceAreas::kClock, NetworkServiceAreas::kClockBytes); }
};

TEST_F(DateAndTimePageTest, APaneSplitsTheClockAndWritesTheValuesOnShowByTheClockRules) {
    NetworkServiceAreas::ApplyClock(device, "2024-06-30 13:45:10.25");
    Page* page = OpenPane<Page>(41337);
    ASSERT_NE(nullptr, page);
    EXPECT_TRUE(Status().startsWith(QLatin1String("Clock area last read at "))) << Status().toStdString();
    ExpectRows(page, {{"Hours", "13"}, {"Minutes", "45"}, {"Seconds", "10"}, {"Hundredths of a Second", "25"},
                      {"Month", "06"}, {"Day", "30"}, {"Year", "2024"}});
    // Column 0 holds the row's device address in grouped form.
    EXPECT_EQ(QStringLiteral("0xFFFF F035 0000"), page->List()->GetItemText(page->RowOf("Year"), 0));

    // 25 hours become 00, month 13 becomes 01, 1850 becomes 1901.
    Edit(page, "Hours", QStringLiteral("25"));
    Edit(page, "Month", QStringLiteral("13"));
    Edit(page, "Year", QStringLiteral("1850"));
    // A single digit is shown back padded to two, as "07" in the rows checked after the Apply.
    Edit(page, "Seconds", QStringLiteral("7"));
    Apply(page);
    EXPECT_TRUE(Status().startsWith(QLatin1String("Clock area last written and read at "))) << Status().toStdString();
    // Minutes, day and hundredths keep what was read; only the four edited rows change, each after
    // the clock rules raise or wrap it.
    EXPECT_EQ("1901-01-30 00:45:07.25", ClockText());
    ExpectRows(page, {{"Hours", "00"}, {"Seconds", "07"}, {"Month", "01"}, {"Year", "1901"}});
}

TEST_F(DateAndTimePageTest, AnEditWritesAWholeClockTextAlsoWhenTheDeviceHeldAShortOne) {
    // The simulator's clock area holds zeros until set: the rows show zeros, and an edit writes
    // the whole text the seven rows make (the date rules raise the zeros).
    struct Case {
        const char* held;  // null: the area as the simulator starts
        const char* caption;
        const char* typed;
        const char* written;
    } cases[] = {
        {nullptr, "Hours", "7", "1901-01-01 07:00:00.00"},
        {"2024-06", "Hours", "7", "2024-06-01 07:00:00.00"},
        {"2024-06-30 13", "Year", "2025", "2025-06-30 13:00:00.00"},
    };
    Page* page = OpenPane<Page>(41337);
    ASSERT_NE(nullptr, page);
    // One page serves every case. A null case writes nothing to the device, so it must stay first:
    // later on it would keep the previous case's text.
    for (const Case& c : cases) {
        if (c.held) NetworkServiceAreas::ApplyClock(device, c.held);
        // The read runs as a job, so the rows show the held text only after WaitForJob. For
        // example, "2024-06" with Hours 7 is written as "2024-06-01 07:00:00.00": the missing day
        // becomes 01 and the missing time parts become zeros.
        page->ReadFromDevice();
        WaitForJob();
        Edit(page, c.caption, QString::fromLatin1(c.typed));
        Apply(page);
        EXPECT_TRUE(Status().startsWith(QLatin1String("Clock area last written and read at "))) << Status().toStdString();
        EXPECT_EQ(c.written, ClockText()) << c.caption << " " << c.typed;
    }
}

TEST_F(DateAndTimePageTest, EntriesThatAreNoNumbersOrTooLongAYearAreRefused) {
    NetworkServiceAreas::ApplyClock(device, "2024-06-30 13:45:10.25");
    Page* page = OpenPane<Page>(41337);
    ASSERT_NE(nullptr, page);
    const std::pair<const char*, const char*> cases[] = {
        {"Year", "10000"}, {"Hours", "1a"}, {"Day", ""}};
    for (const auto& [caption, text] : cases) {
        page->ReadFromDevice();
        WaitForJob();
        // The log is cleared per case, so WritesIn sees only this Apply's writes.
        device.ClearLog();
        Edit(page, caption, QString::fromLatin1(text));
        Apply(page);
        // A find result of 0 means the status begins with the message that names the refused row.
        EXPECT_EQ(0u, Status().toStdString().find(std::string("Error with data in \"") + caption + "\": "))
            << Status().toStdString();
        EXPECT_TRUE(WritesIn(0xF0000000, 0xFFFFFFFF).empty()) << caption;
    }
    // After all three refusals, the device still holds the text set at the start.
    EXPECT_EQ("2024-06-30 13:45:10.25", ClockText());
}

TEST_F(DateAndTimePageTest, AUnitWithoutTheClockShowsTheErrorAndAnEmptyDisabledList) {
    NetworkServiceAreas::ApplyClock(device, "");
    Page* page = OpenPane<Page>(41337);
    ASSERT_NE(nullptr, page);
    EXPECT_EQ("Error reading area: The I/O Unit does not support this area.", Status().toStdString());
    // With the area unsupported, the list is disabled and empty, and Apply is disabled, so nothing
    // can be written.
    EXPECT_FALSE(page->List()->isEnabled());
    EXPECT_EQ(QString(), Value(page, "Hours"));
    EXPECT_FALSE(FindControl(page, Page::kApplyId)->isEnabled());
}

// A clock that reads its text but answers as a device supporting only part of the area: the
// page takes only a full answer as a read.
struct PartlyAnsweringClock : CMM_Clock {
    PartlyAnsweringClock() = default;
    // Copying forwards to CMM_Clock, since the struct adds no state of its own.
    PartlyAnsweringClock(const PartlyAnsweringClock& other) : CMM_Clock(other) {}
    PartlyAnsweringClock& operator=(const PartlyAnsweringClock& other) {
        CMM_Clock::operator=(other);
        return *this;
    }
    // The base still fills in the clock text, but the call always reports kMemMapPartlySupported,
    // so the page must reject a read whose data looks complete.
    int Read(TlvFrellIoMemMap* client) override {
        CMM_Clock::Read(client);
        return kMemMapPartlySupported;
    }
};

class PartlyAnsweringPage : public Page {
public:
    PartlyAnsweringPage(DialogServices& app, QWidget* parent, TlvInspectHost* host, int unitId)
        : Page(app, DialogMode::Pane, parent, host, unitId) {
        // The work is replaced in the constructor, before the pane's first read.
        SetWork(std::make_unique<FeatureAreaWork<PartlyAnsweringClock>>());
    }
};

TEST_F(DateAndTimePageTest, AReadAnsweredAsPartlySupportedIsAnError) {
    NetworkServiceAreas::ApplyClock(device, "2024-06-30 13:45:10.25");
    // A factory registered for Page's spec makes OpenPane build PartlyAnsweringPage instead of the
    // plain page.
    App().Dialogs().RegisterModeless(pageregistration::PageSpec<Page>(),
                                     [this](const UnitPageArgs& args, const DialogRequest& request) -> QWidget* {
        return new PartlyAnsweringPage(App(), request.parent, args.host, pageregistration::UnitIdOf(args));
    });
    Page* page = OpenPane<Page>(41337);
    ASSERT_NE(nullptr, page);
    EXPECT_EQ("Error reading area: " + ErrorTextOf(kMemMapPartlySupported), Status().toStdString());
    EXPECT_FALSE(page->List()->isEnabled());
    EXPECT_FALSE(FindControl(page, Page::kApplyId)->isEnabled());
}

TEST_F(DateAndTimePageTest, ConfigurationShowsANewUnitsClockAndStoresTheEdits) {
    NewDocument();
    // Configuration mode on a new document and unit 4, with no host: the rows show the clock a new
    // unit starts with, and no device is read.
    Page dialog(App(), DialogMode::Configuration, nullptr, nullptr, 4);
    dialog.show();
    EXPECT_FALSE(Used(&dialog, Page::kUsedId)->isChecked());
    ExpectRows(&dialog, {{"Hours", "08"}, {"Minutes", "00"}, {"Seconds", "00"}, {"Hundredths of a Second", "00"},
                         {"Month", "01"}, {"Day", "01"}, {"Year", "2003"}});
    // Used is ticked before the edit. The stored object is then expected to hold the edited day
    // with the other six fields at their defaults.
    Used(&dialog, Page::kUsedId)->setChecked(true);
    Edit(&dialog, "Day", QStringLiteral("17"));
    dialog.accept();
    // Exactly one clock object is expected for unit 4 after OK.
    const auto stored = App().Store().Objects<TlvClockObject>().OfUnit(4);
    ASSERT_EQ(1u, stored.size());
    EXPECT_EQ("2003-01-17 08:00:00.00", stored[0]->GetArea().dateTime.value);
}

}  // namespace
