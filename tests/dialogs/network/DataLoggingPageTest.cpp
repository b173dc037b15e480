// The data logging page: the configuration dialog over the unit's log points (defaults of a new
// point, the two questions before storing) and the pane against the simulator (rows that follow
// the answers, the logged value by its format, a format outside the three, Apply's requests).

#include <gtest/gtest.h>

#include <QGroupBox>

#include "controls/ControlIds.h"
#include "dialogs/network/TlvDlgConfigureDataLogging.h"
#include "model/TlvFeatureObjects.h"
#include "sim/DataLoggingPresets.h"
#include "tests/dialogs/events/IndexedEventFixture.h"

namespace {

using devsim::DataLoggingPresets;
using eventtest::EventAreaPresets;
using eventtest::IndexedEventFixture;
using Page = TlvDlgConfigureDataLogging;
using testsupport::W;

// rfind starting at position 0 can only match at the start, so this is true exactly when text
// begins with start.
bool StartsWith(const std::string& text, const std::string& start) { return text.rfind(start, 0) == 0; }

class DataLoggingPageTest : public IndexedEventFixture {
protected:
    // Store puts a log point with the given trigger-on word into the app store before a page is
    // opened, so the page finds it as an existing point.
    void Store(int logPoint, std::uint64_t triggerOn) {
        auto object = std::make_unique<TlvDataLogging>(unitId, logPoint);
        object->GetArea().triggerOn.value = triggerOn;
        App().Store().Objects<TlvDataLogging>().Add(std::move(object));
    }
    // The indices of the unit's stored log points come in the order OfUnit yields them; the
    // const_cast lets this const helper reach App().
    std::vector<int> StoredPoints() const {
        std::vector<int> out;
        for (const TlvDataLogging* object :
             const_cast<DataLoggingPageTest*>(this)->App().Store().Objects<TlvDataLogging>().OfUnit(unitId))
            out.push_back(object->GetIndex());
        return out;
    }
    static void Switch(TlvFeaturePage* page, int number) {
        // The point is chosen by its item data rather than its row. processEvents lets the page
        // finish handling the change before the next check reads it.
        page->NumberCombo()->setCurrentIndex(page->NumberCombo()->findData(number));
        QCoreApplication::processEvents();
    }
    static std::string Text(TlvFeaturePage* page, const std::string& caption) { return Value(page, caption).toStdString(); }

    // Expected texts of the two OK questions; the number in parentheses is the log point
    // concerned, 3 for the gap and 5 for the edited unused point.
    static constexpr const char* kNotConsecutive =
        "The following Log Points are not consecutive.\n\n(3)\n\nTo reduce scanning time, scanning of log points "
        "stops when an unused log point is reached. Make sure to use log point numbers in order, starting with the "
        "lowest.\n\nAre you sure you want to continue?";
    static constexpr const char* kUnusedFive =
        "The following Log Points have been modified but not marked as used. Unused log points will not be "
        "saved.\n\n(5)\n\nAre you sure you want to continue?";
};

TEST_F(DataLoggingPageTest, ANewLogPointShowsTheAreaDefaults) {
    // A point that was never stored shows the area defaults. Address gives each row's device
    // location in "0xFFFF xxxx xxxx" form.
    auto page = Configuration<Page>();
    EXPECT_EQ(QStringLiteral("Configure Data Logging"), page->windowTitle());
    Switch(page.get(), 5);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"E-mail Enabled for all data logging", "No"},
        {"Number of Datalog entries per E-mail", "0"},
        {"Trigger ON", "0x 00000000  00000000"},
        {"Trigger OFF", "0x 00000000  00000000"},
        {"Address of value to log", "0x F0A00140"},
        {"Data Format", "Float (0x66)"},
        {"Current Value", "N/A"},
        {"Logging interval in milliseconds (0 = log once)", "5000"},
    };
    for (const auto& [caption, value] : expected) EXPECT_EQ(value, Text(page.get(), caption)) << caption;
    EXPECT_EQ("0xFFFF F300 0704", Address(page.get(), "Number of Datalog entries per E-mail").toStdString());
    EXPECT_EQ("0xFFFF F300 008C", Address(page.get(), "Trigger ON").toStdString());
    EXPECT_EQ("0xFFFF F0A0 0140", Address(page.get(), "Current Value").toStdString());
    std::vector<std::string> headings;
    // Captions that begin with four spaces are rows under a heading. Blanking them leaves E-MAIL,
    // TRIGGER and LOGGING at the starts of their groups among the 11 rows.
    for (const auto& caption : Captions(page.get())) headings.push_back(caption.rfind("    ", 0) == 0 ? "" : caption);
    EXPECT_EQ((std::vector<std::string>{"E-MAIL", "", "", "TRIGGER", "", "", "LOGGING", "", "", "", ""}), headings);
}

