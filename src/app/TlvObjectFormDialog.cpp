/*
 * Implements the OK path of the form-dialog base and its helpers. The helpers are a password box
 * that shows a mask for a held password, a check of a text against the tag database's field rules,
 * and a check that each address box is either filled or empty. accept runs the data exchange, the
 * address check and the form's own checks in turn and stops at the first refusal. Only then does
 * it store the form and close.
 */
#include "app/TlvObjectFormDialog.h"

#include <QBoxLayout>
#include <QLineEdit>
#include <QPushButton>

#include "app/TlvDataExchange.h"
#include "controls/ControlIds.h"
#include "controls/TextCodec.h"
#include "controls/TlvIpAddressEdit.h"
#include "memmap/areas/MMFields.h"
#include "platform/UiHooks.h"

TlvPasswordBox::TlvPasswordBox(QWidget* parent) : QLineEdit(parent) {
    setEchoMode(QLineEdit::Password);
    connect(this, &QLineEdit::textEdited, this, [this] { m_edited = true; });
}

void TlvPasswordBox::ShowHeld(const std::string& held) {
    // setText does not emit textEdited, so the edited flag is cleared by hand.
    setText(held.empty() ? QString() : QString::fromLatin1(mm::kSecretMask));
    m_edited = false;
}

// An untouched box keeps the held password, even though it shows only the mask.
std::string TlvPasswordBox::Result(const std::string& held) const { return m_edited ? ToBytes(text()) : held; }

TlvObjectFormDialog::TlvObjectFormDialog(DialogServices& app, const DialogDefinition& spec, QWidget* parent)
    : TlvSelkinDialog(app, spec, DialogMode::Configuration, parent),
      m_exchange(std::make_unique<TlvDataExchange>(this, app.Ui())) {}

TlvObjectFormDialog::~TlvObjectFormDialog() = default;

void TlvObjectFormDialog::AddButtons(QBoxLayout* layout) {
    AddClosingButtons(layout);
}

bool CheckFormText(QWidget* dialog, platform::UiHooks& ui, int controlId, const std::string& fieldName,
                   const std::string& text, tagtext::Field field) {
    const std::string refusal = tagtext::Refusal(text, field);
    if (refusal.empty()) return true;
    ui.Message("\"" + fieldName + "\" " + refusal + ".", DialogServices::kCaption, platform::MessageIcon::Warning,
               platform::Buttons::Ok);
    if (auto* edit = qobject_cast<QLineEdit*>(FindControl(dialog, controlId))) {
        edit->setFocus(Qt::OtherFocusReason);
        edit->selectAll();
    }
    return false;
}

bool CheckFormAddresses(QWidget* dialog, platform::UiHooks& ui) {
    for (QLineEdit* edit : dialog->findChildren<QLineEdit*>()) {
        auto* box = dynamic_cast<TlvIpAddressEdit*>(edit);
        if (box == nullptr || !box->isVisibleTo(dialog) || !box->isEnabled()) continue;
        const int filled = box->FilledFields();
        // Zero or four filled numbers pass; one to three are refused.
        if (filled == 0 || filled == 4) continue;
        ui.Message(TlvIpAddressEdit::kIncomplete, DialogServices::kCaption, platform::MessageIcon::Warning,
                   platform::Buttons::Ok);
        box->setFocus(Qt::OtherFocusReason);
        box->SelectFirstNumber();
        return false;
    }
    return true;
}

void TlvObjectFormDialog::accept() {
    // A refusal was shown; nothing is stored.
    if (!m_exchange->Save() || !CheckFormAddresses(this, App().Ui()) || !CheckForm()) return;
    // The document is marked only when StoreForm reports that it stored something; the dialog
    // closes either way.
    if (StoreForm()) App().MarkModified();
    TlvSelkinDialog::accept();
}
