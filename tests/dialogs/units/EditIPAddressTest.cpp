/*
 * Tests for the IP address dialog, which build it with App(), no parent, a flag that turns host
 * names off, an add-or-edit flag and the entry text. Each test finds controls by id, clicks
 * radios, sets addresses or types keys, then calls accept() and reads the result, the collected
 * messages and the dialog's getters. The range limit, the host name rules, refusal of blank or
 * partial addresses, clamping of typed numbers, first focus and how the edit form opens are
 * checked.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include "controls/ControlIds.h"
#include "controls/TlvIpAddressEdit.h"
#include "dialogs/DialogTestFixture.h"
#include "dialogs/units/TlvDlgEditIPAddress.h"
#include "framework/util/NetworkUtils.h"

namespace {

using namespace dialogtest;
using Dlg = TlvDlgEditIPAddress;

// Adds typed lookups on top of the fixture's FindControl so tests can reach radios, line edits and
// address boxes by control id.
class EditIPAddress : public DialogFixture {
protected:
    template <typename T>
    static T* Control(QWidget* dialog, int id) {
        // static_cast does no check, so the caller must pass an id whose control really is a T.
        return static_cast<T*>(FindControl(dialog, id));
    }
    static TlvIpAddressEdit* Ip(QWidget* dialog, int id) { return Control<TlvIpAddressEdit>(dialog, id); }
};

TEST_F(EditIPAddress, RangeAndHostNameRulesDecideOK) {
    struct Case {
        const char* name;
        // Range cases pass true and host cases pass false, because host mode has to be enabled for
        // the host name box to take text.
        bool hostNamesOff;
        const char* from;  // a range when set
        const char* to;
        const char* host;  // host name mode when set
        bool accepted;
        const char* message;
    } cases[] = {
        {"descending range", true, "10.0.0.9", "10.0.0.1", nullptr, false,
         "The To IP Address must be greater than the From IP Address."},
        {"equal ends", true, "10.0.0.1", "10.0.0.1", nullptr, true, nullptr},
        {"1024 addresses", true, "10.0.0.0", "10.0.3.255", nullptr, true, nullptr},
        {"1025 addresses", true, "10.0.0.0", "10.0.4.0", nullptr, false, "A range can hold at most 1024 IP addresses."},
        {"empty host", false, nullptr, nullptr, "", false, "The Host Name field is empty."},
        {"one character", false, nullptr, nullptr, "a", false, "Host Name can not be one character"},
        {"trailing dash", false, nullptr, nullptr, "plc-", false, "Last character in Host Name must not be -"},
        {"host name", false, nullptr, nullptr, "plc-7.local", true, nullptr},
    };
    for (const Case& c : cases) {
        // Clearing the shown messages before each case leaves Messages() holding only what this
        // case's accept() reported.
        ui.shown.clear();
        Dlg dialog(App(), nullptr, c.hostNamesOff, true, "");
        if (c.from != nullptr) {
            Control<QRadioButton>(&dialog, Dlg::kRange)->click();
            // SetValue puts the resolved address in directly, so these cases test the range rules
            // without going through keystrokes.
            Ip(&dialog, Dlg::kFrom)->SetValue(ResolveHost(c.from));
            Ip(&dialog, Dlg::kTo)->SetValue(ResolveHost(c.to));
        } else {
            Control<QRadioButton>(&dialog, Dlg::kHostMode)->click();
            // If host names were off, the box would stay disabled and the typed name would never
            // be checked, so the case stops here instead.
            ASSERT_TRUE(FindControl(&dialog, Dlg::kHostName)->isEnabled()) << c.name;
            Control<QLineEdit>(&dialog, Dlg::kHostName)->setText(QString::fromLatin1(c.host));
        }
        // accept() runs the checks; a refused dialog keeps a result other than Accepted, which the
        // next line relies on.
        dialog.accept();
        EXPECT_EQ(dialog.result() == QDialog::Accepted, c.accepted) << c.name;
        // Each case expects either exactly one message, the one listed, or none at all.
        EXPECT_EQ(Messages(), c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{}) << c.name;
        // The getters are compared only after a successful OK, since a refused dialog's values are
        // not expected to mean anything.
        if (c.accepted && c.from != nullptr) {
            EXPECT_TRUE(dialog.IsRange());
            EXPECT_EQ(dialog.From(), ResolveHost(c.from));
            EXPECT_EQ(dialog.To(), ResolveHost(c.to));
        }
        if (c.accepted && c.host != nullptr) {
            EXPECT_EQ(dialog.Entry().host, c.host);
        }
    }
}

// With host names off, no radio click, including a click on host mode itself, may enable the host
// mode radio or the host name box.
TEST_F(EditIPAddress, HostNamesOffNeverEnablesTheHostNameRadio) {
    Dlg dialog(App(), nullptr, true, true, "");
    for (const int radio : {Dlg::kRange, Dlg::kOneAddress, Dlg::kHostMode, Dlg::kIpMode}) {
        Control<QRadioButton>(&dialog, radio)->click();
        EXPECT_FALSE(FindControl(&dialog, Dlg::kHostMode)->isEnabled()) << radio;
        EXPECT_FALSE(FindControl(&dialog, Dlg::kHostName)->isEnabled()) << radio;
    }
}

// An address box in use that is blank or misses a number holds no address: OK says so and
// stays open; a number above 255 is named when typed.
TEST_F(EditIPAddress, BlankOrIncompleteAddressesAreRefused) {
    struct Case {
        const char* name;
        bool add;
        bool range;
        const char* keys;  // typed into the address box, or into From then To
        const char* toKeys;
        const char* message;  // null: accepted
    } cases[] = {
        {"blank", true, false, "", nullptr, "The IP Address field is empty."},
        {"three numbers", true, false, "10.0.0", nullptr, "The IP Address is incomplete: enter all four numbers."},
        {"edit form, blank", false, false, "", nullptr, "The IP Address field is empty."},
        {"whole", true, false, "10.0.0.7", nullptr, nullptr},
        {"range without To", true, true, "10.0.0.1", "", "The To IP Address field is empty."},
        {"range, From incomplete", true, true, "10.0", "10.0.0.9", "The From IP Address is incomplete: enter all four numbers."},
        {"whole range", true, true, "10.0.0.1", "10.0.0.9", nullptr},
    };
    for (const Case& c : cases) {
        ui.shown.clear();
        // Host names stay off here so only address boxes are in play; add picks the add form or
        // the edit form.
        Dlg dialog(App(), nullptr, true, c.add, "");
        if (c.range) {
            Control<QRadioButton>(&dialog, Dlg::kRange)->click();
            // keyClicks sends real key events, so the box's own parsing of partly typed text is
            // tested, unlike SetValue above.
            QTest::keyClicks(Ip(&dialog, Dlg::kFrom), QString::fromLatin1(c.keys));
            QTest::keyClicks(Ip(&dialog, Dlg::kTo), QString::fromLatin1(c.toKeys));
        } else {
            QTest::keyClicks(Ip(&dialog, Dlg::kAddress), QString::fromLatin1(c.keys));
        }
        dialog.accept();
        EXPECT_EQ(dialog.result() == QDialog::Accepted, c.message == nullptr) << c.name;
        EXPECT_EQ(Messages(), c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{}) << c.name;
    }

    ui.shown.clear();
    Dlg typed(App(), nullptr, true, true, "");
    QTest::keyClicks(Ip(&typed, Dlg::kAddress), "10.0.300.7");
    typed.accept();
    EXPECT_EQ(Ipv4ToText(typed.Address()), "10.0.255.7");
    EXPECT_EQ(Messages(), std::vector<std::string>{
                              "300 is not a valid entry: each number of an IP address lies in the range 0 to 255."});
}

// The dialog as the user meets it: the address box has the focus and takes an address typed at
// once.
TEST_F(EditIPAddress, AnAddressTypedAsTheDialogOpensIsTaken) {
    for (const bool add : {true, false}) {
        Dlg dialog(App(), nullptr, true, add, add ? "" : "192.0.2.1");
        dialog.show();
        // Focus only becomes visible through focusWidget() once the window is active, so the test
        // waits for that before checking it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        QWidget* focused = QApplication::focusWidget();
        ASSERT_EQ(focused, Ip(&dialog, Dlg::kAddress)) << add;
        QTest::keyClicks(focused, "203.0.113.9");
        dialog.accept();
        EXPECT_EQ(dialog.result(), QDialog::Accepted) << add;
        EXPECT_EQ(Ipv4ToText(dialog.Address()), "203.0.113.9") << add;
    }
}

TEST_F(EditIPAddress, EditFormOpensOnTheEntry) {
    struct Case {
        const char* text;
        bool hostNamesOff;
        bool hostMode;
        const char* address;
        const char* host;
    } cases[] = {
        {"10.0.0.6", true, false, "10.0.0.6", ""},
        {"10.0.0.6", false, false, "10.0.0.6", ""},
        {"plc-7", false, true, "0.0.0.0", "plc-7"},
        {"plc-7", true, false, "0.0.0.0", ""},
        {"bad name!", false, false, "0.0.0.0", ""},
    };
    for (const Case& c : cases) {
        Dlg dialog(App(), nullptr, c.hostNamesOff, false, c.text);
        EXPECT_EQ(dialog.windowTitle(), "Edit IP Address");
        // The edit form hides the range radio and the From box, so an edited entry can only stay a
        // single address or a host name.
        EXPECT_TRUE(FindControl(&dialog, Dlg::kRange)->isHidden());
        EXPECT_TRUE(FindControl(&dialog, Dlg::kFrom)->isHidden());
        EXPECT_EQ(dialog.IsHostName(), c.hostMode) << c.text;
        EXPECT_EQ(Ipv4ToText(dialog.Address()), c.address) << c.text;
        EXPECT_EQ(dialog.HostName(), c.host) << c.text;
        // An entry that opens as a blank address box must be typed in before OK.
        ui.shown.clear();
        dialog.accept();
        const bool blank = !c.hostMode && std::string(c.address) == "0.0.0.0";
        EXPECT_EQ(dialog.result() == QDialog::Accepted, !blank) << c.text;
        EXPECT_EQ(Messages(), blank ? std::vector<std::string>{"The IP Address field is empty."}
                                    : std::vector<std::string>{})
            << c.text;
    }
    Dlg add(App(), nullptr, true, true, "");
    // The add form, which keeps the range controls shown, must ask for more height than an edit
    // form.
    EXPECT_GT(add.sizeHint().height(), Dlg(App(), nullptr, true, false, "10.0.0.6").sizeHint().height());
}

}  // namespace
