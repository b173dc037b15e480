/*
 * Collects one IPv4 address, one host name, or (in the add form) a From-To range, and checks it on
 * OK without storing anything. The constructor sorts the edited text into a mode, builds the
 * controls, loads the radio and host-name members through the data exchange, then blanks or fills
 * the address boxes. Every radio click runs EnableControls, which first reads the controls back
 * into the members, so m_range and m_hostMode decide which boxes are live. accept reads the
 * controls once more and refuses whatever the chosen mode leaves incomplete; the caller then reads
 * the members through the getters.
 */
#include "dialogs/units/TlvDlgEditIPAddress.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "app/DialogServices.h"
#include "app/DialogRegistry.h"
#include "app/TlvDataExchange.h"
#include "controls/ControlIds.h"
#include "controls/TlvIpAddressEdit.h"
#include "framework/util/NetworkUtils.h"
#include "model/IoUnitEditing.h"

namespace {
// Longest text the data exchange lets the host name box hold.
constexpr int kMaxHostName = 255;
}  // namespace

// The caption stored here is the add form's title; BuildControls gives the edit form its own.
const DialogSpec<EditIpAddressArgs> TlvDlgEditIPAddress::kSpec{5500, 0, "Add IP Address", nullptr, {}, 4006, false};

TlvDlgEditIPAddress::TlvDlgEditIPAddress(DialogServices& app, QWidget* parent, bool hostNamesOff, bool add,
                                         const std::string& text)
    : TlvSelkinDialog(app, kSpec, DialogMode::Configuration, parent), m_add(add), m_hostNamesOff(hostNamesOff) {
    // Only the edit form sorts its text into a mode; the add form keeps the member defaults: one
    // address, IP address mode.
    if (!add) {
        std::string error;
        if (ValidateIpv4Text(text, error)) {
            m_address = ResolveHost(text);  // a dotted address converts without a look-up
        } else if (!hostNamesOff && !text.empty() && ValidateHostName(text, error)) {
            m_hostMode = 1;
            m_hostName = text;
        }
    }
    BuildControls();
    // EnableControls below saves the controls back into the members, so the radios must already
    // show the loaded modes.
    m_exchange->Load();
    if (m_add) {
        // Blank boxes, ready for an address typed at once (a blank box reads as 0).
        m_fromEdit->Clear();
        m_toEdit->Clear();
        m_addressEdit->Clear();
    } else if (m_address != 0) {
        m_addressEdit->SetValue(m_address);
    }
    EnableControls();
    m_addressEdit->setFocus(Qt::OtherFocusReason);
}

TlvDlgEditIPAddress::~TlvDlgEditIPAddress() = default;

void TlvDlgEditIPAddress::BuildControls() {
    setWindowTitle(m_add ? QString::fromLatin1(kSpec.caption) : QStringLiteral("Edit IP Address"));
    auto* layout = new QVBoxLayout(this);
    auto* one = WithId(new QRadioButton(QStringLiteral("Add one IP Address / Host Name"), this), kOneAddress);
    auto* range = WithId(new QRadioButton(QStringLiteral("Add a range of IP Addresses"), this), kRange);
    auto* grid = new QGridLayout;
    // The add form indents the one-address rows under their radio. The edit form hides that radio,
    // so it has no indent.
    grid->setContentsMargins(m_add ? 20 : 0, 0, 0, 0);
    auto* ipMode = WithId(new QRadioButton(QStringLiteral("IP Address:"), this), kIpMode);
    auto* hostMode = WithId(new QRadioButton(QStringLiteral("Host Name:"), this), kHostMode);
    m_addressEdit = WithId(new TlvIpAddressEdit(this), kAddress);
    auto* hostName = WithId(new QLineEdit(this), kHostName);
    grid->addWidget(ipMode, 0, 0);
    grid->addWidget(m_addressEdit, 0, 1);
    grid->addWidget(hostMode, 1, 0);
    grid->addWidget(hostName, 1, 1);
    auto* rangeGrid = new QGridLayout;
    rangeGrid->setContentsMargins(20, 0, 0, 0);
    m_fromEdit = WithId(new TlvIpAddressEdit(this), kFrom);
    m_toEdit = WithId(new TlvIpAddressEdit(this), kTo);
    auto* fromLabel = WithId(new QLabel(QStringLiteral("From:"), this), kFromLabel);
    auto* toLabel = WithId(new QLabel(QStringLiteral("To:"), this), kToLabel);
    rangeGrid->addWidget(fromLabel, 0, 0);
    rangeGrid->addWidget(m_fromEdit, 0, 1);
    rangeGrid->addWidget(toLabel, 1, 0);
    rangeGrid->addWidget(m_toEdit, 1, 1);
    for (QLineEdit* edit : {static_cast<QLineEdit*>(m_addressEdit), hostName, static_cast<QLineEdit*>(m_fromEdit),
                            static_cast<QLineEdit*>(m_toEdit)})
        edit->setMinimumWidth(200);

    layout->addWidget(one);
    layout->addLayout(grid);
    layout->addWidget(range);
    layout->addLayout(rangeGrid);
    AddClosingButtons(layout);

    if (!m_add) {
        // One entry: neither the range radios nor the From/To boxes.
        for (QWidget* control : std::initializer_list<QWidget*>{one, range, fromLabel, toLabel, m_fromEdit, m_toEdit})
            control->hide();
    }
    // Two independent pairs.
    for (const auto& pair : {std::pair{one, range}, std::pair{ipMode, hostMode}}) {
        // All four radios share one parent, so Qt's automatic exclusivity would make them a single
        // set. One group per pair keeps "one or range" apart from "IP or host".
        auto* group = new QButtonGroup(this);
        group->addButton(pair.first);
        group->addButton(pair.second);
    }
    // Any click re-reads the controls and re-enables the boxes for the new mode.
    for (QRadioButton* radio : {one, range, ipMode, hostMode})
        connect(radio, &QRadioButton::clicked, this, [this] { EnableControls(); });

    m_exchange = std::make_unique<TlvDataExchange>(this, App().Ui());
    // Index 1 of each pair sets the member to 1: m_range 1 means a range, m_hostMode 1 means a
    // host name.
    m_exchange->Radio({kOneAddress, kRange}, m_range);
    m_exchange->Radio({kIpMode, kHostMode}, m_hostMode);
    m_exchange->Text(kHostName, m_hostName, kMaxHostName);
    adjustSize();
}

