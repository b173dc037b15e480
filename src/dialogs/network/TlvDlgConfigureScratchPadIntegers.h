#pragma once
// The scratch-pad 32-bit integers: 10,240 elements in three blocks (1024 rows when the device
// answers only the first, 3072 with the second). Views "View As Decimal", "View As Hex" and
// "View As Binary"; a pane opens in the view the Inspect window remembers and hands a changed
// view back to it; the configuration (7501) always starts in decimal and lists 0..1023.

#include "inspect/pages/TlvScratchPadTablePage.h"

class TlvDlgConfigureScratchPadIntegers : public TlvScratchPadTablePage {
public:
    static const DialogDefinition kSpec;
    static const ScratchPadPageDeclaration kPage;

    TlvDlgConfigureScratchPadIntegers(DialogServices& app, DialogMode mode, QWidget* parent, TlvInspectHost* host,
                                      int unitId);

protected:
    int InitialView() const override;
    void ViewChanged(int view) override;
};