TEST_F(DataLoggingPageTest, UsedPointsWithAGapAskOnceAndYesStoresThemAll) {
    // Points 0, 1 and 3 are stored, leaving a gap at 2.
    Store(0, 0x1);
    Store(1, 0x2);
    Store(3, 0x8);
    auto page = Configuration<Page>();
    const std::vector<std::string> labels = ComboTexts(page.get());
    // The combo lists 64 points, and the stored ones carry " *".
    ASSERT_EQ(64u, labels.size());
    EXPECT_EQ((std::vector<std::string>{"0 *", "1 *", "2", "3 *"}), std::vector<std::string>(labels.begin(), labels.begin() + 4));
    // No answer is queued here; the gap question is asked with a question icon, the page closes,
    // and the three points stay stored.
    page->accept();
    EXPECT_EQ(std::vector<std::string>{kNotConsecutive}, Messages());
    EXPECT_EQ(platform::MessageIcon::Question, ui.shown[0].icon);
    EXPECT_FALSE(page->isVisible());
    EXPECT_EQ((std::vector<int>{0, 1, 3}), StoredPoints());
    // Nothing was changed: the document stays unmarked.
    EXPECT_FALSE(Doc()->IsModified());
}

TEST_F(DataLoggingPageTest, AnEditedUnusedPointAndAGapAskInTurnAndNoKeepsTheDialog) {
    Store(0, 0x1);
    Store(3, 0x8);
    auto page = Configuration<Page>();
    Switch(page.get(), 5);
    // Point 5 gets an edit but is never marked used. Switching back to 0 keeps the edit in the
    // page before OK.
    Edit(page.get(), "Logging interval in milliseconds (0 = log once)", QStringLiteral("100"));
    Switch(page.get(), 0);

    ui.answers = {platform::Answer::No};
    page->accept();
    // The unused-point question comes first, and No stops before the gap question is even asked.
    EXPECT_EQ(std::vector<std::string>{kUnusedFive}, Messages());
    EXPECT_TRUE(page->isVisible());

    ui.shown.clear();
    // Yes to the unused question moves on to the gap question; No there keeps the page open with
    // the store unchanged.
    ui.answers = {platform::Answer::Yes, platform::Answer::No};
    page->accept();
    EXPECT_EQ((std::vector<std::string>{kUnusedFive, kNotConsecutive}), Messages());
    EXPECT_TRUE(page->isVisible());
    EXPECT_EQ((std::vector<int>{0, 3}), StoredPoints());

    ui.shown.clear();
    ui.answers = {platform::Answer::Yes, platform::Answer::Yes};
    // Yes to both closes the page, and point 5 is still not saved because it is unused.
    page->accept();
    EXPECT_FALSE(page->isVisible());
    EXPECT_EQ((std::vector<int>{0, 3}), StoredPoints());
}

TEST_F(DataLoggingPageTest, ThePaneShowsTheLogPointsInUseAndTheLoggedValueByItsFormat) {
    // The pane reads from the simulated device; the presets supply log points 0, 1 and 3 in use
    // and the scratch pad bits.
    DataLoggingPresets::LogPoints(device);
    EventAreaPresets::ScratchPadBits(device);
    auto* page = Pane<Page>();
    EXPECT_TRUE(StartsWith(Status(), "Data Logging Configuration area last read at ")) << Status();
    std::vector<std::string> expected;
    for (int n = 0; n < 64; ++n) expected.push_back(std::to_string(n) + (n == 0 || n == 1 || n == 3 ? " *" : ""));
    EXPECT_EQ(expected, ComboTexts(page));
    EXPECT_EQ(QStringLiteral("12345678"), page->ScratchPadBox(0)->text());
    EXPECT_EQ(QStringLiteral("9ABCDEF0"), page->ScratchPadBox(1)->text());
    // This pane's caption carries a colon, unlike the other event panes'.
    auto* group = qobject_cast<QGroupBox*>(page->ScratchPadBox(0)->parentWidget());
    ASSERT_NE(nullptr, group);
    EXPECT_EQ(QStringLiteral("Current Scratch Pad Bits:"), group->title());
    EXPECT_EQ("Yes", Text(page, "E-mail Enabled for all data logging"));
    EXPECT_EQ("25", Text(page, "Number of Datalog entries per E-mail"));
    EXPECT_EQ("0x F0A00C00", Text(page, "Address of value to log"));
    // Point 0 is shown first, and its float value reads NaN. The Current Value row's address
    // follows the point's address of the value to log.
    EXPECT_EQ("NaN", Text(page, "Current Value"));
    EXPECT_EQ("0xFFFF F0A0 0C00", Address(page, "Current Value").toStdString());

    const struct {
        int logPoint;
        const char* format;
        const char* value;
    } cases[] = {{1, "Integer (0x64)", "-1234"}, {3, "Float (0x66)", "21.500000"}};
    for (const auto& c : cases) {
        Choose(page, c.logPoint);
        EXPECT_EQ(c.format, Text(page, "Data Format")) << c.logPoint;
        EXPECT_EQ(c.value, Text(page, "Current Value")) << c.logPoint;
    }
    // Pane returns a raw pointer, which the test deletes itself.
    delete page;
}

