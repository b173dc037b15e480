// The PID loop, event message, e-mail, SNMP and streaming panes in the Inspect window against
// the device simulator: the number combo and its marks, what a read asks for, the exact writes
// of Apply with their waits, values the user did not touch going back as read, refusals that
// send nothing, and the question lists of the indexed configuration dialogs.

#include <QClipboard>
#include <QComboBox>
#include <cstring>
#include <map>

#include "controls/TlvHorizontalListControl.h"
#include "inspect/FeaturePanesRegistration.h"
#include "inspect/TlvDlgConfigureEmail.h"
#include "inspect/TlvDlgInspectEventMessage.h"
#include "inspect/TlvDlgInspectPIDLoop.h"
#include "inspect/TlvDlgConfigureSNMPAgent.h"
#include "inspect/TlvDlgConfigureStreaming.h"
#include "inspect/engine/TlvPidLoopPaneArea.h"
#include "inspect/engine/TlvInspectAreaObject.h"
#include "inspect/engine/pages/IndexedQuestions.h"
#include "sim/FeaturePanePresets.h"
#include "support/FakeResolver.h"
#include "support/FeatureRowAccess.h"
#include "support/RecordingClock.h"
#include "tests/inspect/InspectPaneFixture.h"

namespace {

using devsim::FeaturePanePresets;
using devsim::LoggedRequest;
using devsim::RequestKind;

// The area commands of the five panes; each has the same number as the PID Loops, Event Message,
// Email, SNMP and Streaming rows in the table of InspectAreaCommandsTest.
constexpr int kPidLoops = 41353;
constexpr int kEventMessages = 41331;
constexpr int kEmail = 41322;
constexpr int kSnmp = 41339;
constexpr int kStreaming = 41319;

// Start of a PID loop's configuration record, 128 bytes per loop: loop 5 gives 0xF2100000 + 640 =
// 0xF2100280, the address the loop-5 read below must touch.
constexpr std::uint32_t Cfg(std::uint32_t loop) { return 0xF2100000 + 128 * loop; }
// Start of a loop's status record, 80 bytes per loop: Sts(5) = 0xF2000000 + 400 = 0xF2000190.
constexpr std::uint32_t Sts(std::uint32_t loop) { return 0xF2000000 + 80 * loop; }
// Start of an event message record, 192 bytes per message: Msg(3) = 0xF1200240, so its text at +
// 0x40 is the 0xF1200280 shown in the Address column.
constexpr std::uint32_t Msg(std::uint32_t n) { return 0xF1200000 + 192 * n; }

// Adds the feature panes to the pane fixture and wraps its helpers: each pane opened here gets the
// recording clock and the fake resolver, and the checks read the simulator's request log.
class IndexedFeaturePanesTest : public inspecttest::InspectPaneFixture {
protected:
    void SetUp() override {
        InspectPaneFixture::SetUp();
        // Registered after the base SetUp has registered the window's own panes, so the feature
        // commands find a pane factory when OpenPane runs them.
        RegisterFeaturePanes(App());
    }
    template <class Pane>
    Pane* Open(int command) {
        auto* pane = OpenPane<Pane>(command);
        // A null pane is recorded as a failure but still returned, so each test follows with
        // ASSERT_NE before using it.
        EXPECT_NE(nullptr, pane);
        if (pane) {
            // Set after OpenPane has waited for the first read, so the waits and name lookups
            // checked below belong to later reads and applies.
            pane->SetClock(&clock);
            pane->SetResolver(&resolver);
        }
        return pane;
    }
    void Choose(TlvFeaturePage* page, int number) {
        // The combo's item data holds the loop or message number, so the item is found by data and
        // not by position or by a text such as "5 *"; the wait lets the read of the chosen number
        // finish.
        page->NumberCombo()->setCurrentIndex(page->NumberCombo()->findData(number));
        WaitForJob();
    }
    void Apply(TlvFeaturePage* page) {
        // The log is cleared first so that Writes, WriteAddresses and Read see only the requests
        // of this apply and its read-back.
        device.ClearLog();
        page->OnApply();
        WaitForJob();
    }
    static void Edit(TlvFeaturePage* page, const std::string& caption, const QString& text) {
        testsupport::EditRowValue(page, caption, text);
    }
    static QString Value(TlvFeaturePage* page, const std::string& caption) {
        return testsupport::RowValue(page, caption);
    }
    static QStringList Entries(TlvFeaturePage* page) {
        QStringList out;
        // Combo texts in order: each is a number, with " *" after it on the marked ones.
        for (int i = 0; i < page->NumberCombo()->count(); ++i) out << page->NumberCombo()->itemText(i);
        return out;
    }
    std::vector<LoggedRequest> Writes() const {
        // Only the write requests of the simulator's log, kept in the order they were sent.
        std::vector<LoggedRequest> out;
        for (const auto& r : device.Log())
            if (r.kind == RequestKind::Write) out.push_back(r);
        return out;
    }
    std::vector<std::uint32_t> WriteAddresses() const {
        std::vector<std::uint32_t> out;
        for (const auto& w : Writes()) out.push_back(w.address);
        return out;
    }
    // True if any read in the log starts exactly at the address; a read of a block that begins
    // earlier does not count.
    bool Read(std::uint32_t address) const {
        for (const auto& r : device.Log())
            if (r.kind == RequestKind::Read && r.address == address) return true;
        return false;
    }

