// The strobe/beacon page: a new object, the fixed rows, a read that counts only when complete,
// refused numbers, and the write.

#include "dialogs/modules/TlvDlgConfigureBrevant.h"
#include "tests/dialogs/modules/SerialPageFixture.h"

namespace {

using serialtest::SerialFeaturePresets;
using serialtest::SerialPageFixture;
using Page = TlvDlgConfigureBrevant;
// The command given to OpenPane to open this page as a pane.
constexpr int kPaneCommand = 32821;

class BrevantPageTest : public SerialPageFixture {};

// COMMUNICATION and FILTER LOGIC are headings, and their value cells stay empty in every value
// list below.
const std::vector<std::string> kCaptions = {"COMMUNICATION",
                                            "Enable Interface",
                                            "Serial Port",
                                            "Pass-through Timeout (seconds)",
                                            "Intercharacter Delay (milliseconds)",
                                            "Keep-alive Timeout (seconds)",
                                            "Alarm Limit For Retries",
                                            "FILTER LOGIC",
                                            "Max # Cycles",
                                            "Delay Between Commands (seconds)",
                                            "Stabilize Time (seconds)"};

TEST_F(BrevantPageTest, ANewConfigurationShowsDisabledAndZerosAndRefusesLetters) {
    NewDocument();
    // A new document and unit 4, so the page starts with no stored configuration.
    Page dialog(App(), DialogMode::Configuration, nullptr, nullptr, 4);
    dialog.show();
    EXPECT_EQ(QStringLiteral("Configure Brevant"), dialog.windowTitle());
    EXPECT_EQ(kCaptions, Captions(&dialog));
    EXPECT_EQ((std::vector<std::string>{"", "Disabled", "0", "0", "0", "0", "0", "", "0", "0", "0"}), Values(&dialog));

    Used(&dialog, Page::kUsedId)->setChecked(true);
    // Letters in a numeric row are refused on OK: one message names the row, the dialog stays
    // open, and nothing is stored for unit 4.
    Edit(&dialog, "Serial Port", QStringLiteral("two"));
    dialog.accept();
    EXPECT_TRUE(dialog.isVisible());
    const std::vector<std::string> shown = ShownTexts();
    ASSERT_EQ(1u, shown.size());
    EXPECT_EQ(0u, shown.front().find("Error with data in \"Serial Port\": ")) << shown.front();
    EXPECT_TRUE(App().Store().Objects<TlvBrevantConfig>().OfUnit(4).empty());

    Edit(&dialog, "Serial Port", QStringLiteral("3"));
    Edit(&dialog, "Enable Interface", QStringLiteral("Enabled"));
    dialog.accept();
    const auto stored = App().Store().Objects<TlvBrevantConfig>().OfUnit(4);
    ASSERT_EQ(1u, stored.size());
    EXPECT_EQ(3, stored.front()->GetArea().serialPort.value);
    EXPECT_TRUE(stored.front()->GetArea().enableInterface.value);
}

TEST_F(BrevantPageTest, APaneReadsAndWritesTheAreaInItsFixedRows) {
    SerialFeaturePresets::Brevant(device);
    Page* page = OpenPane<Page>(kPaneCommand);
    ASSERT_NE(nullptr, page);
    EXPECT_TRUE(Status().startsWith(QLatin1String("Brevant Config area last read at "))) << Status().toStdString();
    EXPECT_EQ(kCaptions, Captions(page));
    EXPECT_EQ((std::vector<std::string>{"", "Enabled", "2", "40", "10", "20", "30", "", "50", "60", "70"}), Values(page));
    // The first column of row 3, Pass-through Timeout, holds its address text.
    EXPECT_EQ(QStringLiteral("0xFFFF F157 0014"), page->List()->GetItemText(3, 0));

    Edit(page, "Keep-alive Timeout (seconds)", QStringLiteral("25"));
    Apply(page);
    // The write reports "Brevant area", while the read on opening reports "Brevant Config area".
    EXPECT_TRUE(Status().startsWith(QLatin1String("Brevant area last written and read at "))) << Status().toStdString();
    // Keep-alive Timeout is written as a quadlet at offset 0x0C.
    EXPECT_EQ(25u, device.GetQuadlet(SerialFeaturePresets::kBrevantBase + 0x0C));
}

TEST_F(BrevantPageTest, APartAnswerIsAnErrorAndDisablesTheList) {
    // The true argument has the preset answer only part of the area; the read then fails as a
    // whole, and the list is disabled.
    SerialFeaturePresets::Brevant(device, true);
    Page* page = OpenPane<Page>(kPaneCommand);
    ASSERT_NE(nullptr, page);
    EXPECT_TRUE(Status().startsWith(QLatin1String("Error reading area: "))) << Status().toStdString();
    EXPECT_FALSE(page->List()->isEnabled());
    // After the failed read the captions remain but every value is empty, so no partly read value
    // is shown.
    EXPECT_EQ(kCaptions, Captions(page));  // the rows stay; their values are emptied
    EXPECT_EQ(QString(), Value(page, "Serial Port"));
}

}  // namespace
