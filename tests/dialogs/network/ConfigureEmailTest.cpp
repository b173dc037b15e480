// "Configure E-mail": the blank server box, the text limits and checks, refused numbers, and
// the object stored on OK through the unit command.

#include "app/TlvDataExchange.h"
#include "controls/TlvIpAddressEdit.h"
#include "inspect/TlvDlgConfigureEmail.h"
#include "tests/dialogs/UnitFormFixture.h"

namespace {

using Dialog = TlvDlgConfigureEmail;

// The fixture supplies a unit whose stored TlvEmailObject is reached through Stored(), plus the
// control and message helpers used here.
class ConfigureEmailTest : public formtest::UnitFormFixture<TlvEmailObject> {
protected:
    // Finds the server control by its id and casts it to the IP address edit it is.
    static TlvIpAddressEdit* Server(QWidget* dialog) {
        return static_cast<TlvIpAddressEdit*>(FindControl(dialog, Dialog::kServerId));
    }
};

TEST_F(ConfigureEmailTest, AServerOfZeroOpensBlankAndOkWithoutChangesStoresItAndSetsUsed) {
    Dialog dialog(App(), unit->GetId());
    dialog.show();
    EXPECT_EQ(QStringLiteral("Configure E-mail"), dialog.windowTitle());
    EXPECT_EQ(1003u, dialog.GetHelpContextId());
    // A stored server of 0 opens with no filled fields rather than as 0.0.0.0.
    EXPECT_EQ(0, Server(&dialog)->FilledFields());
    EXPECT_EQ(QStringLiteral("25"), Edit(&dialog, Dialog::kPortId)->text());
    EXPECT_EQ(QStringLiteral("30000"), Edit(&dialog, Dialog::kTimeoutId)->text());
    // OK with no edits still stores the object, sets used to 1 and marks the document modified.
    dialog.accept();
    EXPECT_EQ(QDialog::Accepted, dialog.result());
    EXPECT_EQ(1, Stored().used);
    EXPECT_EQ(0u, Stored().smtpServer);
    EXPECT_EQ(25, Stored().smtpPort);
    EXPECT_EQ(30000, Stored().timeoutMs);
    EXPECT_TRUE(Doc()->IsModified());
}

TEST_F(ConfigureEmailTest, TheUnitCommandShowsAndStoresEveryField) {
    // Values set on the stored object before the command runs, which the dialog must then show.
    Stored().smtpServer = 0x0A000102;
    Stored().from = "pump@plant";
    Stored().subject = "Alarm";
    // RunCommand runs unit command 32788 and hands the modal dialog to the lambda; the returned
    // code tells OK from Cancel.
    EXPECT_EQ(DialogRegistry::kOk, RunCommand(32788, [](QWidget* modal) {
                  EXPECT_EQ(0x0A000102u, Server(modal)->Value());
                  EXPECT_EQ(QStringLiteral("pump@plant"), Edit(modal, Dialog::kFromId)->text());
                  EXPECT_EQ(QStringLiteral("Alarm"), Edit(modal, Dialog::kSubjectId)->text());
                  Server(modal)->SetValue(0xC0A80A05);
                  Retype(modal, Dialog::kPortId, "2525");
                  Retype(modal, Dialog::kTimeoutId, "5000");
                  Retype(modal, Dialog::kToId, "ops@plant");
                  Retype(modal, Dialog::kSubjectId, "Level high");
                  static_cast<QDialog*>(modal)->accept();
              }));
    EXPECT_EQ(0xC0A80A05u, Stored().smtpServer);
    EXPECT_EQ(2525, Stored().smtpPort);
    EXPECT_EQ(5000, Stored().timeoutMs);
    EXPECT_EQ("pump@plant", Stored().from);
    EXPECT_EQ("ops@plant", Stored().to);
    EXPECT_EQ("Level high", Stored().subject);
    EXPECT_EQ(1, Stored().used);

    // Cancel leaves the object as the previous OK stored it.
    EXPECT_EQ(DialogRegistry::kCancel, RunCommand(32788, [](QWidget* modal) {
                  Retype(modal, Dialog::kToId, "other@plant");
                  static_cast<QDialog*>(modal)->reject();
              }));
    EXPECT_EQ("ops@plant", Stored().to);
}

TEST_F(ConfigureEmailTest, AFiftiethCharacterCannotBeTyped) {
    Dialog dialog(App(), unit->GetId());
    dialog.show();
    // Fifty characters are typed, but each of the three edits holds only 49.
    const std::string fifty(50, 'a');
    for (const int id : {Dialog::kFromId, Dialog::kToId, Dialog::kSubjectId}) {
        Retype(&dialog, id, fifty.c_str());
        EXPECT_EQ(49, Edit(&dialog, id)->text().size()) << id;
    }
    dialog.accept();
    // The truncated subject is what gets stored.
    EXPECT_EQ(std::string(49, 'a'), Stored().subject);
}

TEST_F(ConfigureEmailTest, RefusedEntriesKeepTheDialogOpenWithTheObjectUntouched) {
    // Each case has one refused entry. The server is set to a nonzero value, so a server written
    // through to the object would show up in the checks.
    const struct {
        int id;
        const char* text;
        std::string message;
    } cases[] = {
        {Dialog::kPortId, "25x", TlvDataExchange::kNotInteger},
        {Dialog::kTimeoutId, "", TlvDataExchange::kNotInteger},
        {Dialog::kFromId, "a,b", "\"From\" cannot hold a comma or a line break."},
        {Dialog::kToId, "x@y,z@y", "\"To\" cannot hold a comma or a line break."},
        {Dialog::kSubjectId, "Hi, there", "\"Subject\" cannot hold a comma or a line break."},
    };
    for (const auto& c : cases) {
        ui.shown.clear();
        Dialog dialog(App(), unit->GetId());
        dialog.show();
        Server(&dialog)->SetValue(0x01020304);
        Retype(&dialog, c.id, c.text);
        dialog.accept();
        EXPECT_EQ(std::vector<std::string>{c.message}, Messages()) << c.text;
        EXPECT_TRUE(dialog.isVisible()) << c.text;
        // After the message, focus returns to the control that holds the refused entry.
        EXPECT_EQ(FindControl(&dialog, c.id), dialog.focusWidget()) << c.text;
        EXPECT_EQ(0, Stored().used) << c.text;
        EXPECT_EQ(0u, Stored().smtpServer) << c.text;
        // A refused OK leaves the object and the document as they were.
        EXPECT_FALSE(Doc()->IsModified()) << c.text;
    }
}

TEST_F(ConfigureEmailTest, AUnitWithoutAnObjectGetsOneWithTheDefaultsOnOk) {
    // A unit made here has no email object yet.
    std::unique_ptr<TlvIoUnit> bare = AddTypedUnit("Valve", dialogtest::kEthernetDigital);
    Dialog dialog(App(), bare->GetId());
    dialog.show();
    Retype(&dialog, Dialog::kFromId, "valve@plant");
    dialog.accept();
    // OK creates exactly one object for that unit, with the default port 25 and used set to 1.
    const auto stored = App().Store().Objects<TlvEmailObject>().OfUnit(bare->GetId());
    ASSERT_EQ(1u, stored.size());
    EXPECT_EQ("valve@plant", stored.front()->from);
    EXPECT_EQ(25, stored.front()->smtpPort);
    EXPECT_EQ(1, stored.front()->used);
    // The fixture's own unit's object is not touched.
    EXPECT_EQ(0, Stored().used);
}

}  // namespace
