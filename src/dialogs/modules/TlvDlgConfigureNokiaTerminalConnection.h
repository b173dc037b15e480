#pragma once
// The GSM terminal bearer connections page: the terminal's five WAP bearer connections, one at a
// time, numbered 1 to 5 in the combo. The rows follow the connection's bearer type (and, for
// USSD, its address type): an edit of either rebuilds the list at once. Configuration mode
// (8101, "Configure Nokia Terminal Bearer Connection") edits the unit's five
// TlvNokiaTerminalConnection objects; the pane (8102) reads and writes one connection of the
// device, the area fetching it from the terminal first and handing it back with the terminal's
// reset after a write.

#include "inspect/pages/TlvIndexedEventPage.h"
#include "model/TlvFeatureObjects.h"

class TlvDlgConfigureNokiaTerminalConnection : public TlvIndexedEventPage {
public:
    static const DialogDefinition kSpec;
    enum : int { kNumberId = 9001, kListId = 9002, kUsedId = 9003, kRefreshId = 9004, kApplyId = 9005 };
    static constexpr int kConnections = 5;
    // The longest texts (the device's fields keep a terminating zero).
    static constexpr int kTextLength = 39;
    static constexpr int kUserNameLength = 27;
    static constexpr int kPasswordLength = 15;

    TlvDlgConfigureNokiaTerminalConnection(DialogServices& app, DialogMode mode, QWidget* parent,
                                           TlvInspectHost* host, int unitId);
};
