#pragma once
// The 64 scratch-pad strings in 130-byte slots at mmaddr::kScratchPadStrings (a count, then 128 characters);
// the Address column shows the characters' address, "Length" the count the device gave (in the
// configuration, 7351, the text's length). A text takes at most 128 bytes; in the configuration
// it also refuses commas and line breaks, which the tag database cannot hold.

#include "inspect/pages/TlvScratchPadTablePage.h"

class TlvDlgConfigureScratchPadStrings : public TlvScratchPadTablePage {
public:
    static const DialogDefinition kSpec;
    static const ScratchPadPageDeclaration kPage;

    TlvDlgConfigureScratchPadStrings(DialogServices& app, DialogMode mode, QWidget* parent, TlvInspectHost* host,
                                     int unitId);
};
