// The memory-map tags dialog over a unit's tags, with the tag editor answered by a stand-in in the
// registry, and the editor itself: its checks in order, the focus they leave, and what it returns.

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QItemSelection>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "app/CTalvaneMorvDoc.h"
#include "app/DialogRegistry.h"
#include "controls/ControlIds.h"
#include "controls/TlvListViewControl.h"
#include "dialogs/DialogTestFixture.h"
#include "dialogs/network/NetworkServiceDialogsRegistration.h"
#include "dialogs/network/TlvDlgConfigureTag.h"
#include "dialogs/network/TlvDlgEditTag.h"
#include "model/CVNXStorage.h"

namespace {

using Tags = TlvDlgConfigureTag;
using Editor = TlvDlgEditTag;
using memmaptags::Entry;

// Fixture with one typed unit and the network service dialogs registered. The tag editor is
// swapped in the registry for a lambda that logs each entry it is opened with and answers from a
// queue, so tests drive Add and Modify without a real modal loop.
class MemMapTagsDialogTest : public dialogtest::DialogFixture {
protected:
    void SetUp() override {
        DialogFixture::SetUp();
        RegisterNetworkServiceDialogs(App());
        // The unit under test. AddSample also files a tag under unitId + 1, which this unit's
        // dialog must neither list nor remove.
        unitId = AddTypedUnit("Tank", dialogtest::kEthernetMixed, "10.0.0.9")->GetId();
        // The editor answers with the next queued entry (Cancel when none is left).
        registry->RegisterModal(Editor::kSpec, [this](const EditTagArgs& args) {
            // Logs the entry the dialog passed in, so tests can check the texts and type index the
            // editor was given.
            edited.push_back(args.entry);
            // An empty queue answers Cancel; the fourth OnAdd in AddedRowsAreStoredByTheirTexts
            // relies on this to add nothing.
            if (replies.empty()) return DialogRegistry::kCancel;
            *args.result = replies.front();
            // Taking from the front lets consecutive OnAdd or OnModify calls use the queued
            // replies in order.
            replies.erase(replies.begin());
            return DialogRegistry::kOk;
        });
    }

    // Format 1 is the default; AddSample passes 2 for the word whose row then reads 0x000000FF and
    // whose stored format is kHexadecimal.
    TlvMemMapTag* AddTag(int unit, std::uint32_t address, int type, const char* description, int format = 1) {
        auto tag = std::make_unique<TlvMemMapTag>();
        tag->SetIoUnitId(unit);
        tag->SetAddress(address);
        tag->SetValueType(type);
        tag->SetDisplayFormat(format);
        tag->SetDescription(description);
        // The raw pointer is taken before the move, because the unique_ptr is empty once the store
        // has it.
        TlvMemMapTag* raw = tag.get();
        App().Store().MemMapTags().Add(std::move(tag));
        return raw;
    }
    // The unit's sample: a hexadecimal word 255, a float 1e-7, and a tag without a description.
    void AddSample() {
        AddTag(unitId, 0xF0D81000, 2, "hex word", 2)->SetIntValue(255);
        AddTag(unitId, 0xF0D82000, 1, "tiny")->SetFloatValue(1e-7f);
        AddTag(unitId, 0xF0D81004, 2, "")->SetIntValue(9);
        // The other unit's tag. After accept the tests find it at stored[0], ahead of this unit's
        // tags.
        AddTag(unitId + 1, 0x10, 2, "other unit")->SetIntValue(1);
        // Clearing the flag lets each test tell whether the dialog's accept set it.
        Doc()->SetModifiedFlag(false);
    }
    // Returns pointers, not copies, in store order. Comparing two of these vectors shows whether
    // the very same tag objects survived.
    std::vector<const TlvMemMapTag*> Stored() const {
        std::vector<const TlvMemMapTag*> out;
        for (const auto& entry : const_cast<MemMapTagsDialogTest*>(this)->App().Store().MemMapTags().Entries())
            out.push_back(entry.get());
        return out;
    }
    static QStringList RowTexts(Tags& dialog, int row) {
        QStringList texts;
        // Four columns: address, value, type name and description.
        for (int column = 0; column < 4; ++column) texts << dialog.List()->GetCellText(row, column);
        return texts;
    }
    static void Select(Tags& dialog, std::initializer_list<int> rows) {
        dialog.List()->clearSelection();
        for (int row : rows) dialog.List()->SelectRow(row);
        // Called by hand after the selection changes, so the Modify and Delete enabled states
        // follow the new selection before they are checked.
        dialog.UpdateButtons();
    }

