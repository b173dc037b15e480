// Event panes never show or keep values that are no longer the device's: a failed read empties
// the expanded digital events' status list, a lost answer of the count probe fails the read
// instead of shrinking the count, and a number chosen with edits not applied asks first.

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>
#include <string>

#include "controls/ControlIds.h"
#include "dialogs/events/TlvDlgConfigureAlarms.h"
#include "dialogs/events/TlvDlgConfigureTimers.h"
#include "sim/EventAreaPresets.h"
#include "tests/dialogs/events/IndexedEventFixture.h"

namespace {

using eventtest::EventAreaPresets;
using eventtest::IndexedEventFixture;
using Timers = TlvDlgConfigureTimers;

class StaleEventValuesTest : public IndexedEventFixture {
protected:
    static std::string StatusValue(Timers* page, int row) { return page->StatusList()->GetItemText(row, 2).toStdString(); }
    // Requests of the given address are not answered, times times.
    void LoseAnswers(std::uint32_t address, std::size_t times) {
        devsim::FaultRule lost;
        lost.kind = devsim::FaultKind::NoReply;
        lost.onlyKind = devsim::RequestKind::Read;
        lost.first = address;
        lost.last = address + 3;
        lost.times = times;
        device.AddFault(lost);
    }
};

TEST_F(StaleEventValuesTest, AFailedReadEmptiesTheStatusListOfTheExpandedEvents) {
    EventAreaPresets::Timers(device, 512);
    Timers* page = Pane<Timers>();
    ASSERT_TRUE(page->StatusList()->isEnabled());
    ASSERT_FALSE(StatusValue(page, 1).empty());

    device.StopAnsweringAfter(0);
    Refresh(page);
    EXPECT_EQ(0u, Status().find("Error reading area: ")) << Status();
    EXPECT_FALSE(page->StatusList()->isEnabled());
    for (int row = 0; row < page->StatusList()->rowCount(); ++row) EXPECT_EQ("", StatusValue(page, row)) << row;

    // The next good read shows the status again.
    device.ClearFaults();
    Refresh(page);
    EXPECT_TRUE(page->StatusList()->isEnabled());
    EXPECT_FALSE(StatusValue(page, 1).empty());
    delete page;
}

// A probe that goes unanswered says nothing about the count: the read fails and the event on
// show stays the one chosen.
TEST_F(StaleEventValuesTest, ALostAnswerOfACountProbeIsAFailedReadNotASmallerCount) {
    for (const std::uint32_t probe : {Timers::kProbe512, Timers::kProbe128}) {
        SCOPED_TRACE(probe);
        device.ClearFaults();
        EventAreaPresets::Timers(device, probe == Timers::kProbe512 ? 512 : 128);
        Timers* page = Pane<Timers>();
        Choose(page, 100);
        ASSERT_EQ(100, page->CurrentNumber());
        const int count = page->EventCount();
        LoseAnswers(probe, 1);
        device.ClearLog();
        Refresh(page);
        EXPECT_EQ(0u, Status().find("Error reading area: ")) << Status();
        EXPECT_EQ(100, page->CurrentNumber());
        EXPECT_EQ(count, page->EventCount());
        EXPECT_TRUE(Writes().empty());
        delete page;
    }
}

TEST_F(StaleEventValuesTest, ChoosingAnotherAlarmWithAnEditNotAppliedAsksFirst) {
    EventAreaPresets::Alarms(device);
    auto* page = Pane<TlvDlgConfigureAlarms>();
    Edit(page, "Scratch Pad Bits ON", QStringLiteral("0x 00000000  00000005"));
    ASSERT_TRUE(page->HasPendingEdits());

    // No keeps the alarm and the edit.
    ui.shown.clear();
    ui.answers.assign(1, platform::Answer::No);
    Choose(page, 3);
    ASSERT_EQ(1u, ui.shown.size());
    EXPECT_EQ(
        "The changes made to Alarm Event 0 have not been applied and will be lost.\n\nAre you sure you want to continue?",
        ui.shown[0].text);
    EXPECT_EQ(0, page->NumberCombo()->currentData().toInt());
    EXPECT_EQ(QStringLiteral("0x 00000000  00000005"), Value(page, "Scratch Pad Bits ON"));
    EXPECT_TRUE(page->HasPendingEdits());

    // Yes shows the alarm chosen, read from the device.
    ui.shown.clear();
    ui.answers.assign(1, platform::Answer::Yes);
    Choose(page, 3);
    EXPECT_EQ(1u, ui.shown.size());
    EXPECT_EQ(3, page->NumberCombo()->currentData().toInt());
    EXPECT_FALSE(page->HasPendingEdits());

    // Without edits nothing is asked.
    ui.shown.clear();
    Choose(page, 4);
    EXPECT_TRUE(ui.shown.empty());
    EXPECT_EQ(4, page->NumberCombo()->currentData().toInt());
    delete page;
}

}  // namespace
