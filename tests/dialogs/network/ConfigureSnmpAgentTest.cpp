// "Configure SNMP Agent": the versions offered by unit type, the community and host rows (typed
// in place, dropped when their string is emptied, host names looked up at OK), refused entries,
// and the agent stored on OK through the unit command.

#include <QClipboard>
#include <QComboBox>
#include <QCheckBox>
#include <QMenu>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "app/TlvDataExchange.h"
#include "controls/TlvEditableListControl.h"
#include "inspect/TlvDlgConfigureSNMPAgent.h"
#include "tests/dialogs/network/NetworkPageFixture.h"
#include "tests/dialogs/UnitFormFixture.h"

namespace {

using Dialog = TlvDlgConfigureSNMPAgent;

// The fixture supplies a unit with a stored TlvSNMPAgent, reached through Stored().
class ConfigureSnmpAgentTest : public formtest::UnitFormFixture<TlvSNMPAgent> {
protected:
    static TlvEditableListControl* List(QWidget* dialog, int id) {
        return static_cast<TlvEditableListControl*>(FindControl(dialog, id));
    }
    static QComboBox* Version(QWidget* dialog) { return static_cast<QComboBox*>(FindControl(dialog, Dialog::kVersionId)); }
    // Types into a cell's editor as the user does and accepts with Enter.
    static void TypeCell(TlvEditableListControl* list, int row, int column, const QString& text) {
        const QModelIndex index = list->model()->index(row, column);
        list->scrollTo(index);
        // The click on the cell's centre opens its editor. scrollTo comes first so that rows below
        // the visible part, such as host row 15, have an on-screen rect.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualRect(index).center());
        QApplication::processEvents();
        auto* editor = qobject_cast<QLineEdit*>(list->CurrentEditor());
        // A null here means the click did not open a line editor on that cell.
        ASSERT_NE(nullptr, editor) << row << "," << column;
        // Select-all then Backspace empties the cell, so the typed text replaces it and an empty
        // text leaves it empty.
        editor->selectAll();
        QTest::keyClick(editor, Qt::Key_Backspace);
        QTest::keyClicks(editor, text);
        // Return commits the edit, and that is when the dialog reacts by filling defaults or
        // clearing the row.
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
    }
    // OK, and the host name look-ups it starts.
    void Ok(Dialog& dialog) {
        dialog.accept();
        // OK starts host name look-ups before it closes, so the wait ends on acceptance or on a
        // shown message, for up to 5 seconds.
        EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.result() == QDialog::Accepted || !ui.shown.empty(); }, 5000));
    }
    TlvSNMPAgent& AgentOf(const TlvIoUnit& owner) {
        // Uses front(), so the unit must already have an agent; each case adds one first.
        return *App().Store().Objects<TlvSNMPAgent>().OfUnit(owner.GetId()).front();
    }
};

TEST_F(ConfigureSnmpAgentTest, TheVersionsOfferedFollowTheUnitTypeAndOkKeepsAStoredV2) {
    // Each case gives a unit type key, the stored trap version, how many versions are offered, the
    // selected text and the version stored after OK.
    const struct {
        std::uint64_t typeKey;
        int stored;
        int offered;
        const char* selected;
        int kept;
    } cases[] = {
        {0x200000, 0, 2, "v1 Trap", 0},
        {0x20, 1, 2, "v2 Trap", 1},
        {0x80000000, 1, 2, "v2 Trap", 1},
        {dialogtest::kEthernetDigital, 0, 1, "v1 Trap", 0},
        // Outside the types, a stored v2 stays offered and selected, so OK does not lose it.
        {dialogtest::kEthernetDigital, 1, 2, "v2 Trap", 1},
        // Equal in word 2, different in word 4.
        {0x200000 | (std::uint64_t{1} << 32), 0, 1, "v1 Trap", 0},
    };
    for (const auto& c : cases) {
        // A fresh unit per case keeps earlier agents out of AgentOf.
        std::unique_ptr<TlvIoUnit> typed = AddTypedUnit("Typed", c.typeKey);
        auto agent = std::make_unique<TlvSNMPAgent>(typed->GetId());
        agent->trapVersion = c.stored;
        App().Store().Objects<TlvSNMPAgent>().Add(std::move(agent));
        Dialog dialog(App(), typed->GetId());
        dialog.show();
        EXPECT_EQ(c.offered, Version(&dialog)->count()) << c.typeKey;
        EXPECT_EQ(QString::fromLatin1(c.selected), Version(&dialog)->currentText()) << c.typeKey;
        Ok(dialog);
        // OK stores the selected version. A stored v2 on a type that does not otherwise offer v2
        // therefore stays 1.
        EXPECT_EQ(c.kept, AgentOf(*typed).trapVersion) << c.typeKey;
        EXPECT_EQ(1, AgentOf(*typed).used) << c.typeKey;
    }
    // Adding 0x10 to the same mask word turns the answer to false, so the check is not a plain
    // test of the 0x10000000 bit.
    EXPECT_TRUE(Dialog::OffersVersion2(TlvTypeMask(0, 0, 0x10000000, 0, 0)));
    EXPECT_FALSE(Dialog::OffersVersion2(TlvTypeMask(0, 0, 0x10000010, 0, 0)));
}

