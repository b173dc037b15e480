/*
 * Drives TlvIpAddressEdit with real key clicks and checks its text, its range messages and its
 * beeps. SetUp points the control message hooks at a RecordingUiHooks, so each message shown lands
 * in ui.shown, and TearDown unhooks it. The table test makes a fresh box for each case and puts it
 * in the listed starting state before typing.
 */
#include <gtest/gtest.h>

#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include "controls/ControlMessages.h"
#include "controls/TlvIpAddressEdit.h"
#include "framework/util/NetworkUtils.h"
#include "support/RecordingUiHooks.h"
#include "tests/controls/EditInputHelpers.h"

using namespace controlstest;

namespace {

class IpAddressEdit : public ::testing::Test {
protected:
    // The hooks are set for each test and cleared afterwards, so no later test writes to a
    // recorder that has been destroyed.
    void SetUp() override { SetControlMessageHooks(&ui, "Test"); }
    void TearDown() override { SetControlMessageHooks(nullptr); }

    testsupport::RecordingUiHooks ui;
};

// How the box stands when the user starts typing.
enum class Start { SelectAll, CaretAtStart, FirstNumber };

TEST_F(IpAddressEdit, TypedKeysFillTheAddressOrSayWhyNot) {
    struct Case {
        const char* name;
        const char* address;  // the box's value before, null for a blank box
        Start start;
        const char* keys;
        const char* text;  // the box's text after
        int messages;      // range messages
        int beeps;
    } cases[] = {
        {"blank box, all selected (Tab)", nullptr, Start::SelectAll, "10.0.0.7", "10 . 0 . 0 . 7", 0, 0},
        {"address, all selected", "192.0.2.1", Start::SelectAll, "198.51.100.4", "198 . 51 . 100 . 4", 0, 0},
        {"retyped from the first number", "192.0.2.1", Start::SelectAll, "7", "7 .  .  . ", 0, 0},
        {"blank box, clicked", nullptr, Start::CaretAtStart, "10.0.0.7", "10 . 0 . 0 . 7", 0, 0},
        {"first number selected", "192.0.2.1", Start::FirstNumber, "203", "203 . 0 . 2 . 1", 0, 0},
        {"number above 255", nullptr, Start::CaretAtStart, "10.0.300", "10 . 0 . 255 . ", 1, 0},
        {"fourth digit", nullptr, Start::CaretAtStart, "1234", "123 .  .  . ", 0, 1},
        {"a letter", nullptr, Start::SelectAll, "x", " .  .  . ", 0, 1},
    };
    for (const Case& c : cases) {
        // The recorder is shared, so it is cleared before each case to keep the message count to
        // that case alone.
        ui.shown.clear();
        TlvIpAddressEdit box;
        // A null address leaves the box blank; otherwise the text is resolved to the numeric value
        // SetValue takes.
        if (c.address) box.SetValue(ResolveHost(c.address));
        switch (c.start) {
        case Start::SelectAll: box.selectAll(); break;
        case Start::CaretAtStart: box.setCursorPosition(0); break;
        case Start::FirstNumber: box.SelectFirstNumber(); break;
        }
        BeepCounter beeps;
        QTest::keyClicks(&box, QString::fromLatin1(c.keys));
        EXPECT_EQ(box.text(), QString::fromLatin1(c.text)) << c.name;
        EXPECT_EQ(static_cast<int>(ui.shown.size()), c.messages) << c.name;
        EXPECT_EQ(beeps.Beeps(), c.beeps) << c.name;
    }
    // The last case shows no message, so the recorder starts empty here.
    ASSERT_TRUE(ui.shown.empty());
    TlvIpAddressEdit box;
    QTest::keyClicks(&box, QStringLiteral("300"));
    ASSERT_EQ(ui.shown.size(), 1u);
    EXPECT_EQ(ui.shown[0].text, "300 is not a valid entry: each number of an IP address lies in the range 0 to 255.");
    EXPECT_EQ(ui.shown[0].icon, platform::MessageIcon::Warning);
    // After a number above 255 the box holds 255, selected, so the next digit replaces it.
    EXPECT_EQ(box.selectedText(), QStringLiteral("255"));  // ready to be typed over
}

TEST_F(IpAddressEdit, DeleteAndBackspaceEmptyTheSelectedNumbersAndKeepTheDots) {
    for (const Qt::Key key : {Qt::Key_Delete, Qt::Key_Backspace}) {
        TlvIpAddressEdit box;
        box.SetValue(ResolveHost("192.0.2.1"));
        // In "192 . 0 . 2 . 1" nine characters from 2 cover the '2' of 192, the 0 and the 2. The
        // first and fourth numbers survive as "19" and "1", and the dots stay.
        box.setSelection(2, 9);  // from the end of the first number through the third
        QTest::keyClick(&box, key);
        EXPECT_EQ(box.text(), QStringLiteral("19 .  .  . 1")) << key;
        EXPECT_EQ(box.FilledFields(), 2) << key;
        box.selectAll();
        QTest::keyClick(&box, key);
        EXPECT_EQ(box.FilledFields(), 0) << key;
        // A box with every number emptied has the value 0.
        EXPECT_EQ(box.Value(), 0u) << key;
    }
}

TEST_F(IpAddressEdit, ABoxReachedWithTabTakesTheAddressTypedAtOnce) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* first = new TlvIpAddressEdit(&window);
    auto* second = new TlvIpAddressEdit(&window);
    layout->addWidget(first);
    layout->addWidget(second);
    second->SetValue(ResolveHost("192.0.2.1"));
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    for (TlvIpAddressEdit* box : {first, second}) {
        // A box reached by Tab selects its whole text, so the typed address replaces the blank box
        // and the filled one alike.
        box->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(box, QStringLiteral("203.0.113.9"));
        EXPECT_EQ(Ipv4ToText(box->Value()), "203.0.113.9");
        EXPECT_EQ(box->FilledFields(), 4);
    }
}

}  // namespace
