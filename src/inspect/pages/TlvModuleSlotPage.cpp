/*
 * Builds the module-slot page on the indexed event page. The constructor gates the row table
 * before the base sees it and moves an out-of-range module selection to slot 0. It then adds the
 * kind label in a pane, or an optional Help button in configuration mode. OnReadResult keeps
 * m_kind from each read result, OnValuesShown shows it as text, and OnControlsEnabled keeps Apply
 * off in a pane while it is false.
 */
#include "inspect/pages/TlvModuleSlotPage.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "controls/ControlIds.h"

TlvModuleSlotPage::TlvModuleSlotPage(DialogServices& app, const DialogDefinition& spec, DialogMode mode,
                                     QWidget* parent, TlvInspectHost* host, int unitId,
                                     const ModuleSlotDeclaration& declaration,
                                     std::unique_ptr<IndexedEventObjects> objects, feature::FeatureRowTable rows)
    : TlvIndexedEventPage(app, spec, mode, parent, host, unitId, declaration.page, std::move(objects),
                          Gated(std::move(rows), mode, declaration.isKind)),
      m_declaration(declaration) {
    // With 16 slots, a selection of -1 or 16 counts as past. The check needs a host and a
    // declaration that stores back.
    const bool past = host && declaration.storesPastSelection &&
                      (host->GetSelectedModule() < 0 || host->GetSelectedModule() >= kSlots);
    SetModuleCombo(declaration.page.numberId, IsPane() ? declaration.page.paneNumberLabel : declaration.page.numberLabel,
                   kSlots);
    // A selection past the last slot is no slot of this page: slot 0, and the window learns it.
    if (past) host->SetSelectedModule(0);
    // Replaces the number-0 work the base set, since the module combo may open on another slot.
    SetWork(Objects().MakeWork(CurrentNumber()));
    // Empty keeps Flow's own read-back successes.
    if (!declaration.readBackSuccess.empty()) Flow().readBackSuccess = declaration.readBackSuccess;
    if (IsPane()) {
        m_kindText = WithId(new QLabel(this), declaration.kindTextId);
        m_kindText->hide();
        ExtraArea()->addWidget(m_kindText);
    } else if (declaration.helpButton) {
        auto* help = WithId(new QPushButton(QStringLiteral("&Help"), this), kHelpButtonId);
        help->setAutoDefault(false);
        ButtonRow()->addWidget(help);
    }
}

feature::FeatureRowTable TlvModuleSlotPage::Gated(feature::FeatureRowTable rows, DialogMode mode,
                                                  const std::function<bool(const CMM_Base&)>& isKind) {
    // Rows are built after a successful read, so the area's verdict is the flag that read set.
    if (mode == DialogMode::Pane && isKind) rows.EditableOnlyWhen(isKind);
    return rows;
}

QString TlvModuleSlotPage::KindText() const {
    return !m_kindText || m_kindText->isHidden() ? QString() : m_kindText->text();
}

void TlvModuleSlotPage::OnReadResult(const feature::FeatureFlowResult& result) {
    // Without isKind a successful read gives false. A failed read that opened clears the flag; one
    // that did not open leaves it.
    if (result.succeeded)
        m_kind = m_declaration.isKind && m_declaration.isKind(WorkingArea());
    else if (result.opened)
        m_kind = false;
}

void TlvModuleSlotPage::OnValuesShown() {
    TlvIndexedEventPage::OnValuesShown();
    if (!m_kindText) return;
    const char* text = m_kind ? m_declaration.kindText : m_declaration.notKindText;
    // Set after every display of values, so the text follows the slot on show.
    m_kindText->setText(QString::fromLatin1(feature::WithNumber(text, CurrentNumber()).c_str()));
    m_kindText->show();
}

void TlvModuleSlotPage::OnControlsEnabled(bool enabled) {
    // The base runs first so the scratch-pad boxes still clear. Apply is then forced off in a pane
    // while m_kind is false, even when enabled is true.
    TlvIndexedEventPage::OnControlsEnabled(enabled);
    // Only a slot that holds a module of the page's kind is written.
    if (IsPane() && !m_kind) ApplyButton()->setEnabled(false);
}