TEST_F(ConfigureSnmpAgentTest, CommunityRowsFillTheDefaultsAndAnEmptiedStringDropsTheRow) {
    // Group 2 has write off and trap on. Group 5 exists only to be dropped by emptying its string.
    auto kept = std::make_unique<TlvCommunityGroup>();
    kept->community = "ops";
    kept->writeAccess = 0;
    kept->trap = 1;
    Stored().communities[2] = std::move(kept);
    auto dropped = std::make_unique<TlvCommunityGroup>();
    dropped->community = "old";
    Stored().communities[5] = std::move(dropped);

    Dialog dialog(App(), unit->GetId());
    dialog.show();
    TlvEditableListControl* list = List(&dialog, Dialog::kCommunitiesId);
    // The list always has eight rows, numbered 0 to 7 in column 0, however many groups are stored.
    ASSERT_EQ(8, list->rowCount());
    EXPECT_EQ(QStringLiteral("7"), list->GetItemText(7, 0));
    const QStringList shown{list->GetItemText(2, 1), list->GetItemText(2, 2), list->GetItemText(2, 3), list->GetItemText(2, 4)};
    EXPECT_EQ((QStringList{"ops", "Yes", "No", "Yes"}), shown);

    // A string typed into an empty row fills Read Yes, Write Yes and Trap No.
    TypeCell(list, 0, Dialog::kStringColumn, QStringLiteral("public"));
    EXPECT_EQ(QStringLiteral("Yes"), list->GetItemText(0, Dialog::kReadColumn));
    EXPECT_EQ(QStringLiteral("Yes"), list->GetItemText(0, Dialog::kWriteColumn));
    EXPECT_EQ(QStringLiteral("No"), list->GetItemText(0, Dialog::kTrapColumn));
    TypeCell(list, 2, Dialog::kStringColumn, QStringLiteral("ops2"));  // a filled row keeps its cells
    EXPECT_EQ(QStringLiteral("No"), list->GetItemText(2, Dialog::kWriteColumn));
    // Emptying row 5's string clears its other cells too, and OK then drops the group.
    TypeCell(list, 5, Dialog::kStringColumn, QString());
    EXPECT_EQ(QString(), list->GetItemText(5, Dialog::kReadColumn));
    // SetItemText bypasses the editor, and the value it sets is still stored on OK.
    list->SetItemText(0, Dialog::kTrapColumn, QStringLiteral("Yes"));
    Ok(dialog);

    const TlvSNMPAgent& agent = Stored();
    ASSERT_NE(nullptr, agent.communities[0]);
    EXPECT_EQ("public", agent.communities[0]->community);
    EXPECT_EQ(1, agent.communities[0]->readAccess);
    EXPECT_EQ(1, agent.communities[0]->writeAccess);
    EXPECT_EQ(1, agent.communities[0]->trap);
    ASSERT_NE(nullptr, agent.communities[2]);
    EXPECT_EQ("ops2", agent.communities[2]->community);
    EXPECT_EQ(0, agent.communities[2]->writeAccess);
    EXPECT_EQ(nullptr, agent.communities[5]);
    // Rows that were never filled stay null.
    for (const std::size_t empty : {1u, 3u, 4u, 6u, 7u}) EXPECT_EQ(nullptr, agent.communities[empty]) << empty;
}

