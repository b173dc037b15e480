// "Edit Event/Reaction": the definitions offered, the rows they lay out, the values OK encodes
// and stores with their references, the name rules and the offer to create a missing item.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTimer>
#include <bit>

#include "EventReactionFixture.h"
#include "app/DialogRegistry.h"
#include "app/ShellDialogs.h"
#include "dialogs/events/EventDialogsRegistration.h"
#include "dialogs/events/TlvDlgConfigureMOMO.h"
#include "model/CVNXStorage.h"

namespace {

using evtest::Control;
using evtest::EventReactionFixture;
using platform::Answer;
using Dlg = TlvDlgEditEventReaction;

// The helpers open the editor as a shown top-level dialog, so visibility, focus and accept behave
// as they do in use. Add opens it in add mode for a unit at a list index; Edit opens an existing
// event/reaction by its id, with no unit given.
class EventReactionEditor : public EventReactionFixture {
protected:
    std::unique_ptr<Dlg> Add(int unitId, int index = 0) {
        auto dialog = std::make_unique<Dlg>(App(), true, unitId, index, -1);
        dialog->show();
        return dialog;
    }
    std::unique_ptr<Dlg> Edit(int id) {
        auto dialog = std::make_unique<Dlg>(App(), false, -1, 0, id);
        dialog->show();
        return dialog;
    }
    // Looks up a child control by its numeric dialog id; asking for the wrong widget type yields
    // null.
    template <typename W = QWidget>
    static W* At(Dlg& dialog, int id) {
        return Control<W>(&dialog, id);
    }
    // Writes into a line edit, or into an editable combo's text without choosing an entry. Typed
    // names that match no item therefore reach the missing-item check. An id that is neither
    // records a test failure.
    static void SetText(Dlg& dialog, int id, const char* text) {
        if (auto* edit = At<QLineEdit>(dialog, id)) edit->setText(QString::fromLatin1(text));
        else if (auto* combo = At<QComboBox>(dialog, id)) combo->setEditText(QString::fromLatin1(text));
        else ADD_FAILURE() << id;
    }
    // Returns "?" when the id names none of the three widget types, so a wrong id fails the
    // comparison instead of dereferencing null.
    static QString Text(Dlg& dialog, int id) {
        if (auto* label = At<QLabel>(dialog, id)) return label->text();
        if (auto* edit = At<QLineEdit>(dialog, id)) return edit->text();
        if (auto* combo = At<QComboBox>(dialog, id)) return combo->currentText();
        return QStringLiteral("?");
    }
    // isVisibleTo reports whether the control would show along with the dialog, independent of the
    // dialog's own window state.
    static bool Shown(Dlg& dialog, int id) { return At(dialog, id)->isVisibleTo(&dialog); }

