/*
 * Asks for the vendor MAC prefix in one text box and stores it in the settings.
 * EnsureVendorMacPrefix shows the dialog only when no valid prefix is stored yet. accept() parses
 * the text with TlvVendorMacPrefix and refuses what does not parse. It stores the parsed prefix's
 * own text form before closing.
 */
#include "tools/TlvDlgVendorMacPrefix.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "app/DialogServices.h"
#include "controls/ResourceImages.h"
#include "controls/TextCodec.h"
#include "tools/engine/TlvVendorMacPrefix.h"

TlvDlgVendorMacPrefix::TlvDlgVendorMacPrefix(DialogServices& app, QWidget* parent) : QDialog(parent), m_app(app) {
    setWindowTitle(QString::fromLatin1(kCaption));
    setWindowIcon(ProgramIcon());
    auto* layout = new QVBoxLayout(this);
    auto* explanation = new QLabel(QString::fromLatin1(kExplanation), this);
    explanation->setWordWrap(true);
    layout->addWidget(explanation);
    auto* form = new QFormLayout;
    m_prefix = new QLineEdit(this);
    m_prefix->setObjectName(QStringLiteral("VendorMacPrefix"));
    // Two digits per byte plus one separator between bytes, so a three-byte prefix allows eight
    // characters, the length of XX-XX-XX.
    m_prefix->setMaxLength(3 * static_cast<int>(TlvVendorMacPrefix::kBytes) - 1);
    m_prefix->setPlaceholderText(QStringLiteral("XX-XX-XX"));
    m_prefix->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("XX-XX-XX")) + 24);
    form->addRow(QStringLiteral("&Vendor MAC Prefix:"), m_prefix);
    layout->addLayout(form);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // Half the explanation's one-line width, so the wrapped explanation takes about two lines.
    setMinimumWidth(fontMetrics().horizontalAdvance(QString::fromLatin1(kExplanation)) / 2 + 40);
}

void TlvDlgVendorMacPrefix::accept() {
    const auto prefix = TlvVendorMacPrefix::Parse(ToBytes(m_prefix->text()));
    if (!prefix) {
        m_app.Ui().Message(kBadPrefix, DialogServices::kCaption, platform::MessageIcon::Warning, platform::Buttons::Ok);
        m_prefix->setFocus(Qt::OtherFocusReason);
        m_prefix->selectAll();
        return;
    }
    // The parsed prefix's ToString() is stored, not the typed text. A failed write keeps the
    // dialog open.
    if (!m_app.GetSettings().WriteText(TlvVendorMacPrefix::kSettingGroup, TlvVendorMacPrefix::kSettingKey,
                                       prefix->ToString())) {
        m_app.Ui().Message("The vendor MAC prefix could not be stored in the settings.", DialogServices::kCaption,
                           platform::MessageIcon::Error, platform::Buttons::Ok);
        return;
    }
    QDialog::accept();
}

bool EnsureVendorMacPrefix(DialogServices& app, QWidget* parent) {
    // Returns true at once, showing nothing, when the stored text parses. Otherwise the modal
    // dialog decides: Accepted comes only after a successful store, so Cancel or closing the
    // dialog gives false.
    if (TlvVendorMacPrefix::Parse(TlvVendorMacPrefix::ReadSetting(app.GetSettings()))) return true;
    TlvDlgVendorMacPrefix dialog(app, parent);
    return dialog.exec() == QDialog::Accepted;
}