    int unitId = -1;
    std::vector<Entry> replies;
    std::vector<Entry> edited;
};

TEST_F(MemMapTagsDialogTest, ListsTheUnitsTagsAndKeepsUntouchedOnesExactlyOnOk) {
    AddSample();
    Tags dialog(App(), unitId);
    dialog.show();
    EXPECT_EQ(QStringLiteral("Configure Memory Map Values"), dialog.windowTitle());
    // Three rows, not four, because the unit + 1 tag is filtered out.
    ASSERT_EQ(3, dialog.List()->GetRowCount());
    EXPECT_EQ((QStringList{"F0D81000", "0x000000FF", "4-byte Int", "hex word"}), RowTexts(dialog, 0));
    // The float 1e-7 is shown as "1e-07".
    EXPECT_EQ((QStringList{"F0D82000", "1e-07", "Float", "tiny"}), RowTexts(dialog, 1));
    // An empty description is shown as a single blank.
    EXPECT_EQ((QStringList{"F0D81004", "9", "4-byte Int", " "}), RowTexts(dialog, 2));
    // Each row's item parameter carries the unit id.
    EXPECT_EQ(unitId, dialog.List()->GetItemParam(0, 0));

    // Another row changes: the editor gets the row's texts and its type index.
    Select(dialog, {1});
    // Keeps the address and value texts and changes only the description. Type index 0 is the
    // float's, as the edited entry confirms below.
    replies = {Entry{"F0D82000", "1e-07", "renamed", 0}};
    dialog.OnModify();
    ASSERT_EQ(1u, edited.size());
    EXPECT_EQ("tiny", edited[0].description);
    EXPECT_EQ(0, edited[0].typeIndex);
    EXPECT_EQ(QStringLiteral("renamed"), dialog.List()->GetCellText(1, 3));
    dialog.accept();

    const auto stored = Stored();
    ASSERT_EQ(4u, stored.size());
    EXPECT_EQ(unitId + 1, stored[0]->GetIoUnitId());
    // The untouched hex word keeps both its value and its hexadecimal format, not values re-read
    // from its row texts.
    EXPECT_EQ(255, stored[1]->GetIntValue());
    EXPECT_EQ(TlvMemMapTag::kHexadecimal, stored[1]->GetDisplayFormat());
    // The float is still exactly 1e-7f even though its row text is "1e-07".
    EXPECT_EQ(1e-7f, stored[2]->GetFloatValue());
    EXPECT_EQ("renamed", stored[2]->GetDescription().str());
    // The blank shown in the list is not written back; the stored description stays empty.
    EXPECT_EQ("", stored[3]->GetDescription().str());
    EXPECT_EQ(9, stored[3]->GetIntValue());
    EXPECT_TRUE(Doc()->IsModified());
}

TEST_F(MemMapTagsDialogTest, NoChangeLeavesTheTagsAlone) {
    AddSample();
    const auto before = Stored();
    {
        // Modify with the same texts is no change.
        Tags dialog(App(), unitId);
        dialog.show();
        Select(dialog, {0});
        // Same address, value and description as row 0, with type index 1 (4-byte Int), so the
        // dialog counts it as unchanged.
        replies = {Entry{"F0D81000", "0x000000FF", "hex word", 1}};
        dialog.OnModify();
        EXPECT_FALSE(dialog.IsModified());
        dialog.accept();
    }
    {
        // Cancel forgets every change.
        Tags dialog(App(), unitId);
        dialog.show();
        Select(dialog, {0, 1});
        // Deleting marks the dialog modified, but reject below must drop the deletion.
        dialog.OnDelete();
        EXPECT_TRUE(dialog.IsModified());
        dialog.reject();
    }
    // Equal pointer vectors mean no tag was replaced or removed by either dialog.
    EXPECT_EQ(before, Stored());
    EXPECT_FALSE(Doc()->IsModified());
}

// The tag without a description is listed and goes with the others: nothing of the unit's is
// left that the list does not show.
TEST_F(MemMapTagsDialogTest, DeletingEveryRowRemovesEveryTagOfTheUnit) {
    AddSample();
    Tags dialog(App(), unitId);
    dialog.show();
    // Selects all three rows, including the one without a description.
    Select(dialog, {0, 1, 2});
    dialog.OnDelete();
    EXPECT_EQ(0, dialog.List()->GetRowCount());
    dialog.accept();
    const auto stored = Stored();
    ASSERT_EQ(1u, stored.size());
    // Only the other unit's tag remains.
    EXPECT_EQ(unitId + 1, stored[0]->GetIoUnitId());
}

// A tag added without a description is listed and stored, not dropped by the list; the rich
// sample's demo unit lists all six of its tags, the one without a description among them.
TEST_F(MemMapTagsDialogTest, TagsWithoutADescriptionAreListedAddedAndStored) {
    {
        Tags dialog(App(), unitId);
        dialog.show();
        // The fixture unit starts with no tags. The reply has an empty description and type index
        // 1.
        replies = {Entry{"F0D81010", "5", "", 1}};
        dialog.OnAdd();
        ASSERT_EQ(1, dialog.List()->GetRowCount());
        EXPECT_TRUE(dialog.IsModified());
        dialog.accept();
        const auto stored = Stored();
        ASSERT_EQ(1u, stored.size());
        EXPECT_EQ("", stored[0]->GetDescription().str());
        EXPECT_EQ(5, stored[0]->GetIntValue());
    }
    // Opens a sample document in place of the fixture's, whose unit ids no longer apply.
    ASSERT_NE(OpenSample("rich.vnx", "rich.vnx"), nullptr);
    const auto demo = UnitNamed("Demo_Rack");
    ASSERT_NE(demo, nullptr);
    Tags dialog(App(), demo->GetId());
    dialog.show();
    ASSERT_EQ(6, dialog.List()->GetRowCount());
    // Row 2 of the demo unit has no description and is shown with the blank.
    EXPECT_EQ((QStringList{"F0D90008", "-42", "4-byte Int", " "}), RowTexts(dialog, 2));
}

TEST_F(MemMapTagsDialogTest, ManyTagsFillTheListAtOnceAndScatteredRowsGoInOnePass) {
    constexpr int kTags = 2000;
    for (int i = 0; i < kTags; ++i)
        AddTag(unitId, 0x1000u + 4u * static_cast<std::uint32_t>(i), 2, ("t" + std::to_string(i)).c_str())
            ->SetIntValue(i);
    Tags dialog(App(), unitId);
    // The rows are filled in the constructor, before the dialog is shown.
    ASSERT_EQ(kTags, dialog.List()->GetRowCount());
    EXPECT_EQ(QStringLiteral("t1999"), dialog.List()->GetCellText(kTags - 1, 3));
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));

    // Every other row and the last one: the list takes one removal and one insertion, not one
    // removal per row that shifts all rows behind it.
    std::vector<int> rows;
    for (int row = 0; row < kTags; row += 2) rows.push_back(row);
    // Rows 0, 2, …, 1998 (1000 rows) plus row 1999 give 1001 selected rows.
    rows.push_back(kTags - 1);
    QItemSelection selection;
    for (int row : rows)
        selection.select(dialog.List()->model()->index(row, 0), dialog.List()->model()->index(row, 3));
    // Selects through the selection model in one call rather than row by row through Select.
    dialog.List()->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    QSignalSpy removed(dialog.List()->model(), &QAbstractItemModel::rowsRemoved);
    QSignalSpy inserted(dialog.List()->model(), &QAbstractItemModel::rowsInserted);
    dialog.OnDelete();
    // Exactly one rowsRemoved signal for the whole deletion; at most one rowsInserted is
    // tolerated.
    EXPECT_EQ(1, removed.count());
    EXPECT_LE(inserted.count(), 1);
    // 2000 / 2 − 1 = 999 rows survive: the odd rows 1 to 1997, since 1999 was also selected.
    const int kept = kTags / 2 - 1;
    ASSERT_EQ(kept, dialog.List()->GetRowCount());
    // The dialog's own row data must shrink in step with the list.
    ASSERT_EQ(static_cast<std::size_t>(kept), dialog.Rows().size());
    for (int row = 0; row < kept; ++row) {
        // Row r now holds tag t(2r + 1), so row 0 is t1 and row 998 is t1997.
        const QString name = QStringLiteral("t%1").arg(2 * row + 1);
        ASSERT_EQ(name, dialog.List()->GetCellText(row, 3)) << row;
        ASSERT_EQ(name.toStdString(), dialog.Rows()[static_cast<std::size_t>(row)].description) << row;
        ASSERT_EQ(unitId, dialog.List()->GetItemParam(row, 0)) << row;
    }
    dialog.accept();
    const auto stored = Stored();
    ASSERT_EQ(static_cast<std::size_t>(kept), stored.size());
    EXPECT_EQ("t1", stored.front()->GetDescription().str());
    EXPECT_EQ("t1997", stored.back()->GetDescription().str());
}