    // Sleeps() lists each wait the pane asked for, in order.
    testsupport::RecordingClock clock;
    // Names that the panes resolve come from its names map; a name missing from the map does not
    // resolve.
    testsupport::FakeResolver resolver;
};

// --- PID loops ------------------------------------------------------------------------------

TEST(PidLoopCount, TheCountWordGivesTheLoops) {
    // Each case gives the result of the count read, the count word and the loop count expected: a
    // result of 1 with a word from 1 to 256 gives the word, a word of 0 or any other result gives
    // 16, and 300 is held at 256.
    struct Case {
        int result;
        std::uint32_t word;
        int count;
    } const cases[] = {{1, 24, 24}, {1, 0, 16}, {-2, 24, 16}, {0xE005, 5, 16}, {1, 256, 256}, {1, 300, 256}};
    for (const Case& c : cases)
        EXPECT_EQ(c.count, TlvPidLoopPaneArea::LoopCountOf(c.result, c.word)) << c.result << " " << c.word;
}

TEST_F(IndexedFeaturePanesTest, PidLoopsOfACountWordOfZeroAndTheLoopChosen) {
    // A count word of 0 makes the pane fall back to 16 loops and show loop 0 first.
    FeaturePanePresets::PidLoops(device, 0);
    auto* pane = Open<TlvDlgInspectPIDLoop>(kPidLoops);
    ASSERT_NE(nullptr, pane);
    ASSERT_TRUE(Status().startsWith(QLatin1String("PID Loop area last read at "))) << Status().toStdString();
    // Loops 0 to 15; 8 runs no algorithm, 9 .. 12 the obsolete ones, 1 .. 3 the algorithms 6 to 8.
    const QStringList expected = {"0 *", "1 *", "2 *", "3 *", "4 *",  "5 *",  "6 *",  "7 *",
                                  "8",   "9 *", "10 *", "11 *", "12 *", "13 *", "14 *", "15 *"};
    EXPECT_EQ(expected, Entries(pane));
    EXPECT_EQ(QStringLiteral("0 *"), pane->NumberCombo()->currentText());
    EXPECT_EQ(QStringLiteral("Velocity (Type C)"), Value(pane, "Algorithm"));
    for (const char* heading : {"STATUS", "TUNING", "CONFIGURATION", "SCALING"}) EXPECT_GE(pane->RowOf(heading), 0);
    EXPECT_EQ(0, pane->List()->GetRowEditKind(pane->RowOf("Current Value Of Input")));
    EXPECT_EQ(QStringLiteral("1200"), Value(pane, "Scan Counter"));

    device.ClearLog();
    pane->NumberCombo()->setFocus();
    // A Down key on the focused combo reads loop 1 as a job before loop 5 is chosen, so both ways
    // of changing the loop are driven.
    QTest::keyClick(pane->NumberCombo(), Qt::Key_Down);  // loop 1 ...
    WaitForJob();
    Choose(pane, 5);  // ... then loop 5
    EXPECT_EQ(5, pane->CurrentNumber());
    // Sts(5) = 0xF2000000 + 80 * 5 = 0xF2000190.
    EXPECT_TRUE(Read(0xF2000190));  // status of loop 5
    EXPECT_TRUE(Read(0xF2100280));  // configuration of loop 5
    // Column 0 holds the row's address: Cfg(5) + 0x50 = 0xF21002D0, shown with the 0xFFFF prefix
    // in groups of four digits.
    EXPECT_EQ(QStringLiteral("0xFFFF F210 02D0"), pane->List()->GetItemText(pane->RowOf("Algorithm"), 0));
    EXPECT_EQ(QStringLiteral("ISA (Obsolete)"), Value(pane, "Algorithm"));
    // The mark stays on the loop after it is read on its own.
    EXPECT_EQ(QStringLiteral("5 *"), pane->NumberCombo()->currentText());
}

// Writes loop 0 after changing only its algorithm and checks that odd values read from the device
// go back unchanged.
TEST_F(IndexedFeaturePanesTest, PidApplyWritesInOrderWithItsWaitsAndKeepsUntouchedValues) {
    FeaturePanePresets::PidLoops(device, 24);
    // A status word with its high bits set, shown on its row as hex.
    device.SetQuadlet(Sts(0) + 0x2C, 0xFFF00001);
    // A float just above 1; the exact compare below shows the untouched value is written back bit
    // for bit.
    device.SetFloat(Cfg(0) + 0x10, 1.0000123f);
    device.SetQuadlet(Cfg(0) + 0x54, 3);  // a mode outside the choices
    auto* pane = Open<TlvDlgInspectPIDLoop>(kPidLoops);
    ASSERT_NE(nullptr, pane);
    EXPECT_EQ(QStringLiteral("0x FFF00001"), Value(pane, "Status Flags"));
    // Mode 3 is shown as Manual, yet the write below still puts 3 back.
    EXPECT_EQ(QStringLiteral("Manual"), Value(pane, "Mode"));

    Edit(pane, "Algorithm", "ISA (Obsolete)");
    Apply(pane);
    ASSERT_TRUE(Status().startsWith(QLatin1String("PID Loop area last written and read at "))) << Status().toStdString();
    // ISA (Obsolete) is written as algorithm 2 at Cfg(0) + 0x50.
    EXPECT_EQ(2u, device.GetQuadlet(Cfg(0) + 0x50));
    EXPECT_EQ(0xFFF00001u, device.GetQuadlet(Sts(0) + 0x2C));
    float gain = 0;
    const std::uint32_t gainBits = device.GetQuadlet(Cfg(0) + 0x10);
    std::memcpy(&gain, &gainBits, 4);
    EXPECT_EQ(1.0000123f, gain);
    EXPECT_EQ(3u, device.GetQuadlet(Cfg(0) + 0x54));

    // Status words, a wait, the configuration words but the two current values, a wait, then
    // both records read back without the count word.
    std::vector<std::uint32_t> expected = {Sts(0) + 0x2C, Sts(0) + 0x30, Sts(0) + 0x34};
    // Configuration offsets 0x00 to 0x60 in steps of 4, 25 addresses, after the three status
    // words, as one sequence.
    for (std::uint32_t off = 0; off <= 0x60; off += 4) expected.push_back(Cfg(0) + off);
    EXPECT_EQ(expected, WriteAddresses());
    // One wait of 250 after the status writes and one after the configuration writes.
    EXPECT_EQ((std::vector<std::uint32_t>{250, 250}), clock.Sleeps());
    // The read-back skips the count word, so an apply leaves the loop count as it was.
    EXPECT_FALSE(Read(TlvPidLoopPaneArea::kLoopCountAddress));
    EXPECT_TRUE(Read(Sts(0)));
    EXPECT_TRUE(Read(Cfg(0)));
    EXPECT_EQ(QStringLiteral("ISA (Obsolete)"), Value(pane, "Algorithm"));
}

TEST_F(IndexedFeaturePanesTest, PidMarksNeedACompleteScanAndACountDropClampsTheLoop) {
    // With 24 loops, checks that marks need every algorithm word answered and that a smaller count
    // moves the shown loop.
    FeaturePanePresets::PidLoops(device, 24);
    auto* pane = Open<TlvDlgInspectPIDLoop>(kPidLoops);
    ASSERT_NE(nullptr, pane);
    const QStringList entries = Entries(pane);
    ASSERT_EQ(24, entries.size());
    // Loops 1 to 3 carry algorithms 6, 7 and 8 and are still marked, while loop 17 is not.
    for (int loop : {1, 2, 3}) EXPECT_EQ(QString::number(loop) + " *", entries[loop]);  // algorithms 6, 7, 8
    EXPECT_EQ(QStringLiteral("17"), entries[17]);
    // Loop 20 is chosen so that the later drop to 16 loops leaves it out of range.
    Choose(pane, 20);
    EXPECT_EQ(QStringLiteral("20 *"), pane->NumberCombo()->currentText());

    // One algorithm word unanswered: no marks at all.
    device.SetReadRcode(Cfg(4) + 0x50, Cfg(4) + 0x53, devsim::kRcodeUnsupportedArea);
    pane->ReadFromDevice();
    WaitForJob();
    // The read itself still succeeds: an unanswered algorithm word drops every mark but not the
    // read.
    ASSERT_TRUE(Status().startsWith(QLatin1String("PID Loop area last read at "))) << Status().toStdString();
    EXPECT_FALSE(Entries(pane).join(",").contains('*'));
    device.ClearRcodes();

    // The unit now has 16 loops while loop 20 is shown: loop 15 is read and shown.
    device.SetQuadlet(TlvPidLoopPaneArea::kLoopCountAddress, 16);
    device.ClearLog();
    pane->ReadFromDevice();
    WaitForJob();
    EXPECT_EQ(16, pane->LoopCount());
    // Loop 20 is held at the last loop, 16 - 1 = 15, and that loop is read.
    EXPECT_EQ(15, pane->CurrentNumber());
    EXPECT_EQ(QStringLiteral("15 *"), pane->NumberCombo()->currentText());
    EXPECT_TRUE(Read(Sts(15)));
    EXPECT_FALSE(Read(Sts(20)));
    // Cfg(15) + 0x50 = 0xF2100000 + 1920 + 0x50 = 0xF21007D0.
    EXPECT_EQ(QStringLiteral("0xFFFF F210 07D0"), pane->List()->GetItemText(pane->RowOf("Algorithm"), 0));
    EXPECT_EQ(QStringLiteral("56.500000"), Value(pane, "Last Scanned Value Of Input"));
}

// --- event messages -------------------------------------------------------------------------

TEST_F(IndexedFeaturePanesTest, EventMessagesMarkTheUsedAndWithoutTheOptionKeepTheGsmFields) {
    // Messages 3 and 70 carry the preset's text and so get marks.
    FeaturePanePresets::EventMessages(device);
    device.SetQuadlet(Msg(3), 3);  // a state outside the choices
    auto* pane = Open<TlvDlgInspectEventMessage>(kEventMessages);
    ASSERT_NE(nullptr, pane);
    const QStringList entries = Entries(pane);
    // 128 message numbers; only 3 and 70 are marked, as the count of starred entries shows.
    ASSERT_EQ(128, entries.size());
    EXPECT_EQ(QStringLiteral("3 *"), entries[3]);
    EXPECT_EQ(QStringLiteral("70 *"), entries[70]);
    EXPECT_EQ(2, entries.filter(QStringLiteral("*")).size());

    Choose(pane, 3);
    EXPECT_EQ(QStringLiteral("Tank 3 level high"), Value(pane, "Message Text"));
    EXPECT_EQ(QStringLiteral("Inactive"), Value(pane, "State"));
    // Without the option neither the GSM heading nor its Remote Location row is shown.
    EXPECT_EQ(-1, pane->RowOf("COPY TO/FROM DESTINATION USING NOKIA - M2M"));
    EXPECT_EQ(-1, pane->RowOf("Remote Location"));
    EXPECT_EQ(QStringLiteral("10.0.0.32"), Value(pane, "IP Address of Destination"));
    EXPECT_EQ(QStringLiteral("Enabled"), Value(pane, "Enable Stream Packet"));
    // The Address column follows the message chosen, in each of its tables.
    const struct {
        const char* row;
        const char* address;
    } addresses[] = {{"Message Text", "0xFFFF F120 0280"},
                     {"Enable Stream Packet", "0xFFFF F120 0254"},
                     {"MemMap Address", "0xFFFF F120 8030"},
                     {"Most Recent Message Sent", "0xFFFF F120 930C"}};
    // Rows in other tables move by the message number too: Message Text is Msg(3) + 0x40 and
    // Enable Stream Packet is Msg(3) + 0x14.
    for (const auto& a : addresses) EXPECT_EQ(QLatin1String(a.address), testsupport::RowAddress(pane, a.row)) << a.row;

    // Two hex words separated by spaces fill the 8-byte trigger mask.
    Edit(pane, "Scratch Pad Trigger ON", "0x 00000001  80000000");
    Apply(pane);
    ASSERT_TRUE(Status().startsWith(QLatin1String("Event Message area last written and read at ")))
        << Status().toStdString();
    EXPECT_EQ(1u, device.GetQuadlet(Msg(3) + 4));
    EXPECT_EQ(0x80000000u, device.GetQuadlet(Msg(3) + 8));
    const auto writes = Writes();
    const auto mask = std::find_if(writes.begin(), writes.end(), [](const LoggedRequest& w) { return w.address == Msg(3) + 4; });
    ASSERT_NE(writes.end(), mask);
    // Both words go out in one 8-byte write at Msg(3) + 4, each with its most significant byte
    // first.
    EXPECT_EQ((std::vector<std::uint8_t>{0, 0, 0, 1, 0x80, 0, 0, 0}), mask->data);
    EXPECT_EQ(3u, device.GetQuadlet(Msg(3)));  // the state as read
    // GSM record of message 3: 144 bytes per message from 0xF1300200, so 0xF1300200 + 432.
    const std::uint32_t gsm = 0xF1300200 + 144 * 3;
    // Fields with no rows are still written as read: the 128-byte number and the two quadlets
    // after it.
    EXPECT_EQ("+4915112345678", device.GetText(gsm, 128));
    EXPECT_EQ(1u, device.GetQuadlet(gsm + 0x80));
    EXPECT_EQ(64u, device.GetQuadlet(gsm + 0x88));
    // One wait only, where the PID apply has two.
    EXPECT_EQ(std::vector<std::uint32_t>{250}, clock.Sleeps());
}

TEST_F(IndexedFeaturePanesTest, EventMessageGsmSectionWithTheOptionAndEditsKeptPerNumber) {
    // With the option on, the GSM section is shown with the values read.
    App().Options().nokiaEnabled = 1;
    FeaturePanePresets::EventMessages(device);
    auto* pane = Open<TlvDlgInspectEventMessage>(kEventMessages);
    ASSERT_NE(nullptr, pane);
    Choose(pane, 3);
    EXPECT_GE(pane->RowOf("COPY TO/FROM DESTINATION USING NOKIA - M2M"), 0);
    EXPECT_EQ(QStringLiteral("Copy From"), Value(pane, "Copy To/From"));
    EXPECT_EQ(QStringLiteral("+4915112345678"), Value(pane, "Remote Location"));

    // The edit goes with message 3 when message 70 is chosen, until 3 is read again.
    Edit(pane, "Message Text", "Tank 3 overflow");
    Choose(pane, 70);
    EXPECT_EQ(QStringLiteral("Pump 7 stopped"), Value(pane, "Message Text"));
    // Message 3's work copy still holds the edit and is marked modified, while the device keeps
    // the old text.
    ASSERT_NE(nullptr, pane->InstanceWork(3));
    EXPECT_EQ("Tank 3 overflow", static_cast<CMM_EventMsg&>(pane->InstanceWork(3)->Area()).messageText.value);
    EXPECT_TRUE(pane->InstanceWork(3)->IsModified());
    EXPECT_EQ("Tank 3 level high", device.GetText(Msg(3) + 0x40, 128));
    Choose(pane, 3);
    // The shown text is the device's again, so the earlier edit is gone.
    EXPECT_EQ(QStringLiteral("Tank 3 level high"), Value(pane, "Message Text"));

    // A text of 128 characters does not fit with its terminating zero.
    Edit(pane, "Message Text", QString(128, QLatin1Char('x')));
    Apply(pane);
    // The length check runs before any write: the status names the row and the log holds no
    // writes.
    EXPECT_EQ("Error with data in \"Message Text\": too long. Nothing written to brain.", Status().toStdString());
    EXPECT_TRUE(Writes().empty());
}

// --- e-mail and streaming ---------------------------------------------------------------------

TEST_F(IndexedFeaturePanesTest, EmailAndStreamingTakeOnlyAWholeAnswer) {
    FeaturePanePresets::Email(device);
    FeaturePanePresets::Streaming(device);
    // Each case is a pane command, the quadlet refused on read and a row of that pane; one refused
    // quadlet fails the whole read.
    struct Case {
        int command;
        std::uint32_t refused;
        const char* row;
    } const cases[] = {{kEmail, 0xF130006C, "RE: E-mail Subject"}, {kStreaming, 0xF03FFFCC, "Size of data to stream"}};
    for (const Case& c : cases) {
        // Refuses reads of the four bytes from the given address: the subject field for e-mail,
        // the size word for streaming.
        device.SetReadRcode(c.refused, c.refused + 3, devsim::kRcodeUnsupportedArea);
        auto* pane = Open<TlvFeaturePage>(c.command);
        ASSERT_NE(nullptr, pane);
        // The status shows the device's rcode as a 32-bit hex value.
        EXPECT_EQ("Error reading area: 0xFFFFFFF3", Status().toStdString());
        EXPECT_FALSE(pane->List()->isEnabled());
        EXPECT_GE(pane->RowOf(c.row), 0);
        // The rows stay listed while the list is disabled, and column 2 is empty on every row.
        for (int r = 0; r < pane->List()->rowCount(); ++r) EXPECT_TRUE(pane->List()->GetItemText(r, 2).isEmpty());
        device.ClearRcodes();
        // Once the rcode is cleared a new read fills the rows and enables the list again.
        pane->ReadFromDevice();
        WaitForJob();
        EXPECT_TRUE(pane->List()->isEnabled()) << c.row;
        EXPECT_FALSE(Value(pane, c.row).isEmpty());
    }
}

// Covers the length limit, a partly refused write, a resolved server name and the order of the
// writes.
TEST_F(IndexedFeaturePanesTest, EmailApplyWritesInAreaOrderAndRefusesALongText) {
    FeaturePanePresets::Email(device);
    auto* pane = Open<TlvDlgConfigureEmail>(kEmail);
    ASSERT_NE(nullptr, pane);
    EXPECT_EQ(QStringLiteral("10.0.0.10"), Value(pane, "Server IP Address"));
    EXPECT_EQ(QStringLiteral("unit-7@plant.example"), Value(pane, "FROM: E-mail Address"));
    // Row positions are checked exactly, so adding a row ahead of them changes these numbers.
    EXPECT_EQ(1, pane->RowOf("Server IP Address"));
    EXPECT_EQ(4, pane->RowOf("FROM: E-mail Address"));

    // 50 characters fail and 49 pass: the field holds 49 characters and its terminating zero.
    Edit(pane, "TO: E-mail Address", QString(50, QLatin1Char('a')));
    Apply(pane);
    EXPECT_EQ("Error with data in \"TO: E-mail Address\": too long. Nothing written to brain.", Status().toStdString());
    EXPECT_TRUE(Writes().empty());

    // A write the device takes only in part is a failure: the edits stay for another try.
    Edit(pane, "TO: E-mail Address", QString(49, QLatin1Char('a')));
    // Refuses writes from 0xF130006C, the subject field, so the device takes only part of the
    // apply.
    device.SetWriteRcode(0xF130006C, 0xF130006C + 49, devsim::kRcodeUnsupportedArea);
    Apply(pane);
    EXPECT_EQ("Error writing area: 0xFFFFFFF3", Status().toStdString());
    // The list stays enabled and the 49-character edit is still on its row for another Apply.
    EXPECT_TRUE(pane->List()->isEnabled());
    EXPECT_EQ(QString(49, QLatin1Char('a')), Value(pane, "TO: E-mail Address"));
    device.ClearRcodes();

    Edit(pane, "Server IP Address", "mail-relay");
    // The name is given to the resolver before Apply; the pane writes 0x0A000063, shown after the
    // read-back as 10.0.0.99.
    resolver.names["mail-relay"] = 0x0A000063;
    Apply(pane);
    ASSERT_TRUE(Status().startsWith(QLatin1String("E-mail area last written and read at "))) << Status().toStdString();
    // Six writes in address order; the TO field is the 50 bytes at 0xF1300008.
    EXPECT_EQ((std::vector<std::uint32_t>{0xF1300000, 0xF1300004, 0xF1300008, 0xF130003A, 0xF130006C, 0xF13000A0}),
              WriteAddresses());
    EXPECT_EQ(std::vector<std::uint32_t>{250}, clock.Sleeps());
    EXPECT_EQ(QStringLiteral("10.0.0.99"), Value(pane, "Server IP Address"));
    EXPECT_EQ(std::string(49, 'a'), device.GetText(0xF1300008, 50));
    EXPECT_EQ(30000u, device.GetQuadlet(0xF13000A0));
}

// Target names resolve inside the apply job; a name that does not resolve or a size that is not a
// number stops the apply before any write.
TEST_F(IndexedFeaturePanesTest, StreamingResolvesATargetInTheJobAndRefusesOneThatDoesNot) {
    FeaturePanePresets::Streaming(device);
    resolver.names["plc-3"] = 0x0A000021;
    auto* pane = Open<TlvDlgConfigureStreaming>(kStreaming);
    ASSERT_NE(nullptr, pane);
    EXPECT_EQ(QStringLiteral("0x F0D81000"), Value(pane, "Address of data to stream"));

    // Each case edits the size and target 3, then applies; an empty status marks the case expected
    // to succeed.
    struct Case {
        const char* size;
        const char* target;
        std::string status;
    } const cases[] = {
        {"256", "nowhere", "Error with data in \"Streaming Target #3\": does not resolve. Nothing written to brain."},
        {"12x", "plc-3", "Error with data in \"Size of data to stream\": not a number. Nothing written to brain."},
        {"4000", "plc-3", ""},  // the size is not checked against the configuration dialog's range
    };
    // The cases run in order on the same pane; the last succeeds, so the checks after the loop are
    // about its apply.
    for (const Case& c : cases) {
        Edit(pane, "Size of data to stream", c.size);
        Edit(pane, "Streaming Target #3", c.target);
        Apply(pane);
        if (!c.status.empty()) {
            EXPECT_EQ(c.status, Status().toStdString());
            EXPECT_TRUE(Writes().empty()) << c.target;
        }
    }
    ASSERT_TRUE(Status().startsWith(QLatin1String("Streaming area last written and read at "))) << Status().toStdString();
    std::vector<std::uint32_t> order = {0xF03FFFC4, 0xF03FFFC8, 0xF03FFFCC, 0xF03FFFD0, 0xF03FFFD4, 0xF03FFFD8};
    for (std::uint32_t k = 0; k < 8; ++k) order.push_back(0xF03FFFE0 + 4 * k);
    EXPECT_EQ(order, WriteAddresses());
    // Target #3 is the third of the eight: 0xF03FFFE0 + 4 * 2 = 0xF03FFFE8, holding plc-3's
    // 0x0A000021.
    EXPECT_EQ(0x0A000021u, device.GetQuadlet(0xF03FFFE8));
    // 4000 is written just as typed.
    EXPECT_EQ(4000u, device.GetQuadlet(0xF03FFFCC));
    EXPECT_EQ(QStringLiteral("10.0.0.33"), Value(pane, "Streaming Target #3"));
}

// --- SNMP -----------------------------------------------------------------------------------

TEST_F(IndexedFeaturePanesTest, SnmpRowsFollowTheAnswersAndWriteTheReadCommunitiesBack) {
    // With the preset set up by true, the first read leaves the COMMUNITY block out; after
    // ClearRcodes a new read shows it.
    FeaturePanePresets::Snmp(device, true);
    device.SetQuadlet(0xF03C030C, 2);  // a trap version outside the choices
    auto* pane = Open<TlvDlgConfigureSNMPAgent>(kSnmp);
    ASSERT_NE(nullptr, pane);
    ASSERT_TRUE(Status().startsWith(QLatin1String("SNMP area last read at "))) << Status().toStdString();
    EXPECT_EQ(-1, pane->RowOf("COMMUNITY"));
    EXPECT_EQ(-1, pane->RowOf("Community 0 - String"));
    // The HOST block follows Enable Cold Start Trap at once when the community block is left out.
    EXPECT_EQ(pane->RowOf("Enable Cold Start Trap") + 1, pane->RowOf("HOST"));
    // A value outside the choices is shown with its number, and the apply below writes 2 back.
    EXPECT_EQ(QStringLiteral("Out of range - 2"), Value(pane, "SNMP Trap Version"));
    EXPECT_EQ(QStringLiteral("traps"), Value(pane, "Host 0 - Community String"));  // in clear
    EXPECT_EQ(QStringLiteral("10.0.0.1"), Value(pane, "Host 0 - Host IP Address"));

    Edit(pane, "sysContact", "Night shift");
    Apply(pane);
    ASSERT_TRUE(Status().startsWith(QLatin1String("SNMP area last written and read at "))) << Status().toStdString();
    EXPECT_EQ("Night shift", device.GetText(0xF03C0040, 32));
    EXPECT_EQ(2u, device.GetQuadlet(0xF03C030C));
    // Community 1 is the slot at 0xF03C0068 + 32 and still holds private after the apply.
    EXPECT_EQ("private", device.GetText(0xF03C0068 + 32, 20));
    // Community strings go out as 20-byte fields holding what was read.
    const auto writes = Writes();
    int communities = 0;
    for (const auto& w : writes) {
        // Eight community slots 32 bytes apart from 0xF03C0068 up to 0xF03C0168; each write to one
        // must be exactly 20 bytes.
        if (w.address >= 0xF03C0068 && w.address < 0xF03C0168 && (w.address - 0xF03C0068) % 32 == 0) {
            ++communities;
            EXPECT_EQ(20u, w.length);
            EXPECT_EQ(20u, w.data.size());
        }
    }
    EXPECT_EQ(8, communities);
    const auto publicWrite = std::find_if(writes.begin(), writes.end(), [](const LoggedRequest& w) { return w.address == 0xF03C0068; });
    ASSERT_NE(writes.end(), publicWrite);
    // The first six bytes of community 0's write are the string read.
    EXPECT_EQ("public", std::string(publicWrite->data.begin(), publicWrite->data.begin() + 6));

    // All answered: the blocks appear after the read-back.
    device.ClearRcodes();
    pane->ReadFromDevice();
    WaitForJob();
    EXPECT_GE(pane->RowOf("COMMUNITY"), 0);
    EXPECT_EQ(QStringLiteral("private"), Value(pane, "Community 1 - String"));
    EXPECT_EQ(QStringLiteral("Yes"), Value(pane, "Community 1 - Write"));
}

// Community strings name their rows and are shown in clear, but Ctrl+C on a community or a host's
// community row puts the mask on the clipboard in place of the string.
TEST_F(IndexedFeaturePanesTest, SnmpCopyPutsTheMaskInPlaceOfACommunityString) {
    FeaturePanePresets::Snmp(device, false);
    auto* pane = Open<TlvDlgConfigureSNMPAgent>(kSnmp);
    ASSERT_NE(nullptr, pane);
    TlvHorizontalListControl* list = pane->List();
    // Copies a row by selecting it and pressing Ctrl+C on the list; the clipboard is set to a
    // known text first, so a copy that puts nothing there shows up.
    const auto copy = [&](const char* caption) {
        const int row = pane->RowOf(caption);
        EXPECT_GE(row, 0) << caption;
        QApplication::clipboard()->setText(QStringLiteral("before"));
        list->setFocus();
        list->selectRow(row);
        QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier);
        return QApplication::clipboard()->text();
    };
    // The expected clipboard text: columns 0 and 1 as shown, then the given value, joined by "  |
    // ".
    const auto rowWith = [&](const char* caption, const char* value) {
        const int row = pane->RowOf(caption);
        return list->GetItemText(row, 0) + QStringLiteral("  |  ") + list->GetItemText(row, 1) + QStringLiteral("  |  ") +
               QString::fromLatin1(value);
    };
    EXPECT_EQ(QStringLiteral("private"), Value(pane, "Community 1 - String"));
    // Shown in clear, but the copy puts eight stars in place of the string.
    EXPECT_EQ(rowWith("Community 1 - String", "********"), copy("Community 1 - String"));
    EXPECT_EQ(QStringLiteral("traps"), Value(pane, "Host 0 - Community String"));
    EXPECT_EQ(rowWith("Host 0 - Community String", "********"), copy("Host 0 - Community String"));
    // The rows around them copy as shown.
    EXPECT_EQ(rowWith("Host 0 - Host IP Address", "10.0.0.1"), copy("Host 0 - Host IP Address"));
}