// The strings name the rows and are shown, but Copy (Ctrl+C or the context menu) puts the mask
// on the clipboard in their place; an empty row copies as it is.
TEST_F(ConfigureSnmpAgentTest, CopyPutsTheMaskInPlaceOfACommunityString) {
    // A stored group and a stored host whose strings must never reach the clipboard.
    auto group = std::make_unique<TlvCommunityGroup>();
    group->community = "ops-s3cret";
    group->writeAccess = 0;
    group->trap = 1;
    Stored().communities[2] = std::move(group);
    auto host = std::make_unique<TlvManagementHost>();
    host->community = "traps-s3cret";
    host->address = 0x0A000001;
    Stored().hosts[1] = std::move(host);

    Dialog dialog(App(), unit->GetId());
    dialog.show();
    TlvEditableListControl* communities = List(&dialog, Dialog::kCommunitiesId);
    TlvEditableListControl* hosts = List(&dialog, Dialog::kHostsId);
    TypeCell(hosts, 4, Dialog::kHostCommunityColumn, QStringLiteral("typed-s3cret"));
    QApplication::setActiveWindow(&dialog);
    // Seeds the clipboard with "before" so a copy that writes nothing would be caught, selects the
    // row, then copies by Ctrl+C or by the first context menu action.
    const auto copy = [](TlvEditableListControl* list, int row, bool menu) {
        QApplication::clipboard()->setText(QStringLiteral("before"));
        list->setFocus();
        list->selectRow(row);
        if (menu) {
            std::unique_ptr<QMenu> items(list->CreateContextMenu());
            items->actions().front()->trigger();
        } else {
            QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier);
        }
        return QApplication::clipboard()->text();
    };
    EXPECT_EQ(QStringLiteral("ops-s3cret"), communities->GetItemText(2, Dialog::kStringColumn));
    // Cells are joined with "  |  ", and the 10-character string is replaced by an eight-star
    // mask.
    EXPECT_EQ(QStringLiteral("2  |  ********  |  Yes  |  No  |  Yes"), copy(communities, 2, false));
    EXPECT_EQ(QStringLiteral("1  |  ********  |  10.0.0.1"), copy(hosts, 1, false));
    EXPECT_EQ(QStringLiteral("1  |  ********  |  10.0.0.1"), copy(hosts, 1, true));
    // An empty row copies its empty cells with no mask.
    EXPECT_EQ(QStringLiteral("3  |    |    |    |  "), copy(communities, 3, true));
    // A string typed in the dialog is masked as well.
    EXPECT_EQ(QStringLiteral("4  |  ********  |  "), copy(hosts, 4, false));
}

TEST_F(ConfigureSnmpAgentTest, HostRowsStoreTheirAddressesDottedOrLookedUp) {
    auto stored = std::make_unique<TlvManagementHost>();
    stored->community = "public";
    stored->address = 0x0A000001;
    Stored().hosts[1] = std::move(stored);
    networktest::FakeResolver resolver;
    // The fake resolver answers only names in its map. An unknown name does not resolve, as the
    // next test shows.
    resolver.names["nms.plant"] = 0xC0A80164;

    Dialog dialog(App(), unit->GetId());
    dialog.SetResolver(&resolver);
    dialog.show();
    TlvEditableListControl* hosts = List(&dialog, Dialog::kHostsId);
    // Sixteen host rows, numbered from 0.
    ASSERT_EQ(16, hosts->rowCount());
    EXPECT_EQ(QStringLiteral("10.0.0.1"), hosts->GetItemText(1, Dialog::kHostAddressColumn));
    hosts->SetItemText(0, Dialog::kHostAddressColumn, QStringLiteral("10.0.0.9"));  // no community: dropped
    TypeCell(hosts, 3, Dialog::kHostCommunityColumn, QStringLiteral("traps"));     // no address: 0
    TypeCell(hosts, 15, Dialog::kHostCommunityColumn, QStringLiteral("public"));
    // A name in the address column is looked up through the resolver at OK, not when typed.
    TypeCell(hosts, 15, Dialog::kHostAddressColumn, QStringLiteral("nms.plant"));
    Ok(dialog);
    EXPECT_TRUE(Messages().empty());
    ASSERT_EQ(QDialog::Accepted, dialog.result());

    const TlvSNMPAgent& agent = Stored();
    EXPECT_EQ(nullptr, agent.hosts[0]);
    ASSERT_NE(nullptr, agent.hosts[1]);
    EXPECT_EQ(0x0A000001u, agent.hosts[1]->address);
    ASSERT_NE(nullptr, agent.hosts[3]);
    EXPECT_EQ("traps", agent.hosts[3]->community);
    EXPECT_EQ(0u, agent.hosts[3]->address);
    ASSERT_NE(nullptr, agent.hosts[15]);
    // The host's address is the one the resolver returned for the name.
    EXPECT_EQ(0xC0A80164u, agent.hosts[15]->address);
}