    // A dialog on Line filled for an event of the type with the value text and "No Reaction".
    std::unique_ptr<Dlg> Filled(const char* name, const char* eventType, const char* value, int unitId = -1) {
        // Defaults to Line. "No Reaction" needs no item, so whether OK succeeds depends only on
        // the event side.
        auto dialog = Add(unitId < 0 ? lineId : unitId);
        SetText(*dialog, Dlg::kName, name);
        EXPECT_TRUE(evtest::ChooseType(*dialog, false, eventType));
        if (value) SetText(*dialog, Dlg::kEventValue, value);
        EXPECT_TRUE(evtest::ChooseType(*dialog, true, "No Reaction"));
        return dialog;
    }
};

TEST_F(EventReactionEditor, TheUnitTypeChoosesTheDefinitionPair) {
    const auto names = [](const auto& list) {
        QStringList texts;
        for (const auto* d : list) texts << QString::fromLatin1(d->GetName().str());
        return texts;
    };
    const auto& defs = App().Definitions();
    auto digital = Add(lineId);
    EXPECT_EQ(names(defs.DigitalEvents()), evtest::Entries(At<QComboBox>(*digital, Dlg::kEventType)));
    EXPECT_EQ(names(defs.DigitalReactions()), evtest::Entries(At<QComboBox>(*digital, Dlg::kReactionType)));
    // A new event/reaction starts with the first event definition selected.
    EXPECT_EQ(*defs.DigitalEvents().begin(), digital->CurrentEventDefinition());
    EXPECT_EQ("Add Event/Reaction", digital->windowTitle());
    // The defaults for a new event/reaction are scanning on, interrupt off and enabled.
    EXPECT_TRUE(At<QRadioButton>(*digital, Dlg::kScanYes)->isChecked());
    EXPECT_TRUE(At<QRadioButton>(*digital, Dlg::kInterruptNo)->isChecked());
    EXPECT_TRUE(At<QCheckBox>(*digital, Dlg::kEnable)->isChecked());
    auto analog = Add(rackId);
    EXPECT_EQ(names(defs.AnalogEvents()), evtest::Entries(At<QComboBox>(*analog, Dlg::kEventType)));
    EXPECT_EQ(names(defs.AnalogReactions()), evtest::Entries(At<QComboBox>(*analog, Dlg::kReactionType)));

    // A type neither digital nor analog offers nothing, and OK says so.
    auto other = Stored<TlvIoUnit>(otherId, TlvModelMasks::kIoUnits);
    other->SetTypeKey(0x100);
    // Writing the changed type back makes the dialog opened next read the new type from the store.
    Data().UpdateItem(other.get());
    auto none = Add(otherId);
    EXPECT_EQ(0, At<QComboBox>(*none, Dlg::kEventType)->count());
    EXPECT_EQ(nullptr, none->CurrentEventDefinition());
    SetText(*none, Dlg::kName, "Nothing");
    // With no definitions, accept shows one message and leaves the dialog open instead of closing
    // it.
    none->accept();
    EXPECT_EQ(std::vector<std::string>{"This I/O unit type has no event/reaction definitions."}, Messages());
    EXPECT_TRUE(none->isVisible());
}

TEST_F(EventReactionEditor, DefinitionsLayOutTheRows) {
    // Each value names which control a label row shows; Hidden means neither the label nor any
    // control.
    enum Row { Hidden, Item, Masks, Value, ValueType };
    const struct {
        bool analog, reaction;
        const char* type;
        const char* label1;
        Row row1;
        const char* label2;
        Row row2;
        bool row3;  // event: value type; reaction: endpoint
    } cases[] = {
        {false, false, "Points Match Masks", "Must On Mask:", Masks, "Must Off Mask:", Masks, false},
        {false, false, "Counter >= Value", "&Counter Point:", Item, "&Value:", Value, false},
        {false, false, "Always", nullptr, Hidden, nullptr, Hidden, false},
        {true, false, "Input >= Value", "&Input Point:", Item, "&Compare Value:", Value, true},
        {true, false, "Communication Watchdog Timeout", nullptr, Hidden, nullptr, Hidden, false},
        {false, true, "Set Outputs from Masks", "Must On Mask:", Masks, "Must Off Mask:", Masks, false},
        {false, true, "Start Pulse Train", "&Output Point:", Item, "&On Time (s):", Value, true},
        {true, true, "Capture Input Value", "&Input Point:", Item, "&Value Type:", ValueType, false},
        {true, true, "Ramp Output to Endpoint", "&Output Point:", Item, "&Ramp Rate (units/s):", Value, true},
        {true, true, "Restore Output Defaults", nullptr, Hidden, nullptr, Hidden, false},
    };
    // Reaction controls use the event controls' ids plus kReactionOffset, so one table can walk
    // both sides.
    const int off = Dlg::kReactionOffset;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        auto dialog = Add(c.analog ? rackId : lineId);
        ASSERT_TRUE(evtest::ChooseType(*dialog, c.reaction, c.type));
        const int o = c.reaction ? off : 0;
        EXPECT_EQ(c.row1 != Hidden, Shown(*dialog, Dlg::kEventLabel1 + o));
        if (c.label1) {
            EXPECT_EQ(c.label1, Text(*dialog, Dlg::kEventLabel1 + o));
        }
        EXPECT_EQ(c.row1 == Item, Shown(*dialog, Dlg::kEventItem + o));
        EXPECT_EQ(c.row1 == Masks, Shown(*dialog, Dlg::kEventMask1 + o));
        // The two mask edits, the configure button and the radix choice show together, and only
        // when the row holds masks.
        EXPECT_EQ(c.row1 == Masks, Shown(*dialog, Dlg::kEventConfigureMask + o));
        EXPECT_EQ(c.row1 == Masks, Shown(*dialog, Dlg::kEventRadix + o));
        EXPECT_EQ(c.row2 != Hidden, Shown(*dialog, Dlg::kEventLabel2 + o));
        if (c.label2) {
            EXPECT_EQ(c.label2, Text(*dialog, Dlg::kEventLabel2 + o));
        }
        EXPECT_EQ(c.row2 == Value, Shown(*dialog, Dlg::kEventValue + o));
        EXPECT_EQ(c.row2 == Masks, Shown(*dialog, Dlg::kEventMask2 + o));
        if (c.reaction) {
            // The reaction's value-type combo and the endpoint have their own ids, not offset
            // event ids.
            EXPECT_EQ(c.row2 == ValueType, Shown(*dialog, Dlg::kReactionValueType));
            EXPECT_EQ(c.row3, Shown(*dialog, Dlg::kEndpoint));
            // The endpoint row reads the same whatever the definition calls it.
            EXPECT_EQ("&Endpoint:", Text(*dialog, Dlg::kEndpointLabel));
        } else {
            EXPECT_EQ(c.row3, Shown(*dialog, Dlg::kEventValueType));
            EXPECT_EQ(c.row3, Shown(*dialog, Dlg::kEventLabel3));
            EXPECT_EQ("&Value Type:", Text(*dialog, Dlg::kEventLabel3));
        }
    }
}

