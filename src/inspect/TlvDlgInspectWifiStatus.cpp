/*
 * Shows the wireless status area read-only and refreshes it on a timer, with five signal bars and
 * two headline labels beside the list. On each tick, ReadFromDevice runs a job on a kept device
 * client that stays open between ticks. The job reads into a cloned work; on success, OnTickDone
 * adopts the clone and repaints the list, bars and labels, and on failure it greys them.
 * m_remembered and m_connected carry the connection across ticks: a changed device connection
 * closes the kept client and forces a new open. Refresh and Apply are hidden, the timer starts in
 * OnInitDialog and stops in the destructor.
 */
#include "inspect/TlvDlgInspectWifiStatus.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

#include "app/DialogServices.h"
#include "controls/ControlIds.h"
#include "controls/TlvHorizontalListControl.h"
#include "inspect/DeviceOperationStarter.h"
#include "memmap/areas/CMM_WiFiConfig.h"
#include "memmap/areas/CMM_WiFiStatus.h"

const DialogDefinition TlvDlgInspectWifiStatus::kSpec{9351, 9351, "Wireless LAN Status", nullptr, {}, 0, false};

namespace {

using wifi_status::BarColour;

// A tick's trip: the code and opened flag of every trip, whether the status was read, and the
// status line's text for a trip that reached the requests.
struct StatusTick : DeviceOperationResult {
    // Set only when the read succeeded; OnTickDone takes it as the new connected state, so after a
    // failed read the next tick opens the connection again.
    bool connected = false;
    // Holds the completion text or a read-error message; the completion handler replaces it with a
    // connect error when the open itself failed.
    std::string text;
};

constexpr const char* kStatePlain = "Connection Status:";
constexpr const char* kQualityPlain = "Signal Quality:";

// One signal bar: a framed rectangle filled with its colour.
class SignalBar final : public QWidget {
public:
    // The width is fixed at 16 pixels and the caller picks the height.
    SignalBar(int height, QWidget* parent) : QWidget(parent) { setFixedSize(16, height); }
    void SetColour(BarColour colour) {
        m_colour = colour;
        update();
    }

protected:
    // kFill is indexed by the enum's numeric value, so its four entries follow BarColour's order.
    void paintEvent(QPaintEvent*) override {
        static const QColor kFill[] = {QColor(0, 176, 0), QColor(232, 208, 0), QColor(216, 0, 0), QColor(168, 168, 168)};
        QPainter painter(this);
        painter.setPen(QColor(64, 64, 64));
        painter.setBrush(kFill[static_cast<int>(m_colour)]);
        // Shrinking the rectangle by one pixel keeps the pen's right and bottom edges inside the
        // widget.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }

private:
    BarColour m_colour = BarColour::Grey;
};

// A display-only codec: EditKind::None and a parse that always fails with kOutOfRange, so no edit
// made through these rows can change the area.
template <class T>
feature::Codec<T> Shown(std::function<std::string(const T&)> format) {
    feature::Codec<T> codec;
    codec.kind = feature::EditKind::None;
    codec.format = std::move(format);
    codec.parse = [](const std::string&, T&, std::string& reason) {
        reason = feature::kOutOfRange;
        return false;
    };
    return codec;
}

feature::FeatureRowTable WifiStatusRows() {
    using namespace feature;
    using W = CMM_WiFiStatus;
    // Accessor for element k of the area's figures array, with k captured by value for each row.
    const auto figure = [](int k) { return [k](W& w) -> MMValue<std::int32_t>& { return w.figures[static_cast<std::size_t>(k)]; }; };
    const auto caption = [](int k) { return std::string("    ") + W::kFigureLabels[k]; };
    // Shows the raw word as unsigned: an int32 of -1 appears as 4294967295.
    const auto unsignedFigure = Shown<std::int32_t>([](const std::int32_t& v) { return std::to_string(static_cast<std::uint32_t>(v)); });
    const auto hardware = Shown<std::array<std::uint8_t, 6>>(&W::HardwareAddressText);
    // Every row is listed whatever the device answered and is read-only; unanswered values are
    // blanked afterwards in ShowStatusValues.
    const auto options = Always().ReadOnly();

    FeatureRowTable rows;
    rows.Heading("WIRELESS ETHERNET INTERFACE")
        .Value<W>("    IP Address", &W::ipAddress, Ipv4(), options)
        .Value<W>("    Subnet Mask", &W::subnetMask, Ipv4(), options)
        .Value<W>("    MAC Address", &W::macAddress, hardware, options)
        .Blank()
        .Heading("WIRELESS LAN")
        .Value<W>("    State", &W::state, Shown<std::uint32_t>([](const std::uint32_t& v) { return W::StateText(v); }),
                  options)
        .Value<W>(caption(W::kSignalToNoise), figure(W::kSignalToNoise), unsignedFigure, options)
        .Value<W>("    Network Name (SSID)", &W::networkName, Text(32), options)
        .Value<W>("    Encryption Type", &W::cipher, Shown<std::uint32_t>([](const std::uint32_t& v) {
                      static const char* const kKinds[] = {"None", "WEP  (64-bit)", "WEP  (128-bit)", "WPA  (TKIP)",
                                                           "WPA2 (AES)"};
                      // KindFromCipher maps the cipher word to an index into the five texts above.
                      return std::string(kKinds[CMM_WiFiConfig::KindFromCipher(static_cast<std::int32_t>(v))]);
                  }),
                  options)
        .Value<W>("    BSSID", &W::bssid, hardware, options)
        .Value<W>(caption(W::kFrequency), figure(W::kFrequency),
                  Shown<std::int32_t>([](const std::int32_t& v) {
                      // The figure holds the frequency in MHz; the row shows "<channel> / <MHz>",
                      // with the channel from ChannelOf.
                      const auto mhz = static_cast<std::uint32_t>(v);
                      return std::to_string(W::ChannelOf(mhz)) + " / " + std::to_string(mhz);
                  }),
                  options)
        .Value<W>(caption(W::kReceiveRate), figure(W::kReceiveRate), unsignedFigure, options)
        .Blank()
        .Value<W>(caption(W::kSignalLevel), figure(W::kSignalLevel), Decimal(), options)
        .Value<W>(caption(W::kNoiseLevel), figure(W::kNoiseLevel), Decimal(), options)
        .Value<W>(caption(W::kTransmitRate), figure(W::kTransmitRate), unsignedFigure, options);
    // Every figure from kMissedBeacons to the end of the array gets an unsigned row, in array
    // order.
    for (int k = W::kMissedBeacons; k < W::kFigureCount; ++k)
        rows.Value<W>(caption(k), figure(k), unsignedFigure, options);
    return rows;
}

}  // namespace

TlvDlgInspectWifiStatus::TlvDlgInspectWifiStatus(DialogServices& app, QWidget* parent, TlvInspectHost* host,
                                                 int unitId)
    : TlvFeaturePage(app, kSpec, DialogMode::Pane, parent, host, unitId, {kListId, kRefreshId, kApplyId, 0}),
      m_kept(std::make_shared<KeptDeviceClient>()), m_table(WifiStatusRows()) {
    // The table is also kept in m_table, so ShowStatusValues can ask each row whether its field
    // was answered.
    SetTable(m_table);
    SetWork(std::make_unique<FeatureAreaWork<CMM_WiFiStatus>>());
    Flow().areaName = "Wireless LAN Status";
    Flow().success = {kMemMapSuccess, kMemMapPartlySupported};
    SetListName("WiFi Status Settings List");
    SetColumnWidths(100, 240, 100);
    // The list is refreshed only by the timer, so the Refresh and Apply buttons are hidden.
    FindControl(this, kRefreshId)->hide();
    FindControl(this, kApplyId)->hide();
    // All bars start grey until an answered signal-to-noise figure arrives.
    m_colours.fill(BarColour::Grey);

    QFont headline = QApplication::font();
    headline.setPointSize(14);
    m_state = WithId(new QLabel(QString::fromLatin1(kStatePlain), this), kStateLabelId);
    m_quality = WithId(new QLabel(QString::fromLatin1(kQualityPlain), this), kQualityLabelId);
    m_state->setFont(headline);
    m_quality->setFont(headline);

    auto* bars = new QGridLayout;
    bars->setHorizontalSpacing(10);
    for (int k = 0; k < 5; ++k) {
        // Each bar is 7 pixels taller than the one before: heights 10, 17, 24, 31 and 38,
        // bottom-aligned so they form a staircase.
        auto* bar = WithId(new SignalBar(10 + 7 * k, this), kFirstBarId + k);
        m_bars[static_cast<std::size_t>(k)] = bar;
        bars->addWidget(bar, 0, k, Qt::AlignHCenter | Qt::AlignBottom);
        // The label under each bar shows its threshold; it stays empty until OnInitDialog fills it
        // from the options.
        auto* label = WithId(new QLabel(this), kThresholdIds[k]);
        m_thresholds[static_cast<std::size_t>(k)] = label;
        bars->addWidget(label, 1, k, Qt::AlignHCenter);
    }
    auto* headlines = new QVBoxLayout;
    headlines->addWidget(m_state);
    headlines->addWidget(m_quality);
    auto* row = new QHBoxLayout;
    row->addLayout(bars);
    row->addSpacing(24);
    row->addLayout(headlines, 1);
    ExtraArea()->addLayout(row);

    // Created here but started only in OnInitDialog, once the threshold labels are set.
    m_timer = new QTimer(this);
    m_timer->setInterval(kPeriodMs);
    connect(m_timer, &QTimer::timeout, this, [this] { OnTick(); });
}

TlvDlgInspectWifiStatus::~TlvDlgInspectWifiStatus() {
    // Stopping first keeps a last timeout from starting a job while the pane is being torn down.
    m_timer->stop();
    // The client closes with its last holder: here, or after a running job of this pane on the
    // worker. A close does not wait for the device, and a job started now would keep the next
    // pane from its first read.
}

void TlvDlgInspectWifiStatus::OnInitDialog() {
    TlvFeaturePage::OnInitDialog();
    // The same option thresholds decide the bar colours in ShowStatusValues, so labels and bars
    // agree.
    const auto& thresholds = App().Options().signalQuality;
    for (int k = 0; k < 5; ++k)
        m_thresholds[static_cast<std::size_t>(k)]->setText(
            QString::fromStdString(wifi_status::ThresholdLabel(thresholds[static_cast<std::size_t>(k)])));
    m_timer->start();
}

QString TlvDlgInspectWifiStatus::QualityText() const { return m_quality->text(); }
QString TlvDlgInspectWifiStatus::StateText() const { return m_state->text(); }
QString TlvDlgInspectWifiStatus::ThresholdText(int bar) const { return m_thresholds[static_cast<std::size_t>(bar)]->text(); }

void TlvDlgInspectWifiStatus::ReadFromDevice() {
    // Skips the tick while any device job runs, so ticks never overlap; a tick with no connection
    // is skipped too.
    if (!Host() || Host()->IsDeviceJobRunning()) return;
    const TlvInspectHost::Connection current = Host()->GetDeviceConnection();
    if (!current) return;
    bool close = false;
    // The first tick only remembers the connection; later, a different connection closes the kept
    // client if it was connected and forces an open.
    if (!m_remembered) {
        m_remembered = current;
    } else if (*current != *m_remembered) {
        close = m_connected;
        m_connected = false;
        m_remembered = current;
    }
    // An open is needed whenever the last tick did not end connected, whether after a failed read
    // or a changed connection.
    const bool open = !m_connected;
    // reconnect stays false until the first open succeeds and is passed into the open options.
    const bool reconnect = m_firstConnectionDone;
    if (open)
        Host()->SetStatusText(QStringLiteral("Connecting to %1...").arg(QString::fromLatin1(m_remembered->GetName())));

    feature::FeatureDevice device = CaptureDevice();
    device.connection = m_remembered;
    // The job reads into a clone, so the shown working object changes only when OnTickDone adopts
    // it after a success.
    std::shared_ptr<FeatureWork> copy = Working().Clone();
    // The flow settings and name are copied so the job never reads the pane's state.
    const feature::FeatureFlowSetup setup = Flow();
    const std::string name = m_remembered->GetName();
    // The first connection clears a restarted device as every pane does; later ones leave its
    // power-up flag for the user to see elsewhere.
    StartDeviceOperation<StatusTick>(
        *Host(), this,
        MakeKeptDeviceOperation<StatusTick>(
            m_kept, OpenerFor(device, DeviceOpenOptions(std::nullopt, reconnect)), close, open,
            [device, copy, setup](TlvFrellIoMemMap& client, const StopCheck&, StatusTick& tick) {
                const int code = copy->Area().Read(&client);
                if (setup.Succeeded(code)) {
                    tick.connected = true;
                    tick.text = device.completionText(setup.areaName + " area last read at %c");
                } else {
                    // A failed read closes the client; tick.connected stays false, so the next
                    // tick opens again.
                    client.Close();
                    tick.text = feature::kReadErrorPrefix + feature::ErrorText(code);
                }
                return code;
            }),
        [this, copy, open, name, connection = m_remembered](const StatusTick& tick) {
            // Set on the first successful open and never cleared, so every later open passes
            // reconnect as true.
            if (open && tick.opened) m_firstConnectionDone = true;
            // When this tick tried an open and it failed, the connect error replaces the tick
            // text.
            const std::string status = open && !tick.opened
                                           ? "Error: Could not connect to " + name + " - " + feature::ErrorText(tick.code)
                                           : tick.text;
            OnTickDone(copy, tick.code, tick.connected, status, connection);
        });
}

void TlvDlgInspectWifiStatus::OnTickDone(std::shared_ptr<FeatureWork> copy, int code, bool connected,
                                         const std::string& status, const TlvInspectHost::Connection& connection) {
    // The result is noted for the connection captured when the job started, even if the host has
    // moved on since.
    NoteResult(code, connection);
    m_connected = connected;
    if (connected) {
        // Adopts the clone holding the fresh read before the values are shown from it.
        ReplaceWork(std::move(copy));
        ShowEnabled(true, true);
        ShowStatusValues();
    } else {
        ShowEnabled(false, true);
    }
    Host()->SetStatusText(QString::fromLatin1(status.c_str()));
}

// Resets bars and labels only on a failure with clearOnFailure set; a success or a failure without
// clearing leaves them as they are.
void TlvDlgInspectWifiStatus::ShowEnabled(bool success, bool clearOnFailure) {
    EnableControls(success, clearOnFailure);
    if (success || !clearOnFailure) return;
    SetBars({BarColour::Grey, BarColour::Grey, BarColour::Grey, BarColour::Grey, BarColour::Grey});
    m_state->setText(QString::fromLatin1(kStatePlain));
    m_quality->setText(QString::fromLatin1(kQualityPlain));
}

void TlvDlgInspectWifiStatus::ShowStatusValues() {
    const auto& status = static_cast<const CMM_WiFiStatus&>(WorkingArea());
    const MMValue<std::int32_t>& snr = status.figures[CMM_WiFiStatus::kSignalToNoise];
    // Bars and quality text change only when the signal-to-noise figure was answered; otherwise
    // they keep the previous tick's state.
    if (snr.valid) {
        const wifi_status::SignalBars bars =
            wifi_status::SignalBarsOf(static_cast<std::uint32_t>(snr.value), App().Options().signalQuality);
        SetBars(bars.bars);
        m_quality->setText(QString::fromStdString(bars.text));
    }
    if (status.state.valid)
        m_state->setText(QStringLiteral("Connection Status:  ") + QString::fromStdString(status.GetStateText()));
    ShowValues();
    // Only answered fields show a value.
    for (std::size_t r = 0; r < ShownRows().size(); ++r) {
        const feature::ShownRow& row = ShownRows()[r];
        if (row.value && !m_table.Rows()[row.decl].answered(status)) List()->FillItemText(static_cast<int>(r), 2, QString());
    }
}

void TlvDlgInspectWifiStatus::SetBars(const std::array<wifi_status::BarColour, 5>& colours) {
    m_colours = colours;
    // Each entry of m_bars was created as a SignalBar in the constructor, so the downcast holds.
    for (std::size_t k = 0; k < 5; ++k) static_cast<SignalBar*>(m_bars[k])->SetColour(colours[k]);
}
