#include "dialogs/network/TlvDlgConfigureWiFi.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "framework/util/CIpv4Address.h"
#include "controls/StringTable.h"
#include "app/TlvDlgProgress.h"

#include "controls/ControlIds.h"
#include "controls/TextCodec.h"
#include "controls/TlvHorizontalListControl.h"
#include "framework/util/CompletionText.h"
#include "inspect/DeviceOperationStarter.h"
#include "inspect/engine/StoreFlows.h"
#include "memmap/client/DeviceErrorText.h"
#include "platform/SecretMemory.h"

const DialogDefinition TlvDlgConfigureWiFi::kSpec{
    9251, 9252, "Configure Wireless LAN", "Configure WiFi", {"WiFi Settings List"}, 0, true};

namespace {

using Wifi = CMM_WiFiConfig;

const Wifi& W(const CMM_Base& a) { return static_cast<const Wifi&>(a); }
Wifi& W(CMM_Base& a) { return static_cast<Wifi&>(a); }

constexpr const char* kNameCaption = "    Network Name (SSID)";
constexpr const char* kKeyCaption = "    Network Key";
constexpr const char* kKeyTypeCaption = "    Network Key Input Type";
constexpr const char* kAscii = "ASCII";
constexpr const char* kHexadecimal = "Hexadecimal";
constexpr const char* kKeyInvalid =
    "The Network Key is invalid.\r\n\r\nFor security measures, the Network Key must always be re-entered.";
constexpr const char* kPrimaryConflict =
    "The Wireless LAN IP Address and Subnet Mask are incompatible with the Primary IP Address and Subnet Mask.";
constexpr const char* kSecondaryConflict =
    "The Wireless LAN IP Address and Subnet Mask are incompatible with the Secondary IP Address and Subnet Mask.";
constexpr const char* kNotEntered = "must be entered again";
constexpr const char* kQuoteOrControl = "has a double quote or a control character";
constexpr const char* kComma = "has a comma";
constexpr const char* kNotHex = "not hexadecimal";
constexpr const char* kAddressConflict = "overlaps an Ethernet interface's subnet";

constexpr const char* kRestartQuestion =
    "For the settings you have changed to take affect, the device must be restarted.\r\n\r\nDo you want to store "
    "the values to flash and restart the device now?";
constexpr const char* kStoreFailed = "Could not store configuration to flash - operation failed";
constexpr const char* kRestartFailed = "Could not restart device - operation failed";
constexpr std::uint32_t kSettleMs = 250;
constexpr std::uint32_t kFirstWaitMs = 3000;
constexpr std::uint32_t kAttemptMs = 1000;
constexpr int kAttemptTimeoutMs = 1000;
constexpr int kWriteTimeoutMs = 10000;

// The text with its "%s" replaced by the device's name (the text is never a printf format).
std::string WithName(const std::string& text, const std::string& name) {
    std::string out = text;
    const std::size_t at = out.find("%s");
    if (at != std::string::npos) out.replace(at, 2, name);
    return out;
}

bool IsWep(std::int32_t kind) { return kind == Wifi::kWep64 || kind == Wifi::kWep128; }
bool HasKey(std::int32_t kind) { return kind > Wifi::kNone && kind < Wifi::kKindCount; }
std::size_t Slot(std::int32_t kind, bool ascii) { return static_cast<std::size_t>((kind - 1) * 2 + (ascii ? 0 : 1)); }

// The device quotes the name and a text key, and the tag database keeps them as bare fields of
// a comma-separated record.
std::string TextRefusal(const std::string& text, bool configuration) {
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || u < 0x20 || u == 0x7F) return kQuoteOrControl;
        if (configuration && c == ',') return kComma;
    }
    return {};
}

feature::Codec<std::string> NameCodec(bool configuration) {
    feature::Codec<std::string> c = feature::Text(static_cast<int>(Wifi::kMaxSsidLength));
    c.format = [](const std::string& v) { return v == "\xFF" ? std::string() : feature::DeviceText(v); };
    c.parse = [configuration](const std::string& text, std::string& v, std::string& reason) {
        if (text.size() > Wifi::kMaxSsidLength) {
            reason = feature::kTooLong;
            return false;
        }
        reason = TextRefusal(text, configuration);
        if (!reason.empty()) return false;
        v = text;
        return true;
    };
    return c;
}

