// Assign IP Address before the vendor MAC prefix is set: the program asks for it once, checks
// it as a MAC text, stores it and then opens the window; Cancel opens nothing.

#include <QApplication>
#include <QLineEdit>
#include <QTimer>
#include <functional>
#include <memory>

#include "app/AppTestSupport.h"
#include "app/DialogRegistry.h"
#include "app/ToolDialogs.h"
#include "tools/TlvDlgAssignIP.h"
#include "tools/TlvDlgVendorMacPrefix.h"
#include "tools/ToolDialogsRegistration.h"
#include "tools/engine/TlvVendorMacPrefix.h"

namespace {

// Fixture whose setup gives each test a fresh dialog registry with the tool dialogs registered on
// it; registering comes after the replacement, or the dialogs would sit on the registry being
// dropped.
class VendorPrefix : public apptest::AppFixture {
protected:
    void SetUp() override {
        CopyDefinitions();
        App().ReplaceDialogRegistry(std::make_unique<DialogRegistry>());
        RegisterToolDialogs(App());
    }

    // Runs Assign IP Address; each modal window that comes up goes to the next step in turn.
    int RunAssignIp(std::vector<std::function<void(QWidget*)>> steps) {
        QWidget* last = nullptr;
        std::size_t next = 0;
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            // Remembering the last modal means a window that stays up across ticks, such as the
            // prefix box after a refused text, feeds only one step.
            if (!modal || modal == last || next >= steps.size()) return;
            last = modal;
            steps[next++](modal);
        });
        // The timer fires every 10 ms while RunModal blocks, so steps run inside the modal loop.
        timer.start(10);
        const int answer = App().Dialogs().RunModal(tool_dialogs::kAssignIpDialog, {});
        // A step left unused means an expected window never came up.
        EXPECT_EQ(steps.size(), next);
        return answer;
    }

    // An empty optional means no prefix has been stored.
    std::optional<std::string> Stored() const {
        return settings.ReadText(TlvVendorMacPrefix::kSettingGroup, TlvVendorMacPrefix::kSettingKey);
    }
};

TEST_F(VendorPrefix, IsAskedForCheckedStoredAndTheWindowOpens) {
    bool assignShown = false;
    RunAssignIp({[&](QWidget* modal) {
                     auto* ask = dynamic_cast<TlvDlgVendorMacPrefix*>(modal);
                     ASSERT_NE(nullptr, ask);
                     // Each text is refused and the box stays open: empty, too few groups, colons,
                     // a non-hex digit, spaces.
                     for (const char* bad : {"", "02-56", "02:56:4E", "0G-56-4E", "02 56 4E"}) {
                         ask->PrefixBox()->setText(QString::fromLatin1(bad));
                         ask->accept();
                         EXPECT_TRUE(ask->isVisible()) << bad;
                     }
                     // Five refusals give five shown messages, the last being kBadPrefix.
                     EXPECT_EQ(5u, ui.shown.size());
                     EXPECT_EQ(TlvDlgVendorMacPrefix::kBadPrefix, ui.shown.back().text);
                     EXPECT_FALSE(Stored());
                     // Lower case is accepted and stored upper-cased: "02-56-4e" becomes
                     // "02-56-4E".
                     ask->PrefixBox()->setText(QStringLiteral("02-56-4e"));
                     ask->accept();
                 },
                 [&](QWidget* modal) {
                     assignShown = dynamic_cast<TlvDlgAssignIP*>(modal) != nullptr;
                     modal->close();
                 }});
    EXPECT_TRUE(assignShown);
    EXPECT_EQ("02-56-4E", Stored().value_or(""));

    // Set once, it is not asked for again.
    assignShown = false;
    // With the prefix stored, the first modal must already be the Assign IP window.
    RunAssignIp({[&](QWidget* modal) {
        assignShown = dynamic_cast<TlvDlgAssignIP*>(modal) != nullptr;
        modal->close();
    }});
    EXPECT_TRUE(assignShown);
}

TEST_F(VendorPrefix, CancelOpensNothingAndStoresNothing) {
    const int answer = RunAssignIp({[](QWidget* modal) {
        ASSERT_NE(nullptr, dynamic_cast<TlvDlgVendorMacPrefix*>(modal));
        // A valid prefix is typed before Cancel, so nothing stored proves reject discards it.
        static_cast<TlvDlgVendorMacPrefix*>(modal)->PrefixBox()->setText(QStringLiteral("02-56-4E"));
        static_cast<QDialog*>(modal)->reject();
    }});
    EXPECT_EQ(DialogRegistry::kCancel, answer);
    EXPECT_FALSE(Stored());
}

}  // namespace