TEST_F(EventReactionEditor, ATypeChangeEmptiesTheValueAndRefillsTheItems) {
    auto dialog = Add(lineId);
    ASSERT_TRUE(evtest::ChooseType(*dialog, false, "Point On"));
    EXPECT_EQ((QStringList{"Counter", "Door", "Lamp", "Motor"}), evtest::Entries(At<QComboBox>(*dialog, Dlg::kEventItem)));
    // A freshly filled item list selects its first entry, and the entries are sorted by name.
    EXPECT_EQ("Counter", Text(*dialog, Dlg::kEventItem));
    ASSERT_TRUE(evtest::ChooseType(*dialog, false, "Counter >= Value"));
    SetText(*dialog, Dlg::kEventValue, "12");
    ASSERT_TRUE(evtest::ChooseType(*dialog, false, "Frequency >= Value"));
    // Changing the type clears the value typed for the previous one. An operand with no items on
    // Line leaves the combo empty.
    EXPECT_EQ("", Text(*dialog, Dlg::kEventValue));
    EXPECT_TRUE(evtest::Entries(At<QComboBox>(*dialog, Dlg::kEventItem)).isEmpty());
    ASSERT_TRUE(evtest::ChooseType(*dialog, true, "Turn On Output"));
    // Another unit's output ("Foreign") never appears.
    EXPECT_EQ((QStringList{"Lamp", "Motor"}), evtest::Entries(At<QComboBox>(*dialog, Dlg::kReactionItem)));
}

TEST_F(EventReactionEditor, ValuesAreCheckedAndEncodedByKind) {
    const char* unsignedRange = "Please enter a valid unsigned integer value in the range of 0 to 4294967295.";
    const struct {
        const char* type;
        const char* text;
        const char* message;  // null: stored
        std::uint32_t word;
    } cases[] = {
        {"Counter >= Value", "4294967295", nullptr, 0xFFFFFFFFu},
        {"Counter >= Value", "-1", unsignedRange, 0},
        {"Counter >= Value", "12x", "Please enter a valid unsigned integer value.", 0},
        {"Quadrature Counter >= Value", "-2147483648", nullptr, 0x80000000u},
        {"Quadrature Counter >= Value", "2147483648",
         "Please enter a valid integer value in the range of -2147483648 to 2147483647.", 0},
        {"Period >= Value", "429496.71875", nullptr, 0x48D1B717u},
        {"Period >= Value", "429497", "Please enter a valid floating point value in the range of 0 to 429496.7.", 0},
        {"Always", nullptr, nullptr, 0},
    };
    // Each case uses a fresh name, so StoredByName shows whether this accept stored anything.
    // Clearing ui.shown leaves Messages with only this case's output.
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + (c.text ? c.text : ""));
        ui.shown.clear();
        const std::string name = "Value_" + std::to_string(++n);
        auto dialog = Filled(name.c_str(), c.type, c.text);
        dialog->accept();
        const auto stored = StoredByName(name.c_str());
        // A refused value stores nothing and leaves the dialog open with the value's text selected
        // for retyping.
        if (c.message) {
            EXPECT_EQ(std::vector<std::string>{c.message}, Messages());
            EXPECT_EQ(nullptr, stored);
            EXPECT_TRUE(dialog->isVisible());
            EXPECT_TRUE(At<QLineEdit>(*dialog, Dlg::kEventValue)->hasSelectedText());
            continue;
        }
        EXPECT_EQ(std::vector<std::string>{}, Messages());
        ASSERT_NE(nullptr, stored);
        // Accepted texts are stored as raw 32-bit words: unsigned values as they are, signed
        // values in two's complement (-2147483648 becomes 0x80000000), and floats as their bits.
        EXPECT_EQ(c.word, stored->eventValue);
        EXPECT_EQ(QDialog::Accepted, dialog->result());
    }
}