TEST_F(ConfigureSnmpAgentTest, AHostNameThatDoesNotResolveIsRefusedWithNothingStored) {
    networktest::FakeResolver resolver;
    Dialog dialog(App(), unit->GetId());
    dialog.SetResolver(&resolver);
    dialog.show();
    TlvEditableListControl* hosts = List(&dialog, Dialog::kHostsId);
    TypeCell(hosts, 4, Dialog::kHostCommunityColumn, QStringLiteral("public"));
    TypeCell(hosts, 4, Dialog::kHostAddressColumn, QStringLiteral("nowhere.plant"));
    // The system name is typed as well, to show that a failed look-up stores none of the form.
    Retype(&dialog, Dialog::kSysNameId, "Pump");
    Ok(dialog);
    EXPECT_EQ(std::vector<std::string>{"The host IP address of management host 4 (\"nowhere.plant\") does not resolve."},
              Messages());
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(0, Stored().used);
    EXPECT_EQ("", Stored().sysName);
    EXPECT_EQ(nullptr, Stored().hosts[4]);
    EXPECT_FALSE(Doc()->IsModified());

    ui.shown.clear();
    resolver.names["nowhere.plant"] = 0x0A0A0A0A;  // the name service has learnt it
    // A second OK repeats the look-up, which now succeeds, and stores the whole form.
    Ok(dialog);
    ASSERT_NE(nullptr, Stored().hosts[4]);
    EXPECT_EQ(0x0A0A0A0Au, Stored().hosts[4]->address);
    EXPECT_EQ("Pump", Stored().sysName);
}

// A name service that does not answer until the test lets it (or, should the test be held up,
// a few seconds have passed): then the name does not resolve.
class SilentResolver : public platform::HostResolver {
public:
    // Sets asked_ before waiting so a test can see the look-up began. It waits for Release or 5
    // seconds and then always returns false, so the name never resolves.
    bool Lookup(const std::string&, std::vector<platform::ResolvedAddress>&) override {
        std::unique_lock lock(mutex_);
        asked_ = true;
        changed_.wait_for(lock, std::chrono::seconds(5), [this] { return released_; });
        return false;
    }
    // The resolver's pause does nothing here.
    void Pause(std::uint32_t) override {}
    bool Asked() {
        std::lock_guard lock(mutex_);
        return asked_;
    }
    void Release() {
        {
            // released_ is set under the mutex so the wait's predicate cannot miss it.
            std::lock_guard lock(mutex_);
            released_ = true;
        }
        changed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool asked_ = false;
    bool released_ = false;
};

// Cancel while a name is looked up: the window's thread goes on (the dialog stays up, busy) and
// the dialog ends once the look-up has, storing nothing and saying nothing of the name.
TEST_F(ConfigureSnmpAgentTest, CancelDuringALookUpLeavesTheWindowThreadFree) {
    SilentResolver resolver;
    Dialog dialog(App(), unit->GetId());
    dialog.SetResolver(&resolver);
    dialog.show();
    TlvEditableListControl* hosts = List(&dialog, Dialog::kHostsId);
    TypeCell(hosts, 4, Dialog::kHostCommunityColumn, QStringLiteral("public"));
    TypeCell(hosts, 4, Dialog::kHostAddressColumn, QStringLiteral("silent.plant"));
    dialog.accept();
    // The wait returning at all shows the window's thread keeps running while the look-up blocks
    // on another thread.
    ASSERT_TRUE(QTest::qWaitFor([&] { return resolver.Asked(); }, 5000));
    // Cancel during a look-up does not close the dialog at once.
    dialog.reject();
    EXPECT_TRUE(dialog.isVisible());
    // Once released, the look-up fails. The dialog then closes as rejected with no message about
    // the name.
    resolver.Release();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !dialog.isVisible(); }, 5000));
    EXPECT_EQ(QDialog::Rejected, dialog.result());
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(0, Stored().used);
    EXPECT_EQ(nullptr, Stored().hosts[4]);
}

