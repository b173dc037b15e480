/*
 * Builds the add/modify dialog for one MAC-to-IP entry. The constructor lays out a MAC combo box,
 * four address boxes and a host box, and fills them from the given mapping; the MAC text starts as
 * the vendor prefix. OnInitDialog then picks where focus starts. accept checks the MAC text, the
 * host name and the four addresses in that order, and stops at the first failure with the dialog
 * still open. Only when all checks pass does it overwrite m_mapping and close.
 * RunEditMacToIpMapping opens the dialog modally through the registry.
 */
#include "tools/TlvDlgEditMacToIpMapping.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/DialogServices.h"
#include "app/DialogRegistry.h"
#include "controls/ControlIds.h"
#include "controls/TextCodec.h"
#include "controls/TlvIpAddressEdit.h"
#include "controls/WarningBeep.h"
#include "framework/util/CIpv4Address.h"
#include "framework/util/CMacAddress.h"
#include "framework/util/NetworkUtils.h"
#include "tools/engine/TlvVendorMacPrefix.h"

namespace {

// The prefix as the start of a MAC text: lower-case pairs, each followed by '-'; empty while
// the setting is not set.
std::string PrefixText(const platform::Settings& settings) {
    // A setting that Parse rejects also gives the empty text, so the MAC box then starts blank.
    const auto prefix = TlvVendorMacPrefix::Parse(TlvVendorMacPrefix::ReadSetting(settings));
    if (!prefix) return {};
    static const char kDigits[] = "0123456789abcdef";
    std::string text;
    // Each byte is split into its high and low nibble: 0xB3 gives 'b', then '3', then '-'.
    for (std::uint8_t b : prefix->Bytes()) {
        text += kDigits[b >> 4];
        text += kDigits[b & 0x0F];
        text += '-';
    }
    return text;
}

// The box shows the address of a dotted text, or 0.0.0.0.
void ShowAddress(TlvIpAddressEdit* box, const std::string& text) {
    std::uint32_t value = 0;
    // A text that CheckIpv4Text rejects resets the value to 0, so no partly parsed value reaches
    // the box.
    if (CheckIpv4Text(text, &value) != Ipv4TextFault::Ok) value = 0;
    box->SetValue(value);
    box->deselect();
}

}  // namespace

const DialogSpec<EditMacToIpMappingArgs> TlvDlgEditMacToIpMapping::kSpec{8301, 0, "Modify MAC To IP Mapping", nullptr, {}, 0, false};

TlvDlgEditMacToIpMapping::TlvDlgEditMacToIpMapping(DialogServices& app, bool add, const MacToIpMapping& mapping,
                                                   const std::vector<std::string>& choices, QWidget* parent)
    : TlvSelkinDialog(app, kSpec, DialogMode::Configuration, parent),
      m_add(add),
      m_mapping(mapping),
      m_choices(choices) {
    // Adding shows the "Add" caption; otherwise the spec's "Modify" caption is used.
    setWindowTitle(QString::fromLatin1(add ? "Add MAC To IP Mapping" : kSpec.caption));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_mac = WithId(new QComboBox(this), kMacId);
    m_mac->setEditable(true);
    // Typed MACs are not added to the drop-down; accept reads the typed or chosen text through
    // currentText.
    m_mac->setInsertPolicy(QComboBox::NoInsert);
    m_ip = WithId(new TlvIpAddressEdit(this), kIpAddressId);
    m_mask = WithId(new TlvIpAddressEdit(this), kSubnetMaskId);
    m_gateway = WithId(new TlvIpAddressEdit(this), kGatewayId);
    m_dns = WithId(new TlvIpAddressEdit(this), kDnsId);
    m_host = WithId(new QLineEdit(this), kHostNameId);
    // The width of the widest MAC text plus a margin, given to all six boxes so they line up.
    const int boxWidth = fontMetrics().horizontalAdvance(QStringLiteral("00-00-00-00-00-00")) + 48;
    for (QWidget* box : std::initializer_list<QWidget*>{m_mac, m_ip, m_mask, m_gateway, m_dns, m_host})
        box->setMinimumWidth(boxWidth);
    form->addRow(QStringLiteral("MAC Address:"), m_mac);
    form->addRow(QStringLiteral("IP Address:"), m_ip);
    form->addRow(QStringLiteral("Subnet Mask:"), m_mask);
    form->addRow(QStringLiteral("Gateway:"), m_gateway);
    form->addRow(QStringLiteral("DNS Server:"), m_dns);
    form->addRow(QStringLiteral("Host Name:"), m_host);
    layout->addLayout(form);
    AddClosingButtons(layout, false);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    const QString prefix = FromBytes(PrefixText(App().GetSettings()));
    // The 17 characters are six pairs and five dashes, as in "00-00-00-00-00-00".
    m_mac->lineEdit()->setMaxLength(kMacLength);
    for (const std::string& choice : m_choices) m_mac->addItem(FromBytes(choice));
    // Adding entries picks the first; the box starts with the prefix all the same.
    m_mac->setCurrentIndex(-1);
    m_mac->setEditText(prefix);
    const QString mac = FromBytes(m_mapping.mac);
    if (!mac.isEmpty()) {
        int found = -1;
        // startsWith lets an item carry more text after the MAC. The first item that matches
        // without regard to case is selected; with no match, the mapping's MAC replaces the
        // prefix.
        for (int i = 0; i < m_mac->count() && found < 0; ++i)
            if (m_mac->itemText(i).startsWith(mac, Qt::CaseInsensitive)) found = i;
        if (found >= 0)
            m_mac->setCurrentIndex(found);
        else
            m_mac->setEditText(mac);
    }
    ShowAddress(m_ip, m_mapping.ipAddress);
    ShowAddress(m_mask, m_mapping.subnetMask);
    ShowAddress(m_gateway, m_mapping.gateway);
    ShowAddress(m_dns, m_mapping.dns);
    m_host->setText(FromBytes(m_mapping.hostName));
}

