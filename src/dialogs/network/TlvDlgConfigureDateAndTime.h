#pragma once
// The date and time page: the device's real-time clock text "YYYY-MM-DD HH:MM:SS.hh" as seven
// rows (hours, minutes, seconds, hundredths, month, day, year), split from and rebuilt into the
// text by the clock object. Configuration mode (6701, "Configure Date And Time") edits the
// unit's TlvClockObject, which sending writes to the device; the pane (6702) reads and sets the
// device's clock to the values on show.

#include "inspect/pages/TlvFeaturePage.h"
#include "model/TlvClockObject.h"

class TlvDlgConfigureDateAndTime : public TlvFeaturePage {
public:
    static const DialogDefinition kSpec;
    enum : int { kListId = 7601, kRefreshId = 7602, kApplyId = 7603, kUsedId = 7604 };

    TlvDlgConfigureDateAndTime(DialogServices& app, DialogMode mode, QWidget* parent, TlvInspectHost* host,
                               int unitId);

protected:
    std::string UnusedQuestion() const override;
};
