#pragma once
// The e-mail settings: the SMTP server's address, port and time-out and the header texts of the
// messages a unit sends.
//
// Configuration mode, "Configure E-mail" (6151): a form on the unit's TlvEmailObject in the open
// tag database. A server address of 0 shows a blank box; a blank box stores 0. The texts hold at
// most 49 characters (the unit's fields are 50 bytes) and no comma, since the tag database keeps
// them as bare fields.
//
// Pane (7001, template 7002): the same settings live on the device as fixed rows. Only a whole
// answer (1) counts as read or written.

#include <memory>
#include <string>

#include "inspect/pages/TlvFeaturePage.h"
#include "inspect/pages/UnitObjectForm.h"
#include "model/TlvEmailObject.h"

class TlvDlgConfigureEmail : public TlvFeaturePage {
public:
    static const DialogDefinition kSpec;
    static const DialogDefinition kPaneSpec;
    enum : int {
        kServerId = 7051, kPortId = 7052, kFromId = 7053, kToId = 7054, kSubjectId = 7055, kTimeoutId = 7056,
    };
    // The pane's list and buttons.
    enum : int { kListId = 7901, kRefreshId = 7902, kApplyId = 7903 };
    static constexpr int kTextLength = 49;

    TlvDlgConfigureEmail(DialogServices& app, DialogMode mode, QWidget* parent, TlvInspectHost* host, int unitId);
    // The configuration dialog.
    TlvDlgConfigureEmail(DialogServices& app, int unitId, QWidget* parent = nullptr)
        : TlvDlgConfigureEmail(app, DialogMode::Configuration, parent, nullptr, unitId) {}
    ~TlvDlgConfigureEmail() override;

    void accept() override;

private:
    void BuildForm();
    bool CheckForm();
    void StoreValues(TlvEmailObject& object);

    std::unique_ptr<UnitObjectForm<TlvEmailObject>> m_form;
    int m_port = 0;
    int m_timeout = 0;
    std::string m_from;
    std::string m_to;
    std::string m_subject;
};