// A choice row over a value that is not one device field (the encryption type and the key input
// type): the texts in order, how the area shows and takes the position.
feature::FeatureRow ChoiceRow(std::string caption, std::vector<std::string> choices,
                              std::function<std::string(const Wifi&)> show, std::function<void(Wifi&, int)> take) {
    feature::FeatureRow row;
    row.caption = std::move(caption);
    row.kind = feature::EditKind::Choice;
    row.choices = std::move(choices);
    row.notify = true;
    row.member = [](CMM_Base& a) -> const void* { return &W(a).encryptionType.value; };
    row.answered = [](const CMM_Base& a) { return W(a).cipher.valid; };
    row.show = [show](const CMM_Base& a) { return show(W(a)); };
    row.parse = [texts = row.choices, take](CMM_Base& a, const std::string& text, std::string&, std::string&) {
        // A text outside the list leaves the value alone.
        const auto found = std::find(texts.begin(), texts.end(), text);
        if (found != texts.end()) take(W(a), static_cast<int>(found - texts.begin()));
        return true;
    };
    return row;
}

std::uint32_t ProfileAddress(const CMM_Base& a, std::uint32_t offset) {
    return Wifi::BlockAddress(a.GetIndex()) + offset;
}

feature::FeatureRowTable WifiRows(bool pane) {
    using namespace feature;
    // The key rows follow the encryption type in both modes; a pane shows them only when the
    // device answered the cipher word.
    const auto cipherAnswered = [](const CMM_Base& a) { return W(a).cipher.valid; };
    const auto hasKey = [](const CMM_Base& a) { return HasKey(W(a).encryptionKind); };

    FeatureRowTable rows;
    rows.Heading("WLAN Configuration")
        .Value<Wifi>("    WLAN Enable", &Wifi::wlanEnable, Flag("Enabled", "Disabled"))
        .Value<Wifi>("    WLAN Logging", &Wifi::wlanLogging,
                     Choice({{0, Wifi::LoggingText(0)}, {1, Wifi::LoggingText(1)}, {2, Wifi::LoggingText(2)}}))
        .Value<Wifi>("    Rx Inactivity Reassociation Timeout (sec)", &Wifi::reassociationTimeout, Decimal())
        .Blank()
        // The block's rows at the block of the profile on show (the area's index).
        .Heading("Network Block Configuration")
        .Value<Wifi>("    IP Address", &Wifi::ipAddress, Ipv4())
        .Value<Wifi>("    Subnet Mask", &Wifi::subnetMask, Ipv4())
        .Value<Wifi>("    Primary Gateway", &Wifi::primaryGateway, Ipv4())
        .Value<Wifi>("    Secondary Gateway", &Wifi::secondaryGateway, Ipv4())
        .Value<Wifi>("    Primary DNS", &Wifi::primaryDns, Ipv4())
        .Value<Wifi>("    Secondary DNS", &Wifi::secondaryDns, Ipv4())
        .Value<Wifi>(kNameCaption, &Wifi::networkName, NameCodec(!pane));

    std::vector<std::string> kinds;
    for (std::int32_t k = 0; k < Wifi::kKindCount; ++k) kinds.emplace_back(Wifi::EncryptionKindText(k));
    FeatureRow encryption = ChoiceRow(
        "    Encryption Type", kinds, [](const Wifi& w) { return std::string(Wifi::EncryptionKindText(w.encryptionKind)); },
        [](Wifi& w, int k) { w.ChooseEncryptionKind(k); });
    // The first security word's address, as the device's documentation lists the row.
    encryption.addressFrom = [](const CMM_Base& a, const PageState&) { return ProfileAddress(a, 72); };
    rows.Add(std::move(encryption));

    FeatureRow keyType = ChoiceRow(
        kKeyTypeCaption, {kAscii, kHexadecimal},
        [](const Wifi& w) { return std::string(w.keyIsText ? kAscii : kHexadecimal); },
        [](Wifi& w, int k) { w.keyIsText = k == 0; });
    keyType.exists = hasKey;
    rows.Add(std::move(keyType));

    // One key row per editor: WEP keys in the WEP field, WPA keys in the WPA field.
    for (std::int32_t kind = Wifi::kWep64; kind < Wifi::kKindCount; ++kind) {
        if (kind == Wifi::kWpa2Aes) break;  // the WPA rows serve both WPA types
        for (const bool ascii : {true, false}) {
            const bool wep = IsWep(kind);
            auto matches = [hasKey, kind, ascii, wep](const CMM_Base& a) {
                const Wifi& w = W(a);
                const bool kindMatches = wep ? w.encryptionKind == kind : !IsWep(w.encryptionKind);
                return hasKey(a) && kindMatches && w.keyIsText == ascii;
            };
            auto key = [wep](Wifi& w) -> MMValue<std::string>& { return wep ? w.wepKeys[0] : w.wpaKey; };
            rows.Value<Wifi>(kKeyCaption, key, Text(TlvDlgConfigureWiFi::KeyLength(kind, ascii)),
                             ShownWhen(cipherAnswered).ExistsWhen(matches));
        }
    }
    return rows;
}

