// "Configure Streaming": the control states of mirroring and streaming, the refused numbers and
// address, the question and the warning of OK, and the object stored through the unit command.

#include <QComboBox>
#include <QLabel>
#include <QRadioButton>

#include "app/TlvDataExchange.h"
#include "controls/TlvIpAddressEdit.h"
#include "inspect/TlvDlgConfigureStreaming.h"
#include "tests/dialogs/UnitFormFixture.h"

namespace {

using Dialog = TlvDlgConfigureStreaming;

class ConfigureStreamingTest : public formtest::UnitFormFixture<TlvStreamObject> {
protected:
    static QComboBox* Combo(QWidget* dialog, int id) { return static_cast<QComboBox*>(FindControl(dialog, id)); }
    static QRadioButton* Radio(QWidget* dialog, int id) { return static_cast<QRadioButton*>(FindControl(dialog, id)); }
    static TlvIpAddressEdit* Target(QWidget* dialog, int index) {
        return static_cast<TlvIpAddressEdit*>(FindControl(dialog, Dialog::kFirstTargetId + index));
    }
    static QString TargetLabel(QWidget* dialog, int index) {
        return static_cast<QLabel*>(FindControl(dialog, Dialog::kFirstTargetLabelId + index))->text();
    }
    static void ClickRadio(QWidget* dialog, int id) {
        QRadioButton* radio = Radio(dialog, id);
        QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(6, radio->height() / 2));
    }
};

// Both area choices are radio buttons: with the default area checked, the four address and size
// controls start disabled, and a real click on the specified area enables them.
TEST_F(ConfigureStreamingTest, MirroringWithoutStreamingUsesTheDefaultAreaAndTheMirrorTargetOnly) {
    Dialog dialog(App(), unit->GetId());
    dialog.show();
    EXPECT_EQ(QStringLiteral("Configure Streaming"), dialog.windowTitle());
    EXPECT_EQ(8110u, dialog.GetHelpContextId());
    const int areaFields[] = {Dialog::kAddressLabelId, Dialog::kAddressId, Dialog::kSizeLabelId, Dialog::kSizeId};
    for (const int id : areaFields) EXPECT_FALSE(FindControl(&dialog, id)->isEnabled()) << id;
    ClickRadio(&dialog, Dialog::kSpecifiedAreaId);
    for (const int id : areaFields) EXPECT_TRUE(FindControl(&dialog, id)->isEnabled()) << id;
    EXPECT_EQ(QStringLiteral("Stream Target #1:"), TargetLabel(&dialog, 0));

    // Index 1 of the mirroring combo turns mirroring on. With mirroring alone, the dialog checks
    // the default area, disables the specified-area choice and the area fields, renames target 1
    // and leaves only that target enabled.
    Combo(&dialog, Dialog::kMirroringId)->setCurrentIndex(1);
    EXPECT_TRUE(Radio(&dialog, Dialog::kDefaultAreaId)->isChecked());
    EXPECT_FALSE(Radio(&dialog, Dialog::kSpecifiedAreaId)->isEnabled());
    for (const int id : areaFields) EXPECT_FALSE(FindControl(&dialog, id)->isEnabled()) << id;
    EXPECT_EQ(QStringLiteral("I/O Mirror Target:"), TargetLabel(&dialog, 0));
    EXPECT_TRUE(Target(&dialog, 0)->isEnabled());
    // Targets 2 to 8 and their labels are all disabled while only mirroring is on.
    for (int i = 1; i < 8; ++i) {
        EXPECT_FALSE(Target(&dialog, i)->isEnabled()) << i;
        EXPECT_FALSE(FindControl(&dialog, Dialog::kFirstTargetLabelId + i)->isEnabled()) << i;
    }

    // With streaming too, everything is offered again; target 1 keeps its mirror name.
    Combo(&dialog, Dialog::kStreamingId)->setCurrentIndex(1);
    // Once streaming is on as well, the specified-area choice and the last target are enabled
    // again, though target 1 still has the mirror label.
    EXPECT_TRUE(Radio(&dialog, Dialog::kSpecifiedAreaId)->isEnabled());
    EXPECT_TRUE(Target(&dialog, 7)->isEnabled());
    EXPECT_EQ(QStringLiteral("I/O Mirror Target:"), TargetLabel(&dialog, 0));
    // The label of target 1 follows the mirroring combo alone, so turning mirroring off brings
    // back the stream name even with streaming still on.
    Combo(&dialog, Dialog::kMirroringId)->setCurrentIndex(0);
    EXPECT_EQ(QStringLiteral("Stream Target #1:"), TargetLabel(&dialog, 0));
}