// --- question lists ---------------------------------------------------------------------------

TEST(IndexedQuestions, NumberListsOfTheQuestions) {
    // Each case gives the modified and used flag of each question and the two lists expected from
    // them.
    struct Case {
        std::vector<bool> modified, used;
        std::string unusedList, notConsecutiveList;
    } const cases[] = {
        {{0, 0, 0, 1, 0, 0, 0, 1}, {1, 1, 0, 0, 0, 0, 0, 0}, "(3, 7", ""},
        {{0, 0, 0, 0, 0, 1}, {1, 0, 1, 0, 0, 0}, "(5", "(2"},
        {{1, 1, 0}, {1, 1, 1}, "", ""},
        {{0, 0, 0, 0}, {0, 1, 0, 1}, "", "(1, 3"},
    };
    for (const Case& c : cases) {
        // ModifiedButUnused picks numbers that are modified but not used: case 1 gives 3 and 7.
        // The list opens with a parenthesis, leaves the closing one to the message, and is empty
        // when nothing is picked.
        EXPECT_EQ(c.unusedList, feature::QuestionNumberList(feature::ModifiedButUnused(c.modified, c.used)));
        // UsedAfterFirstUnused picks used numbers after the first unused one: in {1, 0, 1, 0, 0,
        // 0} the first unused is 1, so 2 is picked; in {0, 1, 0, 1} it is 0, so 1 and 3.
        EXPECT_EQ(c.notConsecutiveList, feature::QuestionNumberList(feature::UsedAfterFirstUnused(c.used)));
    }
    // QuestionWithList puts the list at %s, and the ) in the format closes it.
    EXPECT_EQ("The following Alarm Events have been modified but not marked as used.\n\n(3, 7)\n\nAre you sure?",
              feature::QuestionWithList(
                  "The following Alarm Events have been modified but not marked as used.\n\n%s)\n\nAre you sure?",
                  "(3, 7"));
}

}  // namespace
