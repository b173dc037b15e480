#pragma once
// The strobe/beacon interface page: whether the interface is enabled, its serial port, four
// communication timings and limits, and three filter-logic values, in eleven fixed rows.
// Configuration mode (7901, "Configure Brevant") edits the unit's TlvBrevantConfig; the pane
// (7902) reads and writes the device's area. Only a complete answer counts: a device that
// answers part of the area (-13) is reported as an error. Offered only with the "BREVANT"
// option switch.

#include "inspect/pages/TlvFeaturePage.h"
#include "model/TlvFeatureObjects.h"

class TlvDlgConfigureBrevant : public TlvFeaturePage {
public:
    static const DialogDefinition kSpec;
    enum : int { kListId = 8801, kRefreshId = 8802, kApplyId = 8803, kUsedId = 8804 };

    TlvDlgConfigureBrevant(DialogServices& app, DialogMode mode, QWidget* parent, TlvInspectHost* host, int unitId);

protected:
    std::string UnusedQuestion() const override;
};
