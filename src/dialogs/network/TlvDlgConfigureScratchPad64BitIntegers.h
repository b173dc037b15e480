#pragma once
// The scratch-pad 64-bit integers: 1024 elements at mmaddr::kScratchPad64, 8 bytes each, high byte first.
// "View As Hex" is one setting of the application (hexadecimal at start, not saved), shared by
// every 64-bit page of either mode.

#include "inspect/pages/TlvScratchPadTablePage.h"

class TlvDlgConfigureScratchPad64BitIntegers : public TlvScratchPadTablePage {
public:
    static const DialogDefinition kSpec;
    static const ScratchPadPageDeclaration kPage;

    TlvDlgConfigureScratchPad64BitIntegers(DialogServices& app, DialogMode mode, QWidget* parent, TlvInspectHost* host,
                                           int unitId);

protected:
    int InitialView() const override;
    void ViewChanged(int view) override;
};
