/*
 * Runs OK's box checks in order, stopping at the first refusal: exchange save, address boxes, then
 * the page's optional check.
 */
#include "inspect/pages/UnitObjectForm.h"

UnitObjectFormBase::UnitObjectFormBase(QWidget* dialog, DialogServices& app)
    : m_dialog(dialog), m_app(app), m_exchange(dialog, app.Ui()) {}

bool UnitObjectFormBase::TakeBoxes(const std::function<bool()>& check) {
    return m_exchange.Save() && CheckFormAddresses(m_dialog, m_app.Ui()) && (!check || check());
}
