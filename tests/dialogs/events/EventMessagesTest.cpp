// The event messages list and its editor: the 128 rows of a unit, "Modify..." adding and then
// editing one message through the registry, and the editor's defaults, checks and storing.

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <string>

#include "controls/ControlIds.h"
#include "controls/TlvIpAddressEdit.h"
#include "controls/TlvListViewControl.h"
#include "controls/WarningBeep.h"
#include "dialogs/DialogTestFixture.h"
#include "dialogs/events/EventDialogsRegistration.h"
#include "dialogs/events/TlvDlgConfigureEventMessages.h"
#include "dialogs/events/TlvDlgEditEventMessage.h"
#include "model/CVNXStorage.h"
#include "model/TlvEventMessage.h"

namespace {

using Editor = TlvDlgEditEventMessage;
using List = TlvDlgConfigureEventMessages;

// Tests the event messages list and its per-message editor on a tag database holding one unit.
// SetUp registers the event dialogs and adds the unit. The helpers put messages straight into the
// store, read back that unit's messages, open an editor without a modal loop and find controls by
// id. The list test drives Modify through WhenModal callbacks, which get the modal editor and must
// close it. The editor tests call accept and reject directly, then check the stored fields and the
// document's modified flag.
class EventMessagesTest : public dialogtest::DialogFixture {
protected:
    // The event dialogs must be registered before any test, because Modify on the list opens its
    // editor through the registry.
    void SetUp() override {
        DialogFixture::SetUp();
        RegisterEventDialogs(App());
        unitId = AddTypedUnit("Tank", dialogtest::kEthernetMixed, "10.0.0.9")->GetId();
    }
    // Bypasses every dialog: the message goes into the store directly. The raw pointer is taken
    // before the move, so it stays valid while the store owns the object.
    TlvEventMessage* Store(int unit, int number, const char* name, const char* text) {
        auto message = std::make_unique<TlvEventMessage>(unit, number);
        message->SetName(TlvTalvaneString(name));
        message->messageText = text;
        TlvEventMessage* raw = message.get();
        App().Store().Objects<TlvEventMessage>().Add(std::move(message));
        return raw;
    }
    // Only messages whose unit is unitId are counted, so a message stored under another unit never
    // shows up in these size checks.
    std::vector<TlvEventMessage*> Stored() { return App().Store().Objects<TlvEventMessage>().OfUnit(unitId); }
    // A null message opens the editor in add mode for that number, and a stored one opens it in
    // edit mode. processEvents lets the shown editor finish laying out before the test reads its
    // fields.
    std::unique_ptr<Editor> OpenEditor(TlvEventMessage* message, int number) {
        auto editor = std::make_unique<Editor>(App(), unitId, message, number);
        editor->show();
        QCoreApplication::processEvents();
        return editor;
    }
    // The cast is unchecked, so the caller must name the control type that really has that id. The
    // default is a line edit.
    template <class T = QLineEdit>
    static T* Field(QWidget* dialog, int id) {
        return static_cast<T*>(FindControl(dialog, id));
    }
    // The text must match a combo entry exactly. If findText misses, it returns -1 and the combo
    // is left with no selection.
    static void Choose(QWidget* dialog, int id, const char* text) {
        auto* combo = Field<QComboBox>(dialog, id);
        combo->setCurrentIndex(combo->findText(QString::fromLatin1(text)));
    }