TEST_F(MemMapTagsDialogTest, AddedRowsAreStoredByTheirTexts) {
    Tags dialog(App(), unitId);
    dialog.show();
    // The third reply uses type index 2, the 8-byte integer, because 3000000000 does not fit in 32
    // bits.
    replies = {Entry{"10000000", "-12", "minus", 1}, Entry{"0x10000004", "0x1F", "hex", 1},
               Entry{"20", "3000000000", "wide", 2}};
    dialog.OnAdd();
    dialog.OnAdd();
    dialog.OnAdd();
    dialog.OnAdd();  // cancelled: nothing added
    ASSERT_EQ(3, dialog.List()->GetRowCount());
    // The row keeps the address and value exactly as typed, "0x" prefix included.
    EXPECT_EQ((QStringList{"0x10000004", "0x1F", "4-byte Int", "hex"}), RowTexts(dialog, 1));
    // Add opens the editor with an empty entry.
    EXPECT_TRUE(edited[0].address.empty());
    dialog.accept();

    const auto stored = Stored();
    ASSERT_EQ(3u, stored.size());
    // The unprefixed address "10000000" is read as hexadecimal and stored as 0x10000000.
    EXPECT_EQ(0x10000000u, stored[0]->GetAddress());
    EXPECT_EQ(-12, stored[0]->GetIntValue());
    // A decimal value text is stored with decimal format; "0x1F" below becomes 31 with hexadecimal
    // format.
    EXPECT_EQ(TlvMemMapTag::kDecimal, stored[0]->GetDisplayFormat());
    EXPECT_EQ(0x10000004u, stored[1]->GetAddress());
    EXPECT_EQ(31, stored[1]->GetIntValue());
    EXPECT_EQ(TlvMemMapTag::kHexadecimal, stored[1]->GetDisplayFormat());
    EXPECT_EQ(3000000000LL, stored[2]->GetInt64Value());
    EXPECT_EQ(unitId, stored[2]->GetIoUnitId());
}

