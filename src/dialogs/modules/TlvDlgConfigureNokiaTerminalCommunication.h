#pragma once
// The GSM terminal communication page: CSD number authentication, incoming CHAP authentication
// with its user name and password, the default WAP bearer connection and "GPRS Always Online".
// Configuration mode (8051, "Configure Nokia Terminal Communication") edits the unit's
// TlvNokiaTerminalComm; the pane (8052) reads and writes the device's area, whose Write ends
// with the terminal's reset command. A pane shows only the rows the device answered, so its rows
// are rebuilt by every successful read.

#include "inspect/pages/TlvFeaturePage.h"
#include "model/TlvFeatureObjects.h"

class TlvDlgConfigureNokiaTerminalCommunication : public TlvFeaturePage {
public:
    static const DialogDefinition kSpec;
    enum : int { kListId = 8951, kRefreshId = 8952, kApplyId = 8953, kUsedId = 8954 };
    // The longest user name and password (the device's fields keep a terminating zero).
    static constexpr int kUserNameLength = 27;
    static constexpr int kPasswordLength = 15;

    TlvDlgConfigureNokiaTerminalCommunication(DialogServices& app, DialogMode mode, QWidget* parent,
                                              TlvInspectHost* host, int unitId);

protected:
    std::string UnusedQuestion() const override;
};