    int unitId = -1;
};

TEST_F(EventMessagesTest, TheListShowsTheUnitsMessagesAndModifyAddsThenEditsOne) {
    Store(unitId, 2, "Tank high", "Level above 90%");
    // Number 130 lies beyond the 128 rows (0 to 127), so it must not appear in the list.
    Store(unitId, 130, "Beyond", "not listed");
    // Belongs to a different unit id and must not be listed, even though its number 5 is a row
    // that exists.
    Store(unitId + 100, 5, "Other unit", "not listed");
    List list(App(), unitId);
    list.show();
    QCoreApplication::processEvents();
    TlvListViewControl* rows = list.List();
    ASSERT_EQ(128, rows->GetRowCount());
    EXPECT_EQ("127", rows->GetCellText(127, 0).toStdString());
    EXPECT_EQ("Tank high", rows->GetCellText(2, 1).toStdString());
    EXPECT_EQ("Level above 90%", rows->GetCellText(2, 2).toStdString());
    // Rows with no message show a single space in the name and text columns, not an empty string.
    for (int row : {0, 5, 127}) {
        EXPECT_EQ(" ", rows->GetCellText(row, 1).toStdString()) << row;
        EXPECT_EQ(" ", rows->GetCellText(row, 2).toStdString()) << row;
    }
    EXPECT_EQ(nullptr, list.RowMessage(5));
    // It opens at the top with the first row current, where Tab into the list shows its focus.
    EXPECT_EQ(0, rows->indexAt(QPoint(2, 2)).row());
    EXPECT_EQ(0, rows->currentRow());
    // Its minimum shows every column, and is never larger than the size it opens with.
    EXPECT_LE(list.minimumSize().width(), 520);

    // No selection: nothing opens.
    rows->clearSelection();
    // With no row selected, OnModify returns without sending any request to the registry.
    list.OnModify();
    EXPECT_TRUE(registry->requests.empty());

    rows->SelectRow(5);
    std::string caption;
    // The callback runs inside the modal loop that Modify starts. It accepts the editor itself,
    // because otherwise the click below would never return.
    WhenModal([&caption](QWidget* editor) {
        caption = editor->windowTitle().toStdString();
        Field(editor, Editor::kNameId)->setText(QStringLiteral("Pump"));
        Field<QPlainTextEdit>(editor, Editor::kTextId)->setPlainText(QStringLiteral("Pump started"));
        static_cast<Editor*>(editor)->accept();
    });
    QTest::mouseClick(Field<QPushButton>(&list, List::kModifyId), Qt::LeftButton);
    EXPECT_EQ("Add Event Message #5", caption);
    EXPECT_EQ("Pump", rows->GetCellText(5, 1).toStdString());
    EXPECT_EQ("Pump started", rows->GetCellText(5, 2).toStdString());
    TlvEventMessage* added = list.RowMessage(5);
    ASSERT_NE(nullptr, added);
    EXPECT_EQ(5, added->messageIndex);
    // Two messages are counted because number 130 is stored under unitId but not listed, plus the
    // new number 5, which makes 3. The other unit's message is left out.
    EXPECT_EQ(3u, Stored().size());

    // The second time the editor edits that object.
    TlvEventMessage* edited = nullptr;
    // Row 5 now holds a message, so the same command opens the editor on that object in edit mode.
    // Rejecting it must leave the count at 3.
    WhenModal([&](QWidget* editor) {
        caption = editor->windowTitle().toStdString();
        edited = static_cast<Editor*>(editor)->Message();
        static_cast<Editor*>(editor)->reject();
    });
    list.OnModify();
    EXPECT_EQ("Edit Event Message #5", caption);
    EXPECT_EQ(added, edited);
    EXPECT_EQ(3u, Stored().size());
}

TEST_F(EventMessagesTest, ANewMessageStoresItsDefaultsAndTheMasksAsTyped) {
    Doc()->SetModifiedFlag(false);
    auto editor = OpenEditor(nullptr, 9);
    EXPECT_EQ("Add Event Message #9", editor->windowTitle().toStdString());
    // A mask shows as two 8-digit hex halves separated by two spaces, with the high half first.
    EXPECT_EQ("00000000  00000000", Field(editor.get(), Editor::kOnMaskId)->text().toStdString());
    EXPECT_EQ("High", Field<QComboBox>(editor.get(), Editor::kPriorityId)->currentText().toStdString());
    EXPECT_EQ("2001", Field(editor.get(), Editor::kPortId)->text().toStdString());
    // The masks use a fixed-pitch font so that the two halves line up column by column.
    EXPECT_TRUE(Field(editor.get(), Editor::kOnMaskId)->font().fixedPitch());
    // The groups enable their fields.
    EXPECT_FALSE(Field(editor.get(), Editor::kPortId)->isEnabled());
    Choose(editor.get(), Editor::kCopyId, "Enabled");
    EXPECT_TRUE(Field(editor.get(), Editor::kPortId)->isEnabled());
    EXPECT_TRUE(FindControl(editor.get(), Editor::kIpAddressId)->isEnabled());
    EXPECT_FALSE(FindControl(editor.get(), Editor::kPriorityId)->isEnabled());
    Choose(editor.get(), Editor::kCopyId, "Disabled");

    // Traced: "00000001" becomes the high word 1, and "80000000" becomes the low word 0x80000000.
    Field(editor.get(), Editor::kOnMaskId)->setText(QStringLiteral("00000001  80000000"));
    editor->accept();
    EXPECT_FALSE(editor->isVisible());
    ASSERT_EQ(1u, Stored().size());
    const TlvEventMessage& m = *Stored()[0];
    EXPECT_EQ(editor->Message(), &m);
    EXPECT_EQ(9, m.messageIndex);
    EXPECT_EQ(1u, m.scratchPadOnMaskHigh);
    EXPECT_EQ(0x80000000u, m.scratchPadOnMaskLow);
    EXPECT_EQ(0u, m.scratchPadOffMaskHigh);
    // The "High" priority shown by default is stored as 1, and "Low" is stored as 0.
    EXPECT_EQ(1, m.snmpTrapPriorityHigh);
    EXPECT_EQ(2001, m.memMapCopyPort);
    EXPECT_EQ(0u, m.memMapCopyIpAddress);
    EXPECT_EQ(0, m.streamingEnabled);
    EXPECT_TRUE(Doc()->IsModified());
}

// The mask fields as the keyboard reaches them: Tab selects the whole field, and capitals typed
// with Shift overwrite it from its start; Escape in a mask field closes the editor, storing
// nothing.
TEST_F(EventMessagesTest, TheMaskFieldsTakeCapitalsAfterTabAndPassEscapeToTheEditor) {
    auto editor = OpenEditor(nullptr, 9);
    QApplication::setActiveWindow(editor.get());
    auto* onMask = Field(editor.get(), Editor::kOnMaskId);
    Field(editor.get(), Editor::kNameId)->setFocus(Qt::OtherFocusReason);
    // The loop is capped at 40 presses, so a tab order that never reaches the mask fails the
    // assert below instead of looping forever.
    for (int tabs = 0; tabs < 40 && QApplication::focusWidget() != onMask; ++tabs)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(onMask, QApplication::focusWidget());
    ASSERT_EQ(QStringLiteral("00000000  00000000"), onMask->selectedText());
    const int beeps = WarningBeepCount();
    // Four shifted capitals overwrite the first four digits of the selected mask, giving
    // 0xABCD0000 in the high word. No warning beep may sound.
    for (const char c : std::string("ABCD")) QTest::keyClick(onMask, c, Qt::ShiftModifier);
    EXPECT_EQ(beeps, WarningBeepCount());
    EXPECT_EQ("ABCD0000  00000000", onMask->text().toStdString());
    editor->accept();
    ASSERT_EQ(1u, Stored().size());
    EXPECT_EQ(0xABCD0000u, Stored()[0]->scratchPadOnMaskHigh);

    auto second = OpenEditor(nullptr, 10);
    QApplication::setActiveWindow(second.get());
    auto* offMask = Field(second.get(), Editor::kOffMaskId);
    offMask->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(offMask, '1');
    // Escape in a mask field rejects the whole editor. The digit typed before it is dropped, and
    // the store still holds only the first message.
    QTest::keyClick(offMask, Qt::Key_Escape);
    EXPECT_FALSE(second->isVisible());
    EXPECT_EQ(QDialog::Rejected, second->result());
    EXPECT_EQ(1u, Stored().size());
}

TEST_F(EventMessagesTest, AnExistingMessageIsShownAndChangedInPlace) {
    TlvEventMessage* stored = Store(unitId, 4, "Alarm", "Pressure");
    stored->snmpTrapEnabled = 1;
    stored->snmpTrapPriorityHigh = 0;
    stored->snmpTrapType = 6;
    stored->memMapCopyEnabled = 1;
    stored->memMapCopyAddress = "F0D81000";
    stored->memMapCopyIpAddress = 0x0A000002;
    stored->scratchPadOffMaskHigh = 0xABCD;
    // An OK that changes nothing stores nothing and leaves the document unmarked.
    Doc()->SetModifiedFlag(false);
    {
        auto untouched = OpenEditor(stored, 4);
        untouched->accept();
        EXPECT_EQ(untouched->result(), QDialog::Accepted);
        EXPECT_FALSE(Doc()->IsModified());
    }
    auto editor = OpenEditor(stored, 4);
    EXPECT_EQ("Edit Event Message #4", editor->windowTitle().toStdString());
    EXPECT_EQ("Alarm", Field(editor.get(), Editor::kNameId)->text().toStdString());
    EXPECT_EQ("0000ABCD  00000000", Field(editor.get(), Editor::kOffMaskId)->text().toStdString());
    EXPECT_EQ("Low", Field<QComboBox>(editor.get(), Editor::kPriorityId)->currentText().toStdString());
    // 0x0A000002 is the stored address as a 32-bit value, read back through the IP control's
    // Value.
    EXPECT_EQ(0x0A000002u, Field<TlvIpAddressEdit>(editor.get(), Editor::kIpAddressId)->Value());
    EXPECT_TRUE(Field(editor.get(), Editor::kTrapTypeId)->isEnabled());
    // The trap type is enabled because snmpTrapEnabled is 1. The stream period is disabled because
    // streaming is still off.
    EXPECT_FALSE(Field(editor.get(), Editor::kStreamPeriodId)->isEnabled());

    Field(editor.get(), Editor::kTrapTypeId)->setText(QStringLiteral("7"));
    Choose(editor.get(), Editor::kPriorityId, "High");
    Choose(editor.get(), Editor::kStreamingId, "Enabled");
    Field(editor.get(), Editor::kStreamPeriodId)->setText(QStringLiteral("60"));
    editor->accept();
    ASSERT_EQ(1u, Stored().size());
    // Editing changes the existing object in place rather than replacing it. Fields the form did
    // not touch, such as the copy address and the text, keep their values.
    EXPECT_EQ(stored, Stored()[0]);
    EXPECT_EQ(7, stored->snmpTrapType);
    EXPECT_EQ(1, stored->snmpTrapPriorityHigh);
    EXPECT_EQ(1, stored->streamingEnabled);
    EXPECT_EQ(60, stored->streamingPeriod);
    EXPECT_EQ("F0D81000", stored->memMapCopyAddress);
    EXPECT_EQ("Pressure", stored->messageText);
    EXPECT_TRUE(Doc()->IsModified());
}

TEST_F(EventMessagesTest, RefusedEntriesKeepTheEditorOpenAndStoreNothing) {
    struct Case {
        const char* name;
        std::function<void(Editor*)> enter;
        // A null message means the entry is accepted and stored. Every case listed here gives a
        // message, though.
        const char* message;  // null: no message, stored
        bool beeps;
    };
    // The period limit 604800 equals 7 × 24 × 3600, one week in seconds. The text limit is 127
    // characters, so 128 is refused. 1FFFFFFFF needs 33 bits, one more than the 4294967295 ceiling
    // allows.
    const Case cases[] = {
        {"period above a week", [](Editor* e) { Field(e, Editor::kStreamPeriodId)->setText(QStringLiteral("604801")); },
         "Please enter a valid integer value in the range of 0 to 604800.", false},
        {"negative period", [](Editor* e) { Field(e, Editor::kCopyPeriodId)->setText(QStringLiteral("-1")); },
         "Please enter a valid integer value in the range of 0 to 604800.", false},
        {"comma in the name", [](Editor* e) { Field(e, Editor::kNameId)->setText(QStringLiteral("a,b")); },
         "The Message Name cannot contain a comma or a line break.", false},
        {"line break in the text",
         [](Editor* e) { Field<QPlainTextEdit>(e, Editor::kTextId)->setPlainText(QStringLiteral("one\ntwo")); },
         "The Message Text cannot contain a comma or a line break.", false},
        {"text of 128 characters",
         [](Editor* e) { Field<QPlainTextEdit>(e, Editor::kTextId)->setPlainText(QString(128, QLatin1Char('x'))); },
         "The Message Text cannot be longer than 127 characters.", false},
        {"enabled serial module with a bad mask",
         [](Editor* e) {
             Choose(e, Editor::kSerialId, "Enabled");
             Field(e, Editor::kSerialMaskId)->setText(QStringLiteral("xyz"));
         },
         "xyz must be a valid unsigned long integer value.", true},
        {"enabled copy with a bad address",
         [](Editor* e) {
             Choose(e, Editor::kCopyId, "Enabled");
             Field(e, Editor::kCopyAddressId)->setText(QStringLiteral("1FFFFFFFF"));
         },
         "1FFFFFFFF must be a valid unsigned integer value in the range of 0 to 4294967295.", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto editor = OpenEditor(nullptr, 3);
        c.enter(editor.get());
        // The recorded messages are cleared only after the entry is typed, so the assert below
        // sees just what accept showed.
        ui.shown.clear();
        const int beeps = WarningBeepCount();
        editor->accept();
        ASSERT_EQ(1u, ui.shown.size());
        EXPECT_EQ(c.message, ui.shown[0].text);
        // Only the hex checks of enabled groups beep; the range and text checks show their message
        // silently.
        EXPECT_EQ(c.beeps, WarningBeepCount() > beeps);
        EXPECT_TRUE(editor->isVisible());
        EXPECT_TRUE(Stored().empty());
        // Each case rejects its editor so the next one starts with a fresh editor and an empty
        // store.
        editor->reject();
    }
    EXPECT_TRUE(Stored().empty());
}

TEST_F(EventMessagesTest, ADisabledGroupKeepsItsHexTextUncheckedAndCancelStoresNothing) {
    auto editor = OpenEditor(nullptr, 1);
    Field(editor.get(), Editor::kNameId)->setText(QStringLiteral("Kept out"));
    editor->reject();
    EXPECT_TRUE(Stored().empty());

    // Typed while enabled or while disabled: stored as the box shows it, without the check.
    editor = OpenEditor(nullptr, 1);
    // The serial group is enabled, given a bad mask, then disabled again. The mask is only checked
    // while its group is enabled, so accept raises no message.
    Choose(editor.get(), Editor::kSerialId, "Enabled");
    Field(editor.get(), Editor::kSerialMaskId)->setText(QStringLiteral("zz"));
    Choose(editor.get(), Editor::kSerialId, "Disabled");
    Field(editor.get(), Editor::kCopyAddressId)->setText(QStringLiteral("F0D8"));
    ui.shown.clear();
    editor->accept();
    EXPECT_TRUE(ui.shown.empty());
    ASSERT_EQ(1u, Stored().size());
    // The invalid "zz" is stored exactly as the box shows it, not converted into a number.
    EXPECT_EQ("zz", Stored()[0]->serialPortsMask);
    EXPECT_EQ("F0D8", Stored()[0]->memMapCopyAddress);
    EXPECT_EQ(0, Stored()[0]->serialModuleEnabled);

    // A stored message whose groups are disabled shows its mask and address greyed, and OK
    // keeps them for when the groups are enabled again.
    TlvEventMessage* stored = Store(unitId, 2, "Tank", "Level");
    stored->serialPortsMask = "0F";
    stored->memMapCopyAddress = "F0D80000";
    editor = OpenEditor(stored, 2);
    using Shown = std::pair<int, const char*>;
    // Each disabled field still shows its stored text, greyed out, rather than being cleared.
    for (const auto& [id, text] : {Shown{Editor::kSerialMaskId, "0F"}, Shown{Editor::kCopyAddressId, "F0D80000"}}) {
        EXPECT_FALSE(Field(editor.get(), id)->isEnabled()) << text;
        EXPECT_EQ(text, Field(editor.get(), id)->text().toStdString());
    }
    // Accepting keeps the hidden mask and address unchanged, and both groups stay disabled.
    editor->accept();
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ("0F", stored->serialPortsMask);
    EXPECT_EQ("F0D80000", stored->memMapCopyAddress);
    EXPECT_EQ(0, stored->serialModuleEnabled);
    EXPECT_EQ(0, stored->memMapCopyEnabled);
}

}  // namespace