TEST_F(MemMapTagsDialogTest, ModifyNeedsOneSelectedRowAndDeleteAny) {
    AddSample();
    // Adds a fourth row to the sample.
    AddTag(unitId, 0x30, 4, "text")->SetStringValue("on");
    Tags dialog(App(), unitId);
    dialog.show();
    QWidget* modify = FindControl(&dialog, Tags::kModifyId);
    QWidget* remove = FindControl(&dialog, Tags::kDeleteId);
    const struct {
        std::initializer_list<int> rows;
        bool modify, remove;
    } cases[] = {{{}, false, false}, {{1}, true, true}, {{0, 2}, false, true}};
    for (const auto& c : cases) {
        Select(dialog, c.rows);
        EXPECT_EQ(c.modify, modify->isEnabled()) << c.rows.size();
        EXPECT_EQ(c.remove, remove->isEnabled()) << c.rows.size();
    }
    EXPECT_GE(dialog.minimumWidth(), 437);
    EXPECT_GE(dialog.minimumHeight(), 255);
}

class TagEditorTest : public MemMapTagsDialogTest {
protected:
    static QLineEdit* EditOf(QWidget* dialog, int id) { return static_cast<QLineEdit*>(FindControl(dialog, id)); }
};

TEST_F(TagEditorTest, ChecksInOrderAndFocusesTheNamedEdit) {
    // Passing true opens the editor in add mode with an empty entry, which gives the Add title and
    // the float radio checked.
    Editor editor(App(), Entry{}, true);
    editor.show();
    EXPECT_EQ(QStringLiteral("Add Memory Map Values"), editor.windowTitle());
    EXPECT_TRUE(static_cast<QRadioButton*>(FindControl(&editor, Editor::kFloatId))->isChecked());
    const struct {
        const char* address;
        const char* value;
        int radio;
        const char* message;
        int focus;
    } cases[] = {
        {"", "", Editor::kFloatId, memmaptags::kEnterAddress, Editor::kAddressId},
        {"12345678Z", "", Editor::kFloatId, memmaptags::kInvalidAddress, Editor::kAddressId},
        {"10000000", "", Editor::kFloatId, memmaptags::kEnterValue, Editor::kValueId},
        {"10000000", "abc", Editor::kFloatId, memmaptags::kInvalidFloat, Editor::kValueId},
        {"10000000", "0X1F", Editor::kInt32Id, memmaptags::kInvalidValue, Editor::kValueId},
        {"10000000", "3000000000", Editor::kInt32Id, memmaptags::kInvalidValue, Editor::kValueId},
    };
    // Each case fixes the earlier check before failing a later one, so the cases show the order of
    // the checks.
    for (const auto& c : cases) {
        // Clears the messages recorded by the silent UI hooks, so each case counts only its own
        // warning.
        ui.shown.clear();
        EditOf(&editor, Editor::kAddressId)->setText(QString::fromLatin1(c.address));
        EditOf(&editor, Editor::kValueId)->setText(QString::fromLatin1(c.value));
        static_cast<QRadioButton*>(FindControl(&editor, c.radio))->setChecked(true);
        editor.accept();
        // Exactly one warning per refused accept, with focus on the edit it names and the editor
        // left open.
        ASSERT_EQ(1u, ui.shown.size()) << c.message;
        EXPECT_EQ(c.message, ui.shown[0].text);
        EXPECT_EQ(platform::MessageIcon::Warning, ui.shown[0].icon);
        EXPECT_EQ(FindControl(&editor, c.focus), editor.focusWidget()) << c.message;
        EXPECT_TRUE(editor.isVisible());
    }
}