TlvWiFiConfigObject NewObject(int unitId) { return TlvWiFiConfigObject(unitId, 0, TlvDlgConfigureWiFi::kProfiles); }

}  // namespace

TlvDlgConfigureWiFi::TlvDlgConfigureWiFi(DialogServices& app, DialogMode mode, QWidget* parent,
                                         TlvInspectHost* host, int unitId)
    : TlvFeaturePage(app, kSpec, mode, parent, host, unitId, {kListId, kRefreshId, kApplyId, kUsedId}) {
    SetTable(WifiRows(IsPane()));
    SetWork(std::make_unique<FeatureObjectWork<TlvWiFiConfigObject>>(NewObject(unitId)));
    SetRowsDependOnAnswers(true);
    Flow().areaName = "WiFi Configuration";
    Flow().writtenAreaName = "Wireless LAN Configuration";
    Flow().success = {kMemMapSuccess, kMemMapPartlySupported};
    SetColumnWidths(100, 300, 100);
    SetListName(kSpec.listNames[0]);
    if (IsPane()) {
        auto* status = WithId(new QPushButton(QStringLiteral("View Status"), this), kViewStatusId);
        status->setAutoDefault(false);
        ButtonColumn()->insertWidget(2, status);
        connect(status, &QPushButton::clicked, this, [this] { OnViewStatus(); });
    } else {
        ResizeInDialogUnits(340, 156);
    }
    // The typed key belongs to the combination on show; the cell never holds it.
    connect(List(), &TlvHorizontalListControl::secretEdited, this, [this](int row, const QString& text) {
        if (row != RowOf(kKeyCaption) || !HasKey(WifiArea().encryptionKind)) return;
        EnteredKey& key = m_keys[Slot(WifiArea().encryptionKind, WifiArea().keyIsText)];
        platform::WipeSecret(key.text);
        // A character outside Latin-1 is refused by the gathering; keep it refused here too.
        if (!TryToBytes(text, key.text)) key.text.assign(1, '\x01');
        key.entered = true;
        List()->FillItemText(row, 2, QString::fromLatin1(mm::kSecretMask));
    });
}

TlvDlgConfigureWiFi::~TlvDlgConfigureWiFi() {
    CloseProgress();
    WipeKeys();
}

void TlvDlgConfigureWiFi::DropEnteredKeys() {
    for (EnteredKey& key : m_keys) {
        platform::WipeSecret(key.text);
        key.entered = false;
    }
}

void TlvDlgConfigureWiFi::WipeKeys() {
    DropEnteredKeys();
    Wifi& w = WifiArea();
    for (MMValue<std::string>* field : {&w.wpaKey, &w.wepKeys[0], &w.wepKeys[1], &w.wepKeys[2], &w.wepKeys[3]}) {
        platform::WipeSecret(field->value);
    }
}

int TlvDlgConfigureWiFi::PlaceholderLength(std::int32_t kind, bool ascii) {
    switch (kind) {
    case Wifi::kWep64: return ascii ? 5 : 10;
    case Wifi::kWep128: return ascii ? 13 : 26;
    case Wifi::kWpaTkip:
    case Wifi::kWpa2Aes: return 15;
    default: return 0;
    }
}

int TlvDlgConfigureWiFi::KeyLength(std::int32_t kind, bool ascii) {
    switch (kind) {
    case Wifi::kWep64: return ascii ? 5 : 10;
    case Wifi::kWep128: return ascii ? 13 : 26;
    case Wifi::kWpaTkip:
    case Wifi::kWpa2Aes: return ascii ? 62 : 64;
    default: return 0;
    }
}

bool TlvDlgConfigureWiFi::KeyEntered(std::int32_t kind, bool ascii) const {
    return HasKey(kind) && m_keys[Slot(kind, ascii)].entered;
}

