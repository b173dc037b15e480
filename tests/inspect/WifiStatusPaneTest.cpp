// The wireless LAN status pane: the signal bars by the thresholds, the rows as the device
// answers them, and its kept connection against the simulator (one TCP connection for many
// reads, a device change, a device that stops answering, a restarted device, a refused device).

#include <QTimer>

#include "controls/TlvHorizontalListControl.h"
#include "framework/util/OptionSwitches.h"
#include "inspect/FeaturePanesRegistration.h"
#include "inspect/TlvDlgInspectMemMap.h"
#include "inspect/TlvDlgInspectNokiaTerminalSimSecurity.h"
#include "inspect/TlvDlgInspectWifiStatus.h"
#include "inspect/engine/WifiSignalQuality.h"
#include "memmap/client/DeviceErrorText.h"
#include "sim/WirelessStatusArea.h"
#include "support/EventLoopWait.h"
#include "tests/inspect/FakeInspectHost.h"
#include "tests/inspect/InspectTestSupport.h"

namespace {

using inspecttest::FakeHost;
using wifi_status::BarColour;

// Thresholds the pane uses when no options are set, from the lowest bar to the highest.
constexpr std::array<std::int32_t, 5> kDefaults{10, 20, 30, 40, 50};
// Thresholds the tests place in the options.
constexpr std::array<std::int32_t, 5> kOptions{5, 15, 25, 35, 45};

TEST(WifiSignalQuality, BarsAndWordsByThresholds) {
    constexpr BarColour G = BarColour::Green, Y = BarColour::Yellow, R = BarColour::Red, N = BarColour::Grey;
    struct Case {
        std::uint32_t snr;
        std::array<std::int32_t, 5> thresholds;
        std::array<BarColour, 5> bars;
        const char* text;
    };
    // One bar lights for each threshold at or below the SNR, so 30 dB with the defaults lights 10,
    // 20 and 30. The count gives the colour and the word: none is Bad, one red bar is Poor, two
    // yellow bars are Fair, three or four green bars are Good, and five green bars are Excellent.
    const Case cases[] = {
        {30, kDefaults, {G, G, G, N, N}, "Signal Quality:  Good  (30 dB)"},
        {9, kDefaults, {N, N, N, N, N}, "Signal Quality:  Bad  (9 dB)"},
        {50, kDefaults, {G, G, G, G, G}, "Signal Quality:  Excellent  (50 dB)"},
        {40, kDefaults, {G, G, G, G, N}, "Signal Quality:  Good  (40 dB)"},
        {20, kDefaults, {Y, Y, N, N, N}, "Signal Quality:  Fair  (20 dB)"},
        {10, kDefaults, {R, N, N, N, N}, "Signal Quality:  Poor  (10 dB)"},
        {45, kOptions, {G, G, G, G, G}, "Signal Quality:  Excellent  (45 dB)"},
        {25, kOptions, {G, G, G, N, N}, "Signal Quality:  Good  (25 dB)"},
        {5, kOptions, {R, N, N, N, N}, "Signal Quality:  Poor  (5 dB)"},
        {4, kOptions, {N, N, N, N, N}, "Signal Quality:  Bad  (4 dB)"},
    };
    for (const Case& c : cases) {
        const auto bars = wifi_status::SignalBarsOf(c.snr, c.thresholds);
        EXPECT_EQ(c.bars, bars.bars) << c.snr;
        EXPECT_EQ(c.text, bars.text);
    }
    // Labels read as greater than or equal.
    EXPECT_EQ(">= 45", wifi_status::ThresholdLabel(45));
}

// The simulator answers a default wireless status. The pane is only made in Open, so a test can
// change the status or the options first.
class WifiStatusPaneTest : public inspecttest::InspectFixture {
protected:
    void SetUp() override {
        InspectFixture::SetUp();
        ASSERT_TRUE(device.Start()) << device.ErrorText();
        status.ApplyTo(device);
        host = std::make_unique<FakeHost>(App());
        host->connection = std::make_shared<TlvEthernetConnection>("sim", 1000, "127.0.0.1", device.TcpPort());
    }
    void TearDown() override {
        delete pane.data();
        host.reset();
        InspectFixture::TearDown();
    }
    void Open() {
        pane = new TlvDlgInspectWifiStatus(App(), host.get(), host.get(), 1);
        pane->resize(650, 600);
        host->show();
        pane->show();
        pane->Timer()->stop();  // the tests tick themselves
        EXPECT_EVENTUALLY(!host->IsDeviceJobRunning(), 10000);  // the read on showing
    }
    void Tick() {
        // Runs a timer tick by hand and waits for its reads.
        pane->OnTick();
        EXPECT_EVENTUALLY(!host->IsDeviceJobRunning(), 10000);
    }
    // Column 2 of the captioned row holds the value.
    QString Value(const std::string& caption) const { return pane->List()->GetItemText(pane->RowOf(caption), 2); }
    std::vector<BarColour> Bars() const {
        std::vector<BarColour> bars;
        for (int k = 0; k < 5; ++k) bars.push_back(pane->BarColour(k));
        return bars;
    }

