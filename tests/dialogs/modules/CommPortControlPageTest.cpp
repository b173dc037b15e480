// The communication port control page: a new unit's defaults, the port sections a device
// answers, a mode written by its code, codes without a text going back as read, and the
// question when a changed object is not marked "Used".

#include "dialogs/modules/TlvDlgConfigureCommPortControl.h"
#include "tests/dialogs/modules/SerialPageFixture.h"

namespace {

using serialtest::SerialFeaturePresets;
using serialtest::SerialPageFixture;
using Page = TlvDlgConfigureCommPortControl;
// Command id that OpenPane uses to open this page as a pane on the simulated device. The tests use
// it as given.
constexpr int kPaneCommand = 41348;
// Base address of the control words in the device preset. The tests reach a port's control word by
// an offset from here: the word at kControl + 16 is shown as port 2's control function.
constexpr std::uint32_t kControl = SerialFeaturePresets::kPortControlBase;
// Base address of the mode words. The mode words read back at kMode + 4 and kMode + 8 are ports 1
// and 2.
constexpr std::uint32_t kMode = SerialFeaturePresets::kPortModeBase;

class CommPortControlPageTest : public SerialPageFixture {};

// Builds one port's four captions in the order the page lists them. Section(2) gives the
// "COMMUNICATION PORT 2" header, then port 2's control, logging and mode rows.
std::vector<std::string> Section(int port) {
    const std::string n = std::to_string(port);
    return {"COMMUNICATION PORT " + n, "Control Function For Communication Port " + n,
            "Logging For Communication Port " + n, "Mode For Communication Port " + n};
}

// Joins the sections of the given ports in the given order. A port left out is a section expected
// to be absent, as with Sections({0, 1, 3}) when port 2 is refused.
std::vector<std::string> Sections(std::initializer_list<int> ports) {
    std::vector<std::string> out;
    for (const int port : ports) {
        const auto section = Section(port);
        out.insert(out.end(), section.begin(), section.end());
    }
    return out;
}

TEST_F(CommPortControlPageTest, ANewUnitShowsEveryPortWithTheAreaDefaults) {
    NewDocument();
    // The last argument is the unit number. The same 4 is later passed to OfUnit(4) to find the
    // object the dialog stored.
    Page dialog(App(), DialogMode::Configuration, nullptr, nullptr, 4);
    dialog.show();
    EXPECT_EQ(QStringLiteral("Configure Communication Port Control"), dialog.windowTitle());
    EXPECT_EQ(Sections({0, 1, 2, 3}), Captions(&dialog));
    // Sixteen values, four per port: the header row has an empty value, then control, logging and
    // mode. Only port 0's control defaults to PPP; the others show None.
    EXPECT_EQ((std::vector<std::string>{"", "PPP", "Disabled", "RS232", "", "None", "Disabled", "RS232", "", "None",
                                        "Disabled", "RS232", "", "None", "Disabled", "RS232"}),
              Values(&dialog));
    // A new unit's page starts unmarked, so only checking Used, or answering Yes to the question,
    // decides what happens on accept.
    EXPECT_FALSE(Used(&dialog, Page::kUsedId)->isChecked());
}

TEST_F(CommPortControlPageTest, ThePaneShowsTheSectionsTheDeviceAnswersInTheirOwnRows) {
    struct Case {
        bool port2Refused;
        bool port3LoggingRefused;
        std::vector<std::string> captions;
        std::vector<std::string> values;
    };
    // port2Refused makes port 2's whole section disappear. port3LoggingRefused makes port 3's
    // section disappear even though its other words answer.
    const Case cases[] = {
        {false, false, Sections({0, 1, 2, 3}),
         {"", "PPP", "Enabled", "RS232", "", "Nokia - M2M", "Disabled", "", "", "None", "Enabled",
          "2-wire RS485 - Termination, Bias", "", "PPP", "Disabled", "4-wire RS485 - Termination, No Bias"}},
        // Port 3 answers its control and mode words but not its logging word: no section at all.
        {false, true, Sections({0, 1, 2}),
         {"", "PPP", "Enabled", "RS232", "", "Nokia - M2M", "Disabled", "", "", "None", "Enabled",
          "2-wire RS485 - Termination, Bias"}},
        {true, false, Sections({0, 1, 3}),
         {"", "PPP", "Enabled", "RS232", "", "Nokia - M2M", "Disabled", "", "", "PPP", "Disabled",
          "4-wire RS485 - Termination, No Bias"}},
    };
    for (const Case& c : cases) {
        // Clears the refusals set by the previous case so they do not carry into this one.
        device.ClearRcodes();
        SerialFeaturePresets::CommPortControl(device, c.port2Refused, c.port3LoggingRefused);
        Page* page = OpenPane<Page>(kPaneCommand);
        ASSERT_NE(nullptr, page);
        EXPECT_TRUE(Status().startsWith(QLatin1String("Comm Port Control area last read at "))) << Status().toStdString();
        EXPECT_EQ(c.captions, Captions(page));
        EXPECT_EQ(c.values, Values(page));
        // Deleting the pane window between cases makes the next OpenPane build a fresh page that
        // reads the new preset.
        delete window.data();
    }
}

TEST_F(CommPortControlPageTest, AChosenModeIsWrittenByItsCodeAndUntouchedCodesGoBackAsRead) {
    SerialFeaturePresets::CommPortControl(device);
    // Code 7 has no text in the control list. The page shows it as "<7>", and because it is left
    // untouched it is written back as 7.
    device.SetQuadlet(kControl + 16, 7);  // port 2: a control function without a text
    Page* page = OpenPane<Page>(kPaneCommand);
    ASSERT_NE(nullptr, page);
    EXPECT_EQ(QStringLiteral("<7>"), Value(page, "Control Function For Communication Port 2"));
    EXPECT_EQ(QString(), Value(page, "Mode For Communication Port 1"));
    // Column 0 of a row shows the device address of that row's word.
    EXPECT_EQ(QStringLiteral("0xFFFF F031 1108"), page->List()->GetItemText(page->RowOf("Mode For Communication Port 2"), 0));

    // Clearing the log first leaves only the writes made by Apply for WritesIn to inspect.
    device.ClearLog();
    Edit(page, "Mode For Communication Port 2", QStringLiteral("2-wire RS485 - Termination, No Bias"));
    Apply(page);
    EXPECT_TRUE(Status().startsWith(QLatin1String("Comm Port Control area last written and read at ")))
        << Status().toStdString();
    // Port 2's mode is written with the code of the chosen text. Port 1's mode is shown empty but
    // goes back as the 485 read, and port 2's control keeps its 7.
    EXPECT_EQ(24851u, device.GetQuadlet(kMode + 8));
    EXPECT_EQ(485u, device.GetQuadlet(kMode + 4));
    EXPECT_EQ(7u, device.GetQuadlet(kControl + 16));
    // All twelve words were written, port by port, the unchanged ones as read.
    const auto modeWrites = WritesIn(kMode + 4, kMode + 4);
    ASSERT_EQ(1u, modeWrites.size());
    EXPECT_EQ(485u, Quadlet(modeWrites.front()));
    EXPECT_EQ(QStringLiteral("2-wire RS485 - Termination, No Bias"), Value(page, "Mode For Communication Port 2"));
}

TEST_F(CommPortControlPageTest, UncheckingUsedAfterAChangeAsksAndYesRemovesTheObject) {
    NewDocument();
    {
        Page dialog(App(), DialogMode::Configuration, nullptr, nullptr, 4);
        dialog.show();
        // Checking Used before the edit makes accept store the object without asking the question.
        Used(&dialog, Page::kUsedId)->setChecked(true);
        Edit(&dialog, "Mode For Communication Port 3", QStringLiteral("4-wire RS485 - No Termination, Bias"));
        dialog.accept();
    }
    const auto stored = App().Store().Objects<TlvCommPortControl>().OfUnit(4);
    ASSERT_EQ(1u, stored.size());
    // modes[3] is port 3's mode word, holding the code of the text chosen above.
    EXPECT_EQ(44852, stored.front()->GetArea().modes[3].value);
    EXPECT_TRUE(ShownTexts().empty());

    Page dialog(App(), DialogMode::Configuration, nullptr, nullptr, 4);
    dialog.show();
    EXPECT_TRUE(Used(&dialog, Page::kUsedId)->isChecked());
    EXPECT_EQ(QStringLiteral("4-wire RS485 - No Termination, Bias"), Value(&dialog, "Mode For Communication Port 3"));
    Used(&dialog, Page::kUsedId)->setChecked(false);
    Edit(&dialog, "Logging For Communication Port 1", QStringLiteral("Enabled"));
    // Used is now unchecked after a change, so accept asks the question. Answering No keeps the
    // dialog open and the stored object in place.
    nextYesNo = platform::Answer::No;
    dialog.accept();
    EXPECT_TRUE(dialog.isVisible());
    ASSERT_EQ(1u, ShownTexts().size());
    // find returning 0 only checks that the question begins with this sentence.
    EXPECT_EQ(0u, ShownTexts().front().find("The Communication Port Control configuration has been modified but not "
                                            "marked as Used."));
    EXPECT_EQ(1u, App().Store().Objects<TlvCommPortControl>().OfUnit(4).size());

    // Answering Yes to the second question removes the unit's object. Each accept asked once, so
    // two texts have now been shown.
    nextYesNo = platform::Answer::Yes;
    dialog.accept();
    EXPECT_EQ(2u, ShownTexts().size());
    EXPECT_TRUE(App().Store().Objects<TlvCommPortControl>().OfUnit(4).empty());
}

}  // namespace
