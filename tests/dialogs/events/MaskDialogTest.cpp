// "Configure MOMO": which channels show and may change, and the words OK writes.

#include <gtest/gtest.h>

#include <QTest>

#include "EventReactionFixture.h"
#include "dialogs/events/TlvDlgConfigureMOMO.h"

namespace {

using evtest::EventReactionFixture;
using MaskPair = TlvEventReactionBuilder::MaskPair;

class MaskDialog : public EventReactionFixture {
protected:
    std::unique_ptr<TlvDlgConfigureMOMO> Open(MaskPair& masks, int unitId, bool eventSide) {
        auto dialog = std::make_unique<TlvDlgConfigureMOMO>(App(), masks, unitId, eventSide);
        dialog->show();
        return dialog;
    }
    static QString StateText(const TlvDlgConfigureMOMO& dialog, int channel) {
        return dialog.StateBox(channel)->text();
    }
};

TEST_F(MaskDialog, EventSideShowsThePointsAndOkPacksTheStates) {
    MaskPair masks{0xFF09, 0x0008};  // bit 3 in both; bits 8..15 beyond the 8 points
    auto dialog = Open(masks, lineId, true);
    for (int channel = 0; channel < 16; ++channel)
        EXPECT_EQ(channel < 8, dialog->StateBox(channel)->isVisibleTo(dialog.get())) << channel;
    EXPECT_EQ("Door", dialog->NameEdit(0)->text());
    EXPECT_EQ("On", StateText(*dialog, 0));
    EXPECT_EQ("X", StateText(*dialog, 2));
    EXPECT_EQ("On", StateText(*dialog, 3));  // must-on wins
    // Every channel with a point is enabled, inputs and outputs alike; free ones are not.
    EXPECT_TRUE(dialog->StateBox(1)->isEnabled());
    EXPECT_TRUE(dialog->StateBox(2)->isEnabled());
    EXPECT_FALSE(dialog->StateBox(4)->isEnabled());

    // The states cycle X, On, Off and wrap, by key and by step.
    dialog->StateBox(2)->setFocus();
    QTest::keyClick(dialog->StateBox(2), Qt::Key_Up);
    EXPECT_EQ("On", StateText(*dialog, 2));
    dialog->StateBox(2)->stepUp();
    EXPECT_EQ("Off", StateText(*dialog, 2));
    dialog->StateBox(2)->stepUp();
    EXPECT_EQ("X", StateText(*dialog, 2));
    QTest::keyClick(dialog->StateBox(2), Qt::Key_Down);
    EXPECT_EQ("Off", StateText(*dialog, 2));
    dialog->StateBox(3)->stepDown();  // On -> X
    dialog->accept();
    EXPECT_EQ((MaskPair{0x0001, 0x0004}), masks);  // hidden channels' bits cleared
}

TEST_F(MaskDialog, ReactionSideEnablesOutputsOnlyAndClearsTheOthers) {
    MaskPair masks{0x0003, 0x0008};  // inputs 0 and 1 on, output 3 off
    auto dialog = Open(masks, lineId, false);
    EXPECT_FALSE(dialog->StateBox(0)->isEnabled());
    EXPECT_FALSE(dialog->NameEdit(0)->isEnabled());
    EXPECT_EQ("Door", dialog->NameEdit(0)->text());
    EXPECT_TRUE(dialog->StateBox(3)->isEnabled());
    EXPECT_EQ("Off", StateText(*dialog, 3));
    dialog->accept();
    EXPECT_EQ((MaskPair{0, 0x0008}), masks);
}

TEST_F(MaskDialog, LargeUnitsShowSixteenChannelsAndCancelKeepsTheWords) {
    MaskPair masks{0x8001, 0x4000};
    auto dialog = Open(masks, rackId, true);
    for (int channel = 0; channel < 16; ++channel)
        EXPECT_TRUE(dialog->StateBox(channel)->isVisibleTo(dialog.get())) << channel;
    EXPECT_EQ("Temp", dialog->NameEdit(0)->text());
    dialog->StateBox(0)->stepUp();
    dialog->reject();
    EXPECT_EQ((MaskPair{0x8001, 0x4000}), masks);
    EXPECT_EQ(13503u, dialog->GetControlHelpId(TlvDlgConfigureMOMO::kStateBase + 4));
    EXPECT_EQ(13502u, dialog->GetControlHelpId(TlvDlgConfigureMOMO::kNameBase));
    EXPECT_EQ(13501u, dialog->GetHelpContextId());
}

}  // namespace