TEST_F(DataLoggingPageTest, WithoutTheEntriesWordItsRowIsLeftOutAndTheRowsMoveUp) {
    DataLoggingPresets::LogPoints(device);
    // When the device refuses the entries-per-e-mail word, that row is absent (RowOf gives -1) and
    // the TRIGGER heading directly follows the e-mail row.
    DataLoggingPresets::RefuseEntriesPerEmail(device);
    auto* page = Pane<Page>();
    EXPECT_EQ(-1, RowOf(page, "Number of Datalog entries per E-mail"));
    EXPECT_EQ(RowOf(page, "E-mail Enabled for all data logging") + 1, RowOf(page, "TRIGGER"));
    EXPECT_EQ("Yes", Text(page, "E-mail Enabled for all data logging"));
    EXPECT_EQ("0x 00000001  00000000", Text(page, "Trigger OFF"));
    delete page;
}

TEST_F(DataLoggingPageTest, MarksComeOnlyFromAScanThatReadTheWholeTable) {
    DataLoggingPresets::LogPoints(device);
    // A read error over records 8 to 15 makes the table scan incomplete, and then no point is
    // marked rather than marks from the partial read.
    device.SetReadRcode(DataLoggingPresets::Record(8), DataLoggingPresets::Record(16) - 1, devsim::kRcodeUnsupportedArea);
    auto* page = Pane<Page>();
    const std::vector<std::string> texts = ComboTexts(page);
    ASSERT_EQ(64u, texts.size());
    for (const std::string& text : texts) EXPECT_EQ(std::string::npos, text.find('*')) << text;
    delete page;
}

TEST_F(DataLoggingPageTest, ApplyWritesThePointAndTheEmailWordsWaitsAndReadsBackKeepingAnOddFormat) {
    DataLoggingPresets::LogPoints(device);
    // OddFormat gives point 1 a format outside the three named ones; its value is then shown as
    // raw hex, next to the format code.
    DataLoggingPresets::OddFormat(device);
    auto* page = Pane<Page>();
    Choose(page, 1);
    EXPECT_EQ("Bitmask (0x78)", Text(page, "Data Format"));
    EXPECT_EQ("FFFFFB2E", Text(page, "Current Value"));

    // Clearing the log leaves only Apply's own writes in Writes().
    device.ClearLog();
    Edit(page, "Logging interval in milliseconds (0 = log once)", QStringLiteral("2500"));
    Apply(page);
    EXPECT_TRUE(StartsWith(Status(), "Data Logging area last written and read at ")) << Status();
    // Apply waits once on the fake clock, for 250 ms, between writing and reading back.
    EXPECT_EQ(std::vector<std::uint32_t>{250}, clock.Sleeps());
    const std::uint32_t r = DataLoggingPresets::Record(1);
    // The record goes out as two 8-byte writes and three 4-byte writes at offsets 0x10 to 0x18,
    // followed by the two e-mail words.
    EXPECT_EQ((std::vector<std::string>{W(r, 8), W(r + 0x08, 8), W(r + 0x10, 4), W(r + 0x14, 4), W(r + 0x18, 4),
                                        W(0xF3000700, 4), W(0xF3000704, 4)}),
              Writes());
    // The device then holds the entered interval 2500 and the e-mail words 1 and 25, which the
    // pane showed as Yes and 25.
    EXPECT_EQ(0x70u, device.GetQuadlet(r + 0x14));
    EXPECT_EQ(2500u, device.GetQuadlet(r + 0x18));
    EXPECT_EQ(1u, device.GetQuadlet(0xF3000700));
    EXPECT_EQ(25u, device.GetQuadlet(0xF3000704));
    EXPECT_EQ("2500", Text(page, "Logging interval in milliseconds (0 = log once)"));
    delete page;
}

}  // namespace
