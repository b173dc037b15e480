/*
 * Builds the e-mail form for one unit's TlvEmailObject. It lays out an SMTP server group and a
 * header group whose controls carry ids, and an exchange binds those ids to the member fields. The
 * object's values are copied into the members and from there into the controls. CheckForm vets the
 * three header texts, and StoreValues copies the members and the address box back into the object.
 */
#include "dialogs/network/TlvDlgConfigureEmail.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QVBoxLayout>
#include <climits>

#include "app/TlvDataExchange.h"
#include "controls/ControlIds.h"
#include "controls/TlvIpAddressEdit.h"

const DialogDefinition TlvDlgConfigureEmail::kSpec{6151, 0, "Configure E-mail", nullptr, {}, 1003, false};

TlvDlgConfigureEmail::TlvDlgConfigureEmail(CTalvaneMorvApp& app, int unitId, QWidget* parent)
    : TlvSingleObjectForm(app, kSpec, unitId, parent) {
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
    AddButtons(layout);

    // Port and time-out accept the whole int range, so the form puts no bound on either.
    Exchange().Integer(kPortId, m_port, INT_MIN, INT_MAX);
    Exchange().Integer(kTimeoutId, m_timeout, INT_MIN, INT_MAX);
    Exchange().Text(kFromId, m_from, kTextLength);
    Exchange().Text(kSubjectId, m_subject, kTextLength);
    Exchange().Text(kToId, m_to, kTextLength);

    const TlvEmailObject& object = Target();
    m_port = object.smtpPort;
    m_timeout = object.timeoutMs;
    m_from = object.from;
    m_to = object.to;
    m_subject = object.subject;
    // An address of 0 is not passed to the box, which stays as it was created.
    if (object.smtpServer != 0) address->SetValue(object.smtpServer);
    // This runs after the members are set from the object, so the bound controls show the object's
    // values rather than the members' defaults.
    Exchange().Load();
}

TlvDlgConfigureEmail::~TlvDlgConfigureEmail() = default;

bool TlvDlgConfigureEmail::CheckForm() {
    // The && stops at the first text refused, so To and Subject are not checked once From fails.
    return CheckText(kFromId, "From", m_from, tagtext::Field::Bare) &&
           CheckText(kToId, "To", m_to, tagtext::Field::Bare) &&
           CheckText(kSubjectId, "Subject", m_subject, tagtext::Field::Bare);
}

void TlvDlgConfigureEmail::StoreValues(TlvEmailObject& object) {
    // The address box has no exchange binding, so its value is read from the control by id. The
    // cast holds because kServerId tags the TlvIpAddressEdit made in the constructor.
    object.smtpServer = static_cast<TlvIpAddressEdit*>(FindControl(this, kServerId))->Value();
    object.smtpPort = m_port;
    object.timeoutMs = m_timeout;
    object.from = m_from;
    object.to = m_to;
    object.subject = m_subject;
}