TEST_F(ConfigureSnmpAgentTest, RefusedEntriesKeepTheDialogOpenWithTheAgentUntouched) {
    // Each case has a name for the failure output, an action that enters one bad value, and the
    // one message expected.
    const struct {
        const char* name;
        std::function<void(Dialog&)> enter;
        std::string message;
    } cases[] = {
        {"long community",
         [](Dialog& d) { TypeCell(List(&d, Dialog::kCommunitiesId), 1, Dialog::kStringColumn, QString(20, 'c')); },
         "The community string of community group 1 holds more than 19 characters."},
        {"comma in community",
         [](Dialog& d) { TypeCell(List(&d, Dialog::kCommunitiesId), 6, Dialog::kStringColumn, QStringLiteral("a,b")); },
         "The community string of community group 6 cannot hold a comma or a line break."},
        {"long host community",
         [](Dialog& d) { TypeCell(List(&d, Dialog::kHostsId), 9, Dialog::kHostCommunityColumn, QString(20, 'h')); },
         "The community string of management host 9 holds more than 19 characters."},
        {"comma in a system text", [](Dialog& d) { Retype(&d, Dialog::kSysLocationId, "Hall 2, bay 4"); },
         "\"SysLocation\" cannot hold a comma or a line break."},
        {"port", [](Dialog& d) { Retype(&d, Dialog::kPortId, "16x"); }, TlvDataExchange::kNotInteger},
    };
    for (const auto& c : cases) {
        ui.shown.clear();
        Dialog dialog(App(), unit->GetId());
        dialog.show();
        // A contact is typed in every case, to show that a refusal stores no other field either.
        Retype(&dialog, Dialog::kSysContactId, "Jo");
        c.enter(dialog);
        dialog.accept();
        EXPECT_EQ(std::vector<std::string>{c.message}, Messages()) << c.name;
        EXPECT_TRUE(dialog.isVisible()) << c.name;
        EXPECT_EQ(0, Stored().used) << c.name;
        EXPECT_EQ("", Stored().sysContact) << c.name;
        EXPECT_FALSE(Doc()->IsModified()) << c.name;
    }

    // 19 characters fit; a system text stops at 31 characters.
    Dialog dialog(App(), unit->GetId());
    dialog.show();
    TypeCell(List(&dialog, Dialog::kCommunitiesId), 1, Dialog::kStringColumn, QString(19, 'c'));
    // Thirty-two characters are typed, and the edit keeps 31.
    Retype(&dialog, Dialog::kSysNameId, std::string(32, 'n').c_str());
    EXPECT_EQ(31, Edit(&dialog, Dialog::kSysNameId)->text().size());
    Ok(dialog);
    ASSERT_NE(nullptr, Stored().communities[1]);
    // A 19-character community string is accepted and stored whole.
    EXPECT_EQ(std::string(19, 'c'), Stored().communities[1]->community);
}

TEST_F(ConfigureSnmpAgentTest, TheUnitCommandStoresTheFormAndOkAlwaysSetsUsed) {
    // Command 32791 opens the agent dialog. Cancel stores nothing and leaves used at 0.
    EXPECT_EQ(DialogRegistry::kCancel, RunCommand(32791, [](QWidget* modal) {
                  Retype(modal, Dialog::kSysNameId, "Changed");
                  static_cast<QDialog*>(modal)->reject();
              }));
    EXPECT_EQ("", Stored().sysName);
    EXPECT_EQ(0, Stored().used);

    EXPECT_EQ(DialogRegistry::kOk, RunCommand(32791, [](QWidget* modal) {
                  EXPECT_EQ(QStringLiteral("Configure SNMP Agent"), modal->windowTitle());
                  // A new agent shows 162 as its trap port.
                  EXPECT_EQ(QStringLiteral("162"), Edit(modal, Dialog::kPortId)->text());
                  Retype(modal, Dialog::kSysNameId, "Pump 4");
                  Retype(modal, Dialog::kSysLocationId, "Hall 2");
                  Retype(modal, Dialog::kSysContactId, "Shift lead");
                  Retype(modal, Dialog::kPortId, "1162");
                  static_cast<QCheckBox*>(FindControl(modal, Dialog::kColdStartTrapId))->setChecked(true);
                  static_cast<QDialog*>(modal)->accept();
              }));
    EXPECT_EQ("Pump 4", Stored().sysName);
    EXPECT_EQ("Hall 2", Stored().sysLocation);
    EXPECT_EQ("Shift lead", Stored().sysContact);
    EXPECT_EQ(1162, Stored().trapPort);
    EXPECT_EQ(1, Stored().coldStartTrap);
    // The authentication trap box was not touched, so it stays 0.
    EXPECT_EQ(0, Stored().authenticationTrap);
    EXPECT_EQ(1, Stored().used);
    EXPECT_TRUE(Doc()->IsModified());

    // used is reset so that the final OK, made with no edits, must set it again.
    Stored().used = 0;
    EXPECT_EQ(DialogRegistry::kOk, RunCommand(32791, [](QWidget* modal) {
                  // The help context id of the agent dialog.
                  EXPECT_EQ(8105u, static_cast<Dialog*>(modal)->GetHelpContextId());
                  static_cast<QDialog*>(modal)->accept();
              }));
    EXPECT_EQ(1, Stored().used);
    EXPECT_EQ("Pump 4", Stored().sysName);
}

}  // namespace
