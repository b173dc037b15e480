#pragma once
// The serial module pane: the module on one of the 16 module positions of the unit, its
// information record and the settings of its ports A and B (TCP port, line settings, end-of-
// message characters, power-up test message), with hardware flow control on revised modules of
// one family and the 2-wire / 4-wire choice on those of the other. A pane only (template 6752).
//
// The pane opens on the Inspect window's selected module; each position keeps its own working
// object. A position that holds no serial module is shown read-only with Apply disabled.

#include "inspect/pages/TlvFeaturePage.h"

class CMM_SerialModule;
class QLabel;

class TlvDlgInspectSerialModule : public TlvFeaturePage {
public:
    static const DialogDefinition kSpec;
    enum : int { kNumberId = 7651, kListId = 7652, kUsedId = 7653, kRefreshId = 7654, kApplyId = 7655, kKindTextId = 7656 };

    TlvDlgInspectSerialModule(DialogServices& app, QWidget* parent, TlvInspectHost* host, int unitId);

    CMM_SerialModule& Module();
    // "Module %d is a Serial Module" / "Module %d is NOT a Serial Module" once values are shown.
    QString KindText() const;

protected:
    void OnValuesShown() override;
    void OnControlsEnabled(bool enabled) override;

private:
    QLabel* m_kindText = nullptr;
};