TEST_F(EventReactionEditor, AnalogRangesFollowThePointAndTheValueType) {
    const struct {
        const char* text;
        int valueType;
        bool stored;
    } cases[] = {{"-100", 0, true}, {"105", 0, true}, {"105.1", 0, false}, {"3.0e38", 4, true}, {"3.0e38", 1, false}};
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " type " + std::to_string(c.valueType));
        const std::string name = "Analog_" + std::to_string(++n);
        auto dialog = Add(rackId);
        SetText(*dialog, Dlg::kName, name.c_str());
        ASSERT_TRUE(evtest::ChooseType(*dialog, false, "Input >= Value"));
        At<QComboBox>(*dialog, Dlg::kEventValueType)->setCurrentIndex(c.valueType);
        SetText(*dialog, Dlg::kEventValue, c.text);
        ASSERT_TRUE(evtest::ChooseType(*dialog, true, "No Reaction"));
        dialog->accept();
        EXPECT_EQ(c.stored, StoredByName(name.c_str()) != nullptr);
    }
}

TEST_F(EventReactionEditor, AnAddStoresOnceWithItsReferencesNodeAndSignal) {
    // Index 5 reaches the stored item unchanged, as checked below.
    auto dialog = Add(lineId, 5);
    QSignalSpy signal(dialog.get(), &Dlg::unitReferenceCountChanged);
    SetText(*dialog, Dlg::kName, "Match");
    // An empty description is stored as a single space, as checked below.
    SetText(*dialog, Dlg::kDescription, "");
    ASSERT_TRUE(evtest::ChooseType(*dialog, false, "Points Match Masks"));
    ASSERT_TRUE(evtest::ChooseType(*dialog, true, "Turn On Output"));
    At<QComboBox>(*dialog, Dlg::kReactionItem)->setCurrentIndex(1);  // Motor
    // The mask dialog is asked for with the side's pair and gives must-on 3, must-off 4.
    dialogs->answers.push_back(DialogRegistry::kOk);
    At<QPushButton>(*dialog, Dlg::kEventConfigureMask)->click();
    // The click records one request with template 1951, carrying the unit, the side and a pointer
    // to the editor's mask pair.
    ASSERT_EQ(1u, dialogs->requests.size());
    EXPECT_EQ(1951, dialogs->requests[0].templateId);
    const auto& asked = dialogs->requests[0].As<ConfigureMomoArgs>();
    EXPECT_EQ(lineId, asked.unitId);
    EXPECT_TRUE(asked.eventSide);
    // The pointer leads to the editor's own pair, so writing {3, 4} through it and clicking again
    // makes the edits show the new values.
    auto* masks = asked.masks;
    ASSERT_NE(nullptr, masks);
    *masks = {3, 4};
    At<QPushButton>(*dialog, Dlg::kEventConfigureMask)->click();  // redisplays the pair
    dialogs->requests.clear();
    // In binary, must-on 3 reads "11" and must-off 4 reads "100".
    At<QRadioButton>(*dialog, Dlg::kEventBinary)->click();
    EXPECT_EQ("11", Text(*dialog, Dlg::kEventMask1));
    EXPECT_EQ("100", Text(*dialog, Dlg::kEventMask2));

    // Taken before OK: adding one event/reaction raises the unit's reference count by exactly one.
    const int unitCount = References(lineId, TlvModelMasks::kIoUnits);
    dialog->accept();
    ASSERT_EQ(QDialog::Accepted, dialog->result());
    const auto stored = StoredByName("Match");
    ASSERT_NE(nullptr, stored);
    // After OK the editor reports the id of the item it stored.
    EXPECT_EQ(stored->GetId(), dialog->GetEventReactionId());
    EXPECT_EQ(262147u, stored->eventValue);
    EXPECT_EQ(" ", stored->GetDescription().str());
    EXPECT_EQ(5, stored->index);
    EXPECT_EQ(TlvTypeMask(0, 0x08, 0, 0, 0), stored->GetTypeMask());
    EXPECT_EQ(unitCount + 1, References(lineId, TlvModelMasks::kIoUnits));
    // The signal fires once, carrying the unit's id.
    EXPECT_EQ(1, signal.count());
    EXPECT_EQ(lineId, signal.at(0).at(0).toInt());
    // Storing marks the document as changed.
    EXPECT_TRUE(Doc()->GetDataChanged());
    // The node stands under the unit's event/reaction group.
    const auto unit = Stored<TlvIoUnit>(lineId, TlvModelMasks::kIoUnits);
    ASSERT_NE(nullptr, stored->GetTreeItem());
    EXPECT_EQ(unit->GetGroupTreeItem(TlvUnitGroupNode::EventReactions), Tree().GetParentItem(stored->GetTreeItem()));
    // References: the reaction's item, and the points the masks name (0, 1 on; 2 off).
    const int motor = stored->reactionItemId;
    EXPECT_EQ(1, References(motor, TlvModelMasks::kDigitalPoints));
    const auto slotPoint = [&](int slot) { return unit->GetPointSlot(slot).value; };
    EXPECT_EQ(1, References(slotPoint(0), TlvModelMasks::kDigitalPoints));
    EXPECT_EQ(1, References(slotPoint(2), TlvModelMasks::kDigitalPoints));
    EXPECT_EQ(1, References(slotPoint(1), TlvModelMasks::kDigitalPoints));

    // A modify changes no unit count and sends nothing; the references move with the items.
    auto edit = Edit(stored->GetId());
    QSignalSpy editSignal(edit.get(), &Dlg::unitReferenceCountChanged);
    EXPECT_EQ("Edit Event/Reaction", edit->windowTitle());
    // The edit opens in decimal, showing must-on "3" and the stored reaction item.
    EXPECT_EQ("3", Text(*edit, Dlg::kEventMask1));
    EXPECT_EQ("Motor", Text(*edit, Dlg::kReactionItem));
    At<QComboBox>(*edit, Dlg::kReactionItem)->setCurrentIndex(0);  // Lamp
    edit->accept();
    ASSERT_EQ(QDialog::Accepted, edit->result());
    EXPECT_EQ(unitCount + 1, References(lineId, TlvModelMasks::kIoUnits));
    EXPECT_EQ(0, editSignal.count());
    // Moving the reaction to Lamp drops Motor's reference to zero, while the mask references stay
    // at one each.
    EXPECT_EQ(0, References(motor, TlvModelMasks::kDigitalPoints));
    // Lamp: the reaction's item and a must-off point.
    EXPECT_EQ(2, References(StoredByName("Match")->reactionItemId, TlvModelMasks::kDigitalPoints));
    EXPECT_EQ(1, References(slotPoint(0), TlvModelMasks::kDigitalPoints));
}

