/*
 * Serves the e-mail settings in one of two modes fixed at construction. In configuration mode it
 * builds its own form and copies the unit's TlvEmailObject into the m_port, m_timeout, m_from,
 * m_to and m_subject members. The form's data exchange moves those members to and from the
 * controls, and on OK the texts are checked and the members copied back. In pane mode it only
 * hands TlvFeaturePage a row table and an inspect work object, and the base class does the reading
 * and writing against the device.
 */
#include "inspect/TlvDlgConfigureEmail.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QVBoxLayout>
#include <climits>

#include "controls/ControlIds.h"
#include "controls/TlvIpAddressEdit.h"
#include "inspect/engine/TlvInspectAreaObject.h"

// Each instance uses only one of the two definitions: the constructor picks kPaneSpec for
// DialogMode::Pane and kSpec otherwise.
const DialogDefinition TlvDlgConfigureEmail::kSpec{6151, 0, "Configure E-mail", nullptr, {}, 1003, false};
const DialogDefinition TlvDlgConfigureEmail::kPaneSpec{7001, 7002, "Configure E-mail", nullptr,
                                                       {"EMail Settings List"}, 0, true};

namespace {

using E = CMM_Email;

// The configuration dialog keeps a byte of the 50-byte texts for the terminating zero.
constexpr int kTextWidth = E::kTextBytes - 1;

// Every row is shown Always, whatever the device answered, so the pane's rows stay fixed and
// appear in the order they are chained.
feature::FeatureRowTable EmailRows() {
    using namespace feature;
    FeatureRowTable rows;
    rows.Heading("SMTP")
        .Value<E>("    Server IP Address", &E::server, Ipv4OrHostName(), Always())
        .Value<E>("    Port Number", &E::port, Decimal(), Always())
        .Heading("E-MAIL")
        .Value<E>("    FROM: E-mail Address", &E::from, Text(kTextWidth), Always())
        .Value<E>("    TO: E-mail Address", &E::to, Text(kTextWidth), Always())
        .Value<E>("    RE: E-mail Subject", &E::subject, Text(kTextWidth), Always())
        .Value<E>("    Timeout (milliseconds)", &E::timeout, Decimal(), Always());
    return rows;
}

}  // namespace

TlvDlgConfigureEmail::TlvDlgConfigureEmail(DialogServices& app, DialogMode mode, QWidget* parent,
                                           TlvInspectHost* host, int unitId)
    : TlvFeaturePage(app, mode == DialogMode::Pane ? kPaneSpec : kSpec, mode, parent, host, unitId,
                     {kListId, kRefreshId, kApplyId, 0}, ConfigurationLayout::OwnForm) {
    // m_form exists only in configuration mode. The early return keeps the pane set-up below from
    // running for a dialog, and accept() tests IsPane() before it touches m_form.
    if (!IsPane()) {
        m_form = std::make_unique<UnitObjectForm<TlvEmailObject>>(this, app, unitId);
        BuildForm();
        return;
    }
    SetTable(EmailRows());
    SetWork(std::make_unique<InspectObjectWork<TlvInspectEmailObject>>(TlvInspectEmailObject(unitId)));
    Flow().areaName = "E-mail";
    // A partly supported area counts as a failure of the read, the write and the read-back.
    Flow().success = {kMemMapSuccess};
    Flow().writeSuccess = {kMemMapSuccess};
    SetColumnWidths(100, 200, 140);
    SetListName(kPaneSpec.listNames[0]);
}

TlvDlgConfigureEmail::~TlvDlgConfigureEmail() = default;

// The order matters. The exchange bindings are registered first, the members are then filled from
// the target object, and Load last pushes them into the controls. The server address has no
// binding and is set on its control directly.
void TlvDlgConfigureEmail::BuildForm() {
    auto* layout = new QVBoxLayout(this);

    auto* server = new QGroupBox(QStringLiteral("SMTP Server"), this);
    auto* serverForm = new QFormLayout(server);
    auto* address = WithId(new TlvIpAddressEdit(server), kServerId);
    address->setMinimumWidth(130);
    serverForm->addRow(QStringLiteral("IP Address:"), address);
    serverForm->addRow(QStringLiteral("Port:"), WithId(new QLineEdit(server), kPortId));
    serverForm->addRow(QStringLiteral("Timeout (milliseconds):"), WithId(new QLineEdit(server), kTimeoutId));
    layout->addWidget(server);

    auto* header = new QGroupBox(QStringLiteral("E-mail Header"), this);
    auto* headerForm = new QFormLayout(header);
    for (const auto& [id, label] : {std::pair{kFromId, "From:"}, std::pair{kToId, "To:"}, std::pair{kSubjectId, "Subject:"}}) {
        auto* edit = WithId(new QLineEdit(header), id);
        edit->setMinimumWidth(260);
        headerForm->addRow(QString::fromLatin1(label), edit);
    }
    layout->addWidget(header);
    AddClosingButtons(layout);

    TlvDataExchange& exchange = m_form->Exchange();
    // Port and timeout are bounded only by the int range, so any whole number the edit parses is
    // accepted.
    exchange.Integer(kPortId, m_port, INT_MIN, INT_MAX);
    exchange.Integer(kTimeoutId, m_timeout, INT_MIN, INT_MAX);
    exchange.Text(kFromId, m_from, kTextLength);
    exchange.Text(kSubjectId, m_subject, kTextLength);
    exchange.Text(kToId, m_to, kTextLength);

    const TlvEmailObject& object = m_form->Target();
    m_port = object.smtpPort;
    m_timeout = object.timeoutMs;
    m_from = object.from;
    m_to = object.to;
    m_subject = object.subject;
    // A stored 0 leaves the address box blank rather than filling it.
    if (object.smtpServer != 0) address->SetValue(object.smtpServer);
    exchange.Load();
}

void TlvDlgConfigureEmail::accept() {
    if (IsPane()) return;
    // Accept gets the check and the store as callbacks; the dialog closes only when it returns
    // true.
    if (m_form->Accept([this] { return CheckForm(); }, [this](TlvEmailObject& object) { StoreValues(object); }))
        TlvSelkinDialog::accept();
}

bool TlvDlgConfigureEmail::CheckForm() {
    // The && chain stops at the first refused text, so the user sees at most one complaint, taken
    // in From, To, Subject order.
    return m_form->CheckText(kFromId, "From", m_from, tagtext::Field::Bare) &&
           m_form->CheckText(kToId, "To", m_to, tagtext::Field::Bare) &&
           m_form->CheckText(kSubjectId, "Subject", m_subject, tagtext::Field::Bare);
}

void TlvDlgConfigureEmail::StoreValues(TlvEmailObject& object) {
    // The server address is read straight from its IP control because no exchange binding carries
    // it.
    object.smtpServer = static_cast<TlvIpAddressEdit*>(FindControl(this, kServerId))->Value();
    object.smtpPort = m_port;
    object.timeoutMs = m_timeout;
    object.from = m_from;
    object.to = m_to;
    object.subject = m_subject;
}