// The size limit 0 to 1480 is reported with the data exchange's integer message, for 1481 and for
// -1 alike, and both bounds are stored. The address takes lower-case hex and is stored exactly as
// typed. An empty address gets the plain message, and 100000000 gets the range message because its
// hex value is one past 4294967295.
TEST_F(ConfigureStreamingTest, TheSizeIsCheckedByTheDataExchangeAndTheAddressAsUnsignedHexadecimal) {
    const struct {
        const char* size;
        const char* address;
        std::vector<std::string> messages;
        bool stored;
    } cases[] = {
        {"1481", "F0D81000", {TlvDataExchange::IntegerMessage(0, 1480)}, false},
        {"-1", "F0D81000", {TlvDataExchange::IntegerMessage(0, 1480)}, false},
        {"0", "F0D81000", {}, true},
        {"1480", "f0d81000", {}, true},
        {"16", "", {"Please enter a valid unsigned integer value."}, false},
        {"16", "100000000", {"100000000 must be a valid unsigned integer value in the range of 0 to 4294967295."}, false},
    };
    for (const auto& c : cases) {
        // Each case clears the shown messages and the used flag, so a refused case shows up as
        // used staying 0.
        ui.shown.clear();
        Stored().used = 0;
        Dialog dialog(App(), unit->GetId());
        dialog.show();
        ClickRadio(&dialog, Dialog::kSpecifiedAreaId);
        Retype(&dialog, Dialog::kSizeId, c.size);
        Retype(&dialog, Dialog::kAddressId, c.address);
        // accept() runs OK's checks. A refused value leaves the dialog visible, so `!isVisible()`
        // tells whether it closed and stored.
        dialog.accept();
        EXPECT_EQ(c.messages, Messages()) << c.size << " " << c.address;
        EXPECT_EQ(c.stored, !dialog.isVisible()) << c.size << " " << c.address;
        EXPECT_EQ(c.stored ? 1 : 0, Stored().used) << c.size << " " << c.address;
        if (!c.stored) continue;
        EXPECT_EQ(std::atoi(c.size), Stored().dataSize);
        EXPECT_EQ(c.address, Stored().dataAddress);
        // Storing the specified area always writes useDefaultDataArea as 0.
        EXPECT_EQ(0, Stored().useDefaultDataArea);
    }
}