void TlvDlgConfigureWiFi::RestoreEnteredKey(CMM_WiFiConfig& area) const {
    const std::int32_t kind = area.encryptionKind;
    if (!HasKey(kind)) return;
    const EnteredKey& key = m_keys[Slot(kind, area.keyIsText)];
    std::string& field = IsWep(kind) ? area.wepKeys[0].value : area.wpaKey.value;
    platform::WipeSecret(field);
    // A typed key is the user's whatever its characters (a key of stars included); the area
    // sends it. Otherwise the field shows the placeholder, and the area's placeholder state
    // from the last read stays.
    if (key.entered) area.SetKey(key.text);
    else field.assign(static_cast<std::size_t>(PlaceholderLength(kind, area.keyIsText)), '*');
}

void TlvDlgConfigureWiFi::Complete(CMM_WiFiConfig& area) const {
    RestoreEnteredKey(area);
    // Security words follow a kind that stands for the device's (read or chosen), never the
    // default of a cipher word the device did not answer.
    if (area.EncryptionKnown()) area.SetEncryptionKind(area.encryptionKind);
    area.blockInUse.value = true;
}

void TlvDlgConfigureWiFi::OnInitDialog() {
    TlvFeaturePage::OnInitDialog();
    if (!IsPane()) {
        // A stored key is never shown nor kept: the placeholder takes its place.
        RestoreEnteredKey(WifiArea());
        ShowValues();
    }
}

void TlvDlgConfigureWiFi::OnWorkReplaced() { RestoreEnteredKey(WifiArea()); }

void TlvDlgConfigureWiFi::OnReadResult(const feature::FeatureFlowResult&) {
    // Whether it succeeded or not (a Refresh, or the read of another device chosen meanwhile).
    DropEnteredKeys();
    RestoreEnteredKey(WifiArea());
}

void TlvDlgConfigureWiFi::OnValuesShown() {
    const int keyType = RowOf(kKeyTypeCaption);
    if (keyType >= 0) List()->FillItemText(keyType, 0, QStringLiteral(" "));
    const int key = RowOf(kKeyCaption);
    if (key < 0) return;
    const std::int32_t kind = WifiArea().encryptionKind;
    const bool ascii = WifiArea().keyIsText;
    const QString shown = KeyEntered(kind, ascii)
                              ? QString::fromLatin1(mm::kSecretMask)
                              : QString(PlaceholderLength(kind, ascii), QLatin1Char('*'));
    List()->FillItemText(key, 2, shown);
}

std::string TlvDlgConfigureWiFi::KeyRefusal(const CMM_WiFiConfig& area, bool& retype) const {
    retype = false;
    const std::int32_t kind = area.encryptionKind;
    if (!HasKey(kind)) return {};
    const EnteredKey& key = m_keys[Slot(kind, area.keyIsText)];
    if (!key.entered) {
        retype = true;
        return kNotEntered;
    }
    if (static_cast<int>(key.text.size()) > KeyLength(kind, area.keyIsText)) return feature::kTooLong;
    if (area.keyIsText) return TextRefusal(key.text, !IsPane());
    const bool hex = std::all_of(key.text.begin(), key.text.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    });
    return hex ? std::string() : kNotHex;
}

void TlvDlgConfigureWiFi::Refuse(const std::string& boxText, const std::string& caption, const std::string& reason) {
    Box(boxText, platform::MessageIcon::Warning);
    if (IsPane() && Host())
        Host()->SetStatusText(QString::fromLatin1(feature::DataRefusalText(caption, reason).c_str()));
}