TEST_F(EventReactionEditor, OkStopsWithOneMessageAndStoresNothing) {
    const struct {
        const char* name;
        const char* reaction;
        const char* reactionItem;
        const char* message;
    } cases[] = {
        {"", "No Reaction", nullptr, "Please enter a name for the event/reaction.\n"},
        {"Stop_1", "Turn On Output", "Ghost", "An I/O item must be specified for the Reaction."},
        {"Stop_2", "Turn On Output", "", "An I/O item must be specified for the Reaction."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        ui.shown.clear();
        // "Ghost" is offered for creation first; Cancel leaves it in the combo.
        ui.answers = {Answer::Cancel};
        auto dialog = Filled(c.name, "Always", nullptr);
        ASSERT_TRUE(evtest::ChooseType(*dialog, true, c.reaction));
        if (c.reactionItem) SetText(*dialog, Dlg::kReactionItem, c.reactionItem);
        int count = 0;
        // The count before OK proves that the refused accept added nothing.
        Data().GetItemCount(count, TlvModelMasks::kEventReactions, false);
        dialog->accept();
        ASSERT_FALSE(Messages().empty());
        // The last message is checked because the creation offer for "Ghost" can come before it.
        EXPECT_EQ(c.message, Messages().back());
        EXPECT_TRUE(dialog->isVisible());
        int after = 0;
        Data().GetItemCount(after, TlvModelMasks::kEventReactions, false);
        EXPECT_EQ(count, after);
    }
}

TEST_F(EventReactionEditor, NamesAreUniqueIgnoringCaseButNotAgainstThemselves) {
    auto first = Filled("Pump_1", "Always", nullptr);
    first->accept();
    auto second = Filled("Pump_2", "Always", nullptr);
    second->accept();
    const int id = StoredByName("Pump_1")->GetId();

    // Renaming to a case variant of its own name is accepted, because a name is not compared with
    // its own item.
    auto renamed = Edit(id);
    SetText(*renamed, Dlg::kName, "PUMP_1");
    renamed->accept();
    EXPECT_EQ(QDialog::Accepted, renamed->result());
    EXPECT_EQ("PUMP_1", Stored<TlvEventReaction>(id, TlvModelMasks::kEventReactions)->GetName().str());

    ui.shown.clear();
    // Another item's name in a different case is refused. The name field is selected, and the
    // stored name keeps its earlier value.
    auto clash = Edit(id);
    SetText(*clash, Dlg::kName, "pump_2");
    clash->accept();
    EXPECT_EQ(std::vector<std::string>{"This name already exists. Please enter a\nunique name for the event/reaction.\n"},
              Messages());
    EXPECT_TRUE(At<QLineEdit>(*clash, Dlg::kName)->hasSelectedText());
    EXPECT_EQ("PUMP_1", Stored<TlvEventReaction>(id, TlvModelMasks::kEventReactions)->GetName().str());
}

TEST_F(EventReactionEditor, AnEventReactionActingOnItselfKeepsOneReference) {
    auto first = Filled("Self", "Always", nullptr);
    first->accept();
    const int id = StoredByName("Self")->GetId();
    // Two rounds: on the second save the reaction already points at itself and must not add
    // another reference.
    for (int round = 0; round < 2; ++round) {
        auto edit = Edit(id);
        ASSERT_TRUE(evtest::ChooseType(*edit, true, "Enable Event/Reaction"));
        At<QComboBox>(*edit, Dlg::kReactionItem)->setCurrentIndex(
            At<QComboBox>(*edit, Dlg::kReactionItem)->findText("Self"));
        edit->accept();
        ASSERT_EQ(QDialog::Accepted, edit->result());
        EXPECT_EQ(1, References(id, TlvModelMasks::kEventReactions)) << round;
    }
}

TEST_F(EventReactionEditor, AnUntouchedFloatKeepsItsBitsAndGoneItemsAreTold) {
    auto dialog = Add(rackId);
    SetText(*dialog, Dlg::kName, "Precise");
    ASSERT_TRUE(evtest::ChooseType(*dialog, false, "Input >= Value"));
    SetText(*dialog, Dlg::kEventValue, "1");
    ASSERT_TRUE(evtest::ChooseType(*dialog, true, "Ramp Output to Endpoint"));
    SetText(*dialog, Dlg::kReactionValue, "2");
    SetText(*dialog, Dlg::kEndpoint, "3");
    dialog->accept();
    auto stored = StoredByName("Precise");
    ASSERT_NE(nullptr, stored);
    // The reaction value is stored as float bits; 2.0 converts exactly.
    EXPECT_EQ(2.0f, std::bit_cast<float>(stored->reactionValue));
    // A value with more digits than "%-1.7g" shows.
    const float precise = std::bit_cast<float>(std::bit_cast<std::uint32_t>(12.345678f) + 1);
    // The word is written straight into the store, so no text the dialog could have parsed
    // produced it.
    stored->eventValue = std::bit_cast<std::uint32_t>(precise);
    Data().UpdateItem(stored.get());

    auto edit = Edit(stored->GetId());
    // The dialog shows 12.34568. Accepting with this text unchanged keeps the stored bits instead
    // of parsing 12.34568 back into a different float.
    EXPECT_EQ("12.34568", Text(*edit, Dlg::kEventValue));
    EXPECT_EQ("3", Text(*edit, Dlg::kEndpoint));
    edit->accept();
    ASSERT_EQ(QDialog::Accepted, edit->result());
    EXPECT_EQ(std::bit_cast<std::uint32_t>(precise), StoredByName("Precise")->eventValue);

    // The reaction's point is gone: editing says so once for that side.
    std::unique_ptr<TlvSelkinItem> removed;
    // Valve is the point the ramp reaction acts on.
    Data().RemoveItemById(removed, valveId, TlvModelMasks::kAnalogPoints);
    ui.shown.clear();
    auto gone = Edit(stored->GetId());
    EXPECT_EQ(std::vector<std::string>{"The I/O item previously configured to cause the reaction is not available.\n"},
              Messages());
}

class MissingItemOffer : public EventReactionEditor {
protected:
    // A dialog on Line with "Point On" and the name typed into the event item combo.
    std::unique_ptr<Dlg> Typed(const char* typed, int unitId = -1, const char* eventType = "Point On") {
        auto dialog = Add(unitId < 0 ? lineId : unitId);
        SetText(*dialog, Dlg::kName, "Offer");
        EXPECT_TRUE(evtest::ChooseType(*dialog, false, eventType));
        EXPECT_TRUE(evtest::ChooseType(*dialog, true, "No Reaction"));
        SetText(*dialog, Dlg::kEventItem, typed);
        return dialog;
    }
};

TEST_F(MissingItemOffer, NoSelectsTheFirstEntryAndCancelKeepsTheText) {
    auto dialog = Typed("");
    // Waiting for activation makes the later focus changes real, so the offer is driven the way a
    // user would drive it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    QApplication::processEvents();
    SetText(*dialog, Dlg::kEventItem, "Pump");
    ui.answers = {Answer::No};
    dialog->OnControlFocus(Dlg::kDescription);
    EXPECT_TRUE(Messages().empty());  // asked only once the focus change has completed
    QApplication::processEvents();
    EXPECT_EQ(std::vector<std::string>{"The specified I/O item does not exist. \nDo you want to add it now?\n"},
              Messages());
    // No puts the combo's first entry, "Counter", back and opens no configuration dialog.
    EXPECT_EQ("Counter", Text(*dialog, Dlg::kEventItem));
    EXPECT_TRUE(dialogs->requests.empty());

    // Focus on Cancel asks nothing; Cancel keeps the text and makes the combo the last focused.
    SetText(*dialog, Dlg::kEventItem, "Pump");
    // Id 2 is the Cancel button. Focus arriving there asks nothing, so only the earlier message
    // has been shown.
    dialog->OnControlFocus(2);
    QApplication::processEvents();
    EXPECT_EQ(1u, ui.shown.size());
    ui.answers = {Answer::Cancel};
    dialog->OnControlFocus(Dlg::kDescription);
    QApplication::processEvents();
    EXPECT_EQ("Pump", Text(*dialog, Dlg::kEventItem));
    // After Cancel, the combo is recorded as the last focused control.
    EXPECT_EQ(Dlg::kEventItem, dialog->LastFocusedControl());
}

TEST_F(MissingItemOffer, YesRunsThePointConfigurationAndSelectsTheNewPoint) {
    // A pending new item is placed beforehand; the last check shows it is back in place once the
    // offer has finished with its own.
    auto previous = std::make_unique<TlvSelkinItem>(1);
    TlvSelkinItem* before = previous.get();
    App().Store().ExchangePendingNewItem(std::move(previous));
    auto registry = std::make_unique<DialogRegistry>();
    std::vector<int> opened;
    TlvTypeMask askedKind;
    // The handler records the unit and reads the pending item's kind and name. It then adds a
    // digital output with that name at slot 5 and gives the pending item the new id before
    // answering Cancel.
    registry->RegisterModal(shell_dialogs::kConfigurePointsDialog, [&](const ConfigurePointsArgs& args) {
        opened.push_back(args.unitId);
        TlvSelkinItem* pending = App().Store().GetPendingNewItem();
        askedKind = pending->GetTypeMask();
        auto point = AddPoint<TlvDigitalPoint>(pending->GetName().str().c_str(), lineId, 5, evtest::kDigitalOut, 600);
        pending->SetId(point->GetId());
        return DialogRegistry::kCancel;
    });
    ReplaceDialogRegistry(std::move(registry));
    ui.answers = {Answer::Yes};
    auto dialog = Typed("Pump");
    ASSERT_TRUE(evtest::ChooseType(*dialog, true, "Turn On Output"));
    // Called directly here, rather than through a focus change.
    dialog->OfferMissingItem(At<QComboBox>(*dialog, Dlg::kEventItem), dialog->CurrentEventDefinition()->GetOperandMask());
    EXPECT_EQ(std::vector<int>{lineId}, opened);
    // The kind asked for is the operand mask of "Point On".
    EXPECT_EQ(TlvTypeMask(0x500003FFu, 0, 0, 0, 0), askedKind);
    EXPECT_EQ("Pump", Text(*dialog, Dlg::kEventItem));
    // The new output also appears in the reaction's list, so both combos are refilled after the
    // creation.
    EXPECT_TRUE(evtest::Entries(At<QComboBox>(*dialog, Dlg::kReactionItem)).contains("Pump"));
    EXPECT_EQ(before, App().Store().GetPendingNewItem());
}

TEST_F(MissingItemOffer, LoopsOpenTheirConfigurationAndEventReactionsCannotBeCreated) {
    ui.answers = {Answer::Yes};
    auto dialog = Add(rackId);
    ASSERT_TRUE(evtest::ChooseType(*dialog, false, "PID Output >= Value"));
    SetText(*dialog, Dlg::kEventItem, "LoopMissing");
    dialog->OfferMissingItem(At<QComboBox>(*dialog, Dlg::kEventItem), dialog->CurrentEventDefinition()->GetOperandMask());
    // The PID request is only recorded here, so no loop is created: the combo keeps its two loops
    // and the typed text.
    ASSERT_EQ(1u, dialogs->requests.size());
    EXPECT_EQ(shell_dialogs::kConfigurePidDialog.templateId, dialogs->requests[0].templateId);
    EXPECT_EQ((QStringList{"LoopNew", "LoopOld"}), evtest::Entries(At<QComboBox>(*dialog, Dlg::kEventItem)));
    EXPECT_EQ("LoopMissing", Text(*dialog, Dlg::kEventItem));

    ui.shown.clear();
    dialogs->requests.clear();
    ASSERT_TRUE(evtest::ChooseType(*dialog, false, "Event/Reaction Occurred"));
    SetText(*dialog, Dlg::kEventItem, "Nowhere");
    dialog->OfferMissingItem(At<QComboBox>(*dialog, Dlg::kEventItem), dialog->CurrentEventDefinition()->GetOperandMask());
    EXPECT_EQ(std::vector<std::string>{"The specified event/reaction does not exist.\nYou cannot create additional "
                                       "event/reactions\nfrom within this dialog.\n"},
              Messages());
    // Event/reactions cannot be created from inside this dialog, so only the message is shown and
    // no configuration dialog is requested.
    EXPECT_TRUE(dialogs->requests.empty());
}

TEST_F(MissingItemOffer, AMousePressOnOkThatRaisesTheQuestionDoesNotAlsoRunOk) {
    auto dialog = Typed("");
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    // Focus starts in the item combo, so pressing OK takes the focus away and raises the offer.
    At(*dialog, Dlg::kEventItem)->setFocus();
    QApplication::processEvents();
    SetText(*dialog, Dlg::kEventItem, "Pump");
    ui.shown.clear();
    ui.answers = {Answer::No};
    // Control id 1 is the OK button.
    auto* ok = At<QPushButton>(*dialog, 1);
    QTest::mousePress(ok, Qt::LeftButton);
    QApplication::processEvents();
    // The press alone shows the question, answered here with No.
    EXPECT_EQ(1u, ui.shown.size());
    // Releasing after the question does not run OK: the dialog stays open and nothing is stored.
    QTest::mouseRelease(ok, Qt::LeftButton);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(nullptr, StoredByName("Offer"));
    // The next press is a plain OK.
    QTest::mouseClick(ok, Qt::LeftButton);
    // No already put "Counter" in the combo, so this click asks nothing and stores the
    // event/reaction.
    EXPECT_NE(nullptr, StoredByName("Offer"));
}

TEST_F(EventReactionEditor, TheRegistryOpensTheEditorForTheModel) {
    auto registry = std::make_unique<DialogRegistry>();
    DialogRegistry* installed = registry.get();
    ReplaceDialogRegistry(std::move(registry));
    // Registration installs factories for 1051 and for 1951, the mask dialog's template seen
    // above.
    RegisterEventDialogs(App());
    EXPECT_TRUE(installed->HasFactory(1051));
    EXPECT_TRUE(installed->HasFactory(1951));
    auto er = AddEventReaction("Node", lineId, 3);
    // The dialog closes at once: Cancel gives -1 to the model.
    QTimer::singleShot(0, [] {
        // The zero-delay timer runs once RunEditDialog's modal loop is spinning, and rejects
        // whatever modal dialog is active at that moment.
        if (auto* open = qobject_cast<QDialog*>(QApplication::activeModalWidget())) open->reject();
    });
    EXPECT_EQ(-1, er->RunEditDialog(lineId, 3));
}

}  // namespace
