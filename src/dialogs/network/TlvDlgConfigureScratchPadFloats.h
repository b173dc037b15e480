#pragma once
// The scratch-pad floats: 10,240 single-precision values in the three blocks of the integers
// (mmaddr::kScratchPadFloats, kScratchPadFloatsHigh, kScratchPadFloatsThird), shown as "%1.8g"; the configuration (7551) lists 0..1023.

#include "inspect/pages/TlvScratchPadTablePage.h"

class TlvDlgConfigureScratchPadFloats : public TlvScratchPadTablePage {
public:
    static const DialogDefinition kSpec;
    static const ScratchPadPageDeclaration kPage;

    TlvDlgConfigureScratchPadFloats(DialogServices& app, DialogMode mode, QWidget* parent, TlvInspectHost* host,
                                    int unitId);
};
