#pragma once
// "Configure E-mail": the e-mail settings of one I/O unit in the open tag database (its
// TlvEmailObject): the SMTP server's address, port and time-out and the header texts of the
// messages the unit sends. A server address of 0 shows a blank box; a blank box stores 0. The
// texts hold at most 49 characters (the unit's fields are 50 bytes) and no comma, since the tag
// database keeps them as bare fields. It never talks to a device (the e-mail pane does).

#include <string>

#include "app/TlvObjectFormDialog.h"
#include "model/TlvEmailObject.h"

class TlvDlgConfigureEmail : public TlvSingleObjectForm<TlvEmailObject> {
public:
    static const DialogDefinition kSpec;
    enum : int {
        kServerId = 7051, kPortId = 7052, kFromId = 7053, kToId = 7054, kSubjectId = 7055, kTimeoutId = 7056,
    };
    static constexpr int kTextLength = 49;

    TlvDlgConfigureEmail(CTalvaneMorvApp& app, int unitId, QWidget* parent = nullptr);
    ~TlvDlgConfigureEmail() override;

private:
    bool CheckForm() override;
    void StoreValues(TlvEmailObject& object) override;

    int m_port = 0;
    int m_timeout = 0;
    std::string m_from;
    std::string m_to;
    std::string m_subject;
};
