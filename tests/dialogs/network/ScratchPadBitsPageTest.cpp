// The scratch-pad bits page: the bit word read, Apply writing the word only when its row was
// edited and the masks always, a bit the device changed meanwhile surviving, the masks shown as 0
// again, and the configuration's "Used".

#include <QCheckBox>
#include <QPushButton>

#include "app/CTalvaneMorvDoc.h"
#include "controls/ControlIds.h"
#include "controls/TlvHorizontalListControl.h"
#include "dialogs/network/ScratchPadTestSupport.h"
#include "dialogs/network/TlvDlgConfigureScratchPadBits.h"
#include "model/TlvScratchPadBitsObject.h"

namespace {

using namespace scratchpadtest;
using Bits = TlvDlgConfigureScratchPadBits;
using testsupport::W;

// Edits and reads column 2, the value column of the list, directly. Both the unit's 64-bit bit
// word and its ON and OFF masks are shown in that column.
class ScratchPadBitsPageTest : public ScratchPadFixture {
protected:
    // Writes the text straight into the list cell, without opening an editor.
    static void Edit(Bits* page, const std::string& caption, const QString& text) {
        const int row = page->RowOf(caption);
        ASSERT_GE(row, 0) << caption;
        page->List()->SetItemText(row, 2, text);
    }
    static std::string Value(Bits* page, const std::string& caption) {
        return page->List()->GetItemText(page->RowOf(caption), 2).toStdString();
    }
    // The high 32 bits go to kBits and the low 32 bits to kBits + 4. For 0x0000000100000004, that
    // puts 1 at kBits and 4 at kBits + 4.
    void SetWord(std::uint64_t word) {
        device.SetQuadlet(ScratchPadBehaviour::kBits, static_cast<std::uint32_t>(word >> 32));
        device.SetQuadlet(ScratchPadBehaviour::kBits + 4, static_cast<std::uint32_t>(word));
    }
    // Joins the two quadlets back into one word, in the same order SetWord uses.
    std::uint64_t Word() const {
        return (std::uint64_t{device.GetQuadlet(ScratchPadBehaviour::kBits)} << 32) |
               device.GetQuadlet(ScratchPadBehaviour::kBits + 4);
    }
};

// The bit word is left unedited, so Apply writes only the masks. A bit that the device set after
// the read survives the OR of the ON mask, and both masks are shown as 0 again after the
// read-back.
TEST_F(ScratchPadBitsPageTest, MasksAloneAreWrittenAndADeviceChangeSurvives) {
    ScratchPadBehaviour::ApplyMaskWrites(device);
    SetWord(0x0000000100000004ULL);
    Bits* page = Pane<Bits>();
    EXPECT_TRUE(dynamic_cast<QPushButton*>(FindControl(page, Bits::kRefreshId))->isDefault());
    EXPECT_EQ("0x 00000001  00000004", Value(page, "Scratch Pad Bits"));
    // Column 0 of the ON Mask row shows the address the masks are written to.
    EXPECT_EQ("0xFFFF F0D8 0400", page->List()->GetItemText(page->RowOf("ON Mask"), 0).toStdString());

    // The device's word changes behind the page, which still shows the value it read before.
    SetWord(0x0000000100000014ULL);  // the device sets bit 4 meanwhile
    Edit(page, "    ON Mask", "0x 00000000  00000001");
    Edit(page, "    OFF Mask", "0x 00000000  00000000");
    device.ClearLog();
    page->OnApply();
    WaitIdle();
    // A single 16-byte write at 0xF0D80400 carries both masks; the bit word is not written.
    EXPECT_EQ(std::vector<std::string>{W(0xF0D80400, 16)}, Writes());
    // 0x...14 with ON bit 0 gives 0x...15, so the device's bit 4 is kept.
    EXPECT_EQ(0x0000000100000015ULL, Word());
    // The only pause, 250 ms, falls between the write and the read-back.
    EXPECT_EQ(std::vector<std::uint32_t>{250}, clock.Sleeps());
    EXPECT_TRUE(Status().rfind("Scratch Pad Bits area last written and read at ", 0) == 0) << Status();
    EXPECT_EQ("0x 00000001  00000015", Value(page, "Scratch Pad Bits"));
    EXPECT_EQ("0x 00000000  00000000", Value(page, "ON Mask"));
    EXPECT_EQ("0x 00000000  00000000", Value(page, "OFF Mask"));
}

// An edited word goes out first, as 8 bytes at 0xF0D80000, followed by the masks. The OFF mask
// then clears bit 4: 0xF0 becomes 0xE0.
TEST_F(ScratchPadBitsPageTest, AnEditedWordIsWrittenBeforeTheMasks) {
    ScratchPadBehaviour::ApplyMaskWrites(device);
    Bits* page = Pane<Bits>();
    Edit(page, Bits::kBitsCaption, "0x 00000000  000000F0");
    Edit(page, "    OFF Mask", "0x 00000000  00000010");
    device.ClearLog();
    page->OnApply();
    WaitIdle();
    EXPECT_EQ((std::vector<std::string>{W(0xF0D80000, 8), W(0xF0D80400, 16)}), Writes());
    EXPECT_EQ(0xE0ULL, Word());
}

TEST_F(ScratchPadBitsPageTest, ConfigurationWithoutUsedRemovesTheObjectWithoutAQuestion) {
    // A stored object with ON mask 3 makes the dialog start with "Used" checked and shows that
    // mask.
    auto object = std::make_unique<TlvScratchPadBitsObject>(unitId);
    object->onMaskLow = 3;
    App().Store().Objects<TlvScratchPadBitsObject>().Add(std::move(object));
    auto page = Configuration<Bits>();
    auto* used = dynamic_cast<QCheckBox*>(FindControl(page.get(), Bits::kUsedId));
    ASSERT_NE(nullptr, used);
    EXPECT_TRUE(used->isChecked());
    EXPECT_EQ("0x 00000000  00000003", Value(page.get(), "ON Mask"));

    Edit(page.get(), "    OFF Mask", "0x 00000000  00000001");
    page->accept();
    auto stored = App().Store().Objects<TlvScratchPadBitsObject>().OfUnit(unitId);
    ASSERT_EQ(1u, stored.size());
    // OK stores the OFF mask that was edited, and the ON mask that was not edited keeps its value
    // of 3.
    EXPECT_EQ(1u, stored.front()->offMaskLow);
    EXPECT_EQ(3u, stored.front()->onMaskLow);

    auto again = Configuration<Bits>();
    dynamic_cast<QCheckBox*>(FindControl(again.get(), Bits::kUsedId))->setChecked(false);
    // The edited word is irrelevant, because "Used" is cleared.
    Edit(again.get(), Bits::kBitsCaption, "0x 00000000  00000001");
    again->accept();
    // No question was shown before the object was removed.
    EXPECT_TRUE(ui.shown.empty());
    EXPECT_TRUE(App().Store().Objects<TlvScratchPadBitsObject>().OfUnit(unitId).empty());
    // Removing the object marks the document as modified.
    EXPECT_TRUE(Doc()->IsModified());
    // The list's widths are kept, the window's placement is not.
    EXPECT_TRUE(App().GetSettings().ReadText("Dialogs", "Scratchpad Bits Settings List"));
    EXPECT_FALSE(App().GetSettings().ReadText("Dialogs", "Configure Scratch Pad Bits"));
}

}  // namespace