TEST_F(TagEditorTest, AnEmptyDescriptionBecomesABlankAndTheOpenerGetsTheTexts) {
    Entry result;
    // Runs once the modal loop of RunModal has started and drives the real editor. If no editor is
    // the active modal widget, it returns without checking anything.
    QTimer::singleShot(0, [] {
        auto* editor = dynamic_cast<Editor*>(QApplication::activeModalWidget());
        if (editor == nullptr) return;
        EXPECT_EQ(QStringLiteral("Edit Memory Map Values"), editor->windowTitle());
        // Type index 1 passed in by the opener checks the 4-byte Int radio.
        EXPECT_TRUE(static_cast<QRadioButton*>(FindControl(editor, Editor::kInt32Id))->isChecked());
        EditOf(editor, Editor::kDescriptionId)->clear();
        static_cast<QRadioButton*>(FindControl(editor, Editor::kInt64Id))->setChecked(true);
        static_cast<QPushButton*>(FindControl(editor, Editor::kOkId))->click();
        // After OK the cleared description edit shows a single blank.
        EXPECT_EQ(QStringLiteral(" "), EditOf(editor, Editor::kDescriptionId)->text());
    });
    RegisterNetworkServiceDialogs(App());  // the real editor again
    EXPECT_EQ(DialogRegistry::kOk,
              App().Dialogs().RunModal(Editor::kSpec, {Entry{"F0D81000", "0x000000FF", "hex word", 1}, false, &result}));
    EXPECT_EQ("F0D81000", result.address);
    EXPECT_EQ("0x000000FF", result.value);
    EXPECT_EQ(" ", result.description);
    // Checking the Int64 radio hands back type index 2.
    EXPECT_EQ(2, result.typeIndex);
}

}  // namespace