void TlvDlgEditMacToIpMapping::OnInitDialog() {
    // A whole address given: the user goes on with the IP address.
    if (m_mapping.mac.size() > 9) {
        m_ip->setFocus(Qt::OtherFocusReason);
        m_ip->SelectFirstNumber();
    } else
        m_mac->setFocus(Qt::OtherFocusReason);
}

bool TlvDlgEditMacToIpMapping::CheckAddress(TlvIpAddressEdit* box, const char* zeroMessage, std::string& out) {
    // Each box takes the focus as it is checked, so after a failure the box at fault has the
    // focus.
    box->setFocus(Qt::OtherFocusReason);
    // A box that is not completely filled only beeps, with no message.
    if (box->FilledFields() != 4) {
        WarningBeep();
        return false;
    }
    const std::uint32_t value = box->Value();
    if (value == 0 && zeroMessage) {
        App().Ui().Message(zeroMessage, DialogServices::kCaption, platform::MessageIcon::Warning,
                           platform::Buttons::Ok);
        return false;
    }
    // out is written only on success.
    out = FormatIpv4Address(value);
    return true;
}

void TlvDlgEditMacToIpMapping::accept() {
    const std::string mac = ToBytes(m_mac->currentText());
    const std::string host = ToBytes(m_host->text());
    const auto warn = [this](const std::string& text) {
        App().Ui().Message(text, DialogServices::kCaption, platform::MessageIcon::Warning, platform::Buttons::Ok);
    };
    if (!IsValidMacAddressText(mac)) {
        warn("The MAC Address is not properly formatted.");
        return;
    }
    std::string error;
    if (!ValidateHostName(host, error)) {
        warn(error);
        return;
    }
    MacToIpMapping entry;
    entry.mac = mac;
    entry.hostName = host;
    // The || chain checks IP, mask, gateway and DNS in order and stops at the first failure.
    if (!CheckAddress(m_ip, "The IP Address must not be 0.0.0.0.", entry.ipAddress) ||
        !CheckAddress(m_mask, "The Subnet Mask must not be 0.0.0.0.", entry.subnetMask) ||
        !CheckAddress(m_gateway, nullptr, entry.gateway) || !CheckAddress(m_dns, nullptr, entry.dns))
        return;
    // m_mapping is replaced only here, so after Cancel Mapping() still returns the start values.
    m_mapping = std::move(entry);
    TlvSelkinDialog::accept();
}

int RunEditMacToIpMapping(DialogServices& app, QWidget* parent, bool add, const std::vector<std::string>& choices,
                          MacToIpMapping& mapping) {
    // The registry receives {add, choices, &mapping}; the dialog writes the result back through
    // the pointer on OK.
    return app.Dialogs().RunModal(TlvDlgEditMacToIpMapping::kSpec, {add, choices, &mapping}, parent);
}
