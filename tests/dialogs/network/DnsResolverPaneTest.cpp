// The DNS resolver pane: rows by the answered settings, and Apply in two jobs around the restart
// prompt (store to flash, then restart or read back), with the command results checked.

#include <QPushButton>
#include <atomic>

#include "app/TlvDlgRestartPrompt.h"
#include "dialogs/network/TlvDlgConfigureDNSResolver.h"
#include "sim/DeviceCommandBehaviour.h"
#include "sim/RebootBehaviour.h"
#include "tests/dialogs/network/NetworkPageFixture.h"

namespace {

using networktest::NetworkPageFixture;
using networktest::NetworkServiceAreas;
using Page = TlvDlgConfigureDNSResolver;

constexpr std::uint32_t kCommandWord = devsim::DeviceCommandBehaviour::kCommandWord;

class DnsResolverPaneTest : public NetworkPageFixture {
protected:
    Page* OpenDnsPane() {
        NetworkServiceAreas::Dns preset;
        preset.refuseRetries = true;
        NetworkServiceAreas::ApplyDns(device, preset);
        return OpenPane<Page>(41380);
    }
    // Applies and waits for the prompt (or the end of a failed first job).
    void ApplyUntilPrompt(Page* page) {
        page->OnApply();
        WaitForJob();
    }
    void Answer(Page* page, int button) {
        ASSERT_NE(nullptr, page->Prompt());
        static_cast<QPushButton*>(FindControl(page->Prompt(), button))->click();
        WaitForJob();
    }
    // The position of the first logged write to the address (-1: none).
    std::ptrdiff_t WriteIndex(std::uint32_t address, std::uint32_t value) const {
        const auto log = device.Log();
        for (std::size_t i = 0; i < log.size(); ++i)
            if (log[i].kind == devsim::RequestKind::Write && log[i].address == address && Quadlet(log[i]) == value)
                return static_cast<std::ptrdiff_t>(i);
        return -1;
    }
};

TEST_F(DnsResolverPaneTest, RowsFollowWhatTheDeviceAnswered) {
    Page* page = OpenDnsPane();
    ASSERT_NE(nullptr, page);
    EXPECT_TRUE(Status().startsWith(QLatin1String("DNS Resolver area last read at "))) << Status().toStdString();
    EXPECT_EQ((std::vector<std::string>{"Timeout", "DNS Address Servers In Use", "DNS Address Server #0",
                                        "DNS Address Server #1"}),
              Captions(page));
    EXPECT_EQ(QStringLiteral("5"), Value(page, "Timeout"));
    EXPECT_EQ(QStringLiteral("10.0.0.1"), Value(page, "DNS Address Server #0"));
    EXPECT_EQ(QStringLiteral("192.0.2.53"), Value(page, "DNS Address Server #1"));
    const int first = page->RowOf("DNS Address Server #0");
    EXPECT_EQ(QStringLiteral("0xFFFF F810 0300"), page->List()->GetItemText(first, 0));
    EXPECT_EQ(QStringLiteral("0xFFFF F810 0304"), page->List()->GetItemText(first + 1, 0));
    EXPECT_EQ(static_cast<int>(feature::EditKind::Ip), page->List()->GetRowEditKind(first));
    auto* refresh = static_cast<QPushButton*>(FindControl(page, Page::kRefreshId));
    EXPECT_TRUE(refresh->isDefault());
}

TEST_F(DnsResolverPaneTest, ApplyStoresAsksAndRestarts) {
    std::atomic<std::uint32_t> now{1000};
    devsim::RebootBehaviour reboot(device, [&now] { return now.load(); }, 60000);
    reboot.Install();
    devsim::DeviceCommandBehaviour commands(device, &reboot);
    Page* page = OpenDnsPane();
    ASSERT_NE(nullptr, page);
    device.ClearLog();
    Edit(page, "DNS Address Server #1", QStringLiteral("0.0.0.0"));
    ApplyUntilPrompt(page);
    ASSERT_NE(nullptr, page->Prompt());
    EXPECT_EQ(Qt::WindowModal, page->Prompt()->windowModality());
    EXPECT_EQ(std::vector<std::uint32_t>{3}, commands.Commands());
    // The write went out before the store: the second server into the second slot, as 0.
    const auto slotWrite = WriteIndex(NetworkServiceAreas::kDnsSlotWrite[1], 0);
    ASSERT_GE(slotWrite, 0);
    EXPECT_LT(slotWrite, WriteIndex(kCommandWord, 3));
    // While the question is open the page is busy: no refresh, the auto-refresh waits.
    EXPECT_TRUE(page->HasPendingEdits());
    const std::size_t requests = device.RequestCount();
    page->ReadFromDevice();
    EXPECT_FALSE(window->IsDeviceJobRunning());
    EXPECT_EQ(requests, device.RequestCount());

    Answer(page, TlvDlgRestartPrompt::kRestart);
    EXPECT_EQ((std::vector<std::uint32_t>{3, 5}), commands.Commands());
    EXPECT_EQ(1, reboot.Restarts());
    EXPECT_TRUE(Status().startsWith(QLatin1String("DNS Resolver area last written at "))) << Status().toStdString();
    EXPECT_EQ(QStringLiteral("0.0.0.0"), Value(page, "DNS Address Server #1"));  // as typed, no read-back
    EXPECT_FALSE(page->HasPendingEdits());

    page->ReadFromDevice();  // the unit is still restarting
    WaitForJob();
    EXPECT_TRUE(Status().startsWith(QLatin1String("Error reading area: "))) << Status().toStdString();
}

// The servers in use need not be what the interfaces are set to: here both present slots hold
// servers of their own, unlike the list the pane shows.
class DnsResolverOwnSlotsTest : public DnsResolverPaneTest {
protected:
    static constexpr std::uint32_t kSlot0 = 0xCB007109;  // 203.0.113.9
    static constexpr std::uint32_t kSlot1 = 0xC6336407;  // 198.51.100.7
    Page* OpenWithOwnSlots() {
        Page* page = OpenDnsPane();
        if (!page) return nullptr;
        device.SetQuadlet(NetworkServiceAreas::kDnsSlotRead[0], kSlot0);
        device.SetQuadlet(NetworkServiceAreas::kDnsSlotRead[1], kSlot1);
        page->ReadFromDevice();
        WaitForJob();
        device.ClearLog();
        return page;
    }
    std::vector<std::uint32_t> WrittenAddresses() const {
        std::vector<std::uint32_t> at;
        for (const auto& r : device.Log())
            if (r.kind == devsim::RequestKind::Write) at.push_back(r.address);
        return at;
    }
};

TEST_F(DnsResolverOwnSlotsTest, ApplyWithNothingChangedWritesStoresAndAsksNothing) {
    devsim::DeviceCommandBehaviour commands(device);
    Page* page = OpenWithOwnSlots();
    ASSERT_NE(nullptr, page);
    const QString status = Status();
    ApplyUntilPrompt(page);
    EXPECT_EQ(nullptr, page->Prompt());
    EXPECT_TRUE(commands.Commands().empty());
    EXPECT_TRUE(WrittenAddresses().empty());
    EXPECT_EQ(kSlot1, device.GetQuadlet(NetworkServiceAreas::kDnsSlotWrite[1]));
    EXPECT_FALSE(page->HasPendingEdits());
    EXPECT_EQ(status, Status());
}

// Another row changed: the entries left alone put back their slots as read, and the list still
// shows the servers in use.
TEST_F(DnsResolverOwnSlotsTest, EntriesLeftAloneKeepTheirInterfacesOwnServers) {
    devsim::DeviceCommandBehaviour commands(device);
    Page* page = OpenWithOwnSlots();
    ASSERT_NE(nullptr, page);
    Edit(page, "Timeout", QStringLiteral("8"));
    ApplyUntilPrompt(page);
    ASSERT_NE(nullptr, page->Prompt());
    EXPECT_EQ(std::vector<std::uint32_t>{3}, commands.Commands());
    EXPECT_EQ(8u, device.GetQuadlet(NetworkServiceAreas::kDnsTimeout));
    EXPECT_GE(WriteIndex(NetworkServiceAreas::kDnsSlotWrite[0], kSlot0), 0);
    EXPECT_EQ(-1, WriteIndex(NetworkServiceAreas::kDnsSlotWrite[0], 0x0A000001));
    EXPECT_EQ(kSlot1, device.GetQuadlet(NetworkServiceAreas::kDnsSlotWrite[1]));
    EXPECT_EQ(QStringLiteral("10.0.0.1"), Value(page, "DNS Address Server #0"));
    EXPECT_EQ(QStringLiteral("192.0.2.53"), Value(page, "DNS Address Server #1"));
    Answer(page, TlvDlgRestartPrompt::kCancel);
}

// A write with no read-back after it (Restart) leaves the page knowing what the slots now hold:
// the next Apply keeps the entry written before instead of putting back the slot as first read.
TEST_F(DnsResolverOwnSlotsTest, ASecondApplyKeepsWhatTheFirstWrote) {
    devsim::DeviceCommandBehaviour commands(device);
    Page* page = OpenWithOwnSlots();
    ASSERT_NE(nullptr, page);
    Edit(page, "DNS Address Server #0", QStringLiteral("10.9.9.9"));
    ApplyUntilPrompt(page);
    Answer(page, TlvDlgRestartPrompt::kRestart);
    EXPECT_EQ(0x0A090909u, device.GetQuadlet(NetworkServiceAreas::kDnsSlotWrite[0]));
    device.ClearLog();
    Edit(page, "Timeout", QStringLiteral("7"));
    ApplyUntilPrompt(page);
    ASSERT_NE(nullptr, page->Prompt());
    EXPECT_GE(WriteIndex(NetworkServiceAreas::kDnsSlotWrite[0], 0x0A090909), 0);
    EXPECT_EQ(0x0A090909u, device.GetQuadlet(NetworkServiceAreas::kDnsSlotWrite[0]));
    EXPECT_EQ(kSlot1, device.GetQuadlet(NetworkServiceAreas::kDnsSlotWrite[1]));
    Answer(page, TlvDlgRestartPrompt::kCancel);
}

// A server row takes an address only: a name is refused before anything is sent, and stays.
TEST_F(DnsResolverPaneTest, ANameInAServerRowIsRefusedAndNothingSent) {
    devsim::DeviceCommandBehaviour commands(device);
    Page* page = OpenDnsPane();
    ASSERT_NE(nullptr, page);
    device.ClearLog();
    Edit(page, "DNS Address Server #1", QStringLiteral("dns.plant"));
    ApplyUntilPrompt(page);
    EXPECT_EQ(nullptr, page->Prompt());
    EXPECT_EQ("Error with data in \"DNS Address Server #1\": does not resolve. Nothing written to brain.",
              Status().toStdString());
    EXPECT_EQ(0u, device.RequestCount());
    EXPECT_TRUE(commands.Commands().empty());
    EXPECT_EQ(QStringLiteral("dns.plant"), Value(page, "DNS Address Server #1"));
}

TEST_F(DnsResolverPaneTest, CancelInThePromptReadsBack) {
    devsim::DeviceCommandBehaviour commands(device);
    Page* page = OpenDnsPane();
    ASSERT_NE(nullptr, page);
    device.ClearLog();
    Edit(page, "Timeout", QStringLiteral("9"));
    ApplyUntilPrompt(page);
    Answer(page, TlvDlgRestartPrompt::kCancel);
    EXPECT_EQ(std::vector<std::uint32_t>{3}, commands.Commands());
    EXPECT_TRUE(Status().startsWith(QLatin1String("DNS Resolver area last written and read at ")))
        << Status().toStdString();
    EXPECT_EQ(9u, device.GetQuadlet(NetworkServiceAreas::kDnsTimeout));
    // Retries have no row: written with what the read left (the area's 1), refused by the unit.
    ASSERT_GE(WriteIndex(NetworkServiceAreas::kDnsRetries, 1), 0);
    EXPECT_EQ(-1, page->RowOf("Retries"));
    EXPECT_EQ(QStringLiteral("9"), Value(page, "Timeout"));
    EXPECT_GT(device.Log().back().address, kCommandWord);  // the read-back came after the store
}

TEST_F(DnsResolverPaneTest, AFailedStoreEndsWithItsErrorAndNoPrompt) {
    devsim::DeviceCommandBehaviour commands(device);
    Page* page = OpenDnsPane();
    ASSERT_NE(nullptr, page);
    device.SetWriteRcode(kCommandWord, kCommandWord + 3, 7);
    Edit(page, "Timeout", QStringLiteral("4"));
    ApplyUntilPrompt(page);
    EXPECT_EQ(nullptr, page->Prompt());
    EXPECT_EQ("Error storing configuration to flash: " + feature::ErrorText(0xE007), Status().toStdString());
    EXPECT_EQ(4u, device.GetQuadlet(NetworkServiceAreas::kDnsTimeout));
    EXPECT_TRUE(page->List()->isEnabled());
    // The edit stays, so Apply tries the store again once the unit takes it.
    EXPECT_TRUE(page->HasPendingEdits());
    device.SetWriteRcode(kCommandWord, kCommandWord + 3, 0);
    ApplyUntilPrompt(page);
    ASSERT_NE(nullptr, page->Prompt());
    EXPECT_EQ(std::vector<std::uint32_t>{3}, commands.Commands());
    Answer(page, TlvDlgRestartPrompt::kCancel);
}

// The window refuses the second job (its device box names another device, not yet in use): the
// status is the window's own refusal, neither a failed read-back nor a restart, and no command
// beyond the store went out.
TEST_F(DnsResolverPaneTest, ASecondJobTheWindowRefusesClaimsNothing) {
    devsim::DeviceCommandBehaviour commands(device);
    Page* page = OpenDnsPane();
    ASSERT_NE(nullptr, page);
    for (const int answer : {TlvDlgRestartPrompt::kRestart, TlvDlgRestartPrompt::kCancel}) {
        SCOPED_TRACE(answer);
        Edit(page, "Timeout", QString::number(6 + answer));
        ApplyUntilPrompt(page);
        inspecttest::TypeIntoDeviceBox(window, QStringLiteral("other"));
        const std::size_t requests = device.RequestCount();
        const std::vector<std::uint32_t> stored = commands.Commands();
        ASSERT_FALSE(stored.empty());
        EXPECT_EQ(3u, stored.back());
        Answer(page, answer);
        EXPECT_EQ(TlvDlgInspectMemMap::kBoxNotInUseText, Status().toStdString());
        EXPECT_EQ(requests, device.RequestCount());
        EXPECT_EQ(stored, commands.Commands());
        EXPECT_FALSE(page->HasPendingEdits());
        // Back to the device in use for the next answer.
        inspecttest::TypeIntoDeviceBox(window, QString::fromStdString(window->GetDeviceConnection()->GetName()));
    }
}

}  // namespace
