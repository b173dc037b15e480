#include "inspect/pages/UnitObjectForm.h"

#include <QLineEdit>

#include "controls/ControlIds.h"
#include "platform/UiHooks.h"

UnitObjectFormBase::UnitObjectFormBase(QWidget* dialog, DialogServices& app)
    : m_dialog(dialog), m_app(app), m_exchange(dialog, app.Ui()) {}

bool UnitObjectFormBase::CheckText(int controlId, const std::string& fieldName, const std::string& text,
                                   tagtext::Field field) {
    const std::string refusal = tagtext::Refusal(text, field);
    if (refusal.empty()) return true;
    m_app.Ui().Message("\"" + fieldName + "\" " + refusal + ".", DialogServices::kCaption,
                       platform::MessageIcon::Warning, platform::Buttons::Ok);
    if (auto* edit = qobject_cast<QLineEdit*>(FindControl(m_dialog, controlId))) {
        edit->setFocus(Qt::OtherFocusReason);
        edit->selectAll();
    }
    return false;
}

bool UnitObjectFormBase::TakeBoxes(const std::function<bool()>& check) {
    return m_exchange.Save() && (!check || check());
}

void UnitObjectFormBase::MarkDocumentModified() {
    m_app.MarkModified();
}