TEST_F(ConfigureStreamingTest, BothEnabledAsksAndMirroringWarnsAboutFurtherTargets) {
    // Both: No keeps the dialog open, Yes stores both.
    ui.answers = {platform::Answer::No};
    {
        Dialog dialog(App(), unit->GetId());
        dialog.show();
        Combo(&dialog, Dialog::kStreamingId)->setCurrentIndex(1);
        Combo(&dialog, Dialog::kMirroringId)->setCurrentIndex(1);
        dialog.accept();
        // No to the both-enabled question is the only message, and it leaves the dialog open with
        // nothing stored.
        EXPECT_EQ(std::vector<std::string>{Dialog::kBothQuestion}, Messages());
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(0, Stored().used);
        // A second OK on the same dialog, this time answered Yes, stores both flags and sets used.
        ui.answers = {platform::Answer::Yes};
        dialog.accept();
        EXPECT_EQ(1, Stored().streamingEnabled);
        EXPECT_EQ(1, Stored().mirroringEnabled);
        EXPECT_EQ(1, Stored().used);
    }

    // Mirroring alone with a second target: warned, then stored as entered.
    ui.shown.clear();
    // A fresh object for the unit clears the flags of the first part, and the preset target 3
    // checks that the dialog loads stored targets.
    Stored() = TlvStreamObject(unit->GetId());
    Stored().targets[2] = 0x0A000003;
    Dialog dialog(App(), unit->GetId());
    dialog.show();
    EXPECT_EQ(0x0A000003u, Target(&dialog, 2)->Value());
    // A zero target loads as an edit with no fields filled, not as a zero address.
    EXPECT_EQ(0, Target(&dialog, 1)->FilledFields());
    Combo(&dialog, Dialog::kMirroringId)->setCurrentIndex(1);
    Target(&dialog, 0)->SetValue(0xC0A80005);
    // With mirroring alone and a later target set, OK shows the targets warning with a warning
    // icon, not a question. It stores anyway, and the disabled targets keep their values: 0 stays
    // 0 and the preset one survives.
    dialog.accept();
    ASSERT_EQ(1u, ui.shown.size());
    EXPECT_EQ(Dialog::kTargetsWarning, ui.shown[0].text);
    EXPECT_EQ(platform::MessageIcon::Warning, ui.shown[0].icon);
    EXPECT_EQ(0, Stored().streamingEnabled);
    EXPECT_EQ(1, Stored().mirroringEnabled);
    EXPECT_EQ(0xC0A80005u, Stored().targets[0]);
    EXPECT_EQ(0u, Stored().targets[1]);
    EXPECT_EQ(0x0A000003u, Stored().targets[2]);
}

TEST_F(ConfigureStreamingTest, TheUnitCommandStoresTheFormAndOkAlwaysSetsUsed) {
    // RunCommand runs the command with this id, hands the modal dialog to the lambda and returns
    // the registry's result. A new object loads interval 1000 and port 5001, and an unchanged OK
    // still sets used and marks the document modified.
    EXPECT_EQ(DialogRegistry::kOk, RunCommand(32807, [](QWidget* modal) {
                  EXPECT_EQ(QStringLiteral("1000"), Edit(modal, Dialog::kIntervalId)->text());
                  EXPECT_EQ(QStringLiteral("5001"), Edit(modal, Dialog::kPortId)->text());
                  static_cast<QDialog*>(modal)->accept();
              }));
    EXPECT_EQ(1, Stored().used);
    EXPECT_EQ(1, Stored().useDefaultDataArea);
    EXPECT_TRUE(Doc()->IsModified());

    // Target 8 is enabled once streaming is on, so the value set there is stored with the new
    // interval and port.
    EXPECT_EQ(DialogRegistry::kOk, RunCommand(32807, [](QWidget* modal) {
                  Combo(modal, Dialog::kStreamingId)->setCurrentIndex(1);
                  Retype(modal, Dialog::kIntervalId, "250");
                  Retype(modal, Dialog::kPortId, "6001");
                  Target(modal, 7)->SetValue(0x0A000008);
                  static_cast<QDialog*>(modal)->accept();
              }));
    EXPECT_EQ(1, Stored().streamingEnabled);
    EXPECT_EQ(250, Stored().intervalMs);
    EXPECT_EQ(6001, Stored().port);
    EXPECT_EQ(0x0A000008u, Stored().targets[7]);

    // Cancel discards the retyped interval, so the earlier 250 stays.
    EXPECT_EQ(DialogRegistry::kCancel, RunCommand(32807, [](QWidget* modal) {
                  Retype(modal, Dialog::kIntervalId, "99");
                  static_cast<QDialog*>(modal)->reject();
              }));
    EXPECT_EQ(250, Stored().intervalMs);

    // A refused interval keeps the dialog open with nothing stored.
    Dialog dialog(App(), unit->GetId());
    dialog.show();
    // "1e3" is refused as not an integer instead of being read as 1000.
    Retype(&dialog, Dialog::kIntervalId, "1e3");
    dialog.accept();
    EXPECT_EQ(std::vector<std::string>{TlvDataExchange::kNotInteger}, Messages());
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(250, Stored().intervalMs);
}

}  // namespace