bool TlvDlgConfigureWiFi::ValidateValues(const CMM_WiFiConfig& area) {
    // The name goes out even when its row was not edited: one the device already holds (an
    // earlier write may have left an opening quote and more than the device takes) gets the
    // check a typed one gets, instead of a refusal of the whole write by its length.
    {
        std::string name;
        feature::GatherOutcome refused;
        if (!NameCodec(!IsPane()).parse(area.networkName.value, name, refused.reason)) {
            refused.ok = false;
            refused.caption = feature::TrimmedCaption(kNameCaption);
            ShowRefusal(refused);
            return false;
        }
    }
    bool retype = false;
    const std::string key = KeyRefusal(area, retype);
    if (!key.empty()) {
        Refuse(retype ? std::string(kKeyInvalid) : "Error with data in \"Network Key\": " + key + ".", "Network Key",
               key);
        return false;
    }
    if (!IsPane() || area.ipAddress.value == 0) return true;
    // The wireless block must not overlap a subnet of the device's Ethernet interfaces. Only
    // what the last read answered is tested; an interface without an address is not.
    const CMM_WiFiConfig& read = WifiArea();
    const std::uint32_t ip = area.ipAddress.value, mask = area.subnetMask.value;
    struct Interface {
        const MMValue<std::uint32_t>& ip;
        const MMValue<std::uint32_t>& mask;
        const char* text;
    };
    const Interface interfaces[] = {{read.ethernet1Ip, read.ethernet1Mask, kPrimaryConflict},
                                    {read.ethernet2Ip, read.ethernet2Mask, kSecondaryConflict}};
    for (const Interface& i : interfaces) {
        if (!i.ip.valid || !read.ipAddress.valid || i.ip.value == 0) continue;
        if (NetworksOverlap(ip, mask, i.ip.value, i.mask.value)) {
            Refuse(i.text, "IP Address", kAddressConflict);
            return false;
        }
    }
    return true;
}

bool TlvDlgConfigureWiFi::CheckBeforeWrite(CMM_Base& gathered, std::string& text) {
    // OnApply completes and checks the gathered object itself.
    Complete(W(gathered));
    text.clear();
    return true;
}

bool TlvDlgConfigureWiFi::CheckBeforeStore(CMM_Base& gathered, std::string& text) {
    Complete(W(gathered));
    text.clear();
    return true;  // checked by accept before the question
}

void TlvDlgConfigureWiFi::accept() {
    if (IsPane()) return;
    std::unique_ptr<FeatureWork> gathered;
    feature::GatherOutcome outcome;
    // A refused text is reported by the base's OK.
    if (GatherValues(gathered, outcome)) {
        Complete(W(gathered->Area()));
        if (!ValidateValues(W(gathered->Area()))) return;
    }
    TlvFeaturePage::accept();
}

std::string TlvDlgConfigureWiFi::UnusedQuestion() const {
    return "The Wireless LAN configuration has been modified but not marked as Used. Unused data will not be "
           "saved.\n\nAre you sure you want to continue?";
}

void TlvDlgConfigureWiFi::ReadFromDevice() {
    if (m_question || m_progress) return;  // Apply is still asking or waiting
    TlvFeaturePage::ReadFromDevice();
}

bool TlvDlgConfigureWiFi::HasPendingEdits() const {
    return m_question || m_progress || TlvFeaturePage::HasPendingEdits();
}

void TlvDlgConfigureWiFi::OnApply() {
    if (!IsPane() || !Host() || Host()->IsDeviceJobRunning() || m_question || m_progress) return;
    std::unique_ptr<FeatureWork> gathered;
    feature::GatherOutcome outcome;
    if (!GatherForWrite(gathered, outcome)) return;
    Complete(W(gathered->Area()));
    if (!ValidateValues(W(gathered->Area()))) return;
    if (!gathered->SameValues(Working())) gathered->SetModified();
    std::shared_ptr<FeatureWork> written = std::move(gathered);
    if (!written->IsModified()) {
        StartWrite(written, false);
        return;
    }
    // Window-modal, answered without a nested event loop; the write starts with the answer.
    auto* question = new QMessageBox(QMessageBox::Question, LoadText(strings::kAppTitle),
                                     QString::fromLatin1(kRestartQuestion), QMessageBox::Yes | QMessageBox::No, this);
    m_question = question;
    question->setAttribute(Qt::WA_DeleteOnClose);
    question->setWindowModality(Qt::WindowModal);
    connect(question, &QDialog::finished, this, [this, question, written](int) {
        const bool restart = question->clickedButton() == question->button(QMessageBox::Yes);
        m_question = nullptr;
        StartWrite(written, restart);
    });
    question->open();
}