    devsim::DeviceSimulator device;
    devsim::WirelessStatus status;
    std::unique_ptr<FakeHost> host;
    QPointer<TlvDlgInspectWifiStatus> pane;
};

TEST_F(WifiStatusPaneTest, RowsShowTheAnsweredStatus) {
    status.frequencyMhz = 2412;
    status.ApplyTo(device);
    Open();
    // The 34 rows and the threshold labels exist before any tick.
    EXPECT_EQ(34, pane->List()->rowCount());
    EXPECT_EQ(QStringLiteral(">= 10"), pane->ThresholdText(0));
    EXPECT_EQ(QStringLiteral(">= 50"), pane->ThresholdText(4));
    // The rows fill from the tick's answer; the default 35 dB lights three bars, Good.
    Tick();
    EXPECT_EQ(QStringLiteral("1 / 2412"), Value("Channel / Frequency"));
    EXPECT_EQ(QStringLiteral("WPA2 (AES)"), Value("Encryption Type"));
    EXPECT_EQ(QStringLiteral("02-00-00-01-02-03"), Value("MAC Address"));
    EXPECT_EQ(QStringLiteral("00-1B-2C-3D-4E-5F"), Value("BSSID"));
    EXPECT_EQ(QStringLiteral("192.168.1.10"), Value("IP Address"));
    EXPECT_EQ(QStringLiteral("PlantFloor"), Value("Network Name (SSID)"));
    EXPECT_EQ(QStringLiteral("-55"), Value("Signal Level (dBm)"));
    EXPECT_EQ(QStringLiteral("3400000"), Value("Total Bytes Received"));
    // Column 0 holds the row's address in grouped form.
    EXPECT_EQ(QStringLiteral("0xFFFF F700 3034"), pane->List()->GetItemText(pane->RowOf("Channel / Frequency"), 0));
    EXPECT_EQ(QStringLiteral("Connection Status:  Connected"), pane->StateText());
    EXPECT_EQ(QStringLiteral("Signal Quality:  Good  (35 dB)"), pane->QualityText());
    EXPECT_TRUE(host->status.startsWith(QLatin1String("Wireless LAN Status area last read at ")));

    // Changed between ticks.
    for (const std::uint32_t state : {0u, 8u}) {
        status.state = state;
        status.frequencyMhz = 5180;
        status.snrDb = 9;
        status.ApplyTo(device);
        Tick();
        EXPECT_EQ(QStringLiteral("Disconnected"), Value("State"));
        EXPECT_EQ(QStringLiteral("36 / 5180"), Value("Channel / Frequency"));
        EXPECT_EQ(QStringLiteral("Connection Status:  Disconnected"), pane->StateText());
        EXPECT_EQ(QStringLiteral("Signal Quality:  Bad  (9 dB)"), pane->QualityText());
    }
}

TEST_F(WifiStatusPaneTest, ThresholdsOfTheOptionsFile) {
    App().Options().signalQuality = kOptions;
    status.snrDb = 25;
    status.ApplyTo(device);
    Open();
    EXPECT_EQ(QStringLiteral(">= 5"), pane->ThresholdText(0));
    EXPECT_EQ(QStringLiteral(">= 45"), pane->ThresholdText(4));
    // 25 dB reaches the option thresholds 5, 15 and 25, giving three green bars.
    Tick();
    EXPECT_EQ((std::vector<BarColour>{BarColour::Green, BarColour::Green, BarColour::Green, BarColour::Grey,
                                      BarColour::Grey}),
              Bars());
}

TEST_F(WifiStatusPaneTest, KeepsOneConnectionAndReadsTwoBlocksPerTick) {
    Open();
    Tick();
    device.ClearLog();
    // After the first tick, nine more make 18 requests on the one connection accepted at the
    // start: two reads per tick.
    for (int k = 0; k < 9; ++k) Tick();
    EXPECT_EQ(1u, device.AcceptedConnections());
    EXPECT_EQ(18u, device.RequestCount());
    EXPECT_TRUE(pane->IsConnected());

    // Another device: the connection closes and the next tick connects there.
    devsim::DeviceSimulator other;
    ASSERT_TRUE(other.Start());
    status.snrDb = 50;
    status.ApplyTo(other);
    // A new connection object for another device: the next tick reads from there.
    host->connection = std::make_shared<TlvEthernetConnection>("other", 1000, "127.0.0.1", other.TcpPort());
    Tick();
    EXPECT_EQ(QStringLiteral("Signal Quality:  Excellent  (50 dB)"), pane->QualityText());
    EXPECT_EQ(1u, other.AcceptedConnections());
    // The first device's connection gets closed.
    EXPECT_EVENTUALLY(device.OpenConnections() == std::size_t{0}, 5000);
    // An equal connection is the same device.
    host->connection = std::make_shared<TlvEthernetConnection>("other", 1000, "127.0.0.1", other.TcpPort());
    Tick();
    EXPECT_EQ(1u, other.AcceptedConnections());
    delete pane.data();
    // Deleting the pane closes its connection.
    EXPECT_EVENTUALLY(other.OpenConnections() == std::size_t{0}, 5000);
}

TEST_F(WifiStatusPaneTest, ADeviceThatStopsAnsweringIsClearedAndRetriedEachTick) {
    Open();
    Tick();
    ASSERT_EQ(QStringLiteral("Connected"), Value("State"));
    // From here on the device answers nothing.
    device.StopAnsweringAfter(0);
    Tick();
    EXPECT_FALSE(pane->IsConnected());
    EXPECT_FALSE(pane->List()->isEnabled());
    // A failed read blanks the rows and the bars, and leaves the texts with their captions only.
    EXPECT_EQ(QString(), Value("State"));
    EXPECT_EQ(std::vector<BarColour>(5, BarColour::Grey), Bars());
    EXPECT_EQ(QStringLiteral("Connection Status:"), pane->StateText());
    EXPECT_EQ(QStringLiteral("Signal Quality:"), pane->QualityText());
    EXPECT_TRUE(host->status.startsWith(QLatin1String("Error reading area: "))) << host->status.toStdString();

    // Each tick tries again on a new connection.
    device.Stop();
    // The status changes on the tick itself, before the job runs.
    pane->OnTick();
    EXPECT_EQ(QStringLiteral("Connecting to sim..."), host->status);
    EXPECT_EVENTUALLY(!host->IsDeviceJobRunning(), 10000);
    EXPECT_TRUE(host->status.startsWith(QLatin1String("Error: Could not connect to sim - "))) << host->status.toStdString();
    EXPECT_FALSE(pane->IsConnected());
}

TEST_F(WifiStatusPaneTest, AReconnectionLeavesThePowerUpFlagAlone) {
    constexpr std::uint32_t kPowerUpFlag = 0xF0300004;
    Open();
    Tick();
    // The device restarts: the connection goes and the flag is set.
    device.SetQuadlet(kPowerUpFlag, 1);
    device.CloseAllConnections();
    Tick();
    // The tick that meets the closed connection leaves the pane disconnected, and the next tick
    // connects again.
    EXPECT_FALSE(pane->IsConnected());
    Tick();
    EXPECT_TRUE(pane->IsConnected());
    EXPECT_EQ(QStringLiteral("Connected"), Value("State"));
    // Reconnecting neither clears the flag nor shows a message.
    EXPECT_EQ(1u, device.GetQuadlet(kPowerUpFlag));
    EXPECT_TRUE(ShownTexts().empty());
}

TEST_F(WifiStatusPaneTest, NoDeviceDoesNothing) {
    Open();
    device.ClearLog();
    const QString shown = host->status;
    // Without a connection, a tick sends nothing and changes neither the status nor the rows.
    host->connection = nullptr;
    Tick();
    EXPECT_EQ(0u, device.RequestCount());
    EXPECT_EQ(shown, host->status);
    EXPECT_EQ(QStringLiteral("Connected"), Value("State"));  // the last display stays
}

TEST_F(WifiStatusPaneTest, ARefusedDeviceWarnsOnceUnderTheTicks) {
    device.SetQuadlet(0xF0300020, 0x101);  // the newer controller family
    Open();
    // Ten ticks against a refused device show the warning box only once; the status keeps the
    // refusal text and the bars stay grey.
    for (int k = 0; k < 10; ++k) Tick();
    const auto texts = ShownTexts();
    EXPECT_EQ(1, std::count(texts.begin(), texts.end(), ZantisWarningText()));
    std::string refused;
    FormatDeviceErrorText(kMemMapZantisDevice, &refused);
    EXPECT_EQ("Error: Could not connect to sim - " + refused, host->status.toStdString());
    EXPECT_EQ(std::vector<BarColour>(5, BarColour::Grey), Bars());
}

TEST_F(WifiStatusPaneTest, TheWindowOpensTheWirelessAndSimPanes) {
    RegisterFeaturePanes(App());
    UseEthernet("sim", "127.0.0.1", device.TcpPort(), 1000);
    QPointer<TlvDlgInspectMemMap> window = OpenWindow(false);
    // Command that opens the wireless LAN status pane.
    window->OnCommand(41376);
    EXPECT_EVENTUALLY(!window->IsDeviceJobRunning(), 10000);
    EXPECT_NE(nullptr, dynamic_cast<TlvDlgInspectWifiStatus*>(window->CurrentPane()));
    EXPECT_EQ(QStringLiteral("Wireless LAN Status"), PaneCaption(window));
    // Command that opens the SIM security pane.
    window->OnCommand(41352);
    EXPECT_NE(nullptr, dynamic_cast<TlvDlgInspectNokiaTerminalSimSecurity*>(window->CurrentPane()));
    EXPECT_EQ(QStringLiteral("M2M Nokia Terminal SIM Security"), PaneCaption(window));
    // The switch back completes later, so the check waits for it.
    window->ShowWirelessLanStatus();
    EXPECT_EVENTUALLY(dynamic_cast<TlvDlgInspectWifiStatus*>(window->CurrentPane()) != nullptr,
                      5000);
    EXPECT_EVENTUALLY(!window->IsDeviceJobRunning(), 10000);
    // The first pane's connection went with it.
    EXPECT_EVENTUALLY(device.OpenConnections() == std::size_t{1}, 5000);
    delete window.data();
}

}  // namespace