void TlvDlgEditIPAddress::ReadControls() {
    m_exchange->Save();
    // Only the boxes the current mode uses are read. A disabled mode's box never overwrites its
    // member.
    if (m_range == 1) {
        m_from = m_fromEdit->Value();
        m_to = m_toEdit->Value();
    } else {
        m_address = m_addressEdit->Value();
    }
}

// Turns every mode control off, then turns on either the range labels and boxes, or the IP/host
// radios plus the one box m_hostMode picks. The host radio stays off while host names are
// disallowed.
void TlvDlgEditIPAddress::EnableControls() {
    ReadControls();
    for (const int id : {kIpMode, kHostMode, kAddress, kHostName, kFromLabel, kToLabel, kFrom, kTo})
        FindControl(this, id)->setEnabled(false);
    if (m_range == 1) {
        for (const int id : {kFromLabel, kToLabel, kFrom, kTo}) FindControl(this, id)->setEnabled(true);
        return;
    }
    FindControl(this, kIpMode)->setEnabled(true);
    FindControl(this, kHostMode)->setEnabled(!m_hostNamesOff);
    FindControl(this, m_hostMode == 1 ? kHostName : kAddress)->setEnabled(true);
}

// Checks only what the chosen mode uses. Each refusal returns before the base accept, so the
// dialog stays open with the box focused.
void TlvDlgEditIPAddress::accept() {
    ReadControls();
    const auto warn = [this](const std::string& text) {
        App().Ui().Message(text, DialogServices::kCaption, platform::MessageIcon::Warning, platform::Buttons::Ok);
    };
    // An address box left blank or with a number missing holds no address: say which.
    const auto incomplete = [&warn](TlvIpAddressEdit* box, const char* name) {
        // Example: a box with 2 of 4 numbers filled gives the "incomplete" message, and one with 0
        // filled gives the "empty" one.
        const int filled = box->FilledFields();
        if (filled == 4) return false;
        warn(filled == 0 ? std::string("The ") + name + " field is empty."
                         : std::string("The ") + name + " is incomplete: enter all four numbers.");
        box->setFocus(Qt::OtherFocusReason);
        box->SelectFirstNumber();
        return true;
    };
    if (m_range == 1) {
        // The || stops at the first incomplete box, so From is reported before To and only one
        // message shows.
        if (incomplete(m_fromEdit, "From IP Address") || incomplete(m_toEdit, "To IP Address")) return;
        // Equal From and To passes, giving a range of one address.
        if (m_to < m_from) {
            warn("The To IP Address must be greater than the From IP Address.");
            return;
        }
        // Here the expansion only checks the range's size; the list it builds is dropped.
        std::vector<std::string> unused;
        if (!ExpandAddressRange(m_from, m_to, unused)) {
            warn("A range can hold at most 1024 IP addresses.");
            return;
        }
    } else if (m_hostMode == 1) {
        std::string error;
        // A blank host name gets its own message before the host name check runs.
        if (m_hostName.empty()) {
            warn("The Host Name field is empty.");
            return;
        }
        if (!ValidateHostName(m_hostName, error)) {
            warn(error);
            return;
        }
    } else if (incomplete(m_addressEdit, "IP Address")) {
        return;
    }
    TlvSelkinDialog::accept();
}

int RunEditIPAddress(DialogServices& app, QWidget* parent, bool hostNamesOff, bool add, const std::string& text,
                     TlvIpAddressEntry& result) {
    return app.Dialogs().RunModal(TlvDlgEditIPAddress::kSpec, {hostNamesOff, add, text, &result}, parent);
}