void TlvDlgConfigureWiFi::StartWrite(std::shared_ptr<FeatureWork> written, bool restart) {
    if (!Host()) return;
    const feature::FeatureDevice device = CaptureDevice();
    const std::string name = device.connection ? device.connection->GetName() : std::string();
    auto cancelled = std::make_shared<std::atomic<bool>>(false);
    std::shared_ptr<FeatureWork> readBack = written->Clone();
    // Calls from the worker reach the page on the GUI thread, if it is still there.
    const QPointer<TlvDlgConfigureWiFi> self(this);
    const unsigned own = device.connection ? device.connection->GetTimeout() : 0;
    StoreFlow flow;
    flow.open = OpenerFor(device, DeviceOpenOptions(own > 9999 ? static_cast<int>(own) : kWriteTimeoutMs));
    flow.write = [written](TlvFrellIoMemMap& client) { return written->Area().Write(&client); };
    if (!restart) flow.readBack = [readBack](TlvFrellIoMemMap& client) { return readBack->Area().Read(&client); };
    flow.steps.store = flow.steps.restart = restart;
    flow.steps.settleAfterWriteMs = flow.steps.settleAfterStoreMs = kSettleMs;
    flow.steps.writeAccepted = DeviceAnswered;
    flow.clock = device.clock;
    ReconnectWait wait;
    wait.open = OpenerFor(device, DeviceOpenOptions(kAttemptTimeoutMs));
    wait.wait = {kReconnectAttempts, kFirstWaitMs, kAttemptMs};
    wait.cancelled = [cancelled] { return cancelled->load(); };
    wait.restarting = [self, name, cancelled] {
        QMetaObject::invokeMethod(
            qApp, [self, name, cancelled] { if (self) self->OnRestarting(name, cancelled); }, Qt::QueuedConnection);
    };
    wait.progress = [self](int) {
        QMetaObject::invokeMethod(
            qApp, [self] { if (self && self->m_progress) self->m_progress->StepIt(); }, Qt::QueuedConnection);
    };
    const bool started = StartDeviceOperation<StoreFlowResult>(
        *Host(), this,
        [flow, wait, restart](const StopCheck& stop) {
            return restart ? WriteStoreRestartAndWait(flow, wait, stop) : WriteAndStore(flow, stop);
        },
        [this, written, readBack, restart, name, connection = device.connection](const StoreFlowResult& result) {
            CloseProgress();
            NoteResult(result.write, connection);
            std::string status;
            if (!result.wrote) {
                EnableControls(false, false);  // the edits stay for another try
                status = feature::kWriteErrorPrefix + feature::ErrorText(result.write);
            } else if (!restart) {
                // Only a complete read-back counts; the write is done either way.
                if (result.readBack == kMemMapSuccess) {
                    // The key written is what the device has now: a later Apply sends it only
                    // when typed again.
                    DropEnteredKeys();
                    ReplaceWork(readBack);
                    OnWorkReplaced();
                    BuildRows();
                    EnableControls(true, false);
                    ShowValues();
                    status = WithNotReadNote(
                        FormatCompletionText("Wireless LAN Configuration area last written and read at %c"));
                } else {
                    EnableControls(false, true);
                    status = WithNotReadNote(feature::kReadBackFailed);
                }
            } else {
                // No read-back follows a restart: the list keeps the values written.
                Working().AssignValues(*written);
                ShowValues();
                const char* failed = result.store != kMemMapSuccess     ? kStoreFailed
                                     : result.restart != kMemMapSuccess ? kRestartFailed
                                                                        : nullptr;
                if (failed) {
                    Box(failed, platform::MessageIcon::Warning);
                    status = failed;
                } else if (result.back == Reachability::Back) {
                    status = WithName("Connected to device %s...", name);
                } else if (result.back == Reachability::Stopped) {
                    status = WithName("Waiting for device %s to restart was cancelled", name);
                } else {
                    status = WithName("Device %s did not come back after restart", name);
                }
            }
            Host()->SetStatusText(QString::fromLatin1(status.c_str()));
        });
    if (!started) Host()->SetStatusText(QString());
}

void TlvDlgConfigureWiFi::OnRestarting(const std::string& deviceName, std::shared_ptr<std::atomic<bool>> cancelled) {
    if (Host()) Host()->SetStatusText(QString::fromLatin1(WithName("Restarting device %s...", deviceName).c_str()));
    CloseProgress();
    m_progress = new TlvDlgProgress(strings::kAppTitle, TlvDlgProgress::kTemplateId, this);
    m_progress->SetStep(4);
    m_progress->SetStatus("Waiting for device to restart");
    connect(m_progress->CancelButton(), &QPushButton::clicked, this, [cancelled] { cancelled->store(true); });
    m_progress->Create(this);
}

void TlvDlgConfigureWiFi::CloseProgress() {
    if (!m_progress) return;
    m_progress->DestroyWindow();
    m_progress->deleteLater();
    m_progress = nullptr;
}

void TlvDlgConfigureWiFi::OnViewStatus() {
    if (Host()) Host()->ShowWirelessLanStatus();
}
